#include "line_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "decimal_text.h"

// The notation is that of Fortran formatted output, and the formatter follows
// the Fortran rules exactly (checked line by line against gfortran by
// tests/format). One deliberate difference: Fortran ignores blanks inside a
// format, so "I2 2X" would read as I22 and X; here a blank ends an item, as
// the report layouts are written with blanks between items.
//
//
//  * Numbers go through std::to_chars, which rounds the exact binary value to
//    nearest with ties to even, as the Fortran runtime does, and which never
//    depends on the process locale (a GUI host may set a decimal comma).
//  * The sign of a negative value that rounds to zero, and of a negative
//    zero, is kept: F7.3 writes " -0.000", E10.3 writes "-0.000E+00".
//  * Fw.d writes the "0" before the decimal point only when the field has
//    room for it (F4.3 of 0.5 is ".500"); with d = 0 the "0" is never
//    dropped (F2.0 of -0.4 does not fit).
//  * Ew.d likewise drops the leading "0" of "0.ddd" only when needed; an
//    exponent of three digits replaces the letter ("0.123+100"), and one of
//    four or more digits does not fit at all.
//  * Inf and NaN are written as "Infinity", "-Infinity", "Inf", "-Inf" or
//    "NaN", whichever fits, right-aligned.
//  * nX only moves the position: the blanks are written when something
//    follows on the same line, so blanks skipped at the end of a line are not
//    written (a literal keeps its own trailing blanks).
//  * Control stops at the first data item that has no value left (literals,
//    X and / before it are processed). When values remain at the end of the
//    layout the line ends and control reverts to the last top-level group,
//    with its repeat count, or to the beginning when there is no group.

namespace kelda::layout {
namespace {

using text::copyText;
using text::fillShort;
using text::kDigitPairs;
using text::kExactPowers;
using text::kIntegerPowers;
using text::kPowersOfTen;
using text::kShortMove;

// The text of one write: in place up to a size that holds the lines of any
// report block, on the heap only beyond it, so that writing a line does not
// allocate. It offers the few string operations the edit descriptors use
// (std::string offers the same, for format() and the single edits).
class LineBuffer {
public:
    void push_back(char c) {
        if (more_.empty() && size_ < kRoom) {
            room_[size_++] = c;
        } else {
            spill().push_back(c);
        }
    }
    void append(std::size_t n, char c) {
        if (more_.empty() && n + kShortMove <= kRoom - size_) {
            fillShort(room_ + size_, n, c);
            size_ += n;
        } else {
            spill().append(n, c);
        }
    }
    void append(std::string_view text) {
        if (more_.empty() && text.size() + kShortMove <= kRoom - size_) {
            copyText(room_ + size_, text.data(), text.size());
            size_ += text.size();
        } else {
            spill().append(text);
        }
    }
    [[nodiscard]] bool empty() const { return view().empty(); }
    [[nodiscard]] char back() const { return view().back(); }
    [[nodiscard]] std::string_view view() const {
        return more_.empty() ? std::string_view(room_, size_) : std::string_view(more_);
    }

private:
    static constexpr std::size_t kRoom = 2048;

    std::string& spill() {
        if (more_.empty()) more_.assign(room_, size_);
        return more_;
    }

