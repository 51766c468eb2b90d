/*
 * CaptureState turns a TProgramData into a line-based text: a heading, the escaped title, each
 * scalar field as name, TAB and value in kFields order, each table of kTables in a self-describing
 * form, and, for a staged project with a file name, the bytes of every other stage's file.
 * RestoreState parses the whole text into a ParsedState before it writes anything, so a text that
 * fails to parse leaves the project untouched; a table or stage file that fails after that point
 * leaves the project partly restored. Cells are written back only where they differ, and a stage
 * file is rewritten only where its bytes differ, or removed when none was recorded. RecoveryText
 * puts the project's file name in front of a state; RecoveryFileNameOf reads that name alone, and
 * RestoreRecovery restores the name and the state and marks the project modified.
 */
#include "kelda/data/project_state.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "kelda/data/program_data.h"
#include "kelda/data/units.h"

namespace kelda::data {

namespace {

// parseState and the recovery readers compare the whole first line with these headings, so a text
// that starts with any other line is rejected.
constexpr std::string_view kStateHeading = "KELDA PROJECT STATE 1";
constexpr std::string_view kRecoveryHeading = "KELDA RECOVERY 1";
constexpr std::string_view kNotAState = "The recorded project state is damaged and cannot be restored.";

// ---- the fields, in the order they are recorded

using IntField = int TProgramData::*;
using RealField = double TProgramData::*;
using FlagField = bool TProgramData::*;

// The variant's alternative decides how a field is written and parsed: doubles as reals, ints as
// integers, bools as 0 or 1.
struct Field {
    std::string_view name;
    std::variant<IntField, RealField, FlagField> member;
};

// Units comes first: restoring it switches the tables' unit system before
// their values are put back.
const Field kFields[] = {
    {"Units", &TProgramData::Units},
    {"Increments", &TProgramData::Increments},
    {"IncrementLength", &TProgramData::IncrementLength},
    {"MaxDeflection", &TProgramData::MaxDeflection},
    {"Tolerance", &TProgramData::Tolerance},
    {"FreeHeight", &TProgramData::FreeHeight},
    {"ActiveWidth", &TProgramData::ActiveWidth},
    {"PYWidth", &TProgramData::PYWidth},
    {"WaterDepthBackfill", &TProgramData::WaterDepthBackfill},
    {"WaterDepthExcavation", &TProgramData::WaterDepthExcavation},
    {"PressureFactor", &TProgramData::PressureFactor},
    {"BackfillSlope", &TProgramData::BackfillSlope},
    {"UniformSurcharge", &TProgramData::UniformSurcharge},
    {"SurchargeDistance", &TProgramData::SurchargeDistance},
    {"PointSurcharge", &TProgramData::PointSurcharge},
    {"LineSurcharge", &TProgramData::LineSurcharge},
    {"StripSurcharge", &TProgramData::StripSurcharge},
    {"StripWidth", &TProgramData::StripWidth},
    {"ExtraOption", &TProgramData::ExtraOption},
    {"EarthPressureChoice", &TProgramData::EarthPressureChoice},
    {"UserPressure", &TProgramData::UserPressure},
    {"GeneratedPressure", &TProgramData::GeneratedPressure},
    {"GeneratePY", &TProgramData::GeneratePY},
    {"UseExternalPY", &TProgramData::UseExternalPY},
    {"UsePYMod", &TProgramData::UsePYMod},
    {"UseRestraints", &TProgramData::UseRestraints},
    {"UseConcentratedLoads", &TProgramData::UseConcentratedLoads},
    {"UseSprings", &TProgramData::UseSprings},
    {"UseSurcharge", &TProgramData::UseSurcharge},
    {"UseEICurves", &TProgramData::UseEICurves},
    {"LongTerm", &TProgramData::LongTerm},
    {"StageCount", &TProgramData::StageCount},
    {"CurrentStage", &TProgramData::CurrentStage},
    {"CurrentFormat", &TProgramData::CurrentFormat},
    {"EarthPressureOption", &TProgramData::EarthPressureOption},
    {"PYOption", &TProgramData::PYOption},
};

struct NamedTable {
    std::string_view name;
    GridTable ProjectTables::*table;
};

// Recording and parsing both follow this order, and parseState expects each name line in exactly
// this sequence.
const NamedTable kTables[] = {
    {"PileSect", &ProjectTables::pileSect},   {"Soillayer", &ProjectTables::soillayer},
    {"BoundCond", &ProjectTables::boundCond}, {"SoilStrength", &ProjectTables::soilStrength},
    {"PYMod", &ProjectTables::pyMod},         {"DistLoad", &ProjectTables::distLoad},
    {"LongDist", &ProjectTables::longDist},   {"SurchargeTable", &ProjectTables::surchargeTable},
    {"NewSoil", &ProjectTables::newSoil},     {"LongSoil", &ProjectTables::longSoil},
    {"PYCurves2", &ProjectTables::pyCurves2}, {"MEICurves2", &ProjectTables::meiCurves2},
};

// ---- writing

void appendReal(std::string& out, double value) {
    char buffer[32];
    // With no format argument, to_chars writes the shortest text that from_chars reads back as the
    // same double; 32 bytes hold any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The reader splits the state on line breaks and the cells on TABs, so neither may appear raw in a
// text; the backslash is escaped too, so that unescape can tell an escaped "n" from a literal
// backslash followed by "n".
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
}

// "table ROWS COLUMNS", then per row one line of its cells, TAB-separated,
// each marked by its kind ("i" integer or item number, "r" real, "s" text,
// "*" a sub-table), followed by the row's sub-tables in column order ("none"
// for a row without one). The form describes itself, so that a soil layer's
// parameter table reads back whatever its soil type.
void appendTable(std::string& out, const GridTable& table) {
    const int columns = table.columnCount();
    out += "table ";
    out += std::to_string(table.rowCount());
    out += ' ';
    out += std::to_string(columns);
    out += '\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) out += '\t';
            switch (table.column(c).kind) {
            case ColumnKind::Enum:
            case ColumnKind::Int:
                out += 'i';
                out += std::to_string(table.asInteger(c, row));
                break;
            case ColumnKind::Float:
                out += 'r';
                appendReal(out, table.asFloat(c, row));
                break;
            case ColumnKind::String:
                out += 's';
                appendEscaped(out, table.asString(c, row, '.'));
                break;
            // Only the mark is written here; the sub-table's own lines follow after the row's
            // line, in the second loop.
            case ColumnKind::Table:
                out += '*';
                break;
            }
        }
        out += '\n';
        for (int c = 0; c < columns; ++c) {
            if (table.column(c).kind != ColumnKind::Table) continue;
            // A row without a sub-table writes "none", which parseTable reads back as a null
            // sub-table.
            if (const GridTable* sub = table.asTable(c, row))
                appendTable(out, *sub);
            else
                out += "none\n";
        }
    }
}

