// The graph components and the plot data file loaded into the main window's
// eight graphs: real engine output (tests/data/golden) and small files made
// here to show one rule each.

#include "kelda/results/plot_loading.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

#include "kelda/data/program_data.h"

namespace kelda::results {
namespace {

namespace fs = std::filesystem;
using L = LineList;

// ---------------------------------------------------------------- TGraphPlot

TEST(GraphPlot, NewCurvesAreNumberedAfterLinesAndAsLongAsItsFirstCurve) {
    TGraphPlot g;
    // A negative count leaves the list empty instead of failing, and an empty list reports zero
    // points.
    g.SetLineCount(L::Lines, -3);
    EXPECT_EQ(g.LineCount(L::Lines), 0);
    EXPECT_EQ(g.PointCount(L::Lines), 0);
    // New curves are valued 1, 2, … in the order made, point back to their plot through Owner, and
    // start shown and active.
    g.SetLineCount(L::Lines, 2);
    EXPECT_EQ(g.Line(L::Lines, 0).Value, 1.0);
    EXPECT_EQ(g.Line(L::Lines, 1).Value, 2.0);
    EXPECT_EQ(g.Line(L::Lines, 1).Owner, &g);
    EXPECT_TRUE(g.Line(L::Lines, 1).Shown);
    EXPECT_TRUE(g.Line(L::Lines, 1).Active);
    // SetPointCount resizes every curve of the list at once, which keeps the rule that all curves
    // of a list have the same length.
    g.SetPointCount(L::Lines, 4);
    g.Line(L::Lines, 1).Points[3] = {7.0, 8.0};
    // A curve of another list is numbered after the curves of Lines too.
    g.SetLineCount(L::Lines2, 1);
    // Value 3 follows the two curves of Lines, and the new curve takes the four points of the
    // Lines curves although Lines2 had none.
    EXPECT_EQ(g.Line(L::Lines2, 0).Value, 3.0);
    EXPECT_EQ(g.Line(L::Lines2, 0).Points.size(), 4U);
    // Shrinking cuts the curves to two points; growing to three again adds a zero point rather
    // than bringing back one that was cut off.
    g.SetPointCount(L::Lines, 2);
    EXPECT_EQ(g.PointCount(L::Lines), 2);
    EXPECT_EQ(g.Line(L::Lines, 1).Points.size(), 2U);
    g.SetPointCount(L::Lines, 3);
    EXPECT_EQ(g.Line(L::Lines, 1).Points[2].X, 0.0); // appended points are zero
    // Changing the count of one list leaves the other lists as they are, while Clear empties
    // Lines2 as well.
    g.SetLineCount(L::Lines, 1);
    EXPECT_EQ(g.LineCount(L::Lines), 1);
    EXPECT_EQ(g.LineCount(L::Lines2), 1);
    g.Clear();
    EXPECT_EQ(g.LineCount(L::Lines2), 0);
}

// A curve's legend is CurveName followed by its Value in short form, so 0.1 + 0.2 shows as 0.3. A
// DefaultNames entry at that index wins over it, and curves past the end of DefaultNames keep the
// numbered form. A Name set on the curve wins over both.
TEST(GraphPlot, DefaultLegendText) {
    TGraphPlot g;
    g.CurveName = "Load #";
    g.SetLineCount(L::Lines, 3);
    EXPECT_EQ(g.DefaultLegendText(1), "Load #2");
    g.Line(L::Lines, 2).Value = 12.5;
    EXPECT_EQ(g.DefaultLegendText(2), "Load #12.5");
    g.Line(L::Lines, 2).Value = 0.1 + 0.2; // no binary noise in a legend
    EXPECT_EQ(g.DefaultLegendText(2), "Load #0.3");
    g.DefaultNames = {"first", "second"};
    EXPECT_EQ(g.DefaultLegendText(1), "second");
    EXPECT_EQ(g.DefaultLegendText(2), "Load #0.3");
    g.Line(L::Lines, 1).Name = "named";
    EXPECT_EQ(g.DefaultLegendText(1), "named");
}

// A new plot reads system 1; values above 3 read as 3, and zero or negative values read as 1.
TEST(GraphPlot, UnitsAreClampedToTheThreeSystems) {
    TGraphPlot g;
    EXPECT_EQ(g.Units(), 1);
    for (const auto& [set, read] :
         std::vector<std::pair<int, int>>{{7, 3}, {0, 1}, {-5, 1}, {2, 2}, {3, 3}}) {
        g.SetUnits(set);
        EXPECT_EQ(g.Units(), read) << set;
    }
}

// ---------------------------------------------------------------- plot files

struct PyCurveSpec {
    // The curve's depth and its pairs, which become the curve's points as (X, Y).
    double depth;
    std::vector<std::array<double, 2>> points;
};
// One result set of a plot file. units is written twice, before the p-y curves and with the result
// rows. sets is the set count the file announces, which can differ from the number of SetSpec
// written.
struct SetSpec {
    int units = 2;
    std::vector<std::array<double, 4>> pressure; // depth, total, soils, surcharge
    std::vector<PyCurveSpec> curves;
    int sets = 1;
    std::vector<std::array<double, 5>> rows; // depth, deflection, moment, shear, reaction
};

// A plot file in the engine's token order.
std::string plotText(const std::vector<SetSpec>& sets) {
    // Tokens go out in the order the loader reads them. First come the pressure row count and
    // rows, then units and the p-y curve count, then each curve's depth, point count and points.
    // Last come the set count, the result row count, units and the rows. Each token gets a leading
    // space so no two run together.
    std::ostringstream out;
    for (const SetSpec& s : sets) {
        out << ' ' << s.pressure.size() << '\n';
        for (const auto& p : s.pressure)
            out << ' ' << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3] << '\n';
        out << ' ' << s.units << ' ' << s.curves.size() << '\n';
        for (const PyCurveSpec& c : s.curves) {
            out << ' ' << c.depth << ' ' << c.points.size() << '\n';
            for (const auto& p : c.points) out << ' ' << p[0] << ' ' << p[1] << '\n';
        }
        out << ' ' << s.sets << ' ' << s.rows.size() << ' ' << s.units << '\n';
        for (const auto& r : s.rows)
            out << ' ' << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3] << ' ' << r[4] << '\n';
    }
    return out.str();
}

