/*
 * Lays out the results summary as a grid of text with one column per problem overview: eight fixed
 * rows, then one row per station that carries a spring in any problem. The ending and message
 * cells carry the line of the problem's first message, so a viewer can open the report there.
 * Problems that were not solved get only those two cells, and their value rows stay empty. Spring
 * rows are found through one station-ordered map, which is used both to add their captions and to
 * fill their cells, so the two stay aligned.
 */
#include "kelda/results/summary_table.h"

#include <cstdio>
#include <map>

#include "kelda/results/result_text.h"

namespace kelda::results {

std::string SummaryNumber(double value) {
    char text[32];
    // Four significant digits: 1234.56 gives "1235", and 0.000012345 gives "1.234e-05".
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

const char* EndingText(ProblemEnding ending) {
    switch (ending) {
    case ProblemEnding::Completed:
        return "Completed";
    case ProblemEnding::Warnings:
        return "Completed with warnings";
    case ProblemEnding::ErrorStop:
        return "Error stop";
    case ProblemEnding::Stopped:
        return "Stopped";
    }
    // Reached only for a value outside the four endings; it shows as an empty cell.
    return "";
}

namespace {

std::string withUnit(double value, const char* unit) {
    return SummaryNumber(value) + ' ' + unit;
}

std::string extremeText(const Extreme& e, const char* unit, const char* length) {
    return withUnit(e.value, unit) + " at " + withUnit(e.depth, length);
}

} // namespace

SummaryTable MakeSummaryTable(const std::vector<ProblemOverview>& overview) {
    SummaryTable t;
    t.rows = {kSummaryEnding,     kSummaryMessages, kSummaryIterations, kSummaryTopDeflection,
              kSummaryDeflection, kSummaryMoment,   kSummaryShear,      kSummaryReaction};
    // The stations that carry a spring in any problem, top down, with the
    // depth of the first problem that has it (every problem of a data file
    // has the same division of the wall).
    std::map<int, std::pair<double, int>> springRows; // station -> depth, units
    for (const ProblemOverview& o : overview)
        for (const SpringForce& s : o.springs)
            springRows.emplace(s.station, std::make_pair(s.depth, o.units));
    for (const auto& [station, where] : springRows) {
        const UnitNames u = ResultUnitNames(where.second);
        t.rows.push_back("Spring at " + SummaryNumber(where.first) + ' ' + u.length + " (station " +
                         std::to_string(station) + ")");
    }
    // Every cell starts with empty text and no report line; cells that are not filled stay that
    // way.
    t.cells.assign(t.rows.size(), std::vector<SummaryCell>(overview.size()));
    for (std::size_t c = 0; c < overview.size(); ++c) {
        const ProblemOverview& o = overview[c];
        t.columns.push_back(o.name);
        const int firstLine = o.messages.empty() ? 0 : o.messages.front().line;
        // Indices 0 to 7 follow the order of the captions in t.rows above; reordering those
        // captions needs the same change here.
        t.cells[0][c] = {EndingText(o.ending), firstLine};
        std::string messages;
        for (const ReportMessage& m : o.messages) {
            if (!messages.empty()) messages += '\n';
            messages += "Line " + std::to_string(m.line) + ": " + m.text;
        }
        t.cells[1][c] = {messages, firstLine};
        // An unsolved problem shows only its ending and its messages.
        if (!o.solved) continue;
        const UnitNames u = ResultUnitNames(o.units);
        t.cells[2][c] = {std::to_string(o.iterations)};
        t.cells[3][c] = {withUnit(o.topDeflection, u.length)};
        t.cells[4][c] = {extremeText(o.deflection, u.length, u.length)};
        t.cells[5][c] = {extremeText(o.moment, u.moment, u.length)};
        t.cells[6][c] = {extremeText(o.shear, u.force, u.length)};
        t.cells[7][c] = {extremeText(o.reaction, u.force, u.length)};
        // Spring rows follow the eight fixed rows in the same map order as their captions, so row
        // stays on its caption; a problem with no spring at a station leaves that cell empty.
        std::size_t row = 8;
        for (const auto& [station, where] : springRows) {
            for (const SpringForce& s : o.springs)
                if (s.station == station) t.cells[row][c] = {"force " + withUnit(s.force, u.force)};
            ++row;
        }
    }
    return t;
}

} // namespace kelda::results
