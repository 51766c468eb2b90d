// The plot file's shortest real text against std::to_chars itself, over
// millions of doubles: the families the plot file writes (short decimals and
// their products and quotients by increment lengths) and every region where
// the quick conversion could go wrong (neighbours of decimals, powers of two
// and ten, the switch between fixed and scientific notation, the ends of the
// exponent range, large integers, subnormals, non-finite values).

#include "shortest_real.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelda::plot {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::string toChars(double v) {
    std::array<char, 40> text{};
    const auto r = std::to_chars(text.data(), text.data() + text.size(), v);
    return {text.data(), r.ptr};
}

std::string shortest(double v) {
    std::array<char, 40> text{};
    const auto r = shortestReal(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ec, std::errc());
    return {text.data(), r.ptr};
}

// Counts the doubles whose text differs from std::to_chars' and keeps the
// first few for the failure message.
class Comparison {
public:
    void check(double v) {
        ++checked_;
        std::array<char, 40> expected{};
        std::array<char, 40> actual{};
        const auto e = std::to_chars(expected.data(), expected.data() + expected.size(), v);
        const auto a = shortestReal(actual.data(), actual.data() + actual.size(), v);
        const std::string_view want(expected.data(), static_cast<std::size_t>(e.ptr - expected.data()));
        const std::string_view got(actual.data(), static_cast<std::size_t>(a.ptr - actual.data()));
        if (want == got && a.ec == e.ec) return;
        if (++mismatches_ <= 10) {
            std::array<char, 40> bits{};
            const auto b = std::to_chars(bits.data(), bits.data() + bits.size(), v, std::chars_format::hex);
            failures_ += std::string(bits.data(), b.ptr) + ": std::to_chars \"" + std::string(want) +
                         "\", shortestReal \"" + std::string(got) + "\"\n";
        }
    }
    void checkWithNeighbours(double v) {
        check(v);
        check(std::nextafter(v, kInf));
        check(std::nextafter(v, -kInf));
    }
    void expectNoMismatch(std::size_t atLeast) const {
        EXPECT_GE(checked_, atLeast);
        EXPECT_EQ(mismatches_, 0u) << "of " << checked_ << " values:\n" << failures_;
    }

private:
    std::size_t checked_ = 0;
    std::size_t mismatches_ = 0;
    std::string failures_;
};

// The double nearest to digits x 10^exponent, as reading its text gives it.
double decimal(std::uint64_t digits, int exponent) {
    const std::string text = std::to_string(digits) + 'e' + std::to_string(exponent);
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A random decimal of 1 to 7 significant digits.
std::uint64_t shortDigits(std::mt19937_64& rng, int count) {
    std::uint64_t low = 1;
    for (int i = 1; i < count; ++i) low *= 10;
    return std::uniform_int_distribution<std::uint64_t>(low, 10 * low - 1)(rng);
}

TEST(ShortestReal, ChoosesTheNotationAsToCharsDoes) {
    // Fewest characters, fixed on a tie in length.
    const std::vector<std::pair<double, std::string_view>> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.198, "0.198"},
        {-492.0, "-492"},
        {10000.0, "10000"},  // "1e+04" is as long
        {100000.0, "1e+05"}, // "100000" is longer
        {150000.0, "150000"},
        {1234500.0, "1234500"},
        {0.001, "0.001"}, // "1e-03" is as long
        {0.0001, "1e-04"},
        {0.00012, "0.00012"}, // "1.2e-04" is as long
        {1.5e-07, "1.5e-07"},
        {1e-22, "1e-22"},
        {6.02214076e23, "6.02214076e+23"},
        {1e23, "1e+23"},
        {123.456, "123.456"},
        // Past 2^53 fixed notation shows the exact integer.
        {123456789012345680000.0, "123456789012345683968"},
    };
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(shortest(v), text) << toChars(v);
        EXPECT_EQ(toChars(v), text);
    }
}

TEST(ShortestReal, QuickConversionSettlesShortDecimals) {
    // The point of the quick conversion: the short decimals of the plot file
    // never reach std::to_chars. Left to it are only values beyond the
    // exact powers of ten and integers past 2^53 written in fixed notation.
    std::mt19937_64 rng(7);
    std::size_t missed = 0;
    std::string first;
    for (int count = 1; count <= 7; ++count) {
        for (int exponent = -30; exponent <= 30; ++exponent) {
            for (int i = 0; i < 40; ++i) {
                const std::uint64_t digits = shortDigits(rng, count);
                const double v = (i % 2 ? -1.0 : 1.0) * decimal(digits, exponent);
                std::array<char, 40> text{};
                if (quickShortestReal(text.data(), text.data() + text.size(), v) != nullptr) continue;
                const int leading = exponent + count - 1;
                const bool largeFixed = std::fabs(v) >= 0x1p53 && toChars(v).find('e') == std::string::npos;
                if (exponent >= -22 && leading <= 35 && !largeFixed) {
                    if (missed++ == 0) first = toChars(v);
                }
            }
        }
    }
    EXPECT_EQ(missed, 0u) << "first: " << first;

    // A value needing 17 digits is not the quick conversion's to guess.
    std::array<char, 40> text{};
    EXPECT_EQ(quickShortestReal(text.data(), text.data() + text.size(), 0.1 + 0.2), nullptr);
    EXPECT_EQ(quickShortestReal(text.data(), text.data() + text.size(), 5e-324), nullptr);
}

