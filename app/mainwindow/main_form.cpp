/*
 * The main window: it makes one QAction per entry of the command table (Commands, MenuBar,
 * ToolBar) and sends every menu item and toolbar button through execute(), which commits the
 * change, if any, to the EditHistory as one undo step. The form owns the project; replaceProject
 * swaps it only after the child windows that show its tables are closed, and then resets the
 * history to it. Dialogs and the profile view reach the project through a function, not a stored
 * pointer, so they follow a swap. Each menu works out its items' enabled, visible and checked
 * state when it opens, from a fresh CommandContext. commitActiveChild runs before anything that
 * reads, saves or replaces the project, so that text still being typed into a window is counted.
 */
#include "mainwindow/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>
#include <filesystem>

#include "charts/table_chart_form.h"
#include "dialogs/input_dialogs.h"
#include "graphs/graph_windows.h"
#include "help/context_help.h"
#include "help/help_topics.h"
#include "help/help_window.h"
#include "kelda/data/file_names.h"
#include "kelda/data/project_state.h"
#include "mainwindow/edit_history.h"
#include "mainwindow/model_check_prompt.h"
#include "mainwindow/toolbar_icons.h"
#include "profile/side_view.h"
#include "run/analysis_run.h"
#include "stages/stage_dialog.h"
#include "tables/table_windows.h"
#include "widgets/about_box.h"
#include "widgets/prompter.h"
#include "widgets/text_editor.h"

namespace kelda::app {

namespace {

using data::TProgramData;

// The two converters use the UTF-8 conversions of QString, so paths with non-ASCII characters keep
// their characters both ways.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string s(const QString& text) {
    return text.toStdString();
}

// Used as the context's existence test. An empty path is false without asking the file system, and
// the error_code overload makes a missing or unreadable path give false instead of throwing.
bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Fixed texts for the save question and for the two failures reported through the prompter.
inline const char* const kSavePrompt = "Do you want to save any changes?";
inline const char* const kPlotLoadFailed = "An error occured in running the main program.";
inline const char* const kEditorFailed = "An error occurred in running the Word Processor";

} // namespace

// The project is made in the initializer list because the history's reset just below needs it.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), m_project(std::make_unique<TProgramData>()) {
    setAcceptDrops(true);
    // F1 opens the manual at the section of the window in use; the main
    // window's own for a window that declares none.
    help::InstallContextHelp(QString::fromLatin1(help::topic::kMainWindow));
    // The main window declares its own topic too, so F1 inside it opens the same section as the
    // fallback does.
    help::SetHelpTopic(this, help::topic::kMainWindow);
    // The child windows show the program's icon in their title bars.
    QApplication::setWindowIcon(ProgramIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // The table windows are made before the input dialogs, because the dialog host passed to them
    // carries this pointer.
    m_tableWindows = new tables::TableWindows(m_mdi, this);
    m_history = new EditHistory(this);
    m_history->reset(*m_project);
    // Undo and redo are refused while the open window holds an entry that fails its check, because
    // commitActiveChild then returns false.
    m_history->setBeforeStep([this] { return commitActiveChild(); });
    connect(m_history, &EditHistory::restored, this, &TMainForm::historyRestored);
    // A table window's edit becomes one undo step, named by the text the signal carries.
    connect(m_tableWindows, &TableWindows::edited, m_history, &EditHistory::commit);
    // The host hands the dialogs functions rather than values: the project and the editor path are
    // read at each call, so a later New or Open, or a change of editor, is seen.
    dialogs::DialogHost dialogHost;
    dialogHost.committed = [this](const QString& what) { m_history->commit(what); };
    dialogHost.project = [this]() -> TProgramData& { return *m_project; };
    dialogHost.tableWindows = m_tableWindows;
    dialogHost.textEditor = [this] { return m_settings.wordProcessor; };
    // A new editor path is written to the settings store at once, not only at exit.
    dialogHost.setTextEditor = [this](const QString& path) {
        m_settings.wordProcessor = path;
        m_settings.write();
    };
    m_inputDialogs = new dialogs::InputDialogs(m_mdi, std::move(dialogHost), this);
    m_graphWindows = new graphs::GraphWindows(m_mdi, this);
    // A graph window lists the curves of its component: it closes before a
    // load or a new project replaces them.
    connect(this, &TMainForm::graphsAboutToBeReplaced, m_graphWindows, &graphs::GraphWindows::closeAll);
    // Every table window's form comes from this factory. A chart form gets the editor path as it
    // stands when the form is made.
    m_tableWindows->setFormFactory([this](data::GridTable& table) {
        tables::TTableForm* form = charts::MakeTableForm(table);
        if (auto* chart = qobject_cast<charts::TTableChartForm*>(form))
            chart->setTextEditorPath(m_settings.wordProcessor);
        return form;
    });

    m_statusLabel = new QLabel(this);
    statusBar()->addWidget(m_statusLabel, 1);

    // Order matters: buildMenu looks items up with m_actions.at, which throws for an id that
    // buildActions did not add, and the refresh calls dereference toolbar actions that only
    // buildToolBar makes.
    buildActions();
    buildMenus();
    buildToolBar();
    updateTitle();
    updateStatus();
    refreshToolBar();
    resize(1000, 700);
}

TMainForm::~TMainForm() {
    // The windows go before the project whose tables they show.
    closeChildWindows();
}

// ---------------------------------------------------------------- building