// Row i holds depth i with pressures 10i, 8i and 2i, so the soil and surcharge parts add up to the
// total.
std::vector<std::array<double, 4>> pressurePoints(int n) {
    std::vector<std::array<double, 4>> points;
    for (int i = 0; i < n; ++i) points.push_back({i * 1.0, i * 10.0, i * 8.0, i * 2.0});
    return points;
}

// Depths step by 0.5, and the deflection falls linearly from n times the given value down to the
// value itself; with n = 5 and 0.01 that is 0.05 down to 0.01.
std::vector<std::array<double, 5>> resultRows(int n, double deflection = 0.01) {
    std::vector<std::array<double, 5>> rows;
    for (int i = 0; i < n; ++i) rows.push_back({i * 0.5, deflection * (n - i), 10.0 * i, 2.0 * i, -1.0 * i});
    return rows;
}

class PlotFiles : public ::testing::Test {
protected:
    // Each test gets its own directory under the system's temporary directory, named with two
    // random numbers so that concurrent tests do not share files.
    PlotFiles() {
        std::random_device rd;
        dir_ =
            fs::temp_directory_path() / ("kelda-plot-loading-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    // The error_code overload keeps a directory that cannot be removed from throwing out of the
    // destructor.
    ~PlotFiles() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& text) {
        // The counter gives each write its own file, so a second load in one test never reads the
        // first one's text.
        const fs::path path = dir_ / ("plot" + std::to_string(++count_) + ".kl4p");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // error_ is cleared first so that a message from an earlier load in the same test cannot pass
    // for this one. The default project is in system 2.
    bool load(const std::string& text, const ProjectForGraphs& project = si()) {
        error_.clear();
        return LoadPlotData(write(text), graphs_, project, &error_);
    }
    static ProjectForGraphs si() {
        ProjectForGraphs p;
        p.units = 2;
        return p;
    }
    static std::string golden(const char* name) {
        return std::string(KELDA_TEST_DATA_DIR) + "/golden/" + name + ".kl4p";
    }
    // The default legend texts of the Lines curves in order, compared by several tests with the
    // names the loader gives to result sets.
    std::vector<std::string> legends(const TGraphPlot& g) {
        std::vector<std::string> texts;
        for (int i = 0; i < g.LineCount(L::Lines); ++i) texts.push_back(g.DefaultLegendText(i));
        return texts;
    }

    // graphs_ lives for the whole test, so a later load starts from what an earlier one left; this
    // lets tests check what a load resets.
    GraphSet graphs_;
    std::string error_;
    fs::path dir_;
    int count_ = 0;
};

// All eight graphs start with a legend, one panel, marker setting 1 and system 1. pltPY alone
// keeps its X axis at the bottom and offers a working range.
TEST_F(PlotFiles, TheEightGraphsBeforeAnyLoad) {
    struct Row {
        TGraphPlot* g;
        const char *caption, *curveName, *xCaption, *xUnits, *yCaption, *yUnits;
        bool xOnTop;
    };
    GraphSet& s = graphs_;
    for (const Row& r : std::vector<Row>{
             {&s.pltPY, "p-y Curves", "Depth", "Deflection, y", "L", "Soil Resistance, p", "F/L", false},
             {&s.pltDef, "Deflection vs Depth", "Load #", "Deflection", "L", "Depth", "", true},
             {&s.pltMom, "Moment vs Depth", "Load #", "Bending Moment", "", "Depth", "", true},
             {&s.pltShear, "Shear vs Depth", "Load #", "Shear", "", "Depth", "", true},
             {&s.pltSoil, "Soil Reaction vs Depth", "Load #", "Soil Reaction", "F/node", "Depth", "", true},
             {&s.pltDMS, "Deflection, Moment, Shear vs Depth", "Curve #", "Deflection", "L", "Depth", "",
              true},
             {&s.pltLD, "Earth Pressure vs Depth", "Curve #", "Earth Pressure", "F/L", "Depth", "", true},
             {&s.PltCombine, "Earth Pressure Combined", "Curve #", "Earth Pressure", "F/L", "Depth", "L2",
              true},
         }) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.g->Caption, r.caption);
        EXPECT_EQ(r.g->CurveName, r.curveName);
        EXPECT_EQ(r.g->XCaption, r.xCaption);
        EXPECT_EQ(r.g->XUnits, r.xUnits);
        EXPECT_EQ(r.g->YCaption, r.yCaption);
        EXPECT_EQ(r.g->YUnits, r.yUnits);
        EXPECT_EQ(r.g->XOnTop, r.xOnTop);
        EXPECT_TRUE(r.g->ShowLegend);
        EXPECT_FALSE(r.g->ShowThree);
        EXPECT_EQ(r.g->Markers, 1);
        EXPECT_EQ(r.g->Units(), 1);
        EXPECT_EQ(r.g->OffersWorkingRange, r.g == &s.pltPY);
    }
    const auto graphs = s.all();
    // The order of all() matches GraphNames(): each graph's PictureName is the name at its index.
    for (std::size_t i = 0; i < graphs.size(); ++i) EXPECT_EQ(graphs[i]->PictureName, GraphNames()[i]);
}

