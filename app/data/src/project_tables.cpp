/*
 * Builds the definitions of the project's input grids and holds one GridTable for each of them.
 * The table helper fills the shared fields of a definition. The explained helper adds the window's
 * one-line purpose and pairs column descriptions with columns by position. The soilParameters
 * helper also labels the two rows of a layer's parameter table. The constructor hands each
 * definition to the plain or the chart registry, and reset, setUnits, isChanged and resetChanged
 * then loop over twelve of the tables. The five soil-parameter tables and the two curve-point
 * tables are in none of those loops.
 */
#include "kelda/data/project_tables.h"

#include <string>

namespace kelda::data {

namespace {

// Some headings carry trailing blanks: the editing window sizes a column by its
// widest heading line, and these blanks make the item texts of the drop-down fit.
const std::string kConstantOrInterpolate34 = "Constant or Interpolate?" + std::string(34, ' ');
// The 38-blank variant is used only by the lateral spring table, whose first drop-down item ends
// in two extra blanks.
const std::string kConstantOrInterpolate38 = "Constant or Interpolate?" + std::string(38, ' ');
// Gives the case column of the held deflection and slope table its width.
const std::string kCase43 = "Case" + std::string(43, ' ');

// Upper bound for the integer columns that carry no limit of their own.
constexpr int kNoMax = INT_MAX;
// Used as the upper bound of the start-node and nodal-number columns.
constexpr int kNodeMax = 2147483600; // "From" node numbers stop a little short of the integer range

// The last note of the three tables that have a constant-or-interpolate column; each appends it
// after its own notes.
const char* const kSpanComment =
    "Linear interpolation (when selected) is performed from START node of previous line to END node of the "
    "following line.";

// Sets only the identifier, caption, row limits and columns. Each caller sets purpose, notes, row
// labels, top-left text, chart and help picture afterwards.
TableDefinition table(int identifier, std::string caption, int minRows, int maxRows,
                      std::vector<ColumnDefinition> columns) {
    TableDefinition d;
    d.identifier = identifier;
    d.caption = std::move(caption);
    d.minRows = minRows;
    d.maxRows = maxRows;
    d.columns = std::move(columns);
    return d;
}

// Item k of this list opens template k of soilParameterTemplates, so both lists must keep seven
// entries in the same order. The second item is passed in because the short-term and long-term
// layer tables spell it differently.
std::vector<std::string> soilTypes(const char* stiffClayWithFreeWater) {
    return {"Soft Clay", stiffClayWithFreeWater, "Stiff Clay w/o Free Water",
            "Sand",      "Silt (c-phi soil)",    "Strong Rock",
            "Weak Rock"};
}

// The parameter table of a layer follows its soil type: the three clays share
// TblClay1 (18), then sand 17, silt 29, strong rock 30, weak rock 31.
std::vector<TemplateRef> soilParameterTemplates() {
    // Index 0 to 2 are the three clay items of soilTypes, index 3 is sand, index 4 silt, and index
    // 5 and 6 are the rocks.
    return {TemplateRef::identifier(18), TemplateRef::identifier(18), TemplateRef::identifier(18),
            TemplateRef::identifier(17), TemplateRef::identifier(29), TemplateRef::identifier(30),
            TemplateRef::identifier(31)};
}

// Shared by the short-term and long-term layer tables: 1 to 10 layers, each with a soil type, a
// bottom depth and a button opening its parameter table.
TableDefinition soilLayers(int identifier, const char* caption, const char* stiffClayWithFreeWater) {
    return table(identifier, caption, 1, 10,
                 {EnumColumn({"Soil ", "Type"}, soilTypes(stiffClayWithFreeWater)),
                  FloatColumn({"Depth at Bottom", "of the Layer,"}, "L2"),
                  TableColumn({"Edit Soil", "Parameters"}, soilParameterTemplates())});
}

// Both layer tables use this purpose and these three descriptions, one for each column of
// soilLayers.
constexpr const char* kSoilLayersPurpose =
    "The soil layers from the top of the wall down, on both sides of the wall; each layer's parameters are in "
    "its own table.";
const std::vector<const char*> kSoilLayerColumns = {
    "The soil of the layer; it chooses the p-y criterion and whether the layer is drained.",
    "Depth of the bottom of the layer below the top of the wall.",
    "Opens the layer's parameters at its top and bottom."};

// Shared by the short-term and long-term distributed load tables, whose two columns come from
// distributedLoadColumns.
constexpr const char* kDistributedPurpose =
    "The active earth pressure on the wall, given by depth: linear between the depths.";
const std::vector<const char*> kDistributedColumns = {
    "Depth below the top of the wall.",
    "Lateral load per unit length of wall at this depth: the pressure times the width one wall unit holds up."};

// Returns a new pair of columns on each call, so each of the two tables owns its own columns and
// their descriptions.
std::vector<ColumnDefinition> distributedLoadColumns() {
    return {FloatColumn({"Depth measured from the top of the wall,"}, "L2"),
            FloatColumn({"Lateral distributed line load, "}, "F/L2")};
}

// The column makers below are shared by the soil-parameter tables; the unit strings are passed on
// as written.
ColumnDefinition unitWeight() {
    return FloatColumn({"Total Unit", "Weight,"}, "F/L2^3");
}
ColumnDefinition cohesion() {
    return FloatColumn({"Cohesive", "Strength,"}, "F/L2^2");
}
ColumnDefinition frictionAngle() {
    return FloatColumn({"Friction", "Angle, deg."});
}
ColumnDefinition uniaxialStrength() {
    return FloatColumn({"Uniaxial Compressive", "Strength,"}, "F/L^2");
}

// The explanation of a table: the one line its window shows at the top, and
// what each column holds, in column order, for the headings' tooltips (the
// units and limits are added from the columns themselves).
TableDefinition explained(TableDefinition d, const char* purpose, std::vector<const char*> descriptions) {
    // The loop stops at the shorter list. With three descriptions for four columns, the fourth
    // column keeps its own description, and surplus descriptions are dropped.
    d.purpose = purpose;
    // The pairing is by position, so each table's descriptions follow that table's own column
    // order: the concentrated load table lists the span help first.
    for (std::size_t i = 0; i < descriptions.size() && i < d.columns.size(); ++i)
        d.columns[i].description = descriptions[i];
    return d;
}

// The parameter tables of a layer: the first row holds the values at the top
// of the layer, the second those at its bottom.
TableDefinition soilParameters(TableDefinition d, std::vector<const char*> descriptions) {
    // Two labels, matching the exactly two rows that every parameter table is given.
    d.rowLabels = {"Top of layer", "Bottom of layer"};
    return explained(std::move(d),
                     "The layer's parameters at its top and at its bottom; the program varies each linearly "
                     "between them.",
                     std::move(descriptions));
}

constexpr const char* kUnitWeightHelp =
    "Total unit weight of the soil (below the water table the program uses the submerged weight).";
constexpr const char* kCohesionHelp = "Undrained shear strength of clay; cohesion of silt.";
constexpr const char* kFrictionHelp = "Angle of internal friction, in degrees.";
constexpr const char* kE50Help =
    "Strain at half the maximum deviator stress, e50 (typically 0.005 to 0.02); it sets the deflection scale "
    "of the clay's p-y curves.";
constexpr const char* kKpyHelp = "Modulus of subgrade reaction: the initial slope of the layer's p-y curves.";
constexpr const char* kUniaxialHelp = "Uniaxial compressive strength of the intact rock.";
constexpr const char* kFromNodeHelp = "First node of the row (node 0 is the top of the wall).";
constexpr const char* kToNodeHelp = "Last node of the row.";
constexpr const char* kSpanHelp =
    "The same value at every node of the row, or a linear interpolation to the end node of the next row.";

// Charts of curve points are drawn from the file, with the first column on the x axis and the
// second on the y axis. The table of p-y curve sets and the moment-EI set table take a default
// ChartProperties instead.
ChartProperties curveChart() {
    ChartProperties c;
    c.getDataFromFile = true;
    c.showChart = true;
    c.xColumn = 0;
    c.yColumn = 1;
    return c;
}

} // namespace

// Identifier 15, 1 to 10 rows. Each row spans the nodes from its start to its end node.
TableDefinition PileSectDefinition() {
    TableDefinition d = table(
        15, "Wall Stiffness", 1, 10,
        {IntColumn({"From Node No. (Start)"}, 0, 0, kNodeMax), IntColumn({"To Node No. (End)"}, 1, 0, kNoMax),
         EnumColumn({kConstantOrInterpolate34}, {"Use Constant Value for all Nodes on this Line",
                                                 "Linear Interpolate to End Node of Next Line"}),
         FloatColumn({"Flexural Stiffness (EI)"}, "F-L^2")});
    // The notes specific to this table come first, and the shared interpolation note closes them.
    d.comments =
        std::string("The nodal number at the top of the wall is set to be 0.\n"
                    "Values of Flexural Stiffness (EI) must be specified for all nodes of the wall.\n") +
        kSpanComment;
    // The four descriptions follow the column order: start node, end node, span choice, stiffness.
    return explained(std::move(d),
                     "The bending stiffness of the wall, row by row of nodes from the top to the tip.",
                     {kFromNodeHelp, kToNodeHelp, kSpanHelp,
                      "Flexural stiffness EI of the wall, per the width analysed."});
}

// Despite its name, this function builds the table of held deflections and slopes, with identifier
// 0 and 1 to 10 rows.
TableDefinition SoillayerDefinition() {
    return explained(
        table(0, "Specify Deflection and Slope on Wall", 1, 10,
              {EnumColumn({kCase43}, {"Specify Deflection", "Specify Slope"}),
               IntColumn({"Nodal No."}, 0, 0, kNodeMax), FloatColumn({"Deflection"}, "L"),
               FloatColumn({"Slope"})}),
        "Nodes where the wall's deflection or slope is held at a given value, in increasing node "
        "order.",
        {"Whether the deflection or the slope is held at the node.",
         "The node held (node 0 is the top of the wall).",
         "The deflection held at the node; positive towards the excavation.",
         "The slope held at the node, in radians."});
}

// Identifier 123, up to 20 rows. Unlike the wall stiffness table, the span choice is the first
// column here.
TableDefinition BoundCondDefinition() {
    TableDefinition d =
        table(123, "Concentrated Loads on Wall", 1, 20,
              {EnumColumn({kConstantOrInterpolate34}, {"Use Constant Values for all Nodes on this Line",
                                                       "Linear Interpolate to End Node of Next Line"}),
               IntColumn({"From Node No.", "(Start)"}, 0, 0, kNodeMax),
               IntColumn({"To Node No.", "(End)"}, 1, 0, kNoMax), FloatColumn({"Lateral Load"}, "F"),
               FloatColumn({"Moment"}, "F-L"), FloatColumn({"Axial Load"}, "F")});
    d.comments =
        std::string("The concentrated loads are applied at nodal points only (including the specified "
                    "START and END nodes).\n") +
        kSpanComment;
    return explained(std::move(d), "Forces and moments applied at nodes of the wall.",
                     {kSpanHelp, kFromNodeHelp, kToNodeHelp,
                      "Horizontal force at each node of the row; positive towards the excavation.",
                      "Moment applied at each node of the row.",
                      "Axial force at each node of the row; a positive one compresses the wall."});
}

// Identifier 4, up to 20 rows. It shares the span layout of the concentrated load table, and it
// also shows the tie-back picture.
TableDefinition SoilStrengthDefinition() {
    TableDefinition d =
        table(4, "Lateral Spring and Rotation Spring", 1, 20,
              {EnumColumn({kConstantOrInterpolate38}, {"Use Constant Values for all Nodes on this Line  ",
                                                       "Linear Interpolate to End Node of Next Line"}),
               IntColumn({"From Node No.", "     (Start)"}, 0, 0, kNoMax),
               IntColumn({"To Node No.", "   (End)"}, 0), FloatColumn({"Lateral Spring", "Stiffness"}, "F/L"),
               FloatColumn({"Rotational Spr.", "Stiff."}, "F-L/RAD.")});
    d.comments =
        std::string("The spring stiffnesses are applied at nodal points only (including the specified "
                    "START and END nodes).\n") +
        kSpanComment;
    d.helpPicture = kTieBackPicture;
    return explained(
        std::move(d),
        "Lateral springs (tie-backs, struts, anchors) and rotational restraints at nodes of the wall.",
        {kSpanHelp, kFromNodeHelp, kToNodeHelp,
         "Horizontal force per unit deflection at each node of the row: the stiffness of a tie-back "
         "or strut per the width analysed.",
         "Moment per unit rotation at each node of the row."});
}

// Identifier 16. It needs at least two rows, because values between depths are interpolated.
TableDefinition PYModDefinition() {
    return explained(table(16, "p-y Modification Factors", 2, 30,
                           {FloatColumn({"Depth"}, "L2"), FloatColumn({"p-Multiplier"}, "", 1.0),
                            FloatColumn({"y-Multiplier"}, "", 1.0)}),
                     "Factors on the generated p-y curves by depth, in place of the program's own group "
                     "reduction; linear between the depths.",
                     {"Depth below the top of the wall.", "Factor on the soil resistance p at this depth.",
                      "Factor on the deflection y at this depth."});
}

// Identifier 22, 2 to 100 rows.
TableDefinition DistLoadDefinition() {
    TableDefinition d = table(22, "Distributed Loads", 2, 100, distributedLoadColumns());
    d.helpPicture = kPressurePicture;
    return explained(std::move(d), kDistributedPurpose, kDistributedColumns);
}

// Built like the short-term table except for identifier 104 and the row limits of 1 and 0.
TableDefinition LongDistDefinition() {
    TableDefinition d = table(104, "Distributed Load (Long-Term)", 1, 0, distributedLoadColumns());
    d.helpPicture = kPressurePicture;
    return explained(std::move(d), kDistributedPurpose, kDistributedColumns);
}

// The magnitude's unit depends on the load type, so the unit string points to the notes, which
// give one unit for each type.
TableDefinition SurchargeTableDefinition() {
    TableDefinition d =
        table(23, "Surcharge Loads", 1, 20,
              {EnumColumn({"Load Types"}, {"Point Load", "Line Load", "Strip Load"}),
               FloatColumn({"Load Magnitude"}, "SEE NOTES"), FloatColumn({"Distance, X"}, "L1"),
               FloatColumn({"Width of Strip Load, W"}, "L1")});
    d.comments = "The unit for point load is lbs or kN \nThe unit for line load is lbs/in. or kN/m \n"
                 "The unit for strip load is lbs/in^2 or kN/m^2 ";
    return explained(std::move(d), "Point, line and strip loads on the backfill behind the wall.",
                     {"A point load, a line load parallel to the wall, or a strip load.",
                      "A point load as a force, a line load as a force per length of wall, a strip load as a "
                      "pressure (the note below the table gives the units).",
                      "Horizontal distance from the wall to the load (to the centre line of a strip).",
                      "Width of a strip load."});
}

// Identifier 19. It differs from the long-term table only in identifier, caption and the spelling
// of the second soil type.
TableDefinition NewSoilDefinition() {
    return explained(soilLayers(19, "Soil Layers", "Stiff Clay with Free Water"), kSoilLayersPurpose,
                     kSoilLayerColumns);
}

// Identifier 44.
TableDefinition LongSoilDefinition() {
    return explained(soilLayers(44, "Soil Layers (Long-Term)", "Stiff Clay with Free water"),
                     kSoilLayersPurpose, kSoilLayerColumns);
}

// Identifier 37, 2 to 30 rows. The curve-set column opens template 38, the external p-y curve
// table defined below.
TableDefinition PYCurves2Definition() {
    TableDefinition d = table(
        37, "Sets of Ext. p-y Curves", 2, 30,
        {IntColumn({"Node # "}, 0), TableColumn({"Curve Sets"}, {TemplateRef::identifier(38)}),
         FloatColumn({"Multiplier for p-value"}, "", 1.0), FloatColumn({"Multiplier for y-value"}, "", 1.0)});
    d.chart = ChartProperties{};
    return explained(
        std::move(d), "Your own p-y curves, each at a node of the wall, with factors on its p and y.",
        {"The node where the curve acts.", "Opens the curve's points.",
         "Factor on every soil resistance p of the curve.", "Factor on every deflection y of the curve."});
}

// Identifier 36. Both node columns are bounded by 0 and 1000, and the third column has no heading
// and opens template 0.
TableDefinition MEICurves2Definition() {
    TableDefinition d =
        table(36, "Nonlinear Moment vs EI Curves", 1, 20,
              {IntColumn({"From Node No. (Start)"}, 0, 0, 1000), IntColumn({"To Node No. (End)"}, 0, 0, 1000),
               TableColumn({}, {TemplateRef::identifier(0)})});
    d.topLeft = "Section";
    d.chart = ChartProperties{};
    return explained(
        std::move(d),
        "Flexural rigidity against bending moment for sections whose stiffness falls as they bend "
        "(a cracking concrete wall).",
        {"First node the set applies to.", "Last node the set applies to.", "Opens the set's points."});
}

// Identifier 18 is the template opened for all three clay soil types.
TableDefinition TblClay1Definition() {
    return soilParameters(
        table(18, "Clay", 2, 2,
              {unitWeight(), cohesion(), FloatColumn({"E50"}), FloatColumn({"k(py)"}, "F/L^3")}),
        {kUnitWeightHelp, kCohesionHelp, kE50Help, kKpyHelp});
}

// Identifier 17, opened for sand.
TableDefinition TblSand1Definition() {
    return soilParameters(
        table(17, "Sand", 2, 2, {unitWeight(), frictionAngle(), FloatColumn({"k(py)"}, "F/L^3")}),
        {kUnitWeightHelp, kFrictionHelp, kKpyHelp});
}

// Identifier 29, opened for silt. It has five parameters, with both friction and cohesion.
TableDefinition TblSilt1Definition() {
    return soilParameters(table(29, "Silt", 2, 2,
                                {unitWeight(), frictionAngle(), cohesion(), FloatColumn({"E50"}),
                                 FloatColumn({"K(py)"}, "F/L^3")}),
                          {kUnitWeightHelp, kFrictionHelp, kCohesionHelp, kE50Help, kKpyHelp});
}

// Identifier 30, opened for strong rock.
TableDefinition TblRock1Definition() {
    return soilParameters(table(30, "Strong Rock", 2, 2, {unitWeight(), uniaxialStrength()}),
                          {kUnitWeightHelp, kUniaxialHelp});
}

// Identifier 31, opened for weak rock. Its notes explain the starred krm heading.
TableDefinition TblRock2Definition() {
    TableDefinition d = table(31, "Weak Rock", 2, 2,
                              {unitWeight(), uniaxialStrength(), FloatColumn({"krm *"}),
                               FloatColumn({"Elastic", "Modulus,"}, "F/L^2"), FloatColumn({"RQD", "%"})});
    d.comments = "* krm is a strain constant that seve to establish the overall stiffness of the curves";
    return soilParameters(std::move(d),
                          {kUnitWeightHelp, kUniaxialHelp,
                           "Strain constant krm of weak rock (typically 0.0005 to 0.00005): it sets the "
                           "deflection scale of the curves.",
                           "Initial modulus of the rock mass.", "Rock quality designation, in percent."});
}

// Identifier 38, 2 to 17 points. Its notes set the sign rules that the descriptions repeat in
// short.
TableDefinition PYCurve2Definition() {
    TableDefinition d =
        table(38, "External p-y Curve", 2, 17,
              {FloatColumn({"Lateral Deflection, y (*)"}, "L"), FloatColumn({"Soil Resistance, p"}, "F/L")});
    d.topLeft = "Point";
    d.comments = "* Use negative (-) values for deflections to the left (to backfill)\n"
                 "     and positive (+) to the right (to excavation).\n"
                 "Lateral movement (y) should start from negative deflection\n"
                 "     (towards backfill) and gradually increase to positive\n"
                 "     deflection (towards excavation) for the range of the response.\n"
                 "Positive soil resistance (p) should correspond to the negative\n"
                 "     soil movement (-y) and negative soil resistance (-p) should\n"
                 "     correspond to the positive soil movement (y).";
    d.chart = curveChart();
    return explained(
        std::move(d),
        "The points of one p-y curve, from the largest movement towards the backfill to the largest "
        "towards the excavation.",
        {"Lateral deflection y: negative towards the backfill, positive towards the excavation.",
         "Soil resistance p per unit length of wall, opposite in sign to the deflection."});
}

// Identifier 0, up to 100 points.
TableDefinition Rows2Definition() {
    TableDefinition d =
        table(0, "Moment and EI data", 1, 100,
              {FloatColumn({"Bending moment"}, "F-L"), FloatColumn({"Flexural rigidity"}, "F-L^2")});
    d.topLeft = "Point";
    d.chart = curveChart();
    return explained(std::move(d),
                     "The points of one moment-EI curve: a bending moment and the section's rigidity at it.",
                     {"Bending moment of the point.", "Flexural rigidity EI of the section at that moment."});
}

// Members are built in the order the class declares them, so the two registries must be declared
// before the tables that are handed them. The four curve tables go to the chart registry, and all
// others go to the plain registry.
ProjectTables::ProjectTables()
    : tblClay1(TblClay1Definition(), plainRegistry_), tblSand1(TblSand1Definition(), plainRegistry_),
      tblSilt1(TblSilt1Definition(), plainRegistry_), tblRock1(TblRock1Definition(), plainRegistry_),
      tblRock2(TblRock2Definition(), plainRegistry_), pyCurve2(PYCurve2Definition(), chartRegistry_),
      rows2(Rows2Definition(), chartRegistry_), pileSect(PileSectDefinition(), plainRegistry_),
      soillayer(SoillayerDefinition(), plainRegistry_), boundCond(BoundCondDefinition(), plainRegistry_),
      soilStrength(SoilStrengthDefinition(), plainRegistry_), pyMod(PYModDefinition(), plainRegistry_),
      distLoad(DistLoadDefinition(), plainRegistry_), longDist(LongDistDefinition(), plainRegistry_),
      surchargeTable(SurchargeTableDefinition(), plainRegistry_),
      newSoil(NewSoilDefinition(), plainRegistry_), longSoil(LongSoilDefinition(), plainRegistry_),
      pyCurves2(PYCurves2Definition(), chartRegistry_), meiCurves2(MEICurves2Definition(), chartRegistry_) {}

// The ten grids that reset refills with blank rows up to their minimum.
std::vector<GridTable*> ProjectTables::plainTables() {
    return {&pileSect, &soillayer, &boundCond,      &soilStrength, &pyMod,
            &distLoad, &longDist,  &surchargeTable, &newSoil,      &longSoil};
}

// The two curve-set grids, which reset leaves empty.
std::vector<GridTable*> ProjectTables::chartTables() {
    return {&pyCurves2, &meiCurves2};
}

// Each plain table is first emptied so that no earlier row survives, and is then refilled to its
// minimum: the distributed load table gets two blank rows, the wall stiffness table one.
void ProjectTables::reset() {
    for (GridTable* t : chartTables()) t->setRowCount(0);
    for (GridTable* t : plainTables()) {
        t->setRowCount(0);
        t->setRowCount(t->minRows());
    }
    // Marking unchanged comes last, so the blank state counts as saved.
    resetChanged();
}

void ProjectTables::setUnits(int units) {
    for (GridTable* t : plainTables()) t->setUnits(units);
    for (GridTable* t : chartTables()) t->setUnits(units);
}

// The twelve tables are listed here directly because plainTables and chartTables are not const. It
// returns at the first changed table.
bool ProjectTables::isChanged() const {
    for (const GridTable* t : {&pileSect, &soillayer, &boundCond, &soilStrength, &pyMod, &distLoad, &longDist,
                               &surchargeTable, &newSoil, &longSoil, &pyCurves2, &meiCurves2})
        if (t->isChanged()) return true;
    return false;
}

void ProjectTables::resetChanged() {
    for (GridTable* t : plainTables()) t->resetChanged();
    for (GridTable* t : chartTables()) t->resetChanged();
}

} // namespace kelda::data
