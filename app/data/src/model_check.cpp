/*
 * CheckModel walks a TProgramData and collects every problem it finds into a list of ModelProblem
 * records instead of stopping at the first one. Each record names the window, a 1-based row (0 for
 * a scalar field), the field and a message, and ModelProblem::line joins them into one text. The
 * checks run in a fixed order: the wall's division, the field limits, node numbers against the
 * increment count, the restraints' order, the tables that the enabled options need, and the soil
 * layers against the wall's tip. Checks that compare against the wall's length run only when that
 * length is known, so a bad increment count or length yields one problem, not a chain of follow-on
 * ones.
 */
#include "kelda/data/model_check.h"

#include <cmath>

#include "kelda/data/node_columns.h"
#include "kelda/data/number_format.h"
#include "kelda/data/program_data.h"
#include "kelda/data/units.h"

namespace kelda::data {

namespace {

constexpr const char* kWallProperties = "Wall Properties";
constexpr const char* kWallConfiguration = "Wall Configuration";

std::string number(double value) {
    return FormatGeneral(value, 8, '.');
}

// Soil layers matter when either generated pressure or generated p-y is on; the empty-table check
// and the layer checks below both use this one test.
bool soilUsed(const TProgramData& p) {
    return p.GeneratedPressure || p.GeneratePY;
}

} // namespace

// Row 0 and an empty field are left out: window "Wall Properties", row 0, field "Increments
// (nodes)" gives "Wall Properties, Increments (nodes): " followed by the message.
std::string ModelProblem::line() const {
    std::string text = window;
    if (row > 0) text += ", row " + std::to_string(row);
    if (!field.empty()) text += ", " + field;
    return text + ": " + message;
}

std::vector<ModelProblem> CheckModel(const TProgramData& p) {
    std::vector<ModelProblem> problems;
    const auto add = [&](std::string window, int row, std::string field, std::string message) {
        problems.push_back({std::move(window), row, std::move(field), std::move(message)});
    };
    const ProjectTables& t = p.Tables();

    // The division of the wall.
    if (p.Increments < 1)
        add(kWallProperties, 0, "Increments (nodes)", "the wall needs at least one increment.");
    else if (p.Increments > kMaxIncrementsInWindows)
        add(kWallProperties, 0, "Increments (nodes)",
            std::to_string(p.Increments) + " lies outside the program's limit of " +
                std::to_string(kMaxIncrementsInWindows) + ".");
    // The negated comparison also catches NaN, because NaN > 0.0 is false.
    if (!(p.IncrementLength > 0.0) || !std::isfinite(p.IncrementLength))
        add(kWallProperties, 0, "Increment Length", "the increment length must be positive.");
    const double wallLength = p.Increments * p.IncrementLength; // inches in English, metres in SI
    // Known only when neither check above fails, so the free-height and tip checks never compare
    // against a zero, negative or non-finite length; 40 increments of 3 inches give 120 inches.
    const bool wallKnown = p.Increments >= 1 && p.IncrementLength > 0.0 && std::isfinite(wallLength);
    // The relative slack of 1e-9 lets a free height that equals the length up to rounding pass:
    // against 120 the limit is 120.00000012.
    if (wallKnown && p.FreeHeight > wallLength * (1.0 + 1e-9))
        add(kWallProperties, 0, "Free Height of Wall", "the free height lies beyond the tip of the wall.");

    // Values outside the limits of the program's fields.
    if (p.BackfillSlope < -45.0 || p.BackfillSlope > 45.0)
        add(kWallConfiguration, 0, "Slope of the backfill, Beta",
            number(p.BackfillSlope) + " lies outside the program's limits of -45 to 45.");
    if (p.PYWidth > 120.0)
        add(kWallConfiguration, 0, "Width for Generating p-y Soil Resistance, Wp",
            number(p.PYWidth) + " lies above the program's limit of 120.");
    if (p.ActiveWidth > 1200.0)
        add(kWallConfiguration, 0, "Width for Active Earth Press. Calculation, Wa",
            number(p.ActiveWidth) + " lies above the program's limit of 1200.");
    if (p.PressureFactor > 1000.0)
        add(kWallConfiguration, 0, "Modification Factor for Active Earth Pressure",
            number(p.PressureFactor) + " lies above the program's limit of 1000.");

    // Node numbers within the wall.
    for (const NodeColumn& c : kNodeColumns) {
        // A column whose option flag is off is skipped; a null inUse means the column is always
        // checked.
        if (c.inUse != nullptr && !(p.*c.inUse)) continue;
        const GridTable& table = t.*c.table;
        for (int row = 0; row < table.rowCount(); ++row) {
            const int node = table.asInteger(c.column, row);
            // The springs' "to" column may hold any integer: 0 or less there
            // means the same node as "from".
            if (c.table == &ProjectTables::soilStrength && c.column == 2 && node <= 0) continue;
            // Node 0 and node Increments are both inside the wall; the upper bound is skipped when
            // Increments is below 1, since that count has already been reported.
            if (node < 0 || (p.Increments >= 1 && node > p.Increments))
                add(table.caption(), row + 1, ColumnName(table, c.column),
                    "node " + std::to_string(node) + " lies outside the wall (nodes 0 to " +
                        std::to_string(p.Increments) + ").");
        }
    }

    // Restraints top down.
    if (p.UseRestraints) {
        const GridTable& restraints = t.soillayer;
        // Equal values in column 1 pass; only a decrease is reported, on the lower of the two rows
        // (row + 1 is its 1-based number).
        for (int row = 1; row < restraints.rowCount(); ++row)
            if (restraints.asInteger(1, row) < restraints.asInteger(1, row - 1))
                add(restraints.caption(), row + 1, ColumnName(restraints, 1),
                    "the restraints must be listed from the top of the wall down.");
    }

    // Tables the options need.
    const auto needsRows = [&](bool inUse, const GridTable& table) {
        // An empty table is reported with row 0 and no field; the pile section table is always
        // required.
        if (inUse && table.rowCount() == 0) add(table.caption(), 0, "", "the table is empty.");
    };
    needsRows(true, t.pileSect);
    needsRows(p.UseExternalPY, t.pyCurves2);
    needsRows(p.UseEICurves, t.meiCurves2);
    needsRows(soilUsed(p), t.newSoil);

    // Soil layers: bottoms increasing, the last one at or below the tip.
    if (soilUsed(p)) {
        const GridTable& layers = t.newSoil;
        // The negated comparison also reports two equal bottoms and NaN values.
        for (int row = 1; row < layers.rowCount(); ++row)
            if (!(layers.asFloat(1, row) > layers.asFloat(1, row - 1)))
                add(layers.caption(), row + 1, ColumnName(layers, 1),
                    "each layer's bottom must lie below the bottom of the layer above.");
        // The table holds feet in English (the wall's length is in inches).
        const double tip = p.Units == kEnglish ? wallLength / 12.0 : wallLength;
        // Only the last row is compared, with a relative slack of 1e-9, and it is reported under
        // its 1-based number, rowCount().
        if (wallKnown && layers.rowCount() > 0 &&
            layers.asFloat(1, layers.rowCount() - 1) < tip * (1.0 - 1e-9))
            add(layers.caption(), layers.rowCount(), ColumnName(layers, 1),
                "the last layer ends above the tip of the wall (" + number(tip) + ").");
    }
    return problems;
}

} // namespace kelda::data
