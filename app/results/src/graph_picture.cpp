#include "kelda/results/graph_picture.h"

#include <algorithm>
#include <cmath>

namespace kelda::results {

namespace {

int px(double v) {
    return int(std::lround(v));
}

bool zoomed(const PictureRequest& r, int panel) {
    return !(r.current[std::size_t(panel)] == r.extents[std::size_t(panel)]);
}

double widestLabel(const AxisScale& s, const TextMeasure& m) {
    double w = 0.0;
    for (const std::string& l : s.labels) w = std::max(w, m.width(l) * s.fontScale);
    return w;
}

// The depth (or y) range of the picture: the depth graphs share one depth
// axis across their panels.
AxisRange yData(const PictureRequest& r, int panels, bool zoom) {
    const auto& source = zoom ? r.current : r.extents;
    AxisRange y = source[0].y;
    for (int i = 1; i < panels; ++i) {
        y.min = std::min(y.min, source[std::size_t(i)].y.min);
        y.max = std::max(y.max, source[std::size_t(i)].y.max);
    }
    return y;
}

// Points along every shown curve of a panel, in pixels, a few per segment so
// that a legend box set over a line between two distant points counts too.
std::vector<std::pair<int, int>> samples(const std::vector<DrawnCurve>& curves, const PixelRect& panel,
                                         const PanelRange& range, bool xOnTop) {
    std::vector<std::pair<int, int>> out;
    for (const DrawnCurve& c : curves) {
        if (!c.shown) continue;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const TFloatPoint& b = c.points[i];
            if (!std::isfinite(b.X) || !std::isfinite(b.Y)) continue;
            const int bx = pixelX(panel, range.x, b.X), by = pixelY(panel, range.y, b.Y, xOnTop);
            out.emplace_back(bx, by);
            if (i == 0) continue;
            const TFloatPoint& a = c.points[i - 1];
            if (!std::isfinite(a.X) || !std::isfinite(a.Y)) continue;
            const int ax = pixelX(panel, range.x, a.X), ay = pixelY(panel, range.y, a.Y, xOnTop);
            const int steps = std::min(64, std::max(std::abs(bx - ax), std::abs(by - ay)) / 8);
            for (int k = 1; k < steps; ++k)
                out.emplace_back(ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps);
        }
    }
    return out;
}

bool holdsAny(const PixelRect& box, const std::vector<std::pair<int, int>>& points) {
    for (const auto& [x, y] : points)
        if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return true;
    return false;
}

// The title's lines when it is wider than `room`: broken before its units.
std::string brokenTitle(const std::string& title, const TextMeasure& m, double room) {
    if (m.width(title) <= room) return title;
    const std::size_t open = title.rfind(" (");
    if (open == std::string::npos || open == 0) return title;
    return title.substr(0, open) + "\n" + title.substr(open + 1);
}

double widestLine(const std::string& text, const TextMeasure& m) {
    double w = 0.0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        w = std::max(w, m.width(text.substr(start, end - start)));
        start = end + 1;
    }
    return w;
}

} // namespace

bool hasSoilColumnToDraw(const TGraphPlot& graph) {
    const auto& layers = graph.List(LineList::Layers);
    const int soil = std::clamp(graph.WallLineCount, 0, int(layers.size()));
    // A project without soil layers still carries one empty table row.
    for (int i = 0; i < soil; ++i)
        if (!layers[std::size_t(i)]->Points.empty() && layers[std::size_t(i)]->Points.front().Y > 0)
            return true;
    return graph.ShowWall && soil < int(layers.size());
}

int soilColumnWidth(int clientWidth, int ppiX) {
    return std::clamp(clientWidth / 7, ppiX / 2, ppiX);
}