void TMainForm::buildActions() {
    // One group per nonzero radio group number, made on first use; two specs with radioGroup 2
    // share one group. ExclusiveOptional lets a group have no item checked.
    std::map<int, QActionGroup*> groups;
    for (const CommandSpec& spec : Commands()) {
        // Relies on the enum order: every id from ToolStageOption upward is a toolbar-only command
        // and goes into m_toolActions, never into a menu.
        const bool toolOnly = spec.id >= CommandId::ToolStageOption;
        auto* action = new QAction(QString::fromUtf8(spec.caption), this);
        action->setObjectName(QString::fromUtf8(spec.caption));
        // An empty shortcut text, whose first character is the terminator, gives no shortcut.
        if (*spec.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        action->setCheckable(spec.checkable);
        if (spec.radioGroup != 0) {
            QActionGroup*& group = groups[spec.radioGroup];
            if (group == nullptr) {
                group = new QActionGroup(this);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        const CommandId id = spec.id;
        // The id is captured by value, so each action runs its own command through the one
        // dispatcher.
        connect(action, &QAction::triggered, this, [this, id] { execute(id); });
        if (toolOnly)
            m_toolActions[id] = action;
        else
            m_actions[id] = action;
    }
}

// Builds one menu and, recursively, its submenus, each submenu parented to the menu that holds it.
QMenu* TMainForm::buildMenu(const QString& caption, const std::vector<MenuItemSpec>& items, QWidget* parent) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(caption);
    for (const MenuItemSpec& item : items) {
        switch (item.kind) {
        case MenuItemSpec::Kind::Command:
            // A menu may list only commands that buildActions put into m_actions; an id missing
            // there throws std::out_of_range from at().
            menu->addAction(m_actions.at(item.id));
            break;
        case MenuItemSpec::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItemSpec::Kind::Submenu: {
            QMenu* sub = buildMenu(QString::fromUtf8(Command(item.id).caption), item.items, menu);
            // The submenu is remembered with its command id so that prepareMenu can apply that
            // command's rules to the submenu's own menu entry.
            m_submenus[sub] = item.id;
            menu->addMenu(sub);
            break;
        }
        case MenuItemSpec::Kind::RecentFiles:
            // Ten entries and their separator, filled when the menu opens.
            for (int k = 0; k < data::kMaxRecentFiles; ++k) {
                auto* entry = menu->addAction(QString());
                entry->setObjectName(QStringLiteral("recent%1").arg(k + 1));
                entry->setVisible(false);
                // The list is read when the entry is clicked, not when the menu was built, so
                // entry k opens whatever is k-th now. An index past the end, or a cancelled save
                // question, opens nothing.
                connect(entry, &QAction::triggered, this, [this, k] {
                    const std::vector<std::string> entries = m_recent.entries();
                    if (k >= static_cast<int>(entries.size()) || !savePrompt()) return;
                    openByName(q(entries[static_cast<std::size_t>(k)]),
                               data::FormatFromFileName(entries[static_cast<std::size_t>(k)]));
                });
            }
            // Named so that prepareRecentFiles can find it and hide it when the list is empty.
            menu->addSeparator()->setObjectName(QStringLiteral("recentSeparator"));
            break;
        case MenuItemSpec::Kind::WindowList:
            // Only the separator is placed here; prepareWindowList appends the window entries at
            // the end of the menu, after whatever items the spec lists.
            menu->addSeparator()->setObjectName(QStringLiteral("windowSeparator"));
            break;
        }
    }
    // Every menu, submenus included, works out its state each time it is about to show, not once
    // at build time.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { prepareMenu(menu); });
    return menu;
}

// Builds the menu bar from the table; the Edit menu, which the history builds, goes right after
// the first menu.
void TMainForm::buildMenus() {
    for (const MenuSpec& spec : MenuBar()) {
        QMenu* menu = buildMenu(QString::fromUtf8(spec.caption), spec.items, this);
        m_menus.push_back(menu);
        menuBar()->addMenu(menu);
        if (m_menus.size() == 1) menuBar()->addMenu(m_history->buildMenu(this)); // Edit after File
        // A top-level menu with a command id is the stage menu; with more than one such menu the
        // last one is kept in m_stageMenu.
        if (spec.id != CommandId::None) {
            m_submenus[menu] = spec.id;
            m_stageMenu = menu;
        }
    }
}

void TMainForm::buildToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Tools"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    // This group keeps QActionGroup's default exclusive policy, so exactly one stage button stays
    // checked once any is.
    auto* stageGroup = new QActionGroup(this);
    for (CommandId id : ToolBar()) {
        if (id == CommandId::None) {
            m_toolBar->addSeparator();
            continue;
        }
        const CommandSpec& spec = Command(id);
        QAction* button = nullptr;
        // Toolbar-only commands reuse the action that buildActions made for them; a menu command
        // gets a second action here.
        if (auto found = m_toolActions.find(id); found != m_toolActions.end()) {
            button = found->second;
        } else {
            // A toolbar button of a menu command: an action of its own, so that
            // the button and the menu item are enabled at their own moments.
            button = new QAction(this);
            connect(button, &QAction::triggered, this, [this, id] { execute(id); });
            m_toolActions[id] = button;
        }
        // The button shows the command's hint, not its menu caption, as both its text and its tool
        // tip.
        button->setText(QString::fromUtf8(spec.hint));
        button->setToolTip(QString::fromUtf8(spec.hint));
        button->setIcon(ToolBarIcon(id, style()));
        // Relies on the enum order: ids from ToolStage1 upward are the stage buttons.
        if (id >= CommandId::ToolStage1) stageGroup->addAction(button);
        m_toolBar->addAction(button);
    }
}

// ---------------------------------------------------------------- state

CommandContext TMainForm::context() const {
    // A snapshot of what the command rules need, built fresh on each call, so it reflects the
    // project and the loaded curves at that moment.
    CommandContext c;
    c.project = m_project.get();
    c.plotDataLoaded = m_plotDataLoaded;
    c.graphs = results::AvailableGraphs(m_graphSet);
    c.fileExists = fileExists;
    c.updateAddressConfigured = !m_settings.updateAddress.isEmpty();
    return c;
}

// Null for an id with no menu action, for example a toolbar-only command.
QAction* TMainForm::action(CommandId id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

// Null for an id without a toolbar button; the refresh functions below dereference the result
// without a check, so the ids they list must be on the toolbar.
QAction* TMainForm::toolAction(CommandId id) const {
    const auto found = m_toolActions.find(id);
    return found == m_toolActions.end() ? nullptr : found->second;
}

// Top-level menus are searched first, then submenus. The title is compared exactly, so the caption
// must include its '&'.
QMenu* TMainForm::menu(const QString& caption) const {
    for (QMenu* m : m_menus)
        if (m->title() == caption) return m;
    for (const auto& [sub, id] : m_submenus)
        if (sub->title() == caption) return sub;
    return nullptr;
}

// The first submenu found with this id, or null.
QMenu* TMainForm::submenu(CommandId id) const {
    for (const auto& [sub, subId] : m_submenus)
        if (subId == id) return sub;
    return nullptr;
}

QString TMainForm::statusText() const {
    return m_statusLabel->text();
}

// Enabled, visible and, for checkable commands, checked state all come from the command table's
// rules.
void TMainForm::applyRules(QAction* action, const CommandSpec& spec, const CommandContext& c) {
    action->setEnabled(IsEnabled(spec, c));
    action->setVisible(IsVisible(spec, c));
    if (spec.checkable) action->setChecked(IsChecked(spec, c));
}

void TMainForm::prepareMenu(QMenu* menu) {
    // Entries typed into an open window count before the menu shows its state.
    commitActiveChild();
    // Before the Options menu is read, the pressure flag is brought in line with the choice:
    // UserPressure is true only for choice 1.
    if (menu->title() == QStringLiteral("&Options"))
        m_project->UserPressure = m_project->EarthPressureChoice == 1;
    // Opening the earth-pressure submenu settles an unset choice first.
    if (const auto sub = m_submenus.find(menu);
        sub != m_submenus.end() && sub->second == CommandId::OptionsEarthPressureMenu)
        prepareEarthPressureMenu();
    const CommandContext c = context();
    // Each item is either a submenu's entry, which gets enabled and visible only, or one of
    // m_actions. Items in neither map, such as recent-file and window entries, keep the state
    // their own functions give them.
    for (QAction* a : menu->actions()) {
        bool isSubmenu = false;
        for (const auto& [sub, id] : m_submenus)
            if (sub->menuAction() == a) {
                const CommandSpec& spec = Command(id);
                a->setEnabled(IsEnabled(spec, c));
                a->setVisible(IsVisible(spec, c));
                isSubmenu = true;
            }
        if (isSubmenu) continue;
        for (const auto& [id, candidate] : m_actions)
            if (candidate == a) applyRules(a, Command(id), c);
    }
    // These run after the rules, since their entries are not in m_actions and would otherwise be
    // left as built.
    if (menu->title() == QStringLiteral("&File")) prepareRecentFiles(menu);
    if (menu->title() == QStringLiteral("&Window")) prepareWindowList(menu);
}

void TMainForm::prepareEarthPressureMenu() {
    // An unset choice (0) becomes the user choice 1, so a project that never chose shows User
    // checked, and UserPressure turns true.
    if (m_project->EarthPressureChoice == 0) m_project->EarthPressureChoice = 1;
    m_project->UserPressure = m_project->EarthPressureChoice == 1;
}

void TMainForm::prepareRecentFiles(QMenu* menu) {
    // The current directory is passed to menuCaption along with each entry's number and path.
    const std::vector<std::string> entries = m_recent.entries();
    const std::string currentDirectory = s(QDir::currentPath());
    for (int k = 0; k < data::kMaxRecentFiles; ++k) {
        auto* entry = menu->findChild<QAction*>(QStringLiteral("recent%1").arg(k + 1));
        // An entry that cannot be found by name is skipped rather than created here.
        if (entry == nullptr) continue;
        const bool shown = k < static_cast<int>(entries.size());
        // Entries past the stored count are hidden, so with three stored files only recent1 to
        // recent3 show.
        entry->setVisible(shown);
        if (shown) {
            QString caption = q(data::RecentFiles::menuCaption(k + 1, entries[static_cast<std::size_t>(k)],
                                                               currentDirectory));
            // A "&" in a path is a character, not an access key; the number is.
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // Example: a caption "2 a&b" becomes "2 a&&b" and then "&2 a&&b", shown as "2 a&b"
            // with the 2 as its access key.
            entry->setText(QLatin1Char('&') + caption);
        }
    }
    // The separator shows only when there is at least one entry.
    if (auto* separator = menu->findChild<QAction*>(QStringLiteral("recentSeparator")))
        separator->setVisible(!entries.empty());
}

void TMainForm::prepareWindowList(QMenu* menu) {
    // The entries from the last time the menu opened are removed first. actions() returns a copy
    // of the list, so removing inside the loop does not disturb the walk.
    for (QAction* a : menu->actions())
        if (a->objectName() == QStringLiteral("windowEntry")) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // The separator appears only while there is at least one window to list.
    if (auto* separator = menu->findChild<QAction*>(QStringLiteral("windowSeparator")))
        separator->setVisible(!windows.isEmpty());
    int count = 0;
    for (QMdiSubWindow* window : windows) {
        // At most 50 windows are listed; the 51st and later get no entry.
        if (++count > 50) break;
        QString caption = window->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* entry = menu->addAction(caption);
        entry->setObjectName(QStringLiteral("windowEntry"));
        entry->setCheckable(true);
        // The active window's entry is the checked one.
        entry->setChecked(window == m_mdi->activeSubWindow());
        // A window closed while its entry still exists leaves the QPointer null, and the click
        // then does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target) {
                target->showNormal();
                m_mdi->setActiveSubWindow(target);
            }
        });
    }
}

