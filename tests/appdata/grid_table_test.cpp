/*
 * Tests the table model: cell entry checked against column rules, row limits, row groups, paired
 * top and bottom depths, sub-tables chosen by an enum column, unique identifiers, unit conversion,
 * change notices and the changed flag. Standalone tables are built from a TableDefinition plus a
 * local TableRegistry that hands out their identifiers and resolves template references. Project
 * tables come from ProjectTables, and each test calls reset() before touching them. Misuse in code
 * raises TableError carrying one of the fixed message constants. A rejected user entry instead
 * returns an EntryResult whose message is the text shown to the user, and the old cell value
 * stays.
 */
#include "kelda/data/grid_table.h"
#include "kelda/data/project_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelda::data {
namespace {

// ---------------------------------------------------------------------------
// Cell entries, through the column rules

struct EntryCase {
    // This name is the one gtest prints for the case, through PrintTo below.
    const char* name;
    ColumnDefinition column;
    // The text is typed into the cell with '.' as the decimal separator.
    const char* typed;
    std::string message; // empty: accepted
    double stored;       // the value held afterwards (the old value when rejected)
};

// With this overload gtest prints only the case name instead of dumping the whole
// ColumnDefinition.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class CellEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Builds a table with one column and one row, seeds an old value, then types the text. Cell
// accessors take the column first, then the row. The ok flag must agree with the message being
// empty, and a rejected entry must leave the old value in place.
TEST_P(CellEntryTest, ChecksAndStores) {
    const EntryCase& c = GetParam();
    TableRegistry registry;
    TableDefinition d;
    d.columns = {c.column};
    GridTable table(d, registry);
    table.setRowCount(1);
    // The enum column has only two items, so 2 is a valid old value for it where 7 would not be.
    table.setFloat(0, 0, c.column.kind == ColumnKind::Enum ? 2 : 7); // the old value
    const EntryResult r = table.setString(0, 0, c.typed, '.');
    EXPECT_EQ(r.ok, c.message.empty());
    EXPECT_EQ(r.message, c.message);
    EXPECT_DOUBLE_EQ(table.asFloat(0, 0), c.stored);
}

// The bounds 0 and 2147483647 given here are the numbers that appear in this column's range
// message.
const ColumnDefinition kNodeColumn = IntColumn({"To Node No. (End)"}, 1, 0, 2147483647);
// No bounds are given, so the range message falls back to the full 32-bit int range, -2147483648
// to 2147483647.
const ColumnDefinition kAnyInt = IntColumn({"Node # "}, 0);
// Items are numbered from 1. So "3-2" evaluates to 1 and picks the first item, and "3" lies past
// the two items.
const ColumnDefinition kCaseColumn = EnumColumn({"Case"}, {"Specify Deflection", "Specify Slope"});
const ColumnDefinition kRealColumn = FloatColumn({"Depth"}, "L2");

// An entry is evaluated as an expression ("2*12", "sqrt(2)") before any check. Integer columns
// accept a result within a tiny tolerance of a whole number: 0.57*100 is 56.99999999999999 in
// double and is stored as 57, and 1E-11 is stored as 0. A result like 2.5 is refused. "1E400"
// overflows a double and is reported as not a number. Enum columns word their integer message
// differently ("Value must ...").
INSTANTIATE_TEST_SUITE_P(
    Rules, CellEntryTest,
    ::testing::Values(
        EntryCase{"IntFormula", kNodeColumn, "2*12", "", 24},
        EntryCase{"IntFraction", kNodeColumn, "2.5", "Entry must be an integer.", 7},
        EntryCase{"IntAboveRange", kNodeColumn, "5E9", "Entry must be between 0 and 2147483647.", 7},
        EntryCase{"IntBelowRange", kNodeColumn, "-1", "Entry must be between 0 and 2147483647.", 7},
        EntryCase{"IntTinyFraction", kNodeColumn, "1E-11", "", 0},
        EntryCase{"IntNegativeFraction", kAnyInt, "-2.5", "Entry must be an integer.", 7},
        EntryCase{"IntOutsideIntegerRange", kAnyInt, "-3E9",
                  "Entry must be between -2147483648 and 2147483647.", 7},
        EntryCase{"IntNearWhole", kAnyInt, "0.57*100", "", 57},
        EntryCase{"Blank", kAnyInt, "", "Entry cannot be blank.", 7},
        EntryCase{"BlankSpaces", kRealColumn, "  ", "Entry cannot be blank.", 7},
        EntryCase{"NotANumber", kRealColumn, "12a", "12a is not a valid number.", 7},
        EntryCase{"Overflow", kRealColumn, "1E400", "1E400 is not a valid number.", 7},
        EntryCase{"RealFormula", kRealColumn, "sqrt(2)", "", 1.4142135623730951},
        EntryCase{"EnumItem", kCaseColumn, "3-2", "", 1},
        EntryCase{"EnumFraction", kCaseColumn, "1.5", "Value must be an integer.", 2},
        EntryCase{"EnumNoSuchItem", kCaseColumn, "3", "Entry must be between 1 and 2.", 2}));

// With ',' as the separator, "1,25*2" is read as 1.25 × 2 = 2.5 and printed back as "2,5". Reals
// are printed to 8 significant digits. String columns show their default, "none", until set, and
// keep typed text exactly, spaces and comma included.
TEST(CellEntryTest, CommaSeparatorAndTextForms) {
    TableRegistry registry;
    TableDefinition d;
    d.columns = {FloatColumn({"Depth"}, "L2"), StringColumn({"Name"}, "none")};
    GridTable table(d, registry);
    table.setRowCount(1);
    EXPECT_TRUE(table.cell(0, 0).setString("1,25*2", ','));
    EXPECT_EQ(table.cell(0, 0).asString(','), "2,5");
    table.setFloat(0, 0, 1.0 / 3.0);
    EXPECT_EQ(table.asString(0, 0, '.'), "0.33333333"); // 8 significant digits
    EXPECT_EQ(table.asString(1, 0, '.'), "none");
    EXPECT_TRUE(table.setString(1, 0, "  sand, loose ", '.'));
    EXPECT_EQ(table.asString(1, 0, '.'), "  sand, loose ");
}

// Each misuse must throw TableError with exactly one constant message. The cases are: reading or
// writing through the accessor of another cell kind, a column or row index past the end, a minimum
// row count below 1, deleting a row that does not exist, and asking a non-chart table for its
// chart.
TEST(CellAccessTest, WrongKindAndIndexAreProgrammingErrors) {
    ProjectTables project;
    project.reset();
    auto expectError = [](auto&& call, std::string_view message) {
        try {
            call();
            ADD_FAILURE() << "no TableError";
        } catch (const TableError& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectError([&] { project.pileSect.asTable(0, 0); }, kMsgWrongType);
    expectError([&] { project.newSoil.asInteger(2, 0); }, kMsgWrongType);
    expectError([&] { project.newSoil.setFloat(2, 0, 1); }, kMsgWrongType);
    expectError([&] { project.newSoil.setString(2, 0, "1", '.'); }, kMsgWrongType);
    expectError([&] { project.pileSect.asFloat(4, 0); }, kMsgIndexOutOfBounds);
    expectError([&] { project.pileSect.asFloat(0, 1); }, kMsgIndexOutOfBounds);
    // Setting an item number past the enum's list raises the index error, not the range message
    // that setString gives.
    expectError([&] { project.pileSect.setInteger(2, 0, 3); }, kMsgIndexOutOfBounds); // no third item
    expectError([&] { project.pileSect.setMinRows(0); }, kMsgMinRowsPositive);
    // After reset pileSect has one row, so row index 1 is past the end.
    expectError([&] { project.pileSect.deleteRows(1); }, kMsgRowNotInRange);
    expectError([&] { project.pileSect.chart(); }, kMsgWrongType);
}

// ---------------------------------------------------------------------------
// Rows

TEST(RowsTest, ButtonsFollowMinAndMaxRows) {
    ProjectTables project;
    project.reset();
    GridTable& sections = project.pileSect; // 1..10 rows
    // Together with the clay table below, this shows that row buttons appear when the row count
    // may vary. The clay table's count is fixed at two, so it has none.
    EXPECT_TRUE(sections.hasRowButtons());
    EXPECT_TRUE(sections.canAddRows());
    // One row is the minimum here, so deleting is not offered yet.
    EXPECT_FALSE(sections.canDeleteRows());
    while (sections.canAddRows()) sections.addRows();
    EXPECT_EQ(sections.rowCount(), 10);
    EXPECT_TRUE(sections.canDeleteRows());
    // deleteRows takes a row index. This removes one row and leaves 9, which is back under the
    // maximum.
    sections.deleteRows(3);
    EXPECT_TRUE(sections.canAddRows());

    // Column 2 of each soil layer holds that layer's parameter sub-table. After reset the soil
    // type is item 1, clay.
    GridTable* clay = project.newSoil.asTable(2, 0); // exactly 2 rows
    ASSERT_NE(clay, nullptr);
    EXPECT_FALSE(clay->hasRowButtons());
    EXPECT_FALSE(clay->canAddRows());
    EXPECT_FALSE(clay->canDeleteRows());

    project.longDist.setRowCount(500); // no maximum
    EXPECT_TRUE(project.longDist.canAddRows());
}

// Growing the table keeps the rows already there and appends rows holding the column defaults. A
// negative count clamps to zero rows.
TEST(RowsTest, SetRowCountAppendsDefaultsAndCutsFromTheEnd) {
    ProjectTables project;
    project.reset();
    GridTable& t = project.pyMod;
    t.setFloat(0, 1, 5.0);
    t.setRowCount(4);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_DOUBLE_EQ(t.asFloat(0, 1), 5.0);
    EXPECT_DOUBLE_EQ(t.asFloat(1, 3), 1.0); // p-Multiplier default
    t.setRowCount(-3);
    EXPECT_EQ(t.rowCount(), 0);
}

// rowGroup = 2 makes rows come in pairs. addRows appends a whole pair, and rowLabel numbers the
// pairs from 1, so row 3 has label 2. A group column holds one value for the whole pair, so typing
// 9 in row 3 also sets row 2. insertRows and deleteRows act on whole pairs, starting at the pair's
// first row.
TEST(RowsTest, RowGroupsAndGroupColumns) {
    TableRegistry registry;
    TableDefinition d;
    d.rowGroup = 2;
    d.columns = {FloatColumn({"Shared"}), FloatColumn({"Own"})};
    d.columns[0].group = true;
    GridTable t(d, registry);
    t.addRows();
    t.addRows();
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.rowLabel(3), 2);
    ASSERT_TRUE(t.setString(0, 3, "9", '.'));
    ASSERT_TRUE(t.setString(1, 3, "4", '.'));
    EXPECT_DOUBLE_EQ(t.asFloat(0, 2), 9.0); // the whole group
    EXPECT_DOUBLE_EQ(t.asFloat(1, 2), 0.0);
    t.insertRows(3); // before the group holding row 3, i.e. at row 2
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_DOUBLE_EQ(t.asFloat(0, 2), 0.0);
    EXPECT_DOUBLE_EQ(t.asFloat(0, 4), 9.0);
    // Row 5 lies in the pair made of rows 4 and 5, which held the 9, so both rows go and the zeros
    // inserted before them remain.
    t.deleteRows(5);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_DOUBLE_EQ(t.asFloat(0, 3), 0.0);
}

// A topDepth column pairs with the next column as its bottom. Either edge written updates its
// neighbour, so intervals stay back to back. An inserted row becomes a zero-length interval at the
// shared edge, and an appended row starts at the last bottom. A topDepth column followed by a
// non-real column throws kMsgTopDepthPair as soon as rows are made.
TEST(RowsTest, TopDepthPairsDescribeConsecutiveIntervals) {
    TableRegistry registry;
    TableDefinition d;
    d.columns = {FloatColumn({"Top"}, "L2"), FloatColumn({"Bottom"}, "L2")};
    d.columns[0].topDepth = true;
    GridTable t(d, registry);
    t.setRowCount(2);
    t.setFloat(1, 0, 5.0); // bottom of row 0 is the top of row 1
    EXPECT_DOUBLE_EQ(t.asFloat(0, 1), 5.0);
    t.setFloat(0, 1, 6.0); // top of row 1 is the bottom of row 0
    EXPECT_DOUBLE_EQ(t.asFloat(1, 0), 6.0);
    t.setFloat(1, 1, 9.0);
    t.insertRows(1); // the new interval spans 6 .. 6 between its neighbours
    EXPECT_DOUBLE_EQ(t.asFloat(0, 1), 6.0);
    EXPECT_DOUBLE_EQ(t.asFloat(1, 1), 6.0);
    t.addRows(); // appended: starts at the last bottom
    EXPECT_DOUBLE_EQ(t.asFloat(0, 3), 9.0);

    TableDefinition bad;
    bad.columns = {FloatColumn({"Top"}), IntColumn({"Count"}, 0)};
    bad.columns[0].topDepth = true;
    GridTable broken(bad, registry);
    try {
        broken.addRows();
        ADD_FAILURE() << "no TableError";
    } catch (const TableError& e) {
        EXPECT_EQ(e.what(), kMsgTopDepthPair);
    }
}

// ---------------------------------------------------------------------------
// Sub-tables

TEST(SubTableTest, SoilTypeChoosesAndReplacesTheParameterTable) {
    ProjectTables project;
    project.reset();
    GridTable& layers = project.newSoil;
    layers.setRowCount(3);
    // These are item numbers in the soil-type column, matched to the captions checked below.
    const int sand = 4;
    const int silt = 5;
    layers.setInteger(0, 2, sand);
    GridTable* parameters = layers.asTable(2, 2);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->caption(), "Sand");
    parameters->setFloat(0, 0, 110.0);
    layers.setInteger(0, 2, sand); // the same type again keeps the values typed
    EXPECT_DOUBLE_EQ(layers.asTable(2, 2)->asFloat(0, 0), 110.0);

    // Typing a different type discards the old parameter table and builds a fresh one from that
    // type's template, filled with defaults. Its number is the 1-based row number, 3 here. Its
    // title is the caption, two spaces, then that number. The parent cell shows "3: Silt".
    ASSERT_TRUE(layers.setString(0, 2, "5", '.')); // to "Silt (c-phi soil)"
    GridTable* fresh = layers.asTable(2, 2);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(layers.asInteger(0, 2), silt);
    EXPECT_EQ(fresh->caption(), "Silt");
    EXPECT_EQ(fresh->rowCount(), 2);
    EXPECT_EQ(fresh->columnCount(), 5);
    EXPECT_DOUBLE_EQ(fresh->asFloat(0, 0), 0.0);
    EXPECT_EQ(fresh->number(), 3);
    EXPECT_EQ(fresh->title(), "Silt  3");
    EXPECT_EQ(layers.asString(2, 2, '.'), "3: Silt");
    // The main table's title carries no number.
    EXPECT_EQ(layers.title(), "Soil Layers ");
    EXPECT_EQ(layers.asTable(2, 0)->caption(), "Clay"); // item 1, soft clay
}

// Inserting at row 0 moves every sub-table down one row and renumbers each one to its new row + 1.
// Deleting row 0 moves them back, so the weak-rock table returns to index 1 and is titled "Weak
// Rock  2".
TEST(SubTableTest, InsertAndDeleteRenumberTheFollowingSubTables) {
    ProjectTables project;
    project.reset();
    GridTable& layers = project.newSoil;
    layers.setRowCount(3);
    layers.setInteger(0, 1, 7); // weak rock in row 2
    layers.insertRows(0);
    ASSERT_EQ(layers.rowCount(), 4);
    EXPECT_EQ(layers.asTable(2, 2)->caption(), "Weak Rock");
    for (int r = 0; r < 4; ++r) EXPECT_EQ(layers.asTable(2, r)->number(), r + 1);
    layers.deleteRows(0);
    EXPECT_EQ(layers.asTable(2, 1)->title(), "Weak Rock  2");
}

// Curve-set tables start empty. ensureMinRows fills them to their minimum, and each new row gets a
// chart sub-table copied from a template held in the chart registry.
TEST(SubTableTest, CurveSetsCopyChartTemplatesFromTheChartRegistry) {
    ProjectTables project;
    project.reset();
    EXPECT_EQ(project.pyCurves2.rowCount(), 0);
    project.pyCurves2.ensureMinRows();
    project.meiCurves2.ensureMinRows();
    GridTable* curve = project.pyCurves2.asTable(1, 1);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->title(), "External p-y Curve  2");
    EXPECT_TRUE(curve->isChart());
    EXPECT_EQ(curve->rowCount(), 2);
    EXPECT_EQ(curve->topLeft(), "Point");
    // Identifier 0 is the moment–EI template among chart tables, the deflection
    // table among plain ones.
    ASSERT_NE(project.meiCurves2.asTable(2, 0), nullptr);
    EXPECT_EQ(project.meiCurves2.asTable(2, 0)->caption(), "Moment and EI data");
    EXPECT_EQ(project.soillayer.identifier(), 0);
}