// ---- reading

struct ParsedTable;
using Cell = std::variant<int, double, std::string, std::unique_ptr<ParsedTable>>;
// Cells are stored row by row: with 3 columns, column 1 of row 2 is at index 2 * 3 + 1 = 7.
struct ParsedTable {
    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells; // row by row
    const Cell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
};

// Hands out views into the text it was given, so that text must outlive every view returned.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Returns a line without its newline; a last line with no newline is still returned, and
    // nullopt comes only once the text is used up, so a text ending in a newline yields no
    // trailing empty line.
    std::optional<std::string_view> line() {
        if (at_ >= text_.size()) return std::nullopt;
        const std::size_t end = text_.find('\n', at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        const std::string_view result = text_.substr(at_, stop - at_);
        at_ = stop == text_.size() ? stop : stop + 1;
        return result;
    }
    // Takes exactly count bytes, newlines included, for a stage block; one newline after the block
    // is then skipped, matching the one CaptureState appends.
    std::optional<std::string_view> bytes(std::size_t count) {
        if (text_.size() - at_ < count) return std::nullopt;
        const std::string_view result = text_.substr(at_, count);
        at_ += count;
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
        return result;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The whole text must be consumed, so "12x" and "" fail; from_chars also rejects leading spaces
// and a leading '+'.
template <typename T> bool parseNumber(std::string_view text, T& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A backslash at the very end is kept as it is, and an unknown escape such as "\x" yields just
// "x".
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Always returns at least one part: an empty line gives one empty part, and two separators in a
// row give an empty part between them.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        parts.push_back(
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Row counts are checked against what the text can hold before anything is
// reserved, so that a damaged state never makes memory grow.
bool parseTable(Reader& in, std::unique_ptr<ParsedTable>& parsed, int depth, std::size_t textSize) {
    const auto heading = in.line();
    // Depths 0 to 3 are accepted, which bounds the recursion on a damaged text.
    if (!heading || depth > 3) return false;
    if (*heading == "none") {
        parsed.reset();
        return true;
    }
    const std::vector<std::string_view> words = split(*heading, ' ');
    auto table = std::make_unique<ParsedTable>();
    if (words.size() != 3 || words[0] != "table" || !parseNumber(words[1], table->rows) ||
        !parseNumber(words[2], table->columns) || table->rows < 0 || table->columns < 0 ||
        static_cast<std::size_t>(table->rows) > textSize || static_cast<std::size_t>(table->columns) > 64)
        return false;
    for (int row = 0; row < table->rows; ++row) {
        const auto cellsLine = in.line();
        if (!cellsLine) return false;
        const std::vector<std::string_view> cells =
            table->columns == 0 ? std::vector<std::string_view>{} : split(*cellsLine, '\t');
        if (static_cast<int>(cells.size()) != table->columns) return false;
        const std::size_t first = table->cells.size();
        for (const std::string_view text : cells) {
            // An empty cell has no kind mark; rejecting it here keeps text[0] in range.
            if (text.empty()) return false;
            const std::string_view value = text.substr(1);
            switch (text[0]) {
            case 'i': {
                int number = 0;
                if (!parseNumber(value, number)) return false;
                table->cells.emplace_back(number);
                break;
            }
            case 'r': {
                double number = 0;
                if (!parseNumber(value, number)) return false;
                table->cells.emplace_back(number);
                break;
            }
            case 's':
                table->cells.emplace_back(unescape(value));
                break;
            case '*':
                // An empty placeholder, filled by the loop below once the row's line has been
                // read.
                table->cells.emplace_back(std::unique_ptr<ParsedTable>());
                break;
            default:
                return false;
            }
        }
        // Sub-tables are read in column order, as appendTable writes them, and a failed one fails
        // the whole table.
        for (std::size_t i = first; i < table->cells.size(); ++i)
            if (auto* sub = std::get_if<std::unique_ptr<ParsedTable>>(&table->cells[i]))
                if (!parseTable(in, *sub, depth + 1, textSize)) return false;
    }
    // The table is handed out only once it is complete; on failure parsed keeps what it held.
    parsed = std::move(table);
    return true;
}

struct ParsedState {
    std::string title;
    // These views point into the text given to parseState, so the parsed state must not outlive
    // that text.
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    std::vector<std::unique_ptr<ParsedTable>> tables;
    std::vector<std::pair<int, std::optional<std::string>>> stages; // stage, block (none: no file)
};

bool parseState(std::string_view text, ParsedState& state) {
    Reader in(text);
    if (in.line() != kStateHeading) return false;
    const auto title = in.line();
    // The title line must start with "Title" and a TAB; the rest is unescaped.
    if (!title || title->substr(0, 6) != "Title\t") return false;
    state.title = unescape(title->substr(6));
    for (const Field& field : kFields) {
        const auto line = in.line();
        if (!line) return false;
        const std::vector<std::string_view> words = split(*line, '\t');
        // Every field of kFields must appear once, in order, with one value; the values are kept
        // as raw text until RestoreState parses them.
        if (words.size() != 2 || words[0] != field.name) return false;
        state.fields.emplace_back(field.name, words[1]);
    }
    for (const NamedTable& named : kTables) {
        const auto line = in.line();
        if (line != named.name) return false;
        std::unique_ptr<ParsedTable> table;
        // A "none" in place of a top-level table is rejected: each named table must be present.
        if (!parseTable(in, table, 0, text.size()) || !table) return false;
        state.tables.push_back(std::move(table));
    }
    while (const auto line = in.line()) {
        if (line->empty()) continue;
        const std::vector<std::string_view> words = split(*line, ' ');
        int stage = 0;
        long long size = 0;
        // Duplicate stage numbers are accepted; their blocks are later applied in the order
        // recorded.
        if (words.size() != 3 || words[0] != "stage" || !parseNumber(words[1], stage) ||
            !parseNumber(words[2], size) || stage < 1 || stage > kMaxStages)
            return false;
        // A negative size is the -1 that CaptureState writes for a missing stage file.
        if (size < 0) {
            state.stages.emplace_back(stage, std::nullopt);
            continue;
        }
        const auto block = in.bytes(static_cast<std::size_t>(size));
        if (!block) return false;
        state.stages.emplace_back(stage, std::string(*block));
    }
    return true;
}

// ---- restoring

// Puts a parsed table back, cell by cell where they differ. False when the
// recorded table does not fit the table's columns.
bool restoreTable(GridTable& table, const ParsedTable& parsed) {
    // Only the column count is checked against the table; rows are added or removed to match what
    // was recorded.
    if (parsed.columns != table.columnCount()) return false;
    if (table.rowCount() != parsed.rows) table.setRowCount(parsed.rows);
    for (int row = 0; row < parsed.rows; ++row) {
        for (int c = 0; c < parsed.columns; ++c) {
            const Cell& cell = parsed.at(c, row);
            switch (table.column(c).kind) {
            case ColumnKind::Enum: {
                const int* value = std::get_if<int>(&cell);
                // Enum values are 1-based item numbers: with 3 items, 1 to 3 pass and 0 or 4
                // reject the state.
                if (value == nullptr || *value < 1 ||
                    static_cast<std::size_t>(*value) > table.column(c).items.size())
                    return false;
                if (table.asInteger(c, row) != *value) table.setInteger(c, row, *value);
                break;
            }
            case ColumnKind::Int: {
                const int* value = std::get_if<int>(&cell);
                if (value == nullptr) return false;
                if (table.asInteger(c, row) != *value) table.setInteger(c, row, *value);
                break;
            }
            case ColumnKind::Float: {
                const double* value = std::get_if<double>(&cell);
                if (value == nullptr) return false;
                // Compared as bits: a restored NaN or signed zero is the value recorded.
                const double held = table.asFloat(c, row);
                if (std::memcmp(&held, value, sizeof held) != 0) table.setFloat(c, row, *value);
                break;
            }
            case ColumnKind::String: {
                const std::string* value = std::get_if<std::string>(&cell);
                if (value == nullptr) return false;
                // Strings are compared and set with the same '.' that CaptureState used when
                // reading them.
                if (table.asString(c, row, '.') != *value) table.cell(c, row).setString(*value, '.');
                break;
            }
            case ColumnKind::Table:
                // Only the cell's kind is checked here; the sub-table's contents are restored in
                // the loop below.
                if (!std::holds_alternative<std::unique_ptr<ParsedTable>>(cell)) return false;
                break;
            }
        }
        // Sub-tables after the row's own cells: the first column's item
        // chooses which kind of table they are.
        for (int c = 0; c < parsed.columns; ++c) {
            if (table.column(c).kind != ColumnKind::Table) continue;
            // std::get cannot fail here, because the first loop has already rejected any other
            // alternative in this column.
            const auto& sub = std::get<std::unique_ptr<ParsedTable>>(parsed.at(c, row));
            GridTable* held = table.asTable(c, row);
            if ((sub == nullptr) != (held == nullptr)) return false;
            if (sub && !restoreTable(*held, *sub)) return false;
        }
    }
    return true;
}

template <typename T> bool parseField(std::string_view text, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        // Only the "0" and "1" that CaptureState writes for a flag are accepted.
        if (text != "0" && text != "1") return false;
        value = text == "1";
        return true;
    } else {
        return parseNumber(text, value);
    }
}

} // namespace

std::string CaptureState(const TProgramData& project) {
    std::string out;
    out.reserve(4096);
    out += kStateHeading;
    out += "\nTitle\t";
    appendEscaped(out, project.Title);
    out += '\n';
    for (const Field& field : kFields) {
        out += field.name;
        out += '\t';
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(project.*member)>;
                // The project is const here, so a double member shows up as const double; ints and
                // bools both go through int, which writes bools as 0 or 1.
                if constexpr (std::is_same_v<T, const double>)
                    appendReal(out, project.*member);
                else
                    out += std::to_string(static_cast<int>(project.*member));
            },
            field.member);
        out += '\n';
    }
    for (const NamedTable& named : kTables) {
        out += named.name;
        out += '\n';
        appendTable(out, project.Tables().*named.table);
    }
    // A staged project: the stages not in memory live in their stage files.
    if (project.StageCount > 1 && project.FileName != kNewFileName) {
        for (int stage = 1; stage <= project.StageCount; ++stage) {
            if (stage == project.CurrentStage) continue;
            std::string block;
            // A stage file that cannot be read is recorded with size -1, and restoring that state
            // removes the file.
            const bool exists = ReadWholeFile(StageFileOf(project.FileName, stage), block).ok;
            out += "stage " + std::to_string(stage) + ' ' +
                   (exists ? std::to_string(block.size()) : std::string("-1")) + '\n';
            if (exists) {
                out += block;
                out += '\n';
            }
        }
    }
    return out;
}

