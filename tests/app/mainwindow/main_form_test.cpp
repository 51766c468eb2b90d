// The main window on the offscreen platform: its menu tree and the rules that
// enable, check and show the items, the file commands with the save prompt,
// the recent files, the options, and Run Analysis through the real engine.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sstream>
#include <sys/resource.h>

#include "kelda/data/file_names.h"
#include "main_form_fixture.h"
#include "mainwindow/main_form.h"
#include "mainwindow/program_options.h"
#include "mainwindow/settings.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "tables/table_windows.h"

using kelda::app::CommandId;
using kelda::app::Prompter;
using kelda::app::TMainForm;
using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::data::TProgramData;

// Registers the std::function type with the meta-type system. Without it, the menuStates_data
// column that carries a situation lambda cannot be declared or fetched through QTest.
Q_DECLARE_METATYPE(std::function<void(TProgramData&)>)

namespace {

// Forwards to the fixture's CopyExample. It copies examples/NAME into the test folder, as `as`
// when that is given, makes the copy owner-writable, and returns its full path. A failed copy ends
// the whole run through qFatal rather than failing only one test.
QString copyExample(const QTemporaryDir& dir, const QString& name, const QString& as = QString()) {
    return kelda::app::testing::CopyExample(dir, name, as);
}

// Walks the menu's actions in their own order and keeps only the visible ones. A separator becomes
// "-", and any other action gives its text with the & mnemonic kept. Because hidden items drop
// out, the list compares directly with what a user would see, for instance six entries for the
// File menu of a new project.
QStringList visibleCaptions(QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions())
        if (a->isVisible()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// Returns the whole file, or an empty array when it cannot be opened. A missing file therefore
// reads the same as an empty one, so byte-for-byte comparisons are only meaningful while the file
// exists.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot works on a main window built fresh by init. The assertions read the scripted
// prompter's `shown` entries as "confirm: question" and "save: caption | proposed path", and its
// `informations` as the texts of information boxes. The prompter's answers come from the
// confirmAnswers and saveAnswers queues that a test fills before the action that asks.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    // StartMainForm makes a new temporary folder the current directory and the settings store,
    // installs the prompter, and then builds and starts the window. Unlike the edit-history tests,
    // the window is not shown here unless a test shows it.
    void init() { kelda::app::testing::StartMainForm(m_dir, m_prompter, m_form); }
    // Releases the members in the reverse of StartMainForm's order: the window first, then the
    // prompter, and last the folder holding the current directory and the settings.
    void cleanup() {
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    // Only visible top-level entries are collected, so a new, unstaged project lists eight menus
    // and not the stage menu.
    void menuBarHoldsTheMenusInOrder() {
        QStringList titles;
        for (QAction* a : m_form->menuBar()->actions())
            if (a->isVisible()) titles << a->text();
        // The Stage Construction menu shows only for a staged project.
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "Da&ta", "&Options", "&Computation", "&Graphics",
                                      "&Window", "&Help"}));
        QCOMPARE(m_form->action(CommandId::FileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(m_form->action(CommandId::FileExit)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // The trailing space is part of the expected caption, and the comparison is exact, so
        // trimming the caption would fail this check.
        QCOMPARE(m_form->action(CommandId::OptionPYModification)->text(),
                 QStringLiteral("Apply External p-y &Modification Factors "));
    }

    // The tests call prepareMenu before reading any menu's items, because that is where their
    // visibility, enabled and checked states are set from the project.
    void fileMenuOfANewProject() {
        QMenu* file = m_form->menu(QStringLiteral("&File"));
        m_form->prepareMenu(file);
        // No recent files: no entries and no separator after them.
        QCOMPARE(visibleCaptions(file),
                 (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "E&xit"}));
    }

    // Each row names a situation applied to the project, the menu to prepare, a command, and the
    // three states expected of that command's action after preparing.
    void menuStates_data() {
        QTest::addColumn<std::function<void(TProgramData&)>>("situation");
        QTest::addColumn<QString>("menu");
        // The command travels as an int and is cast back to CommandId in menuStates. Only the int
        // column type is used, never the enum.
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("visible");
        using C = CommandId;
        // Leaves the defaults of a new project, so the "new:" rows describe a fresh start.
        const std::function<void(TProgramData&)> fresh = [](TProgramData&) {};
        const std::function<void(TProgramData&)> longTerm = [](TProgramData& p) { p.LongTerm = true; };
        // Three stages with the second one current. That stage is checked, the third is within
        // StageCount and enabled, and the fourth lies beyond the count and is disabled.
        const std::function<void(TProgramData&)> staged = [](TProgramData& p) {
            p.StageCount = 3;
            p.CurrentStage = 2;
        };
        const std::function<void(TProgramData&)> restraints = [](TProgramData& p) { p.UseRestraints = true; };
        // Turns off both generated p-y curves and generated pressure. The rows that use it expect
        // the soil-layer and wall-configuration items to be disabled.
        const std::function<void(TProgramData&)> noSoil = [](TProgramData& p) {
            p.GeneratePY = false;
            p.GeneratedPressure = false;
        };
        const std::function<void(TProgramData&)> userPressure = [](TProgramData& p) {
            p.EarthPressureChoice = 1;
        };
        // Adds one data row, in the column order declared above.
        auto row = [](const char* name, std::function<void(TProgramData&)> f, const char* menu, C id,
                      bool enabled, bool checked, bool visible) {
            QTest::newRow(name) << f << QString::fromLatin1(menu) << static_cast<int>(id) << enabled
                                << checked << visible;
        };
        // In a new project the boundary item is disabled until restraints are switched on, as the
        // "restraints on" row checks.
        row("new: boundary conditions off", fresh, "Da&ta", C::DataBoundary, false, false, true);
        row("new: soil layers (p-y generated)", fresh, "Da&ta", C::DataSoil, true, false, true);
        row("new: wall configuration", fresh, "Da&ta", C::DataWallConfiguration, true, false, true);
        row("new: distributed pressure", fresh, "Da&ta", C::DataDistributed, false, false, true);
        // A hidden item is also disabled, so that its shortcut cannot reach it.
        row("new: soil submenu hidden", fresh, "Da&ta", C::DataSoilMenu, false, false, false);
        row("new: generate p-y checked", fresh, "&Options", C::OptionGeneratePY, true, true, true);
        row("new: long-term enabled", fresh, "&Options", C::OptionLongTerm, true, false, true);
        row("new: staged enabled", fresh, "&Options", C::OptionStaged, true, false, true);
        row("new: output text", fresh, "&Computation", C::EditOutputText, false, false, true);
        row("new: input text (never saved)", fresh, "&Computation", C::EditInputText, false, false, true);
        row("new: graphs", fresh, "&Graphics", C::GraphDeflection, false, false, true);
        row("new: combined pressure", fresh, "&Graphics", C::GraphPressureCombined, false, false, true);
        row("restraints on: boundary", restraints, "Da&ta", C::DataBoundary, true, false, true);
        row("restraints on: option checked", restraints, "&Options", C::OptionRestraints, true, true, true);
        row("no soil used: soil layers", noSoil, "Da&ta", C::DataSoil, false, false, true);
        row("no soil used: wall configuration", noSoil, "Da&ta", C::DataWallConfiguration, false, false,
            true);
        row("user pressure: distributed", userPressure, "Da&ta", C::DataDistributed, true, false, true);
        row("long-term: plain soil item hidden", longTerm, "Da&ta", C::DataSoil, false, false, false);
        row("long-term: soil submenu shown", longTerm, "Da&ta", C::DataSoilMenu, true, false, true);
        row("long-term: distributed submenu shown", longTerm, "Da&ta", C::DataDistributedMenu, false, false,
            true);
        row("long-term: option checked", longTerm, "&Options", C::OptionLongTerm, true, true, true);
        row("long-term: staged disabled", longTerm, "&Options", C::OptionStaged, false, false, true);
        row("staged: long-term disabled", staged, "&Options", C::OptionLongTerm, false, false, true);
        row("staged: staged checked", staged, "&Options", C::OptionStaged, true, true, true);
        // The stage menu is found by its title here only because the staged situation is applied
        // before the lookup in menuStates.
        row("staged: stage 2 current", staged, "&Stage Construction", C::Stage2, true, true, true);
        row("staged: stage 3 enabled", staged, "&Stage Construction", C::Stage3, true, false, true);
        row("staged: stage 4 disabled", staged, "&Stage Construction", C::Stage4, false, false, true);
        row("staged: copy previous", staged, "&Stage Construction", C::StageCopyPrevious, true, false, true);
    }

    // Applies the situation, prepares the named menu, and then reads the command's action.
    // Preparing after the situation is essential, because the states are computed from the project
    // at that moment.
    void menuStates() {
        QFETCH(std::function<void(TProgramData&)>, situation);
        QFETCH(QString, menu);
        QFETCH(int, command);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QFETCH(bool, visible);
        // Changes the window's own project in place; nothing resets it between rows except the new
        // window that init builds.
        situation(m_form->project());
        QMenu* m = m_form->menu(menu);
        // Fails when the title is not a menu of the current window, for example the stage menu
        // when the project is unstaged.
        QVERIFY(m != nullptr);
        m_form->prepareMenu(m);
        const auto id = static_cast<CommandId>(command);
        QAction* a = m_form->action(id);
        QVERIFY(a != nullptr);
        // A submenu's state is that of the menu's own entry.
        if (id == CommandId::DataSoilMenu || id == CommandId::DataDistributedMenu)
            a = m_form->submenu(id)->menuAction();
        // A long-term project hides the plain soil item and also disables it. The data rows
        // require a hidden item to be disabled as well.
        QCOMPARE(a->isEnabled(), enabled);
        QCOMPARE(a->isChecked(), checked);
        QCOMPARE(a->isVisible(), visible);
    }

    // The Graphics rule as a function of the load, the plot file on disk and
    // what the loaded graphs hold; evaluated without a window.
    void graphicsRules_data() {
        // loaded is the plot-data flag, plotFileExists is what the file probe reports, missing
        // names the graph without a two-point curve, and enabled lists the commands expected to be
        // enabled.
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("plotFileExists");
        QTest::addColumn<QString>("missing"); // the graph without a curve of two points
        QTest::addColumn<QList<int>>("enabled");
        using C = CommandId;
        // The eight graph commands. The loop in graphicsRules covers every id from GraphPY to
        // GraphPressureCombined, so any other id in that range is expected to be disabled.
        const QList<int> all = {int(C::GraphPY),       int(C::GraphDeflection),
                                int(C::GraphMoment),   int(C::GraphShear),
                                int(C::GraphReaction), int(C::GraphDeflectionMomentShear),
                                int(C::GraphPressure), int(C::GraphPressureCombined)};
        // Without loaded plot data nothing is enabled, even though the plot file is reported
        // present.
        QTest::newRow("not loaded") << false << true << QString() << QList<int>{};
        // Loaded data is not enough: once the plot file is gone from disk, every graph is
        // disabled.
        QTest::newRow("plot file deleted") << true << false << QString() << QList<int>{};
        QTest::newRow("everything") << true << true << QString() << all;
        QList<int> noPressure = all;
        noPressure.removeOne(int(C::GraphPressure));
        noPressure.removeOne(int(C::GraphPressureCombined));
        QTest::newRow("no earth pressure: neither pressure graph") << true << true << "pressure" << noPressure;
        QList<int> noShear = all;
        noShear.removeOne(int(C::GraphShear));
        noShear.removeOne(int(C::GraphDeflectionMomentShear));
        // Without a shear curve, both the shear graph and the three-panel deflection, moment and
        // shear view are disabled.
        QTest::newRow("no shear: no three panels") << true << true << "shear" << noShear;
        QList<int> noPY = all;
        noPY.removeOne(int(C::GraphPY));
        QTest::newRow("no p-y curves") << true << true << "py" << noPY;
    }

    // Evaluates IsEnabled on a hand-built CommandContext with no window: a project with only a
    // file name, the loaded flag, graph flags and a stubbed file probe.
    void graphicsRules() {
        QFETCH(bool, loaded);
        QFETCH(bool, plotFileExists);
        QFETCH(QString, missing);
        QFETCH(QList<int>, enabled);
        TProgramData project;
        // With this name, the probe is expected to be asked for "/walls/wall.kl4p", the same path
        // with the plot extension.
        project.FileName = "/walls/wall.kl4d";
        kelda::app::CommandContext c;
        c.project = &project;
        c.plotDataLoaded = loaded;
        // Starts with every curve present. Each missing value then clears only its own flags;
        // "pressure" clears both pressure and combined.
        c.graphs = {true, true, true, true, true, true, true};
        if (missing == QLatin1String("pressure")) c.graphs.pressure = c.graphs.combined = false;
        if (missing == QLatin1String("shear")) c.graphs.shear = false;
        if (missing == QLatin1String("py")) c.graphs.pyCurves = false;
        QStringList asked;
        // The stub records each asked path and answers with the row's value. It captures locals by
        // reference and is used only within this slot.
        c.fileExists = [&](const std::string& path) {
            asked << QString::fromStdString(path);
            return plotFileExists;
        };
        for (int id = int(CommandId::GraphPY); id <= int(CommandId::GraphPressureCombined); ++id) {
            const auto& spec = kelda::app::Command(static_cast<CommandId>(id));
            QCOMPARE(kelda::app::IsEnabled(spec, c), enabled.contains(id));
        }
        // Checked only when loaded, since the rows do not require the probe to be asked when there
        // is no plot data.
        if (loaded) QVERIFY(asked.contains(QStringLiteral("/walls/wall.kl4p")));
    }

    // A staged wall opened with its plot file: the graphs carry the stages and
    // the soil column of the project's soil layers.
    void openingFillsTheGraphComponents() {
        // The golden plot file is copied beside the data file under the same stem, so opening the
        // data also loads the plot data.
        const QString path = copyExample(*m_dir, QStringLiteral("three-stages.kl4d"));
        QVERIFY(QFile::copy(QStringLiteral(KELDA_TEST_DATA_DIR "/golden/three-stages.kl4p"),
                            m_dir->filePath(QStringLiteral("three-stages.kl4p"))));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        QVERIFY(m_form->plotDataLoaded());
        kelda::results::GraphSet& g = m_form->graphs();
        // Three lines, one per stage. Legends are indexed from zero, so index 2 reads "Stage: 3".
        QCOMPARE(g.pltDef.LineCount(kelda::results::LineList::Lines), 3);
        QCOMPARE(g.pltDef.DefaultLegendText(2), std::string("Stage: 3"));
        const TProgramData& p = m_form->project();
        QCOMPARE(g.pltDMS.WallLineCount, p.Tables().newSoil.rowCount());
        // The line just after the soil layers is the wall tip, named PILE. Its depth is Increments
        // times IncrementLength; for example, 40 increments of 0.25 m give 10 m.
        const auto& tip = g.pltDMS.Line(kelda::results::LineList::Layers, g.pltDMS.WallLineCount);
        QCOMPARE(tip.Name, std::string("PILE"));
        QCOMPARE(tip.Points.at(0).Y, p.Increments * p.IncrementLength);
        QCOMPARE(g.pltDef.YCaption, std::string("Depth (m)"));
        m_form->prepareMenu(m_form->menu(QStringLiteral("&Graphics")));
        QVERIFY(m_form->action(CommandId::GraphDeflectionMomentShear)->isEnabled());
        QVERIFY(m_form->action(CommandId::GraphPressureCombined)->isEnabled());
        // A new project leaves no curve behind.
        m_form->fileNew();
        QCOMPARE(g.pltDef.LineCount(kelda::results::LineList::Lines), 0);
        QVERIFY(!m_form->plotDataLoaded());
    }

    // Preparing this menu changes the data itself: a choice of 0 becomes 1, user-specified
    // pressure, with UserPressure set.
    void earthPressureMenuStartsAtUserSpecified() {
        QCOMPARE(m_form->project().EarthPressureChoice, 0);
        m_form->prepareMenu(m_form->menu(QStringLiteral("Earth-Pressure Options")));
        QCOMPARE(m_form->project().EarthPressureChoice, 1);
        QVERIFY(m_form->project().UserPressure);
        QVERIFY(m_form->action(CommandId::PressureUser)->isChecked());
        // Choosing Trapezoidal sets choice 3 and clears UserPressure, so the two fields are kept
        // consistent by the command.
        m_form->action(CommandId::PressureTrapezoidal)->trigger();
        QCOMPARE(m_form->project().EarthPressureChoice, 3);
        QVERIFY(!m_form->project().UserPressure);
    }

    // Triggering SI sets Units to 2. The radio check marks follow only after the Units menu is
    // prepared.
    void unitsRadioItemsSwitchTheProject() {
        m_form->project().FreeHeight = 120.0;
        m_form->action(CommandId::UnitsSI)->trigger();
        QCOMPARE(m_form->project().Units, 2);
        m_form->prepareMenu(m_form->menu(QStringLiteral("&Units")));
        QVERIFY(m_form->action(CommandId::UnitsSI)->isChecked());
        QVERIFY(!m_form->action(CommandId::UnitsEnglish)->isChecked());
    }

    // Switching the moment-EI option off closes the open curve table window but keeps its rows in
    // the project.
    void turningAnOptionOffClosesItsTable() {
        auto& tables = m_form->project().Tables();
        m_form->action(CommandId::OptionMomentEI)->trigger();
        QVERIFY(m_form->project().UseEICurves);
        m_form->action(CommandId::DataMomentEI)->trigger();
        QVERIFY(m_form->tableWindows().find(tables.meiCurves2) != nullptr);
        m_form->action(CommandId::OptionMomentEI)->trigger();
        QVERIFY(!m_form->project().UseEICurves);
        QVERIFY(m_form->tableWindows().find(tables.meiCurves2) == nullptr);
        // The curve sets stay in memory until a save drops them.
        QVERIFY(tables.meiCurves2.rowCount() >= 1);
    }

    // answer is the reply to the save question, saveAsChosen says whether a Save As path is
    // queued, replaced means the project became the new default, and written means the target file
    // exists afterwards.
    void savePrompt_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsChosen");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes, named") << static_cast<int>(Prompter::Answer::Yes) << true << true << true;
        // With Yes but no queued path, the Save As counts as cancelled: File New stops, and
        // neither the project nor the disk changes.
        QTest::newRow("Yes, Save As cancelled")
            << static_cast<int>(Prompter::Answer::Yes) << false << false << false;
        // No discards the changes and goes on to the new project without writing anything.
        QTest::newRow("No") << static_cast<int>(Prompter::Answer::No) << false << true << false;
        QTest::newRow("Cancel") << static_cast<int>(Prompter::Answer::Cancel) << false << false << false;
    }

    void savePrompt() {
        QFETCH(int, answer);
        QFETCH(bool, saveAsChosen);
        QFETCH(bool, replaced);
        QFETCH(bool, written);
        m_form->project().SetTitle("Quay wall");
        m_form->project().SetModified(true);
        const QString target = m_dir->filePath(QStringLiteral("quay.kl4d"));
        // The answers are queued before fileNew, because the questions are asked inside that call.
        m_prompter->confirmAnswers.push_back(static_cast<Prompter::Answer>(answer));
        if (saveAsChosen) m_prompter->saveAnswers.push_back(target);
        m_form->fileNew();
        QCOMPARE(m_prompter->shown.value(0), QStringLiteral("confirm: Do you want to save any changes?"));
        if (static_cast<Prompter::Answer>(answer) == Prompter::Answer::Yes)
            QVERIFY(m_prompter->shown.value(1).startsWith(QStringLiteral("save: Save NewWall.kl4d As | ")));
        // A replaced project is recognised by its title becoming the new project's default, "New
        // Wall".
        QCOMPARE(m_form->project().Title == "New Wall", replaced);
        QCOMPARE(QFileInfo::exists(target), written);
        // A written file starts with the title line, ended by CR LF.
        if (written) QVERIFY(contents(target).startsWith("Quay wall\r\n"));
    }

    // An unmodified project is replaced without any question.
    void unmodifiedProjectIsNotPromptedFor() {
        m_form->fileNew();
        QVERIFY(m_prompter->shown.isEmpty());
    }

    void openingShowsTheFileAndLeavesNoCurveSetsBehindOnNew() {
        const QString path = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        // The title shows the file name with a capital first letter, although the file on disk is
        // lower case.
        QCOMPARE(m_form->windowTitle(), QStringLiteral("KELDA 2013.4.8 - Cantilever.kl4d"));
        QCOMPARE(m_prompter->informations.value(0),
                 QStringLiteral("Data file: Cantilever.kl4d, has been read by KELDA 2013"));
        // The example holds five p-y curve rows. File New must empty them rather than carry them
        // into the new project.
        QCOMPARE(m_form->project().Tables().pyCurves2.rowCount(), 5);
        m_form->fileNew();
        QCOMPARE(m_form->project().Tables().pyCurves2.rowCount(), 0);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("KELDA 2013.4.8 - NewWall.kl4d"));
    }

    // Files a and b are in the test folder and c is in another one. After opening a, then c, then
    // b, the list runs from most recent to oldest.
    void recentFilesInTheFileMenu() {
        const QString a = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        const QString b = copyExample(*m_dir, QStringLiteral("tied-back.kl4d"));
        QTemporaryDir other;
        const QString c = copyExample(other, QStringLiteral("short-long-term.kl4d"));
        QVERIFY(m_form->openByName(a, kelda::data::DataFormat::Format2013));
        QVERIFY(m_form->openByName(c, kelda::data::DataFormat::Format2013));
        QVERIFY(m_form->openByName(b, kelda::data::DataFormat::Format2013));
        // The current directory is set back to the test folder, so the entries for files there
        // show by bare name while c keeps its full path.
        QDir::setCurrent(m_dir->path());
        QMenu* file = m_form->menu(QStringLiteral("&File"));
        m_form->prepareMenu(file);
        QCOMPARE(visibleCaptions(file),
                 (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "&1 tied-back.kl4d", "&2 " + c,
                              "&3 cantilever.kl4d", "-", "E&xit"}));
        // Choosing an entry opens it (after the save prompt) and moves it first.
        file->findChild<QAction*>(QStringLiteral("recent3"))->trigger();
        // recent3 is the third entry, cantilever.kl4d. Opening it makes it the project and moves
        // it to the front of the list.
        QCOMPARE(QString::fromStdString(m_form->project().FileName), a);
        QCOMPARE(QString::fromStdString(m_form->recentFiles().entries().front()), a);
        // The list reaches the settings.
        TMainForm second;
        second.startUp();
        QCOMPARE(second.recentFiles().count(), 3);
    }

    // A command-line name without an extension is completed to wall.kl4d. The plot file with the
    // same stem is loaded, and no box is shown.
    void commandLineNameWithoutExtension() {
        const QString path =
            copyExample(*m_dir, QStringLiteral("cantilever.kl4d"), QStringLiteral("wall.kl4d"));
        QVERIFY(QFile::copy(QStringLiteral(KELDA_TEST_DATA_DIR "/golden/cantilever.kl4p"),
                            m_dir->filePath(QStringLiteral("wall.kl4p"))));
        TMainForm form;
        form.startUp(m_dir->filePath(QStringLiteral("wall")));
        QCOMPARE(QString::fromStdString(form.project().FileName), path);
        QCOMPARE(form.windowTitle(), QStringLiteral("KELDA 2013.4.8 - Wall.kl4d"));
        // The plot data beside it is loaded silently: no box at start-up.
        QVERIFY(form.plotDataLoaded());
        QVERIFY(form.toolAction(CommandId::GraphDeflection)->isEnabled());
        QVERIFY(m_prompter->shown.isEmpty());
    }

    void unreadableFileLeavesTheProjectAsItWas() {
        const QString good = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(good, kelda::data::DataFormat::Format2013));
        const QString bad = m_dir->filePath(QStringLiteral("broken.kl4d"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The third line holds "abc" where a floating-point number is expected, so reading fails
        // partway through the file.
        file.write("A title\r\n2 0\t1\t0\t1\t1 5 1 0\r\n48 abc\r\n");
        file.close();
        m_prompter->informations.clear();
        // The failed open reports once and leaves the earlier file name, tables and window title
        // as they were.
        QVERIFY(!m_form->openByName(bad, kelda::data::DataFormat::Format2013));
        QCOMPARE(m_prompter->informations.size(), 1);
        QVERIFY(m_prompter->informations.front().contains(
            QStringLiteral("A floating point number was expected")));
        QCOMPARE(QString::fromStdString(m_form->project().FileName), good);
        QCOMPARE(m_form->project().Tables().pyCurves2.rowCount(), 5);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("KELDA 2013.4.8 - Cantilever.kl4d"));
    }

    // Forces every write to fail and checks that the old file survives unchanged and the project
    // stays modified.
    void failedSaveKeepsTheOldFileAndTheChanges() {
        const QString path = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        const QByteArray before = contents(path);
        m_form->project().SetTitle("A new title for the wall");
        m_form->project().SetModified(true);
        // A file-size limit below the file's size makes every write fail,
        // as a full disk does (and it binds root too).
        rlimit saved{};
        // The current limits are saved so they can be restored right after each save attempt,
        // before any assertion reads or writes files.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // With SIGXFSZ ignored, writing past the limit returns an error instead of ending the test
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // 64 bytes is below the size of the example file, so the save cannot complete.
        limited.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        m_prompter->informations.clear();
        const bool saved_ok = m_form->fileSave();
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!saved_ok);
        QCOMPARE(m_prompter->informations.size(), 1);
        // Byte-for-byte equality shows the failed save did not truncate or partly overwrite the
        // existing file.
        QCOMPARE(contents(path), before);
        QVERIFY(m_form->project().IsModified());
        // The save prompt of New does not go on after a failed save.
        setrlimit(RLIMIT_FSIZE, &limited);
        m_prompter->confirmAnswers.push_back(Prompter::Answer::Yes);
        m_form->fileNew();
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(m_form->project().Title, std::string("A new title for the wall"));
    }

    // A project written with a .kld name and opened again is saved under a proposed .kl4d name in
    // the same folder. The caption shows the stem "Old" capitalised.
    void saveAsOfAnOldFormatFileProposesTheCurrentExtension() {
        const QString path = m_dir->filePath(QStringLiteral("old.kld"));
        kelda::data::TProgramData old;
        old.FileName = path.toStdString();
        QVERIFY(old.WriteDataFile());
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->fileSave();
        QCOMPARE(m_prompter->shown.last(),
                 QStringLiteral("save: Save Old As | ") + m_dir->filePath(QStringLiteral("old.kl4d")));
    }

    // Runs the real engine on an example and checks that the output and plot files are written
    // beside the data file.
    void runAnalysisOfAnExample() {
        const QString path = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        QVERIFY(!m_form->toolAction(CommandId::ToolViewOutput)->isEnabled());
        m_prompter->informations.clear();
        m_form->action(CommandId::RunAnalysis)->trigger();
        QCOMPARE(
            m_prompter->informations,
            QStringList{QStringLiteral("Computations are completed. Please, check output file for results or "
                                       "error messages.")});
        QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("cantilever.kl4o"))));
        QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("cantilever.kl4p"))));
        // A successful run loads the fresh plot data, which enables the output-view and graph
        // tools.
        QVERIFY(m_form->plotDataLoaded());
        QVERIFY(m_form->toolAction(CommandId::ToolViewOutput)->isEnabled());
        QVERIFY(m_form->toolAction(CommandId::GraphDeflection)->isEnabled());
        QVERIFY(m_form->toolAction(CommandId::GraphDeflectionMomentShear)->isEnabled());
        // After the run the current directory is still the test folder, and no NAMES.dat file is
        // left in it.
        QCOMPARE(QDir::currentPath(), m_dir->path());
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("NAMES.dat"))));
        m_form->prepareMenu(m_form->menu(QStringLiteral("&Computation")));
        QVERIFY(m_form->action(CommandId::EditOutputText)->isEnabled());
        QVERIFY(m_form->action(CommandId::EditNotesText)->isEnabled());
    }

    void runOfANeverSavedProjectAsksForANameAndStopsWhenCancelled() {
        // A new project has no increments yet: the model check says so
        // first, and the run goes on only when the engineer says Yes.
        m_form->action(CommandId::RunAnalysis)->trigger();
        // With no answer queued, the run stops after the model-check question alone.
        QCOMPARE(m_prompter->shown.size(), 1);
        QVERIFY(m_prompter->shown.front().contains(
            QStringLiteral("Wall Properties, Increments (nodes): the wall needs at least one increment.")));
        m_prompter->shown.clear();
        m_prompter->confirmAnswers = {Prompter::Answer::Yes};
        m_form->action(CommandId::RunAnalysis)->trigger();
        // With Yes, the check passes and the unnamed project asks for a Save As name. No path is
        // queued, so the run stops without any information box.
        QCOMPARE(m_prompter->shown.size(), 2);
        QVERIFY(m_prompter->shown.at(1).startsWith(QStringLiteral("save: Save NewWall.kl4d As")));
        QVERIFY(m_prompter->informations.isEmpty());
    }

    void runWithoutTheEngineLibraryThenWithIt() {
        const QString path = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_prompter->informations.clear();
        // The variable points to a library that does not exist, and it is removed again right
        // after the run, so the second attempt uses the usual library.
        qputenv("KELDA_ENGINE_LIBRARY",
                m_dir->filePath(QStringLiteral("missing/libKelda2013_DLL.so")).toUtf8());
        m_form->runAnalysis();
        qunsetenv("KELDA_ENGINE_LIBRARY");
        // The message joins the failure text and the library path with a carriage return, and the
        // run writes no output file.
        QCOMPARE(m_prompter->informations,
                 QStringList{QStringLiteral("Attempt to initialize DLL failed\r") +
                             m_dir->filePath(QStringLiteral("missing/libKelda2013_DLL.so")) +
                             QStringLiteral(": Library could not be located")});
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("cantilever.kl4o"))));
        // The program goes on; a second attempt with the library in place runs.
        m_prompter->informations.clear();
        // A failed library load does not block later runs: this one completes and writes the
        // output.
        m_form->runAnalysis();
        QCOMPARE(m_prompter->informations.size(), 1);
        QVERIFY(m_prompter->informations.front().startsWith(QStringLiteral("Computations are completed.")));
        QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("cantilever.kl4o"))));
    }

    void truncatedPlotFileAfterARun() {
        const QString path = copyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(QFile::copy(QStringLiteral(KELDA_TEST_DATA_DIR "/golden/cantilever.kl4p"),
                            m_dir->filePath(QStringLiteral("cantilever.kl4p"))));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        QVERIFY(m_form->plotDataLoaded());
        QVERIFY(m_form->toolAction(CommandId::GraphDeflection)->isEnabled());
        QFile plot(m_dir->filePath(QStringLiteral("cantilever.kl4p")));
        // The copied plot file is made owner-writable so that the truncating open succeeds.
        plot.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(plot.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only a few values remain, so reading ends early.
        plot.write("3\n0 1 2 3\n");
        plot.close();
        m_prompter->informations.clear();
        // The reload fails with a single box and clears the loaded flag.
        QVERIFY(!m_form->loadPlotData(plot.fileName(), true));
        QCOMPARE(m_prompter->informations,
                 QStringList{QStringLiteral("An error occured in running the main program.")});
        QVERIFY(!m_form->plotDataLoaded());
        // What was read before the end stays in the graphs, out of reach.
        QCOMPARE(m_form->graphs().pltLD.LineCount(kelda::results::LineList::Lines), 1);
        QMenu* graphics = m_form->menu(QStringLiteral("&Graphics"));
        m_form->prepareMenu(graphics);
        for (QAction* a : graphics->actions())
            if (!a->isSeparator()) QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!m_form->toolAction(CommandId::GraphDeflection)->isEnabled());
        QVERIFY(!m_form->toolAction(CommandId::GraphPressure)->isEnabled());
    }

    // Without a configured page the command would lead nowhere: it is not
    // in the Help menu; with one it is, and opens the page.
    void checkForUpdatesOnlyWithAnAddress() {
        // With no update address in the settings, the check-for-updates item is hidden while About
        // stays visible.
        QMenu* help = m_form->menu(QStringLiteral("&Help"));
        QVERIFY(help != nullptr);
        m_form->prepareMenu(help);
        QVERIFY(!m_form->action(CommandId::HelpCheckUpdates)->isVisible());
        QVERIFY(m_form->action(CommandId::HelpAbout)->isVisible());

        QSettings store(QString::fromLatin1(kelda::app::kSettingsOrganisation),
                        QString::fromLatin1(kelda::app::kSettingsApplication));
        // Writes the address under the settings group key. A new window is then built so that
        // startUp reads it.
        store.setValue(QStringLiteral("%1/%2").arg(QString::fromLatin1(kelda::app::kSettingsGroup),
                                                   QString::fromLatin1(kelda::app::kUpdateAddressKey)),
                       QStringLiteral("https://updates.example.org/kelda"));
        store.sync();
        m_form.reset();
        m_form = std::make_unique<TMainForm>();
        m_form->startUp();
        help = m_form->menu(QStringLiteral("&Help"));
        m_form->prepareMenu(help);
        QVERIFY(m_form->action(CommandId::HelpCheckUpdates)->isVisible());
    }

    // Kelda2013 --help and --version answer without a window; an unknown
    // option is refused with the usage; a data file is found after "--".
    void programOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("dataFile");
        QTest::newRow("none") << QStringList{} << -1 << ""
                              << "" << -1;
        QTest::newRow("a data file") << QStringList{"wall.kl4d"} << -1 << ""
                                     << "" << 0;
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Kelda2013 2013.4.8\n"
                                 << "" << -1;
        // Help is answered even after a data file, and the file's index is still found.
        QTest::newRow("help") << QStringList{"wall.kl4d", "-h"} << 0
                              << "Usage: Kelda2013 [OPTION] [WALL.kl4d]\n"
                              << "" << 0;
        // An unknown option exits with 64 and prints a message on the error stream.
        QTest::newRow("unknown option") << QStringList{"--colour"} << 64 << ""
                                        << "Kelda2013: unknown option --colour\n"
                                        << -1;
        // After "--", an argument starting with "-" is taken as the data file, at index 1.
        QTest::newRow("a file named like an option") << QStringList{"--", "-wall.kl4d"} << -1 << ""
                                                     << "" << 1;
        QTest::newRow("nothing after --") << QStringList{"--"} << -1 << ""
                                          << "" << -1;
    }
    // Expected texts are matched as prefixes, so longer usage text passes. An empty expectation
    // requires the stream to stay empty.
    void programOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, dataFile);
        std::vector<std::string> args;
        for (const QString& a : arguments) args.push_back(a.toStdString());
        std::ostringstream outText, errText;
        const auto answered = kelda::app::AnswerProgramOptions(args, outText, errText);
        QCOMPARE(answered ? *answered : -1, status);
        QVERIFY2(QString::fromStdString(outText.str()).startsWith(out), outText.str().c_str());
        QVERIFY2(QString::fromStdString(errText.str()).startsWith(err), errText.str().c_str());
        if (out.isEmpty()) QVERIFY(outText.str().empty());
        if (err.isEmpty()) QVERIFY(errText.str().empty());
        const auto index = kelda::app::ProgramDataFileIndex(args);
        QCOMPARE(index ? static_cast<int>(*index) : -1, dataFile);
        // Before the toolkit has taken its own options, unknown ones pass.
        std::ostringstream quiet;
        // With the last argument false, the same unknown option is not refused and nothing is
        // answered.
        if (status == 64) QVERIFY(!kelda::app::AnswerProgramOptions(args, quiet, quiet, false));
    }

    void aDroppedFileIsOpenedAfterTheSavePrompt() {
        const QString path = copyExample(*m_dir, QStringLiteral("tied-back.kl4d"));
        m_form->project().SetModified(true);
        m_prompter->confirmAnswers.push_back(Prompter::Answer::No);
        // Of the three dropped entries, a remote URL, a local data file and a local file named
        // "other", only the data file ends up as the project, after the save question is answered
        // No.
        QVERIFY(m_form->openDroppedFiles({QUrl(QStringLiteral("https://example.org/x.kl4d")),
                                          QUrl::fromLocalFile(path),
                                          QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("other")))}));
        QCOMPARE(m_prompter->shown.value(0), QStringLiteral("confirm: Do you want to save any changes?"));
        QCOMPARE(QString::fromStdString(m_form->project().FileName), path);
        QCOMPARE(m_prompter->informations,
                 QStringList{QStringLiteral("Data file: Tied-back.kl4d, has been read by KELDA 2013")});
    }

    // The window is shown and sized before the pictures are taken, after a real run so that the
    // graphs are enabled.
    void screenshots() {
        // The picture of the program: a wall with generated soil, analysed, its
        // stiffness and soil layers open.
        const QString path = copyExample(*m_dir, QStringLiteral("cantilever-sand-over-clay.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        m_form->resize(1100, 720);
        m_form->show();
        m_form->action(CommandId::DataWallProperties)->trigger();
        m_form->action(CommandId::DataSoil)->trigger();
        auto& soil = m_form->project().Tables().newSoil;
        // Opens the nested table held in row 2, column 0 of the soil layers as the third window.
        m_form->tableWindows().edit(*soil.asTable(2, 0));
        const QList<QMdiSubWindow*> windows = m_form->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        // Three windows: wall properties, soil layers and the nested table, placed in creation
        // order.
        QCOMPARE(windows.size(), 3);
        windows[0]->move(8, 8);
        windows[1]->move(8, windows[0]->geometry().bottom() + 12);
        windows[2]->move(windows[1]->geometry().right() + 12, windows[1]->y());
        // The short wait lets the moved windows paint before the capture.
        QTest::qWait(50);
        saveScreenshot(m_form.get(), QStringLiteral("main-window-with-tables"));
        for (const char* text : {"Do you want to save any changes?"}) {
            std::unique_ptr<QMessageBox> box(
                kelda::app::MakeConfirmBox(m_form.get(), QString::fromLatin1(text)));
            box->show();
            saveScreenshot(box.get(), QStringLiteral("save-prompt"));
        }
        const QStringList messages = {
            QStringLiteral("Data file: Cantilever.kl4d, has been read by KELDA 2013"),
            QStringLiteral("An error occured in running the main program."),
            QStringLiteral("Error on Line 3 Item 2\rA floating point number was expected but not found."),
        };
        // The message pictures are numbered from 1, in the order of the list.
        for (int k = 0; k < messages.size(); ++k) {
            std::unique_ptr<QMessageBox> box(kelda::app::MakeInformationBox(m_form.get(), messages.at(k)));
            box->show();
            saveScreenshot(box.get(), QStringLiteral("main-message-%1").arg(k + 1));
        }
    }

private:
    // The members are destroyed in reverse order of declaration, so the window would go first even
    // without cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

// Builds the application object and runs every private slot. The moc include that follows supplies
// the meta-object code for a Q_OBJECT class declared in this source file.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
