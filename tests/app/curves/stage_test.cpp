// Staged construction through the main window on the offscreen platform: the
// "Staged Construction Options" dialog and its rules, the stage files it makes
// and removes on real disk, changing stages, Copy Previous Stage, and the
// modified state kept across a change.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "main_form_fixture.h"
#include "mainwindow/main_form.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "stages/stage_dialog.h"
#include "widgets/data_edit.h"

using kelda::app::CommandId;
using kelda::app::Prompter;
using kelda::app::TMainForm;
using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::stages::TStageDialog;

namespace {

// Folder of the example data files. A file name is joined to it with no separator added, so it
// must end with one.
const QString kExamples = kelda::app::testing::ExamplesFolder();

// Reads the whole file as Latin-1, drops every CR and splits on LF, so a file ending in CR LF
// gives an empty last element. A file that cannot be opened gives an empty list, which the helpers
// below treat as too short.
QStringList lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Data and stage files end their lines with CR LF.
    return QString::fromLatin1(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

// A stage block without its own marks: the title line " Stage No : k" first
// and the line holding k last.
QStringList blockBody(const QString& path, int stage) {
    // Trailing blank lines are dropped first, so the empty element after the final line end does
    // not hide the closing mark. For " Stage No : 3", a, b, "3", "" the blank goes, "3" matches
    // stage 3, and mid(1, 2) gives a, b. A short or unmarked file gives the one-line list "no
    // stage mark" rather than an empty list.
    QStringList block = lines(path);
    while (!block.isEmpty() && block.last().trimmed().isEmpty()) block.removeLast();
    if (block.size() < 3 || block.last().trimmed() != QString::number(stage))
        return {QStringLiteral("no stage mark")};
    return block.mid(1, block.size() - 2);
}

// The number of stages a block's control line carries (its last but one value).
int stagesInControlLine(const QString& path) {
    // The control line is the block's second line. simplified() squeezes runs of blanks to one
    // space, so splitting on a space gives the values: for "10 0.5 4 0" the last but one is 4. A
    // file of fewer than two lines, or a line of fewer than two values, gives -1; a non-integer
    // value gives 0 through toInt.
    const QStringList block = lines(path);
    if (block.size() < 2) return -1;
    const QStringList values = block.at(1).simplified().split(QLatin1Char(' '));
    return values.size() >= 2 ? values.at(values.size() - 2).toInt() : -1;
}

} // namespace

// Each test gets its own main form on a fresh copy of the cantilever example in a temporary
// folder, so stage files written by one test never meet another.
class StageTest : public QObject {
    Q_OBJECT

private slots:
    // The stage files the tests look for, wall.st1 to wall.st5, sit beside this copy in the same
    // folder. The copy is given owner read and write permission so the form can write to it. A
    // failed copy or open stops the test before it begins.
    void init() {
        kelda::app::testing::StartMainForm(m_dir, m_prompter, m_form);
        m_data = m_dir->filePath(QStringLiteral("wall.kl4d"));
        QVERIFY(QFile::copy(kExamples + QStringLiteral("cantilever.kl4d"), m_data));
        QFile::setPermissions(m_data, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(m_form->openByName(m_data, kelda::data::DataFormat::Format2013));
        m_prompter->shown.clear(); // the note that the file has been read
        // Both prompter records are emptied after opening, so checks such as the whole-list
        // comparison in invalidCountKeepsTheDialog see only what the test itself causes.
        m_prompter->informations.clear();
    }
    // Torn down in reverse order of making: the form goes before the prompter it was given and
    // before the folder that holds its files.
    void cleanup() {
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    // The check box and the arrows hold the field between 2 and 5, and at 1
    // while unchecked.
    void dialogRules_data() {
        QTest::addColumn<QString>("clicks"); // c: check box, u: up, d: down
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("fieldEnabled");
        // Opened on an unstaged project, the field reads 1, and it and both arrows are disabled.
        QTest::newRow("opened unstaged") << "" << 1 << false;
        QTest::newRow("checked: 1 becomes 2") << "c" << 2 << true;
        // Checking gives 2; five ups give 3, 4, 5, then 5 twice more.
        QTest::newRow("up to 5 and no further") << "cuuuuu" << 5 << true;
        QTest::newRow("down stops at 2") << "cud" << 2 << true;
        QTest::newRow("down from 2 stays") << "cd" << 2 << true;
        // Checking gives 2, two ups give 4, and unchecking drops the field back to 1 whatever it
        // held.
        QTest::newRow("unchecked: back to 1") << "cuuc" << 1 << false;
    }
    // Opens the modal dialog and replays the clicks in order. It then checks the field's text, and
    // that the field and both arrows are enabled or disabled together.
    void dialogRules() {
        QFETCH(QString, clicks);
        QFETCH(int, value);
        QFETCH(bool, fieldEnabled);
        TStageDialog* dialog = openDialog(true);
        QVERIFY(dialog != nullptr);
        for (QChar c : clicks) {
            if (c == QLatin1Char('c')) dialog->stagedCheckBox()->click();
            if (c == QLatin1Char('u')) dialog->upButton()->click();
            if (c == QLatin1Char('d')) dialog->downButton()->click();
        }
        QCOMPARE(dialog->countField()->text(), QString::number(value));
        QCOMPARE(dialog->countField()->isEnabled(), fieldEnabled);
        QCOMPARE(dialog->upButton()->isEnabled(), fieldEnabled);
        QCOMPARE(dialog->downButton()->isEnabled(), fieldEnabled);
    }

    void textsAndModality() {
        TStageDialog* modal = openDialog(true);
        QCOMPARE(modal->windowTitle(), QStringLiteral("Staged Construction Options"));
        QCOMPARE(modal->stagedCheckBox()->text(), QStringLiteral("Conduct &Staged-Construction Analysis"));
        QCOMPARE(modal->countLabel()->text(),
                 QStringLiteral("Enter the total number of stages (Max. = 5, Min =2)"));
        // The note is one label whose lines are split on LF. Exactly 20 lines are expected, with
        // the spacing inside them kept as the program shows it.
        const QStringList note = modal->noteLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(note.size(), 20);
        QCOMPARE(note.at(1), QStringLiteral("and to compare the predicted  deflection, bending moment, "));
        QCOMPARE(note.at(19), QStringLiteral("on the user's judgement to interpret the predicted results."));
        QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
        saveScreenshot(modal, QStringLiteral("stage_dialog"));
        modal->stagedCheckBox()->click();
        modal->upButton()->click();
        saveScreenshot(modal, QStringLiteral("stage_dialog_three_stages"));
        // QTRY_VERIFY waits and retries, since the cancelled dialog may leave the form only after
        // control returns to the event loop.
        modal->cancelButton()->click();
        QTRY_VERIFY(m_form->findChild<TStageDialog*>() == nullptr);

        // The tool command opens the same dialog without modality, as the next line checks.
        m_form->execute(CommandId::ToolStageOption);
        auto* modeless = m_form->findChild<TStageDialog*>();
        QVERIFY(modeless != nullptr);
        QCOMPARE(modeless->windowModality(), Qt::NonModal);
        // A second request raises the open dialog instead of making another.
        m_form->execute(CommandId::ToolStageOption);
        QCOMPARE(m_form->findChildren<TStageDialog*>().size(), 1);
    }

    // 1 → 2 → 4 → 2 → 1 stages: the stage files on disk, the current stage,
    // the status line, the menu and the stage buttons after each OK.
    void stageCountChanges() {
        // Two stages give files for stages 1 and 2 only, with stage 1 current. The stage menu is
        // shown, and buttons for stages past the count are disabled.
        setStages(2);
        QVERIFY(QFileInfo::exists(stageFile(1)));
        QVERIFY(QFileInfo::exists(stageFile(2)));
        QVERIFY(!QFileInfo::exists(stageFile(3)));
        QCOMPARE(m_form->statusText(), QStringLiteral("Construction Stage Number: 1"));
        QVERIFY(m_form->menu(QStringLiteral("&Stage Construction"))->menuAction()->isVisible());
        QVERIFY(m_form->toolAction(CommandId::ToolStage2)->isVisible());
        QVERIFY(m_form->toolAction(CommandId::ToolStage2)->isEnabled());
        QVERIFY(!m_form->toolAction(CommandId::ToolStage3)->isEnabled());
        // Switching on staged construction counts as a change to the project.
        QVERIFY(m_form->project().IsModified());

        // Stage 2 gets its own data before the project grows to 4 stages.
        m_form->execute(CommandId::Stage2);
        // 77 makes stage 2 differ from stage 1, so the later check that their blocks differ has
        // something to find. The copies made for stages 3 and 4 are expected to match stage 2's
        // file as it stands after this edit.
        m_form->project().Increments = 77;
        setStages(4);
        QCOMPARE(m_form->project().StageCount, 4);
        QCOMPARE(m_form->project().CurrentStage, 2); // a growing count keeps the stage
        // Each of the four files must carry the new count in its control line, not only the new
        // files.
        for (int k = 1; k <= 4; ++k) {
            QVERIFY2(QFileInfo::exists(stageFile(k)), qPrintable(stageFile(k)));
            QCOMPARE(stagesInControlLine(stageFile(k)), 4);
        }
        // Stages 3 and 4 are copies of stage 2: the same block under their own title.
        for (int k : {3, 4}) {
            QCOMPARE(blockBody(stageFile(k), k), blockBody(stageFile(2), 2));
            QCOMPARE(lines(stageFile(k)).at(0), QStringLiteral(" Stage No : %1").arg(k));
        }
        QVERIFY(blockBody(stageFile(1), 1) != blockBody(stageFile(2), 2));
        QVERIFY(m_form->toolAction(CommandId::ToolStage4)->isEnabled());

        // Shrinking from 4 to 2 while on stage 2 makes stage 1 current, though stage 2 remains.
        // The files of stages 3 and 4 are removed.
        setStages(2);
        QCOMPARE(m_form->project().CurrentStage, 1);
        QVERIFY(QFileInfo::exists(stageFile(2)));
        QVERIFY(!QFileInfo::exists(stageFile(3)));
        QVERIFY(!QFileInfo::exists(stageFile(4)));
        QCOMPARE(m_form->statusText(), QStringLiteral("Construction Stage Number: 1"));
        QVERIFY(!m_form->toolAction(CommandId::ToolStage3)->isEnabled());

        // Back to one stage, every stage file is gone, the status line is empty, and the stage
        // button and menu are hidden.
        setStages(1);
        for (int k = 1; k <= 5; ++k) QVERIFY(!QFileInfo::exists(stageFile(k)));
        QCOMPARE(m_form->statusText(), QString());
        QVERIFY(!m_form->toolAction(CommandId::ToolStage1)->isVisible());
        QVERIFY(!m_form->menu(QStringLiteral("&Stage Construction"))->menuAction()->isVisible());
    }

    // Cancel after changing both the box and the count leaves the project unstaged and writes no
    // stage file.
    void cancelChangesNothing() {
        TStageDialog* dialog = openDialog(true);
        dialog->stagedCheckBox()->click();
        dialog->upButton()->click();
        dialog->cancelButton()->click();
        QCOMPARE(m_form->project().StageCount, 1);
        QVERIFY(!QFileInfo::exists(stageFile(1)));
    }

    // "2.5" is refused: apply() returns false, exactly one message is shown, and the stage count
    // stays as it was.
    void invalidCountKeepsTheDialog() {
        TStageDialog* dialog = openDialog(true);
        dialog->stagedCheckBox()->click();
        dialog->countField()->setText(QStringLiteral("2.5"));
        QVERIFY(!dialog->apply());
        QCOMPARE(m_prompter->informations, QStringList{QStringLiteral("Entry must be an integer.")});
        QCOMPARE(m_form->project().StageCount, 1);
    }

    void changingStagesKeepsTheModifiedState_data() {
        QTest::addColumn<bool>("modified");
        QTest::newRow("saved project") << false;
        QTest::newRow("modified project") << true;
    }
    // setStages marks the project modified (see stageCountChanges), so the flag is set to the
    // wanted value only afterwards. Going to stage 3 by the menu command and back to 1 by the tool
    // button must both leave the flag as it was.
    void changingStagesKeepsTheModifiedState() {
        QFETCH(bool, modified);
        setStages(3);
        m_form->project().SetModified(modified);
        m_form->execute(CommandId::Stage3);
        QCOMPARE(m_form->project().CurrentStage, 3);
        QCOMPARE(m_form->project().IsModified(), modified);
        QCOMPARE(m_form->statusText(), QStringLiteral("Construction Stage Number: 3"));
        QVERIFY(m_form->toolAction(CommandId::ToolStage3)->isChecked());
        m_form->execute(CommandId::ToolStage1);
        QCOMPARE(m_form->project().CurrentStage, 1);
        QCOMPARE(m_form->project().IsModified(), modified);
    }

    // A stage's edits go to its file when the stage is left, and come back.
    void changingStagesCarriesEachStagesData() {
        // Stage 1 is set to 61 and stage 2 to 62. Each switch writes the stage being left to its
        // file and loads the other, so 61 and 62 return in turn.
        setStages(2);
        m_form->project().Increments = 61;
        m_form->execute(CommandId::Stage2);
        m_form->project().Increments = 62;
        m_form->execute(CommandId::ToolStage1);
        QCOMPARE(m_form->project().Increments, 61);
        m_form->execute(CommandId::ToolStage2);
        QCOMPARE(m_form->project().Increments, 62);
        // The button of the current stage does nothing, and writes nothing:
        // the file's time, set an hour back, stays.
        {
            QFile file(stageFile(2));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The file's time is moved an hour back, so a write during the next command would show
            // as a changed time.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        const QDateTime written = QFileInfo(stageFile(2)).lastModified();
        // 63 is left unsaved. If the current stage's button reloaded the stage, the value would
        // fall back to 62 from the file.
        m_form->project().Increments = 63;
        m_form->execute(CommandId::ToolStage2);
        QCOMPARE(m_form->project().Increments, 63);
        QCOMPARE(QFileInfo(stageFile(2)).lastModified(), written);
    }

    void copyPreviousStage_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("copied");
        QTest::newRow("yes") << static_cast<int>(Prompter::Answer::Yes) << true;
        QTest::newRow("no") << static_cast<int>(Prompter::Answer::No) << false;
    }
    // Stage 2 gets 52 and stage 3 gets 53 in memory.
    void copyPreviousStage() {
        QFETCH(int, answer);
        QFETCH(bool, copied);
        setStages(3);
        m_form->execute(CommandId::Stage2);
        m_form->project().Increments = 52;
        m_form->execute(CommandId::Stage3);
        m_form->project().Increments = 53;
        // Moving to stage 3 wrote stage 2's 52 to its file. Leaving for stage 1 and returning to 3
        // writes stage 3's 53 to its file, so both files hold their values before the copy.
        m_form->execute(CommandId::ToolStage1);
        m_form->execute(CommandId::ToolStage3);
        // The answer is queued before the command, which takes it from the prompter when it asks
        // for confirmation.
        m_prompter->confirmAnswers.push_back(static_cast<Prompter::Answer>(answer));
        m_form->execute(CommandId::StageCopyPrevious);
        QCOMPARE(m_prompter->shown.last(),
                 QStringLiteral("confirm: Do you want to copy all information from Stage 2 to Stage 3"));
        // Yes loads stage 2's 52 into the current stage 3; No keeps 53. Either way stage 3 stays
        // current.
        QCOMPARE(m_form->project().Increments, copied ? 52 : 53);
        QCOMPARE(m_form->project().CurrentStage, 3);
        if (copied) {
            // After a copy, stage 3's file holds stage 2's block under its own stage title.
            QCOMPARE(blockBody(stageFile(3), 3), blockBody(stageFile(2), 2));
            QCOMPARE(lines(stageFile(3)).at(0), QStringLiteral(" Stage No : 3"));
        }
    }

    // With long-term on, the check box opens disabled.
    void stagedExcludesLongTerm() {
        m_form->project().LongTerm = true;
        TStageDialog* dialog = openDialog(false);
        QVERIFY(!dialog->stagedCheckBox()->isEnabled());
        // Even when the box was checked before long-term was switched on.
        m_form->project().LongTerm = false;
        // loadFromProject rereads the project with long-term off, so the box can be checked.
        // Long-term is then switched on behind the dialog, and apply() must check it again,
        // refuse, show the message and leave one stage.
        dialog->loadFromProject();
        dialog->stagedCheckBox()->click();
        m_form->project().LongTerm = true;
        QVERIFY(!dialog->apply());
        QCOMPARE(m_prompter->informations.last(), QString::fromLatin1(kelda::stages::kMsgStagedWithLongTerm));
        QCOMPARE(m_form->project().StageCount, 1);
    }

private:
    // The menu command opens the modal dialog and the tool command the modeless one. findChild
    // gives a null pointer when no dialog is open.
    TStageDialog* openDialog(bool modal) {
        m_form->execute(modal ? CommandId::OptionStaged : CommandId::ToolStageOption);
        return m_form->findChild<TStageDialog*>();
    }
    // A click toggles the box, so it is clicked only when its state differs from the one wanted,
    // and the count is typed only for a staged project. After OK the helper waits for the dialog
    // to go and checks the new count.
    void setStages(int stages) {
        TStageDialog* dialog = openDialog(true);
        QVERIFY(dialog != nullptr);
        if (dialog->stagedCheckBox()->isChecked() != (stages > 1)) dialog->stagedCheckBox()->click();
        if (stages > 1) dialog->countField()->setNumber(stages);
        dialog->okButton()->click();
        QTRY_VERIFY(m_form->findChild<TStageDialog*>() == nullptr);
        QCOMPARE(m_form->project().StageCount, stages);
    }
    // Stage files sit beside the data copy: for k = 3 this is wall.st3 in the test folder.
    QString stageFile(int k) const { return m_dir->filePath(QStringLiteral("wall.st%1").arg(k)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
    // Path of the data copy that init opens.
    QString m_data;
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(StageTest)
#include "stage_test.moc"
