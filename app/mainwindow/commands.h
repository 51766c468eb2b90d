// The main window's commands as data: every menu item and toolbar button with
// its caption, shortcut, hint and the rules that enable, check and show it.
// The rules are small functions of the project state, so that they are
// tested without a window; the main window builds its menus and toolbar from
// these tables and re-evaluates the rules when a menu opens and when the
// toolbar is refreshed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kelda/data/program_data.h"
#include "kelda/results/plot_loading.h"

namespace kelda::app {

enum class CommandId {
    None,
    // File
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileExit,
    // Data
    DataTitle,
    DataWallProperties,
    DataWallConfiguration,
    DataSoil,
    DataSoilMenu,
    DataSoilShortTerm,
    DataSoilLongTerm,
    DataDistributed,
    DataDistributedMenu,
    DataDistributedShortTerm,
    DataDistributedLongTerm,
    DataSurcharge,
    DataConcentratedLoads,
    DataBoundary,
    DataPYModification,
    DataExternalPY,
    DataSprings,
    DataMomentEI,
    // Options
    OptionsUnitsMenu,
    UnitsEnglish,
    UnitsSI,
    UnitsOther,
    OptionsEarthPressureMenu,
    PressureUser,
    PressureTriangular,
    PressureTrapezoidal,
    OptionGeneratePY,
    OptionConcentratedLoads,
    OptionRestraints,
    OptionExternalPY,
    OptionSprings,
    OptionPYModification,
    OptionSurcharge,
    OptionMomentEI,
    OptionLongTerm,
    OptionStaged,
    OptionTextEditor,
    // Stage Construction
    Stage1,
    Stage2,
    Stage3,
    Stage4,
    Stage5,
    StageCopyPrevious,
    // Computation
    RunAnalysis,
    EditInputText,
    EditNotesText,
    EditOutputText,
    ViewWallGeometry,
    // Graphics
    GraphPY,
    GraphDeflection,
    GraphMoment,
    GraphShear,
    GraphReaction,
    GraphDeflectionMomentShear,
    GraphPressure,
    GraphPressureCombined,
    // Window
    WindowCascade,
    WindowArrange,
    // Help
    HelpContents,
    HelpUsersManual,
    HelpTechnicalManual,
    HelpAbout,
    HelpCheckUpdates,
    // Toolbar buttons that are not menu items
    ToolStageOption,
    ToolViewOutput,
    ToolViewProfile,
    ToolStage1,
    ToolStage2,
    ToolStage3,
    ToolStage4,
    ToolStage5,
};

// What the rules look at.
struct CommandContext {
    const data::TProgramData* project = nullptr;
    bool plotDataLoaded = false;                        // the last load of the plot data file succeeded
    results::GraphAvailability graphs;                  // what the graphs of that load can show
    std::function<bool(const std::string&)> fileExists; // asked about the project's files
    bool updateAddressConfigured = false;               // a page for "Check for Updates" is set
};

using Rule = bool (*)(const CommandContext&);

struct CommandSpec {
    CommandId id = CommandId::None;
    const char* caption = "";  // "&" marks the access key
    const char* shortcut = ""; // e.g. "Ctrl+N"
    const char* hint = "";     // toolbar hint
    bool checkable = false;
    int radioGroup = 0;     // items of one group are mutually exclusive (0: none)
    int tag = 0;            // value of a radio item (unit system, pressure choice, stage)
    Rule enabled = nullptr; // nullptr: always
    Rule checked = nullptr;
    Rule visible = nullptr;
};

// Every command, menu items and toolbar buttons.
const std::vector<CommandSpec>& Commands();
const CommandSpec& Command(CommandId id);

// A menu: its items in order. A submenu item carries its own list.
struct MenuItemSpec {
    enum class Kind { Command, Separator, Submenu, RecentFiles, WindowList };
    Kind kind = Kind::Command;
    CommandId id = CommandId::None;  // the command, or the submenu's id (its caption and rules)
    std::vector<MenuItemSpec> items; // a submenu's items
};

struct MenuSpec {
    const char* caption = "";
    CommandId id = CommandId::None; // rules of the menu itself (Stage Construction: shown only when staged)
    std::vector<MenuItemSpec> items;
};

const std::vector<MenuSpec>& MenuBar();

// The toolbar from left to right; CommandId::None is a separator.
const std::vector<CommandId>& ToolBar();

// Evaluates a rule; a missing rule is true for `enabled` and `visible`, false
// for `checked`.
bool IsEnabled(const CommandSpec& spec, const CommandContext& context);
bool IsChecked(const CommandSpec& spec, const CommandContext& context);
bool IsVisible(const CommandSpec& spec, const CommandContext& context);

// The graph commands' rule: the last load succeeded, the plot data file is
// on disk, and the graph has a curve of more than one point.
bool GraphsUsable(const CommandContext& context);

} // namespace kelda::app
