#include "kelda/results/axis_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelda::results {

namespace {

// The steps in order of preference, as tenths of their power of ten: 1, 5, 2
// and 2.5 (Talbot's Q without 4 and 3, which engineers do not count in).
constexpr std::array<int, 4> kSteps{10, 50, 20, 25};
// Weights of simplicity, coverage, density and legibility (Talbot et al.).
constexpr double kSimplicity = 0.25, kCoverage = 0.2, kDensity = 0.5, kLegibility = 0.05;
// Beyond this many digits before or after the point a common factor is used.
constexpr int kMaxPlainDigits = 6;
// A label index must stay exact in a long long and in a double.
constexpr double kMaxIndex = 1.0e15;
// Values beyond this are taken as this: the drawing needs finite differences.
constexpr double kLargest = 1.0e300;

const char* const kMinus = "\u2212";
const char* const kThinSpace = "\u2009";

// Trailing zeros of a step's tenths: 10, 20 and 50 end in one, 25 in none.
int trailingZeros(int tenths) {
    return tenths % 10 == 0 ? 1 : 0;
}

double powerOfTen(int exponent) {
    return std::pow(10.0, exponent);
}

// One candidate: labels at i x step for i = first ... last, step = tenths x
// 10^(power - 1).
struct Candidate {
    int tenths = 10;
    int power = 0;
    long long first = 0, last = 0;
    double step = 0.0;
    double axisMin = 0.0, axisMax = 0.0; // the range the axis shows
    int count() const { return int(last - first + 1); }
    double lo() const { return double(first) * step; }
    double hi() const { return double(last) * step; }
};

// How labels are written: the factor 10^exponent taken out and the decimals.
struct LabelForm {
    int exponent = 0;
    int decimals = 0;
};

int integerDigits(double maxAbs) {
    return maxAbs >= 1.0 ? int(std::floor(std::log10(maxAbs))) + 1 : 1;
}

int decimalsFor(const Candidate& c, int exponent) {
    return std::max(0, -(c.power - 1 - exponent) - trailingZeros(c.tenths));
}

// Plain digits unless the labels need more than six digits before or after
// the point; then the factor that brings them to at most three before it, or
// to a step of at least 0.1.
LabelForm standardForm(const Candidate& c) {
    const double maxAbs = std::max(std::abs(c.lo()), std::abs(c.hi()));
    const int digits = integerDigits(maxAbs);
    LabelForm f;
    if (digits > kMaxPlainDigits) {
        f.exponent = 3 * ((digits - 1) / 3);
    } else if (decimalsFor(c, 0) > kMaxPlainDigits) {
        f.exponent = -3 * ((decimalsFor(c, 0) - 3 + 2) / 3);
    }
    f.decimals = decimalsFor(c, f.exponent);
    return f;
}

// The shortest labels a factor can give: the largest label below 1000, or a
// step of 1 to 999 for steps below 1. None when the plain labels are short
// already.
bool shortForm(const Candidate& c, LabelForm& f) {
    const double maxAbs = std::max(std::abs(c.lo()), std::abs(c.hi()));
    if (maxAbs >= 1000.0) {
        f.exponent = 3 * int(std::floor(std::log10(maxAbs) / 3.0));
    } else if (c.step < 1.0) {
        f.exponent = -3 * int(std::ceil(-std::log10(c.step) / 3.0 - 1e-9));
    } else {
        return false;
    }
    if (f.exponent == 0) return false;
    f.decimals = decimalsFor(c, f.exponent);
    return true;
}

std::vector<std::string> labelsOf(const Candidate& c, const LabelForm& f) {
    std::vector<std::string> labels;
    labels.reserve(std::size_t(c.count()));
    for (long long i = c.first; i <= c.last; ++i)
        labels.push_back(tickLabel(i * c.tenths, c.power - 1 - f.exponent, f.decimals));
    return labels;
}

// How a candidate's labels meet the ends of the axis: Loose and Exact as
// asked; Inner, the fallback of a loose axis too short for labels at its
// ends: the axis ends on the minor ticks around the data, the labels inside.
enum class Ends { Loose, Exact, Inner };

struct Axis {
    double lo, hi; // the data (Loose) or the fixed range (Exact)
    double pixels;
    Ends ends;
    LabelFlow flow;
    int minLabels;
    double target; // labels wanted
};

// Labels that keep a gap of half a line along a horizontal axis, or a
// sixth of a line between stacked labels.
bool legible(const Candidate& c, const std::vector<std::string>& labels, const TextMeasure& m, double scale,
             const Axis& a) {
    const double axisMin = c.axisMin;
    const double span = c.axisMax - c.axisMin;
    if (!(span > 0.0)) return false;
    const double height = m.lineHeight * scale;
    double previousPos = 0.0, previousHalf = 0.0;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const double value = double(c.first + static_cast<long long>(k)) * c.step;
        const double pos = (value - axisMin) / span * a.pixels;
        const double half = a.flow == LabelFlow::SideBySide ? m.width(labels[k]) * scale / 2.0 : height / 2.0;
        const double gap = a.flow == LabelFlow::SideBySide ? height / 2.0 : height / 6.0;
        if (k > 0 && pos - previousPos < previousHalf + half + gap) return false;
        previousPos = pos;
        previousHalf = half;
    }
    return true;
}

