/*
 * Holds the engine's message text as string_view constants in two namespaces. item names the value
 * being read, and message holds the pieces joined around numbers and items into error and warning
 * lines. Readers such as read_problem.cpp concatenate a piece, a number and an item into a
 * std::string, often passing it to dataFileLineMessage with a line number. The two arrays at the
 * end list the texts a person can meet and every item.
 */
#pragma once

// Every error and warning text the engine can write, in one place: into the
// report (errors in the data end the run there, warnings stand beside the
// results), into the processor-run notes and onto the console. The readers
// and the run driver build their messages from these pieces; the texts that
// stand inside a line layout (the warnings) are written by their layouts and
// held to these by the engine's tests. The user's manual explains every one
// of them (its troubleshooting chapter, checked against kAllMessageTexts and
// kAllDataItems by a test).

#include <array>
#include <string_view>

namespace kelda {

// ---- the item a reader was reading: "... WAS EXPECTED FOR " + item ---------------
namespace item {
// The first nine items are the control line's values in the order readControlLine reads them. Unit
// codes 1 and 2 pick the English and SI labels.
inline constexpr std::string_view kUnitSystem = "THE UNIT SYSTEM";
// Named with the control line's number when the restraint count is negative, giving for example
// "THE RESTRAINT COUNT MUST NOT BE NEGATIVE, FOUND -1".
inline constexpr std::string_view kRestraintCount = "THE RESTRAINT COUNT";
// readProblem checks this count against kMaxTableRows, again at the control line. Zero is allowed
// and skips the stiffness, load and spring tables and the p-y modifications.
inline constexpr std::string_view kWallStiffnessRowCount = "THE WALL STIFFNESS ROW COUNT";
// Checked against kMaxPyModifications, with the message naming the control line.
inline constexpr std::string_view kPYModificationCount = "THE P-Y MODIFICATION COUNT";
inline constexpr std::string_view kEarthPressureOption = "THE EARTH-PRESSURE OPTION";
inline constexpr std::string_view kPYOption = "THE P-Y OPTION";
inline constexpr std::string_view kUserPYCurveCount = "THE USER P-Y CURVE COUNT";
inline constexpr std::string_view kNumberOfConstructionStages = "THE NUMBER OF CONSTRUCTION STAGES";
// A count of zero reads no sets, and a negative one throws at the control line.
inline constexpr std::string_view kMomentEISetCount = "THE MOMENT-EI SET COUNT";
// The solution line reads the next five items in this order. Only the first two are checked: ninc
// from 1 to kMaxIncrements, and h positive and small enough that ninc times h and h cubed stay
// finite.
inline constexpr std::string_view kNumberOfIncrements = "THE NUMBER OF INCREMENTS";
inline constexpr std::string_view kIncrementLength = "THE INCREMENT LENGTH";
inline constexpr std::string_view kMaximumAllowableDeflection = "THE MAXIMUM ALLOWABLE DEFLECTION";
inline constexpr std::string_view kDeflectionClosureTolerance = "THE DEFLECTION CLOSURE TOLERANCE";
inline constexpr std::string_view kFreeHeight = "THE FREE HEIGHT";
// A restraint row reads case, station, deflection and slope. The station runs from -1 to ninc + 1,
// narrowed to 0 to ninc for cases 2 and above, which set codes at the stations on both sides.
inline constexpr std::string_view kRestraintCase = "THE RESTRAINT CASE";
inline constexpr std::string_view kRestraintStation = "THE RESTRAINT STATION";
inline constexpr std::string_view kSpecifiedDeflection = "THE SPECIFIED DEFLECTION";
inline constexpr std::string_view kSpecifiedSlope = "THE SPECIFIED SLOPE";
// A stiffness row reads from, to, mode and EI in that order, where mode 1 is constant and 2
// interpolated.
inline constexpr std::string_view kFromStationOfAWallStiffnessRow =
    "THE FROM STATION OF A WALL STIFFNESS ROW";
inline constexpr std::string_view kToStationOfAWallStiffnessRow = "THE TO STATION OF A WALL STIFFNESS ROW";
inline constexpr std::string_view kModeOfAWallStiffnessRow = "THE MODE OF A WALL STIFFNESS ROW";
inline constexpr std::string_view kFlexuralRigidity = "THE FLEXURAL RIGIDITY";
// Read on a line of its own before the load rows and checked against kMaxTableRows at that line.
inline constexpr std::string_view kConcentratedLoadCount = "THE CONCENTRATED LOAD COUNT";
// A load row reads its mode first, then from, to, lateral load, moment and axial load. The
// stiffness and spring rows put the mode third.
inline constexpr std::string_view kModeOfALoadRow = "THE MODE OF A LOAD ROW";
inline constexpr std::string_view kFromStationOfALoadRow = "THE FROM STATION OF A LOAD ROW";
inline constexpr std::string_view kToStationOfALoadRow = "THE TO STATION OF A LOAD ROW";
inline constexpr std::string_view kLateralLoad = "THE LATERAL LOAD";
inline constexpr std::string_view kMoment = "THE MOMENT";
// The axial load is stored negated, while the report shows it as read.
inline constexpr std::string_view kAxialLoad = "THE AXIAL LOAD";
// Like the load count, this is read on its own line. Spring rows then read from, to, mode, and the
// lateral and rotational stiffness.
inline constexpr std::string_view kSpringCount = "THE SPRING COUNT";
inline constexpr std::string_view kFromStationOfASpringRow = "THE FROM STATION OF A SPRING ROW";
inline constexpr std::string_view kToStationOfASpringRow = "THE TO STATION OF A SPRING ROW";
inline constexpr std::string_view kModeOfASpringRow = "THE MODE OF A SPRING ROW";
inline constexpr std::string_view kLateralSpringStiffness = "THE LATERAL SPRING STIFFNESS";
inline constexpr std::string_view kRotationalSpringStiffness = "THE ROTATIONAL SPRING STIFFNESS";
// These generic station names are used by checkRecordStations for every table. For example, with
// ninc = 40 a row gives "THE TO STATION 45 LIES OUTSIDE THE WALL (STATIONS -3 TO 43)".
inline constexpr std::string_view kFromStation = "THE FROM STATION";
inline constexpr std::string_view kToStation = "THE TO STATION";
// A p-y modification row reads depth, p-factor and y-factor, and the values are stored without
// range checks.
inline constexpr std::string_view kDepthOfAPYModificationRow = "THE DEPTH OF A P-Y MODIFICATION ROW";
inline constexpr std::string_view kPFactor = "THE P-FACTOR";
inline constexpr std::string_view kYFactor = "THE Y-FACTOR";
inline constexpr std::string_view kEarthPressurePointCount = "THE EARTH-PRESSURE POINT COUNT";
inline constexpr std::string_view kDepthOfAnEarthPressurePoint = "THE DEPTH OF AN EARTH-PRESSURE POINT";
inline constexpr std::string_view kEarthPressure = "THE EARTH PRESSURE";
inline constexpr std::string_view kPressure = "A PRESSURE";
inline constexpr std::string_view kFreeHeightOfTheWallConfiguration =
    "THE FREE HEIGHT OF THE WALL CONFIGURATION";
inline constexpr std::string_view kWidthForActiveEarthPressure = "THE WIDTH FOR ACTIVE EARTH PRESSURE";
inline constexpr std::string_view kWidthForPYSoilResistance = "THE WIDTH FOR P-Y SOIL RESISTANCE";
inline constexpr std::string_view kWaterDepthAtTheBackfillSide = "THE WATER DEPTH AT THE BACKFILL SIDE";
inline constexpr std::string_view kWaterDepthAtTheExcavationSide = "THE WATER DEPTH AT THE EXCAVATION SIDE";
inline constexpr std::string_view kModificationFactorForActiveEarthPressure =
    "THE MODIFICATION FACTOR FOR ACTIVE EARTH PRESSURE";
inline constexpr std::string_view kWallConfigurationOption = "THE WALL CONFIGURATION OPTION";
inline constexpr std::string_view kBackfillSlope = "THE BACKFILL SLOPE";
inline constexpr std::string_view kUniformSurchargePressure = "THE UNIFORM SURCHARGE PRESSURE";
inline constexpr std::string_view kSurchargeDistanceX = "THE SURCHARGE DISTANCE X";
inline constexpr std::string_view kPointLoad = "THE POINT LOAD";
inline constexpr std::string_view kLineLoad = "THE LINE LOAD";
inline constexpr std::string_view kStripLoad = "THE STRIP LOAD";
inline constexpr std::string_view kStripWidth = "THE STRIP WIDTH";
inline constexpr std::string_view kSurchargeCount = "THE SURCHARGE COUNT";
inline constexpr std::string_view kSurchargeType = "THE SURCHARGE TYPE";
inline constexpr std::string_view kSurchargeMagnitude = "THE SURCHARGE MAGNITUDE";
inline constexpr std::string_view kSurchargeDistance = "THE SURCHARGE DISTANCE";
inline constexpr std::string_view kSurchargeWidth = "THE SURCHARGE WIDTH";
inline constexpr std::string_view kSoilLayerCount = "THE SOIL LAYER COUNT";
inline constexpr std::string_view kSoilType = "THE SOIL TYPE";
inline constexpr std::string_view kDepthOfTheLayerBottom = "THE DEPTH OF THE LAYER BOTTOM";
inline constexpr std::string_view kSoilValueAtTheLayerTop = "A SOIL VALUE AT THE LAYER TOP";
inline constexpr std::string_view kSoilValueAtTheLayerBottom = "A SOIL VALUE AT THE LAYER BOTTOM";
inline constexpr std::string_view kStationOfAUserCurve = "THE STATION OF A USER CURVE";
inline constexpr std::string_view kStationOfAPYCurve = "THE STATION OF A P-Y CURVE";
inline constexpr std::string_view kPointCountOfAUserCurve = "THE POINT COUNT OF A USER CURVE";
inline constexpr std::string_view kPointCountOfAPYCurve = "THE POINT COUNT OF A P-Y CURVE";
inline constexpr std::string_view kPMultiplier = "THE P-MULTIPLIER";
inline constexpr std::string_view kYMultiplier = "THE Y-MULTIPLIER";
inline constexpr std::string_view kDeflectionOfAPYPoint = "THE DEFLECTION OF A P-Y POINT";
inline constexpr std::string_view kSoilResistanceOfAPYPoint = "THE SOIL RESISTANCE OF A P-Y POINT";
// A moment-EI set line reads first station, last station and point count, each checked as soon as
// it is read. The stations use checkStation's range of kFirstStation to ninc + 3.
inline constexpr std::string_view kFirstStationOfAMomentEISet = "THE FIRST STATION OF A MOMENT-EI SET";
inline constexpr std::string_view kLastStationOfAMomentEISet = "THE LAST STATION OF A MOMENT-EI SET";
// checkCount names this item for a negative count or one above kMaxMomentEIPoints. A count of 0 or
// 1 passes that check and fails instead with kMomentEITwoPoints, which does not name the item.
inline constexpr std::string_view kPointCountOfAMomentEISet = "THE POINT COUNT OF A MOMENT-EI SET";
// Each point line holds a moment and then an EI, read in that order.
inline constexpr std::string_view kMomentOfAMomentEIPoint = "THE MOMENT OF A MOMENT-EI POINT";
inline constexpr std::string_view kEIOfAMomentEIPoint = "THE EI OF A MOMENT-EI POINT";
inline constexpr std::string_view kEndLine = "THE END LINE";
inline constexpr std::string_view kTitleLine = "THE TITLE LINE";
inline constexpr std::string_view kCurveCount = "THE CURVE COUNT";
inline constexpr std::string_view kDepthOfACurve = "THE DEPTH OF A CURVE";
inline constexpr std::string_view kPointCountOfACurve = "THE POINT COUNT OF A CURVE";
inline constexpr std::string_view kPointNumber = "THE POINT NUMBER";
inline constexpr std::string_view kPointCount = "THE POINT COUNT";
inline constexpr std::string_view kCurveFileP = "P";
inline constexpr std::string_view kCurveFileY = "Y";
} // namespace item

namespace message {

// ---- errors in the data: "ERROR -- DATA FILE LINE n: " + one of these ------------
inline constexpr std::string_view kErrorPrefix = "ERROR -- ";
inline constexpr std::string_view kDataFileLine = "DATA FILE LINE ";
inline constexpr std::string_view kFileEndsWhere = "THE FILE ENDS WHERE ";
inline constexpr std::string_view kWasExpected = " WAS EXPECTED";
inline constexpr std::string_view kIntegerExpectedFor = "AN INTEGER WAS EXPECTED FOR ";
inline constexpr std::string_view kNumberExpectedFor = "A NUMBER WAS EXPECTED FOR ";
inline constexpr std::string_view kFoundQuote = ", FOUND '";
inline constexpr std::string_view kIntegerFor = "THE INTEGER FOR ";
inline constexpr std::string_view kNumberFor = "THE NUMBER FOR ";
inline constexpr std::string_view kOutOfRangeFoundQuote = " IS OUT OF RANGE, FOUND '";
// checkCount joins the item, this piece and the count, for example "THE SPRING COUNT MUST NOT BE
// NEGATIVE, FOUND -2".
inline constexpr std::string_view kMustNotBeNegative = " MUST NOT BE NEGATIVE, FOUND ";
// Together with kCanBeHeld, this closes checkCount's over-capacity text: "THE SPRING COUNT IS 120,
// AT MOST 100 CAN BE HELD" for a capacity of 100. readSolutionLine puts the same ending after
// kIncrementsAtMost.
inline constexpr std::string_view kAtMost = ", AT MOST ";
inline constexpr std::string_view kCanBeHeld = " CAN BE HELD";
// The lower bound -3 is fixed in this text, while checkStation appends ninc + 3 and the closing
// parenthesis, so ninc = 40 gives "(STATIONS -3 TO 43)".
inline constexpr std::string_view kLiesOutsideTheWall = " LIES OUTSIDE THE WALL (STATIONS -3 TO ";
// Followed by the number read, as in "... AT LEAST 1, FOUND 0". The message names the line where
// ninc was read, not the current one.
inline constexpr std::string_view kIncrementsAtLeastOne =
    "THE NUMBER OF INCREMENTS MUST BE AT LEAST 1, FOUND ";
inline constexpr std::string_view kIncrementsAtMost = " INCREMENTS, AT MOST ";
// Also covers a NaN increment length, which the negated comparison in readSolutionLine rejects.
inline constexpr std::string_view kIncrementLengthPositive = "THE INCREMENT LENGTH MUST BE POSITIVE";
// Used when ninc times h, or h cubed, overflows to infinity while h itself passed the positive
// test.
inline constexpr std::string_view kIncrementLengthTooLarge =
    "THE INCREMENT LENGTH IS TOO LARGE FOR THE WALL TO BE ANALYSED";
// Goes around the station number with kRestraintStationsRange and ninc + 1. With ninc = 40,
// station 42 gives "THE RESTRAINT STATION 42 LIES OUTSIDE THE WALL (STATIONS -1 TO 41)".
inline constexpr std::string_view kRestraintStationOutside = "THE RESTRAINT STATION ";
inline constexpr std::string_view kRestraintStationsRange = " LIES OUTSIDE THE WALL (STATIONS -1 TO ";
// With ninc = 40 and a slope restraint at station 41, the text reads "A SLOPE CAN BE SPECIFIED AT
// STATIONS 0 TO 40 ONLY, FOUND STATION 41".
inline constexpr std::string_view kSlopeStations = "A SLOPE CAN BE SPECIFIED AT STATIONS 0 TO ";
inline constexpr std::string_view kOnlyFoundStation = " ONLY, FOUND STATION ";
// checkMode appends the mode read, as in "... FOUND 3". The readers then store mode - 1, so 1
// becomes 0 and 2 becomes 1.
inline constexpr std::string_view kModeOneOrTwo = "THE MODE MUST BE 1 (CONSTANT) OR 2 (INTERPOLATED), FOUND ";
// Reached by a point count of 0 or 1 that passed checkCount, followed by that count.
inline constexpr std::string_view kMomentEITwoPoints = "A MOMENT-EI SET NEEDS AT LEAST TWO POINTS, FOUND ";
inline constexpr std::string_view kPYCurveTwoPoints = "A P-Y CURVE NEEDS AT LEAST TWO POINTS, FOUND ";
inline constexpr std::string_view kPYPointOutOfRange =
    "THE P-Y POINT IS OUT OF RANGE ONCE MULTIPLIED BY ITS MULTIPLIERS";

// ---- capacities and station order -----------------------------------------------
inline constexpr std::string_view kTooMuchData = "TOO MUCH DATA FOR AVAILABLE STORAGE";
// Begins with its own ERROR STOP lead and carries no line number, unlike the data-line pieces
// above.
inline constexpr std::string_view kStationsNotInOrder = "ERROR STOP -- STATIONS NOT IN ORDER";
// Carries its own ERROR lead and no line number, so it stands as a whole line of text.
inline constexpr std::string_view kDataBeyondEnd = "ERROR -- NON-ZERO TABLE 4 DATA BEYOND END";
// These two openings and kPointsAtMost are pieces rather than whole sentences, and kPointsAtMost
// has a blank at each end to stand between other parts.
inline constexpr std::string_view kPressureTableHas = "THE EARTH-PRESSURE TABLE HAS ";
inline constexpr std::string_view kGeneratedPressureTableNeeds = "THE GENERATED EARTH-PRESSURE TABLE NEEDS ";
inline constexpr std::string_view kPointsAtMost = " POINTS, AT MOST ";

// ---- earth pressure, p-y generation and solution ---------------------------------
inline constexpr std::string_view kPressuresTooLarge =
    "ERROR -- THE SOIL AND WALL DATA GIVE EARTH PRESSURES TOO LARGE TO COMPUTE";
// Like kPressuresTooLarge, each whole message from here down to kNoFiniteMoments holds its own
// ERROR lead, while the data-error pieces get theirs from the line prefix.
inline constexpr std::string_view kSurchargeNeedsFreeHeight =
    "ERROR -- THE SURCHARGE PRESSURE CANNOT BE COMPUTED FOR THIS FREE HEIGHT";
inline constexpr std::string_view kTrapezoidNeedsSupport =
    "ERROR -- TRAPEZOIDAL EARTH PRESSURE NEEDS THE SUPPORT OF THE ANCHORED WALL: A SPRING APPLIED AT A SINGLE STATION";
inline constexpr std::string_view kTrapezoidNoWidth =
    "ERROR -- TRAPEZOIDAL EARTH PRESSURE: THE FIRST SUPPORT LIES SO FAR BELOW THE LAST THAT THE PRESSURE DIAGRAM "
    "HAS NO WIDTH";
inline constexpr std::string_view kPYWidthPositive =
    "ERROR -- THE WIDTH FOR P-Y SOIL RESISTANCE MUST BE POSITIVE TO GENERATE P-Y CURVES, FOUND ";
// The pieces after this opening that begin with a blank are meant to follow other text. Several,
// such as kMustBePositiveFound, end in FOUND and a blank, ready for the value found.
inline constexpr std::string_view kPYLayer = "ERROR -- P-Y LAYER ";
inline constexpr std::string_view kRockStrengthAtIts = " (ROCK): THE COMPRESSIVE STRENGTH AT ITS ";
inline constexpr std::string_view kWeakRockKrmAtIts = " (WEAK ROCK): KRM AT ITS ";
inline constexpr std::string_view kWeakRockModulusPositive =
    " (WEAK ROCK): THE ROCK MASS MODULUS MUST BE POSITIVE, FOUND ";
inline constexpr std::string_view kClayE50AtIts = " (CLAY): E50 AT ITS ";
inline constexpr std::string_view kMustBePositiveFound = " MUST BE POSITIVE, FOUND ";
inline constexpr std::string_view kPYCurveOfLayer = "ERROR -- THE P-Y CURVE OF LAYER ";
inline constexpr std::string_view kAtDepth = " AT DEPTH ";
inline constexpr std::string_view kPYCurveNotFinite =
    " HAS NO FINITE VALUE: CHECK THE SOIL DATA OF THE LAYER";
inline constexpr std::string_view kPYCurvesTooLarge =
    "ERROR -- THE GENERATED P-Y CURVES ARE TOO LARGE TO USE WITH THIS INCREMENT LENGTH";
inline constexpr std::string_view kNoFiniteDeflections =
    "ERROR -- THE WALL EQUATIONS GAVE NO FINITE DEFLECTIONS: CHECK THE STIFFNESS, SPRINGS AND P-Y CURVES";
inline constexpr std::string_view kNoFiniteMoments =
    "ERROR -- THE WALL EQUATIONS GAVE NO FINITE MOMENTS AND SHEARS: CHECK THE LOADS, EARTH PRESSURES, STIFFNESS AND "
    "SPRINGS";

// ---- the engine's own working files --------------------------------------------
inline constexpr std::string_view kPressureTableUnreadable =
    "ERROR -- THE EARTH-PRESSURE TABLE CANNOT BE READ BACK: ";
// These are bare phrases with no ERROR lead or line number.
inline constexpr std::string_view kPointCountMissing = "THE POINT COUNT IS MISSING";
inline constexpr std::string_view kPointCountNegative = "THE POINT COUNT IS NEGATIVE";
inline constexpr std::string_view kCurveFileLine = "ERROR -- P-Y CURVE FILE LINE ";
inline constexpr std::string_view kCurveCountNegative = "THE CURVE COUNT MUST NOT BE NEGATIVE, FOUND ";
// Begins with a colon and a blank, so it follows some other text rather than opening a line.
inline constexpr std::string_view kGeneratedCurve34 = ": A GENERATED CURVE HAS 34 POINTS, FOUND ";

// ---- files and the engine itself ------------------------------------------------
inline constexpr std::string_view kOutputNotCreated = "THE OUTPUT FILES CANNOT BE CREATED: ";
// Ends in a colon and a blank, so further text follows it.
inline constexpr std::string_view kDataFileNotOpened = "THE DATA FILE CANNOT BE OPENED: ";
inline constexpr std::string_view kInternalError = "INTERNAL ERROR IN THE ENGINE";
inline constexpr std::string_view kNoMemory = "NOT ENOUGH MEMORY FOR THE PROBLEM RECORD";
inline constexpr std::string_view kCreateDataFile = " PLEASE CREATE AN INPUT DATA FILE AND SAVE IT";
inline constexpr std::string_view kBeforeComputation = " BEFORE COMPUTATION.  TRY IT AGAIN!";
inline constexpr std::string_view kEndOfAnalysis = "END OF ANALYSIS";
inline constexpr std::string_view kStop = "STOP ";

// ---- warnings written by line layouts (the layouts hold them; tests hold them to
// these texts) -------------------------------------------------------------------
inline constexpr std::string_view kResultsIteration = "RESULTS -- ITERATION";
inline constexpr std::string_view kOffCurves = "DEFLECTION OFF Q - W CURVES";
inline constexpr std::string_view kDeflectionExceeded = "***** MAX ALLOWABLE DEFLECTION EXCEEDED AT ***";
inline constexpr std::string_view kExceededStations = "*** STATIONS *****";
inline constexpr std::string_view kNotClosed = "***** SOLUTION NOT CLOSED WITHIN SPECIFIED'TOLERANCE *****";
inline constexpr std::string_view kSlopeWarning = "**** WARNING ******";
inline constexpr std::string_view kSlopeAngle =
    "THE BACKFILL SLOPE ANGLE SHOULD BE LESS THAN THE 'INTERNAL FRICTION ANGLE OF SAND.";
inline constexpr std::string_view kNetActiveNegative = "Net active pressure is negative.";
inline constexpr std::string_view kWarning = "**** WARNING ****";
// kSoftClayTiny ends with THE PROGRAM, and kSoftClayModulus continues that sentence on the next
// piece.
inline constexpr std::string_view kSoftClayTiny = "DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM";
inline constexpr std::string_view kSoftClayModulus = "USED A SOIL MODULUS OF";
inline constexpr std::string_view kValueOfX = "THE VALUE OF X =";
inline constexpr std::string_view kBeyondExtentOf = "IS BEYOND THE EXTENT OF";
inline constexpr std::string_view kStrengthCurve = "THE INPUT STRENGTH CURVE";
inline constexpr std::string_view kPhiCurve = "THE INPUT PHI CURVE";
inline constexpr std::string_view kBeyondExtentOfThe = "IS BEYOND THE EXTENT OF THE/";
inline constexpr std::string_view kCurveForStrength = "INPUT CURVE FOR STRENGTH";
inline constexpr std::string_view kSiltSlope1 = "WARNING-------The Angle of the slope can not";
inline constexpr std::string_view kSiltSlope2 = "be greater than the internal";
inline constexpr std::string_view kSiltSlope3 = "friction angle of the sand.";
inline constexpr std::string_view kRockWarningBanner = "--------------------WARNING----------------------";
// kRockStrengthZero and kRockEnterValue read as one sentence split in two: the first ends at INPUT
// and the second opens with DATA.
inline constexpr std::string_view kRockStrengthZero =
    "THE COHESIVE STRENGTH IS 0 FOR ROCK ACCORING TO THE INPUT";
inline constexpr std::string_view kRockEnterValue = "DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.";

} // namespace message

// Every text above that a person can meet, for the manual's check: each must
// stand in the troubleshooting chapter (pieces with blanks at their ends are
// looked for without them).
inline constexpr std::array kAllMessageTexts = {
    message::kFileEndsWhere,
    message::kWasExpected,
    message::kIntegerExpectedFor,
    message::kNumberExpectedFor,
    message::kIntegerFor,
    message::kNumberFor,
    message::kOutOfRangeFoundQuote,
    message::kMustNotBeNegative,
    message::kAtMost,
    message::kCanBeHeld,
    message::kLiesOutsideTheWall,
    message::kIncrementsAtLeastOne,
    message::kIncrementsAtMost,
    message::kIncrementLengthPositive,
    message::kIncrementLengthTooLarge,
    message::kRestraintStationOutside,
    message::kRestraintStationsRange,
    message::kSlopeStations,
    message::kOnlyFoundStation,
    message::kModeOneOrTwo,
    message::kMomentEITwoPoints,
    message::kPYCurveTwoPoints,
    message::kPYPointOutOfRange,
    message::kTooMuchData,
    message::kStationsNotInOrder,
    message::kDataBeyondEnd,
    message::kPressureTableHas,
    message::kGeneratedPressureTableNeeds,
    message::kPointsAtMost,
    message::kPressuresTooLarge,
    message::kSurchargeNeedsFreeHeight,
    message::kTrapezoidNeedsSupport,
    message::kTrapezoidNoWidth,
    message::kPYWidthPositive,
    message::kPYLayer,
    message::kRockStrengthAtIts,
    message::kWeakRockKrmAtIts,
    message::kWeakRockModulusPositive,
    message::kClayE50AtIts,
    message::kMustBePositiveFound,
    message::kPYCurveOfLayer,
    message::kAtDepth,
    message::kPYCurveNotFinite,
    message::kPYCurvesTooLarge,
    message::kNoFiniteDeflections,
    message::kNoFiniteMoments,
    message::kPressureTableUnreadable,
    message::kPointCountMissing,
    message::kPointCountNegative,
    message::kCurveFileLine,
    message::kCurveCountNegative,
    message::kGeneratedCurve34,
    message::kOutputNotCreated,
    message::kDataFileNotOpened,
    message::kInternalError,
    message::kNoMemory,
    message::kCreateDataFile,
    message::kBeforeComputation,
    message::kEndOfAnalysis,
    message::kStop,
    message::kResultsIteration,
    message::kOffCurves,
    message::kDeflectionExceeded,
    message::kExceededStations,
    message::kNotClosed,
    message::kSlopeWarning,
    message::kSlopeAngle,
    message::kNetActiveNegative,
    message::kWarning,
    message::kSoftClayTiny,
    message::kSoftClayModulus,
    message::kValueOfX,
    message::kBeyondExtentOf,
    message::kStrengthCurve,
    message::kPhiCurve,
    message::kBeyondExtentOfThe,
    message::kCurveForStrength,
    message::kSiltSlope1,
    message::kSiltSlope2,
    message::kSiltSlope3,
    message::kRockWarningBanner,
    message::kRockStrengthZero,
    message::kRockEnterValue,
};

// Every item a message can name.
inline constexpr std::array kAllDataItems = {
    item::kUnitSystem,
    item::kRestraintCount,
    item::kWallStiffnessRowCount,
    item::kPYModificationCount,
    item::kEarthPressureOption,
    item::kPYOption,
    item::kUserPYCurveCount,
    item::kNumberOfConstructionStages,
    item::kMomentEISetCount,
    item::kNumberOfIncrements,
    item::kIncrementLength,
    item::kMaximumAllowableDeflection,
    item::kDeflectionClosureTolerance,
    item::kFreeHeight,
    item::kRestraintCase,
    item::kRestraintStation,
    item::kSpecifiedDeflection,
    item::kSpecifiedSlope,
    item::kFromStationOfAWallStiffnessRow,
    item::kToStationOfAWallStiffnessRow,
    item::kModeOfAWallStiffnessRow,
    item::kFlexuralRigidity,
    item::kConcentratedLoadCount,
    item::kModeOfALoadRow,
    item::kFromStationOfALoadRow,
    item::kToStationOfALoadRow,
    item::kLateralLoad,
    item::kMoment,
    item::kAxialLoad,
    item::kSpringCount,
    item::kFromStationOfASpringRow,
    item::kToStationOfASpringRow,
    item::kModeOfASpringRow,
    item::kLateralSpringStiffness,
    item::kRotationalSpringStiffness,
    item::kFromStation,
    item::kToStation,
    item::kDepthOfAPYModificationRow,
    item::kPFactor,
    item::kYFactor,
    item::kEarthPressurePointCount,
    item::kDepthOfAnEarthPressurePoint,
    item::kEarthPressure,
    item::kPressure,
    item::kFreeHeightOfTheWallConfiguration,
    item::kWidthForActiveEarthPressure,
    item::kWidthForPYSoilResistance,
    item::kWaterDepthAtTheBackfillSide,
    item::kWaterDepthAtTheExcavationSide,
    item::kModificationFactorForActiveEarthPressure,
    item::kWallConfigurationOption,
    item::kBackfillSlope,
    item::kUniformSurchargePressure,
    item::kSurchargeDistanceX,
    item::kPointLoad,
    item::kLineLoad,
    item::kStripLoad,
    item::kStripWidth,
    item::kSurchargeCount,
    item::kSurchargeType,
    item::kSurchargeMagnitude,
    item::kSurchargeDistance,
    item::kSurchargeWidth,
    item::kSoilLayerCount,
    item::kSoilType,
    item::kDepthOfTheLayerBottom,
    item::kSoilValueAtTheLayerTop,
    item::kSoilValueAtTheLayerBottom,
    item::kStationOfAUserCurve,
    item::kStationOfAPYCurve,
    item::kPointCountOfAUserCurve,
    item::kPointCountOfAPYCurve,
    item::kPMultiplier,
    item::kYMultiplier,
    item::kDeflectionOfAPYPoint,
    item::kSoilResistanceOfAPYPoint,
    item::kFirstStationOfAMomentEISet,
    item::kLastStationOfAMomentEISet,
    item::kPointCountOfAMomentEISet,
    item::kMomentOfAMomentEIPoint,
    item::kEIOfAMomentEIPoint,
    item::kEndLine,
    item::kTitleLine,
    item::kCurveCount,
    item::kDepthOfACurve,
    item::kPointCountOfACurve,
    item::kPointNumber,
    item::kPointCount,
    item::kCurveFileP,
    item::kCurveFileY,
};

} // namespace kelda
