#include "kelda/results/graph_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace kelda::results {

namespace {

// Rounds half away from zero, as pixel positions always were.
int roundPixel(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0e9, 1.0e9);
    return static_cast<int>(std::lround(v));
}

// The ranges are rounded outward: up when positive, down otherwise.
double roundOutward(double v, double step) {
    const double q = v / step;
    // A quotient within a few ulps of an integer is that integer: 0.3 / 0.1 is
    // 2.9999999999999996 and must not become 2.
    const double nearest = std::round(q);
    if (std::abs(q - nearest) <= 1e-9 * std::max(1.0, std::abs(q))) return nearest * step;
    return step * (v > 0 ? std::ceil(q) : std::floor(q));
}

} // namespace

double rangeStep(double width) {
    if (!(width > 0.0) || !std::isfinite(width)) return 1.0;
    const double lg = std::log10(width);
    double p = std::pow(10.0, std::floor(lg));
    if (lg - std::floor(lg) < std::log10(3.0)) p /= 10.0;
    return p;
}

AxisRange roundedRange(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {-1.0, 1.0};
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) {
        lo -= 0.01;
        hi += 0.01;
    }
    const double s = rangeStep(hi - lo);
    return {roundOutward(lo, s), roundOutward(hi, s)};
}

PanelRange panelRange(const std::vector<std::unique_ptr<TLine>>& curves) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool finite = true;
    for (const auto& c : curves) {
        for (const auto& p : c->Points) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
                finite = false;
                continue;
            }
            x0 = std::min(x0, p.X);
            x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y);
            y1 = std::max(y1, p.Y);
        }
    }
    (void)finite; // points that are not numbers are left out of the ranges and the drawing
    return {roundedRange(x0, x1), roundedRange(y0, y1)};
}

double majorStep(double raw) {
    if (!(raw > 0.0) || !std::isfinite(raw)) return 0.0;
    const double g = std::pow(10.0, std::floor(std::log10(raw)));
    const int k = static_cast<int>(raw / g);
    if (k < 2) return g;
    if (k < 5) return 2 * g;
    if (k < 9) return 5 * g;
    return 10 * g;
}