// The sub-table column lists one template for an enum with two items. Item 2 therefore has none:
// asTable returns nullptr and the cell text is the number with an empty caption.
TEST(SubTableTest, TemplateListIsPaddedToTheItems) {
    TableRegistry registry;
    TableDefinition templateDef;
    templateDef.identifier = 50;
    templateDef.caption = "Only";
    templateDef.columns = {FloatColumn({"x"})};
    GridTable only(templateDef, registry);
    TableDefinition d;
    d.columns = {EnumColumn({"Kind"}, {"A", "B"}), TableColumn({"Data"}, {TemplateRef::identifier(50)})};
    GridTable t(d, registry);
    t.setRowCount(1);
    EXPECT_EQ(t.asString(1, 0, '.'), "1: Only");
    t.setInteger(0, 0, 2);
    EXPECT_EQ(t.asTable(1, 0), nullptr);
    EXPECT_EQ(t.asString(1, 0, '.'), "1: ");
}

// A template that contains itself would nest without end, so creating its first row must throw.
TEST(SubTableTest, SelfContainingTemplateIsRefused) {
    TableRegistry registry;
    TableDefinition d;
    d.identifier = 7;
    d.columns = {TableColumn({"Again"}, {TemplateRef::identifier(7)})};
    GridTable loop(d, registry);
    EXPECT_THROW(loop.setRowCount(1), TableError);
}

