// The Edit menu's undo and redo, and the recovery file, over the project's
// history of changes (kelda/data/project_history.h). The QUndoStack is a thin
// view: each committed change is one command on it whose undo and redo move
// the history, and its clean index is the saved state.
//
// Recovery: within two seconds of an unsaved change the latest state is
// written, atomically, to a file of its own in the per-user data folder,
// never beside or over the user's file. A save or a clean exit removes it.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "kelda/data/project_history.h"

class QAction;
class QMenu;
class QTimer;
class QUndoStack;
class QWidget;

namespace kelda::app {

class EditHistory : public QObject {
    Q_OBJECT
public:
    // Changes recorded within this time of each other are written to the
    // recovery file once.
    static constexpr int kRecoveryDelayMs = 1500;

    explicit EditHistory(QObject* parent = nullptr);
    ~EditHistory() override;

    // A new project in memory (New, Open, start-up): the history starts
    // over from it, with it as the saved state.
    void reset(data::TProgramData& project);
    // A committed change called `what`; nothing when nothing changed.
    void commit(const QString& what);
    // The project was saved: its state is the clean one; the recovery file goes.
    void markSaved();
    // The program ends without losing anything: the recovery file goes.
    void discardRecovery();

    QUndoStack* stack() const { return m_stack; }
    data::ProjectHistory* history() const { return m_history.get(); }
    // The "&Edit" menu: Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y).
    QMenu* buildMenu(QWidget* parent);
    QAction* undoAction() const { return m_undo; }
    // Runs before undo and redo: false stops them (an entry that fails its check).
    void setBeforeStep(std::function<bool()> beforeStep) { m_beforeStep = std::move(beforeStep); }
    QAction* redoAction() const { return m_redo; }

    // The recovery file of a data file (or of a never-saved project).
    static QString recoveryFileOf(const QString& dataFile);
    // A recovery file newer than the data file (or, for a never-saved
    // project, any), with its time; empty when there is none.
    struct Recovery {
        QString path;
        QDateTime written;
    };
    static Recovery findRecovery(const QString& dataFile);
    // The question asked at start-up.
    static QString recoveryQuestion(const QString& dataFile, const QDateTime& written);
    // Writes the recovery file now (the timer does it otherwise).
    void writeRecoveryNow();

signals:
    // A recorded state was put back: windows show the project again.
    void restored();

private:
    class Step;
    void stepped(bool forward);
    void scheduleRecovery();

    data::TProgramData* m_project = nullptr;
    std::unique_ptr<data::ProjectHistory> m_history;
    QUndoStack* m_stack;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QTimer* m_recoveryTimer;
    std::function<bool()> m_beforeStep;
    QString m_recoveryFile;
};

} // namespace kelda::app
