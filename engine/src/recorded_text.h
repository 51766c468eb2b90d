#pragma once

// Text that the engine writes for itself and reads straight back: the
// earth-pressure table ("EPRTAB.001") and the p-y curves ("SOILDATA") that
// the soil routines hand to the run driver. The values read back must be the
// ones their text gives (three significant digits for most), because the
// results follow from them. Putting that text together and taking it apart
// again cost a fifth of a run, so a RecordedText keeps each line as its
// layout and values instead, and gives every value as its text reads.
//
// Where a value's text is out of the ordinary (not finite, too wide for its
// field, an exponent of three digits) or the text came from elsewhere (a
// test writing it by hand), the reader is handed the text itself and reads
// it as before, with the same messages.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "line_layout.h"

namespace kelda {

class RecordedText {
public:
    // Drops every line.
    void clear();

    // A line as layout::write(out, layout, args) writes it. The layout must
    // be a string literal (its text is kept, not copied).
    void write(const layout::Compiled& layout, std::initializer_list<layout::Arg> args);
    // A line of one integer: with width 0 as `out << value << '\n'` writes
    // it, otherwise right-aligned in `width` characters.
    void writeInteger(long long value, int width = 0);

    // Lines given as text; the reader then reads the text.
    RecordedText& operator<<(std::string_view text);
    void str(std::string_view text);

    // The whole text, as the lines would have been written.
    [[nodiscard]] std::string str() const;

    // True when every line was recorded from values whose text reads back
    // without being made: the reader below can be used.
    [[nodiscard]] bool readable() const { return readable_; }

    // Reads a readable text record by record as a FreeFormatReader reads the
    // text: each record is one line. Asking for a value the line does not
    // hold, or of the other kind, throws NotAsWritten: the caller reads the
    // text instead.
    class Reader {
    public:
        struct NotAsWritten {};

        explicit Reader(const RecordedText& text) : text_(text) {}
        void beginRecord();
        int readInt(std::string_view what);
        double readReal(std::string_view what);
        [[nodiscard]] long lineNumber() const { return static_cast<long>(line_); }

    private:
        const layout::Arg& next();

        const RecordedText& text_;
        std::size_t line_ = 0; // 1-based number of the current line, 0 before the first
        std::size_t field_ = 0;
    };

private:
    enum class Kind { Layout, Integer, Text };
    struct Line {
        Kind kind = Kind::Layout;
        std::string_view layout; // Layout: the layout's text
        int width = 0;           // Integer: the width, 0 for the list-directed form
        std::size_t first = 0;   // Layout, Integer: the first of its values; Text: the offset in raw_
        std::size_t count = 0;   // ... their number; Text: the length
    };

    void appendText(std::string_view text);

    std::vector<Line> lines_;
    // The values of the lines, each as its text reads: an integer as it is,
    // a real as the decimal its field shows. With at most 15 digits shown,
    // that decimal is also the one the value read shows again, so the text
    // is made from these values alone.
    std::vector<layout::Arg> values_;
    std::string raw_; // text given as text
    bool readable_ = true;
};

} // namespace kelda
