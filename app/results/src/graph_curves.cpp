/*
 * Prepares a TGraphPlot for drawing: the curves of each of up to three panels, the legend rows,
 * the data extents the axes are scaled to, the grouped section marks and the axis titles. Curves
 * in the Lines list carry the Active and Shown flags for every panel. On graphs that offer a
 * working range, pyCurveScale finds each curve's y50 and ultimate resistance. Those values
 * normalise the curves when that is asked for. Unless the full range is asked for, they also cut
 * panel 0's extent to three times the smallest deflection at which any curve comes within 95% of
 * its ultimate resistance.
 */
#include "kelda/results/graph_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelda::results {

namespace {

// "A few times": the working range of p-y curves reaches this many times the
// deflection at which the first curve is at its ultimate resistance.
constexpr double kWorkingRangeFactor = 3.0;
// A curve is at its ultimate resistance within this share of it.
constexpr double kUltimateShare = 0.95;

const std::vector<std::unique_ptr<TLine>>& listOf(const TGraphPlot& graph, int panel) {
    static constexpr LineList lists[3] = {LineList::Lines, LineList::Lines2, LineList::Lines3};
    // A panel number outside 0 to 2 is clamped to the nearest of the three lists.
    return graph.List(lists[std::clamp(panel, 0, 2)]);
}

bool finitePoint(const TFloatPoint& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

struct Extent {
    // An extent starts empty (lo above hi), so the first finite value sets both ends. Non-finite
    // values are ignored, and an empty extent reports 0 to 0.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return lo > hi; }
    AxisRange range() const { return empty() ? AxisRange{0.0, 0.0} : AxisRange{lo, hi}; }
};

// The points of a p-y curve divided by its y50 and ultimate resistance.
std::vector<TFloatPoint> normalised(const std::vector<TFloatPoint>& points) {
    const PyCurveScale s = pyCurveScale(points);
    // A curve without a positive pUlt or y50 normalises to no points, so it draws nothing and adds
    // nothing to the extents.
    if (!(s.pUlt > 0.0) || !(s.y50 > 0.0)) return {};
    std::vector<TFloatPoint> out;
    out.reserve(points.size());
    for (const TFloatPoint& p : points) out.push_back({p.X / s.y50, p.Y / s.pUlt});
    return out;
}

// The value of a curve at x by straight lines between its points (the curve
// sorted by x, as p-y curves are written); nothing outside it.
bool valueAt(const std::vector<TFloatPoint>& points, double x, double& y) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TFloatPoint& a = points[i - 1];
        const TFloatPoint& b = points[i];
        if (!finitePoint(a) || !finitePoint(b)) continue;
        // The first segment that brackets x wins, in either direction along x. A vertical segment
        // gives its first point's y. Segments with a non-finite end are skipped.
        if ((a.X <= x && x <= b.X) || (b.X <= x && x <= a.X)) {
            y = b.X == a.X ? a.Y : a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
            return true;
        }
    }
    return false;
}

} // namespace

std::array<std::vector<DrawnCurve>, 3> drawnCurves(const TGraphPlot& graph) {
    std::array<std::vector<DrawnCurve>, 3> panels;
    const auto& lines = graph.List(LineList::Lines);
    const bool normalise = graph.OffersWorkingRange && graph.Normalised;
    const int panelCount = graph.ShowThree ? 3 : 1;
    for (int panel = 0; panel < panelCount; ++panel) {
        const auto& list = listOf(graph, panel);
        int row = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            // The set's curve in Lines speaks for it in every panel.
            const TLine& flags = k < lines.size() ? *lines[k] : *list[k];
            if (!flags.Active) continue;
            DrawnCurve c;
            // Only active curves take a row, so rows in each panel are numbered consecutively.
            c.row = row++;
            c.shown = flags.Shown;
            c.points = normalise ? normalised(list[k]->Points) : list[k]->Points;
            panels[std::size_t(panel)].push_back(std::move(c));
        }
    }
    return panels;
}

