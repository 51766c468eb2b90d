#include "mainwindow/edit_history.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include "kelda/data/file_names.h"
#include "kelda/data/program_data.h"
#include "kelda/data/project_state.h"
#include "widgets/prompter.h"

namespace kelda::app {

namespace {

const char* const kRecoveryExtension = ".kl4recovery";

} // namespace

// One committed change on the stack. The history already holds the new state
// when the command is pushed, so its first redo does nothing.
class EditHistory::Step : public QUndoCommand {
public:
    Step(EditHistory& owner, const QString& what) : QUndoCommand(what), m_owner(owner) {}
    void undo() override { m_owner.stepped(false); }
    void redo() override {
        if (m_first) {
            m_first = false;
            return;
        }
        m_owner.stepped(true);
    }

private:
    EditHistory& m_owner;
    bool m_first = true;
};

EditHistory::EditHistory(QObject* parent)
    : QObject(parent), m_stack(new QUndoStack(this)), m_recoveryTimer(new QTimer(this)) {
    m_stack->setUndoLimit(static_cast<int>(data::ProjectHistory::kMaxSteps));
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(kRecoveryDelayMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, &EditHistory::writeRecoveryNow);
}

EditHistory::~EditHistory() = default;

void EditHistory::reset(data::TProgramData& project) {
    m_recoveryTimer->stop();
    m_project = &project;
    m_stack->clear();
    m_history = std::make_unique<data::ProjectHistory>(project);
    m_stack->setClean();
    m_recoveryFile = recoveryFileOf(QString::fromStdString(project.FileName));
    // A recovered project is modified from the start: its recovery file stays
    // until it is saved.
    if (project.IsModified()) scheduleRecovery();
}

void EditHistory::commit(const QString& what) {
    if (m_history == nullptr || !m_history->commit(what.toStdString())) return;
    m_stack->push(new Step(*this, what));
    scheduleRecovery();
}

void EditHistory::stepped(bool forward) {
    if (m_history == nullptr) return;
    const data::FileResult result = forward ? m_history->redo() : m_history->undo();
    if (!result) prompter().information(nullptr, QString::fromStdString(result.message));
    emit restored();
    scheduleRecovery();
}

void EditHistory::markSaved() {
    if (m_history == nullptr) return;
    m_history->markSaved();
    m_stack->setClean();
    discardRecovery(); // under the old name, after Save As
    m_recoveryFile = recoveryFileOf(QString::fromStdString(m_project->FileName));
    discardRecovery();
}

void EditHistory::discardRecovery() {
    m_recoveryTimer->stop();
    if (!m_recoveryFile.isEmpty()) QFile::remove(m_recoveryFile);
}

void EditHistory::scheduleRecovery() {
    if (m_project == nullptr) return;
    if (!m_project->IsModified()) {
        discardRecovery();
        return;
    }
    if (!m_recoveryTimer->isActive()) m_recoveryTimer->start();
}

void EditHistory::writeRecoveryNow() {
    if (m_project == nullptr || !m_project->IsModified() || m_recoveryFile.isEmpty()) return;
    QDir().mkpath(QFileInfo(m_recoveryFile).absolutePath());
    // Written whole and renamed into place: a crash while writing leaves the
    // previous recovery file.
    const data::FileResult result = data::WriteFileAtomically(QFile::encodeName(m_recoveryFile).toStdString(),
                                                              data::RecoveryText(*m_project), true);
    (void)result; // a failed recovery write is retried with the next change
}

QMenu* EditHistory::buildMenu(QWidget* parent) {
    auto* menu = new QMenu(tr("&Edit"), parent);
    menu->setObjectName(QStringLiteral("&Edit"));
    m_undo = new QAction(tr("&Undo"), menu);
    m_undo->setObjectName(QStringLiteral("&Undo"));
    m_undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_redo = new QAction(tr("&Redo"), menu);
    m_redo->setObjectName(QStringLiteral("&Redo"));
    // An entry pending in the active window is committed first, so that it
    // is a step of its own and undo takes back exactly the last change.
    connect(m_undo, &QAction::triggered, this, [this] {
        if (!m_beforeStep || m_beforeStep()) m_stack->undo();
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        if (!m_beforeStep || m_beforeStep()) m_stack->redo();
    });
    const auto refresh = [this] {
        m_undo->setEnabled(m_stack->canUndo());
        m_undo->setText(m_stack->canUndo() ? tr("&Undo %1").arg(m_stack->undoText()) : tr("&Undo"));
        m_redo->setEnabled(m_stack->canRedo());
        m_redo->setText(m_stack->canRedo() ? tr("&Redo %1").arg(m_stack->redoText()) : tr("&Redo"));
    };
    connect(m_stack, &QUndoStack::indexChanged, this, refresh);
    connect(m_stack, &QUndoStack::cleanChanged, this, refresh);
    refresh();
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The shortcuts work wherever the focus is in the main window and its
    // child windows; a line editor's own Ctrl+Z still undoes its typing.
    for (QAction* a : {m_undo, m_redo}) a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(m_undo);
    menu->addAction(m_redo);
    return menu;
}

QString EditHistory::recoveryFileOf(const QString& dataFile) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) return {};
    const QString absolute =
        QFileInfo(dataFile).isAbsolute() ? dataFile : QFileInfo(dataFile).absoluteFilePath();
    // One file per data file: its name, and a hash of its full path so that
    // two walls of the same name in different folders never meet.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(absolute), QCryptographicHash::Sha1).toHex().left(12));
    const bool neverSaved = data::SaveNeedsName(dataFile.toStdString());
    const QString base = neverSaved ? QStringLiteral("NewWall") : QFileInfo(dataFile).completeBaseName();
    return folder + QStringLiteral("/recovery/") + base + QLatin1Char('-') +
           (neverSaved ? QStringLiteral("unsaved") : hash) + QLatin1String(kRecoveryExtension);
}

EditHistory::Recovery EditHistory::findRecovery(const QString& dataFile) {
    if (dataFile.isEmpty()) {
        // No file named: the latest recovery file of any project.
        const QString folder = QFileInfo(recoveryFileOf(QStringLiteral("x.kl4d"))).absolutePath();
        const QFileInfoList found = QDir(folder).entryInfoList(
            {QStringLiteral("*") + QLatin1String(kRecoveryExtension)}, QDir::Files, QDir::Time);
        if (found.isEmpty()) return {};
        return {found.first().absoluteFilePath(), found.first().lastModified()};
    }
    const QString path = recoveryFileOf(dataFile);
    const QFileInfo recovery(path);
    if (path.isEmpty() || !recovery.exists()) return {};
    const QFileInfo data(dataFile);
    if (data.exists() && data.lastModified() > recovery.lastModified()) return {};
    return {path, recovery.lastModified()};
}

QString EditHistory::recoveryQuestion(const QString& dataFile, const QDateTime& written) {
    return tr("Recover unsaved changes to %1 from %2?")
        .arg(QFileInfo(dataFile).fileName(), QLocale().toString(written, QLocale::ShortFormat));
}

} // namespace kelda::app
