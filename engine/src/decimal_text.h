#pragma once

// The pieces shared by the engine's number writers (the report's edit
// descriptors and the plot file's shortest reals): exact powers of ten,
// digit pairs, and moves of short texts of a fixed size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelda::text {

// The powers of ten that T holds exactly: 10^22 in a double, 10^27 in an
// x87 long double.
template <class T> constexpr int kExactPowers = std::numeric_limits<T>::digits >= 64 ? 27 : 22;

template <class T>
constexpr std::array<T, kExactPowers<T> + 1> kPowersOfTen = [] {
    std::array<T, kExactPowers<T> + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// 10^0 to 10^19, every power below 2^64.
constexpr std::array<std::uint64_t, 20> kIntegerPowers = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// "00" to "99": two digits for each division.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> p{};
    for (std::size_t i = 0; i < 100; ++i) {
        p[2 * i] = static_cast<char>('0' + i / 10);
        p[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return p;
}();

// Short texts are moved with at most two overlapping moves of a fixed size,
// which the compiler turns into register stores: a library call for every
// few characters of a line cost more than the characters.
constexpr std::size_t kShortMove = 16;

// Copies n <= kShortMove characters.
inline char* copyShort(char* out, const char* from, std::size_t n) {
    if (n >= 8) {
        std::memcpy(out, from, 8);
        std::memcpy(out + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(out, from, 2);
        std::memcpy(out + n - 2, from + n - 2, 2);
    } else if (n == 1) {
        *out = *from;
    }
    return out + n;
}

// Copies n characters, the short ones without a library call.
inline char* copyText(char* out, const char* from, std::size_t n) {
    if (n <= kShortMove) return copyShort(out, from, n);
    std::memcpy(out, from, n);
    return out + n;
}

// Writes n copies of c; the destination needs kShortMove characters of room
// whatever n is.
inline void fillShort(char* out, std::size_t n, char c) {
    if (n <= kShortMove) {
        std::memset(out, c, kShortMove); // a constant size: no library call
    } else {
        std::memset(out, c, n);
    }
}

} // namespace kelda::text