// Real engine output: the names of the result sets and what the menus offer.
TEST_F(PlotFiles, EngineOutputSetNamesAndAvailability) {
    // results lists the expected pltDef legends, while longTerm and units go into the project the
    // file is loaded with.
    struct Case {
        const char* name;
        bool longTerm;
        std::vector<std::string> results; // legends of pltDef
        std::string dms;                  // first legend of pltDMS
        int units;
    };
    for (const Case& c : std::vector<Case>{
             {"cantilever", false, {"Results"}, "Results", 2},
             {"tied-back", false, {"Results"}, "Results", 1},
             {"short-long-term", true, {"Short-Term", "Long-Term"}, "Short-Term", 2},
             {"three-stages", false, {"Stage: 1", "Stage: 2", "Stage: 3"}, "Stage: 1", 2},
             {"py-sand-over-rock", false, {"Results"}, "Results", 2},
         }) {
        SCOPED_TRACE(c.name);
        ProjectForGraphs project;
        project.units = c.units;
        project.longTerm = c.longTerm;
        ASSERT_TRUE(LoadPlotData(golden(c.name), graphs_, project, &error_)) << error_;
        EXPECT_EQ(error_, "");
        EXPECT_EQ(legends(graphs_.pltDef), c.results);
        EXPECT_EQ(legends(graphs_.pltSoil), c.results);
        EXPECT_EQ(graphs_.pltDMS.DefaultLegendText(0), c.dms);
        // pltLD holds one pressure curve per result set, the DMS graph shows three panels with one
        // shear curve per set, and every graph takes the project's unit system.
        EXPECT_EQ(graphs_.pltLD.LineCount(L::Lines), static_cast<int>(c.results.size()));
        // The earth pressure of each set carries the set's name too.
        EXPECT_EQ(legends(graphs_.pltLD), c.results);
        EXPECT_TRUE(graphs_.pltDMS.ShowThree);
        EXPECT_EQ(graphs_.pltDMS.LineCount(L::Lines3), static_cast<int>(c.results.size()));
        for (TGraphPlot* g : graphs_.all()) EXPECT_EQ(g->Units(), c.units);
        const GraphAvailability a = AvailableGraphs(graphs_);
        EXPECT_TRUE(a.deflection && a.moment && a.shear && a.reaction && a.pressure && a.combined);
        // The p-y graph is offered exactly when the file gave it curves; every other graph is
        // offered for each of these engine outputs.
        EXPECT_EQ(a.pyCurves, graphs_.pltPY.LineCount(L::Lines) > 0);
        // Every curve of a list has the same number of points.
        for (TGraphPlot* g : graphs_.all())
            for (L list : {L::Lines, L::Lines2, L::Lines3})
                for (const auto& line : g->List(list))
                    EXPECT_EQ(static_cast<int>(line->Points.size()), g->PointCount(list)) << g->Caption;
    }
}

// A set with no pressure rows and no p-y curves still makes one pressure curve and the three
// combined curves, all without points. Neither pressure graph nor the p-y graph is offered, while
// the result graphs are.
TEST_F(PlotFiles, EarthPressureCountZeroLeavesEmptyPressureCurves) {
    ASSERT_TRUE(load(plotText({{2, {}, {}, 1, resultRows(5)}}))) << error_;
    ASSERT_EQ(graphs_.pltLD.LineCount(L::Lines), 1);
    EXPECT_EQ(graphs_.pltLD.PointCount(L::Lines), 0);
    ASSERT_EQ(graphs_.PltCombine.LineCount(L::Lines), 3);
    EXPECT_EQ(graphs_.PltCombine.PointCount(L::Lines), 0);
    const GraphAvailability a = AvailableGraphs(graphs_);
    EXPECT_FALSE(a.pressure);
    EXPECT_FALSE(a.combined); // "Earth Pressure Combined" has nothing to show
    EXPECT_FALSE(a.pyCurves);
    EXPECT_TRUE(a.deflection);
}

// Of the two result rows only the first is a station on the wall, so with one pressure point and a
// one-point p-y curve no graph is offered.
TEST_F(PlotFiles, ASingleResultPointOffersNoGraph) {
    ASSERT_TRUE(load(plotText({{2, pressurePoints(1), {{1.0, {{0.0, 0.0}}}}, 1, resultRows(2)}})));
    const GraphAvailability a = AvailableGraphs(graphs_);
    EXPECT_FALSE(a.pyCurves || a.deflection || a.moment || a.shear || a.reaction || a.pressure || a.combined);
}

