// What a graph draws and where, without a display: curve styles that tell
// curves apart in colour and in black and white, sets hidden in every panel,
// legend rows and "+ N more", the p-y curves' working range and their
// normalised form, the section marks, and the layout of a picture measured
// in a model font (legend in a free corner or beside the plot, titles on two
// lines where a panel is narrow).
#include "kelda/results/curve_style.h"
#include "kelda/results/graph_curves.h"
#include "kelda/results/graph_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kelda::results {
namespace {

using L = LineList;

void setPoints(TGraphPlot& g, L list, int index, std::vector<TFloatPoint> points) {
    g.Line(list, index).Points = std::move(points);
}

// Relative luminance of an sRGB colour (WCAG).
double luminance(unsigned rgb) {
    const auto channel = [](unsigned v) -> double {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

TEST(CurveStyleTest, ColoursStandOutOnWhitePaperAndCurvesDifferInBlackAndWhite) {
    std::set<unsigned> colours(std::begin(kCurveColours), std::end(kCurveColours));
    EXPECT_GE(colours.size(), 8U);
    for (unsigned rgb : kCurveColours) {
        // Yellow, silver, aqua and light gray fall below 1.8 : 1 on white.
        EXPECT_GE(1.05 / (luminance(rgb) + 0.05), 2.2) << std::hex << rgb;
    }
    // Twenty curves printed in black: no two share marker and dash.
    std::set<std::pair<int, int>> looks;
    for (int row = 0; row < 20; ++row) {
        const CurveStyle s = curveStyle(row);
        looks.insert({int(s.marker), int(s.dash)});
    }
    EXPECT_EQ(looks.size(), 20U);
    EXPECT_TRUE(dashPattern(curveStyle(0).dash).empty()); // the first curve solid
}

TEST(CurveStyleTest, MarkersThinnedToAboutFortyACurve) {
    struct Case {
        int points, every, spacing;
    };
    for (const Case& c : {Case{61, 1, 2}, Case{33, 1, 1}, Case{10, 2, 2}, Case{400, 1, 10}, Case{400, 20, 20},
                          Case{0, 1, 0}, Case{100, 0, 0}}) {
        EXPECT_EQ(markerSpacing(c.points, c.every), c.spacing) << c.points << " every " << c.every;
    }
}

TEST(DrawnCurvesTest, ASetHiddenOrTakenOutIsSoInEveryPanel) {
    TGraphPlot g;
    g.ShowThree = true;
    for (L list : {L::Lines, L::Lines2, L::Lines3}) {
        g.SetLineCount(list, 3);
        for (int k = 0; k < 3; ++k) setPoints(g, list, k, {{double(k), 0}, {double(k), 1}});
    }
    g.Line(L::Lines, 0).Active = false;
    g.Line(L::Lines, 2).Shown = false;
    const auto panels = drawnCurves(g);
    for (const auto& panel : panels) {
        ASSERT_EQ(panel.size(), 2U);
        EXPECT_EQ(panel[0].row, 0);
        EXPECT_TRUE(panel[0].shown);
        EXPECT_EQ(panel[0].points[0].X, 1.0); // set 2 takes the first row's style
        EXPECT_FALSE(panel[1].shown);
    }
}

TEST(LegendRowsTest, NamesShownStatesAndTheCurvesLeftOut) {
    TGraphPlot g;
    g.CurveName = "Load #";
    g.SetLineCount(L::Lines, 25);
    for (int k = 0; k < 25; ++k) g.Line(L::Lines, k).Active = k < 20;
    g.Line(L::Lines, 1).Name = "Stage: 2";
    g.Line(L::Lines, 1).Shown = false;
    const auto rows = legendRows(g);
    ASSERT_EQ(rows.size(), 20U);
    EXPECT_EQ(rows[0].text, "Load #1");
    EXPECT_EQ(rows[1].text, "Stage: 2");
    EXPECT_FALSE(rows[1].shown);
    EXPECT_EQ(moreCurvesText(g), "+ 5 more");
    for (int k = 20; k < 25; ++k) g.Line(L::Lines, k).Active = true;
    EXPECT_EQ(moreCurvesText(g), "");
}

// A p-y curve as the engine writes it for sand: resistance on both sides of
// the origin, the larger one toward the backfill (negative y).
std::vector<TFloatPoint> sandCurve() {
    return {{-3.04, 533},     {-0.0375, 533},  {-0.0167, 313},   {-0.0125, 266},
            {-0.0111, 249},   {-0.00556, 169}, {-0.00139, 77.2}, {0, 0},
            {0.00139, -2.21}, {0.0167, -7.37}, {0.0375, -9.79},  {3.04, -9.79}};
}

TEST(PyCurveTest, UltimateResistanceAndHalfOfItOnTheStrongerSide) {
    const PyCurveScale s = pyCurveScale(sandCurve());
    EXPECT_DOUBLE_EQ(s.pUlt, 533);
    EXPECT_DOUBLE_EQ(s.yUlt, 0.0375);
    // Half of 533 between 266 at 0.0125 and 313 at 0.0167.
    EXPECT_NEAR(s.y50, 0.0125 + (266.5 - 266) / (313 - 266) * (0.0167 - 0.0125), 1e-12);
    EXPECT_EQ(pyCurveScale({{0, 0}, {1, 0}}).pUlt, 0.0); // no resistance: no scale
}

TEST(DataExtentsTest, DepthFromTheTopToTheTipAndPyCurvesOnTheirWorkingRange) {
    TGraphPlot depth; // a depth graph
    depth.SetLineCount(L::Lines, 1);
    setPoints(depth, L::Lines, 0, {{0.2, 0}, {-0.1, 8}});
    depth.WallTip = 9.5;
    const PanelRange d = dataExtents(depth)[0];
    EXPECT_EQ(d.y, (AxisRange{0, 9.5}));
    EXPECT_EQ(d.x, (AxisRange{-0.1, 0.2}));

    TGraphPlot py;
    py.XOnTop = false;
    py.OffersWorkingRange = true;
    py.SetLineCount(L::Lines, 2);
    setPoints(py, L::Lines, 0, sandCurve());
    auto stiff = sandCurve();
    for (auto& p : stiff) p = {p.X * 10, p.Y * 2}; // reaches its ultimate at 0.375
    setPoints(py, L::Lines, 1, stiff);
    // Three times the deflection at which the first curve is at its ultimate
    // resistance, not the ±30 m the curves are written over.
    const PanelRange w = dataExtents(py)[0];
    EXPECT_NEAR(w.x.min, -0.1125, 1e-12);
    EXPECT_NEAR(w.x.max, 0.1125, 1e-12);
    // The resistance over that range, the curves followed to its ends: the
    // second curve at +0.1125 lies between (0.0139, -4.42) and (0.167, -14.74).
    EXPECT_DOUBLE_EQ(w.y.max, 533);
    EXPECT_NEAR(w.y.min, -4.42 + (0.1125 - 0.0139) / (0.167 - 0.0139) * (-14.74 + 4.42), 1e-9);
    py.FullRange = true;
    EXPECT_EQ(dataExtents(py)[0].x, (AxisRange{-30.4, 30.4}));
    // Normalised: every curve's p/p_ult runs to 1 and y/y50 is the same for both.
    py.Normalised = true;
    const PanelRange n = dataExtents(py)[0];
    EXPECT_DOUBLE_EQ(n.y.max, 1.0);
    const auto curves = drawnCurves(py)[0];
    EXPECT_DOUBLE_EQ(curves[0].points[1].X, curves[1].points[1].X);
    const auto titles = panelTitles(py);
    EXPECT_EQ(titles[0].x, "y / y\u2085\u2080");
}

TEST(SectionMarksTest, ShownByKindAndSortedByDepth) {
    TGraphPlot g;
    using K = SectionMark::Kind;
    g.Marks = {{K::Restraint, 30, "Restraint", "Restr."},
               {K::Excavation, 15, "Excavation", "Exc."},
               {K::WaterRetained, 10, "Water, retained side", "Water, ret."},
               {K::WaterExcavation, 15, "Water, excavation side", "Water, exc."},
               {K::Anchor, 6, "Anchor", "Anch."}};
    const auto depths = [&g](double gap) {
        std::vector<double> out;
        for (const MarkGroup& group : visibleMarks(g, gap))
            for (const SectionMark& m : group.marks) out.push_back(m.depth);
        return out;
    };
    EXPECT_EQ(depths(0), (std::vector<double>{6, 10, 15, 15, 30}));
    g.ShowWaterTables = false;
    g.ShowSupports = false;
    EXPECT_EQ(depths(0), (std::vector<double>{15}));
    g.ShowExcavation = false;
    EXPECT_TRUE(depths(0).empty());
}

TEST(TitleTest, TheCommonFactorJoinsTheUnits) {
    EXPECT_EQ(titleWithFactor("Bending Moment (in-kips)", "\u00d710\u00b3"),
              "Bending Moment (\u00d710\u00b3 in-kips)");
    EXPECT_EQ(titleWithFactor("Moment", "\u00d710\u00b3"), "Moment (\u00d710\u00b3)");
    EXPECT_EQ(titleWithFactor("Shear (kN)", ""), "Shear (kN)");
}

// A sans-serif font of 12 pixels as it measures, roughly.
GraphFonts modelFonts() {
    GraphFonts f;
    f.label.lineHeight = 14;
    f.label.width = [](const std::string& s) { return 7.0 * double(s.size()); };
    f.title = f.label;
    f.mark = f.label;
    return f;
}

PictureRequest requestFor(const TGraphPlot& g, int width, int height) {
    PictureRequest r;
    r.client = {0, 0, width, height};
    r.fonts = modelFonts();
    r.extents = dataExtents(g);
    r.current = r.extents;
    return r;
}

TEST(PictureLayoutTest, LegendInAFreeCornerElseBesideThePlot) {
    TGraphPlot g; // a depth graph: curves near the wall's zero line
    g.SetLineCount(L::Lines, 2);
    setPoints(g, L::Lines, 0, {{0, 0}, {1, 10}});
    setPoints(g, L::Lines, 1, {{0, 0}, {2, 10}});
    PictureRequest r = requestFor(g, 800, 500);
    r.legendWidth = 120;
    r.legendHeight = 40;
    const GraphPicture inside = layoutPicture(g, drawnCurves(g), r);
    ASSERT_TRUE(inside.hasLegend);
    EXPECT_FALSE(inside.legendOutside);
    EXPECT_GE(inside.legend.left, inside.plot.left);
    EXPECT_LE(inside.legend.right, inside.plot.right);
    // A curve through every corner: beside the plot, which makes room.
    setPoints(g, L::Lines, 0, {{0, 0}, {2, 10}, {0, 10}, {2, 0}});
    const GraphPicture beside = layoutPicture(g, drawnCurves(g), r);
    EXPECT_TRUE(beside.legendOutside);
    EXPECT_GT(beside.legend.left, beside.plot.right);
    EXPECT_LE(beside.legend.right, 800);
    EXPECT_LT(beside.plot.width(), inside.plot.width());
}

TEST(PictureLayoutTest, NarrowPanelsSetTheirTitlesOnTwoLines) {
    TGraphPlot g;
    g.ShowThree = true;
    g.XCaption = "Deflection (in)";
    g.XCaption2 = "Bending Moment (in-kips)";
    g.XCaption3 = "Shear (kips)";
    for (L list : {L::Lines, L::Lines2, L::Lines3}) {
        g.SetLineCount(list, 1);
        setPoints(g, list, 0, {{0, 0}, {400, 30}});
    }
    const GraphPicture wide = layoutPicture(g, drawnCurves(g), requestFor(g, 1600, 600));
    EXPECT_EQ(wide.xTitleLines, 1);
    const GraphPicture narrow = layoutPicture(g, drawnCurves(g), requestFor(g, 500, 400));
    EXPECT_EQ(narrow.xTitleLines, 2);
    EXPECT_EQ(narrow.xTitles[1], "Bending Moment\n(in-kips)");
    EXPECT_GT(narrow.plot.top, wide.plot.top); // the second line takes its room
    for (int i = 0; i < 3; ++i) EXPECT_GE(narrow.xScales[std::size_t(i)].ticks.size(), 3U);
    // Less than an inch: nothing but white.
    EXPECT_TRUE(layoutPicture(g, drawnCurves(g), requestFor(g, 95, 400)).tooSmall);
}

TEST(PictureLayoutTest, SoilColumnFromHalfAnInchToAnInch) {
    EXPECT_EQ(soilColumnWidth(300, 96), 48);
    EXPECT_EQ(soilColumnWidth(500, 96), 71);
    EXPECT_EQ(soilColumnWidth(2000, 96), 96);
}

} // namespace
} // namespace kelda::results