    char room_[kRoom];
    std::size_t size_ = 0;
    std::string more_;
};

// ---------------------------------------------------------------------------
// Edit descriptors appended to a line under construction.

// Buffer for one number as std::to_chars writes it. Wider fields fall back to
// a heap buffer (a report never uses them; the public edit functions accept
// any width).
constexpr std::size_t kNumberBuffer = 128;

template <class Out> void appendStars(Out& out, int w) {
    if (w > 0) out.append(static_cast<std::size_t>(w), '*');
}

template <class Out> void appendRight(Out& out, int w, std::string_view text) {
    const auto len = static_cast<int>(text.size());
    if (len > w) {
        appendStars(out, w);
        return;
    }
    out.append(static_cast<std::size_t>(w - len), ' ');
    out.append(text);
}

template <class Out> void appendNonFinite(Out& out, double v, int w) {
    if (std::isnan(v)) {
        appendRight(out, w, "NaN");
        return;
    }
    const bool neg = std::signbit(v);
    if (neg) {
        appendRight(out, w, w >= 9 ? "-Infinity" : "-Inf");
    } else {
        appendRight(out, w, w >= 8 ? "Infinity" : "Inf");
    }
}

// Calls fn with std::to_chars' text of `a` (>= 0) in the given format:
// "12.345" or, with precision 0, "12" for fixed; "1.2345e+06" for scientific.
template <class Fn>
void withDigits(double a, std::chars_format fmt, int precision, std::size_t need, Fn&& fn) {
    std::array<char, kNumberBuffer> small{};
    if (need <= small.size()) {
        auto r = std::to_chars(small.data(), small.data() + small.size(), a, fmt, precision);
        fn(std::string_view(small.data(), static_cast<std::size_t>(r.ptr - small.data())));
        return;
    }
    std::vector<char> big(need);
    auto r = std::to_chars(big.data(), big.data() + big.size(), a, fmt, precision);
    fn(std::string_view(big.data(), static_cast<std::size_t>(r.ptr - big.data())));
}

// The decimal rounding of a double to a few digits without the exact
// expansion of its binary value. The value is scaled by a power of ten,
// exact in the arithmetic used (10^22 in double, 10^27 in extended
// precision), so the scaled value carries one rounding, a relative error of
// at most one unit in its last place. Its integer part and the side of the
// half on which its fraction lies are therefore those of the exact value,
// except when the fraction is within that error of one half: such near-ties
// (and exact ties, which round to even) are tried again in extended
// precision and then go to the exact conversion, as do values beyond the
// power table. The text is the one std::to_chars gives with the precision,
// byte for byte. Double arithmetic settles almost every field of a report;
// near a tie, or with many digits, extended precision settles most of the rest.
constexpr int kQuickDigits = 15;

// a x 10^n with one rounding; |n| within the table.
template <class T> T scaled(double a, int n) {
    return n >= 0 ? static_cast<T>(a) * kPowersOfTen<T>[static_cast<std::size_t>(n)]
                  : static_cast<T>(a) / kPowersOfTen<T>[static_cast<std::size_t>(-n)];
}

// x (0 <= x < 10^16) rounded to the nearest integer, unless x lies too near
// a half to tell.
template <class T> bool roundScaled(T x, std::uint64_t& m) {
    const auto whole = static_cast<std::uint64_t>(x); // truncation, exact
    const T fraction = x - static_cast<T>(whole);
    const T error = x * std::numeric_limits<T>::epsilon() * 4;
    if (std::fabs(fraction - T(0.5)) <= error) return false;
    m = whole + (fraction > T(0.5) ? 1 : 0);
    return true;
}

// The last `count` digits of m, leading zeros included.
char* writeDigits(char* out, std::uint64_t m, int count) {
    int i = count;
    for (; i >= 2; i -= 2) {
        std::memcpy(out + i - 2, &kDigitPairs[static_cast<std::size_t>(2 * (m % 100))], 2);
        m /= 100;
    }
    if (i == 1) out[0] = static_cast<char>('0' + m % 10);
    return out + count;
}

// a >= 0 times 10^d rounded to an integer below 10^15.
template <class T> bool fixedUnits(double a, int d, std::uint64_t& m) {
    if (d > kExactPowers<T>) return false;
    const T x = scaled<T>(a, d);
    if (!(x < static_cast<T>(kIntegerPowers[kQuickDigits]))) return false;
    return roundScaled(x, m);
}

// std::to_chars(a, fixed, d) for a >= 0 when the quick rounding decides it.
bool quickFixed(double a, int d, char* text, std::size_t& length) {
    if (d > kQuickDigits) return false;
    std::uint64_t m = 0;
    if (!fixedUnits<double>(a, d, m) && !fixedUnits<long double>(a, d, m)) return false;
    const std::uint64_t unit = kIntegerPowers[static_cast<std::size_t>(d)];
    std::uint64_t whole = m / unit;
    int wholeDigits = 1;
    while (wholeDigits <= kQuickDigits && whole >= kIntegerPowers[static_cast<std::size_t>(wholeDigits)])
        ++wholeDigits;
    char* out = writeDigits(text, whole, wholeDigits);
    if (d > 0) {
        *out++ = '.';
        out = writeDigits(out, m % unit, d);
    }
    length = static_cast<std::size_t>(out - text);
    return true;
}

// The d significant digits of a normal a > 0 as an integer m in
// [10^(d-1), 10^d), with a = m x 10^(e10 - d + 1) after rounding.
template <class T> bool scientificDigits(double a, int d, std::uint64_t& m, int& e10) {
    // a in [2^b, 2^(b+1)) for its biased exponent field b + 1023;
    // floor(b log10 2) is the decimal exponent of a, or one less.
    const int b = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    e10 = (b * 78913) >> 18;
    int n = d - 1 - e10;
    if (n > kExactPowers<T> || n < -kExactPowers<T>) return false;
    T x = scaled<T>(a, n);
    if (x >= static_cast<T>(kIntegerPowers[static_cast<std::size_t>(d)])) {
        // One decade more. Where the scaled value sits within its rounding
        // error of 10^d either way, both roads round to 10^(d-1) of the
        // higher decade.
        ++e10;
        if (--n < -kExactPowers<T>) return false;
        x = scaled<T>(a, n);
    }
    if (!roundScaled(x, m)) return false;
    if (m == kIntegerPowers[static_cast<std::size_t>(d)]) {
        // 9.995 -> 10.00: one more leading digit.
        m = kIntegerPowers[static_cast<std::size_t>(d - 1)];
        ++e10;
    }
    return true;
}

// The d significant digits of a normal a > 0 and its decimal exponent, as
// std::to_chars(a, scientific, d - 1) gives them, when the quick rounding
// decides them.
bool quickScientific(double a, int d, std::uint64_t& m, int& e10) {
    if (d > kQuickDigits ||
        !(a >= std::numeric_limits<double>::min() && a <= std::numeric_limits<double>::max())) {
        return false;
    }
    return scientificDigits<double>(a, d, m, e10) || scientificDigits<long double>(a, d, m, e10);
}

// One field of a report line, put together in place.
class FieldText {
public:
    static constexpr std::size_t kRoom = 64;
    void push_back(char c) { text_[size_++] = c; }
    void append(std::size_t n, char c) {
        fillShort(text_.data() + size_, n, c);
        size_ += n;
    }
    void append(std::string_view s) {
        copyText(text_.data() + size_, s.data(), s.size());
        size_ += s.size();
    }
    [[nodiscard]] std::string_view view() const { return {text_.data(), size_}; }

private:
    // A field of kRoom characters, and room for the last short move.
    std::array<char, kRoom + kShortMove> text_;
    std::size_t size_ = 0;
};

template <class Out> void appendFixed(Out& out, double v, int w, int d) {
    if (!std::isfinite(v)) {
        appendNonFinite(out, v, w);
        return;
    }
    const bool neg = std::signbit(v);
    const double a = std::fabs(v);
    // 10^w or more has at least w + 1 integer digits and cannot fit: no
    // conversion (and no 300-digit buffer for F7.3 of 1E300). Near 10^w the
    // test may err towards asterisks, which are right there anyway.
    std::size_t intDigits = 18;
    if (a >= 1e17) {
        if (std::log10(a) >= static_cast<double>(w)) {
            appendStars(out, w);
            return;
        }
        intDigits = static_cast<std::size_t>(w) + 2;
    }
    const std::size_t need = intDigits + static_cast<std::size_t>(d) + 2;
    auto emit = [&](std::string_view digits) {
        // Exactly d digits follow the point; with d = 0 there is none.
        const std::size_t point =
            d == 0 ? std::string_view::npos : digits.size() - static_cast<std::size_t>(d) - 1;
        const std::string_view ip = digits.substr(0, point);
        const std::string_view fp =
            point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
        const int full = (neg ? 1 : 0) + static_cast<int>(ip.size()) + 1 + d;
        bool dropZero = false;
        if (full > w) {
            // "0.5" may lose its "0" to fit, "0." (d = 0) may not.
            if (ip == "0" && d > 0 && full - 1 <= w) {
                dropZero = true;
            } else {
                appendStars(out, w);
                return;
            }
        }
        auto put = [&](auto& f) {
            f.append(static_cast<std::size_t>(w - (dropZero ? full - 1 : full)), ' ');
            if (neg) f.push_back('-');
            if (!dropZero) f.append(ip);
            f.push_back('.');
            f.append(fp);
        };
        if (w <= static_cast<int>(FieldText::kRoom)) {
            FieldText f;
            put(f);
            out.append(f.view());
        } else {
            put(out);
        }
    };
    std::array<char, 2 * kQuickDigits + 4> quick;
    std::size_t length = 0;
    if (quickFixed(a, d, quick.data(), length)) {
        emit(std::string_view(quick.data(), length));
    } else {
        withDigits(a, std::chars_format::fixed, d, need, emit);
    }
}

template <class Out> void appendExp(Out& out, double v, int w, int d, char letter) {
    if (!std::isfinite(v)) {
        appendNonFinite(out, v, w);
        return;
    }
    if (d < 1) {
        appendStars(out, w);
        return;
    }
    const bool neg = std::signbit(v);
    const double a = std::fabs(v);
    const int full = (neg ? 1 : 0) + 2 + d + 4; // [-]0.ddd E+dd
    if (full - 1 > w) {
        appendStars(out, w);
        return;
    }
    const bool dropZero = full > w;

    // The field is put together in `f` (a report field fits in place; a
    // wider one goes to a string) and appended at once.
    auto emit = [&](std::string_view lead, std::string_view rest, int exponent) {
        const int absExp = exponent < 0 ? -exponent : exponent;
        if (absExp > 999) {
            appendStars(out, w);
            return;
        }
        auto put = [&](auto& f) {
            f.append(static_cast<std::size_t>(w - (dropZero ? full - 1 : full)), ' ');
            if (neg) f.push_back('-');
            if (!dropZero) f.push_back('0');
            f.push_back('.');
            f.append(lead);
            f.append(rest);
            if (absExp <= 99) {
                f.push_back(letter);
                f.push_back(exponent < 0 ? '-' : '+');
            } else {
                // No room for the letter: the sign takes its place.
                f.push_back(exponent < 0 ? '-' : '+');
                f.push_back(static_cast<char>('0' + absExp / 100));
            }
            f.push_back(static_cast<char>('0' + absExp / 10 % 10));
            f.push_back(static_cast<char>('0' + absExp % 10));
        };
        if (w <= static_cast<int>(FieldText::kRoom)) {
            FieldText f;
            put(f);
            out.append(f.view());
        } else {
            std::string f;
            put(f);
            out.append(std::string_view(f));
        }
    };

    if (a == 0.0) {
        const std::string zeros(static_cast<std::size_t>(d), '0');
        emit(std::string_view{}, zeros, 0);
        return;
    }
    // "D.DDDe+XXX": d digits, the point, 'e', sign and up to 3 digits.
    const std::size_t need = static_cast<std::size_t>(d) + 8;
    auto emitText = [&](std::string_view s) {
        // The exponent takes the last two to four characters: "e+05", "e-123".
        std::size_t e = s.size() - 3;
        while (s[e] != 'e') --e;
        int e10 = 0;
        for (std::size_t i = e + 2; i < s.size(); ++i) e10 = e10 * 10 + (s[i] - '0');
        if (s[e + 1] == '-') e10 = -e10;
        // D.DDD x 10^e10 = 0.DDDD x 10^(e10 + 1)
        emit(s.substr(0, 1), e > 2 ? s.substr(2, e - 2) : std::string_view{}, e10 + 1);
    };
    std::uint64_t m = 0;
    int e10 = 0;
    if (quickScientific(a, d, m, e10)) {
        std::array<char, kQuickDigits> digits{};
        writeDigits(digits.data(), m, d);
        // D.DDD x 10^e10 = 0.DDDD x 10^(e10 + 1)
        emit(std::string_view(digits.data(), 1),
             std::string_view(digits.data() + 1, static_cast<std::size_t>(d - 1)), e10 + 1);
    } else {
        withDigits(a, std::chars_format::scientific, d - 1, need, emitText);
    }
}

template <class Out> void appendInteger(Out& out, long long v, int w) {
    std::array<char, 24> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    appendRight(out, w, std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())));
}