void TMainForm::updateTitle() {
    // The title is derived from the project's file name.
    setWindowTitle(q(data::WindowTitle(m_project->FileName)));
}

// The status bar shows the project's stage text.
void TMainForm::updateStatus() {
    m_statusLabel->setText(q(m_project->StageStatusText()));
}

// Only the enabled state of these buttons is set; they are never hidden.
void TMainForm::refreshResultButtons() {
    const CommandContext c = context();
    for (CommandId id :
         {CommandId::GraphPY, CommandId::GraphDeflection, CommandId::GraphMoment, CommandId::GraphShear,
          CommandId::GraphReaction, CommandId::GraphDeflectionMomentShear, CommandId::GraphPressure,
          CommandId::ToolViewOutput})
        toolAction(id)->setEnabled(IsEnabled(Command(id), c));
}

void TMainForm::refreshStageButtons() {
    // The stage buttons get the full rules, checked state included, so the checked button follows
    // the current stage.
    const CommandContext c = context();
    for (CommandId id : {CommandId::ToolStage1, CommandId::ToolStage2, CommandId::ToolStage3,
                         CommandId::ToolStage4, CommandId::ToolStage5})
        applyRules(toolAction(id), Command(id), c);
    // The stage menu is shown only for a project with more than one stage.
    if (m_stageMenu != nullptr) m_stageMenu->menuAction()->setVisible(m_project->StageCount > 1);
}