double score(const Candidate& c, int qIndex, const Axis& a) {
    const double axisMin = c.axisMin, axisMax = c.axisMax;
    const double range = a.hi - a.lo;
    const bool zero = c.first <= 0 && c.last >= 0;
    const double simplicity = 1.0 - double(qIndex) / double(kSteps.size() - 1) + (zero ? 1.0 : 0.0);
    const double coverage =
        1.0 - 0.5 * ((a.hi - c.hi()) * (a.hi - c.hi()) + (a.lo - c.lo()) * (a.lo - c.lo())) /
                  ((0.1 * range) * (0.1 * range));
    const double r = (c.count() - 1) / std::max(c.hi() - c.lo(), std::numeric_limits<double>::min());
    const double rt = (a.target - 1.0) / (axisMax - axisMin);
    const double density = 2.0 - std::max(r / rt, rt / r);
    return kSimplicity * simplicity + kCoverage * coverage + kDensity * density + kLegibility;
}

// The candidate of a step over the axis: the tightest labels around the data
// (Loose) or every label inside the range (Exact).
bool placeStep(int tenths, int power, const Axis& a, Candidate& c) {
    c.tenths = tenths;
    c.power = power;
    c.step = tenths * powerOfTen(power - 1);
    if (!(c.step > 0.0) || !std::isfinite(c.step)) return false;
    const double lo = a.lo / c.step, hi = a.hi / c.step;
    if (std::abs(lo) > kMaxIndex || std::abs(hi) > kMaxIndex) return false;
    // A data end within rounding of a label counts as on it.
    constexpr double eps = 1e-9;
    switch (a.ends) {
    case Ends::Loose:
        c.first = (long long)std::floor(lo + eps);
        c.last = (long long)std::ceil(hi - eps);
        c.axisMin = c.lo();
        c.axisMax = c.hi();
        break;
    case Ends::Exact:
        c.first = (long long)std::ceil(lo - eps);
        c.last = (long long)std::floor(hi + eps);
        c.axisMin = a.lo;
        c.axisMax = a.hi;
        break;
    case Ends::Inner: {
        const double minor = c.step / (tenths == 20 ? 4.0 : 5.0);
        c.axisMin = std::floor(a.lo / minor + eps) * minor;
        c.axisMax = std::ceil(a.hi / minor - eps) * minor;
        c.first = (long long)std::ceil(c.axisMin / c.step - eps);
        c.last = (long long)std::floor(c.axisMax / c.step + eps);
        break;
    }
    }
    // An axis that leaves most of its length empty tells the data poorly; a
    // step of a quarter to a half of the data always does better.
    if (c.axisMax - c.axisMin > 2.5 * (a.hi - a.lo)) return false;
    return c.count() >= a.minLabels && c.count() <= 200;
}

struct Choice {
    bool found = false;
    double score = -std::numeric_limits<double>::infinity();
    Candidate candidate;
    LabelForm form;
    std::vector<std::string> labels;
};

// Taking a factor out of labels that would read without one costs this much
// of a candidate's score: plain digits win whenever they fit as well.
constexpr double kFactorPenalty = 0.25;

// The best legible candidate, its labels in their standard form or, when
// those do not fit, with the factor that makes them shortest.
Choice search(const Axis& a, const TextMeasure& m, double scale) {
    Choice best;
    const double range = a.hi - a.lo;
    // Steps from a 200th of the range to the whole range.
    const int zLow = int(std::floor(std::log10(range / 200.0)));
    const int zHigh = int(std::ceil(std::log10(range))) + 1;
    for (int z = zLow; z <= zHigh; ++z) {
        for (std::size_t q = 0; q < kSteps.size(); ++q) {
            Candidate c;
            if (!placeStep(kSteps[q], z, a, c)) continue;
            const double s = score(c, int(q), a);
            if (s <= best.score) continue;
            LabelForm form = standardForm(c);
            std::vector<std::string> labels = labelsOf(c, form);
            if (legible(c, labels, m, scale, a)) {
                best = {true, s, c, form, std::move(labels)};
                continue;
            }
            if (s - kFactorPenalty <= best.score || !shortForm(c, form)) continue;
            labels = labelsOf(c, form);
            if (legible(c, labels, m, scale, a))
                best = {true, s - kFactorPenalty, c, form, std::move(labels)};
        }
    }
    return best;
}

