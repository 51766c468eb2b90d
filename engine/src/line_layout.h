#pragma once

// Fixed-layout text output: the line layout notation in which every line of
// the report, the notes file and the formatted lines of the plot file are
// written. A layout is a list of items read left to right, e.g.
//
//     ( / 6X 'Stage No :' I2 2X A70 )
//     "   STA I", 3X, I4, 2X, 5E10.3
//
// Items: nX, 'text' or "text" (a quote inside is doubled), Iw, Fw.d, Ew.d,
// Dw.d, Aw and A, Lw, "/", k-fold repeats (kIw, kEw.d, k( ... )). Items are
// separated by blanks and/or commas; the outer parentheses are optional.
// The output follows a Fortran formatted WRITE byte for byte (checked against
// gfortran): a number that does not fit its field is w asterisks, values are
// rounded to nearest, an exponent of three digits drops its letter
// (0.123+100). One call writes whole lines: every line ends with '\n'.
// Unlike Fortran, a blank ends an item ("I2 2X" is I2 then 2X).
//
// A layout with a syntax error, or a value of the wrong kind for its item, is
// a programming error: it asserts in a debug build; a release build writes a
// line "**** invalid layout: ..." or asterisks across the field instead.
//
// A layout written as a string literal in a call to write() is parsed while
// the program is compiled (see Compiled): the report, notes and plot lines
// are written in loops of thousands, and reading the layout text again for
// every line cost more than formatting the numbers. A syntax error in such a
// layout stops the build. Layouts assembled at run time are parsed per call.

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelda::layout {

// One value handed to a layout: an integer, a real, a text or a logical.
class Arg {
public:
    enum class Kind { Integer, Real, Text, Logical };

    Arg(int v) : kind_(Kind::Integer), i_(v) {}
    Arg(long v) : kind_(Kind::Integer), i_(v) {}
    Arg(long long v) : kind_(Kind::Integer), i_(v) {}
    Arg(double v) : kind_(Kind::Real), d_(v) {}
    Arg(bool v) : kind_(Kind::Logical), b_(v) {}
    Arg(const char* v) : kind_(Kind::Text), s_(v) {}
    Arg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    Arg(const std::string& v) : kind_(Kind::Text), s_(v) {}

    // Each accessor answers for its own kind and gives the empty value of
    // any other.
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] long long integer() const { return kind_ == Kind::Integer ? i_ : 0; }
    [[nodiscard]] double real() const { return kind_ == Kind::Real ? d_ : 0.0; }
    [[nodiscard]] std::string_view text() const { return kind_ == Kind::Text ? s_ : std::string_view{}; }
    [[nodiscard]] bool logical() const { return kind_ == Kind::Logical && b_; }

private:
    // One value of the four: the list of a line is built for every line
    // written, so it is kept small.
    Kind kind_;
    union {
        long long i_;
        double d_;
        bool b_;
        std::string_view s_;
    };
};

