#pragma once

// The shortest text that reads back as the same double, as the plot file
// writes its reals: byte for byte what std::to_chars(first, last, v) writes
// (no format, no precision), with a period and an "e" exponent whatever the
// locale. Most reals of the plot file are short decimals (three significant
// digits read from the input, or such values times an increment length), and
// for those a few arithmetic operations give the text; every other value goes
// to std::to_chars itself.

#include <charconv>
#include <cstddef>

namespace kelda::plot {

// The longest such text, "-2.2250738585072014e-308".
inline constexpr std::size_t kShortestRealLength = 24;

// std::to_chars(first, last, v), result and error included.
std::to_chars_result shortestReal(char* first, char* last, double v);

// The same text when the quick conversion settles it and it fits: the end of
// the text written; nullptr (and nothing written) otherwise.
char* quickShortestReal(char* first, char* last, double v);

} // namespace kelda::plot