AxisScale finish(const Choice& choice, double scale) {
    const Candidate& c = choice.candidate;
    AxisScale s;
    s.valid = true;
    s.step = c.step;
    s.min = c.axisMin;
    s.max = c.axisMax;
    // 1 and 5 divide in fifths, 2 in quarters (every 0.5), 2.5 in fifths.
    s.minorStep = c.step / (c.tenths == 20 ? 4.0 : 5.0);
    for (long long i = c.first; i <= c.last; ++i) s.ticks.push_back(double(i) * c.step);
    s.labels = choice.labels;
    s.exponent = choice.form.exponent;
    s.fontScale = scale;
    return s;
}

} // namespace

std::string AxisScale::factorText() const {
    return exponent == 0 ? std::string() : powerOfTenText(exponent);
}

std::string powerOfTenText(int exponent) {
    static const char* const superscripts[10] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                                 "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string text = "\u00d710";
    if (exponent < 0) text += "\u207b";
    const std::string digits = std::to_string(std::abs(exponent));
    for (char d : digits) text += superscripts[d - '0'];
    return text;
}

std::string tickLabel(long long mantissa, int exponent, int decimals) {
    const bool negative = mantissa < 0;
    std::string digits =
        std::to_string(negative ? -(unsigned long long)mantissa : (unsigned long long)mantissa);
    std::string whole, fraction;
    if (exponent >= 0) {
        whole = digits == "0" ? digits : digits + std::string(std::size_t(exponent), '0');
    } else {
        const std::size_t places = std::size_t(-exponent);
        if (digits.size() <= places) digits = std::string(places - digits.size() + 1, '0') + digits;
        whole = digits.substr(0, digits.size() - places);
        fraction = digits.substr(digits.size() - places);
    }
    // The digits cut off here are zeros: the decimals cover the step.
    fraction.resize(std::size_t(std::max(0, decimals)), '0');
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (negative && !zero) text = kMinus;
    if (whole.size() >= 5) {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0) text += kThinSpace;
            text += whole[i];
        }
    } else {
        text += whole;
    }
    if (!fraction.empty()) {
        text += '.';
        for (std::size_t i = 0; i < fraction.size(); ++i) {
            if (i > 0 && i % 3 == 0 && fraction.size() >= 5) text += kThinSpace;
            text += fraction[i];
        }
    }
    return text;
}

bool isRoundStep(double step) {
    if (!(step > 0.0) || !std::isfinite(step)) return false;
    const double mantissa = step / powerOfTen(int(std::floor(std::log10(step))));
    for (double q : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (std::abs(mantissa - q) < 1e-9 * q) return true;
    return false;
}

AxisScale scaleAxis(double lo, double hi, double pixels, const TextMeasure& measure, LabelFlow flow,
                    AxisEnds ends, int minLabels, double lineSpacing) {
    if (!(pixels >= 1.0) || !measure.width || !(measure.lineHeight > 0.0)) return {};
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = -1.0, hi = 1.0;
    if (lo > hi) std::swap(lo, hi);
    lo = std::clamp(lo, -kLargest, kLargest);
    hi = std::clamp(hi, -kLargest, kLargest);
    // A range too narrow for its magnitude to be divided is widened about it.
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    if (hi - lo <= magnitude * 1e-12) {
        const double half = magnitude > 0.0 ? magnitude * 0.01 : 1.0;
        lo -= half;
        hi += half;
    }
    Axis a{lo, hi, pixels, ends == AxisEnds::Loose ? Ends::Loose : Ends::Exact, flow, std::max(2, minLabels),
           0.0};
    const double lines = lineSpacing > 0.0 ? lineSpacing : flow == LabelFlow::SideBySide ? 6.0 : 3.5;
    const double spacing = measure.lineHeight * lines;
    a.target = std::clamp(pixels / spacing, double(a.minLabels), 30.0);

    // Full-size type first; a loose axis too short for labels at its ends
    // puts them inside before the type is made smaller.
    for (const double scale : {1.0, 0.85, 0.7}) {
        const Choice choice = search(a, measure, scale);
        if (choice.found) return finish(choice, scale);
        if (a.ends == Ends::Loose) {
            Axis inner = a;
            inner.ends = Ends::Inner;
            const Choice inside = search(inner, measure, scale);
            if (inside.found) return finish(inside, scale);
        }
    }
    // Nothing legible even in the smallest type: the coarsest step that still
    // gives the wanted labels, in their shortest form, in smaller type still.
    Choice last;
    const int zHigh = int(std::ceil(std::log10(hi - lo))) + 1;
    for (int z = zHigh; z >= zHigh - 4; --z) {
        for (std::size_t q = 0; q < kSteps.size(); ++q) {
            Candidate c;
            if (!placeStep(kSteps[q], z, a, c)) continue;
            if (last.found && c.step <= last.candidate.step) continue;
            LabelForm form = standardForm(c);
            shortForm(c, form);
            last = {true, 0.0, c, form, labelsOf(c, form)};
        }
    }
    if (!last.found) return {};
    return finish(last, 0.6);
}

} // namespace kelda::results
