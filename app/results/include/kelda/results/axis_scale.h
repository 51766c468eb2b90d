// The scale of one graph axis: where its labelled ticks stand and what they
// read, chosen so that a graph reads at any size, from a 3 x 2 in figure to a
// full page and on screen.
//
// The search is the extended Wilkinson labelling of Talbot, Lin and Hanrahan
// (2010), the method behind most plotting libraries' tick locators: every
// candidate step (1, 5, 2 and 2.5 times a power of ten — the steps an
// engineer reads without effort) and label count is scored for simplicity,
// coverage of the data and density, and a candidate whose labels, measured in
// the font that will draw them, would touch is refused. Labels are plain
// digits ("60 000", "0.0012", "−2.5") with the same number of decimals along
// an axis; numbers of more than six digits, or labels that cannot be set
// three to an axis, take a common factor ×10ⁿ that the axis title carries.
// No label is ever written in exponent form.
//
// Plain C++: the caller measures text (QFontMetricsF on the surface that
// draws), so the rules are checked without a display.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelda::results {

// Text measured in the font that draws it, in device pixels of the surface.
struct TextMeasure {
    std::function<double(const std::string& utf8)> width;
    double lineHeight = 0.0;
};

// How labels lie along an axis: side by side (a horizontal axis), where their
// widths must not touch, or stacked (a vertical axis with horizontal labels),
// where their heights must not.
enum class LabelFlow { SideBySide, Stacked };

// Loose: the axis range is widened to the outermost labels around the data
// (a graph as opened, a depth axis from the top of the wall to the first
// label at or below the tip). Exact: the range is kept as given and the
// labels fall inside it (a zoomed view).
enum class AxisEnds { Loose, Exact };

struct AxisScale {
    bool valid = false;
    double min = 0.0, max = 0.0; // the range of the axis
    double step = 0.0;           // between labelled ticks
    double minorStep = 0.0;      // unlabelled ticks between them
    std::vector<double> ticks;   // the labelled values, increasing
    std::vector<std::string> labels;
    // The common factor 10^exponent the labels are divided by (0: none);
    // factorText() is what the axis title adds ("×10⁶").
    int exponent = 0;
    // The labels are set in the measured font scaled by this (1, or less
    // when even the shortest labels did not fit at full size).
    double fontScale = 1.0;

    std::string factorText() const;
};

// The scale of an axis `pixels` long over the data lo ... hi. At least
// `minLabels` labelled ticks are placed whenever the axis has room for them
// in any form; ranges that are not finite, or zero-width, are widened to a
// usable one. `pixels` below 1 gives an invalid scale (nothing drawn).
// `lineSpacing` is the spacing wanted between labels in lines of the font
// (0: the graphs' own, six lines side by side and three and a half stacked).
AxisScale scaleAxis(double lo, double hi, double pixels, const TextMeasure& measure, LabelFlow flow,
                    AxisEnds ends, int minLabels = 3, double lineSpacing = 0.0);

// A tick label: `mantissa` x 10^`exponent` written with `decimals` decimals,
// a typographic minus, and digits grouped by three with a thin space when
// the integer part has five digits or more ("60 000") or the fraction five
// decimals or more ("0.000 05"). Exact: no binary rounding reaches the text.
std::string tickLabel(long long mantissa, int exponent, int decimals);

// "×10ⁿ" with superscript digits.
std::string powerOfTenText(int exponent);

// True when `step` is 1, 2, 2.5 or 5 times a power of ten (within rounding).
bool isRoundStep(double step);

} // namespace kelda::results