void TMainForm::refreshToolBar() {
    refreshResultButtons();
    refreshStageButtons();
    // The stage-option button is enabled by its own rule, read from a fresh context.
    toolAction(CommandId::ToolStageOption)
        ->setEnabled(IsEnabled(Command(CommandId::ToolStageOption), context()));
}

// ---------------------------------------------------------------- project

bool TMainForm::commitActiveChild() {
    // The && stops early: when a table window's entry fails its check, the input dialog's entries
    // are not committed. False means the caller must not go on.
    return m_tableWindows->commitActive() && m_inputDialogs->commitActive();
}

// Input dialogs and table windows close through their own managers before every other MDI window
// is closed.
void TMainForm::closeChildWindows() {
    m_inputDialogs->closeAll();
    m_tableWindows->closeAll();
    m_mdi->closeAllSubWindows();
}

void TMainForm::replaceProject(std::unique_ptr<TProgramData> project) {
    // Windows that show the old project's tables close before that project is destroyed.
    closeChildWindows();
    // The changes of the project left were saved or given up.
    if (m_project->IsModified()) m_history->discardRecovery();
    // The old project is destroyed here, after its windows and before the history is pointed at
    // the new one.
    m_project = std::move(project);
    m_history->reset(*m_project);
    m_plotDataLoaded = false;
    // Graph windows close on this signal before the curves they list are cleared.
    emit graphsAboutToBeReplaced();
    m_graphSet.clearCurves();
}

bool TMainForm::savePrompt() {
    // True means the caller may go on: the entries were committed and the changes were saved,
    // declined or absent.
    if (!commitActiveChild()) return false;
    if (!m_project->IsModified()) return true;
    switch (prompter().confirm(this, QString::fromLatin1(kSavePrompt))) {
    case Prompter::Answer::Cancel:
        return false;
    case Prompter::Answer::No:
        return true;
    case Prompter::Answer::Yes:
        // A save that was cancelled or failed keeps the user where the
        // changes are: going on would throw them away.
        return fileSave();
    }
    // Any answer outside the three is treated as Cancel.
    return false;
}

void TMainForm::showFileError(const data::FileResult& result) {
    // FileResult tests false on failure; only then is its message shown.
    if (!result) prompter().information(this, q(result.message));
}

// The recent list is put back into the settings and written to the store at once, so a crash still
// keeps it.
void TMainForm::putFirstInRecentFiles(const QString& path) {
    m_recent.putFirst(s(path));
    m_settings.recentFiles.clear();
    for (const std::string& entry : m_recent.stored()) m_settings.recentFiles << q(entry);
    m_settings.write();
}

