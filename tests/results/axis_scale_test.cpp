// The scale of a graph axis: labelled ticks at round steps, at least three
// to an axis, never touching, never in exponent form — checked over thousands
// of random ranges (tiny, huge, negative, zero-width, zoomed) and axis lengths
// from a 3 x 2 in figure's panel to a full page, and on a few cases whose
// labels are known.
#include "kelda/results/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace kelda::results {
namespace {

// A sans-serif font as it measures: digits and the point about 0.55 em, the
// thin space 0.2 em, the minus 0.84 em; the line 1.17 em.
TextMeasure fontOf(double pixelsPerEm) {
    TextMeasure m;
    m.lineHeight = 1.17 * pixelsPerEm;
    m.width = [pixelsPerEm](const std::string& s) {
        double w = 0.0;
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (s.compare(i, 3, "\u2009") == 0) {
                w += 0.2;
                i += 3;
            } else if (s.compare(i, 3, "\u2212") == 0) {
                w += 0.84;
                i += 3;
            } else {
                w += c == '.' ? 0.32 : 0.64;
                i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            }
        }
        return w * pixelsPerEm;
    };
    return m;
}

// The label read back as a number, the factor applied.
double valueOf(const std::string& label, int exponent) {
    std::string plain;
    for (std::size_t i = 0; i < label.size();) {
        if (label.compare(i, 3, "\u2009") == 0) {
            i += 3;
        } else if (label.compare(i, 3, "\u2212") == 0) {
            plain += '-';
            i += 3;
        } else {
            plain += label[i++];
        }
    }
    return std::stod(plain) * std::pow(10.0, exponent);
}

// Every promise of a scale, stated once and checked for every case.
void expectReadable(const AxisScale& s, double lo, double hi, double pixels, const TextMeasure& m,
                    LabelFlow flow, AxisEnds ends, const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_TRUE(s.valid);
    ASSERT_GE(s.ticks.size(), 3u);
    ASSERT_EQ(s.labels.size(), s.ticks.size());
    EXPECT_TRUE(isRoundStep(s.step)) << s.step;
    EXPECT_GE(s.fontScale, 0.7);
    if (ends == AxisEnds::Loose) {
        EXPECT_LE(s.min, std::min(lo, hi) + 1e-9 * std::abs(hi - lo));
        EXPECT_GE(s.max, std::max(lo, hi) - 1e-9 * std::abs(hi - lo));
        // The ends are labels, or, on an axis too short for that, minor ticks.
        EXPECT_NEAR(std::remainder(s.min, s.minorStep), 0.0, 1e-9 * s.step);
        EXPECT_NEAR(std::remainder(s.max, s.minorStep), 0.0, 1e-9 * s.step);
        EXPECT_LT(s.ticks.front() - s.min, s.step);
        EXPECT_LT(s.max - s.ticks.back(), s.step);
    }
    const double span = s.max - s.min;
    double previousPos = 0.0, previousHalf = 0.0;
    for (std::size_t k = 0; k < s.ticks.size(); ++k) {
        const std::string& label = s.labels[k];
        EXPECT_EQ(label.find_first_of("eE"), std::string::npos) << label;
        EXPECT_NEAR(valueOf(label, s.exponent), s.ticks[k], 1e-6 * s.step) << label;
        EXPECT_GE(s.ticks[k], s.min - 1e-9 * span);
        EXPECT_LE(s.ticks[k], s.max + 1e-9 * span);
        const double pos = (s.ticks[k] - s.min) / span * pixels;
        const double half =
            flow == LabelFlow::SideBySide ? m.width(label) * s.fontScale / 2 : m.lineHeight * s.fontScale / 2;
        if (k > 0) {
            EXPECT_GT(pos - previousPos, previousHalf + half) << label << " touches its neighbour";
        }
        previousPos = pos;
        previousHalf = half;
    }
}

std::string describe(double lo, double hi, double pixels) {
    return "range " + std::to_string(lo) + " ... " + std::to_string(hi) + " (" + std::to_string(lo) +
           ") over " + std::to_string(pixels) + " px";
}

TEST(AxisScaleProperty, ValueAxesOfEveryFigureSizeReadAtAGlance) {
    std::mt19937_64 random(20130408);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 4000; ++n) {
        // A data extent from 1e-9 to 1e9 in size, of either sign or both,
        // with 0 in it as a value axis always has; every 20th is a single value.
        const double magnitude = std::pow(10.0, -9.0 + 18.0 * unit(random));
        const double a = magnitude * (unit(random) * 2.0 - 1.0);
        const double b = n % 20 == 0 ? a : magnitude * (unit(random) * 2.0 - 1.0);
        const double lo = std::min({a, b, 0.0}), hi = std::max({a, b, 0.0});
        // A horizontal axis from a panel of a 3 x 2 in figure (0.55 in) to a
        // full page (10 in), at 72 to 300 dpi, in type of 6.5 to 10 pt.
        const double inches = 0.55 + 9.45 * unit(random) * unit(random);
        const double dpi = 72.0 + 228.0 * unit(random);
        const double points = inches < 1.0 ? 6.5 : 6.5 + 3.5 * unit(random);
        const TextMeasure m = fontOf(points * dpi / 72.0);
        const double pixels = inches * dpi;
        const AxisScale s = scaleAxis(lo, hi, pixels, m, LabelFlow::SideBySide, AxisEnds::Loose);
        expectReadable(s, lo, hi, pixels, m, LabelFlow::SideBySide, AxisEnds::Loose,
                       describe(lo, hi, pixels));
        if (HasFatalFailure()) return;
    }
}