TEST_F(PlotFiles, ValuesGoToTheirGraphs) {
    // Pressure rows at depths 3 and 4 in system 2, and one p-y curve at depth 2.5.
    SetSpec s{
        2, {{3.0, 30.0, 20.0, 10.0}, {4.0, 40.0, 25.0, 15.0}}, {{2.5, {{0.0, 0.0}, {0.1, -5.0}}}}, 1, {}};
    // The last row is the station below the tip: not part of the wall.
    s.rows = {{0.0, 0.02, 0.0, 1.5, 0.0}, {0.5, 0.01, 7.0, -2.0, -3.0}, {1.0, 0.1, 0.0, 9.0, 99.0}};
    ASSERT_TRUE(load(plotText({s})));
    // The two rows on the wall reach each result graph, and the wall tip is the depth of the last
    // of them, 0.5.
    for (TGraphPlot* g :
         {&graphs_.pltDef, &graphs_.pltMom, &graphs_.pltShear, &graphs_.pltSoil, &graphs_.pltDMS})
        EXPECT_EQ(g->Line(L::Lines, 0).Points.size(), 2U) << g->Caption;
    EXPECT_EQ(graphs_.pltLD.WallTip, 0.5);
    const auto point = [](const TGraphPlot& g, L list, int line, int i) {
        const TFloatPoint& p = g.Line(list, line).Points.at(static_cast<std::size_t>(i));
        return std::pair(p.X, p.Y);
    };
    using P = std::pair<double, double>;
    // Each graph plots value against depth: the pressure row (4, 40, 25, 15) gives pltLD (40, 4),
    // and the three combined curves get total, soils and surcharge at depth 4.
    EXPECT_EQ(point(graphs_.pltLD, L::Lines, 0, 1), P(40.0, 4.0));
    EXPECT_EQ(point(graphs_.PltCombine, L::Lines, 0, 1), P(40.0, 4.0));
    EXPECT_EQ(point(graphs_.PltCombine, L::Lines, 1, 1), P(25.0, 4.0));
    EXPECT_EQ(point(graphs_.PltCombine, L::Lines, 2, 1), P(15.0, 4.0));
    EXPECT_EQ(graphs_.PltCombine.DefaultLegendText(0), "Total Earth Pressure");
    EXPECT_EQ(graphs_.PltCombine.DefaultLegendText(1), "from Soils ");
    EXPECT_EQ(graphs_.PltCombine.DefaultLegendText(2), "from Surcharge Loads");
    EXPECT_EQ(point(graphs_.pltPY, L::Lines, 0, 1), P(0.1, -5.0));
    // The p-y legend is the curve's depth with two decimals and the depth unit.
    EXPECT_EQ(graphs_.pltPY.DefaultLegendText(0), "z = 2.50 m");
    // Result rows give (value, depth) to the four single graphs, and deflection, moment and shear
    // to the three DMS panels.
    EXPECT_EQ(point(graphs_.pltDef, L::Lines, 0, 1), P(0.01, 0.5));
    EXPECT_EQ(point(graphs_.pltMom, L::Lines, 0, 1), P(7.0, 0.5));
    EXPECT_EQ(point(graphs_.pltShear, L::Lines, 0, 1), P(-2.0, 0.5));
    EXPECT_EQ(point(graphs_.pltSoil, L::Lines, 0, 1), P(-3.0, 0.5));
    EXPECT_EQ(point(graphs_.pltDMS, L::Lines, 0, 1), P(0.01, 0.5));
    EXPECT_EQ(point(graphs_.pltDMS, L::Lines2, 0, 1), P(7.0, 0.5));
    EXPECT_EQ(point(graphs_.pltDMS, L::Lines3, 0, 1), P(-2.0, 0.5));
    // The captions take the units of system 2; pltDMS keeps "L" as its deflection template and
    // none for moment.
    EXPECT_EQ(graphs_.pltDef.YCaption, "Depth (m)");
    EXPECT_EQ(graphs_.pltMom.XCaption, "Bending Moment (m-kN)");
    EXPECT_EQ(graphs_.pltShear.XCaption, "Shear (kN)");
    EXPECT_EQ(graphs_.pltLD.YCaption, "Depth (m)");
    EXPECT_EQ(graphs_.pltDMS.XCaption2, "Bending Moment (m-kN)");
    EXPECT_EQ(graphs_.pltDMS.XCaption3, "Shear (kN)");
    EXPECT_EQ(graphs_.pltDMS.YCaption3, "Depth (m)");
    EXPECT_EQ(graphs_.pltDMS.XUnits, "L");
    EXPECT_EQ(graphs_.pltDMS.XUnits2, "");
}

