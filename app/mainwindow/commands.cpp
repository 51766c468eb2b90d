/*
 * Declares the program's commands, menu bar and toolbar as constant tables, with each command's
 * enable, check and visibility rules as plain functions of a CommandContext. Each rule reads the
 * project through P, and file checks go through the context's fileExists callback; graph rules
 * also read the plot-load flags. Menus and toolbar refer to commands only by CommandId, and
 * Command looks up the matching spec in kCommands, so a caption or rule lives in one place.
 * IsEnabled, IsChecked and IsVisible apply a spec's rule to a context, with a default when the
 * rule is missing.
 */
#include "mainwindow/commands.h"

#include <algorithm>
#include <stdexcept>

#include "kelda/data/file_names.h"

namespace kelda::app {

namespace {

using data::TProgramData;
using K = MenuItemSpec::Kind;

// Every rule that reads the project goes through here, so the context's project must be non-null
// whenever such a rule is evaluated; nothing checks it.
const TProgramData& P(const CommandContext& c) {
    return *c.project;
}
// An empty fileExists callback counts every file as missing, so rules that depend on files report
// false rather than failing.
bool exists(const CommandContext& c, const std::string& path) {
    return c.fileExists && c.fileExists(path);
}
// Asks about the file that data::SiblingFile names beside the project's data file for the given
// extension, such as the notes or report file.
bool sibling(const CommandContext& c, std::string_view extension) {
    return exists(c, data::SiblingFile(P(c).FileName, extension));
}

// ---- rules

bool staged(const CommandContext& c) {
    // More than one stage means staged construction is on; a StageCount of 1 is the plain
    // single-stage analysis.
    return P(c).StageCount > 1;
}
bool notStaged(const CommandContext& c) {
    // notStaged enables OptionLongTerm and notLongTerm enables OptionStaged, so switching one of
    // these analyses on disables the other option until it is switched off.
    return P(c).StageCount == 1;
}
bool notLongTerm(const CommandContext& c) {
    return !P(c).LongTerm;
}
// The short-/long-term submenus replace the plain soil-layer and
// distributed-pressure items while both analyses are conducted.
bool splitTerms(const CommandContext& c) {
    // Example: LongTerm true with StageCount 1 gives true, so DataSoilMenu is shown and DataSoil
    // hidden; with StageCount 3 it gives false and the plain item returns. singleTerm is its
    // negation, so exactly one item of each pair is visible.
    return P(c).LongTerm && P(c).StageCount == 1;
}
bool singleTerm(const CommandContext& c) {
    return !splitTerms(c);
}
bool soilUsed(const CommandContext& c) {
    // Soil data matters only when earth pressure or p-y curves are generated; otherwise the wall
    // configuration and soil layer items are disabled.
    return P(c).GeneratedPressure || P(c).GeneratePY;
}
bool userPressureChosen(const CommandContext& c) {
    // EarthPressureChoice 1 is the user-specified distribution, the same value pressureUser tests
    // and the tag of the PressureUser radio item.
    return P(c).EarthPressureChoice == 1;
}

bool useConcentrated(const CommandContext& c) {
    return P(c).UseConcentratedLoads;
}
bool useRestraints(const CommandContext& c) {
    return P(c).UseRestraints;
}
bool useExternalPY(const CommandContext& c) {
    return P(c).UseExternalPY;
}
bool useSprings(const CommandContext& c) {
    return P(c).UseSprings;
}
bool usePYMod(const CommandContext& c) {
    return P(c).UsePYMod;
}
bool useSurcharge(const CommandContext& c) {
    return P(c).UseSurcharge;
}
bool useEICurves(const CommandContext& c) {
    return P(c).UseEICurves;
}
bool generatePY(const CommandContext& c) {
    return P(c).GeneratePY;
}
bool longTerm(const CommandContext& c) {
    return P(c).LongTerm;
}

bool unitsEnglish(const CommandContext& c) {
    // Units values 1, 2 and 3 match the tags of the English, SI and Other radio items in group 1.
    return P(c).Units == 1;
}
bool unitsSI(const CommandContext& c) {
    return P(c).Units == 2;
}
bool unitsOther(const CommandContext& c) {
    return P(c).Units == 3;
}
bool pressureUser(const CommandContext& c) {
    return P(c).EarthPressureChoice == 1;
}
bool pressureTriangular(const CommandContext& c) {
    return P(c).EarthPressureChoice == 2;
}
bool pressureTrapezoidal(const CommandContext& c) {
    return P(c).EarthPressureChoice == 3;
}

template <int K> bool stageExists(const CommandContext& c) {
    // Stage 1 needs more than one stage rather than at least one, so no stage item or button is
    // enabled in an unstaged project. Example: StageCount 1 disables all five; StageCount 3
    // enables stages 1, 2 and 3 and leaves 4 and 5 disabled.
    return K == 1 ? P(c).StageCount > 1 : P(c).StageCount >= K;
}
template <int K> bool stageCurrent(const CommandContext& c) {
    // Checks the radio item whose tag equals CurrentStage.
    return P(c).CurrentStage == K;
}
bool canCopyStage(const CommandContext& c) {
    return P(c).CanCopyPreviousStage();
}

// Without a configured page the command would lead nowhere: it is not shown.
bool updatesConfigured(const CommandContext& c) {
    return c.updateAddressConfigured;
}

bool dataFileExists(const CommandContext& c) {
    // Edit Input Text is enabled only while the project's FileName exists on disk, as the
    // context's fileExists reports.
    return exists(c, P(c).FileName);
}
bool notesExist(const CommandContext& c) {
    return sibling(c, data::kNotesExtension);
}
bool reportExists(const CommandContext& c) {
    return sibling(c, data::kReportExtension);
}

bool graphPY(const CommandContext& c) {
    // Each graph needs both the shared GraphsUsable check and its own flag from the availability
    // of the last plot load.
    return GraphsUsable(c) && c.graphs.pyCurves;
}
bool graphDeflection(const CommandContext& c) {
    return GraphsUsable(c) && c.graphs.deflection;
}
bool graphMoment(const CommandContext& c) {
    return GraphsUsable(c) && c.graphs.moment;
}
bool graphShear(const CommandContext& c) {
    return GraphsUsable(c) && c.graphs.shear;
}
bool graphReaction(const CommandContext& c) {
    return GraphsUsable(c) && c.graphs.reaction;
}
bool graphThree(const CommandContext& c) {
    // The combined diagram needs all three of its graphs usable, so it is disabled as soon as
    // deflection, moment or shear is.
    return graphDeflection(c) && graphMoment(c) && graphShear(c);
}
bool graphPressure(const CommandContext& c) {
    return GraphsUsable(c) && c.graphs.pressure;
}
bool graphCombined(const CommandContext& c) {
    return GraphsUsable(c) && c.graphs.combined;
}

using C = CommandId;

// Each entry gives, in order, id, caption, shortcut, toolbar hint, checkable, radio group, tag and
// the enabled, checked and visible rules; fields left out keep their defaults, so an entry with
// only a caption is always enabled and visible and never checked. Radio groups are 1 units, 2
// earth pressure, 3 stage menu items and 4 stage toolbar buttons, and a tag is the value its
// checked rule compares.
const std::vector<CommandSpec> kCommands = {
    // File
    {C::FileNew, "&New", "Ctrl+N", "New Data File"},
    {C::FileOpen, "&Open...", "Ctrl+O", "Open Data File"},
    {C::FileSave, "&Save", "Ctrl+S", "Save Data File"},
    {C::FileSaveAs, "Save &As..."},
    {C::FileExit, "E&xit", "Ctrl+Q"},
    // Data
    {C::DataTitle, "&Title"},
    {C::DataWallProperties, "Wall &Properties"},
    {C::DataWallConfiguration, "&Wall Configuration", "", "", false, 0, 0, soilUsed},
    {C::DataSoil, "&Soil Layer Data", "", "", false, 0, 0, soilUsed, nullptr, singleTerm},
    {C::DataSoilMenu, "&Soil Layer Data", "", "", false, 0, 0, soilUsed, nullptr, splitTerms},
    {C::DataSoilShortTerm, "Short-Term", "", "", false, 0, 0, nullptr, nullptr, splitTerms},
    {C::DataSoilLongTerm, "Long-Term", "", "", false, 0, 0, nullptr, nullptr, splitTerms},
    {C::DataDistributed, "&Distributed Active Earth Pressure", "", "", false, 0, 0, userPressureChosen,
     nullptr, singleTerm},
    {C::DataDistributedMenu, "&Distributed Active Earth Pressure", "", "", false, 0, 0, userPressureChosen,
     nullptr, splitTerms},
    {C::DataDistributedShortTerm, "Short-Term", "", "", false, 0, 0, userPressureChosen, nullptr, splitTerms},
    {C::DataDistributedLongTerm, "Long-Term", "", "", false, 0, 0, userPressureChosen, nullptr, splitTerms},
    {C::DataSurcharge, "&Additional Surcharge Loads", "", "", false, 0, 0, useSurcharge},
    {C::DataConcentratedLoads, "&Concentrated Loads on the Wall", "", "", false, 0, 0, useConcentrated},
    {C::DataBoundary, "&Boundary Condition on Deflection or Slope", "", "", false, 0, 0, useRestraints},
    {C::DataPYModification, "Modification &Factors for p-y Curves", "", "", false, 0, 0, usePYMod},
    {C::DataExternalPY, "Sets of &External p-y Curves", "", "", false, 0, 0, useExternalPY},
    {C::DataSprings, "&Lateral Springs and Rotational Restraints", "", "", false, 0, 0, useSprings},
    {C::DataMomentEI, "Sets of Nonlinear Moment vs EI Curves", "", "", false, 0, 0, useEICurves},
    // Options
    {C::OptionsUnitsMenu, "&Units"},
    {C::UnitsEnglish, "&English Units (lbs, in)", "", "", true, 1, 1, nullptr, unitsEnglish},
    {C::UnitsSI, "&SI Units (kN, m)", "", "", true, 1, 2, nullptr, unitsSI},
    {C::UnitsOther, "&Other Units (F, L)", "", "", true, 1, 3, nullptr, unitsOther},
    {C::OptionsEarthPressureMenu, "Earth-Pressure Options"},
    {C::PressureUser, "Earth-Pressure Specified by User", "", "", true, 2, 1, nullptr, pressureUser},
    {C::PressureTriangular, "Generate Triangular-Distribution Earth-Pressure", "", "", true, 2, 2, nullptr,
     pressureTriangular},
    {C::PressureTrapezoidal, "Generate Trapezoidal-Distribution Pressure (Anchored Walls)", "", "", true, 2,
     3, nullptr, pressureTrapezoidal},
    {C::OptionGeneratePY, "Generate &p-y Curves", "", "", true, 0, 0, nullptr, generatePY},
    {C::OptionConcentratedLoads, "Apply &Concentrated Loads", "", "", true, 0, 0, nullptr, useConcentrated},
    {C::OptionRestraints, "Apply &Restraints on Deflection or Slope", "", "", true, 0, 0, nullptr,
     useRestraints},
    {C::OptionExternalPY, "Apply User Specified p-y Curves (&External)", "", "", true, 0, 0, nullptr,
     useExternalPY},
    {C::OptionSprings, "Apply &Lateral Springs and Rotation Restraints", "", "", true, 0, 0, nullptr,
     useSprings},
    {C::OptionPYModification, "Apply External p-y &Modification Factors ", "", "", true, 0, 0, nullptr,
     usePYMod},
    {C::OptionSurcharge, "Apply Additional Surcharge Loads", "", "", true, 0, 0, nullptr, useSurcharge},
    {C::OptionMomentEI, "Apply Nonlinear Moment vs EI Curves", "", "", true, 0, 0, nullptr, useEICurves},
    {C::OptionLongTerm, "Conduct Short-Term and Long-Term &Analyses", "", "", true, 0, 0, notStaged,
     longTerm},
    {C::OptionStaged, "Conduct &Staged-Construction Analysis...", "", "", true, 0, 0, notLongTerm, staged},
    {C::OptionTextEditor, "&Option of Text Editor..."},
    // Stage Construction
    {C::Stage1, "Stage &1", "", "", true, 3, 1, stageExists<1>, stageCurrent<1>},
    {C::Stage2, "Stage &2", "", "", true, 3, 2, stageExists<2>, stageCurrent<2>},
    {C::Stage3, "Stage &3", "", "", true, 3, 3, stageExists<3>, stageCurrent<3>},
    {C::Stage4, "Stage &4", "", "", true, 3, 4, stageExists<4>, stageCurrent<4>},
    {C::Stage5, "Stage &5", "", "", true, 3, 5, stageExists<5>, stageCurrent<5>},
    {C::StageCopyPrevious, "Copy &Previous Stage", "", "", false, 0, 0, canCopyStage},
    // Computation
    {C::RunAnalysis, "&Run Analysis", "", "Run Analysis"},
    {C::EditInputText, "Edit I&nput Text", "", "", false, 0, 0, dataFileExists},
    {C::EditNotesText, "Edit &Processor-Run Notes", "", "", false, 0, 0, notesExist},
    {C::EditOutputText, "Edit &Output Text", "", "", false, 0, 0, reportExists},
    {C::ViewWallGeometry, "&View Wall Geometry"},
    // Graphics
    {C::GraphPY, "p-&y Curves", "", "View p-y Curves", false, 0, 0, graphPY},
    {C::GraphDeflection, "&Deflection vs Depth", "", "Deflection Diagram", false, 0, 0, graphDeflection},
    {C::GraphMoment, "&Moment vs Depth", "", "Moment Diagram", false, 0, 0, graphMoment},
    {C::GraphShear, "&Shear vs Depth", "", "LShear Diagram", false, 0, 0, graphShear},
    {C::GraphReaction, "&Reaction vs Depth", "", "Soil-Reaction Diagram", false, 0, 0, graphReaction},
    {C::GraphDeflectionMomentShear, "&Deflection, Moment and Shear", "",
     "Deflection, Moment and Shear Diagram", false, 0, 0, graphThree},
    {C::GraphPressure, "Earth &Pressure Distribution", "", "Pressure Diagram", false, 0, 0, graphPressure},
    {C::GraphPressureCombined, "Earth Pressure Combined", "", "", false, 0, 0, graphCombined},
    // Window
    {C::WindowCascade, "&Cascade"},
    {C::WindowArrange, "&Arrange Icons"},
    // Help
    {C::HelpContents, "&Contents"},
    {C::HelpUsersManual, "&User's Manual"},
    {C::HelpTechnicalManual, "&Technical Manual"},
    {C::HelpAbout, "&About..."},
    {C::HelpCheckUpdates, "Check for &Updates", "", "", false, 0, 0, nullptr, nullptr, updatesConfigured},
    // Toolbar only
    {C::ToolStageOption, "Stage Construction Option", "", "Stage Construction Option", false, 0, 0,
     notLongTerm},
    {C::ToolViewOutput, "View Output File", "", "View Output File", false, 0, 0, reportExists},
    {C::ToolViewProfile, "View Soil Profile", "", "View Soil Profile"},
    {C::ToolStage1, "1", "", "Stage Const. 1", true, 4, 1, stageExists<1>, stageCurrent<1>, staged},
    {C::ToolStage2, "2", "", "Stage Const. 2", true, 4, 2, stageExists<2>, stageCurrent<2>, staged},
    {C::ToolStage3, "3", "", "Stage Const. 3", true, 4, 3, stageExists<3>, stageCurrent<3>, staged},
    {C::ToolStage4, "4", "", "Stage Const. 4", true, 4, 4, stageExists<4>, stageCurrent<4>, staged},
    {C::ToolStage5, "5", "", "Stage Const. 5", true, 4, 5, stageExists<5>, stageCurrent<5>, staged},
};

// A plain command entry with no children; separator and submenu below differ only in kind, id and
// child list.
MenuItemSpec item(CommandId id) {
    return {K::Command, id, {}};
}
MenuItemSpec separator() {
    return {K::Separator, C::None, {}};
}
// A submenu's id names a command spec that supplies its caption and rules; for example,
// DataSoilMenu is visible only while splitTerms holds.
MenuItemSpec submenu(CommandId id, std::vector<MenuItemSpec> items) {
    return {K::Submenu, id, std::move(items)};
}

// The menus in menu-bar order. Both DataSoil and DataSoilMenu, and both DataDistributed and
// DataDistributedMenu, sit in the Data list; their visible rules let only one of each pair appear.
// RecentFiles and WindowList entries carry no command id and no children.
const std::vector<MenuSpec> kMenuBar = {
    {"&File",
     C::None,
     {item(C::FileNew),
      item(C::FileOpen),
      item(C::FileSave),
      item(C::FileSaveAs),
      separator(),
      {K::RecentFiles, C::None, {}},
      item(C::FileExit)}},
    {"Da&ta",
     C::None,
     {item(C::DataTitle), separator(), item(C::DataWallProperties), item(C::DataWallConfiguration),
      item(C::DataSoil), submenu(C::DataSoilMenu, {item(C::DataSoilShortTerm), item(C::DataSoilLongTerm)}),
      separator(), item(C::DataDistributed),
      submenu(C::DataDistributedMenu, {item(C::DataDistributedShortTerm), item(C::DataDistributedLongTerm)}),
      item(C::DataSurcharge), item(C::DataConcentratedLoads), separator(), item(C::DataBoundary),
      item(C::DataPYModification), separator(), item(C::DataExternalPY), item(C::DataSprings),
      item(C::DataMomentEI)}},
    {"&Options",
     C::None,
     {submenu(C::OptionsUnitsMenu, {item(C::UnitsEnglish), item(C::UnitsSI), item(C::UnitsOther)}),
      separator(),
      submenu(C::OptionsEarthPressureMenu,
              {item(C::PressureUser), item(C::PressureTriangular), item(C::PressureTrapezoidal)}),
      item(C::OptionGeneratePY), separator(), item(C::OptionConcentratedLoads), item(C::OptionRestraints),
      item(C::OptionExternalPY), item(C::OptionSprings), item(C::OptionPYModification),
      item(C::OptionSurcharge), item(C::OptionMomentEI), separator(), item(C::OptionLongTerm),
      item(C::OptionStaged), separator(), item(C::OptionTextEditor)}},
    {"&Stage Construction",
     C::ToolStage1, // shown exactly when the stage buttons are
     {item(C::Stage1), item(C::Stage2), item(C::Stage3), item(C::Stage4), item(C::Stage5), separator(),
      item(C::StageCopyPrevious)}},
    {"&Computation",
     C::None,
     {item(C::RunAnalysis), separator(), item(C::EditInputText), item(C::EditNotesText),
      item(C::EditOutputText), separator(), item(C::ViewWallGeometry)}},
    {"&Graphics",
     C::None,
     {item(C::GraphPY), separator(), item(C::GraphDeflection), item(C::GraphMoment), item(C::GraphShear),
      item(C::GraphReaction), item(C::GraphDeflectionMomentShear), separator(), item(C::GraphPressure),
      item(C::GraphPressureCombined)}},
    {"&Window", C::None, {item(C::WindowCascade), item(C::WindowArrange), {K::WindowList, C::None, {}}}},
    {"&Help",
     C::None,
     {item(C::HelpContents), item(C::HelpUsersManual), item(C::HelpTechnicalManual), separator(),
      item(C::HelpAbout), item(C::HelpCheckUpdates)}},
};

// The five stage buttons are visible only while staged, and their checked rules follow
// CurrentStage like the Stage menu items in radio group 3.
const std::vector<CommandId> kToolBar = {
    C::FileNew,
    C::FileOpen,
    C::FileSave,
    C::None,
    C::RunAnalysis,
    C::ToolStageOption,
    C::ToolViewOutput,
    C::ToolViewProfile,
    C::None,
    C::GraphPY,
    C::GraphDeflection,
    C::GraphMoment,
    C::GraphShear,
    C::GraphReaction,
    C::GraphDeflectionMomentShear,
    C::GraphPressure,
    C::None,
    C::ToolStage1,
    C::ToolStage2,
    C::ToolStage3,
    C::ToolStage4,
    C::ToolStage5,
};

} // namespace

bool GraphsUsable(const CommandContext& c) {
    // Shared prerequisite of every graph rule: the last plot load succeeded and the plot file
    // beside the data file exists now. Deleting that file therefore disables the graphs at the
    // next re-evaluation even though the loaded data is still held.
    return c.plotDataLoaded && sibling(c, data::kPlotExtension);
}

const std::vector<CommandSpec>& Commands() {
    return kCommands;
}

const CommandSpec& Command(CommandId id) {
    // Linear search over kCommands in which the first entry with the id wins. An id with no entry,
    // such as CommandId::None, throws std::logic_error, so callers must not look up separators.
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(), [id](const CommandSpec& s) { return s.id == id; });
    if (found == kCommands.end()) throw std::logic_error("no such command");
    return *found;
}

const std::vector<MenuSpec>& MenuBar() {
    return kMenuBar;
}
const std::vector<CommandId>& ToolBar() {
    return kToolBar;
}

bool IsEnabled(const CommandSpec& spec, const CommandContext& context) {
    // A null rule short-circuits the expression, so it is never called.
    return spec.enabled == nullptr || spec.enabled(context);
}
bool IsChecked(const CommandSpec& spec, const CommandContext& context) {
    return spec.checked != nullptr && spec.checked(context);
}
bool IsVisible(const CommandSpec& spec, const CommandContext& context) {
    return spec.visible == nullptr || spec.visible(context);
}

} // namespace kelda::app
