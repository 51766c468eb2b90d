/*
 * Builds tooltip text for value fields and grid columns: the description wrapped at blanks into
 * lines of at most 60 characters, then an optional "Unit:" line and an optional "Limits:" line.
 * ValueTooltip puts these parts together. ColumnTooltip chooses, for each column kind, what to
 * pass to it; for enum columns it lists the choices instead. A bound that is not finite, or whose
 * size reaches 2e9, counts as absent. So float columns, which are given the lowest and largest
 * doubles, never show a limits line.
 */
#include "kelda/data/value_help.h"

#include <cmath>
#include <limits>

#include "kelda/data/number_format.h"
#include "kelda/data/units.h"

namespace kelda::data {

namespace {

// Counts from files reach 2147483647; limits that large are no limits to a
// person typing.
constexpr double kNoLimitBeyond = 2.0e9;

// A bound of ±2147483647 read from a file is above 2e9, so it reads as no limit; -1000 or 1e6
// count as real limits.
bool limited(double value) {
    return std::isfinite(value) && std::fabs(value) < kNoLimitBeyond;
}

std::string number(double value) {
    return FormatGeneral(value, 8, '.');
}

// A tooltip is read at a glance: the description is broken at blanks into
// lines of at most 60 characters.
std::string wrapped(std::string_view text) {
    constexpr std::size_t kWidth = 60;
    std::string out;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        // The width check is skipped at the start of a line, so a word longer than 60 characters
        // still goes whole onto its own line. Example: a line holding 55 characters and a 5-letter
        // word gives 55 + 1 + 5 = 61 > 60, so the word starts a new line.
        if (lineLength > 0 && lineLength + 1 + word.size() > kWidth) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        if (end == std::string_view::npos) break;
        // Two blanks in a row give an empty word, which adds one blank to the output.
        text.remove_prefix(end + 1);
    }
    return out;
}

} // namespace

std::string ValueTooltip(std::string_view description, std::string_view unitLabel, double minimum,
                         double maximum, bool wholeNumbers) {
    std::string text = wrapped(description);
    if (!unitLabel.empty()) text += "\nUnit: " + std::string(unitLabel);
    std::string limits;
    // Examples: minimum 0 and maximum 10 give "Limits: 0 to 10". With both bounds absent on a
    // whole-number field, the result is "Limits: whole numbers".
    if (limited(minimum) && limited(maximum))
        limits = number(minimum) + " to " + number(maximum);
    else if (limited(maximum))
        limits = "at most " + number(maximum);
    else if (limited(minimum))
        limits = "at least " + number(minimum);
    if (wholeNumbers) limits += limits.empty() ? "whole numbers" : ", whole numbers";
    if (!limits.empty()) text += "\nLimits: " + limits;
    return text;
}

std::string ColumnTooltip(const GridTable& table, int column) {
    const ColumnDefinition& c = table.column(column);
    switch (c.kind) {
    case ColumnKind::Int:
        return ValueTooltip(c.description, {}, c.intMin, c.intMax, true);
    case ColumnKind::Float: {
        // "SEE NOTES": the unit follows the row's kind, as the table's note says.
        const bool ownUnit = !c.unitsString.empty() && c.unitsString != "SEE NOTES";
        // A float column shows a unit label in the table's unit system but never limits, since
        // both bounds passed are beyond 2e9.
        return ValueTooltip(c.description, ownUnit ? UnitsLabel(c.unitsString, table.units()) : std::string(),
                            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), false);
    }
    case ColumnKind::Enum: {
        std::string text = wrapped(c.description) + "\nChoices: ";
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            std::string item = c.items[i];
            while (!item.empty() && item.back() == ' ') item.pop_back();
            text += (i == 0 ? "" : ", ") + item;
        }
        return text;
    }
    case ColumnKind::Table:
    case ColumnKind::String:
        return wrapped(c.description);
    }
    // Reached only when kind holds a value outside the enumerators handled above.
    return wrapped(c.description);
}

} // namespace kelda::data