TEST(AxisScaleProperty, DepthAxesStackTheirLabels) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 2000; ++n) {
        const double tip = std::pow(10.0, -1.0 + 4.0 * unit(random)); // 0.1 to 1000 ft or m
        const double inches = 1.2 + 8.8 * unit(random);
        const double dpi = 72.0 + 228.0 * unit(random);
        const TextMeasure m = fontOf((6.5 + 3.5 * unit(random)) * dpi / 72.0);
        const double pixels = inches * dpi;
        const AxisScale s = scaleAxis(0.0, tip, pixels, m, LabelFlow::Stacked, AxisEnds::Loose);
        expectReadable(s, 0.0, tip, pixels, m, LabelFlow::Stacked, AxisEnds::Loose, describe(0, tip, pixels));
        if (HasFatalFailure()) return;
        // From the top of the wall to the first label at or below the tip.
        EXPECT_EQ(s.min, 0.0);
        EXPECT_LT(s.max - s.step, tip);
    }
}

TEST(AxisScaleProperty, ZoomedViewsDownToAMillionthOfTheRange) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 3000; ++n) {
        const double full = std::pow(10.0, -6.0 + 12.0 * unit(random));
        const double fullLo = -full * unit(random);
        const double width = full * std::pow(10.0, -6.0 * unit(random));
        const double lo = fullLo + (full - width) * unit(random), hi = lo + width;
        // A graph window on screen: 3 to 12 in at 96 dpi in 9 pt type.
        const TextMeasure m = fontOf(9.0 * 96.0 / 72.0);
        const double pixels = 96.0 * (3.0 + 9.0 * unit(random));
        const LabelFlow flow = n % 2 == 0 ? LabelFlow::SideBySide : LabelFlow::Stacked;
        const AxisScale s = scaleAxis(lo, hi, pixels, m, flow, AxisEnds::Exact);
        expectReadable(s, lo, hi, pixels, m, flow, AxisEnds::Exact, describe(lo, hi, pixels));
        if (HasFatalFailure()) return;
        EXPECT_EQ(s.min, lo);
        EXPECT_EQ(s.max, hi);
    }
}

struct LabelCase {
    double lo, hi, inches;
    const char* labels; // joined by " | "
    int exponent;
};

class KnownScale : public ::testing::TestWithParam<LabelCase> {};

TEST_P(KnownScale, ReadsAsAnEngineerWritesIt) {
    const LabelCase c = GetParam();
    const TextMeasure m = fontOf(9.0 * 150.0 / 72.0);
    const AxisScale s = scaleAxis(c.lo, c.hi, c.inches * 150.0, m, LabelFlow::SideBySide, AxisEnds::Loose);
    std::string joined;
    for (const std::string& l : s.labels) joined += (joined.empty() ? "" : " | ") + l;
    EXPECT_EQ(joined, c.labels);
    EXPECT_EQ(s.exponent, c.exponent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownScale,
    ::testing::Values(
        // The moment panel of a 6 x 4 in three-panel figure: 0 ... 397 in-kips.
        LabelCase{0, 397, 1.4, "0 | 200 | 400", 0},
        // Grouped digits where long, a minus that reads as one.
        LabelCase{-61000, 0, 4, "\u221275\u2009000 | \u221250\u2009000 | \u221225\u2009000 | 0", 0},
        LabelCase{0, 0.0011, 4, "0.0000 | 0.0002 | 0.0004 | 0.0006 | 0.0008 | 0.0010 | 0.0012", 0},
        // Beyond six digits the factor goes to the axis title.
        LabelCase{0, 2.4e7, 4, "0 | 5 | 10 | 15 | 20 | 25", 6},
        // A narrow panel: the plain labels do not fit three to the axis.
        LabelCase{-0.0021, 0.0081, 0.6, "\u221210 | 0 | 10", -3}));

TEST(AxisScaleTest, NothingToDrawAndRangesThatAreNotNumbers) {
    const TextMeasure m = fontOf(12);
    EXPECT_FALSE(scaleAxis(0, 10, 0.5, m, LabelFlow::SideBySide, AxisEnds::Loose).valid);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const AxisScale s = scaleAxis(nan, 3, 400, m, LabelFlow::SideBySide, AxisEnds::Loose);
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.min, -1.0);
    EXPECT_EQ(s.max, 1.0);
    const AxisScale zero = scaleAxis(0, 0, 400, m, LabelFlow::SideBySide, AxisEnds::Loose);
    EXPECT_EQ(zero.min, -1.0);
    EXPECT_EQ(zero.max, 1.0);
}

TEST(TickLabelTest, ExactDigitsGroupsAndMinus) {
    EXPECT_EQ(tickLabel(25, -1, 1), "2.5");
    EXPECT_EQ(tickLabel(-25, -1, 1), "\u22122.5");
    EXPECT_EQ(tickLabel(0, -3, 3), "0.000");
    EXPECT_EQ(tickLabel(-0, 2, 0), "0");
    EXPECT_EQ(tickLabel(12, -4, 4), "0.0012");
    EXPECT_EQ(tickLabel(5, -5, 5), "0.000\u200905");
    EXPECT_EQ(tickLabel(60, 3, 0), "60\u2009000");
    EXPECT_EQ(tickLabel(6, 3, 0), "6000");
    EXPECT_EQ(tickLabel(10, -1, 0), "1"); // 1.0 at a step of 1
    EXPECT_EQ(powerOfTenText(-6), "\u00d710\u207b\u2076");
    EXPECT_EQ(powerOfTenText(12), "\u00d710\u00b9\u00b2");
}

} // namespace
} // namespace kelda::results