void TMainForm::startUp(const QString& commandLineArgument) {
    // Settings and the recent list are read here, not in the constructor.
    m_settings = ProgramSettings::read();
    std::vector<std::string> stored;
    for (const QString& entry : m_settings.recentFiles) stored.push_back(s(entry));
    m_recent = data::RecentFiles(stored);
    if (commandLineArgument.isEmpty()) {
        // Unsaved work of a session that ended without a save is offered back.
        QTimer::singleShot(0, this, [this] { offerRecovery(QString()); });
        return;
    }

    // The argument goes through CommandLineDataFile and is made absolute, so later relative
    // lookups do not depend on the start directory.
    const QString path = QFileInfo(q(data::CommandLineDataFile(s(commandLineArgument)))).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        // The message is deferred, like the one below, so it appears over the shown window rather
        // than before it.
        QTimer::singleShot(0, this, [this, path] {
            prompter().information(this, QStringLiteral("The data file %1 does not exist.").arg(path));
        });
        return;
    }
    // As in openByName, the file is read into its own project, and the empty project stays on
    // failure.
    auto fresh = std::make_unique<TProgramData>();
    const data::FileResult result = fresh->Open(s(path), data::FormatFromFileName(s(path)));
    if (!result) {
        const QString message = q(result.message);
        QTimer::singleShot(0, this, [this, message] { prompter().information(this, message); });
        return;
    }
    replaceProject(std::move(fresh));
    // The current directory becomes the data file's folder.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    const QString plot = q(data::SiblingFile(s(path), data::kPlotExtension));
    // A plot file beside the data file is loaded silently (showErrors false).
    if (QFileInfo::exists(plot)) m_plotDataLoaded = loadPlotData(plot, false);
    updateTitle();
    updateStatus();
    refreshToolBar();
    // The recovery offered here is one newer than this data file.
    QTimer::singleShot(0, this, [this, path] { offerRecovery(path); });
}

void TMainForm::fileNew() {
    if (!savePrompt()) return;
    replaceProject(std::make_unique<TProgramData>());
    updateTitle();
    updateStatus();
    refreshToolBar();
}

void TMainForm::fileOpen() {
    if (!savePrompt()) return;
    // The open dialog starts on filter index 1; the filter finally chosen decides the format.
    const auto choice = prompter().openFile(this, QStringLiteral("Open"), DataFileFilters(), 1);
    if (!choice) return;
    openByName(choice->path, data::FormatFromFilterIndex(choice->filterIndex));
}

bool TMainForm::openByName(const QString& name, data::DataFormat format) {
    const QString path = QFileInfo(name).absoluteFilePath();
    // The file is read into a project of its own: a file that cannot be read
    // leaves the project in the window as it was, so that nothing half-read
    // can later be saved over the user's file.
    auto fresh = std::make_unique<TProgramData>();
    // The callback writes the stage being read into the status bar and repaints at once, since no
    // events are handled while Open runs.
    const data::FileResult result = fresh->Open(s(path), format, [this](int stage) {
        m_statusLabel->setText(q(std::string(data::kStageStatus) + std::to_string(stage)));
        m_statusLabel->repaint();
    });
    if (!result) {
        // Puts back the project's own status text, which the progress callback overwrote.
        updateStatus();
        prompter().information(this, q(result.message));
        return false;
    }
    replaceProject(std::move(fresh));
    QDir::setCurrent(QFileInfo(path).absolutePath());
    updateTitle();
    const QString plot = q(data::SiblingFile(s(path), data::kPlotExtension));
    if (QFileInfo::exists(plot)) m_plotDataLoaded = loadPlotData(plot, false);
    putFirstInRecentFiles(path);
    updateStatus();
    refreshToolBar();
    // A successful open is reported with the file-read message.
    prompter().information(this, q(data::FileReadMessage(s(path))));
    return true;
}

bool TMainForm::fileSave() {
    if (!commitActiveChild()) return false;
    // A project whose name cannot be saved to goes through Save As instead.
    if (data::SaveNeedsName(m_project->FileName)) return fileSaveAs();
    const data::FileResult result = m_project->Save();
    showFileError(result);
    // The history's saved state moves only on a successful save.
    if (result.ok) m_history->markSaved();
    return result.ok;
}

bool TMainForm::fileSaveAs() {
    if (!commitActiveChild()) return false;
    const QString title =
        QStringLiteral("Save ") + q(data::DisplayName(m_project->FileName)) + QStringLiteral(" As");
    const QString proposed = QFileInfo(q(data::ProposedSaveName(m_project->FileName))).absoluteFilePath();
    // New names get the current format's extension: a name typed without one
    // must not become an old-format ".kld" file.
    const auto chosen = prompter().saveFile(this, title, proposed, DataFileFilters(), QStringLiteral("kl4d"));
    if (!chosen) return false;
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const data::FileResult result = m_project->SaveAs(s(path));
    // On failure the project keeps its old name and the history its old saved state.
    if (!result) {
        showFileError(result);
        return false;
    }
    m_history->markSaved();
    updateTitle();
    putFirstInRecentFiles(path);
    // After a Save As the child windows are closed and the result buttons are worked out again.
    closeChildWindows();
    refreshResultButtons();
    return true;
}

bool TMainForm::loadPlotData(const QString& path, bool showErrors) {
    // Graph windows are closed before the set is reloaded. The flag follows the outcome of each
    // load, whoever calls.
    emit graphsAboutToBeReplaced();
    const bool ok = results::LoadPlotData(s(path), m_graphSet, results::ProjectForGraphsOf(*m_project));
    m_plotDataLoaded = ok;
    if (!ok && showErrors) prompter().information(this, QString::fromLatin1(kPlotLoadFailed));
    refreshResultButtons();
    return ok;
}

