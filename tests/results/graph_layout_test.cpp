// The plain rules of a graph picture: range rounding, ticks, unit templates,
// markers, layout rectangles, the pixel mapping and the zoom.
#include "kelda/results/graph_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelda::results {
namespace {

struct RangeCase {
    double lo, hi;
    double min, max;
};

class RoundedRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RoundedRange, RoundsOutwardToThePowerOfTenStep) {
    const RangeCase c = GetParam();
    const AxisRange r = roundedRange(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(r.min, c.min);
    EXPECT_DOUBLE_EQ(r.max, c.max);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedRange,
                         ::testing::Values(RangeCase{0, 37, 0, 40},   // step 10
                                           RangeCase{0, 29, 0, 29},   // step 1
                                           RangeCase{0, 310, 0, 400}, // step 100
                                           RangeCase{-20, 130, -20, 130}, RangeCase{-17.2, 128.4, -20, 130},
                                           RangeCase{0, 0, -0.01, 0.01}, // a single point at 0
                                           RangeCase{0, 0.3, 0, 0.3},    // 0.3 / 0.1 is not 2.999...
                                           RangeCase{-0.0042, 0, -0.005, 0},
                                           RangeCase{0, 1e6 + 1, 0, 1.1e6}));

TEST(RoundedRangeTest, ValuesThatAreNotNumbersGiveAUsableRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundedRange(nan, 3), (AxisRange{-1, 1}));
    EXPECT_EQ(roundedRange(0, inf), (AxisRange{-1, 1}));
}

TEST(PanelRangeTest, CoversEveryPointAndZeroWhetherShownOrNot) {
    TGraphPlot g;
    g.SetLineCount(LineList::Lines, 2);
    g.SetPointCount(LineList::Lines, 2);
    g.Line(LineList::Lines, 0).Points = {{5, 12}, {37, 20}};
    g.Line(LineList::Lines, 1).Points = {{-20, 3}, {-4, 29}};
    g.Line(LineList::Lines, 1).Shown = false;
    g.Line(LineList::Lines, 1).Active = false;
    const PanelRange r = panelRange(g.List(LineList::Lines));
    EXPECT_EQ(r.x, (AxisRange{-20, 40}));
    EXPECT_EQ(r.y, (AxisRange{0, 29}));
    // A point that is not a number is left out rather than spoiling the range.
    g.Line(LineList::Lines, 0).Points[0].X = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(panelRange(g.List(LineList::Lines)).x, (AxisRange{-20, 40}));
    EXPECT_EQ(panelRange({}).x, (AxisRange{-0.01, 0.01}));
}

