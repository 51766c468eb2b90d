// The node-numbered columns of a project's tables: where an input is placed by
// node (station) number rather than by depth. Changing the division of the
// wall renumbers them, and the model check keeps them within the wall.
#pragma once

#include <string>

#include "kelda/data/program_data.h"

namespace kelda::data {

struct NodeColumn {
    GridTable ProjectTables::*table;
    int column;
    bool TProgramData::*inUse; // the option that puts the table to use; nullptr: always in use
};

// Stiffness rows, restraints, concentrated loads, springs, external p-y curve
// sets and moment–EI sections. (p-y modification factors and distributed
// loads are placed by depth.)
inline constexpr NodeColumn kNodeColumns[] = {
    {&ProjectTables::pileSect, 0, nullptr},
    {&ProjectTables::pileSect, 1, nullptr},
    {&ProjectTables::soillayer, 1, &TProgramData::UseRestraints},
    {&ProjectTables::boundCond, 1, &TProgramData::UseConcentratedLoads},
    {&ProjectTables::boundCond, 2, &TProgramData::UseConcentratedLoads},
    {&ProjectTables::soilStrength, 1, &TProgramData::UseSprings},
    {&ProjectTables::soilStrength, 2, &TProgramData::UseSprings},
    {&ProjectTables::pyCurves2, 0, &TProgramData::UseExternalPY},
    {&ProjectTables::meiCurves2, 0, &TProgramData::UseEICurves},
    {&ProjectTables::meiCurves2, 1, &TProgramData::UseEICurves},
};

// A column's heading lines joined into one name ("From Node No. (Start)"),
// as messages name the column.
std::string ColumnName(const GridTable& table, int column);

} // namespace kelda::data
