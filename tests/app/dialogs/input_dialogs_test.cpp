// The input dialogs in the real main window on the offscreen platform: the
// display conversions between the dialogs and the held values, the checks
// that keep a dialog, the option check boxes and their table windows, the
// units switch while a dialog is open, and screenshots of every dialog.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "dialogs/input_dialogs.h"
#include "kelda/data/program_data.h"
#include "main_form_fixture.h"
#include "mainwindow/main_form.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "tables/table_windows.h"
#include "widgets/data_edit.h"

using kelda::app::CommandId;
using kelda::app::TMainForm;
using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::data::TProgramData;
using kelda::dialogs::DialogKind;
using kelda::dialogs::TInputDialog;

namespace {

const QString kExamples = kelda::app::testing::ExamplesFolder();

// The file's text with its CR LF line ends as LF.
QByteArray contents(const QString& path) {
    // Opening the file can fail; an empty array is returned then, so the later contains() checks
    // fail instead of reading a null file.
    QFile file(path);
    // Turning CR LF into LF lets the tests match a saved row by the newlines on both sides,
    // whichever line end the save writes.
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace("\r\n", "\n") : QByteArray();
}

// Finds the entry whose object name is exactly the caption given, with or without the ampersand as
// the dialog names it, and stops the whole run with qFatal when there is none rather than return
// null.
TDataEdit* field(TInputDialog* dialog, const QString& caption) {
    auto* edit = dialog->findChild<TDataEdit*>(caption);
    if (edit == nullptr) qFatal("no field %s", qPrintable(caption));
    return edit;
}

// Matches the button's visible text, mnemonic ampersand included, and returns the first match; no
// match stops the run with qFatal.
QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    qFatal("no button %s", qPrintable(text));
}