// w <= 0: the whole text.
template <class Out> void appendText(Out& out, std::string_view text, int w) {
    if (w <= 0) {
        out.append(text);
        return;
    }
    const auto width = static_cast<std::size_t>(w);
    if (text.size() >= width) {
        out.append(text.substr(0, width));
    } else {
        out.append(width - text.size(), ' ');
        out.append(text);
    }
}

template <class Out> void appendLogical(Out& out, bool v, int w) {
    if (w <= 0) return;
    out.append(static_cast<std::size_t>(w - 1), ' ');
    out.push_back(v ? 'T' : 'F');
}

// ---------------------------------------------------------------------------
// Parsed layout.

using detail::Item;
using detail::Op;

// The items of a layout parsed at run time: held in place for the lengths
// the engine writes, on the heap only for longer ones. The room in place is
// left unwritten until an item is stored: clearing all of it cost more than
// most lines take to format.
class ItemList {
public:
    bool push_back(const Item& it) {
        if (size_ < kFixedItems) {
            std::construct_at(&room_.items[size_], it);
        } else {
            if (more_.empty()) more_.assign(room_.items, room_.items + kFixedItems);
            more_.push_back(it);
        }
        ++size_;
        return true;
    }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    const Item& operator[](std::size_t i) const { return more_.empty() ? room_.items[i] : more_[i]; }
    [[nodiscard]] const Item& back() const { return (*this)[size_ - 1]; }
    [[nodiscard]] std::span<const Item> view() const {
        return more_.empty() ? std::span<const Item>(room_.items, size_) : std::span<const Item>(more_);
    }

private:
    static constexpr std::size_t kFixedItems = 96;
    union Room {
        Room() {}
        Item items[kFixedItems];
    } room_;
    std::vector<Item> more_;
    std::size_t size_ = 0;
};

