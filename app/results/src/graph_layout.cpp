/*
 * Maps data values to pixel positions in a panel rectangle and back, expands the F and L unit
 * templates of axis titles, formats label numbers and computes zoomed axis ranges. pixelX and
 * dataX are inverses over the same panel and range, as are pixelY and dataY, whose direction flips
 * with xOnTop. zoomAxis narrows a range no further than kDeepestZoom of the full width,
 * zoomOutAxis widens one inside the full extent, and keptZoom decides whether a zoom survives new
 * data.
 */
#include "kelda/results/graph_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelda::results {

namespace {

// Rounds half away from zero, as pixel positions always were.
int roundPixel(double v) {
    // Non-finite input lands on pixel 0; the clamp keeps the rounded value within int range before
    // the cast.
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0e9, 1.0e9);
    return static_cast<int>(std::lround(v));
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Replaces the strongest form of a letter that the text holds: "X2" when it
// occurs, else "X1", else every "X".
void replaceForm(std::string& s, char letter, const char* plain, const char* one, const char* two) {
    // Example for unitSystem 1: "F2/L" holds F2 and becomes "tons/L"; no L2 or L1 follows, so
    // every L becomes "in", giving "tons/in".
    const std::string l2 = std::string(1, letter) + "2", l1 = std::string(1, letter) + "1";
    if (s.find(l2) != std::string::npos)
        replaceAll(s, l2, two);
    else if (s.find(l1) != std::string::npos)
        replaceAll(s, l1, one);
    else
        replaceAll(s, std::string(1, letter), plain);
}

} // namespace

std::string expandUnitTemplate(const std::string& units, int unitSystem) {
    std::string s = units;
    if (unitSystem == 1) {
        replaceForm(s, 'F', "lbs", "kips", "tons");
        replaceForm(s, 'L', "in", "in", "ft");
    } else if (unitSystem == 2) {
        replaceForm(s, 'F', "kN", "kN", "kN");
        replaceForm(s, 'L', "m", "mm", "m");
    }
    return s;
}

std::string axisTitle(const std::string& caption, const std::string& units, int unitSystem) {
    if (units.empty()) return caption;
    return caption + " (" + expandUnitTemplate(units, unitSystem) + ")";
}

std::string generalNumber(double value, int digits) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) value = 0.0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", std::clamp(digits, 1, 17), value);
    return buf;
}

int pixelX(const PixelRect& panel, const AxisRange& x, double value) {
    const double w = x.width();
    // Zero or non-finite width puts every value on the left edge. Example: panel 100 to 300, range
    // 0 to 10, value 2.5 gives 0.25 × 200 = 50, so pixel 150.
    if (!(w != 0.0) || !std::isfinite(w)) return panel.left;
    return roundPixel((value - x.min) / w * (panel.right - panel.left)) + panel.left;
}

int pixelY(const PixelRect& panel, const AxisRange& y, double value, bool xOnTop) {
    const double w = y.width();
    const int c =
        (w != 0.0 && std::isfinite(w)) ? roundPixel((value - y.min) / w * (panel.bottom - panel.top)) : 0;
    // With the x axis on top values grow downward from the top edge, otherwise upward from the
    // bottom edge.
    return xOnTop ? panel.top + c : panel.bottom - c;
}

double dataX(const PixelRect& panel, const AxisRange& x, int px) {
    const int span = panel.right - panel.left;
    if (span == 0) return x.min;
    // Unrounded inverse of pixelX: pixel 150 in the example above gives 0 + 50 / 200 × 10 = 2.5.
    return x.min + double(px - panel.left) / span * x.width();
}

double dataY(const PixelRect& panel, const AxisRange& y, int py, bool xOnTop) {
    const int span = panel.bottom - panel.top;
    if (span == 0) return y.min;
    const int c = xOnTop ? py - panel.top : panel.bottom - py;
    return y.min + double(c) / span * y.width();
}

AxisRange zoomAxis(const AxisRange& full, double a, double b) {
    AxisRange r{std::min(a, b), std::max(a, b)};
    const double fullWidth = full.width();
    // A selection narrower than kDeepestZoom of the full width is widened to that width around its
    // midpoint, then shifted back inside the full range.
    if (fullWidth * kDeepestZoom > r.width()) {
        const double mid = (r.min + r.max) / 2.0;
        const double w = fullWidth * kDeepestZoom;
        r = {mid - w / 2.0, mid + w / 2.0};
        if (r.min < full.min) r = {full.min, full.min + w};
        if (r.max > full.max) r = {full.max - w, full.max};
    }
    return r;
}

AxisRange zoomOutAxis(const AxisRange& current, const AxisRange& full, double at) {
    // The half-width is the current width, so zooming out doubles the view, capped at half the
    // full width. Example: full 0 to 100, current width 10, at 95: centre clamped to 90, range 80
    // to 100.
    const double h = std::min(current.width(), full.width() / 2.0);
    const double c =
        std::clamp(at, std::min(full.min + h, full.max - h), std::max(full.min + h, full.max - h));
    return {c - h, c + h};
}

PanelRange keptZoom(const PanelRange& current, const PanelRange& oldFull, const PanelRange& newFull,
                    const std::vector<std::unique_ptr<TLine>>& curves) {
    if (current == oldFull) return newFull;
    const auto inside = [](const AxisRange& r, double v) { return v >= r.min && v <= r.max; };
    // The zoom is kept while any point of any curve lies inside both its ranges; otherwise the new
    // data would leave it empty.
    for (const auto& c : curves)
        for (const TFloatPoint& p : c->Points)
            if (inside(current.x, p.X) && inside(current.y, p.Y)) return current;
    return newFull;
}

} // namespace kelda::results