FileResult RestoreState(TProgramData& project, std::string_view text) {
    ParsedState state;
    if (!parseState(text, state)) return FileResult::failure(std::string(kNotAState));
    // Every field is read before anything changes.
    TProgramData& p = project;
    // Each field's value sits at the field's own index in the array of its type; kFields has 36
    // entries, and the arrays must stay at least that long.
    struct Values {
        int ints[64] = {};
        double reals[64] = {};
        bool flags[64] = {};
    } values;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        // state.fields lines up with kFields because parseState pushed the fields in that order.
        const std::string_view recorded = state.fields[i].second;
        const bool ok = std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(p.*member)>;
                if constexpr (std::is_same_v<T, double>)
                    return parseField(recorded, values.reals[i]);
                else if constexpr (std::is_same_v<T, int>)
                    return parseField(recorded, values.ints[i]);
                else
                    return parseField(recorded, values.flags[i]);
            },
            kFields[i].member);
        if (!ok) return FileResult::failure(std::string(kNotAState));
    }
    // The unit system first: the tables switch their labels (their values are
    // put back exactly below).
    const int units = ClampUnitSystem(values.ints[0]);
    if (units != p.Units) {
        p.Units = units;
        p.Tables().setUnits(units);
    }
    p.Title = state.title;
    // Starts at 1 because Units has been handled above.
    for (std::size_t i = 1; i < std::size(kFields); ++i)
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(p.*member)>;
                if constexpr (std::is_same_v<T, double>)
                    p.*member = values.reals[i];
                else if constexpr (std::is_same_v<T, int>)
                    p.*member = values.ints[i];
                else
                    p.*member = values.flags[i];
            },
            kFields[i].member);
    // A table that does not fit fails here, after the scalar fields have already changed.
    for (std::size_t i = 0; i < std::size(kTables); ++i)
        if (!restoreTable(p.Tables().*kTables[i].table, *state.tables[i]))
            return FileResult::failure(std::string(kNotAState));
    for (const auto& [stage, block] : state.stages) {
        // The paths use the project's FileName as it is now; RestoreRecovery sets that name before
        // calling this.
        const std::string path = StageFileOf(p.FileName, stage);
        if (!block) {
            std::error_code ignored;
            // A failed removal is ignored and the remaining stages still proceed.
            std::filesystem::remove(path, ignored);
            continue;
        }
        std::string onDisk;
        // A stage file whose bytes already match the block is left as it is.
        if (ReadWholeFile(path, onDisk).ok && onDisk == *block) continue;
        // The first write that fails ends the restore; later stage files stay as they were.
        if (FileResult written = WriteFileAtomically(path, *block, false); !written) return written;
    }
    return {};
}