namespace detail {

// One item of a parsed layout. The three numbers serve each kind in turn:
//   data items (I F E D A L)  a = repeat, b = width (A: 0 = whole text), c = decimals
//   Literal                   a = offset of the text in the layout, b = its length
//   Skip (nX)                 b = n
//   Slash                     a = repeat
//   Open                      a = repeat
//   Close                     a = index of its Open
enum class Op : std::uint8_t { Literal, Skip, Slash, Integer, Fixed, Exp, Text, Logical, Open, Close };

struct Item {
    Op op = Op::Literal;
    char letter = 'E';    // Exp: 'E' or 'D'; Literal: its quote character
    bool doubled = false; // Literal: holds a doubled quote
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
};

constexpr int kMaxDepth = 16;
constexpr int kMaxNumber = 100000;

constexpr bool isDataOp(Op op) {
    return op == Op::Integer || op == Op::Fixed || op == Op::Exp || op == Op::Text || op == Op::Logical;
}

// Reads a layout into `items` (anything with push_back, size, empty, back and
// operator[] over Item). Returns false on a syntax error; `reversion` is the
// item at which control resumes when values remain at the end of the layout.
template <class Items> class Parser {
public:
    constexpr Parser(std::string_view text, Items& items) : s_(text), items_(items) {}

    constexpr bool parse(int& reversion) {
        std::size_t begin = 0;
        std::size_t end = s_.size();
        trimOuter(begin, end);
        pos_ = begin;
        end_ = end;
        std::array<int, kMaxDepth> open{};
        int depth = 0;
        reversion = 0;
        while (true) {
            // Separators: blanks, and at most one comma between two items.
            bool comma = false;
            while (pos_ < end_ && (isBlank(s_[pos_]) || s_[pos_] == ',')) {
                if (s_[pos_] == ',') {
                    if (comma || items_.empty() || afterOpen()) return false;
                    comma = true;
                }
                ++pos_;
            }
            if (pos_ >= end_) {
                if (comma) return false;
                break;
            }
            const char c = s_[pos_];
            if (c == ')') {
                if (depth == 0 || comma) return false;
                ++pos_;
                Item it;
                it.op = Op::Close;
                it.a = open[static_cast<std::size_t>(--depth)];
                if (it.a == static_cast<int>(items_.size()) - 1) return false; // "()"
                if (depth == 0) reversion = it.a;
                if (!add(it)) return false;
                continue;
            }
            if (c == '\'' || c == '"') {
                if (!literal()) return false;
                continue;
            }
            int repeat = 1;
            bool counted = false;
            if (isDigit(c)) {
                if (!number(repeat) || repeat < 1) return false;
                counted = true;
            }
            if (pos_ >= end_) return false;
            const char k = upper(s_[pos_]);
            if (k == '(') {
                ++pos_;
                if (depth == kMaxDepth) return false;
                Item it;
                it.op = Op::Open;
                it.a = repeat;
                open[static_cast<std::size_t>(depth++)] = static_cast<int>(items_.size());
                if (!add(it)) return false;
                continue;
            }
            if (k == '/') {
                ++pos_;
                Item it;
                it.op = Op::Slash;
                it.a = repeat;
                if (!add(it)) return false;
                continue;
            }
            if (k == 'X') {
                if (!counted) return false;
                ++pos_;
                Item it;
                it.op = Op::Skip;
                it.b = repeat;
                if (!add(it)) return false;
                continue;
            }
            if (!descriptor(k, repeat)) return false;
        }
        return depth == 0;
    }

private:
    static constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr char upper(char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

    constexpr bool add(const Item& it) { return items_.push_back(it); }

    // Strips "( ... )" when the first parenthesis encloses the whole layout.
    constexpr void trimOuter(std::size_t& begin, std::size_t& end) const {
        while (begin < end && isBlank(s_[begin])) ++begin;
        while (end > begin && isBlank(s_[end - 1])) --end;
        if (begin >= end || s_[begin] != '(' || s_[end - 1] != ')') return;
        int depth = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const char c = s_[i];
            if (c == '\'' || c == '"') {
                // Skip the literal, doubled quotes included.
                for (++i; i < end; ++i) {
                    if (s_[i] == c) {
                        if (i + 1 < end && s_[i + 1] == c) {
                            ++i;
                        } else {
                            break;
                        }
                    }
                }
                continue;
            }
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) {
                if (i == end - 1) {
                    ++begin;
                    --end;
                }
                return;
            }
        }
    }

    constexpr bool afterOpen() const { return !items_.empty() && items_.back().op == Op::Open; }

    constexpr bool number(int& value) {
        if (pos_ >= end_ || !isDigit(s_[pos_])) return false;
        long v = 0;
        while (pos_ < end_ && isDigit(s_[pos_])) {
            v = v * 10 + (s_[pos_] - '0');
            if (v > kMaxNumber) return false;
            ++pos_;
        }
        value = static_cast<int>(v);
        return true;
    }

    constexpr bool literal() {
        const char q = s_[pos_++];
        Item it;
        it.op = Op::Literal;
        it.letter = q;
        const std::size_t begin = pos_;
        while (true) {
            if (pos_ >= end_) return false; // unterminated
            if (s_[pos_] == q) {
                if (pos_ + 1 < end_ && s_[pos_ + 1] == q) {
                    it.doubled = true;
                    pos_ += 2;
                    continue;
                }
                break;
            }
            ++pos_;
        }
        if (pos_ > 0x7fffffff) return false;
        it.a = static_cast<std::int32_t>(begin);
        it.b = static_cast<std::int32_t>(pos_ - begin);
        ++pos_;
        return add(it);
    }

    constexpr bool descriptor(char k, int repeat) {
        Item it;
        it.a = repeat;
        ++pos_;
        int w = 0;
        int d = 0;
        switch (k) {
        case 'I':
            it.op = Op::Integer;
            if (!number(w) || w < 1) return false;
            break;
        case 'L':
            it.op = Op::Logical;
            if (!number(w) || w < 1) return false;
            break;
        case 'A':
            it.op = Op::Text;
            if (pos_ < end_ && isDigit(s_[pos_]) && (!number(w) || w < 1)) return false;
            break;
        case 'F':
        case 'E':
        case 'D':
            it.op = k == 'F' ? Op::Fixed : Op::Exp;
            it.letter = k;
            if (!number(w) || w < 1) return false;
            if (pos_ >= end_ || s_[pos_] != '.') return false;
            ++pos_;
            if (!number(d)) return false;
            if (k != 'F' && d < 1) return false;
            break;
        default:
            return false;
        }
        it.b = w;
        it.c = d;
        return add(it);
    }

