// The plain mathematics of a graph picture: data ranges and their rounding,
// tick steps aligned to 0, the unit templates of the axis titles, markers, the
// placement of the plot rectangle, the panels and the soil column, the mapping
// between data and device pixels, and the zoom rules of the graph window.
//
// Plain C++ so that the rules can be checked without a display; the Qt
// renderer (app/graphs/graph_renderer.h) draws with them on any paint device.
// All rectangles are in device pixels of the drawing surface, computed in
// integer arithmetic with division truncating toward zero, as the pictures
// have always been laid out.
#pragma once

#include "kelda/results/graph_plot.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelda::results {

// ---- ranges

struct AxisRange {
    double min = 0.0;
    double max = 0.0;
    double width() const { return max - min; }
    bool operator==(const AxisRange&) const = default;
};

struct PanelRange {
    AxisRange x, y;
    bool operator==(const PanelRange&) const = default;
};

// The power of ten s with 3 <= width / s < 30: the step to which a range is
// rounded outward. A width that is not positive and finite gives 1.
double rangeStep(double width);

// A data extent widened to a range worth drawing: equal ends are moved 0.01
// apart, then both ends are rounded outward to multiples of rangeStep().
// Ends that are not finite give the range -1 ... 1, so a corrupt file never
// makes the drawing divide by zero.
AxisRange roundedRange(double lo, double hi);

// The rounded ranges of one panel over every point of every curve of the list
// (whether active or shown or not), always including 0.
PanelRange panelRange(const std::vector<std::unique_ptr<TLine>>& curves);

// ---- ticks

// The tick rule of one axis: minor steps of `minor`, tick indices low ... high
// (ticks at i * minor, aligned to 0; every fifth one labelled with a grid
// line). `valid` is false when the axis is too short for one labelled
// interval: it is then drawn without ticks or grid.
struct AxisTicks {
    bool valid = false;
    double minor = 0.0;
    int low = 0;
    int high = 0;
};

// The major step for a raw step: 1, 2, 5 or 10 times its power of ten.
double majorStep(double raw);

// The ticks of the range over an axis `pixels` long, with one labelled
// interval wanted per `spacing` pixels (6h in a single panel, 4h in one of
// three panels).
AxisTicks axisTicks(const AxisRange& range, int pixels, int spacing);

// ---- texts

// A unit template ("F/L", "L-F/Rad.", "F/L2^3") in the names of the unit
// system (1 English, 2 SI); with 3 it stays as written. When "F2" occurs only
// "F2" is replaced, else when "F1" occurs only "F1", else every "F"; the same
// then for "L2", "L1" and "L".
std::string expandUnitTemplate(const std::string& units, int unitSystem);

// "caption (units)" with the template expanded; the caption alone when the
// template is empty.
std::string axisTitle(const std::string& caption, const std::string& units, int unitSystem);

// A number in general format with `digits` significant digits ("12.5", "1e+05").
std::string generalNumber(double value, int digits);

// ---- markers

// True when a curve with a marker every `every` points carries one at point
// `index`: the first point and every multiple of `every`; never when every <= 0.
bool hasMarker(int index, int every);

// The outline of the marker of the curve at position `curveIndex` of its list,
// as pixel offsets around the point: a triangle pointing down for 0, a square
// for 1, a regular polygon with curveIndex + 1 corners, one straight up, above.
// The first vertex is repeated at the end so the outline closes.
std::vector<std::pair<int, int>> markerOutline(int curveIndex, int ppiX, int ppiY);

// ---- layout

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// What a picture is drawn on: the screen window, a printed page or a saved
// picture. The plot rectangle and the soil column follow the rules of each.
enum class Surface { Screen, Paper, Bitmap };

struct GraphGeometry {
    PixelRect client;
    PixelRect plot;
    int panelCount = 1;              // 3 in the deflection-moment-shear view
    std::array<PixelRect, 3> panels; // panels[0] == plot with a single panel
    bool hasSoilColumn = false;
    PixelRect soilColumn;
    int ppiX = 96, ppiY = 96;
    int h = 14;            // the text height unit: base font height * SizeFont / 10
    bool tooSmall = false; // less than an inch wide or high: only white is drawn
};

// The rectangles of `graph` on a surface with client rectangle `client`,
// resolution ppiX x ppiY and base font height `baseFontHeight` pixels.
GraphGeometry layoutGraph(const TGraphPlot& graph, Surface surface, const PixelRect& client, int ppiX,
                          int ppiY, int baseFontHeight);

// ---- mapping (a panel rectangle and its ranges)

// Data to pixels: x grows to the right; y grows downward from the top edge
// when xOnTop (depth plots), upward from the bottom edge otherwise.
int pixelX(const PixelRect& panel, const AxisRange& x, double value);
int pixelY(const PixelRect& panel, const AxisRange& y, double value, bool xOnTop);
// Pixels to data, the inverse of the above (the mouse read-out).
double dataX(const PixelRect& panel, const AxisRange& x, int px);
double dataY(const PixelRect& panel, const AxisRange& y, int py, bool xOnTop);

// ---- zoom of the graph window

// The range selected between data values a and b, in increasing order, kept
// at no less than a twentieth of the full range: a narrower selection is
// centred on its middle with that width and moved inside the full range.
AxisRange zoomAxis(const AxisRange& full, double a, double b);

// The zoom-out of a right click at data value `at`: half-width h = the smaller
// of the current width and half the full width, the point clamped into
// [full.min + h, full.max - h], the range that point +- h.
AxisRange zoomOutAxis(const AxisRange& current, const AxisRange& full, double at);

// The ranges a panel shows after its curves were replaced (a new run, a stage
// change): a panel that showed its full ranges shows the new full ranges; a
// zoomed one keeps its zoom while a point of the new curves still lies in
// it, so that a detail being studied stays in view, and shows the new full
// ranges once the zoom would look at nothing.
PanelRange keptZoom(const PanelRange& current, const PanelRange& oldFull, const PanelRange& newFull,
                    const std::vector<std::unique_ptr<TLine>>& curves);

} // namespace kelda::results
