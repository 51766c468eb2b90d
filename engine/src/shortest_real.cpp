#include "shortest_real.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_text.h"

// Why one multiplication and one division settle most values.
//
// Take a normal a = |v| > 0 in the binade [2^b, 2^(b+1)) and e10 =
// floor(b log10 2), so that 10^e10 <= a < 10^(e10+2). Scaled by 10^n with
// n = 13 - e10, a lies in [10^13, 10^15): the integer part holds its first 14
// or 15 significant digits. With |n| <= 22 the power of ten is an exact
// double, so the scaled value x carries a single rounding, at most 1/16 in a
// number below 2^50.
//
// In a decade [10^p, 10^(p+1)) the decimals of at most 15 significant digits
// lie on the grid 10^(p-14), over four times the spacing of doubles there
// (below 10^(p+1) x 2^-52). So at most one of them reads back as a given
// double, even at a power of two, whose lower neighbour is nearer; and where
// two that read back would lie on either side of a power of ten, that power
// of ten, one digit long, reads back too. The shortest text of a, when it has
// at most 15 digits, is therefore the one decimal of that grid that reads
// back, with its trailing zeros dropped, and std::to_chars has no tie to break
// among digits. That decimal is within 10^15 x 2^-53 < 1/8 of the exact
// scaled value, so x rounded to the nearest integer m finds it.
//
// Whether m x 10^(-n) reads back as a is decided exactly: m (below 2^53) and
// 10^n are exact doubles, and one IEEE division or multiplication gives the
// double nearest to their quotient or product, ties to even, which is what
// reading the decimal text gives. When it does not read back (a value needing
// 16 or 17 digits, or an x near a half, where no candidate is close enough
// anyway) std::to_chars writes the value. Values too small or too large for an
// exact power of ten, subnormals, infinities and NaN go there as well. Below
// 1e-9 the scale stops at 10^22 and fewer digits are tried, on a coarser grid.
//
// The notation is then chosen as std::to_chars chooses it: fixed ("0.001",
// "1234", "0.00012") when it takes no more characters than scientific
// ("1e-04", "1e+05", "1.5e-07"), scientific otherwise. At and above 2^53,
// where every double is an integer, fixed notation shows the exact integer
// rather than the shortest digits padded with zeros ("123456789012345683968"
// for 1.2345678901234568e+20): those values are left to std::to_chars.

namespace kelda::plot {
namespace {

constexpr int kExactPowers = text::kExactPowers<double>;
constexpr const auto& kPowersOfTen = text::kPowersOfTen<double>;
using text::copyShort;
using text::kDigitPairs;
using text::kIntegerPowers;

constexpr double kTwoTo53 = 9007199254740992.0;

// The digits of s written so that they end at `end`.
void writeDigits(char* end, std::uint64_t s) {
    while (s >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (s % 100)], 2);
        s /= 100;
    }
    if (s >= 10) {
        std::memcpy(end - 2, &kDigitPairs[2 * s], 2);
    } else {
        end[-1] = static_cast<char>('0' + s);
    }
}

constexpr char kZeros[16] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};

// The quick conversion, inlined into both entry points.
inline char* quickText(char* first, char* last, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    const auto room = last - first;
    char* out = first;
    if (field == 0) {
        // Zero keeps its sign ("-0"); subnormals go to std::to_chars.
        if ((bits << 1) != 0 || room < (negative ? 2 : 1)) return nullptr;
        if (negative) *out++ = '-';
        *out++ = '0';
        return out;
    }
    // floor(b log10 2) for the binade 2^b of a normal value; infinities and
    // NaN (field 0x7ff) fall outside the range as well.
    const int e10 = ((field - 1023) * 78913) >> 18;
    if (e10 < -kExactPowers - 1 || e10 > 13 + kExactPowers) return nullptr;

    const double a = std::fabs(v);
    const int n = std::min(13 - e10, kExactPowers);
    const double x = n >= 0 ? a * kPowersOfTen[static_cast<std::size_t>(n)]
                            : a / kPowersOfTen[static_cast<std::size_t>(-n)];
    if (!(x < 1e15)) return nullptr;
    auto m = static_cast<std::uint64_t>(x + 0.5);
    const double units = static_cast<double>(m);
    const double back = n >= 0 ? units / kPowersOfTen[static_cast<std::size_t>(n)]
                               : units * kPowersOfTen[static_cast<std::size_t>(-n)];
    if (back != a) return nullptr;

    // a reads back from m x 10^exponent; its shortest digits are m without
    // its trailing zeros (at most 15 of them: m <= 10^15). The steps take no
    // branch: the number of digits changes from one value to the next, and
    // mispredicted jumps would cost more than the arithmetic.
    int exponent = -n;
    const auto dropZeros = [&](std::uint64_t power, int zeros) {
        const std::uint64_t q = m / power;
        const bool exact = q * power == m;
        m = exact ? q : m;
        exponent += exact ? zeros : 0;
    };
    dropZeros(100000000, 8);
    dropZeros(10000, 4);
    dropZeros(100, 2);
    dropZeros(10, 1);
    // The digit count from the bit length: the guess or one more.
    const int guess = ((64 - std::countl_zero(m)) * 1233) >> 12;
    const int count = guess + (m >= kIntegerPowers[static_cast<std::size_t>(guess)] ? 1 : 0);
    // a = d.ddd x 10^e; |e| < 100 here, so the exponent has two digits.
    const int e = exponent + count - 1;

    const int scientific = count + (count > 1 ? 1 : 0) + 4;
    int fixed = 0;
    if (e < 0) {
        fixed = count + 1 - e; // "0.00ddd"
    } else if (count > e + 1) {
        fixed = count + 1; // "dd.ddd"
    } else {
        fixed = e + 1; // "ddd000"
    }
    // Fixed notation thus has at most 3 zeros after the point or 5 before
    // it, all within kZeros.
    const bool useFixed = fixed <= scientific;
    if (useFixed && a >= kTwoTo53) return nullptr;
    const int length = (useFixed ? fixed : scientific) + (negative ? 1 : 0);
    if (room < length) return nullptr;

    std::array<char, 16> digits;
    writeDigits(digits.data() + count, m);
    const auto ucount = static_cast<std::size_t>(count);
    if (negative) *out++ = '-';
    if (!useFixed) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = copyShort(out, digits.data() + 1, ucount - 1);
        }
        *out++ = 'e';
        *out++ = e < 0 ? '-' : '+';
        const int magnitude = e < 0 ? -e : e;
        *out++ = static_cast<char>('0' + magnitude / 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    } else if (e < 0) {
        *out++ = '0';
        *out++ = '.';
        out = copyShort(out, kZeros, static_cast<std::size_t>(-e - 1));
        out = copyShort(out, digits.data(), ucount);
    } else if (count > e + 1) {
        const auto whole = static_cast<std::size_t>(e + 1);
        out = copyShort(out, digits.data(), whole);
        *out++ = '.';
        out = copyShort(out, digits.data() + whole, ucount - whole);
    } else {
        out = copyShort(out, digits.data(), ucount);
        out = copyShort(out, kZeros, static_cast<std::size_t>(e + 1 - count));
    }
    return out;
}

} // namespace

char* quickShortestReal(char* first, char* last, double v) {
    return quickText(first, last, v);
}

std::to_chars_result shortestReal(char* first, char* last, double v) {
    if (char* end = quickText(first, last, v)) return {end, std::errc()};
    return std::to_chars(first, last, v);
}

} // namespace kelda::plot