struct StepCase {
    double raw, major;
};
class MajorStep : public ::testing::TestWithParam<StepCase> {};
TEST_P(MajorStep, IsOneTwoFiveOrTenTimesThePowerOfTen) {
    EXPECT_NEAR(majorStep(GetParam().raw), GetParam().major, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Cases, MajorStep,
                         ::testing::Values(StepCase{1.0, 1}, StepCase{1.99, 1}, StepCase{2.0, 2},
                                           StepCase{4.9, 2}, StepCase{5.0, 5}, StepCase{8.9, 5},
                                           StepCase{9.2, 10}, StepCase{0.034, 0.02}, StepCase{730, 500},
                                           StepCase{0, 0}));

TEST(AxisTicksTest, AreAlignedToZero) {
    // 600 pixels at 6h = 84 pixels: 7 intervals, raw step 150/7 = 21.4: major
    // 20, minor 4; -20 ... 130 gives indices -5 ... 32.
    const AxisTicks t = axisTicks({-20, 130}, 600, 84);
    ASSERT_TRUE(t.valid);
    EXPECT_DOUBLE_EQ(t.minor, 4);
    EXPECT_EQ(t.low, -5);
    EXPECT_EQ(t.high, 32);
    // A zoomed range that does not hold 0 counts from 0 to its far end.
    const AxisTicks z = axisTicks({40, 50}, 600, 84);
    ASSERT_TRUE(z.valid);
    EXPECT_EQ(z.low, 0);
    EXPECT_DOUBLE_EQ(z.high * z.minor, 50);
}

TEST(AxisTicksTest, AreOmittedWhenThePanelIsTooShortOrTheRangeEmpty) {
    EXPECT_FALSE(axisTicks({0, 100}, 83, 84).valid);
    EXPECT_FALSE(axisTicks({0, 0}, 600, 84).valid);
    EXPECT_FALSE(axisTicks({0, 100}, 600, 0).valid);
    EXPECT_FALSE(axisTicks({0, std::numeric_limits<double>::infinity()}, 600, 84).valid);
}

struct TemplateCase {
    const char* units;
    int system;
    const char* shown;
};
class UnitTemplate : public ::testing::TestWithParam<TemplateCase> {};
TEST_P(UnitTemplate, ExpandsInTheUnitsOfTheSystem) {
    EXPECT_EQ(expandUnitTemplate(GetParam().units, GetParam().system), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Cases, UnitTemplate,
                         ::testing::Values(TemplateCase{"F/L", 1, "lbs/in"}, TemplateCase{"F/L", 2, "kN/m"},
                                           TemplateCase{"F/L", 3, "F/L"},
                                           TemplateCase{"F/L2^3", 1, "lbs/ft^3"},
                                           TemplateCase{"L-F/Rad.", 1, "in-lbs/Rad."},
                                           TemplateCase{"F1/L1", 1, "kips/in"}, TemplateCase{"F2", 1, "tons"},
                                           TemplateCase{"L1", 2, "mm"}, TemplateCase{"L2", 2, "m"},
                                           TemplateCase{"", 1, ""}));

TEST(AxisTitleTest, AddsTheUnitsInParenthesesOnlyWhenThereAreAny) {
    EXPECT_EQ(axisTitle("Deflection", "L", 1), "Deflection (in)");
    EXPECT_EQ(axisTitle("Depth (ft)", "", 1), "Depth (ft)");
    EXPECT_EQ(generalNumber(12.5, 4), "12.5");
    EXPECT_EQ(generalNumber(-0.0, 4), "0");
    EXPECT_EQ(generalNumber(123456, 4), "1.235e+05");
    EXPECT_EQ(generalNumber(std::nan(""), 4), "0");
}

TEST(MarkerTest, EveryTwoIncrementsOnSevenPoints) {
    std::vector<int> at;
    for (int j = 0; j < 7; ++j)
        if (hasMarker(j, 2)) at.push_back(j);
    EXPECT_EQ(at, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_FALSE(hasMarker(0, 0));
}

TEST(MarkerTest, ShapesFollowTheCurveIndex) {
    // 96 per inch: a radius of 3 pixels.
    const auto down = markerOutline(0, 96, 96);
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(down[0], (std::pair<int, int>{0, 3})); // the corner pointing down
    EXPECT_EQ(down.front(), down.back());
    const auto square = markerOutline(1, 96, 96);
    ASSERT_EQ(square.size(), 5u);
    EXPECT_EQ(square[0], (std::pair<int, int>{2, -2}));
    const auto pentagon = markerOutline(4, 96, 96);
    ASSERT_EQ(pentagon.size(), 6u);
    EXPECT_EQ(pentagon[0], (std::pair<int, int>{0, -3})); // one corner straight up
}

TEST(LayoutTest, SinglePanelDepthPlotOnScreen) {
    TGraphPlot g; // XOnTop, no title
    const GraphGeometry l = layoutGraph(g, Surface::Screen, {0, 0, 800, 600}, 96, 96, 14);
    EXPECT_EQ(l.h, 14);
    // left = 2h + ppi/8 + h/8 = 28 + 12 + 1; right = 800 - 24 - 7.
    EXPECT_EQ(l.plot, (PixelRect{41, 41, 769, 569}));
    EXPECT_EQ(l.panelCount, 1);
    EXPECT_FALSE(l.tooSmall);
}

TEST(LayoutTest, TitleSoilColumnAndThreePanels) {
    TGraphPlot g;
    g.XOnTop = false;
    g.Title = "Wall 1";
    g.TitleAtTop = false;
    g.ShowLayers = true;
    g.ShowThree = true;
    g.SizeFont = 20;
    const GraphGeometry l = layoutGraph(g, Surface::Screen, {0, 0, 1000, 700}, 96, 96, 14);
    EXPECT_EQ(l.h, 28);
    // top = h/2 + ppi/4; bottom = 700 - 2h - 12 - 3 - h (title at the bottom).
    EXPECT_EQ(l.plot.top, 38);
    EXPECT_EQ(l.plot.bottom, 700 - 56 - 12 - 3 - 28);
    // The soil column takes an inch: from right + ppi/5 to the old right.
    EXPECT_EQ(l.plot.right, 1000 - 24 - 14 - 96);
    EXPECT_EQ(l.soilColumn, (PixelRect{l.plot.right + 19, l.plot.top, 1000 - 24 - 14, l.plot.bottom}));
    const int w = (l.plot.right - l.plot.left - 4 * 28 - 48) / 3;
    EXPECT_EQ(l.panels[0].width(), w);
    EXPECT_EQ(l.panels[1].left, l.panels[0].right + 2 * 28 + 24);
    EXPECT_EQ(l.panels[2].right, l.plot.right);
    // A saved picture keeps the inch, so that the band names fit as on screen.
    EXPECT_EQ(layoutGraph(g, Surface::Bitmap, {0, 0, 1000, 700}, 96, 96, 14).soilColumn, l.soilColumn);
}

TEST(LayoutTest, PageUsesTheMarginsAsItsAllowance) {
    TGraphPlot g;
    g.Title = "T";
    g.TitleAtTop = true;
    const GraphGeometry l = layoutGraph(g, Surface::Paper, {500, 500, 4600, 6100}, 600, 600, 88);
    EXPECT_EQ(l.plot.left, 500 + 176 + 75 + 11);
    EXPECT_EQ(l.plot.top, 500 + 176 + 75 + 11 + 150);
    EXPECT_EQ(l.plot.right, 4600);
    EXPECT_EQ(l.plot.bottom, 6100);
}

TEST(LayoutTest, ClientLessThanAnInchIsTooSmall) {
    TGraphPlot g;
    EXPECT_TRUE(layoutGraph(g, Surface::Screen, {0, 0, 95, 600}, 96, 96, 14).tooSmall);
    EXPECT_TRUE(layoutGraph(g, Surface::Screen, {0, 0, 600, 95}, 96, 96, 14).tooSmall);
    EXPECT_FALSE(layoutGraph(g, Surface::Screen, {0, 0, 96, 96}, 96, 96, 14).tooSmall);
}

TEST(MappingTest, DepthGrowsDownwardAndTheInverseReadsItBack) {
    const PixelRect r{100, 50, 600, 450};
    const AxisRange x{-20, 130}, y{0, 40};
    EXPECT_EQ(pixelX(r, x, -20), 100);
    EXPECT_EQ(pixelX(r, x, 130), 600);
    EXPECT_EQ(pixelX(r, x, 0), 100 + 67); // 20/150 * 500 = 66.7
    EXPECT_EQ(pixelY(r, y, 10, true), 150);
    EXPECT_EQ(pixelY(r, y, 10, false), 350);
    EXPECT_DOUBLE_EQ(dataX(r, x, 350), 55);
    EXPECT_DOUBLE_EQ(dataY(r, y, 150, true), 10);
    EXPECT_DOUBLE_EQ(dataY(r, y, 350, false), 10);
    // An empty range or rectangle maps to the edge instead of dividing by 0.
    EXPECT_EQ(pixelX(r, {3, 3}, 3), 100);
    EXPECT_DOUBLE_EQ(dataX({5, 5, 5, 9}, x, 5), -20);
}

struct ZoomCase {
    AxisRange full;
    double a, b;
    AxisRange zoomed;
};
class Zoom : public ::testing::TestWithParam<ZoomCase> {};
TEST_P(Zoom, KeepsATwentiethOfTheFullRange) {
    const ZoomCase c = GetParam();
    const AxisRange r = zoomAxis(c.full, c.a, c.b);
    EXPECT_NEAR(r.min, c.zoomed.min, 1e-12);
    EXPECT_NEAR(r.max, c.zoomed.max, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Cases, Zoom,
                         ::testing::Values(ZoomCase{{0, 100}, 10, 12, {8.5, 13.5}},
                                           ZoomCase{{0, 100}, 2, 0, {0, 5}},       // near the lower edge
                                           ZoomCase{{0, 100}, 99, 100, {95, 100}}, // near the upper edge
                                           ZoomCase{{0, 100}, 30, 60, {30, 60}},   // wide enough as selected
                                           ZoomCase{{-20, 130}, 80, 50, {50, 80}}));

TEST(ZoomOutTest, RightClickWidensAboutThePointInsideTheFullRange) {
    EXPECT_EQ(zoomOutAxis({40, 50}, {0, 100}, 90), (AxisRange{80, 100}));
    EXPECT_EQ(zoomOutAxis({40, 50}, {0, 100}, 45), (AxisRange{35, 55}));
    EXPECT_EQ(zoomOutAxis({0, 100}, {0, 100}, 3), (AxisRange{0, 100})); // already full
}

TEST(KeptZoomTest, AZoomStaysWhileItStillLooksAtTheData) {
    TGraphPlot g;
    g.SetLineCount(LineList::Lines, 1);
    g.Line(LineList::Lines, 0).Points = {{0, 0}, {30, 30}, {150, 60}};
    const PanelRange oldFull{{0, 100}, {0, 100}}, newFull{{0, 150}, {0, 60}};
    const auto& curves = g.List(LineList::Lines);
    EXPECT_EQ(keptZoom(oldFull, oldFull, newFull, curves), newFull); // not zoomed: the new whole
    const PanelRange detail{{20, 40}, {20, 40}};
    EXPECT_EQ(keptZoom(detail, oldFull, newFull, curves), detail); // (30, 30) is still in view
    const PanelRange empty{{50, 100}, {0, 20}};
    EXPECT_EQ(keptZoom(empty, oldFull, newFull, curves), newFull); // nothing left to see
}

} // namespace
} // namespace kelda::results