GraphPicture layoutPicture(const TGraphPlot& graph, const std::array<std::vector<DrawnCurve>, 3>& curves,
                           const PictureRequest& r) {
    GraphPicture g;
    g.client = r.client;
    g.ppiX = std::max(1, r.ppiX);
    g.ppiY = std::max(1, r.ppiY);
    g.tooSmall = r.client.width() < g.ppiX || r.client.height() < g.ppiY;
    if (g.tooSmall) return g;

    const double h = r.fonts.label.lineHeight;
    const double t = r.fonts.title.lineHeight;
    const int pad = px(0.5 * h);
    const bool onTop = graph.XOnTop;
    const bool titled = !graph.Title.empty();
    g.panelCount = graph.ShowThree ? 3 : 1;
    g.tickLength = std::max(2, px(0.3 * h));

    // ---- the x titles' lines: panels are about this wide (measured exactly
    // below; the estimate only decides whether a title takes two lines).
    const auto titles = panelTitles(graph);
    {
        const double estimate = (r.client.width() - 2 * pad - 4 * h) / double(g.panelCount) -
                                (graph.ShowLayers ? soilColumnWidth(r.client.width(), g.ppiX) / 3.0 : 0.0);
        for (int i = 0; i < g.panelCount; ++i)
            if (brokenTitle(titles[std::size_t(i)].x + " (\u00d710\u00b3)", r.fonts.title, estimate)
                    .find('\n') != std::string::npos)
                g.xTitleLines = 2;
    }
    const double titleBand = g.xTitleLines * t;

    // ---- vertical: title, x title and labels on their side, the rest plot.
    double top = r.client.top + pad, bottom = r.client.bottom - pad;
    if (titled && graph.TitleAtTop) {
        g.titleTop = px(top);
        top += 1.3 * t;
    } else if (titled) {
        g.titleTop = px(bottom - t);
        bottom -= 1.3 * t;
    }
    if (onTop) {
        g.xTitleTop = px(top);
        top += titleBand + 0.15 * h;
        g.xLabelTop = px(top);
        top += h + 0.3 * h;
        bottom -= 0.5 * h; // the deepest depth label is centred on the frame
    } else {
        g.xTitleTop = px(bottom - titleBand);
        bottom -= titleBand + 0.15 * h;
        g.xLabelTop = px(bottom - h);
        bottom -= h + 0.3 * h;
        top += 0.5 * h;
    }
    const int plotTop = px(top), plotBottom = px(bottom);
    if (plotBottom - plotTop < px(2 * h)) {
        g.tooSmall = true;
        return g;
    }

    // ---- the y axis: one scale for every panel (they share the depth).
    const bool yZoomed = zoomed(r, 0);
    const AxisRange yd = yData(r, g.panelCount, yZoomed);
    const AxisScale yScale = scaleAxis(yd.min, yd.max, plotBottom - plotTop, r.fonts.label,
                                       LabelFlow::Stacked, yZoomed ? AxisEnds::Exact : AxisEnds::Loose);
    const double yLabels = widestLabel(yScale, r.fonts.label);
    g.yTitle = titleWithFactor(titles[0].y, yScale.factorText());

    // ---- horizontal: y title and labels, panels, soil column, legend.
    const double labelGap = 0.3 * h;
    const double yBand = yLabels + labelGap; // labels and their gap left of a panel
    const double left = r.client.left + pad + t + 0.35 * h + yBand;
    g.yTitleLeft = r.client.left + pad;
    const int column =
        graph.ShowLayers && hasSoilColumnToDraw(graph) ? soilColumnWidth(r.client.width(), g.ppiX) : 0;
    const double columnGap = 0.15 * g.ppiX;
    const double panelGap = yBand + 1.2 * h;

    const auto layOutPanels = [&](double right) {
        g.plot = {px(left), plotTop, px(right), plotBottom};
        g.panels = {g.plot, g.plot, g.plot};
        if (g.panelCount == 3) {
            const double w = (right - left - 2 * panelGap) / 3.0;
            for (int i = 0; i < 3; ++i) {
                const double l = left + i * (w + panelGap);
                g.panels[std::size_t(i)] = {px(l), plotTop, px(i == 2 ? right : l + w), plotBottom};
            }
        }
        double overhang = 0.0;
        for (int i = 0; i < g.panelCount; ++i) {
            const std::size_t k = std::size_t(i);
            const bool z = zoomed(r, i);
            const AxisRange xd = z ? r.current[k].x : r.extents[k].x;
            g.xScales[k] = scaleAxis(xd.min, xd.max, std::max(1, g.panels[k].width()), r.fonts.label,
                                     LabelFlow::SideBySide, z ? AxisEnds::Exact : AxisEnds::Loose);
            g.yScales[k] = yScale;
            g.shown[k] = {{g.xScales[k].min, g.xScales[k].max}, {yScale.min, yScale.max}};
            // A title may use its panel's width and most of the gaps beside it.
            const double room =
                g.panelCount == 1 ? r.client.width() - 2.0 * pad : g.panels[k].width() + 0.8 * panelGap;
            std::string title = titleWithFactor(titles[k].x, g.xScales[k].factorText());
            if (g.xTitleLines == 2) title = brokenTitle(title, r.fonts.title, room);
            g.xTitles[k] = title;
            const double widest = widestLine(title, r.fonts.title);
            g.xTitleScale[k] = widest > room ? std::max(0.6, room / widest) : 1.0;
            if (!g.xScales[k].labels.empty())
                overhang = r.fonts.label.width(g.xScales[k].labels.back()) * g.xScales[k].fontScale / 2.0;
        }
        return overhang;
    };

    double right = r.client.right - pad - (column > 0 ? column + columnGap : 0.0);
    // The last x label is centred on the frame's right edge: room for its
    // right half (measured on a first layout).
    const double overhang = layOutPanels(right);
    if (column == 0) {
        right -= overhang;
        layOutPanels(right);
    }

    // ---- legend: in a corner of a panel that shows no curve, else beside.
    g.hasLegend = r.legendWidth > 0 && r.legendHeight > 0;
    if (g.hasLegend) {
        const int lw = r.legendWidth, lh = r.legendHeight;
        const int inset = std::max(1, px(0.3 * h));
        bool placed = false;
        if (r.legendPlacedByUser) {
            g.legend = r.userLegend;
            placed = true;
        }
        for (int i = g.panelCount - 1; i >= 0 && !placed; --i) {
            const PixelRect& p = g.panels[std::size_t(i)];
            if (lw + 2 * inset > p.width() || lh + 2 * inset > p.height()) continue;
            const auto pts = samples(curves[std::size_t(i)], p, g.shown[std::size_t(i)], onTop);
            const PixelRect corners[4] = {
                {p.right - inset - lw, p.bottom - inset - lh, p.right - inset, p.bottom - inset},
                {p.right - inset - lw, p.top + inset, p.right - inset, p.top + inset + lh},
                {p.left + inset, p.bottom - inset - lh, p.left + inset + lw, p.bottom - inset},
                {p.left + inset, p.top + inset, p.left + inset + lw, p.top + inset + lh},
            };
            for (const PixelRect& box : corners) {
                // A box over the ticks and labels of the frame would hide them.
                const PixelRect clear{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
                if (!holdsAny(clear, pts)) {
                    g.legend = box;
                    placed = true;
                    break;
                }
            }
        }
        if (!placed) {
            // Beside the plot (and its soil column), at the top of the frame.
            g.legendOutside = true;
            right = r.client.right - pad - lw - columnGap - (column > 0 ? column + columnGap : 0.0);
            layOutPanels(right);
            const int legendLeft = r.client.right - pad - lw;
            g.legend = {legendLeft, plotTop, legendLeft + lw, plotTop + lh};
        }
        // Kept inside the client, as a legend dragged by the user is.
        const int dx =
            std::min(0, r.client.right - g.legend.right) + std::max(0, r.client.left - g.legend.left);
        const int dy =
            std::min(0, r.client.bottom - g.legend.bottom) + std::max(0, r.client.top - g.legend.top);
        g.legend = {g.legend.left + dx, g.legend.top + dy, g.legend.right + dx, g.legend.bottom + dy};
    }

    if (column > 0) {
        g.hasSoilColumn = true;
        const int columnLeft = g.plot.right + px(columnGap);
        g.soilColumn = {columnLeft, plotTop, columnLeft + column, plotBottom};
    }
    g.yLabelRight = g.plot.left - px(labelGap);

    if (onTop) {
        g.marks = visibleMarks(graph, 0.0);
    }
    return g;
}

} // namespace kelda::results