using detail::kMaxDepth;

template <class Out> void appendLayoutError(Out& out, std::string_view layout, std::string_view what) {
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
    out.append("**** ");
    out.append(what);
    out.append(": ");
    out.append(layout);
    out.push_back('\n');
}

template <class Out> void appendLiteral(Out& out, std::string_view layout, const Item& it) {
    const std::string_view text =
        layout.substr(static_cast<std::size_t>(it.a), static_cast<std::size_t>(it.b));
    if (!it.doubled) {
        out.append(text);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == it.letter) ++i; // the second of a doubled quote
    }
}

// Writes one value with one data item; a value of the wrong kind is a
// programming error and shows as asterisks across the field.
template <class Out> void appendValue(Out& out, const Item& it, const Arg& arg) {
    using K = Arg::Kind;
    switch (it.op) {
    case Op::Integer:
        if (arg.kind() == K::Integer) return appendInteger(out, arg.integer(), it.b);
        break;
    case Op::Fixed:
        if (arg.kind() == K::Real) return appendFixed(out, arg.real(), it.b, it.c);
        break;
    case Op::Exp:
        if (arg.kind() == K::Real) return appendExp(out, arg.real(), it.b, it.c, it.letter);
        break;
    case Op::Text:
        if (arg.kind() == K::Text) return appendText(out, arg.text(), it.b);
        break;
    case Op::Logical:
        if (arg.kind() == K::Logical) return appendLogical(out, arg.logical(), it.b);
        break;
    default:
        break;
    }
    assert(!"line layout: value of the wrong kind for its item");
    appendStars(out, it.b > 0 ? it.b : 1);
}