TEST_F(PlotFiles, EnglishDepthsInFeetAndForcesInKips) {
    // In system 1 the depths are written in inches, 120 and 240.
    SetSpec s{
        1, {{120.0, 5.0, 5.0, 0.0}, {240.0, 6.0, 6.0, 0.0}}, {{120.0, {{0.0, 0.0}, {1.0, 2.0}}}}, 1, {}};
    s.rows = {{0.0, 0.5, 0.0, 0.0, 0.0}, {120.0, 0.25, 25000.0, 3000.0, 40.0}, {240.0, 0.0, 0.0, 0.0, 0.0}};
    ProjectForGraphs english;
    english.units = 1;
    ASSERT_TRUE(load(plotText({s}), english));
    // Depths show in feet, so 120 in becomes 10 ft. Moment and shear are divided by 1000, so 25000
    // shows as 25 in-kips and 3000 as 3 kips.
    const TFloatPoint& mom = graphs_.pltMom.Line(L::Lines, 0).Points[1];
    EXPECT_DOUBLE_EQ(mom.Y, 10.0);
    EXPECT_DOUBLE_EQ(mom.X, 25.0);
    EXPECT_DOUBLE_EQ(graphs_.pltShear.Line(L::Lines, 0).Points[1].X, 3.0);
    EXPECT_DOUBLE_EQ(graphs_.pltDMS.Line(L::Lines2, 0).Points[1].X, 25.0);
    EXPECT_DOUBLE_EQ(graphs_.pltSoil.Line(L::Lines, 0).Points[1].X, 40.0); // reactions as written
    EXPECT_DOUBLE_EQ(graphs_.pltDef.Line(L::Lines, 0).Points[1].X, 0.25);  // deflections in inches
    EXPECT_DOUBLE_EQ(graphs_.pltLD.Line(L::Lines, 0).Points[0].Y, 10.0);
    EXPECT_DOUBLE_EQ(graphs_.PltCombine.Line(L::Lines, 0).Points[1].Y, 20.0);
    // A p-y curve is named by its depth in the unit of the depth axes.
    EXPECT_EQ(graphs_.pltPY.DefaultLegendText(0), "z = 10.00 ft");
    EXPECT_EQ(graphs_.pltPY.DepthUnit, "ft");
    EXPECT_EQ(graphs_.pltDef.YCaption, "Depth (ft)");
    EXPECT_EQ(graphs_.pltMom.XCaption, "Bending Moment (in-kips)");
    EXPECT_EQ(graphs_.pltShear.XCaption, "Shear (kips)");
    EXPECT_EQ(graphs_.pltDMS.YCaption, "Depth (ft)");
    // The combined pressures follow the project's units, the rest the file's.
    ASSERT_TRUE(load(plotText({s}), si()));
    // With the project in system 2 the combined curve keeps the depth 240 as written, while pltLD
    // still converts because the file says system 1.
    EXPECT_DOUBLE_EQ(graphs_.PltCombine.Line(L::Lines, 0).Points[1].Y, 240.0);
    EXPECT_DOUBLE_EQ(graphs_.pltLD.Line(L::Lines, 0).Points[1].Y, 20.0);
}

