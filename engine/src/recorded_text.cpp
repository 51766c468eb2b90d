/*
 * Keeps each line written as a layout with its values rather than as text, builds the text only
 * when str() asks, and lets Reader hand the values back record by record as a parse of that text
 * would. A line whose values would not read back exactly as recorded is stored as its text
 * instead. That clears readable_, so the caller parses str() as before.
 */
#include "recorded_text.h"

#include <limits>
#include <span>

namespace kelda {

namespace {

using layout::Arg;
using layout::detail::Op;

// Whether Iw shows the integer (rather than w asterisks).
bool fitsWidth(long long v, int w) {
    // The magnitude comes from an unsigned negation so that the most negative long long does not
    // overflow, and a sign adds one place. For v = -123 and w = 4, three digits plus the sign make
    // 4, which fits; -1000 needs 5 and does not.
    unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    int length = v < 0 ? 2 : 1;
    while (a >= 10) {
        a /= 10;
        ++length;
    }
    return length <= w;
}

} // namespace

void RecordedText::clear() {
    lines_.clear();
    values_.clear();
    raw_.clear();
    readable_ = true;
}

void RecordedText::write(const layout::Compiled& layout, std::initializer_list<Arg> args) {
    // Read without the text: a line of I and E fields, blanks and literals,
    // each value of the kind of its field and shown in it as usual.
    const std::size_t first = values_.size();
    // Walks the layout's items against the arguments, with item.a as the repeat count and item.b
    // as the field width. Each value is pushed as it will read back, so an E field's real is
    // replaced by the value readBackE returns.
    bool simple = true;
    auto arg = args.begin();
    for (const layout::detail::Item& item : layout.items()) {
        if (!simple || arg == args.end()) break;
        if (item.op == Op::Literal || item.op == Op::Skip) continue;
        for (int r = 0; r < item.a && arg != args.end() && simple; ++r, ++arg) {
            if (item.op == Op::Integer && arg->kind() == Arg::Kind::Integer) {
                simple = fitsWidth(arg->integer(), item.b);
                values_.push_back(*arg);
            } else if (item.op == Op::Exp && arg->kind() == Arg::Kind::Real) {
                double read = 0.0;
                simple = layout::readBackE(arg->real(), item.b, item.c, read);
                values_.emplace_back(read);
            } else {
                simple = false;
            }
        }
    }
    // A failure, or arguments left over, drops the values pushed for this line and records its
    // full text instead, which marks the whole record unreadable.
    if (!simple || arg != args.end()) {
        values_.resize(first, Arg(0));
        std::string text;
        layout::appendTo(text, layout.text(), std::span<const Arg>(args.begin(), args.size()));
        appendText(text);
        return;
    }
    lines_.push_back({Kind::Layout, layout.text(), 0, first, args.size()});
}

void RecordedText::writeInteger(long long value, int width) {
    // Width 0 is always recorded. A value too wide for its width is kept as its edited text,
    // newline included.
    if (width > 0 && !fitsWidth(value, width)) {
        appendText(layout::editI(value, width) + '\n');
        return;
    }
    lines_.push_back({Kind::Integer, {}, width, values_.size(), 1});
    values_.emplace_back(value);
}

RecordedText& RecordedText::operator<<(std::string_view text) {
    appendText(text);
    return *this;
}

void RecordedText::str(std::string_view text) {
    clear();
    appendText(text);
}

void RecordedText::appendText(std::string_view text) {
    if (text.empty()) return;
    lines_.push_back({Kind::Text, {}, 0, raw_.size(), text.size()});
    raw_.append(text);
    readable_ = false;
}

std::string RecordedText::str() const {
    std::string out;
    for (const Line& line : lines_) {
        switch (line.kind) {
        case Kind::Layout:
            layout::appendTo(out, line.layout, std::span<const Arg>(values_.data() + line.first, line.count));
            break;
        case Kind::Integer: {
            const long long value = values_[line.first].integer();
            // Integer lines get their newline here, matching the newline added in writeInteger's
            // text form.
            out += line.width == 0 ? std::to_string(value) : layout::editI(value, line.width);
            out += '\n';
            break;
        }
        case Kind::Text: out.append(raw_, line.first, line.count); break;
        }
    }
    return out;
}

void RecordedText::Reader::beginRecord() {
    // Refuses to move past the last line, so reading more records than were written throws.
    if (line_ >= text_.lines_.size()) throw NotAsWritten{};
    ++line_;
    field_ = 0;
}

const Arg& RecordedText::Reader::next() {
    if (line_ == 0) throw NotAsWritten{};
    const Line& line = text_.lines_[line_ - 1];
    // Text lines hold no values and a line's values cannot be read past their count; both cases
    // throw so that the caller falls back to parsing.
    if (line.kind == Kind::Text || field_ >= line.count) throw NotAsWritten{};
    return text_.values_[line.first + field_++];
}

int RecordedText::Reader::readInt(std::string_view) {
    const Arg& value = next();
    // Rejects reals, and integers outside int's range, rather than narrowing them.
    if (value.kind() != Arg::Kind::Integer || value.integer() < std::numeric_limits<int>::min() ||
        value.integer() > std::numeric_limits<int>::max()) {
        throw NotAsWritten{};
    }
    return static_cast<int>(value.integer());
}

double RecordedText::Reader::readReal(std::string_view) {
    const Arg& value = next();
    if (value.kind() != Arg::Kind::Real) throw NotAsWritten{};
    return value.real();
}

} // namespace kelda