// Writes the lines of a parsed layout.
template <class Out>
void run(Out& out, std::string_view layout, std::span<const Item> items, int reversion, bool reversionHasData,
         std::span<const Arg> args) {

    struct Frame {
        int open;
        int left;
    };
    std::array<Frame, kMaxDepth> stack; // a frame is set when its group opens
    int depth = 0;
    std::size_t next = 0;    // next value
    std::size_t pending = 0; // blanks skipped by X, written before the next text
    const auto count = static_cast<int>(items.size());
    int idx = 0;

    auto flush = [&] {
        if (pending != 0) {
            out.append(pending, ' ');
            pending = 0;
        }
    };

    while (true) {
        if (idx == count) {
            if (next >= args.size()) break;
            if (!reversionHasData) {
                assert(!"line layout: values left over and no data item to take them");
                out.push_back('\n');
                appendLayoutError(out, layout, "values left over for layout");
                return;
            }
            out.push_back('\n');
            pending = 0;
            idx = reversion;
            depth = 0;
            continue;
        }
        const Item& it = items[static_cast<std::size_t>(idx)];
        switch (it.op) {
        case Op::Open:
            stack[static_cast<std::size_t>(depth++)] = Frame{idx, it.a};
            ++idx;
            break;
        case Op::Close: {
            Frame& f = stack[static_cast<std::size_t>(depth - 1)];
            if (--f.left > 0) {
                idx = f.open + 1;
            } else {
                --depth;
                ++idx;
            }
            break;
        }
        case Op::Skip:
            pending += static_cast<std::size_t>(it.b);
            ++idx;
            break;
        case Op::Slash:
            pending = 0;
            out.append(static_cast<std::size_t>(it.a), '\n');
            ++idx;
            break;
        case Op::Literal:
            flush();
            appendLiteral(out, layout, it);
            ++idx;
            break;
        default:
            for (int r = 0; r < it.a; ++r) {
                if (next >= args.size()) {
                    out.push_back('\n');
                    return;
                }
                flush();
                appendValue(out, it, args[next++]);
            }
            ++idx;
            break;
        }
    }
    out.push_back('\n');
}