std::string RecoveryText(const TProgramData& project) {
    std::string out(kRecoveryHeading);
    out += '\n';
    appendEscaped(out, project.FileName);
    out += '\n';
    out += CaptureState(project);
    return out;
}

// Returns an empty string when the heading differs or the name line is missing.
std::string RecoveryFileNameOf(std::string_view recovery) {
    Reader in(recovery);
    if (in.line() != kRecoveryHeading) return {};
    const auto name = in.line();
    return name ? unescape(*name) : std::string();
}

FileResult RestoreRecovery(TProgramData& project, std::string_view recovery) {
    Reader in(recovery);
    const auto heading = in.line();
    const auto name = in.line();
    if (heading != kRecoveryHeading || !name) return FileResult::failure(std::string(kNotAState));
    // The state starts after both lines and their two newlines; the name was escaped, so it holds
    // no raw newline. A 16-byte heading and the name "a.kld" put the start at 23.
    const std::size_t stateStart = heading->size() + name->size() + 2;
    // If the name line ended without a newline, the computed start is one past the end; this guard
    // rejects that case.
    if (stateStart > recovery.size()) return FileResult::failure(std::string(kNotAState));
    // FileName is set before the state is restored, so the stage files resolve against the
    // recovered name.
    project.FileName = unescape(*name);
    FileResult result = RestoreState(project, recovery.substr(stateStart));
    // The project is marked modified whatever the restore returned.
    project.SetModified(true);
    return result;
}

} // namespace kelda::data
