/*
 * Parses a plot file of blank-separated words into PlotData, one block per result set:
 * earth-pressure rows, a units flag, p-y curves and result rows. Words copies the whole stream
 * into memory, hands out one word at a time and records the failure that stopped it, with its word
 * number; count checks each declared count against the bytes left before anything is sized by it.
 * readSet fills one set and trims a partly read table to its complete items, and readPlotData
 * repeats it until the number of sets named in the first block is reached.
 */
#include "kelda/results/plot_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace kelda::results {

namespace {

// The words of the file in order.
class Words {
public:
    explicit Words(std::istream& in)
        : text_(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) {}

    bool integer(long long& value, const char* what) {
        std::string_view w;
        if (!next(w, what)) return false;
        // from_chars rejects a leading '+', so it is skipped; the whole word must be consumed, so
        // "+12" reads as 12 but "12x" fails.
        const auto [end, ec] =
            std::from_chars(w.data() + (w.front() == '+' ? 1 : 0), w.data() + w.size(), value);
        if (ec != std::errc() || end != w.data() + w.size())
            return fail("an integer for " + std::string(what), w);
        return true;
    }

    bool real(double& value, const char* what) {
        std::string_view w;
        if (!next(w, what)) return false;
        const auto [end, ec] =
            std::from_chars(w.data() + (w.front() == '+' ? 1 : 0), w.data() + w.size(), value);
        // from_chars also accepts infinity and NaN spellings; those are refused here.
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value)) {
            return fail("a number for " + std::string(what), w);
        }
        return true;
    }

    // A count of items of `wordsEach` words: every word takes at least one
    // character and the blank before it, so the bytes left bound the count.
    // The bound is divided, never multiplied: a count near the integer limit
    // must not wrap round into a small product and pass.
    bool count(long long& n, const char* what, std::size_t wordsEach) {
        if (!integer(n, what)) return false;
        const std::size_t left = text_.size() - pos_;
        // Example: with 100 bytes left and 4 words per item, at most 100 / 8 = 12 items are
        // accepted; a negative count is refused.
        if (n < 0 || static_cast<unsigned long long>(n) > left / (2 * wordsEach)) {
            error_ = "word " + std::to_string(word_) + ": " + std::string(what) + " " + std::to_string(n) +
                     " does not fit the rest of the file";
            return false;
        }
        return true;
    }

    [[nodiscard]] const std::string& error() const { return error_; }

private:
    // Blanks are the six C whitespace characters; word_ counts the words handed out, so messages
    // name a 1-based word.
    bool next(std::string_view& w, const char* what) {
        const auto blank = [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        };
        while (pos_ < text_.size() && blank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) {
            error_ = "the file ends where " + std::string(what) + " was expected";
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !blank(text_[pos_])) ++pos_;
        w = std::string_view(text_).substr(start, pos_ - start);
        ++word_;
        return true;
    }

    bool fail(const std::string& expected, std::string_view w) {
        error_ = "word " + std::to_string(word_) + ": " + expected + " was expected, found '" +
                 std::string(w.substr(0, 24)) + "'";
        return false;
    }

    std::string text_;
    std::size_t pos_ = 0;
    long long word_ = 0;
    std::string error_;
};

int toInt(long long value) {
    // Out-of-range values saturate at the int limits instead of wrapping.
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A read that stopped at item `read` keeps the items before it; returns false
// so that the caller can pass the failure on.
template <class T> bool keepFirst(std::vector<T>& items, std::size_t read) {
    // Shrinking to `read` drops the partly read item along with the default items sized after it.
    items.resize(read);
    return false;
}

// One set's block: pressure, units, p-y curves, results. The results count
// line carries the number of sets (kept from the first block).
bool readSet(Words& w, PlotSet& set, long long& setCount) {
    long long n = 0;
    if (!w.count(n, "the earth-pressure point count", 4)) return false;
    set.pressure.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < set.pressure.size(); ++i) {
        PressureRow& r = set.pressure[i];
        if (!w.real(r.depth, "a pressure depth") || !w.real(r.total, "a total pressure") ||
            !w.real(r.fromSoils, "a pressure from soils") ||
            !w.real(r.fromSurcharge, "a pressure from surcharge")) {
            // A short pressure table keeps its complete rows; the set ends here and the failure is
            // passed up.
            return keepFirst(set.pressure, i);
        }
    }
    long long units = 0;
    if (!w.integer(units, "the units flag")) return false;
    set.units = toInt(units);
    long long curves = 0;
    if (!w.count(curves, "the p-y curve count", 2)) return false;
    set.curves.resize(static_cast<std::size_t>(curves));
    for (std::size_t k = 0; k < set.curves.size(); ++k) {
        PyCurve& c = set.curves[k];
        long long m = 0;
        if (!w.real(c.depth, "a curve depth") || !w.count(m, "a curve's point count", 2))
            return keepFirst(set.curves, k);
        c.y.resize(static_cast<std::size_t>(m));
        c.p.resize(static_cast<std::size_t>(m));
        for (std::size_t i = 0; i < c.y.size(); ++i) {
            if (!w.real(c.y[i], "a deflection") || !w.real(c.p[i], "a soil resistance")) {
                // y and p are both cut to the i complete pairs, so they stay equal in length, and
                // the partial curve k stays in the set.
                keepFirst(c.y, i);
                keepFirst(c.p, i);
                return keepFirst(set.curves, k + 1);
            }
        }
    }
    long long sets = 0, rows = 0, skipped = 0;
    if (!w.integer(sets, "the number of result sets")) return false;
    set.setCount = toInt(sets);
    // After the set count come the row count (5 words per row) and a second units flag that is
    // read and discarded.
    if (!w.count(rows, "the result row count", 5) || !w.integer(skipped, "the units flag of the results"))
        return false;
    // Only the first block fixes setCount; later blocks record theirs in set.setCount alone.
    if (setCount < 0) setCount = sets;
    set.rows.resize(static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < set.rows.size(); ++i) {
        ResultRow& r = set.rows[i];
        if (!w.real(r.depth, "a result depth") || !w.real(r.deflection, "a deflection") ||
            !w.real(r.moment, "a bending moment") || !w.real(r.shear, "a shear") ||
            !w.real(r.reaction, "a soil reaction")) {
            return keepFirst(set.rows, i);
        }
    }
    return true;
}

} // namespace

bool readPlotData(std::istream& in, PlotData& data, std::string& error) {
    Words words(in);
    // On failure data keeps the sets read so far, the last one partly filled.
    data.sets.clear();
    long long setCount = -1;
    do {
        data.sets.emplace_back();
        if (!readSet(words, data.sets.back(), setCount)) {
            error = words.error();
            return false;
        }
        // Since only the first block sets the count, this fails after the first block or not at
        // all.
        if (setCount < 1 || setCount > 1000) {
            error = "the number of result sets must be 1 to 1000, found " + std::to_string(setCount);
            return false;
        }
    } while (static_cast<long long>(data.sets.size()) < setCount);
    return true;
}

} // namespace kelda::results