    std::string_view s_;
    Items& items_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// Room for the items of a layout parsed at compile time: the longest report
// layout has a few dozen.
inline constexpr std::size_t kCompiledItems = 64;

struct FixedItems {
    std::array<Item, kCompiledItems> items{};
    std::size_t count = 0;

    constexpr bool push_back(const Item& it) {
        if (count == items.size()) return false;
        items[count++] = it;
        return true;
    }
    [[nodiscard]] constexpr std::size_t size() const { return count; }
    [[nodiscard]] constexpr bool empty() const { return count == 0; }
    [[nodiscard]] constexpr const Item& back() const { return items[count - 1]; }
    constexpr const Item& operator[](std::size_t i) const { return items[i]; }
};

// Called only when a layout written in the code cannot be parsed: being no
// constant expression, it turns the mistake into a compile error.
void layoutDoesNotParse();

} // namespace detail

// A layout parsed once, when the program is compiled: a string literal in a
// call to write() becomes one of these, so the layout text stays at the call
// and no line pays for reading it.
class Compiled {
public:
    // Implicit on purpose: the literal at the call is the layout.
    template <std::size_t N> consteval Compiled(const char (&text)[N]) : text_(text, N - 1) {
        detail::Parser<detail::FixedItems> parser(text_, items_);
        if (!parser.parse(reversion_)) detail::layoutDoesNotParse();
        for (std::size_t i = static_cast<std::size_t>(reversion_); i < items_.size(); ++i) {
            if (detail::isDataOp(items_[i].op)) reversionHasData_ = true;
        }
    }

    [[nodiscard]] constexpr std::string_view text() const { return text_; }
    [[nodiscard]] constexpr std::span<const detail::Item> items() const {
        return std::span<const detail::Item>(items_.items.data(), items_.count);
    }
    [[nodiscard]] constexpr int reversion() const { return reversion_; }
    [[nodiscard]] constexpr bool reversionHasData() const { return reversionHasData_; }

private:
    std::string_view text_;
    detail::FixedItems items_;
    int reversion_ = 0;
    bool reversionHasData_ = false;
};

// The lines that `layout` produces with `args`.
std::string format(std::string_view layout, std::span<const Arg> args);
inline std::string format(std::string_view layout, std::initializer_list<Arg> args = {}) {
    return format(layout, std::span<const Arg>(args.begin(), args.size()));
}

// Appends those lines to `out` (no allocation when `out` has room: for
// writing lines in a loop into one reused buffer).
void appendTo(std::string& out, std::string_view layout, std::span<const Arg> args);

// Writes those lines to `out`. A string literal goes to the first pair and
// is parsed at compile time; a layout built at run time (a std::string, a
// string_view) to the second, parsed per call.
void write(std::ostream& out, const Compiled& layout, std::span<const Arg> args);
inline void write(std::ostream& out, const Compiled& layout, std::initializer_list<Arg> args = {}) {
    write(out, layout, std::span<const Arg>(args.begin(), args.size()));
}

void writeParsed(std::ostream& out, std::string_view layout, std::span<const Arg> args);

// A layout held as text at run time: anything that reads as a string_view
// except a string literal, which goes to the compiled overloads.
template <class Text>
concept RuntimeLayout =
    !std::is_array_v<std::remove_cvref_t<Text>> && std::convertible_to<const Text&, std::string_view>;

template <RuntimeLayout Text> void write(std::ostream& out, const Text& layout, std::span<const Arg> args) {
    writeParsed(out, layout, args);
}
template <RuntimeLayout Text>
void write(std::ostream& out, const Text& layout, std::initializer_list<Arg> args = {}) {
    writeParsed(out, layout, std::span<const Arg>(args.begin(), args.size()));
}

// Single edit descriptors, each giving exactly w characters (A with w = 0:
// the whole text).
std::string editI(long long value, int w);
std::string editF(double value, int w, int d);
std::string editE(double value, int w, int d, char letter = 'E');
std::string editA(std::string_view text, int w);
std::string editL(bool value, int w);

// The value that the text of `value` in an Ew.d field reads back as (the
// nearest double to the decimal it shows), found without the text. False
// where the text is out of the ordinary: not finite, too wide for the field
// or without its leading zero, an exponent of three digits, or digits the
// quick conversion leaves to the exact one.
bool readBackE(double value, int w, int d, double& read);

} // namespace kelda::layout
