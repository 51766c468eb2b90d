// Changing the division of the wall (the number of increments and the
// increment length) while keeping every node-numbered input at its depth.
//
// Stiffness rows, restraints, concentrated loads, springs, external p-y curve
// sets and moment–EI sections are placed by node number, and node n lies at
// depth n·h below the top of the wall. When h changes, the same node number
// names another depth: a tie-back at node 6 of a wall divided into 0.25 m
// increments is at 1.5 m, but at 3.0 m once the increments are 0.5 m long.
// Renumbering puts each such input at the node nearest its old depth; the
// report says which did not fall exactly on a node and which now lie below
// the tip, so that the engineer can look at them. p-y modification factors
// and distributed loads are placed by depth already and do not move.
//
// Only the stage in memory is renumbered: the other stages of a staged
// project keep their own division in their stage files.
#pragma once

#include <string>
#include <vector>

namespace kelda::data {

class TProgramData;

// One node number of one row, before and after.
struct NodeShift {
    std::string table;  // caption of the table ("Concentrated Loads on Wall")
    std::string column; // heading of the column, its lines joined
    int row = 0;        // 0-based
    int oldNode = 0;
    int newNode = 0;    // the node nearest the old depth
    double depth = 0.0; // the old depth, in the unit of the increment length
    bool onNode = true; // the old depth is exactly a node of the new division
    bool beyondTip = false;
};

struct DivisionChangeReport {
    // Every node number in use that the change concerns: renumbered ones, and
    // ones that stay but lie beyond the new tip.
    std::vector<NodeShift> shifts;
    // Some node number takes another value.
    bool renumbers() const;
    // The shifts that did not fall exactly on a node or that lie beyond the
    // new tip, one line each, for the details of the question.
    std::vector<std::string> detailLines(int units) const;
};

// Whether the division (increments, increment length) differs from the project's.
bool IsDivisionChange(const TProgramData& project, int newIncrements, double newLength);

// What keeping the depths would do, without changing anything. Tables of
// options that are off are renumbered along but not reported. An old or new
// increment length that is not positive gives an empty report: no depth can
// be kept.
DivisionChangeReport PlanDivisionChange(const TProgramData& project, int newIncrements, double newLength);

// Sets the new division and, with `keepDepths`, renumbers every node-numbered
// cell of the stage in memory to the node nearest its old depth (through the
// tables, so that their windows and their changed flags follow). Returns the
// report of PlanDivisionChange.
DivisionChangeReport ApplyDivisionChange(TProgramData& project, int newIncrements, double newLength,
                                         bool keepDepths);

} // namespace kelda::data