std::vector<LegendRow> legendRows(const TGraphPlot& graph) {
    std::vector<LegendRow> rows;
    const auto& lines = graph.List(LineList::Lines);
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k]->Active) rows.push_back({graph.DefaultLegendText(int(k)), lines[k]->Shown});
    return rows;
}

std::string moreCurvesText(const TGraphPlot& graph) {
    const int more = graph.InactiveCount();
    return more > 0 ? "+ " + std::to_string(more) + " more" : std::string();
}

PyCurveScale pyCurveScale(const std::vector<TFloatPoint>& points) {
    // Each side of the origin separately: the resistance of the two sides of
    // a wall differs. The side of the larger ultimate resistance speaks for
    // the curve.
    PyCurveScale best;
    for (const double side : {1.0, -1.0}) {
        std::vector<TFloatPoint> half;
        for (const TFloatPoint& p : points)
            if (finitePoint(p) && side * p.X > 0.0) half.push_back({side * p.X, std::abs(p.Y)});
        std::sort(half.begin(), half.end(),
                  [](const TFloatPoint& a, const TFloatPoint& b) { return a.X < b.X; });
        double pUlt = 0.0;
        for (const TFloatPoint& p : half) pUlt = std::max(pUlt, p.Y);
        // A side replaces the one kept so far only with a strictly larger pUlt, so the positive
        // side wins ties.
        if (!(pUlt > best.pUlt)) continue;
        PyCurveScale s;
        s.pUlt = pUlt;
        for (const TFloatPoint& p : half)
            if (p.Y >= kUltimateShare * pUlt) {
                s.yUlt = p.X;
                break;
            }
        // y50 between the origin (no resistance) and the first point past half.
        TFloatPoint previous{0.0, 0.0};
        for (const TFloatPoint& p : half) {
            if (p.Y >= 0.5 * pUlt) {
                const double rise = p.Y - previous.Y;
                // For example, previous (1, 40), p (3, 80) and pUlt 100 interpolate to the half
                // value 50 at y50 = 1 + 10/40 x 2 = 1.5.
                s.y50 = rise > 0.0 ? previous.X + (0.5 * pUlt - previous.Y) / rise * (p.X - previous.X) : p.X;
                break;
            }
            previous = p;
        }
        best = s;
    }
    return best;
}

std::array<PanelRange, 3> dataExtents(const TGraphPlot& graph) {
    std::array<PanelRange, 3> extents{};
    const auto panels = [&graph] {
        // Every curve counts, active or not: the axes do not move when curves
        // are taken out or hidden.
        std::array<std::vector<std::vector<TFloatPoint>>, 3> all;
        const bool normalise = graph.OffersWorkingRange && graph.Normalised;
        for (int panel = 0; panel < 3; ++panel)
            for (const auto& line : listOf(graph, panel))
                all[std::size_t(panel)].push_back(normalise ? normalised(line->Points) : line->Points);
        return all;
    }();
    for (int panel = 0; panel < 3; ++panel) {
        const auto& curves = panels[std::size_t(panel)];
        Extent x, y;
        // The axes always include the origin; depth graphs also reach the wall tip.
        x.add(0.0);
        y.add(0.0);
        if (graph.IsDepthGraph() && graph.WallTip > 0.0) y.add(graph.WallTip);
        for (const auto& points : curves)
            for (const TFloatPoint& p : points)
                if (finitePoint(p)) {
                    x.add(p.X);
                    y.add(p.Y);
                }
        if (graph.OffersWorkingRange && !graph.FullRange && panel == 0) {
            double first = std::numeric_limits<double>::infinity();
            for (const auto& points : curves) {
                const PyCurveScale s = pyCurveScale(points);
                if (s.pUlt > 0.0 && s.yUlt > 0.0) first = std::min(first, s.yUlt);
            }
            if (std::isfinite(first)) {
                const double reach = kWorkingRangeFactor * first;
                Extent wx, wy;
                wx.add(0.0);
                wy.add(0.0);
                // The x range is cut to plus or minus reach but never widened beyond the data. For
                // example, data from -0.2 to 0.5 with a first yUlt of 0.1 give reach 0.3 and x
                // from -0.2 to 0.3.
                wx.add(std::max(x.lo, -reach));
                wx.add(std::min(x.hi, reach));
                for (const auto& points : curves) {
                    for (const TFloatPoint& p : points)
                        if (finitePoint(p) && p.X >= wx.lo && p.X <= wx.hi) wy.add(p.Y);
                    // The curves run on past the range's ends.
                    double v = 0.0;
                    // Adding each curve's value at the cut ends keeps the pieces crossing the
                    // range's edges inside the y extent.
                    if (valueAt(points, wx.lo, v)) wy.add(v);
                    if (valueAt(points, wx.hi, v)) wy.add(v);
                }
                x = wx;
                y = wy;
            }
        }
        extents[std::size_t(panel)] = {x.range(), y.range()};
    }
    return extents;
}