// ---------------------------------------------------------------------------
// Registry and identifiers

TEST(RegistryTest, IdentifiersStayUnique) {
    TableRegistry registry;
    GridTable a(registry);
    GridTable b(registry);
    EXPECT_EQ(a.identifier(), 0);
    EXPECT_EQ(b.identifier(), 1);
    b.setIdentifier(0); // a takes b's old value
    EXPECT_EQ(b.identifier(), 0);
    EXPECT_EQ(a.identifier(), 1);
    b.setIdentifier(-5);
    EXPECT_EQ(b.identifier(), 0);
    a.setIdentifier(3);
    GridTable c(registry); // the running number skips values in use
    GridTable d(registry);
    EXPECT_EQ(c.identifier(), 2);
    EXPECT_EQ(d.identifier(), 4);
    EXPECT_EQ(registry.findByIdentifier(3), &a);
    EXPECT_EQ(registry.at(1), &b);
    EXPECT_EQ(registry.size(), 4);
}

// ---------------------------------------------------------------------------
// Units

TEST(UnitsTest, SwitchingConvertsRealsByTheirUnitsString) {
    ProjectTables project;
    project.reset();
    GridTable& layers = project.newSoil;
    layers.setFloat(1, 0, 10.0);                 // 10 ft
    layers.asTable(2, 0)->setFloat(0, 0, 120.0); // 120 lbs/ft^3
    project.pileSect.setInteger(0, 0, 12);
    project.surchargeTable.setFloat(1, 0, 3.5); // "SEE NOTES": no conversion
    EXPECT_EQ(layers.displayHeadings(1),
              (std::vector<std::string>{"Depth at Bottom", "of the Layer, (ft)  "}));

    // Switching to system 2 converts each real by its column's units, for example 10 ft to 10 ×
    // 0.3048 = 3.048 m.
    project.setUnits(2);
    EXPECT_NEAR(layers.asFloat(1, 0), 3.048, 1e-9);
    // lbs/ft^3 to kN/m^3: (0.3048 m)^3 hold 4.4482216152605 N per pound.
    EXPECT_NEAR(layers.asTable(2, 0)->asFloat(0, 0), 120.0 * 4.4482216152605e-3 / (0.3048 * 0.3048 * 0.3048),
                1e-9);
    EXPECT_EQ(layers.asTable(2, 0)->units(), 2);
    // Integer and enum cells are never converted.
    EXPECT_EQ(project.pileSect.asInteger(0, 0), 12);
    EXPECT_EQ(layers.asInteger(0, 0), 1);
    EXPECT_DOUBLE_EQ(project.surchargeTable.asFloat(1, 0), 3.5);
    // The unit in each heading follows the table's system.
    EXPECT_EQ(layers.displayHeadings(1).back(), "of the Layer, (m)  ");
    EXPECT_EQ(project.surchargeTable.displayHeadings(1).back(), "Load Magnitude (SEE NOTES)  ");

    // A layer added now takes the table's system.
    layers.addRows();
    EXPECT_EQ(layers.asTable(2, 1)->units(), 2);

    project.setUnits(3); // other units: nothing converts
    EXPECT_NEAR(layers.asFloat(1, 0), 3.048, 1e-9);
    EXPECT_EQ(layers.displayHeadings(1).back(), "of the Layer, (L)  ");
    // Leaving system 3 converts nothing either, so 3.048 stays even though it is now shown in
    // feet.
    project.setUnits(1);
    EXPECT_NEAR(layers.asFloat(1, 0), 3.048, 1e-9);
}