// Types `text` over the whole entry, as a user does after clicking into it.
void typeInto(QLineEdit* edit, const QString& text) {
    // Focus comes first so the key clicks reach this entry and the dialog treats it as the focused
    // entry when its checks run; selectAll makes the typing replace the old text.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The dialog widget sits directly inside its MDI subwindow, so the parent is that window;
// qobject_cast gives null for any other parent.
QMdiSubWindow* windowOf(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

} // namespace

// init and cleanup run around every test function, so each slot gets a fresh main form, prompter
// and temporary folder.
class InputDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Sets up the folder, the scripted prompter that answers the form's questions, and the
        // form itself, through the three members passed by reference.
        kelda::app::testing::StartMainForm(m_dir, m_prompter, m_form);
        m_form->resize(1200, 800);
        m_form->show();
        // Waiting until the window is exposed and active lets focus and subwindow activation
        // behave here as they do on screen; the stores and checks below depend on them.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup() {
        // The form goes first, before the prompter and folder it was started with.
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    void eachCommandOpensOneDialogOfItsTitle_data() {
        // Each row gives a command and the title its subwindow must have.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        using C = CommandId;
        QTest::newRow("title") << int(C::DataTitle) << "Project Title";
        QTest::newRow("properties") << int(C::DataWallProperties) << "Wall Properties";
        QTest::newRow("configuration") << int(C::DataWallConfiguration) << "Wall Configuration";
        QTest::newRow("surcharge") << int(C::DataSurcharge) << "Additional Surcharge";
        QTest::newRow("concentrated") << int(C::DataConcentratedLoads) << "Concentrated Loads";
        QTest::newRow("springs") << int(C::DataSprings) << "Lateral & Rotational Springs";
        QTest::newRow("options") << int(C::OptionTextEditor) << "Control Options";
    }
    void eachCommandOpensOneDialogOfItsTitle() {
        QFETCH(int, command);
        QFETCH(QString, title);
        // Running the command twice checks that the second run raises the same window instead of
        // adding another, so one subwindow remains.
        m_form->execute(CommandId(command));
        m_form->execute(CommandId(command));
        const QList<QMdiSubWindow*> windows = m_form->mdiArea()->subWindowList();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.front()->windowTitle(), title);
        QCOMPARE(m_form->mdiArea()->activeSubWindow(), windows.front());
        // Closing destroys it; the command makes a new one.
        QPointer<QWidget> first(windows.front()->widget());
        QVERIFY(windows.front()->close());
        QTRY_VERIFY(first.isNull());
        m_form->execute(CommandId(command));
        QCOMPARE(m_form->mdiArea()->subWindowList().size(), 1);
    }

    // Feet on the screen, inches in the project for English units; SI shows
    // and holds metres.
    void freeHeightFromPropertiesToConfiguration_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<double>("held");
        QTest::addColumn<QString>("label");
        // English: 10 ft typed is held as 10 × 12 = 120 in; SI: 10 m is held as 10.
        QTest::newRow("English") << 1 << 120.0 << "&Free Height of Wall, H (ft)";
        QTest::newRow("SI") << 2 << 10.0 << "&Free Height of Wall, H (m)";
    }
    void freeHeightFromPropertiesToConfiguration() {
        QFETCH(int, units);
        QFETCH(double, held);
        QFETCH(QString, label);
        // Clearing the flag after the units change lets the next check show that the typing alone
        // marks the project modified.
        m_form->project().SetUnits(units);
        m_form->project().SetModified(false);
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        typeInto(field(properties, QStringLiteral("Free Height of Wall")), QStringLiteral("10"));
        QVERIFY(m_form->project().IsModified());
        // Opening another dialog deactivates this one, which stores.
        TInputDialog* configuration = m_form->inputDialogs().open(DialogKind::WallConfiguration);
        // The value is only in the project now, after the other dialog's opening deactivated the
        // first one and it stored.
        QCOMPARE(m_form->project().FreeHeight, held);
        TDataEdit* height = field(configuration, QStringLiteral("&Free Height of Wall, H"));
        // The second dialog shows the held value in screen units again, 120 in back to 10 ft, with
        // the unit in its label.
        QCOMPARE(height->text(), QStringLiteral("10"));
        QCOMPARE(height->editLabel()->text(), label);
        // No message means the typed entry passed the field's check.
        QVERIFY(m_prompter->informations.isEmpty());
    }

    void surchargeInPsfIsHeldAndWrittenInPsi() {
        // The save overwrites the file, so it works on a copy in the temporary folder, made
        // writable by its owner.
        const QString path = m_dir->filePath(QStringLiteral("wall.kl4d"));
        QVERIFY(QFile::copy(kExamples + QStringLiteral("cantilever-sand-over-clay.kl4d"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        TInputDialog* configuration = m_form->inputDialogs().open(DialogKind::WallConfiguration);
        TDataEdit* surcharge =
            field(configuration, QStringLiteral("Uniform Distributed Load at the top of backfill side "));
        QCOMPARE(surcharge->editLabel()->text(),
                 QStringLiteral("Uniform Distributed Load at the top of backfill side  (lbs/ft^2)"));
        // The file's 0.5 psi shows as 72 psf.
        QCOMPARE(surcharge->text(), QStringLiteral("72"));
        // 144 psf ÷ 144 in² per ft² = 1 psi, as 72 psf showed the file's 0.5 psi.
        typeInto(surcharge, QStringLiteral("144"));
        // fileSave first stores the open dialog's entries, then writes the held 1.0 psi.
        QVERIFY(m_form->fileSave());
        QCOMPARE(m_form->project().UniformSurcharge, 1.0);
        // The row that holds the surcharge is matched whole, its newline on each side, so a longer
        // number such as 1.0 would not match.
        QVERIFY(contents(path).contains("\n1\t0\t0\t0\t0\t0\n"));
        // Values the user did not touch keep what the file held exactly.
        QCOMPARE(m_form->project().FreeHeight, 180.0);
        QVERIFY(contents(path).contains("\n180\t12\t12\t120\t180\t1\t1\t0\n"));
    }

    // The increments field's check: the dialog stays while the focused entry
    // fails, with the field's message; a corrected value is stored next time.
    void incrementsCheckKeepsTheDialog_data() {
        // Columns: the text typed, the field's message, the text the entry shows after the refused
        // close, whether the next commit succeeds, and the value held after it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<bool>("closesNext");
        QTest::addColumn<int>("held");
        // Out of range values are set to the nearest limit, 301 to 300 and 0 to 1, and then pass;
        // 12.5 stays as typed and keeps failing, so nothing is stored.
        QTest::newRow("above the limit") << "301"
                                         << "Entry must be less than or equal to 300"
                                         << "300" << true << 300;
        QTest::newRow("not whole") << "12.5"
                                   << "Entry must be an integer."
                                   << "12.5" << false << 0;
        QTest::newRow("below the limit") << "0"
                                         << "Entry must be greater than or equal to 1"
                                         << "1" << true << 1;
    }
    void incrementsCheckKeepsTheDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shownAfter);
        QFETCH(bool, closesNext);
        QFETCH(int, held);
        // Starting from 0 makes the not-whole row show that no value reached the project.
        m_form->project().Increments = 0;
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        TDataEdit* increments = field(properties, QStringLiteral("&Increments (nodes)"));
        typeInto(increments, typed);
        QMdiSubWindow* sub = windowOf(properties);
        // close() returns false because the check on the focused entry fails, so the subwindow
        // stays.
        QVERIFY(!sub->close());
        // The message names the field it is about.
        QCOMPARE(m_prompter->informations, QStringList{QStringLiteral("Increments (nodes):\n") + message});
        QCOMPARE(increments->text(), shownAfter);
        QVERIFY(m_form->mdiArea()->subWindowList().contains(sub));
        // The save's commit asks again.
        QCOMPARE(m_form->inputDialogs().commitActive(), closesNext);
        QCOMPARE(m_form->project().Increments, held);
        // The close now gives the same result as the commit did.
        QCOMPARE(sub->close(), closesNext);
    }

    // Values outside the fields' limits, as a file can hold them (the engine
    // takes 407 increments, the windows 300): shown as they are, marked,
    // and left alone until the user edits them.
    void valuesOutsideTheLimitsAreKeptAndMarked() {
        auto& project = m_form->project();
        // 320 and 50 are set straight into the project, as loading a file can leave them, without
        // any dialog check.
        project.Increments = 320;
        project.BackfillSlope = 50;
        // With the flag cleared, the checks below show that opening and closing the dialogs
        // neither stores nor marks the project.
        project.SetModified(false);
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        TDataEdit* increments = field(properties, QStringLiteral("&Increments (nodes)"));
        QCOMPARE(increments->text(), QStringLiteral("320"));
        QVERIFY(increments->isMarkedOutOfLimits());
        // The tooltip names the limit the value is above.
        QVERIFY(increments->toolTip().contains(QStringLiteral("above the program's limit of 300")));
        saveScreenshot(windowOf(properties), QStringLiteral("dialog-out-of-limit"));
        // Opening this deactivates the properties dialog; the untouched 320 causes no message and
        // is not stored or clamped.
        TInputDialog* configuration = m_form->inputDialogs().open(DialogKind::WallConfiguration);
        QCOMPARE(project.Increments, 320);
        QVERIFY(!project.IsModified());
        QVERIFY(m_prompter->informations.isEmpty());
        TDataEdit* slope = field(configuration, QStringLiteral("Slope of the backfill, Beta"));
        QCOMPARE(slope->text(), QStringLiteral("50"));
        QVERIFY(slope->isMarkedOutOfLimits());
        // The close succeeds although 50 is marked, since the user never edited the entry.
        QVERIFY(windowOf(configuration)->close());
        QCOMPARE(project.BackfillSlope, 50.0);
        QVERIFY(!project.IsModified());

        // An edit ends the marking and the field's limits apply again.
        properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        increments = field(properties, QStringLiteral("&Increments (nodes)"));
        // 280 is inside the limit, and typing it removes the mark, so the normal check runs and
        // passes.
        typeInto(increments, QStringLiteral("280"));
        QVERIFY(!increments->isMarkedOutOfLimits());
        QVERIFY(m_form->inputDialogs().commitActive());
        QCOMPARE(project.Increments, 280);
    }

    // Leaving the dialog for another window with a failing entry brings the
    // dialog back, with the field's message once; a command that opens
    // another dialog does not open it.
    void activationReturnsToADialogWithAFailingEntry() {
        TInputDialog* title = m_form->inputDialogs().open(DialogKind::Title);
        // Opened last, the properties dialog is the active subwindow when the failing value is
        // typed.
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        TDataEdit* increments = field(properties, QStringLiteral("&Increments (nodes)"));
        typeInto(increments, QStringLiteral("12.5"));
        // Switching to the title dialog deactivates the failing one, which takes activation back;
        // QTRY_COMPARE waits because that can happen only after the event loop runs.
        m_form->mdiArea()->setActiveSubWindow(windowOf(title));
        QTRY_COMPARE(m_form->mdiArea()->activeSubWindow(), windowOf(properties));
        QCOMPARE(m_prompter->informations,
                 QStringList{QStringLiteral("Increments (nodes):\nEntry must be an integer.")});
        // Focus goes back to the failing entry so the user can correct it.
        QVERIFY(increments->hasFocus());

        // The command is refused while the entry fails: no configuration dialog opens, and the
        // message is shown a second time.
        m_form->execute(CommandId::DataWallConfiguration);
        QVERIFY(m_form->inputDialogs().find(DialogKind::WallConfiguration) == nullptr);
        QCOMPARE(m_form->mdiArea()->activeSubWindow(), windowOf(properties));
        QCOMPARE(m_prompter->informations.size(), 2);

        // Once corrected, the same command stores 40, opens the configuration dialog and shows no
        // further message.
        typeInto(increments, QStringLiteral("40"));
        m_form->execute(CommandId::DataWallConfiguration);
        QCOMPARE(m_form->project().Increments, 40);
        QCOMPARE(m_form->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Wall Configuration"));
        QCOMPARE(m_prompter->informations.size(), 2);
    }

    void uncheckingConcentratedLoadsClosesTheTableAndTheSaveDropsTheRows() {
        auto& project = m_form->project();
        // Refers to the project's table of concentrated loads, the rows the Edit button opens.
        auto& rows = project.Tables().boundCond;
        project.UseConcentratedLoads = true;
        // Two rows with one value, so a later row count of 0 shows the save removed them.
        rows.setRowCount(2);
        rows.setFloat(3, 0, 5.0);
        TInputDialog* dialog = m_form->inputDialogs().open(DialogKind::ConcentratedLoads);
        auto* box = dialog->findChild<QCheckBox*>();
        QCOMPARE(box->text(), QStringLiteral("Apply &Concentrated Loads"));
        QVERIFY(box->isChecked());
        QPushButton* edit = button(dialog, QStringLiteral("&Edit Concentrated Loads"));
        // The button opens a table window for these rows, which takes activation from the dialog.
        edit->click();
        QVERIFY(m_form->tableWindows().find(rows) != nullptr);
        // Reactivating the dialog puts it back in front before the box is clicked.
        m_form->mdiArea()->setActiveSubWindow(windowOf(dialog));
        // Unchecking disables the Edit button, closes the table's window and marks the project
        // modified at once.
        box->click();
        QVERIFY(!edit->isEnabled());
        QVERIFY(m_form->tableWindows().find(rows) == nullptr);
        QVERIFY(project.IsModified());
        // The rows stay in memory until the save.
        QCOMPARE(rows.rowCount(), 2);
        // The project has no file name yet, so fileSave asks for one; the scripted prompter
        // answers with a path in the temporary folder.
        m_prompter->saveAnswers.push_back(m_dir->filePath(QStringLiteral("loads.kl4d")));
        QVERIFY(m_form->fileSave());
        // The save stores the unchecked box into the project and then empties the rows.
        QVERIFY(!project.UseConcentratedLoads);
        QCOMPARE(rows.rowCount(), 0);
    }

    // The Options menu's toggle shows in an open dialog and is not undone by it.
    void optionToggledFromTheMenuShowsInTheOpenDialog() {
        TInputDialog* dialog = m_form->inputDialogs().open(DialogKind::Springs);
        auto* box = dialog->findChild<QCheckBox*>();
        QVERIFY(!box->isChecked());
        // The menu command changes the option while the dialog is open; the box and its Edit
        // button follow it.
        m_form->execute(CommandId::OptionSprings);
        QVERIFY(box->isChecked());
        QVERIFY(button(dialog, QStringLiteral("&Edit Spring Stiffness"))->isEnabled());
        // The commit keeps true, so the dialog's earlier unchecked state does not overwrite the
        // menu's change.
        QVERIFY(m_form->inputDialogs().commitActive());
        QVERIFY(m_form->project().UseSprings);
    }

    void switchingUnitsRelabelsAndConvertsAnOpenDialog() {
        // 120 in is 10 ft on screen in the default English units.
        m_form->project().FreeHeight = 120.0;
        TInputDialog* configuration = m_form->inputDialogs().open(DialogKind::WallConfiguration);
        TDataEdit* height = field(configuration, QStringLiteral("&Free Height of Wall, H"));
        TDataEdit* width =
            field(configuration, QStringLiteral("&Width for Active Earth Press. Calculation, Wa"));
        QCOMPARE(height->editLabel()->text(), QStringLiteral("&Free Height of Wall, H (ft)"));
        QCOMPARE(height->text(), QStringLiteral("10"));
        // This entry shows inches in English units, so 100 in × 0.0254 = 2.54 m after the switch;
        // the height goes 10 ft × 0.3048 = 3.048 m.
        typeInto(width, QStringLiteral("100"));
        // The switch goes through the menu action, as a user's click would.
        m_form->action(CommandId::UnitsSI)->trigger();
        QCOMPARE(height->editLabel()->text(), QStringLiteral("&Free Height of Wall, H (m)"));
        QCOMPARE(height->text(), QStringLiteral("3.048"));
        // The entry typed before the switch was held and converted with the rest.
        QCOMPARE(width->editLabel()->text(),
                 QStringLiteral("&Width for Active Earth Press. Calculation, Wa (m)"));
        QCOMPARE(width->text(), QStringLiteral("2.54"));
    }

    void titleIsStoredOnlyWhenChanged() {
        TInputDialog* dialog = m_form->inputDialogs().open(DialogKind::Title);
        auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("title"));
        QCOMPARE(line->text(), QStringLiteral("New Wall"));
        QCOMPARE(line->maxLength(), 80);
        // A commit with the text unchanged stores nothing, so the project stays unmodified.
        QVERIFY(m_form->inputDialogs().commitActive());
        QVERIFY(!m_form->project().IsModified());
        typeInto(line, QStringLiteral("Quay wall, berth 4"));
        // Closing stores the changed title and marks the project.
        QVERIFY(windowOf(dialog)->close());
        QCOMPARE(m_form->project().Title, std::string("Quay wall, berth 4"));
        QVERIFY(m_form->project().IsModified());
    }

    void textEditorIsASettingNotProjectData() {
        TInputDialog* dialog = m_form->inputDialogs().open(DialogKind::ControlOptions);
        auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("textEditor"));
        // The scripted prompter answers the Browse button's open-file question with this path.
        m_prompter->openAnswers.push_back({QStringLiteral("/usr/bin/editor"), 2});
        button(dialog, QStringLiteral("&Browse..."))->click();
        // The prompter records each question it was asked; exactly one open dialog was shown.
        QCOMPARE(m_prompter->shown, QStringList{QStringLiteral("open: Open")});
        QCOMPARE(line->text(), QStringLiteral("/usr/bin/editor"));
        QVERIFY(windowOf(dialog)->close());
        // The editor path goes to the user settings, not the project, so the project is not marked
        // modified.
        QVERIFY(!m_form->project().IsModified());
        // The value is read back from the native user settings store, under the key the dialog
        // writes.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varnik"),
                           QStringLiteral("KELDA"));
        QCOMPARE(settings.value(QStringLiteral("2013.4.8/Word Processor")).toString(),
                 QStringLiteral("/usr/bin/editor"));
    }

    // New goes on with a failing entry in a dialog: the save prompt's commit
    // refuses first; once the user answers No, the dialogs are closed.
    void newClosesTheDialogs() {
        TInputDialog* properties = m_form->inputDialogs().open(DialogKind::WallProperties);
        m_form->inputDialogs().open(DialogKind::Title);
        // The typed 2 fails the field's check, so the dialog cannot store it.
        typeInto(field(properties, QStringLiteral("Increment Length")), QStringLiteral("2"));
        m_form->mdiArea()->setActiveSubWindow(windowOf(properties));
        // The answer No to the save question lets New go on without saving.
        m_prompter->confirmAnswers.push_back(kelda::app::Prompter::Answer::No);
        m_form->execute(CommandId::FileNew);
        // New closes every subwindow, which may happen only after the event loop runs; the new
        // project holds 0 again, not the typed 2.
        QTRY_VERIFY(m_form->mdiArea()->subWindowList().isEmpty());
        QCOMPARE(m_form->project().IncrementLength, 0.0);
    }

    void screenshots() {
        const QString path = m_dir->filePath(QStringLiteral("wall.kl4d"));
        // As in the surcharge test, a writable copy of the example in the temporary folder.
        QVERIFY(QFile::copy(kExamples + QStringLiteral("cantilever-sand-over-clay.kl4d"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        // With the option on, the loads dialog is shown checked with its Edit button enabled.
        m_form->project().UseConcentratedLoads = true;
        const std::pair<DialogKind, const char*> shots[] = {
            {DialogKind::Title, "dialog-project-title"},
            {DialogKind::WallProperties, "dialog-wall-properties"},
            {DialogKind::WallConfiguration, "dialog-wall-configuration"},
            {DialogKind::Surcharge, "dialog-additional-surcharge"},
            {DialogKind::ConcentratedLoads, "dialog-concentrated-loads"},
            {DialogKind::Springs, "dialog-springs"},
            {DialogKind::ControlOptions, "dialog-control-options"}};
        for (const auto& [kind, name] : shots) {
            TInputDialog* dialog = m_form->inputDialogs().open(kind);
            QMdiSubWindow* sub = windowOf(dialog);
            // Moving each window to the corner makes the size check and the screenshot start at
            // the workspace's origin.
            sub->move(0, 0);
            // Every dialog fits the workspace of a 1200 x 800 main window.
            QVERIFY2(sub->width() <= m_form->mdiArea()->width() &&
                         sub->height() <= m_form->mdiArea()->height(),
                     name);
            // A short wait lets the window paint before its screenshot is taken.
            QTest::qWait(20);
            saveScreenshot(sub, QString::fromLatin1(name));
            // Closing each one leaves the next dialog alone in the workspace.
            sub->close();
        }
    }

private:
    // Declared in creation order, so destruction goes form, prompter, then folder, the same order
    // cleanup resets them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

QTEST_MAIN(InputDialogsTest)
#include "input_dialogs_test.moc"
