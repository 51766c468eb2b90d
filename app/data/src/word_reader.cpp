/*
 * Reads a whole text held in memory, word by word or line by line, and reports bad input as
 * EReadError naming the line and item. The reader keeps one current line, split at blanks and tabs
 * into views into its own text. ReadWord moves on to later lines once the current line's words are
 * used up, while ReadLine takes the raw current line and advances. Numbers go through
 * ParseFileReal, which accepts only plain decimal or exponent notation. An integer is such a real
 * with no fraction that lies in int range.
 */
#include "kelda/data/word_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace kelda::data {

std::string ReadErrorMessage(long line, long item, std::string_view reason) {
    // A carriage return separates the position from the reason in the message.
    return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) + "\r" +
           std::string(reason);
}

bool ParseFileReal(std::string_view word, double& value) {
    if (word.empty()) return false;
    // from_chars takes no leading '+'; a sign must still be followed by a number.
    if (word.front() == '+') {
        word.remove_prefix(1);
        // Inputs like "+", "+-5" or "++5" are rejected here; "+5" goes on as "5".
        if (word.empty() || word.front() == '-' || word.front() == '+') return false;
    }
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // Only digits, point, sign and exponent: no "inf", "nan" or hexadecimal.
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double parsed = 0.0;
    const std::from_chars_result r = std::from_chars(first, last, parsed, std::chars_format::general);
    // A partial parse such as "1.5e" stops before the 'e', so ptr != last rejects it. An overflow
    // such as "1e999" sets ec, so it is rejected as well.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

TWordReader::TWordReader(std::string text) : text_(std::move(text)) {
    words_.reserve(16);
    enterLine(0);
}

void TWordReader::enterLine(std::size_t begin) {
    begin_ = begin;
    words_.clear();
    next_ = 0;
    const std::size_t size = text_.size();
    std::size_t end = begin;
    while (end < size && text_[end] != '\n' && text_[end] != '\r') ++end;
    end_ = end;
    std::size_t p = begin;
    for (;;) {
        while (p < end && (text_[p] == ' ' || text_[p] == '\t')) ++p;
        if (p >= end) break;
        const std::size_t w = p;
        while (p < end && text_[p] != ' ' && text_[p] != '\t') ++p;
        // The words are views into text_, so text_ must stay unchanged while words_ holds them.
        words_.emplace_back(text_.data() + w, p - w);
    }
}

// Lines end at LF, CR LF or a lone CR.
void TWordReader::nextLine() {
    std::size_t after = end_;
    if (after < text_.size()) {
        // A CR followed by LF is skipped as one break. Example: at "\r\n" after moves by 2; at a
        // lone '\r' or '\n' it moves by 1.
        if (text_[after] == '\r' && after + 1 < text_.size() && text_[after + 1] == '\n') ++after;
        ++after;
    }
    ++line_;
    enterLine(after);
}

void TWordReader::Fail(std::string_view reason) const {
    // Item is the 1-based position, within its line, of the word read last.
    throw EReadError(ReadErrorMessage(LineNumber(), static_cast<long>(lastWord_) + 1, reason));
}

std::string_view TWordReader::ReadWord() {
    while (next_ >= words_.size()) {
        // Only blank lines remaining, or none at all, means the text ran out before a needed word.
        if (!hasLine()) throw EReadError(std::string(kMsgInvalidOrIncomplete));
        nextLine();
    }
    lastWord_ = next_;
    return words_[next_++];
}

double TWordReader::ReadReal() {
    const std::string_view word = ReadWord();
    double value = 0.0;
    if (!ParseFileReal(word, value)) Fail(kMsgRealExpected);
    return value;
}

int TWordReader::ReadInteger() {
    const std::string_view word = ReadWord();
    double value = 0.0;
    // "3", "3.0" and "1e3" are accepted as 3, 3 and 1000; "3.5" and "3e10" fail.
    if (!ParseFileReal(word, value) || value != std::trunc(value) || value < static_cast<double>(INT_MIN) ||
        value > static_cast<double>(INT_MAX))
        Fail(kMsgIntegerExpected);
    return static_cast<int>(value);
}

int TWordReader::ReadInteger(int first, int last) {
    const int value = ReadInteger();
    if (value < first || value > last)
        Fail("An integer from " + std::to_string(first) + " to " + std::to_string(last) +
             " was expected but not found.");
    return value;
}

int TWordReader::CheckCount(int count) const {
    if (count < 0) return 0;
    const std::size_t position =
        next_ < words_.size() ? static_cast<std::size_t>(words_[next_].data() - text_.data()) : end_;
    if (static_cast<std::size_t>(count) > text_.size() - position)
        throw EReadError(std::string(kMsgInvalidOrIncomplete));
    return count;
}

bool TWordReader::AtEnd() const {
    if (next_ < words_.size()) return false;
    // Only blanks, tabs and line breaks may follow the current line for the text to count as
    // ended.
    for (std::size_t p = end_; p < text_.size(); ++p)
        if (text_[p] != ' ' && text_[p] != '\t' && text_[p] != '\r' && text_[p] != '\n') return false;
    return true;
}

int TWordReader::ReadCount() {
    return CheckCount(ReadInteger());
}

std::string TWordReader::ReadLine() {
    if (!hasLine()) throw EReadError(std::string(kMsgInvalidOrIncomplete));
    // The whole current line is returned from its start, including any words already taken by
    // ReadWord.
    std::string raw = text_.substr(begin_, end_ - begin_);
    nextLine();
    return raw;
}

} // namespace kelda::data