std::vector<MarkGroup> visibleMarks(const TGraphPlot& graph, double minimumGap) {
    std::vector<SectionMark> marks;
    for (const SectionMark& m : graph.Marks) {
        using K = SectionMark::Kind;
        const bool wanted = m.kind == K::Excavation ? graph.ShowExcavation
                            : m.kind == K::WaterRetained || m.kind == K::WaterExcavation
                                ? graph.ShowWaterTables
                                : graph.ShowSupports;
        if (wanted && std::isfinite(m.depth)) marks.push_back(m);
    }
    // The stable sort keeps marks at equal depths in their given order.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const SectionMark& a, const SectionMark& b) { return a.depth < b.depth; });
    std::vector<MarkGroup> groups;
    for (const SectionMark& m : marks) {
        // The gap is measured from the group's first mark, so with a gap of 1, marks at 0, 0.6 and
        // 1.2 form two groups: {0, 0.6} and {1.2}. A label already in the group is dropped.
        if (!groups.empty() && m.depth - groups.back().depth < minimumGap) {
            bool same = false;
            for (const SectionMark& other : groups.back().marks) same = same || other.label == m.label;
            if (!same) groups.back().marks.push_back(m);
            continue;
        }
        groups.push_back({m.depth, {m}});
    }
    return groups;
}

std::array<PanelTitles, 3> panelTitles(const TGraphPlot& graph) {
    const int u = graph.Units();
    std::array<PanelTitles, 3> t;
    t[0] = {axisTitle(graph.XCaption, graph.XUnits, u), axisTitle(graph.YCaption, graph.YUnits, u)};
    t[1] = {axisTitle(graph.XCaption2, graph.XUnits2, u), axisTitle(graph.YCaption2, graph.YUnits2, u)};
    t[2] = {axisTitle(graph.XCaption3, graph.XUnits3, u), axisTitle(graph.YCaption3, graph.YUnits3, u)};
    // Normalised p-y curves replace panel 0's titles with dimensionless ones.
    if (graph.OffersWorkingRange && graph.Normalised) t[0] = {"y / y\u2085\u2080", "p / p\u1d64\u2097\u209c"};
    return t;
}

std::string titleWithFactor(const std::string& title, const std::string& factor) {
    if (factor.empty()) return title;
    // The factor goes inside the last parenthesis, when the title ends with one: "Moment (kN·m)"
    // with "×10³" gives "Moment (×10³ kN·m)". Otherwise the factor is appended in its own
    // parentheses.
    const std::size_t open = title.rfind(" (");
    if (open != std::string::npos && !title.empty() && title.back() == ')')
        return title.substr(0, open + 2) + factor + " " + title.substr(open + 2);
    return title + " (" + factor + ")";
}

} // namespace kelda::results
