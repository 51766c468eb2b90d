/*
 * Reads one problem of the data file into run.rec, checking each count, station and mode as it
 * goes, and writes most rows to the report right after reading them. readControlLine fills the
 * control fields and notes run.controlLine. readProblem then reads the solution line and the
 * restraints. When the stiffness row count is above zero it also reads the stiffness, load and
 * spring tables and the p-y modifications, then calls earthPressureLoads. It ends with the p-y
 * curve store and the moment-EI sets. The tables fill the per-station arrays through StationTable,
 * and each check that fails throws an InputError.
 */
#include "read_problem.h"

#include <cmath>

#include "earth_pressure_loads.h"
#include "plot_file.h"
#include "py_curve_store.h"
#include "report_blocks.h"
#include "report_messages.h"
#include "run_errors.h"
#include "station_tables.h"

namespace kelda {

// Throws when a count read from the data is negative or above the capacity of its array. A line of
// 0 means the reader's current line. Callers checking a control-line count pass run.controlLine so
// that the message points there. For a spring count of 120 against a capacity of 100, the text
// after the line prefix is "THE SPRING COUNT IS 120, AT MOST 100 CAN BE HELD".
void checkCount(Run& run, int count, int capacity, std::string_view what, long line) {
    if (line == 0) line = run.reader.lineNumber();
    if (count < 0) {
        throw InputError::badData(dataFileLineMessage(
            line, std::string(what) + std::string(message::kMustNotBeNegative) + std::to_string(count)));
    }
    // The 9 cut off below is the length of message::kErrorPrefix, so the text kept starts at the
    // data-file-line part.
    if (count > capacity) {
        throw InputError::tooMuchData(dataFileLineMessage(line,
                                                          std::string(what) + " IS " + std::to_string(count) +
                                                              std::string(message::kAtMost) +
                                                              std::to_string(capacity) +
                                                              std::string(message::kCanBeHeld))
                                          .substr(9)); // drop "ERROR -- ": the banner line says it
    }
}

// Accepts stations kFirstStation through ninc + 3, so the extra stations past the tip are
// included. With ninc = 40, station 44 fails and the message ends "(STATIONS -3 TO 43)". The
// solution line must be read first, because ninc comes from it.
void checkStation(Run& run, int station, std::string_view what) {
    const int last = run.rec.solution.ninc + 3;
    if (station < kFirstStation || station > last) {
        throw InputError::badData(
            dataFileLineMessage(run.reader.lineNumber(), std::string(what) + " " + std::to_string(station) +
                                                             std::string(message::kLiesOutsideTheWall) +
                                                             std::to_string(last) + ")"));
    }
}

// Reads the control line's nine integers in their fixed order. run.controlLine is kept so that
// later checks on these counts name this line rather than whatever line is current when they fail.
// Unit codes other than 1 and 2 leave the labels as they were.
void readControlLine(Run& run) {
    FreeFormatReader& in = run.reader;
    ControlLine& c = run.rec.control;
    in.beginRecord();
    c.units = in.readInt(item::kUnitSystem);
    c.restraintCount = in.readInt(item::kRestraintCount);
    c.stiffnessRowCount = in.readInt(item::kWallStiffnessRowCount);
    c.pyModificationCount = in.readInt(item::kPYModificationCount);
    c.earthPressureOption = in.readInt(item::kEarthPressureOption);
    c.pyOption = in.readInt(item::kPYOption);
    c.userPyCurveCount = in.readInt(item::kUserPYCurveCount);
    c.stageCount = in.readInt(item::kNumberOfConstructionStages);
    c.momentEISetCount = in.readInt(item::kMomentEISetCount);
    run.controlLine = in.lineNumber();

    if (c.units == 1) run.rec.labels = UnitLabels::english();
    if (c.units == 2) run.rec.labels = UnitLabels::si();
    // The report's generate flags stay set once a problem of the run asked.
    if (c.earthPressureOption > 1) run.rec.generateEarthPressureFlag = 1;
    if (c.pyOption == 2) run.rec.generatePyFlag = 1;
}

namespace {

// Reads the five solution values and derives the wall length and the powers of the increment
// length that later steps take from rec.solution. The line numbers of ninc and h are noted as each
// is read, because the checks run only after all five values are in, when the reader may have
// moved on.
void readSolutionLine(Run& run) {
    FreeFormatReader& in = run.reader;
    SolutionLine& s = run.rec.solution;
    in.beginRecord();
    s.ninc = in.readInt(item::kNumberOfIncrements);
    const long nincLine = in.lineNumber();
    s.h = in.readReal(item::kIncrementLength);
    const long hLine = in.lineNumber();
    s.maxAllowableDeflection = in.readReal(item::kMaximumAllowableDeflection);
    s.closureTolerance = in.readReal(item::kDeflectionClosureTolerance);
    s.freeHeight = in.readReal(item::kFreeHeight);

    if (s.ninc < 1) {
        throw InputError::badData(dataFileLineMessage(nincLine, std::string(message::kIncrementsAtLeastOne) +
                                                                    std::to_string(s.ninc)));
    }
    if (s.ninc > kMaxIncrements) {
        // Built with kDataFileLine directly rather than dataFileLineMessage, so the text carries
        // no error prefix, just as checkCount's trimmed too-much-data text carries none.
        throw InputError::tooMuchData(std::string(message::kDataFileLine) + std::to_string(nincLine) + ": " +
                                      std::to_string(s.ninc) + std::string(message::kIncrementsAtMost) +
                                      std::to_string(kMaxIncrements) + std::string(message::kCanBeHeld));
    }
    // Written as a negated comparison so that a NaN, which compares false, is rejected along with
    // zero and negative lengths.
    if (!(s.h > 0.0)) {
        throw InputError::badData(dataFileLineMessage(hLine, message::kIncrementLengthPositive));
    }
    // With ninc = 40 and h = 0.5, these give wallLength 20, twoH 1, hSquared 0.25 and hCubed
    // 0.125.
    s.wallLength = s.ninc * s.h;
    s.twoH = 2.0 * s.h;
    s.hSquared = s.h * s.h;
    s.hCubed = s.h * s.h * s.h;
    // An h that passes the positive test can still overflow. For example, h = 1e120 gives an
    // infinite cube and is rejected here.
    if (!std::isfinite(s.wallLength) || !std::isfinite(s.hCubed)) {
        throw InputError::badData(dataFileLineMessage(hLine, message::kIncrementLengthTooLarge));
    }
}

// Every station starts free; each restraint sets the codes around its station.
void readRestraints(Run& run) {
    ProblemRecord& rec = run.rec;
    FreeFormatReader& in = run.reader;
    const int count = rec.control.restraintCount;
    // The three arrays are reset before the count is checked, so a problem that fails here carries
    // no codes or values over from the run's previous problem.
    rec.boundaryCode.fill(1);
    rec.givenDeflection.fill(0.0);
    rec.givenSlope.fill(0.0);
    if (count > kMaxRestraints) throw InputError::tooMuchData();
    // The error is reported against the control line, where the restraint count was read.
    checkCount(run, count, kMaxRestraints, item::kRestraintCount, run.controlLine);
    rec.restraintCount = count;
    if (count > 0) report::restraintsBanner(run);
    // Stations must not decrease. Starting at -1 lets a first restraint at -1 pass, and a first
    // station below -1 fails the order test. Two restraints at one station also pass.
    int previousStation = -1;
    for (int k = 0; k < count; ++k) {
        Restraint& r = rec.restraints[static_cast<std::size_t>(k)];
        in.beginRecord();
        r.caseCode = in.readInt(item::kRestraintCase);
        r.station = in.readInt(item::kRestraintStation);
        const long stationLine = in.lineNumber();
        r.deflection = in.readReal(item::kSpecifiedDeflection);
        r.slope = in.readReal(item::kSpecifiedSlope);
        // Each row is reported before it is checked, so the report shows the offending row just
        // above the error.
        report::restraintLine(run, r);
        if (r.station < previousStation) throw InputError::stationsNotInOrder();
        // The upper limit here is ninc + 1, tighter than checkStation's ninc + 3. With ninc = 40,
        // station 42 fails.
        if (r.station > rec.solution.ninc + 1) {
            throw InputError::badData(dataFileLineMessage(
                stationLine, std::string(message::kRestraintStationOutside) + std::to_string(r.station) +
                                 std::string(message::kRestraintStationsRange) +
                                 std::to_string(rec.solution.ninc + 1) + ")"));
        }
        previousStation = r.station;
        const int s = r.station;
        if (r.caseCode >= 2 && (s < 0 || s > rec.solution.ninc)) {
            // The slope condition is written at the stations on either side,
            // and both must take part in the solution.
            throw InputError::badData(dataFileLineMessage(
                stationLine, std::string(message::kSlopeStations) + std::to_string(rec.solution.ninc) +
                                 std::string(message::kOnlyFoundStation) + std::to_string(s)));
        }
        // For case 3 at station 5, the codes become boundaryCode[4] = 3, [5] = 4 and [6] = 5, and
        // the deflection and slope are stored at 5. A later restraint touching the same stations
        // overwrites earlier codes. Cases of 1 and below take the deflection branch, and cases
        // above 3 take the last one.
        if (r.caseCode <= 1) {
            rec.boundaryCode[s] = 2; // deflection given at s
            rec.givenDeflection[s] = r.deflection;
        } else if (r.caseCode == 2) {
            rec.boundaryCode[s - 1] = 3; // slope given at s
            rec.boundaryCode[s + 1] = 5;
            rec.givenSlope[s] = r.slope;
        } else {
            rec.boundaryCode[s - 1] = 3; // deflection and slope given at s
            rec.boundaryCode[s] = 4;
            rec.boundaryCode[s + 1] = 5;
            rec.givenDeflection[s] = r.deflection;
            rec.givenSlope[s] = r.slope;
        }
    }
    // With no restraints, the report gets the empty-table note in place of the banner written
    // before the loop.
    if (count == 0) report::emptyTable(run);
}

// Zeroes every per-station array the tables fill, so stations that no row touches stay zero.
// checkDataBeyondTip depends on this for the stations past the tip.
void clearStationArrays(ProblemRecord& rec) {
    rec.ei.fill(0.0);
    rec.q.fill(0.0);
    rec.s.fill(0.0);
    rec.t.fill(0.0);
    rec.r.fill(0.0);
    rec.p.fill(0.0);
}

// The stations a record uses: the from station starts a run or a constant
// record; the to station ends every record. Checked before anything is added.
void checkRecordStations(Run& run, int recordCase, int from, int to) {
    // Both bounds come from checkStation, so a to station up to ninc + 3 is accepted here.
    if (recordCase == 1 || recordCase == 2) checkStation(run, from, item::kFromStation);
    checkStation(run, to, item::kToStation);
}

// The EI shown beside a load or spring row: that of its from station, or 0
// when the row continues a run and its (unused) from station is off the wall.
double eiAtStation(const ProblemRecord& rec, int station) {
    return (station >= kFirstStation && station <= rec.solution.ninc + 3) ? rec.ei[station] : 0.0;
}

// Called right after the mode is read, so the message names that row's line.
void checkMode(Run& run, int mode) {
    if (mode != 1 && mode != 2) {
        throw InputError::badData(dataFileLineMessage(
            run.reader.lineNumber(), std::string(message::kModeOneOrTwo) + std::to_string(mode)));
    }
}

// The row count comes from the control line, whereas the load and spring tables read their counts
// from a line of their own. previousC carries the previous row's mode minus one (0 constant, 1
// interpolated) into stationRecordCase, so each row's stations are checked by the record case that
// follows from the row before it. The case that table.add returns is the one the report shows.
void readStiffnessTable(Run& run) {
    ProblemRecord& rec = run.rec;
    FreeFormatReader& in = run.reader;
    StationTable<1> table({&rec.ei});
    int previousC = 0;
    for (int k = 0; k < rec.control.stiffnessRowCount; ++k) {
        in.beginRecord();
        const int from = in.readInt(item::kFromStationOfAWallStiffnessRow);
        const int to = in.readInt(item::kToStationOfAWallStiffnessRow);
        const int mode = in.readInt(item::kModeOfAWallStiffnessRow);
        checkMode(run, mode);
        const double ei = in.readReal(item::kFlexuralRigidity);
        checkRecordStations(run, stationRecordCase(previousC, mode - 1), from, to);
        const int recordCase = table.add(from, to, mode, {ei});
        previousC = mode - 1;
        report::stationTableLine(run, recordCase, from, to, mode - 1, {ei, 0, 0, 0, 0, 0});
    }
}

// The count line comes first and is checked against kMaxTableRows at that line before any row is
// read. Each row fills q, t and p through one three-column table.
void readLoadTable(Run& run) {
    ProblemRecord& rec = run.rec;
    FreeFormatReader& in = run.reader;
    in.beginRecord();
    const int count = in.readInt(item::kConcentratedLoadCount);
    checkCount(run, count, kMaxTableRows, item::kConcentratedLoadCount);
    StationTable<3> table({&rec.q, &rec.t, &rec.p});
    int previousC = 0;
    for (int k = 0; k < count; ++k) {
        in.beginRecord();
        // The mode stands first in a load row.
        const int mode = in.readInt(item::kModeOfALoadRow);
        checkMode(run, mode);
        const int from = in.readInt(item::kFromStationOfALoadRow);
        const int to = in.readInt(item::kToStationOfALoadRow);
        const double q = in.readReal(item::kLateralLoad);
        const double t = in.readReal(item::kMoment);
        const double p = in.readReal(item::kAxialLoad);
        checkRecordStations(run, stationRecordCase(previousC, mode - 1), from, to);
        // The axial load is held with its sign reversed: compression positive
        // in the data file acts to increase the deflections.
        const int recordCase = table.add(from, to, mode, {q, t, -p});
        previousC = mode - 1;
        // The report shows p as read, not the negated value stored: 50 in the file is held as -50
        // and shown as 50. The EI shown is that of the from station, already filled by the
        // stiffness table.
        report::stationTableLine(run, recordCase, from, to, mode - 1, {eiAtStation(rec, from), q, 0, t, 0, p});
    }
}

void readSpringTable(Run& run) {
    ProblemRecord& rec = run.rec;
    FreeFormatReader& in = run.reader;
    in.beginRecord();
    const int count = in.readInt(item::kSpringCount);
    checkCount(run, count, kMaxTableRows, item::kSpringCount);
    rec.springRowCount = count;
    // Both flags are cleared before the rows, so a problem without single-station springs never
    // sees support depths left by the run's previous problem.
    rec.firstSupportSet = rec.lastSupportSet = false;
    StationTable<2> table({&rec.s, &rec.r});
    int previousC = 0;
    for (int k = 0; k < count; ++k) {
        in.beginRecord();
        const int from = in.readInt(item::kFromStationOfASpringRow);
        const int to = in.readInt(item::kToStationOfASpringRow);
        const int mode = in.readInt(item::kModeOfASpringRow);
        checkMode(run, mode);
        const double s = in.readReal(item::kLateralSpringStiffness);
        const double r = in.readReal(item::kRotationalSpringStiffness);
        checkRecordStations(run, stationRecordCase(previousC, mode - 1), from, to);
        const int recordCase = table.add(from, to, mode, {s, r});
        previousC = mode - 1;
        // Supports applied at a single station tell the earth-pressure
        // routines where an anchored wall is held.
        if (from == to && k == 0) {
            // The depth is the station times h, so station 8 with h = 0.5 gives 4.0. Only the
            // first and last rows are looked at. A single row whose from equals its to sets both
            // depths to the same value.
            rec.firstSupportDepth = from * rec.solution.h;
            rec.firstSupportSet = true;
        }
        if (from == to && k == count - 1) {
            rec.lastSupportDepth = from * rec.solution.h;
            rec.lastSupportSet = true;
        }
        report::stationTableLine(run, recordCase, from, to, mode - 1, {eiAtStation(rec, from), 0, s, 0, r, 0});
    }
}

// The count comes from the control line and is checked there against kMaxPyModifications. Each row
// then gives a depth, a p-factor and a y-factor, stored without checks on their values.
void readPyModifications(Run& run) {
    ProblemRecord& rec = run.rec;
    FreeFormatReader& in = run.reader;
    const int count = rec.control.pyModificationCount;
    checkCount(run, count, kMaxPyModifications, item::kPYModificationCount, run.controlLine);
    rec.pyModificationCount = count;
    for (int k = 0; k < count; ++k) {
        PyModification& m = rec.pyModifications[static_cast<std::size_t>(k)];
        in.beginRecord();
        m.depth = in.readReal(item::kDepthOfAPYModificationRow);
        m.pFactor = in.readReal(item::kPFactor);
        m.yFactor = in.readReal(item::kYFactor);
    }
}

// Non-zero data just past the tip would act on fictitious stations.
void checkDataBeyondTip(Run& run) {
    // Stations n + 1 and n + 2 must be zero for EI, moment, rotational spring and axial load.
    // Lateral load and lateral spring are checked at n + 1 only, so a value of theirs at n + 2
    // passes. With ninc = 40, a moment at station 41 or 42 throws.
    const ProblemRecord& rec = run.rec;
    const int n = rec.solution.ninc;
    for (int j : {n + 1, n + 2}) {
        if (rec.ei[j] != 0.0 || rec.t[j] != 0.0 || rec.r[j] != 0.0 || rec.p[j] != 0.0) {
            throw InputError::dataBeyondEnd();
        }
    }
    if (rec.q[n + 1] != 0.0 || rec.s[n + 1] != 0.0) throw InputError::dataBeyondEnd();
}

void readMomentEISets(Run& run) {
    ProblemRecord& rec = run.rec;
    FreeFormatReader& in = run.reader;
    const int count = rec.control.momentEISetCount;
    // A negative count throws inside checkCount, and a count of zero reads no sets.
    if (count <= 0) {
        checkCount(run, count, kMaxMomentEISets, item::kMomentEISetCount, run.controlLine);
        rec.momentEISetCount = 0;
        return;
    }
    checkCount(run, count, kMaxMomentEISets, item::kMomentEISetCount, run.controlLine);
    rec.momentEISetCount = count;
    for (int k = 0; k < count; ++k) {
        MomentEISet& set = rec.momentEISets[static_cast<std::size_t>(k)];
        in.beginRecord();
        set.firstStation = in.readInt(item::kFirstStationOfAMomentEISet);
        // Each station is checked as soon as it is read, so the message names the line it came
        // from.
        checkStation(run, set.firstStation, item::kFirstStationOfAMomentEISet);
        set.lastStation = in.readInt(item::kLastStationOfAMomentEISet);
        checkStation(run, set.lastStation, item::kLastStationOfAMomentEISet);
        set.pointCount = in.readInt(item::kPointCountOfAMomentEISet);
        // A point count of 0 or 1 passes this capacity check and is stopped by the test below.
        checkCount(run, set.pointCount, kMaxMomentEIPoints, item::kPointCountOfAMomentEISet);
        if (set.pointCount < 2) {
            // The EI is read off a segment of the set's curve.
            throw InputError::badData(dataFileLineMessage(
                in.lineNumber(), std::string(message::kMomentEITwoPoints) + std::to_string(set.pointCount)));
        }
        for (int i = 0; i < set.pointCount; ++i) {
            in.beginRecord();
            set.moment[static_cast<std::size_t>(i)] = in.readReal(item::kMomentOfAMomentEIPoint);
            set.ei[static_cast<std::size_t>(i)] = in.readReal(item::kEIOfAMomentEIPoint);
        }
    }
}

} // namespace

// Relies on readControlLine having run, since it reads rec.control and run.controlLine. The
// solution line comes first because ninc bounds every station check after it. The arrays are
// cleared after the restraints and before the tables. run.step marks the problem as read only when
// nothing has thrown.
void readProblem(Run& run) {
    ProblemRecord& rec = run.rec;
    readSolutionLine(run);
    report::controlParameters(run);
    report::solutionValues(run);
    readRestraints(run);
    clearStationArrays(rec);
    report::stiffnessAndLoadHeader(run);

    const int stiffnessRows = rec.control.stiffnessRowCount;
    // A negative row count throws here, zero takes the empty branch below, and a positive count is
    // checked against kMaxTableRows in the other branch.
    if (stiffnessRows < 0)
        checkCount(run, stiffnessRows, kMaxTableRows, item::kWallStiffnessRowCount, run.controlLine);
    if (stiffnessRows == 0) {
        // Without a stiffness table there are no loads, springs, p-y
        // modifications or earth-pressure data either.
        report::emptyTable(run);
    } else {
        checkCount(run, stiffnessRows, kMaxTableRows, item::kWallStiffnessRowCount, run.controlLine);
        readStiffnessTable(run);
        readLoadTable(run);
        readSpringTable(run);
        readPyModifications(run);
        // Option 0 writes a plot note. Any option above 0, or p-y option 2, calls
        // earthPressureLoads, which runs after the spring table has set the support depths.
        if (rec.control.earthPressureOption == 0) plot::noEarthPressureSection(run);
        if (rec.control.earthPressureOption > 0 || rec.control.pyOption == 2) earthPressureLoads(run);
        // Runs after every table and earthPressureLoads, as the last step of this branch.
        checkDataBeyondTip(run);
    }
    // The p-y curve store and the moment-EI sets are read whether or not the stiffness table was
    // empty.
    pyCurveStore(run);
    readMomentEISets(run);
    run.step(RunStep::ProblemRead);
}

} // namespace kelda