TEST_F(PlotFiles, StagesOfDifferentLengthsAreEvenedOut) {
    // Three sets are announced: the first has 12 pressure rows and 6 result rows, the others 15
    // and 8.
    std::vector<SetSpec> sets = {{2, pressurePoints(12), {}, 3, resultRows(6)},
                                 {2, pressurePoints(15), {}, 3, resultRows(8)},
                                 {2, pressurePoints(15), {}, 3, resultRows(8)}};
    sets[2].curves = {{1.0, {{0, 0}, {1, 1}, {2, 2}}}, {2.0, {{0, 0}}}};
    ASSERT_TRUE(load(plotText(sets))) << error_;
    ASSERT_EQ(graphs_.pltLD.LineCount(L::Lines), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(graphs_.pltLD.Line(L::Lines, k).Points.size(), 15U);
    const auto& first = graphs_.pltLD.Line(L::Lines, 0).Points;
    // Shorter pressure curves are padded to the longest by repeating their last point, so the
    // first set's row 11, (110, 11), fills indices 11 to 14.
    for (int i = 11; i < 15; ++i) {
        EXPECT_EQ(first[static_cast<std::size_t>(i)].X, 110.0) << i;
        EXPECT_EQ(first[static_cast<std::size_t>(i)].Y, 11.0) << i;
    }
    EXPECT_EQ(graphs_.pltLD.DefaultLegendText(1), "Stage: 2");
    // Eight rows: seven stations on the wall and the one below its tip.
    EXPECT_EQ(graphs_.pltDef.Line(L::Lines, 0).Points.size(), 7U);
    // The first set's six rows give five stations down to depth 2.0, padded to the seven of the
    // longer sets by repeating that depth.
    EXPECT_EQ(graphs_.pltDMS.Line(L::Lines3, 0).Points.size(), 7U);
    EXPECT_EQ(graphs_.pltDMS.Line(L::Lines3, 0).Points[6].Y, 2.0); // its last depth repeated
    // The p-y curves are the last set's, evened out among themselves.
    ASSERT_EQ(graphs_.pltPY.LineCount(L::Lines), 2);
    // The one-point curve is padded to the three points of its neighbour.
    EXPECT_EQ(graphs_.pltPY.Line(L::Lines, 1).Points.size(), 3U);
    EXPECT_EQ(legends(graphs_.pltMom), (std::vector<std::string>{"Stage: 1", "Stage: 2", "Stage: 3"}));
}

// Memory follows the file: one long curve beside many short ones, and a later
// set announcing a thousand sets after a long first set, must not multiply
// the points held by the number of curves.
TEST_F(PlotFiles, LongAndShortCurvesKeepMemoryProportionalToTheFile) {
    std::vector<std::array<double, 2>> longCurve;
    for (int i = 0; i < 3000; ++i) longCurve.push_back({i * 0.001, i * 0.5});
    // The first set writes 1001 p-y curves (one of 3000 points, the rest of one point) and 1000
    // result rows. The second repeats the curves and announces 1000 sets with one row.
    SetSpec first{2, pressurePoints(3), {{1.0, longCurve}}, 2, resultRows(1000)};
    for (int k = 0; k < 1000; ++k) first.curves.push_back({2.0 + k, {{0, 0}}});
    SetSpec second{2, pressurePoints(3), first.curves, 1000, resultRows(1)};
    const std::string text = plotText({first, second});
    ASSERT_TRUE(load(text)) << error_;
    std::size_t numbers = 0;
    // The whitespace-separated tokens of the file are counted as the measure of its size.
    std::istringstream words(text);
    for (std::string w; words >> w;) ++numbers;
    std::size_t held = 0;
    // Capacity is summed rather than size, so points reserved but unused count too.
    for (TGraphPlot* g : graphs_.all())
        for (LineList list : {L::Lines, L::Layers, L::Lines2, L::Lines3})
            for (const auto& line : g->List(list)) held += line->Points.capacity();
    // Seven graph lists take each result row, and the pressure rows go to
    // four curves: a few points per number read, never curves times points.
    EXPECT_LE(held, 4 * numbers) << "points held for " << numbers << " numbers in the file";
    // pltPY has the last set's 1001 curves, with the long one keeping its 3000 points. pltDef has
    // the 1000 announced sets, the first with 999 stations from its 1000 rows.
    EXPECT_EQ(graphs_.pltPY.LineCount(L::Lines), 1001);
    EXPECT_EQ(graphs_.pltPY.Line(L::Lines, 0).Points.size(), 3000U);
    EXPECT_EQ(graphs_.pltDef.LineCount(L::Lines), 1000);
    EXPECT_EQ(graphs_.pltDef.Line(L::Lines, 0).Points.size(), 999U);
}

TEST_F(PlotFiles, ALaterSetCountGrowsTheResultGraphs) {
    // Two sets are written, but the second announces four.
    std::vector<SetSpec> sets = {{2, pressurePoints(2), {}, 2, resultRows(3)},
                                 {2, pressurePoints(2), {}, 4, resultRows(3)}};
    ASSERT_TRUE(load(plotText(sets))) << error_;
    // The result graphs grow to the largest set count read.
    EXPECT_EQ(graphs_.pltDef.LineCount(L::Lines), 4);
    EXPECT_EQ(graphs_.pltDMS.LineCount(L::Lines2), 4);
    // Only the two sets read are named; the empty ones keep their number.
    EXPECT_EQ(legends(graphs_.pltDef),
              (std::vector<std::string>{"Stage: 1", "Stage: 2", "Load #3", "Load #4"}));
    EXPECT_TRUE(graphs_.pltDef.Line(L::Lines, 3).Points.empty());
    // A corrupt count cannot make the graphs grow without bound.
    sets[1].sets = 2000000000;
    ASSERT_TRUE(load(plotText(sets))) << error_;
    // The corrupt count is capped at 1000 curves.
    EXPECT_EQ(graphs_.pltDef.LineCount(L::Lines), 1000);
}

TEST_F(PlotFiles, ASingleSetFileAfterAStagedOneHasNoStageNames) {
    ASSERT_TRUE(LoadPlotData(golden("three-stages"), graphs_, si(), &error_));
    // Hiding a curve before the second load shows that the load resets Shown too.
    graphs_.pltDef.Line(L::Lines, 1).Shown = false;
    ASSERT_TRUE(LoadPlotData(golden("py-sand-over-rock"), graphs_, si(), &error_));
    // The three stage names give way to "Results", pltLD keeps a single curve, and the hidden
    // curve comes back shown.
    EXPECT_EQ(legends(graphs_.pltDef), std::vector<std::string>{"Results"});
    EXPECT_EQ(legends(graphs_.pltDMS), std::vector<std::string>{"Results"});
    EXPECT_EQ(graphs_.pltLD.LineCount(L::Lines), 1);
    EXPECT_TRUE(graphs_.pltDef.Line(L::Lines, 0).Shown);
}

TEST_F(PlotFiles, SoilColumnBandsFromTheSoilLayerTable) {
    ProjectForGraphs p = si();
    // Each soil row is a type and a bottom depth, with the wall tip at 12 and the free height at
    // 3.
    p.soil = {{1, 2.0}, {4, 5.0}, {7, 9.0}, {0, 10.0}, {9, 11.0}, {2, 12.0}, {3, 13.0}, {5, 14.0}, {6, 15.0}};
    p.wallTip = 12.0;
    p.freeHeight = 3.0;
    ASSERT_TRUE(load(plotText({{2, pressurePoints(2), {}, 1, resultRows(3)}}), p));
    const TGraphPlot& dms = graphs_.pltDMS;
    // WallLineCount counts the nine soil rows.
    EXPECT_EQ(dms.WallLineCount, 9);
    struct Band {
        std::string name;
        double pattern, bottom;
    };
    // Each band is named and patterned by its soil type, and the type 9 row shows as "LAYER 5"
    // with pattern 0. The two PILE bands after the nine soil bands carry the wall tip and the free
    // height.
    const std::vector<Band> expected = {{" CLAY ", 1, 2.0},  {" SAND ", 7, 5.0},   {"WEAK ROCK", 10, 9.0},
                                        {" CLAY ", 1, 10.0}, {"LAYER 5", 0, 11.0}, {" CLAY ", 1, 12.0},
                                        {" CLAY ", 1, 13.0}, {" SILT ", 8, 14.0},  {"STRONG ROCK", 9, 15.0},
                                        {"PILE", 0, 12.0},   {"PILE", 0, 3.0}};
    // Each band holds one point, with the pattern as X and the bottom depth as Y.
    ASSERT_EQ(dms.LineCount(L::Layers), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TLine& band = dms.Line(L::Layers, static_cast<int>(i));
        EXPECT_EQ(band.Name, expected[i].name) << i;
        ASSERT_EQ(band.Points.size(), 1U) << i;
        EXPECT_EQ(band.Points[0].X, expected[i].pattern) << i;
        EXPECT_EQ(band.Points[0].Y, expected[i].bottom) << i;
    }
}

TEST_F(PlotFiles, NoSoilColumnWithoutResultPoints) {
    ProjectForGraphs p = si();
    p.soil = {{1, 2.0}};
    // Soil is given but the set has no result rows, so no band is made.
    ASSERT_TRUE(load(plotText({{2, pressurePoints(2), {}, 1, {}}}), p));
    EXPECT_EQ(graphs_.pltDMS.LineCount(L::Layers), 0);
    EXPECT_EQ(graphs_.pltDMS.WallLineCount, 0);
}

TEST(ProjectForGraphs, TheWallInTheUnitOfTheDepthAxis) {
    struct Case {
        int units;
        double increment, freeHeight, tip, free;
    };
    // System 1 converts inches to feet: ten increments of 24 in give a 20 ft tip, and 120 in of
    // free height gives 10 ft. Systems 2 and 3 keep the product, 5 and 20, and the free height as
    // given.
    for (const Case& c :
         std::vector<Case>{{1, 24.0, 120.0, 20.0, 10.0}, {2, 0.5, 3.0, 5.0, 3.0}, {3, 2.0, 4.0, 20.0, 4.0}}) {
        data::TProgramData project;
        project.Units = c.units;
        project.Increments = 10;
        project.IncrementLength = c.increment;
        project.FreeHeight = c.freeHeight;
        project.LongTerm = true;
        auto& soil = project.Tables().newSoil;
        soil.setRowCount(3);
        const std::array<int, 3> types = {1, 4, 7};
        for (int r = 0; r < 3; ++r) {
            soil.setInteger(0, r, types[static_cast<std::size_t>(r)]);
            soil.setFloat(1, r, 3.0 * (r + 1));
        }
        // The soil table holds three rows of types 1, 4 and 7 with bottoms 3, 6 and 9.
        const ProjectForGraphs p = ProjectForGraphsOf(project);
        EXPECT_EQ(p.units, c.units);
        EXPECT_TRUE(p.longTerm);
        EXPECT_DOUBLE_EQ(p.wallTip, c.tip);
        EXPECT_DOUBLE_EQ(p.freeHeight, c.free);
        ASSERT_EQ(p.soil.size(), 3U);
        EXPECT_EQ(p.soil[1].type, 4);
        EXPECT_EQ(p.soil[2].bottom, 9.0); // the table holds feet or metres already
    }
}

// The levels of the section drawn across the depth graphs, in the unit of the
// depth axis: the excavation level, the water tables of a wall whose soil is
// described, restraints, and springs at single nodes — anchors above the
// excavation level.
TEST(ProjectForGraphs, MarksOfTheSection) {
    // The excavation lies at the free height, 180 in = 15 ft, and the water tables at 10 and 15
    // ft. The restraint at 40 × 9 in lies at 30 ft. The spring at node 8, 72 in = 6 ft, is above
    // the excavation, so it is an Anchor. Node 30 is 22.5 ft, printed as 22 through int. The
    // spring over nodes 20 to 25 gives no mark.
    data::TProgramData project;
    project.Units = 1;
    project.Increments = 40;
    project.IncrementLength = 9.0; // 30 ft of wall
    project.FreeHeight = 180.0;    // 15 ft
    project.WaterDepthBackfill = 120.0;
    project.WaterDepthExcavation = 180.0;
    project.GeneratePY = true;
    project.UseRestraints = true;
    project.Tables().soillayer.setRowCount(1);
    project.Tables().soillayer.setInteger(1, 0, 40);
    project.UseSprings = true;
    auto& springs = project.Tables().soilStrength;
    springs.setRowCount(3);
    for (const auto& [row, from, to] : {std::tuple{0, 8, 8}, {1, 30, 30}, {2, 20, 25}}) {
        springs.setInteger(1, row, from);
        springs.setInteger(2, row, to);
    }
    std::vector<std::string> shown;
    for (const SectionMark& m : ProjectForGraphsOf(project).marks)
        shown.push_back(m.label + " " + std::to_string(int(m.depth)));
    EXPECT_EQ(shown, (std::vector<std::string>{"Excavation 15", "Water, retained side 10",
                                               "Water, excavation side 15", "Restraint 30", "Anchor 6",
                                               "Spring 22"}));
    // Without soil the water tables are no data of the wall.
    project.GeneratePY = false;
    // With neither p-y curves nor generated pressure, the water tables give no mark.
    project.GeneratedPressure = false;
    for (const SectionMark& m : ProjectForGraphsOf(project).marks)
        EXPECT_TRUE(m.kind != SectionMark::Kind::WaterRetained &&
                    m.kind != SectionMark::Kind::WaterExcavation);
}

TEST(ProjectForGraphs, EveryStagesMarksFromTheDataFile) {
    // The staged example excavates to 2, 4 and 6 m and adds its anchor at
    // 1.5 m from stage 2 on.
    data::TProgramData project;
    ASSERT_TRUE(project.ReadDataFile(std::string(KELDA_SOURCE_DIR) + "/examples/three-stages.kl4d",
                                     data::DataFormat::Format2013));
    ASSERT_EQ(project.StageCount, 3);
    std::vector<std::string> shown;
    for (const SectionMark& m : ProjectForGraphsOf(project).marks)
        if (m.kind == SectionMark::Kind::Excavation || m.kind == SectionMark::Kind::Anchor)
            shown.push_back(m.label + " | " + m.shortLabel);
    // Each excavation mark names its stage, and the anchor present in stages 2 and 3 gives one
    // mark listing both.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Excavation (stage 1) | Exc. 1", "Excavation (stage 2) | Exc. 2",
                         "Anchor (stages 2, 3) | Anch. 2, 3", "Excavation (stage 3) | Exc. 3"}));
}

