// The Plot menu of a graph window as data: its fixed items in menu order, the
// choices of its three submenus, and the rule that shows, enables and checks
// each item from the graph's state. The window builds the menu from these
// tables and re-evaluates the rules whenever the menu drops down; the rules
// need no window, so they are tested alone.
#pragma once

#include <array>

#include "kelda/results/graph_plot.h"

namespace kelda::graphs {

enum class PlotItem {
    Legend,
    SoilLayer,
    WallGeometry,
    Markers,
    FontSize,
    LineWidth,
    Marks,
    FullRange,
    Normalised,
    Caption,
    LineName,
    ActiveGraphs,
    ResetZoom,
    Copy,
    Print,
    PageSetup,
    Save,
};

struct PlotMenuEntry {
    PlotItem id;
    const char* objectName;
    const char* caption;
    bool separatorBefore;
};

// The fixed items in menu order; with the two separators they take the first
// 19 positions, and the curve items follow (legend row i is item 19 + i).
// Section Marks, the p-y range and the normalised p-y curves, Reset Zoom and
// Copy join the items the Plot menu has always had.
inline constexpr std::array<PlotMenuEntry, 17> kPlotMenu{{
    {PlotItem::Legend, "PlotLegend", "Show &Legend", false},
    {PlotItem::SoilLayer, "PlotSoilLayer", "Show &Soil Layer", false},
    {PlotItem::WallGeometry, "ShowWallGeometry", "Show &Wall Geometry", false},
    {PlotItem::Markers, "PlotMarkers", "Show &Markers", false},
    {PlotItem::FontSize, "FontSize", "&Font Size", false},
    {PlotItem::LineWidth, "LineWidth", "&Line Width", false},
    {PlotItem::Marks, "SectionMarks", "Section Mar&ks", false},
    {PlotItem::FullRange, "FullRange", "Full &Range of the Curves", false},
    {PlotItem::Normalised, "Normalised", "&Normalised: p/pult against y/y50", false},
    {PlotItem::Caption, "PlotCaption", "&Graph Title", false},
    {PlotItem::LineName, "mLineName", "&Edit Legend", false},
    {PlotItem::ActiveGraphs, "ActiveGraphs", "&Active Curves", false},
    {PlotItem::ResetZoom, "ResetZoom", "Reset &Zoom", true},
    {PlotItem::Copy, "PlotCopy", "&Copy", false},
    {PlotItem::Print, "PlotPrint", "&Print...", false},
    {PlotItem::PageSetup, "PlotPage", "P&age Setup", false},
    {PlotItem::Save, "PlotSave", "&Save To Disk...", false},
}};
inline constexpr int kFirstCurveItem = 19;

// The Section Marks submenu: which levels of the section the depth graphs
// draw.
enum class MarkChoice { Excavation, WaterTables, Supports };
struct MarkEntry {
    MarkChoice id;
    const char* caption;
};
inline constexpr std::array<MarkEntry, 3> kMarkChoices{{
    {MarkChoice::Excavation, "&Excavation Level"},
    {MarkChoice::WaterTables, "&Water Tables"},
    {MarkChoice::Supports, "&Supports (Restraints, Springs, Anchors)"},
}};

// A radio choice of a submenu and the value it sets.
struct PlotChoice {
    const char* caption;
    int value;
};

// Markers: the value is the marker spacing (0: none). The captions keep the
// spellings the program has always shown.
inline constexpr std::array<PlotChoice, 6> kMarkerChoices{{
    {"&Never", 0},
    {"Every &Increment", 1},
    {"Every &2 Increments", 2},
    {"Every &3 Incrments", 3},
    {"Every &5 Increments", 5},
    {"Every &10 Incements", 10},
}};
// Font Size: the value is SizeFont, the text size in tenths of the default.
inline constexpr std::array<PlotChoice, 6> kFontChoices{{
    {"&Default", 10},
    {"1.5 * Default", 15},
    {"2 * Default", 20},
    {"2.5 * Default", 25},
    {"3 * Default", 30},
    {"4 * Default", 40},
}};
// Line Width: the value is WidthLine, the multiplier of the curve pen.
inline constexpr std::array<PlotChoice, 5> kWidthChoices{{
    {"&Default", 1},
    {"2 * Default", 2},
    {"4 * Default", 4},
    {"6 * Default", 6},
    {"10 * Default", 10},
}};

struct PlotItemState {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
};

// What the rules need to know beyond the graph.
struct PlotWindowState {
    bool hasActiveCurves = false; // the legend has rows
    bool canPrint = true;         // printing to PDF needs no installed printer
    bool zoomed = false;          // a panel shows less than its data
};

PlotItemState plotItemState(PlotItem item, const kelda::results::TGraphPlot& graph,
                            const PlotWindowState& window);

} // namespace kelda::graphs