TEST(ShortestReal, MatchesToCharsOnShortDecimalsAndTheirNeighbours) {
    std::mt19937_64 rng(11);
    Comparison c;
    for (int count = 1; count <= 7; ++count) {
        for (int exponent = -30 - count; exponent <= 30; ++exponent) {
            for (int i = 0; i < 300; ++i) {
                const double v = decimal(shortDigits(rng, count), exponent);
                c.checkWithNeighbours(i % 2 ? -v : v);
            }
        }
    }
    c.expectNoMismatch(7 * 61 * 300 * 3);
}

TEST(ShortestReal, MatchesToCharsOnIncrementMultiplesAndQuotients) {
    // p-y points are read-back values times or over increment lengths, and
    // stations lie at multiples of an increment.
    const std::array<double, 7> increments = {0.25, 0.3, 0.5, 1.0 / 3.0, 6.0, 12.0, 0.1};
    std::mt19937_64 rng(13);
    std::uniform_int_distribution<int> exponents(-8, 6);
    std::uniform_int_distribution<int> counts(1, 4);
    Comparison c;
    for (int i = 0; i < 60000; ++i) {
        const int count = counts(rng);
        const double v = decimal(shortDigits(rng, count), exponents(rng) - count + 1);
        for (double h : increments) {
            c.check(v * h);
            c.check(-v / h);
        }
    }
    for (double h : increments) {
        for (int k = -2000; k <= 2000; ++k) c.check(k * h);
    }
    c.expectNoMismatch(60000 * 14);
}

TEST(ShortestReal, MatchesToCharsOnPowersAndIntegers) {
    Comparison c;
    // Every power of two, subnormal ones included, and its neighbours: the
    // lower neighbour of a power of two is nearer than the upper one.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        c.checkWithNeighbours(p);
        c.checkWithNeighbours(-3 * p);
    }
    // Every power of ten a double reaches, and its neighbours.
    for (int e = -323; e <= 308; ++e) c.checkWithNeighbours(decimal(1, e));
    // Integers up to 2^60, of every bit length, and near 2^53 where the
    // notation stops showing shortest digits.
    std::mt19937_64 rng(17);
    for (int bitsLong = 1; bitsLong <= 60; ++bitsLong) {
        const std::uint64_t top = std::uint64_t{1} << (bitsLong - 1);
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t n = top | (rng() & (top - 1));
            c.check(static_cast<double>(n));
        }
    }
    for (std::int64_t k = -3000; k <= 3000; ++k) c.check(0x1p53 + static_cast<double>(k) * 2.0);
    for (int e = 15; e <= 22; ++e) {
        for (int count = 1; count <= 15; ++count) {
            for (int i = 0; i < 50; ++i)
                c.checkWithNeighbours(decimal(shortDigits(rng, count), e - count + 1));
        }
    }
    c.expectNoMismatch(60 * 2000);
}

TEST(ShortestReal, MatchesToCharsOnRandomBitsAndExtremes) {
    Comparison c;
    std::mt19937_64 rng(19);
    for (int i = 0; i < 1000000; ++i) c.check(std::bit_cast<double>(rng()));
    // Random significands over the exponents the quick conversion handles.
    std::uniform_int_distribution<int> binades(-80, 125);
    for (int i = 0; i < 500000; ++i)
        c.check(std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, binades(rng)));
    const std::array<double, 14> extremes = {0.0,
                                             -0.0,
                                             DBL_MIN,
                                             -DBL_MIN,
                                             DBL_TRUE_MIN,
                                             DBL_MAX,
                                             -DBL_MAX,
                                             kInf,
                                             -kInf,
                                             std::numeric_limits<double>::quiet_NaN(),
                                             -std::numeric_limits<double>::quiet_NaN(),
                                             DBL_EPSILON,
                                             1.0 - DBL_EPSILON / 2,
                                             9.999999999999999e22};
    for (double v : extremes) c.checkWithNeighbours(v);
    c.expectNoMismatch(1500000);
}

TEST(ShortestReal, ReportsAShortBufferAsToCharsDoes) {
    for (double v : {0.0, -0.0, 0.198, -492.0, 1.5e-07, 1e23, 0.1 + 0.2, -5e-324}) {
        const std::string full = toChars(v);
        for (std::size_t room = 0; room <= full.size(); ++room) {
            std::array<char, 40> expected{};
            std::array<char, 40> actual{};
            const auto e = std::to_chars(expected.data(), expected.data() + room, v);
            const auto a = shortestReal(actual.data(), actual.data() + room, v);
            EXPECT_EQ(a.ec, e.ec) << full << " in " << room;
            EXPECT_EQ(a.ptr - actual.data(), e.ptr - expected.data()) << full << " in " << room;
            if (a.ec == std::errc()) {
                EXPECT_EQ(std::string_view(actual.data(), room), full);
            }
        }
    }
}

} // namespace
} // namespace kelda::plot