TEST_F(PlotFiles, MarksAndTheTipReachEveryDepthGraph) {
    ProjectForGraphs p = si();
    p.marks = {{SectionMark::Kind::Excavation, 2.0, "Excavation", "Exc."}};
    ASSERT_TRUE(load(plotText({{2, pressurePoints(3), {{1.0, {{0, 0}, {1, 1}}}}, 1, resultRows(9)}}), p));
    for (TGraphPlot* g : graphs_.all()) {
        EXPECT_EQ(g->Marks.size(), g->IsDepthGraph() ? 1U : 0U) << g->Caption;
        // The tip, 3.5 = 7 × 0.5, is the depth of the eighth row, the ninth being below the tip;
        // only depth graphs get the marks and the tip.
        EXPECT_EQ(g->WallTip, g->IsDepthGraph() ? 3.5 : 0.0) << g->Caption; // 8 stations of 0.5 m
    }
    // A later load without marks leaves none behind.
    ASSERT_TRUE(load(plotText({{2, pressurePoints(3), {}, 1, resultRows(9)}})));
    EXPECT_TRUE(graphs_.pltDef.Marks.empty());
}

TEST_F(PlotFiles, ASingleProblemIsNamedAfterItsTitle) {
    ProjectForGraphs p = si();
    // A long title is cut to its first 40 characters and an ellipsis, while a short one is used as
    // it is.
    p.title = "Anchored sheet pile wall, 8 m excavation, tie-back at 1.5 m";
    ASSERT_TRUE(load(plotText({{2, pressurePoints(3), {}, 1, resultRows(5)}}), p));
    EXPECT_EQ(legends(graphs_.pltDef),
              std::vector<std::string>{"Anchored sheet pile wall, 8 m excavation\u2026"});
    p.title = "Wall W-3";
    ASSERT_TRUE(load(plotText({{2, pressurePoints(3), {}, 1, resultRows(5)}}), p));
    EXPECT_EQ(legends(graphs_.pltMom), std::vector<std::string>{"Wall W-3"});
}

