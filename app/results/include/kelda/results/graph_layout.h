// The plain mathematics of a graph picture shared by its layout and its
// window: data ranges, the unit templates of the axis titles, the mapping
// between data and device pixels, and the zoom rules of the graph window.
// The axis scales are kelda/results/axis_scale.h, the layout
// kelda/results/graph_picture.h.
//
// Plain C++ so that the rules can be checked without a display; the Qt
// renderer (app/graphs/graph_renderer.h) draws with them on any paint device.
// Rectangles are in device pixels of the drawing surface.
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

// ---- mapping (a panel rectangle and its ranges)

// Data to pixels: x grows to the right; y grows downward from the top edge
// when xOnTop (depth plots), upward from the bottom edge otherwise.
int pixelX(const PixelRect& panel, const AxisRange& x, double value);
int pixelY(const PixelRect& panel, const AxisRange& y, double value, bool xOnTop);
// Pixels to data, the inverse of the above (the mouse read-out).
double dataX(const PixelRect& panel, const AxisRange& x, int px);
double dataY(const PixelRect& panel, const AxisRange& y, int py, bool xOnTop);

// ---- zoom of the graph window

// A zoom reaches down to this share of the data's extent: enough to read the
// initial slope of a p-y curve plotted over metres of deflection.
inline constexpr double kDeepestZoom = 1e-6;

// The range selected between data values a and b, in increasing order, kept
// at no less than kDeepestZoom of the full range: a narrower selection is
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
