// The plain rules shared by a graph picture and its window: unit templates,
// the pixel mapping and the zoom.
#include "kelda/results/graph_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelda::results {
namespace {

// One unit template case: the template text, the unit system number and the text expected. System
// 3 leaves a template as written.
struct TemplateCase {
    const char* units;
    int system;
    const char* shown;
};
class UnitTemplate : public ::testing::TestWithParam<TemplateCase> {};
// Each F or L becomes the system's force or length unit, and a digit after it picks another unit
// of the same kind. In system 1, "F/L2^3" reads "lbs/ft^3" and "F1/L1" reads "kips/in". Other
// characters pass through, and an empty template stays empty.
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

// generalNumber keeps four significant digits here, so 123456 switches to exponent form as
// 1.235e+05, while negative zero and NaN both print as 0.
TEST(AxisTitleTest, AddsTheUnitsInParenthesesOnlyWhenThereAreAny) {
    EXPECT_EQ(axisTitle("Deflection", "L", 1), "Deflection (in)");
    EXPECT_EQ(axisTitle("Depth (ft)", "", 1), "Depth (ft)");
    EXPECT_EQ(generalNumber(12.5, 4), "12.5");
    EXPECT_EQ(generalNumber(-0.0, 4), "0");
    EXPECT_EQ(generalNumber(123456, 4), "1.235e+05");
    EXPECT_EQ(generalNumber(std::nan(""), 4), "0");
}

// The rectangle spans 500 pixels across for 150 units and 400 pixels down for 40 units. Depth 10
// is a quarter of the way, so it maps to 50 + 100 = 150 when depth grows downward and to 450 - 100
// = 350 otherwise. Pixel 350 reads back as -20 + 250 / 500 * 150 = 55.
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
    // A rectangle of zero width gives back the range's minimum, -20, instead of dividing by its
    // width.
    EXPECT_DOUBLE_EQ(dataX({5, 5, 5, 9}, x, 5), -20);
}

struct ZoomCase {
    AxisRange full;
    double a, b;
    AxisRange zoomed;
};
class Zoom : public ::testing::TestWithParam<ZoomCase> {};
// The two picked values are put in order, and a span under a millionth of the full range is
// widened to that size about the pick. For 0..100 that is 1e-4, centred on 50 as 50 ± 5e-5, and
// moved inside the range at either end, so a pick at 0 gives 0..1e-4.
TEST_P(Zoom, KeepsAMillionthOfTheFullRange) {
    const ZoomCase c = GetParam();
    const AxisRange r = zoomAxis(c.full, c.a, c.b);
    EXPECT_NEAR(r.min, c.zoomed.min, 1e-12);
    EXPECT_NEAR(r.max, c.zoomed.max, 1e-12);
}
// Down to a millionth of the range: the initial slope of a p-y curve
// plotted over metres of deflection can be read.
INSTANTIATE_TEST_SUITE_P(Cases, Zoom,
                         ::testing::Values(ZoomCase{{0, 100}, 10, 12, {10, 12}},
                                           ZoomCase{{-3, 3}, 0.001, 0.002, {0.001, 0.002}},
                                           ZoomCase{{0, 100}, 50, 50, {50 - 5e-5, 50 + 5e-5}}, // a millionth
                                           ZoomCase{{0, 100}, 0, 0, {0, 1e-4}},                // moved inside
                                           ZoomCase{{0, 100}, 100, 100, {100 - 1e-4, 100}},
                                           ZoomCase{{-20, 130}, 80, 50, {50, 80}}));

// The width doubles about the clicked value: 40..50 about 45 becomes 35..55, and about 90 it
// becomes 80..100. A view already at the full range stays as it is.
TEST(ZoomOutTest, RightClickWidensAboutThePointInsideTheFullRange) {
    EXPECT_EQ(zoomOutAxis({40, 50}, {0, 100}, 90), (AxisRange{80, 100}));
    EXPECT_EQ(zoomOutAxis({40, 50}, {0, 100}, 45), (AxisRange{35, 55}));
    EXPECT_EQ(zoomOutAxis({0, 100}, {0, 100}, 3), (AxisRange{0, 100})); // already full
}

// keptZoom keeps the current view only while it is zoomed and some curve point lies inside it. The
// old full view, and a view of 50..100 by 0..20 that none of the three points reach, both give the
// new full range.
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