// ---------------------------------------------------------------------------
// Change notifications and the changed flag

class Recorder : public TableObserver {
public:
    // Logs each notice as one line, so the exact order of calls can be compared as a list.
    void cellsChanged(const GridTable&, int c0, int r0, int c1, int r1) override {
        log.push_back("cells " + std::to_string(c0) + "," + std::to_string(r0) + ".." + std::to_string(c1) +
                      "," + std::to_string(r1));
    }
    void rowsAboutToBeInserted(const GridTable& t, int first, int count) override {
        log.push_back("insert? " + std::to_string(first) + "+" + std::to_string(count) + " of " +
                      std::to_string(t.rowCount()));
    }
    void rowsInserted(const GridTable& t, int first, int count) override {
        log.push_back("inserted " + std::to_string(first) + "+" + std::to_string(count) + " of " +
                      std::to_string(t.rowCount()));
    }
    void rowsAboutToBeRemoved(const GridTable&, int first, int count) override {
        log.push_back("remove? " + std::to_string(first) + "+" + std::to_string(count));
    }
    void rowsRemoved(const GridTable&, int first, int count) override {
        log.push_back("removed " + std::to_string(first) + "+" + std::to_string(count));
    }
    void headingsChanged(const GridTable&) override { log.push_back("headings"); }
    void titleChanged(const GridTable& t) override { log.push_back("title " + t.title()); }
    void tableDestroyed(const GridTable& t) override { log.push_back("destroyed " + t.caption()); }
    std::vector<std::string> log;
};

