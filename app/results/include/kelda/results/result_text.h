// The results of a run as text, shared by `kelda run` and the desktop
// program, so that the one-line summary a problem gets and the station table
// written as CSV read the same wherever they come from: the names of the
// result sets, the unit names of the data file's unit system, numbers in their
// shortest exact form, the station CSV and the per-problem summary line.
#pragma once

#include <string>
#include <vector>

#include "kelda/engine.h"

namespace kelda::results {

// Unit names of a unit system as the machine-readable results write them.
struct UnitNames {
    const char* length;
    const char* force;
    const char* moment;
    const char* rigidity;
    const char* lineLoad;
};
// 1 English (in, lb), 2 SI (m, kN), anything else the generic F and L.
UnitNames ResultUnitNames(int units);

// The shortest text that reads back as the same double.
std::string ShortestNumber(double value);

// The name of each problem's result set: "Stage 1" ... for a staged run,
// "Short-Term" and "Long-Term", or "Results" for a single problem.
std::vector<std::string> ResultSetNames(const RunSummary& summary);

// The name the files of a result set take: STEM_set-name (blanks as
// hyphens, lower case), e.g. wall_stage-2.
std::string ResultSetFileStem(const std::string& stem, const std::string& setName);

// The station results of one problem as CSV: a header naming the columns
// with their units, then one row per station 0 to NINC (station, depth,
// deflection, slope, moment, shear, soil reaction, EI), at full precision.
std::string StationCsvText(const ProblemSummary& problem);

// One line per problem: iterations, top deflection, largest moment and its
// depth, then the warnings printed with the results.
std::string ProblemLine(const ProblemSummary& problem);

} // namespace kelda::results