AxisTicks axisTicks(const AxisRange& range, int pixels, int spacing) {
    AxisTicks t;
    if (spacing <= 0) return t;
    const int n = std::abs(pixels) / spacing;
    const double width = range.width();
    if (n == 0 || !(width > 0.0) || !std::isfinite(width)) return t;
    const double major = majorStep(width / n);
    if (!(major > 0.0)) return t;
    t.minor = major / 5.0;
    // Index bounds aligned to 0; a small tolerance keeps a tick that falls on
    // the range's end despite the rounding of the division.
    const double eps = 1e-9;
    const double lowQ = range.min / t.minor;
    const double highQ = range.max / t.minor;
    if (std::abs(lowQ) > 1e7 || std::abs(highQ) > 1e7) return t;
    t.low = std::min(0, static_cast<int>(std::ceil(lowQ - eps)));
    t.high = std::max(0, static_cast<int>(std::floor(highQ + eps)));
    // A range that does not hold 0 has no index between its ends on that side.
    if (range.min > 0) t.low = 0;
    if (range.max < 0) t.high = 0;
    t.valid = t.low != t.high;
    return t;
}

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Replaces the strongest form of a letter that the text holds: "X2" when it
// occurs, else "X1", else every "X".
void replaceForm(std::string& s, char letter, const char* plain, const char* one, const char* two) {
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

bool hasMarker(int index, int every) {
    return every > 0 && index >= 0 && index % every == 0;
}

std::vector<std::pair<int, int>> markerOutline(int curveIndex, int ppiX, int ppiY) {
    const double pi = std::numbers::pi;
    double start = 0.0, step = 0.0;
    int count = 0; // vertices, the first repeated at the end
    if (curveIndex <= 0) {
        start = pi;
        step = 2 * pi / 3;
        count = 4;
    } else if (curveIndex == 1) {
        start = pi / 4;
        step = pi / 2;
        count = 5;
    } else {
        // More corners than pixels on the outline make no visible difference;
        // the cap keeps a list of hundreds of curves cheap to mark.
        const int corners = std::min(curveIndex + 1, 64);
        step = 2 * pi / corners;
        count = corners + 1;
    }
    std::vector<std::pair<int, int>> v;
    v.reserve(count);
    for (int k = 0; k < count; ++k) {
        const double t = start + k * step;
        v.emplace_back(roundPixel(std::sin(t) * ppiX / 32.0), -roundPixel(std::cos(t) * ppiY / 32.0));
    }
    return v;
}

GraphGeometry layoutGraph(const TGraphPlot& graph, Surface surface, const PixelRect& client, int ppiX,
                          int ppiY, int baseFontHeight) {
    GraphGeometry g;
    g.client = client;
    g.ppiX = std::max(1, ppiX);
    g.ppiY = std::max(1, ppiY);
    ppiX = g.ppiX;
    ppiY = g.ppiY;
    const int factor = std::clamp(graph.SizeFont, 1, 100);
    const int h = std::max(1, std::abs(baseFontHeight) * factor / 10);
    g.h = h;
    g.tooSmall = client.width() < ppiX || client.height() < ppiY;

    PixelRect& p = g.plot;
    const bool titled = !graph.Title.empty();
    if (surface == Surface::Paper) {
        // A page uses its margins as the outer allowance: the frame reaches
        // the right margin and the side without labels.
        p.left = client.left + 2 * h + ppiX / 8 + h / 8;
        p.right = client.right;
        if (graph.XOnTop) {
            p.top = client.top + 2 * h + ppiX / 8 + h / 8;
            p.bottom = client.bottom;
        } else {
            p.top = client.top;
            p.bottom = client.bottom - 2 * h - ppiX / 8 - h / 8;
        }
        if (titled) {
            if (graph.TitleAtTop)
                p.top += ppiY / 4;
            else
                p.bottom -= ppiY / 2;
        }
    } else {
        p.left = client.left + 2 * h + ppiX / 8 + h / 8;
        p.right = client.right - ppiX / 4 - h / 2;
        if (graph.XOnTop) {
            p.top = client.top + 2 * h + ppiY / 8 + h / 8;
            p.bottom = client.bottom - ppiY / 4 - h / 2;
        } else {
            p.top = client.top + h / 2 + ppiY / 4;
            p.bottom = client.bottom - 2 * h - ppiY / 8 - h / 8;
        }
        if (titled) {
            if (graph.TitleAtTop)
                p.top += h / 8 + h;
            else
                p.bottom -= h;
        }
    }

    if (graph.ShowLayers) {
        // One inch for the soil column on screen, on paper and in a saved
        // picture alike: in half an inch the band names ("STRONG ROCK") and
        // the brick pictures no longer fit, and a picture for a report should
        // show what the window shows.
        const int column = ppiX;
        const int oldRight = p.right;
        p.right -= column;
        g.hasSoilColumn = true;
        g.soilColumn = {p.right + ppiX / 5, p.top, oldRight, p.bottom};
    }

    g.panels = {p, p, p};
    if (graph.ShowThree) {
        g.panelCount = 3;
        const int gap = 2 * h + ppiX / 4;
        const int w = (p.right - p.left - 4 * h - ppiX / 2) / 3;
        g.panels[0] = {p.left, p.top, p.left + w, p.bottom};
        g.panels[1] = {g.panels[0].right + gap, p.top, g.panels[0].right + gap + w, p.bottom};
        g.panels[2] = {g.panels[1].right + gap, p.top, p.right, p.bottom};
    }
    return g;
}

int pixelX(const PixelRect& panel, const AxisRange& x, double value) {
    const double w = x.width();
    if (!(w != 0.0) || !std::isfinite(w)) return panel.left;
    return roundPixel((value - x.min) / w * (panel.right - panel.left)) + panel.left;
}

int pixelY(const PixelRect& panel, const AxisRange& y, double value, bool xOnTop) {
    const double w = y.width();
    const int c =
        (w != 0.0 && std::isfinite(w)) ? roundPixel((value - y.min) / w * (panel.bottom - panel.top)) : 0;
    return xOnTop ? panel.top + c : panel.bottom - c;
}

double dataX(const PixelRect& panel, const AxisRange& x, int px) {
    const int span = panel.right - panel.left;
    if (span == 0) return x.min;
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
    if (fullWidth > 20.0 * r.width()) {
        const double mid = (r.min + r.max) / 2.0;
        const double w = fullWidth / 20.0;
        r = {mid - w / 2.0, mid + w / 2.0};
        if (r.min < full.min) r = {full.min, full.min + w};
        if (r.max > full.max) r = {full.max - w, full.max};
    }
    return r;
}

AxisRange zoomOutAxis(const AxisRange& current, const AxisRange& full, double at) {
    const double h = std::min(current.width(), full.width() / 2.0);
    const double c =
        std::clamp(at, std::min(full.min + h, full.max - h), std::max(full.min + h, full.max - h));
    return {c - h, c + h};
}

PanelRange keptZoom(const PanelRange& current, const PanelRange& oldFull, const PanelRange& newFull,
                    const std::vector<std::unique_ptr<TLine>>& curves) {
    if (current == oldFull) return newFull;
    const auto inside = [](const AxisRange& r, double v) { return v >= r.min && v <= r.max; };
    for (const auto& c : curves)
        for (const TFloatPoint& p : c->Points)
            if (inside(current.x, p.X) && inside(current.y, p.Y)) return current;
    return newFull;
}

} // namespace kelda::results