void TMainForm::runAnalysis() {
    // The run needs committed entries, a model that passes the check and a successful save, since
    // the engine is given the data file's path.
    if (!commitActiveChild() || !ConfirmModelBeforeRun(this, *m_project)) return;
    if (!fileSave()) return;
    const QString dataFile = QFileInfo(q(m_project->FileName)).absoluteFilePath();
    const run::RunOutcome outcome = run::RunEngine(dataFile);
    // The engine's message is always shown; curves are reloaded, with errors reported, only for a
    // completed run that left a plot file.
    prompter().information(this, outcome.message);
    if (outcome.status == run::RunStatus::Completed) {
        const QString plot = q(data::SiblingFile(s(dataFile), data::kPlotExtension));
        if (QFileInfo::exists(plot)) m_plotDataLoaded = loadPlotData(plot, true);
    }
    refreshResultButtons();
}

// ---------------------------------------------------------------- commands

void TMainForm::openTable(data::GridTable& table) {
    m_tableWindows->edit(table);
}

void TMainForm::toggleOption(bool TProgramData::*flag, data::GridTable* closeTable) {
    // The member pointer picks the flag to flip. Example: OptionSprings flips UseSprings and, when
    // it turns off, closes the soilStrength table window.
    bool& value = (*m_project).*flag;
    value = !value;
    // The options decide what a save writes (an option turned off empties
    // its table), so a toggle is a change to be saved.
    m_project->SetModified(true);
    // Turning an option on closes nothing.
    if (!value && closeTable != nullptr) m_tableWindows->close(*closeTable);
    // An open dialog shows the option's check box.
    m_inputDialogs->activateOpenDialogs();
}

void TMainForm::setUnits(int units) {
    // Entries of the active dialog are held before the values are converted.
    if (!commitActiveChild()) return;
    // The project converts its values to the new units after the commit above.
    m_project->SetUnits(units);
    m_project->SetModified(true);
    // The open dialogs show the converted values under the new labels.
    m_inputDialogs->activateOpenDialogs();
}

void TMainForm::setEarthPressureChoice(int choice) {
    m_project->EarthPressureChoice = choice;
    // Held at once, so that a save right after the choice writes the option
    // chosen rather than the one before it.
    m_project->UserPressure = choice == 1;
    // Choices 2 and 3 set GeneratedPressure; choice 1 leaves it as it was.
    if (choice >= 2) m_project->GeneratedPressure = true;
    m_project->SetModified(true);
}

void TMainForm::toggleLongTerm() {
    m_project->LongTerm = !m_project->LongTerm;
    m_project->SetModified(true);
    // The toolbar is worked out again after the flag changes.
    refreshToolBar();
}

