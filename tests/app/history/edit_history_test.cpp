// Undo, redo and recovery in the real main window: the Edit menu, a dialog's
// change, the division question, a table cell, and the recovery file.

#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

#include "dialogs/input_dialogs.h"
#include "kelda/data/program_data.h"
#include "main_form_fixture.h"
#include "mainwindow/edit_history.h"
#include "mainwindow/model_check_prompt.h"
#include "screenshot.h"
#include "tables/grid_table_model.h"
#include "tables/table_form.h"
#include "tables/table_windows.h"
#include "widgets/data_edit.h"

using kelda::app::EditHistory;
using kelda::app::Prompter;
using kelda::app::TMainForm;
using kelda::app::testing::CopyExample;
using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::dialogs::DialogKind;
using kelda::dialogs::TInputDialog;

namespace {

TDataEdit* field(TInputDialog* dialog, const QString& caption) {
    auto* edit = dialog->findChild<TDataEdit*>(caption);
    if (edit == nullptr) qFatal("no field %s", qPrintable(caption));
    return edit;
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The spring table's "from" node of row 1: where the tie-back is.
int tieBackNode(TMainForm& form) {
    return form.project().Tables().soilStrength.asInteger(1, 0);
}

} // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        kelda::app::testing::StartMainForm(m_dir, m_prompter, m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() {
        if (m_form) m_form->project().SetModified(false);
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    // "&Edit" comes right after "&File", with Undo and Redo and their keys.
    void editMenuAfterFile() {
        const QList<QAction*> menus = m_form->menuBar()->actions();
        QCOMPARE(menus.at(0)->text(), QStringLiteral("&File"));
        QCOMPARE(menus.at(1)->text(), QStringLiteral("&Edit"));
        EditHistory& history = m_form->editHistory();
        QCOMPARE(history.undoAction()->shortcuts(),
                 QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
        QCOMPARE(history.redoAction()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        QVERIFY(!history.undoAction()->isEnabled());
        m_form->execute(kelda::app::CommandId::UnitsSI);
        QVERIFY(history.undoAction()->isEnabled());
        QCOMPARE(history.undoAction()->text(), QStringLiteral("&Undo SI Units (kN, m)"));
        auto* menu = qobject_cast<QMenu*>(menus.at(1)->menu());
        menu->popup(m_form->mapToGlobal(QPoint(60, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        saveScreenshot(menu, QStringLiteral("edit-menu"));
        menu->close();
    }

    // The division question of the tie-back wall: Yes keeps the tie-back at
    // 1.5 m (node 3 of 0.5 m increments); one undo takes the whole change
    // back, to the saved state; redo brings it again.
    void divisionChangeKeepsDepthsAndUndoesInOneStep() {
        const QString path = CopyExample(*m_dir, QStringLiteral("anchored-tie-back.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        QCOMPARE(tieBackNode(*m_form), 6);
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        typeInto(field(properties, QStringLiteral("&Increments (nodes)")), QStringLiteral("28"));
        typeInto(field(properties, QStringLiteral("Increment Length")), QStringLiteral("0.5"));
        m_prompter->confirmAnswers = {Prompter::Answer::Yes};
        QVERIFY(m_form->inputDialogs().commitActive());
        QVERIFY(m_prompter->shown.contains(
            QStringLiteral("confirm: Keep loads, supports and curves at their depths?")));
        QCOMPARE(m_form->project().Increments, 28);
        QCOMPARE(tieBackNode(*m_form), 3);
        QCOMPARE(m_form->editHistory().undoAction()->text(), QStringLiteral("&Undo Wall Properties"));

        m_form->editHistory().undoAction()->trigger();
        QCOMPARE(m_form->project().Increments, 56);
        QCOMPARE(m_form->project().IncrementLength, 0.25);
        QCOMPARE(tieBackNode(*m_form), 6);
        QVERIFY(!m_form->project().IsModified());
        // The open dialog shows the restored values: leaving it stores nothing stale.
        QCOMPARE(field(properties, QStringLiteral("&Increments (nodes)"))->text(), QStringLiteral("56"));
        QVERIFY(m_form->inputDialogs().commitActive());
        QCOMPARE(m_form->project().Increments, 56);
        QVERIFY(!m_form->project().IsModified());

        m_form->editHistory().redoAction()->trigger();
        QCOMPARE(tieBackNode(*m_form), 3);
        QVERIFY(m_form->project().IsModified());
    }

    // No keeps the node numbers as they were.
    void divisionChangeAnsweredNo() {
        const QString path = CopyExample(*m_dir, QStringLiteral("anchored-tie-back.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        typeInto(field(properties, QStringLiteral("Increment Length")), QStringLiteral("0.5"));
        m_prompter->confirmAnswers = {Prompter::Answer::No};
        QVERIFY(m_form->inputDialogs().commitActive());
        QCOMPARE(m_form->project().IncrementLength, 0.5);
        QCOMPARE(tieBackNode(*m_form), 6);
    }

    // A cell typed into a table window is one step; undo shows the old value
    // in the open window at once.
    void tableCellUndoShowsInTheWindow() {
        kelda::data::GridTable& stiffness = m_form->project().Tables().pileSect;
        kelda::tables::TTableForm* form = m_form->tableWindows().edit(stiffness);
        QVERIFY(form != nullptr);
        const QModelIndex cell = form->model()->index(0, 3);
        QVERIFY(form->model()->commit(cell, QStringLiteral("2.5E9")));
        form->announceCommit(form->editName("Edit"));
        QCOMPARE(stiffness.asFloat(3, 0), 2.5e9);
        QCOMPARE(m_form->editHistory().undoAction()->text(), QStringLiteral("&Undo Edit Wall Stiffness"));
        m_form->editHistory().undoAction()->trigger();
        QCOMPARE(stiffness.asFloat(3, 0), 0.0);
        QCOMPARE(form->model()->data(cell).toString(), QStringLiteral("0"));
        QVERIFY(!m_form->project().IsModified());
    }

    // A change written to the recovery file comes back in a new session on
    // the same file, when the user says Yes; a save removes the file.
    void recoveryAfterAKilledSession() {
        const QString path = CopyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->project().SetTitle("Recovered title");
        m_form->project().SetModified(true);
        m_form->editHistory().commit(QStringLiteral("Project Title"));
        m_form->editHistory().writeRecoveryNow();
        const QString recovery = EditHistory::recoveryFileOf(path);
        QVERIFY(QFile::exists(recovery));
        QVERIFY(!recovery.startsWith(m_dir->path())); // never beside the user's file

        // The session ends without a save or a clean exit.
        m_form->project().SetModified(false);
        m_form.reset();
        m_form = std::make_unique<TMainForm>();
        m_prompter->confirmAnswers = {Prompter::Answer::Yes};
        m_form->startUp(path);
        QTRY_COMPARE(
            m_prompter->shown.filter(QStringLiteral("Recover unsaved changes to cantilever.kl4d from"))
                .size(),
            1);
        QCOMPARE(QString::fromStdString(m_form->project().Title), QStringLiteral("Recovered title"));
        QVERIFY(m_form->project().IsModified());
        QCOMPARE(QString::fromStdString(m_form->project().FileName), path);
        QVERIFY(m_form->fileSave());
        QVERIFY(!QFile::exists(recovery));
    }

    // No discards the recovery file.
    void recoveryDeclined() {
        const QString path = CopyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->project().SetTitle("Not wanted");
        m_form->project().SetModified(true);
        m_form->editHistory().writeRecoveryNow();
        const QString recovery = EditHistory::recoveryFileOf(path);
        QVERIFY(QFile::exists(recovery));
        m_form->project().SetModified(false);
        m_form.reset();
        m_form = std::make_unique<TMainForm>();
        m_prompter->confirmAnswers = {Prompter::Answer::No};
        m_form->startUp(path);
        QTRY_VERIFY(!QFile::exists(recovery));
        QCOMPARE(QString::fromStdString(m_form->project().Title),
                 QStringLiteral("Cantilever sheet-pile wall, 12 m, excavation 6 m, toe held in rock"));
    }

    // A node number outside its column's range, as a file can hold it, is
    // shown as it is and marked in the table window.
    void tableCellOutsideItsRangeIsMarked() {
        kelda::data::GridTable& stiffness = m_form->project().Tables().pileSect;
        stiffness.setInteger(0, 0, -5);
        kelda::tables::TTableForm* form = m_form->tableWindows().edit(stiffness);
        const QModelIndex cell = form->model()->index(0, 0);
        QCOMPARE(form->model()->data(cell).toString(), QStringLiteral("-5"));
        QVERIFY(form->model()->data(cell, Qt::BackgroundRole).isValid());
        QVERIFY(form->model()
                    ->data(cell, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("outside the program's limits of 0 to 2147483600")));
        QVERIFY(!form->model()->data(form->model()->index(0, 1), Qt::BackgroundRole).isValid());
    }

    // The question boxes as the user sees them.
    void screenshots() {
        std::unique_ptr<QMessageBox> keep(kelda::app::MakeQuestionBox(
            m_form.get(), QStringLiteral("Keep loads, supports and curves at their depths?"),
            QStringLiteral("Concentrated Loads on Wall, row 2, From Node No. (Start): node 7 at 1.75 m falls "
                           "between nodes; now node 6")));
        keep->show();
        QVERIFY(QTest::qWaitForWindowExposed(keep.get()));
        saveScreenshot(keep.get(), QStringLiteral("question-keep-depths"));
        std::unique_ptr<QMessageBox> recover(kelda::app::MakeQuestionBox(
            m_form.get(),
            EditHistory::recoveryQuestion(QStringLiteral("/home/engineer/quay wall.kl4d"),
                                          QDateTime(QDate(2026, 12, 13), QTime(14, 5))),
            QString()));
        recover->show();
        QVERIFY(QTest::qWaitForWindowExposed(recover.get()));
        saveScreenshot(recover.get(), QStringLiteral("question-recovery"));

        // The model check before a run, on a new project with a load below the tip.
        m_form->project().Increments = 10;
        m_form->project().UseConcentratedLoads = true;
        m_form->project().Tables().boundCond.setInteger(2, 0, 12);
        m_prompter->confirmAnswers = {Prompter::Answer::No};
        QVERIFY(!kelda::app::ConfirmModelBeforeRun(m_form.get(), m_form->project()));
        const QString text = m_prompter->shown.last().mid(QStringLiteral("confirm: ").size());
        QVERIFY(text.contains(QStringLiteral("Concentrated Loads on Wall, row 1, To Node No. (End): node 12")));
        std::unique_ptr<QMessageBox> check(kelda::app::MakeQuestionBox(m_form.get(), text, QString()));
        check->show();
        QVERIFY(QTest::qWaitForWindowExposed(check.get()));
        saveScreenshot(check.get(), QStringLiteral("question-model-check"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

QTEST_MAIN(EditHistoryTest)
#include "edit_history_test.moc"