// The insert notices arrive before and after the row exists, so the row count in them goes from 1
// to 2. A typed cell reports only itself. A new soil type reports the whole row, columns 0 to 2.
// setUnits reports the converted row and then the headings. The sub-table's observer sees only its
// destruction, with the caption still readable. Locals are destroyed in reverse order, so the
// recorders go before project, and the table's observer is removed first.
TEST(ObserverTest, EveryCellAndRowChangeIsReported) {
    ProjectTables project;
    project.reset();
    Recorder table;
    Recorder subTable;
    project.newSoil.addObserver(&table);
    project.newSoil.asTable(2, 0)->addObserver(&subTable);
    project.newSoil.addRows();
    project.newSoil.setString(1, 1, "12", '.');
    project.newSoil.setInteger(0, 0, 4); // replaces the clay table of row 1
    project.newSoil.deleteRows(0);
    project.newSoil.setUnits(2);
    EXPECT_EQ(table.log, (std::vector<std::string>{"insert? 1+1 of 1", "inserted 1+1 of 2", "cells 1,1..1,1",
                                                   "cells 0,0..2,0", "remove? 0+1", "removed 0+1",
                                                   "cells 0,0..2,0", "headings"}));
    EXPECT_EQ(subTable.log, (std::vector<std::string>{"destroyed Clay"}));
    project.newSoil.removeObserver(&table);
}

// An edit in a sub-table marks both its parent table and the project. resetChanged clears the flag
// everywhere. Filling a table to its minimum rows does not count as an edit, but deleting a row
// does.
TEST(ChangedFlagTest, EditsMarkAndResetClearsTablesAndSubTables) {
    ProjectTables project;
    project.reset();
    EXPECT_FALSE(project.isChanged());
    project.newSoil.asTable(2, 0)->setFloat(1, 1, 500.0);
    EXPECT_TRUE(project.newSoil.isChanged());
    EXPECT_TRUE(project.isChanged());
    project.resetChanged();
    EXPECT_FALSE(project.isChanged());
    project.pyCurves2.ensureMinRows(); // showing a table is not an edit
    EXPECT_FALSE(project.isChanged());
    project.pyCurves2.deleteRows(0);
    EXPECT_TRUE(project.isChanged());
}

} // namespace
} // namespace kelda::data
