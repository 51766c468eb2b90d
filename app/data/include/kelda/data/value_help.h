// The tooltips of the values a user enters — a dialog's numeric field, a
// table's column heading: what the value is, its unit in the project's unit
// system and its limits. The description is declared beside the field or
// column; the unit and the limits are read from the same declaration that
// the field's check uses, so the tooltip cannot promise other limits than the
// check enforces.
#pragma once

#include <string>
#include <string_view>

#include "kelda/data/grid_table.h"

namespace kelda::data {

// "description" (broken into lines of at most 60 characters), then
// "Unit: label" (none without a label) and "Limits: ..."
// (none without limits; "whole numbers" for integer fields), one per line.
// A limit at the end of the range of a double or beyond two thousand million
// counts as none.
std::string ValueTooltip(std::string_view description, std::string_view unitLabel, double minimum,
                         double maximum, bool wholeNumbers);

// The tooltip of column `column` (an index of all columns) in the table's
// unit system: its description with the unit of its units string, its
// limits, or the choices of a column of choices.
std::string ColumnTooltip(const GridTable& table, int column);

} // namespace kelda::data
