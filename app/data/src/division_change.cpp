/*
 * Maps the node numbers stored in the project's tables onto a new division of the wall, given as a
 * number of increments and an increment length. Each node-numbered cell listed in kNodeColumns is
 * visited, its depth node*oldLength is taken, and the nearest node of the new spacing is found by
 * place. PlanDivisionChange only reports the cells that change, fall between nodes or lie beyond
 * the new tip; ApplyDivisionChange builds that report before changing anything, renumbers the
 * cells when depths are to be kept, and then stores the new division.
 */
#include "kelda/data/division_change.h"

#include <cmath>
#include <cstdint>

#include "kelda/data/node_columns.h"
#include "kelda/data/number_format.h"
#include "kelda/data/program_data.h"
#include "kelda/data/units.h"

namespace kelda::data {

namespace {

// The new node of `node` at ratio oldLength/newLength: the nearest one, and
// whether the depth falls on it exactly (to the rounding of the ratio).
struct Placed {
    // long long, since node*ratio can exceed the int range.
    long long node;
    bool onNode;
};

Placed place(int node, double ratio) {
    // Example: old length 0.5, new 0.2, ratio 2.5: node 10 lands on node 25 exactly; node 3 lands
    // at 7.5, which llround takes to 8 and marks as off a node.
    const double position = node * ratio;
    const long long nearest = std::llround(position);
    // Tolerance is absolute (1e-9) below a position of 1 and relative above it.
    return {nearest, std::fabs(position - static_cast<double>(nearest)) <= 1e-9 * std::max(1.0, position)};
}

// Every node-numbered cell: `visit(table, column, row, inUse)`.
template <typename Project, typename Visit> void forEachNodeCell(Project& project, Visit&& visit) {
    auto& tables = project.Tables();
    for (const NodeColumn& c : kNodeColumns) {
        auto& table = tables.*c.table;
        // A null inUse member means the column is always in use.
        const bool inUse = c.inUse == nullptr || project.*c.inUse;
        for (int row = 0; row < table.rowCount(); ++row) visit(table, c.column, row, inUse);
    }
}

} // namespace

std::string ColumnName(const GridTable& table, int column) {
    std::string text;
    // Joins the heading lines that are not blank, trimmed, with single spaces; all blank gives
    // "Node".
    for (const std::string& line : table.column(column).headings) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (!text.empty()) text += ' ';
        text += line.substr(first, line.find_last_not_of(' ') - first + 1);
    }
    return text.empty() ? "Node" : text;
}

bool DivisionChangeReport::renumbers() const {
    for (const NodeShift& s : shifts)
        if (s.newNode != s.oldNode) return true;
    return false;
}

std::vector<std::string> DivisionChangeReport::detailLines(int units) const {
    const std::string unit = FieldUnitsLabel("L", units);
    std::vector<std::string> lines;
    for (const NodeShift& s : shifts) {
        // Cells that land exactly on a node within the wall get no line even when renumbered;
        // renumbers() covers them.
        if (s.onNode && !s.beyondTip) continue;
        std::string line = s.table + ", row " + std::to_string(s.row + 1) + ", " + s.column + ": node " +
                           std::to_string(s.oldNode) + " at " + FormatGeneral(s.depth, 8, '.') + " " + unit;
        if (!s.onNode)
            line += " falls between nodes; now node " + std::to_string(s.newNode);
        else if (s.newNode != s.oldNode)
            line += " is now node " + std::to_string(s.newNode);
        if (s.beyondTip) line += ", beyond the tip of the wall";
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsDivisionChange(const TProgramData& project, int newIncrements, double newLength) {
    return newIncrements != project.Increments || newLength != project.IncrementLength;
}

DivisionChangeReport PlanDivisionChange(const TProgramData& project, int newIncrements, double newLength) {
    DivisionChangeReport report;
    const double oldLength = project.IncrementLength;
    // Written as !(x > 0.0) so that NaN lengths also give an empty report.
    if (!(oldLength > 0.0) || !(newLength > 0.0) || !std::isfinite(oldLength) || !std::isfinite(newLength))
        return report;
    const double ratio = oldLength / newLength;
    forEachNodeCell(project, [&](const GridTable& table, int column, int row, bool inUse) {
        if (!inUse) return;
        const int node = table.asInteger(column, row);
        if (node < 0) return; // not a node of the wall
        const Placed placed = place(node, ratio);
        // Compared with the new number of increments, not the old one.
        const bool beyondTip = placed.node > newIncrements;
        if (placed.node == node && placed.onNode && !beyondTip) return;
        NodeShift s;
        s.table = table.caption();
        s.column = ColumnName(table, column);
        s.row = row;
        s.oldNode = node;
        s.newNode = static_cast<int>(std::min<long long>(placed.node, INT32_MAX));
        // The depth under the old spacing, which is what the message reports.
        s.depth = node * oldLength;
        s.onNode = placed.onNode;
        s.beyondTip = beyondTip;
        report.shifts.push_back(std::move(s));
    });
    return report;
}

DivisionChangeReport ApplyDivisionChange(TProgramData& project, int newIncrements, double newLength,
                                         bool keepDepths) {
    // Planned first, so the report describes the numbering before any cell changes.
    DivisionChangeReport report = PlanDivisionChange(project, newIncrements, newLength);
    const double oldLength = project.IncrementLength;
    if (keepDepths && oldLength > 0.0 && newLength > 0.0 && std::isfinite(oldLength) &&
        std::isfinite(newLength)) {
        const double ratio = oldLength / newLength;
        // Unlike the plan, this visits cells of tables that are not in use as well.
        forEachNodeCell(project, [&](GridTable& table, int column, int row, bool) {
            const int node = table.asInteger(column, row);
            if (node < 0) return;
            const Placed placed = place(node, ratio);
            const int moved = static_cast<int>(std::min<long long>(placed.node, INT32_MAX));
            if (moved != node) table.setInteger(column, row, moved);
        });
    }
    // The new division is stored in every case, even when keepDepths is false or a length is not
    // usable.
    project.Increments = newIncrements;
    project.IncrementLength = newLength;
    return report;
}

} // namespace kelda::data
