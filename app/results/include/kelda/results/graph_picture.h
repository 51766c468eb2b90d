// The layout of a graph picture, measured in the fonts that draw it: where
// the plot (or its three panels), the axis labels and titles, the soil
// column, the section marks and the legend go on a surface of a given size
// and resolution, and the scale of every axis.
//
// Margins follow what is written in them: the depth labels of the widest
// label, the axis titles of their type, the common factor of a long axis in
// its title. The legend stands in a corner of the plot that holds no curve,
// and beside the plot when every corner would hide one. The same layout
// serves the window, a page and a saved picture; only the surface's size,
// resolution and type size change.
//
// Plain C++: the caller measures text (results/axis_scale.h), so every rule
// is checked without a display.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kelda/results/axis_scale.h"
#include "kelda/results/graph_curves.h"
#include "kelda/results/graph_layout.h"
#include "kelda/results/graph_plot.h"

namespace kelda::results {

// The measured fonts of a picture: tick labels and legend rows, axis and
// graph titles (bold), and the smaller labels of the section marks.
struct GraphFonts {
    TextMeasure label;
    TextMeasure title;
    TextMeasure mark;
};

struct PictureRequest {
    PixelRect client;
    int ppiX = 96, ppiY = 96;
    GraphFonts fonts;
    // The data extents of the panels (dataExtents) and the ranges a zoom
    // shows; a panel is zoomed when its range differs from its extent.
    std::array<PanelRange, 3> extents{};
    std::array<PanelRange, 3> current{};
    // The legend's size in device pixels; 0 x 0: no legend.
    int legendWidth = 0, legendHeight = 0;
    // The legend of the window, moved by the user: kept where it was put
    // (within the client) instead of placed by the layout.
    bool legendPlacedByUser = false;
    PixelRect userLegend;
};

struct GraphPicture {
    PixelRect client;
    bool tooSmall = false; // less than an inch wide or high: white only
    PixelRect plot;        // around every panel
    int panelCount = 1;
    std::array<PixelRect, 3> panels{};
    std::array<AxisScale, 3> xScales{}, yScales{};
    // The ranges the axes show: the scales' ends.
    std::array<PanelRange, 3> shown{};
    // Axis titles with their common factors; the depth title once, beside
    // the first panel.
    // A title wider than its panel is set on two lines, broken before its
    // units ("Bending Moment" / "(in-kips)"), and made smaller when a line is
    // still too wide.
    std::array<std::string, 3> xTitles;
    std::array<double, 3> xTitleScale{1.0, 1.0, 1.0};
    int xTitleLines = 1;
    std::string yTitle;
    int xTitleTop = 0;   // top of the x titles' line
    int xLabelTop = 0;   // top of the x labels' line
    int yTitleLeft = 0;  // left of the rotated y title's line
    int yLabelRight = 0; // right end of the y labels of panel 0 (others keep the same distance)
    int titleTop = 0;    // top of the graph title's line
    int tickLength = 0;  // labelled ticks, inward
    bool hasSoilColumn = false;
    PixelRect soilColumn;
    bool hasLegend = false;
    bool legendOutside = false;
    PixelRect legend;
    // The marks drawn, grouped where their labels would touch.
    std::vector<MarkGroup> marks;
    int ppiX = 96, ppiY = 96;
};

// The layout of `graph` with its drawn `curves` for the request.
GraphPicture layoutPicture(const TGraphPlot& graph, const std::array<std::vector<DrawnCurve>, 3>& curves,
                           const PictureRequest& request);

// True when the soil column has something to show: a soil band below the
// top, or the wall when it is asked for.
bool hasSoilColumnToDraw(const TGraphPlot& graph);

// The soil column's width: a seventh of the picture, from half an inch to
// an inch.
int soilColumnWidth(int clientWidth, int ppiX);

} // namespace kelda::results
