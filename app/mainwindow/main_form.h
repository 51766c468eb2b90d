// The main window: a multiple-document frame whose children are the table
// windows, the input dialogs and the graph windows. It owns the project (one
// TProgramData at a time, replaced whole on New and Open), runs the file
// commands, keeps the recent files and the text editor in the settings,
// switches units and options, and routes every Data, Stage, Computation and
// Graphics command. Menus and toolbar are built from the command tables of
// commands.h.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <map>
#include <memory>
#include <vector>

#include "kelda/data/program_data.h"
#include "kelda/data/recent_files.h"
#include "kelda/results/plot_loading.h"
#include "mainwindow/commands.h"
#include "mainwindow/settings.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace kelda::graphs {
class GraphWindows;
}

namespace kelda::tables {
class TableWindows;
}

namespace kelda::dialogs {
class InputDialogs;
}

namespace kelda::app {

class EditHistory;
using tables::TableWindows;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Start-up: reads the settings, then opens the data file named on the
    // command line (a name without "." gets ".kl4d") or creates a new project.
    void startUp(const QString& commandLineArgument = QString());

    data::TProgramData& project() { return *m_project; }
    QMdiArea* mdiArea() const { return m_mdi; }
    TableWindows& tableWindows() { return *m_tableWindows; }
    // The input dialogs of the Data and Options menus.
    dialogs::InputDialogs& inputDialogs() { return *m_inputDialogs; }
    // Undo, redo and the recovery file of the project.
    EditHistory& editHistory() { return *m_history; }

    // The action of a command (menu item or toolbar button).
    QAction* action(CommandId id) const;
    QAction* toolAction(CommandId id) const;
    QMenu* menu(const QString& caption) const;
    QMenu* submenu(CommandId id) const;
    // Re-evaluates the rules of one menu, as when it drops down.
    void prepareMenu(QMenu* menu);
    CommandContext context() const;
    bool plotDataLoaded() const { return m_plotDataLoaded; }
    // The eight graph components that the Graphics commands show.
    results::GraphSet& graphs() { return m_graphSet; }
    graphs::GraphWindows* graphWindows() const { return m_graphWindows; }
    const data::RecentFiles& recentFiles() const { return m_recent; }
    QString statusText() const;

    // ---- commands (also reached from the menus and the toolbar)
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    // Opening by name: the recent-file list, dropped files, the command line.
    bool openByName(const QString& path, data::DataFormat format);
    // Files dropped on the window: the save prompt, then the first local file
    // is opened by name (its format by its extension).
    bool openDroppedFiles(const QList<QUrl>& urls);
    void runAnalysis();
    void execute(CommandId id);

    // The plot data file of the project, read into the graph components after
    // opening (silently) and after a run (with messages). Returns whether the
    // whole file was read, which is also what plotDataLoaded() tells from then
    // on; the result buttons of the toolbar follow.
    bool loadPlotData(const QString& path, bool showErrors);

signals:
    // Before a load or a new project replaces the curves of the graph
    // components: a window that shows a graph must let go of its curves.
    void graphsAboutToBeReplaced();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    QMenu* buildMenu(const QString& caption, const std::vector<MenuItemSpec>& items, QWidget* parent);
    void prepareRecentFiles(QMenu* menu);
    void prepareWindowList(QMenu* menu);
    void applyRules(QAction* action, const CommandSpec& spec, const CommandContext& context);

    // The save prompt: true when the command may go on.
    bool savePrompt();
    // Tells the active child window to commit its pending entry.
    bool commitActiveChild();
    void closeChildWindows();
    void replaceProject(std::unique_ptr<data::TProgramData> project);
    void updateTitle();
    void updateStatus();
    void refreshResultButtons();
    void refreshStageButtons();
    void refreshToolBar();
    void putFirstInRecentFiles(const QString& path);
    void showFileError(const data::FileResult& result);

    void openTable(data::GridTable& table);
    void toggleOption(bool data::TProgramData::*flag, data::GridTable* closeTable);
    void setUnits(int units);
    void setEarthPressureChoice(int choice);
    void prepareEarthPressureMenu();
    void toggleLongTerm();
    void openStageDialog(bool modal);
    void changeStage(int stage);
    void copyPreviousStage();
    void editTextFile(const std::string& path);
    void checkForUpdates();
    void showAbout();
    void showGraph(CommandId id);
    void showWallProfile();
    void historyRestored();
    bool offerRecovery(const QString& dataFile);

    std::unique_ptr<data::TProgramData> m_project;
    QMdiArea* m_mdi = nullptr;
    TableWindows* m_tableWindows = nullptr;
    dialogs::InputDialogs* m_inputDialogs = nullptr;
    graphs::GraphWindows* m_graphWindows = nullptr;
    EditHistory* m_history = nullptr;
    QLabel* m_statusLabel = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::map<CommandId, QAction*> m_actions;
    std::map<CommandId, QAction*> m_toolActions;
    std::map<QMenu*, CommandId> m_submenus;
    std::vector<QMenu*> m_menus;
    QMenu* m_stageMenu = nullptr;
    ProgramSettings m_settings;
    data::RecentFiles m_recent;
    bool m_plotDataLoaded = false;
    results::GraphSet m_graphSet;
};

} // namespace kelda::app