// Parses a layout given at run time and writes its lines.
template <class Out> void parseAndRun(Out& out, std::string_view layout, std::span<const Arg> args) {
    ItemList items;
    int reversion = 0;
    if (!detail::Parser<ItemList>(layout, items).parse(reversion)) {
        assert(!"line layout: syntax error");
        appendLayoutError(out, layout, "invalid layout");
        return;
    }
    bool reversionHasData = false;
    for (std::size_t i = static_cast<std::size_t>(reversion); i < items.size(); ++i) {
        if (detail::isDataOp(items[i].op)) {
            reversionHasData = true;
            break;
        }
    }
    run(out, layout, items.view(), reversion, reversionHasData, args);
}

// Hands the lines to the stream's buffer. What ostream::write adds around
// that (flushing a tied stream, unit buffering, refusing a failed stream)
// applies only to a stream in one of those states, which keeps that road.
void send(std::ostream& out, const LineBuffer& text) {
    const std::string_view lines = text.view();
    const auto n = static_cast<std::streamsize>(lines.size());
    if (out.good() && out.tie() == nullptr && (out.flags() & std::ios::unitbuf) == 0) {
        if (out.rdbuf()->sputn(lines.data(), n) != n) out.setstate(std::ios::badbit);
        return;
    }
    out.write(lines.data(), n);
}

} // namespace

void detail::layoutDoesNotParse() {}

void appendTo(std::string& out, std::string_view layout, std::span<const Arg> args) {
    parseAndRun(out, layout, args);
}

std::string format(std::string_view layout, std::span<const Arg> args) {
    std::string out;
    out.reserve(layout.size() + 16 * args.size() + 1);
    parseAndRun(out, layout, args);
    return out;
}

void write(std::ostream& out, const Compiled& layout, std::span<const Arg> args) {
    LineBuffer text;
    run(text, layout.text(), layout.items(), layout.reversion(), layout.reversionHasData(), args);
    send(out, text);
}

void writeParsed(std::ostream& out, std::string_view layout, std::span<const Arg> args) {
    LineBuffer text;
    parseAndRun(text, layout, args);
    send(out, text);
}

std::string editI(long long value, int w) {
    std::string out;
    appendInteger(out, value, w);
    return out;
}

std::string editF(double value, int w, int d) {
    std::string out;
    appendFixed(out, value, w, d < 0 ? 0 : d);
    return out;
}

std::string editE(double value, int w, int d, char letter) {
    std::string out;
    appendExp(out, value, w, d, letter);
    return out;
}

std::string editA(std::string_view text, int w) {
    std::string out;
    appendText(out, text, w);
    return out;
}

std::string editL(bool value, int w) {
    std::string out;
    appendLogical(out, value, w);
    return out;
}

bool readBackE(double value, int w, int d, double& read) {
    if (!std::isfinite(value) || d < 1 || d > kQuickDigits) return false;
    const bool neg = std::signbit(value);
    // Only a field with its leading zero: "-.123E+02" is left to the text.
    if ((neg ? 1 : 0) + 2 + d + 4 > w) return false;
    const double a = std::fabs(value);
    if (a == 0.0) {
        read = neg ? -0.0 : 0.0;
        return true;
    }
    std::uint64_t m = 0;
    int e10 = 0;
    if (quickScientific(a, d, m, e10)) {
        // The field shows 0.DDD x 10^(e10 + 1); an exponent of three digits
        // loses its letter.
        if (e10 + 1 > 99 || e10 + 1 < -99) return false;
        // m x 10^k with m and 10^k exact doubles: one rounding, to the
        // double nearest the decimal, as std::from_chars reads the text.
        const int k = e10 - d + 1;
        if (k <= kExactPowers<double> && k >= -kExactPowers<double>) {
            const double units = static_cast<double>(m);
            const double v = k >= 0 ? units * kPowersOfTen<double>[static_cast<std::size_t>(k)]
                                    : units / kPowersOfTen<double>[static_cast<std::size_t>(-k)];
            read = neg ? -v : v;
            return true;
        }
    }
    // A near-tie, or a power of ten beyond the exact ones: the digits as the
    // field shows them, read as the text is.
    std::array<char, kNumberBuffer> digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), a, std::chars_format::scientific, d - 1);
    const char* exponent = std::find(digits.data(), written.ptr, 'e');
    if (written.ec != std::errc() || exponent == written.ptr) return false;
    int shown = 0;
    std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), written.ptr, shown);
    if (shown + 1 > 99 || shown + 1 < -99) return false;
    double v = 0.0;
    if (std::from_chars(digits.data(), written.ptr, v).ec != std::errc()) return false;
    read = neg ? -v : v;
    return true;
}

} // namespace kelda::layout