TEST_F(PlotFiles, ATruncatedFileKeepsWhatWasRead) {
    const std::string whole = plotText({{2, pressurePoints(4), {{1.0, {{0, 0}, {1, 1}}}}, 2, resultRows(5)},
                                        {2, pressurePoints(4), {}, 2, resultRows(5)}});
    // The cut falls inside the second set's result rows.
    const std::string cut = whole.substr(0, whole.size() - 30);
    EXPECT_FALSE(load(cut));
    EXPECT_NE(error_.find("the file ends where"), std::string::npos) << error_;
    // The load fails but keeps what was read: both pressure curves of four points, the first set's
    // four stations and part of the second set's.
    EXPECT_EQ(graphs_.pltLD.LineCount(L::Lines), 2);
    EXPECT_EQ(graphs_.pltLD.Line(L::Lines, 0).Points.size(), 4U);
    EXPECT_EQ(graphs_.pltDef.Line(L::Lines, 0).Points.size(), 4U);
    EXPECT_LT(graphs_.pltDef.Line(L::Lines, 1).Points.size(), 4U);
    // A word that is not a number stops the load the same way.
    std::string broken = whole;
    // Only the first set's units and curve count line matches, so the load stops after the first
    // pressure rows, before any result curve is made.
    broken.replace(broken.find(" 2 1\n"), 5, " x 1\n");
    EXPECT_FALSE(load(broken));
    EXPECT_NE(error_.find("an integer for the units flag was expected, found 'x'"), std::string::npos)
        << error_;
    EXPECT_EQ(graphs_.pltLD.Line(L::Lines, 0).Points.size(), 4U);
    EXPECT_EQ(graphs_.pltDef.LineCount(L::Lines), 0);
}

TEST_F(PlotFiles, AMissingFileIsAFailedLoad) {
    // After a good load, a missing file fails with a message naming the path, and every graph's
    // curves are emptied.
    ASSERT_TRUE(LoadPlotData(golden("cantilever"), graphs_, si(), &error_));
    const std::string missing = (dir_ / "none.kl4p").string();
    EXPECT_FALSE(LoadPlotData(missing, graphs_, si(), &error_));
    EXPECT_EQ(error_, "cannot open the plot file " + missing);
    for (TGraphPlot* g : graphs_.all()) EXPECT_EQ(g->LineCount(L::Lines), 0) << g->Caption;
}

} // namespace
} // namespace kelda::results
