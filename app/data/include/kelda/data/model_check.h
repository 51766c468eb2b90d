// The check of a model before it is analysed: what the engine would stop on,
// or silently misread, told in the engineer's terms before the run, one line
// per problem naming the window, the row and the field.
#pragma once

#include <string>
#include <vector>

namespace kelda::data {

class TProgramData;

struct ModelProblem {
    std::string window; // the dialog or table window where the value is edited
    int row = 0;        // 1-based table row; 0 for a dialog field
    std::string field;  // the field's caption or the column's heading
    std::string message;
    // "Wall Properties, Increments (nodes): ..." or "Concentrated Loads on Wall,
    // row 2, To Node No. (End): ..."
    std::string line() const;
};

// The largest number of increments the program's windows accept.
inline constexpr int kMaxIncrementsInWindows = 300;

// Every problem of the model in memory: a wall without a positive increment,
// a free height beyond the wall, soil layer bottoms not increasing or not
// reaching the tip, node numbers outside the wall, restraints out of order,
// an empty table an option needs, and values outside the limits of the
// program's fields (kept as read from a file, marked, and told here).
std::vector<ModelProblem> CheckModel(const TProgramData& project);

} // namespace kelda::data