// One dialog at a time: modal from the Options menu, non-modal from the
// toolbar. It is never run with exec(), so that the program's tests drive it
// like any other window; the modal one blocks the other windows all the same.
void TMainForm::openStageDialog(bool modal) {
    if (!commitActiveChild()) return;
    // findChild returns one stage dialog; a hidden one is ignored and a new dialog is made.
    if (auto* open = findChild<stages::TStageDialog*>(); open != nullptr && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The dialog reads the project through a function at each call, and deletes itself when
    // closed.
    auto* dialog = new stages::TStageDialog([this]() -> TProgramData& { return *m_project; }, this);
    help::SetHelpTopic(dialog, help::topic::kStages);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    // Each apply is one undo step named "Staged Construction", then the status and buttons follow.
    connect(dialog, &stages::TStageDialog::stagesApplied, this, [this] {
        m_history->commit(QStringLiteral("Staged Construction"));
        updateStatus();
        refreshToolBar();
    });
    dialog->show();
    dialog->activateWindow();
}

void TMainForm::changeStage(int stage) {
    // Clicking the current stage or one past the count changes nothing, but the exclusive group
    // has already checked the clicked button, so the refresh checks the current stage's button
    // again.
    if (stage == m_project->CurrentStage || stage > m_project->StageCount) {
        refreshStageButtons();
        return;
    }
    if (!commitActiveChild()) {
        refreshStageButtons();
        return;
    }
    // Open windows show the current stage's tables, so they close before the stage changes.
    closeChildWindows();
    showFileError(m_project->ChangeStage(stage));
    updateStatus();
    refreshStageButtons();
}

void TMainForm::copyPreviousStage() {
    if (!m_project->CanCopyPreviousStage() || !commitActiveChild()) return;
    // Only a Yes copies the previous stage.
    if (prompter().confirm(this, q(m_project->CopyPreviousStageQuestion())) != Prompter::Answer::Yes) return;
    closeChildWindows();
    showFileError(m_project->CopyPreviousStage());
}

void TMainForm::editTextFile(const std::string& path) {
    // The editor is the one stored in the settings.
    if (!StartTextEditor(m_settings.wordProcessor, q(path)))
        prompter().information(this, QString::fromLatin1(kEditorFailed));
}

void TMainForm::checkForUpdates() {
    // Without a configured address, the message names the settings key to set.
    if (m_settings.updateAddress.isEmpty()) {
        prompter().information(this,
                               QStringLiteral("No address for update checks is configured (setting \"%1\").")
                                   .arg(QString::fromLatin1(kUpdateAddressKey)));
        return;
    }
    QUrl url(m_settings.updateAddress);
    // Product, version and today's date in ISO form are added to any query the configured address
    // already has.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("KELDA 2013"));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("2013.4.8"));
    query.addQueryItem(QStringLiteral("date"), QDate::currentDate().toString(Qt::ISODate));
    url.setQuery(query);
    // The address is opened by the desktop's handler for it; a refusal is reported.
    if (!QDesktopServices::openUrl(url))
        prompter().information(this,
                               QStringLiteral("The address %1 could not be opened.").arg(url.toString()));
}

void TMainForm::showAbout() {
    // The About box runs modally with exec().
    TAboutBox box(this);
    box.exec();
}

void TMainForm::showGraph(CommandId id) {
    // Each graph command maps to one plot of the set; any other id returns without showing
    // anything.
    results::TGraphPlot* graph = nullptr;
    switch (id) {
    case CommandId::GraphPY:
        graph = &m_graphSet.pltPY;
        break;
    case CommandId::GraphDeflection:
        graph = &m_graphSet.pltDef;
        break;
    case CommandId::GraphMoment:
        graph = &m_graphSet.pltMom;
        break;
    case CommandId::GraphShear:
        graph = &m_graphSet.pltShear;
        break;
    case CommandId::GraphReaction:
        graph = &m_graphSet.pltSoil;
        break;
    case CommandId::GraphDeflectionMomentShear:
        graph = &m_graphSet.pltDMS;
        break;
    case CommandId::GraphPressure:
        graph = &m_graphSet.pltLD;
        break;
    case CommandId::GraphPressureCombined:
        graph = &m_graphSet.PltCombine;
        break;
    default:
        return;
    }
    m_graphWindows->show(*graph);
}

void TMainForm::showWallProfile() {
    // One profile view at a time: the command brings the open one forward,
    // drawn afresh from the project as it stands.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        // The profile view is found through each subwindow's widget.
        if (auto* open = qobject_cast<profile::TDlgSideView*>(sub->widget()); open != nullptr) {
            sub->raise();
            m_mdi->setActiveSubWindow(sub);
            open->activate();
            return;
        }
    }
    // The view asks for the project at every paint: New and Open replace it.
    auto* view = new profile::TDlgSideView([this]() -> const TProgramData& { return *m_project; });
    help::SetHelpTopic(view, help::topic::kWallProfile);
    QMdiSubWindow* sub = m_mdi->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(view->windowTitle());
    // The subwindow's title follows the view's title.
    connect(view, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    // Reactivating the subwindow lets the view activate again.
    connect(sub, &QMdiSubWindow::aboutToActivate, view, &profile::TDlgSideView::activate);
    sub->show();
    m_mdi->setActiveSubWindow(sub);
    view->activate();
}

void TMainForm::execute(CommandId id) {
    using C = CommandId;
    // t names the tables of the project current when the command starts.
    auto& t = m_project->Tables();
    switch (id) {
    case C::FileNew:
        fileNew();
        break;
    case C::FileOpen:
        fileOpen();
        break;
    case C::FileSave:
        fileSave();
        break;
    case C::FileSaveAs:
        fileSaveAs();
        break;
    case C::FileExit:
        close();
        break;

    case C::DataTitle:
        m_inputDialogs->open(dialogs::DialogKind::Title);
        break;
    case C::DataWallProperties:
        m_inputDialogs->open(dialogs::DialogKind::WallProperties);
        break;
    case C::DataWallConfiguration:
        m_inputDialogs->open(dialogs::DialogKind::WallConfiguration);
        break;
    case C::DataSoil:
    // The plain and the short-term soil commands open the same table, and so do the two
    // distributed-load commands below.
    case C::DataSoilShortTerm:
        openTable(t.newSoil);
        break;
    case C::DataSoilLongTerm:
        openTable(t.longSoil);
        break;
    case C::DataDistributed:
    case C::DataDistributedShortTerm:
        openTable(t.distLoad);
        break;
    case C::DataDistributedLongTerm:
        openTable(t.longDist);
        break;
    case C::DataSurcharge:
        m_inputDialogs->open(dialogs::DialogKind::Surcharge);
        break;
    case C::DataConcentratedLoads:
        m_inputDialogs->open(dialogs::DialogKind::ConcentratedLoads);
        break;
    case C::DataBoundary:
        openTable(t.soillayer);
        break;
    case C::DataPYModification:
        openTable(t.pyMod);
        break;
    case C::DataExternalPY:
        openTable(t.pyCurves2);
        break;
    case C::DataSprings:
        m_inputDialogs->open(dialogs::DialogKind::Springs);
        break;
    case C::DataMomentEI:
        openTable(t.meiCurves2);
        break;

    // Units are passed as codes: 1 English, 2 SI, 3 other.
    case C::UnitsEnglish:
        setUnits(1);
        break;
    case C::UnitsSI:
        setUnits(2);
        break;
    case C::UnitsOther:
        setUnits(3);
        break;
    case C::PressureUser:
        setEarthPressureChoice(1);
        break;
    case C::PressureTriangular:
        setEarthPressureChoice(2);
        break;
    case C::PressureTrapezoidal:
        setEarthPressureChoice(3);
        break;
    case C::OptionGeneratePY:
        toggleOption(&TProgramData::GeneratePY, nullptr);
        break;
    case C::OptionConcentratedLoads:
        // Each option names the table window that closes when the option is turned off.
        toggleOption(&TProgramData::UseConcentratedLoads, &t.boundCond);
        break;
    case C::OptionRestraints:
        toggleOption(&TProgramData::UseRestraints, &t.soillayer);
        break;
    case C::OptionExternalPY:
        toggleOption(&TProgramData::UseExternalPY, &t.pyCurves2);
        break;
    case C::OptionSprings:
        toggleOption(&TProgramData::UseSprings, &t.soilStrength);
        break;
    case C::OptionPYModification:
        toggleOption(&TProgramData::UsePYMod, &t.pyMod);
        break;
    case C::OptionSurcharge:
        toggleOption(&TProgramData::UseSurcharge, &t.surchargeTable);
        break;
    case C::OptionMomentEI:
        toggleOption(&TProgramData::UseEICurves, &t.meiCurves2);
        break;
    case C::OptionLongTerm:
        toggleLongTerm();
        break;
    case C::OptionStaged:
        openStageDialog(true);
        break;
    case C::ToolStageOption:
        openStageDialog(false);
        break;
    case C::OptionTextEditor:
        m_inputDialogs->open(dialogs::DialogKind::ControlOptions);
        break;

    case C::Stage1:
    // The menu and toolbar entries of one stage lead to the same changeStage call.
    case C::ToolStage1:
        changeStage(1);
        break;
    case C::Stage2:
    case C::ToolStage2:
        changeStage(2);
        break;
    case C::Stage3:
    case C::ToolStage3:
        changeStage(3);
        break;
    case C::Stage4:
    case C::ToolStage4:
        changeStage(4);
        break;
    case C::Stage5:
    case C::ToolStage5:
        changeStage(5);
        break;
    case C::StageCopyPrevious:
        copyPreviousStage();
        break;

    case C::RunAnalysis:
        runAnalysis();
        break;
    case C::EditInputText:
        editTextFile(m_project->FileName);
        break;
    case C::EditNotesText:
        editTextFile(data::SiblingFile(m_project->FileName, data::kNotesExtension));
        break;
    case C::EditOutputText:
    case C::ToolViewOutput:
        editTextFile(data::SiblingFile(m_project->FileName, data::kReportExtension));
        break;
    case C::ViewWallGeometry:
    case C::ToolViewProfile:
        showWallProfile();
        break;

    case C::GraphPY:
    case C::GraphDeflection:
    case C::GraphMoment:
    case C::GraphShear:
    case C::GraphReaction:
    case C::GraphDeflectionMomentShear:
    case C::GraphPressure:
    case C::GraphPressureCombined:
        showGraph(id);
        break;

    case C::WindowCascade:
        m_mdi->cascadeSubWindows();
        break;
    case C::WindowArrange:
        m_mdi->tileSubWindows();
        break;

    case C::HelpContents:
    case C::HelpUsersManual:
        help::ShowHelp(QString::fromLatin1(help::topic::kUserManualHome), this);
        break;
    case C::HelpTechnicalManual:
        help::ShowHelp(QString::fromLatin1(help::topic::kTechnicalManualHome), this);
        break;
    case C::HelpAbout:
        showAbout();
        break;
    case C::HelpCheckUpdates:
        checkForUpdates();
        break;
    default:
        break;
    }
    // Every command that changed the project is one step of undo, named as
    // its menu item; the others record nothing.
    m_history->commit(
        QString::fromUtf8(Command(id).caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
}

// ---------------------------------------------------------------- window events

void TMainForm::closeEvent(QCloseEvent* event) {
    // A cancelled or failed save question keeps the window open.
    if (!savePrompt()) {
        event->ignore();
        return;
    }
    // The recent list is written once more on the way out.
    m_settings.recentFiles.clear();
    for (const std::string& entry : m_recent.stored()) m_settings.recentFiles << q(entry);
    m_settings.write();
    closeChildWindows();
    // Reached only after the question passed, so unsaved changes were saved or given up and the
    // recovery file is no longer needed.
    m_history->discardRecovery();
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted when at least one URL is a local file; otherwise the event is left
    // unaccepted.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void TMainForm::dropEvent(QDropEvent* event) {
    // The drop is accepted at once; the save prompt and the opening run after
    // the drag has ended, so that no modal box opens inside the drag.
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, urls] { openDroppedFiles(urls); });
}

void TMainForm::historyRestored() {
    // Open dialogs show the restored values at once, so that leaving them
    // stores nothing stale; table windows follow their tables by themselves.
    m_inputDialogs->activateOpenDialogs();
    updateTitle();
    updateStatus();
    refreshToolBar();
}

bool TMainForm::offerRecovery(const QString& dataFile) {
    const EditHistory::Recovery recovery = EditHistory::findRecovery(dataFile);
    // With no recovery file found there is nothing to offer.
    if (recovery.path.isEmpty()) return false;
    std::string text;
    // A recovery file that cannot be read is skipped without a message.
    if (!data::ReadWholeFile(s(recovery.path), text)) return false;
    // The file name shown in the question comes from inside the recovery text.
    const QString name = q(data::RecoveryFileNameOf(text));
    if (prompter().question(this, EditHistory::recoveryQuestion(name, recovery.written), QString()) !=
        Prompter::Answer::Yes) {
        // Declining deletes the recovery file, so the same question is not asked again.
        QFile::remove(recovery.path);
        return false;
    }
    auto recovered = std::make_unique<TProgramData>();
    // The text is restored into a project of its own; on failure the current project stays.
    if (const data::FileResult result = data::RestoreRecovery(*recovered, text); !result) {
        prompter().information(this, q(result.message));
        return false;
    }
    // The restored project replaces the current one through the same path as New and Open.
    replaceProject(std::move(recovered));
    updateTitle();
    updateStatus();
    refreshToolBar();
    return true;
}

bool TMainForm::openDroppedFiles(const QList<QUrl>& urls) {
    QString first;
    // Only the first local file among the dropped URLs is opened; the rest are ignored.
    for (const QUrl& url : urls)
        if (url.isLocalFile()) {
            first = url.toLocalFile();
            break;
        }
    if (first.isEmpty() || !savePrompt()) return false;
    return openByName(first, data::FormatFromFileName(s(first)));
}

} // namespace kelda::app
