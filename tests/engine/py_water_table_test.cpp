// The water-table and thin-layer rules of the p-y profile, held as
// properties of whole analyses: results must not jump when the backfill water
// table moves by a hair through the excavation level or through a layer
// boundary below it, and curve depths must run down the wall for every
// layer thickness.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "py_generation.h"

namespace kelda {
namespace {

// ---- continuity through the water table ----------------------------------------------

// A cantilever in two layers of one soil, generated earth pressure and p-y
// curves. `%DWB%` stands for the backfill water depth (from the top of the
// wall), written with every digit.
struct WaterTableCase {
    const char* name;
    const char* data;
    double waterDepth; // the depth the water table moves through
};
void PrintTo(const WaterTableCase& c, std::ostream* os) {
    *os << c.name;
}

// SI: H = 5 m, layer boundary 3 m below the excavation level.
constexpr const char* kSandSi = "Sand, SI\n2 0 1 0 2 2 0 1 0\n48 0.25 0.5 1E-5 5\n0 48 1 80000\n0\n0\n"
                                "5 1 1 %DWB% 5 1 1 0\n0 0 0 0 0 0\n0\n2\n"
                                "4 8\n19 0 32 0 24000 0\n19 0 32 0 24000 0\n"
                                "4 20\n20.5 0 36 0 30000 0\n20.5 0 36 0 30000 0\n0\n";
constexpr const char* kClaySi = "Clay, SI\n2 0 1 0 2 2 0 1 0\n48 0.25 0.5 1E-5 5\n0 48 1 80000\n0\n0\n"
                                "5 1 1 %DWB% 5 1 1 0\n0 0 0 0 0 0\n0\n2\n"
                                "1 8\n18 30 0 0.01 0 0\n18 35 0 0.01 0 0\n"
                                "1 20\n19 40 0 0.007 0 0\n19 60 0 0.007 0 0\n0\n";
// English: H = 120 in, layer boundary 48 in below the excavation level.
constexpr const char* kSandEnglish =
    "Sand, English\n1 0 1 0 2 2 0 1 0\n48 6 10 1E-5 120\n0 48 1 5.3E9\n0\n0\n"
    "120 12 12 %DWB% 120 1 1 0\n0 0 0 0 0 0\n0\n2\n"
    "4 168\n0.0694 0 32 0 60 0\n0.0694 0 32 0 60 0\n"
    "4 400\n0.0723 0 36 0 125 0\n0.0723 0 36 0 125 0\n0\n";
constexpr const char* kClayEnglish =
    "Clay, English\n1 0 1 0 2 2 0 1 0\n48 6 10 1E-5 120\n0 48 1 5.3E9\n0\n0\n"
    "120 12 12 %DWB% 120 1 1 0\n0 0 0 0 0 0\n0\n2\n"
    "1 168\n0.0637 2 0 0.01 0 0\n0.0637 3 0 0.01 0 0\n"
    "1 400\n0.0660 4 0 0.007 0 0\n0.0660 6 0 0.007 0 0\n0\n";

// What a water depth gives: the results along the wall at full precision
// and the generated curves as the solution reads them (three digits).
struct Outcome {
    std::string report;
    std::vector<StationResult> stations;
    std::vector<double> curveDepth;          // below the top of the wall
    std::vector<std::vector<double>> curveP; // 34 points each
};

std::string withWaterDepth(std::string data, double dwb) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", dwb);
    data.replace(data.find("%DWB%"), 5, text);
    return data;
}

Outcome analyse(const std::string& data) {
    RunHooks hooks;
    std::string curveText;
    hooks.at = [&curveText](Run& run, RunStep step) {
        if (step == RunStep::BeforeSolution) curveText = run.pyCurveFile.str();
    };
    const test::MemoryRun r = test::runText(data, &hooks);
    Outcome out;
    out.report = r.report;
    if (r.summary.problems.size() != 1) return out;
    out.stations = r.summary.problems[0].stations;
    std::istringstream in(curveText);
    int curves = 0;
    in >> curves;
    for (int c = 0; c < curves; ++c) {
        double depth = 0.0;
        int points = 0;
        in >> depth >> points;
        out.curveDepth.push_back(depth);
        std::vector<double> p;
        for (int i = 0; i < points; ++i) {
            double index = 0.0, pi = 0.0, yi = 0.0;
            in >> index >> pi >> yi;
            p.push_back(pi);
        }
        out.curveP.push_back(p);
    }
    return out;
}

double largest(const std::vector<StationResult>& stations, double StationResult::*value) {
    double m = 0.0;
    for (const StationResult& s : stations) m = std::max(m, std::abs(s.*value));
    return m;
}

// Deflection and moment agree within 1e-4 of their largest value along the
// wall: the solution stops iterating at a closure tolerance, so two problems
// a hair apart need not take the same last step. A p agrees within one unit
// of its third digit, the precision of the curve text the solution reads.
// The water table taken a hair off the rules (a layer top at the table given
// the weight above water, or the soil below the table given another layer's
// weight) moves the unit weight of whole layers by the weight of water,
// which changes the curves by tens of percent.
constexpr double kResultTolerance = 1e-4;

double thirdDigit(double v) {
    return v == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::abs(v))) - 2.0);
}

void expectSameResults(const Outcome& a, const Outcome& b, const std::string& what) {
    ASSERT_FALSE(a.stations.empty()) << what << "\n" << a.report;
    ASSERT_EQ(a.stations.size(), b.stations.size()) << what << "\n" << b.report;
    const double y = largest(a.stations, &StationResult::deflection);
    const double m = largest(a.stations, &StationResult::moment);
    ASSERT_GT(y, 0.0) << what;
    for (std::size_t i = 0; i < a.stations.size(); ++i) {
        EXPECT_NEAR(a.stations[i].deflection, b.stations[i].deflection, kResultTolerance * y)
            << what << ": deflection at station " << i;
        EXPECT_NEAR(a.stations[i].moment, b.stations[i].moment, kResultTolerance * m)
            << what << ": moment at station " << i;
    }
    ASSERT_EQ(a.curveDepth.size(), 10U) << what;
    ASSERT_EQ(a.curveDepth.size(), b.curveDepth.size()) << what;
    for (std::size_t c = 0; c < a.curveDepth.size(); ++c) {
        EXPECT_NEAR(a.curveDepth[c], b.curveDepth[c], 1e-9) << what << ": curve " << c + 1;
        ASSERT_EQ(a.curveP[c].size(), 34U) << what;
        for (std::size_t i = 0; i < a.curveP[c].size(); ++i) {
            const double pa = a.curveP[c][i], pb = b.curveP[c][i];
            EXPECT_LE(std::abs(pa - pb), thirdDigit(std::max(std::abs(pa), std::abs(pb))) * 1.0001)
                << what << ": p of point " << i + 1 << " of the curve at " << a.curveDepth[c] << ", " << pa
                << " against " << pb;
        }
    }
}

class WaterTableContinuity : public ::testing::TestWithParam<WaterTableCase> {};

TEST_P(WaterTableContinuity, ResultsAgreeWhenTheTableMovesByAHair) {
    const WaterTableCase& c = GetParam();
    const Outcome below = analyse(withWaterDepth(c.data, c.waterDepth - 1e-6));
    const Outcome at = analyse(withWaterDepth(c.data, c.waterDepth));
    const Outcome above = analyse(withWaterDepth(c.data, c.waterDepth + 1e-6));
    expectSameResults(at, below, std::string(c.name) + ", 1e-6 above against at");
    expectSameResults(at, above, std::string(c.name) + ", 1e-6 below against at");
}

INSTANTIATE_TEST_SUITE_P(
    ThroughTheExcavationLevelAndALayerBoundary, WaterTableContinuity,
    ::testing::Values(WaterTableCase{"sand SI, excavation level", kSandSi, 5.0},
                      WaterTableCase{"sand SI, layer boundary", kSandSi, 8.0},
                      WaterTableCase{"clay SI, excavation level", kClaySi, 5.0},
                      WaterTableCase{"clay SI, layer boundary", kClaySi, 8.0},
                      WaterTableCase{"sand English, excavation level", kSandEnglish, 120.0},
                      WaterTableCase{"sand English, layer boundary", kSandEnglish, 168.0},
                      WaterTableCase{"clay English, excavation level", kClayEnglish, 120.0},
                      WaterTableCase{"clay English, layer boundary", kClayEnglish, 168.0}),
    [](const auto& caseInfo) {
        std::string name = caseInfo.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// A water table below the length limit touches no curve: the profile ends at
// the limit, and its unit weights end there with its strengths, dry, without
// the split that the table makes in the soil cut away below.
TEST(LengthLimit, WaterTableBelowItLeavesTheUnitWeightsDry) {
    auto rec = std::make_unique<ProblemRecord>();
    rec->control.units = 2;
    rec->solution.ninc = 40;
    rec->solution.h = 0.25; // tip at 10 m, limit 10.5 m: 6.5 m below the excavation level
    rec->wall.freeHeight = 4.0;
    rec->wall.wa = rec->wall.wp = 1.0;
    rec->wall.waterDepthBackfill = 12.0;
    SoilLayer& l = rec->soilLayers[0];
    rec->soilLayerCount = 1;
    l.type = 4;
    l.bottomDepth = l.thickness = 20.0;
    l.top = l.bottom = {18, 0, 30, 0, 20000, 0};
    buildPyProfile(*rec);
    const PySoilState& s = rec->pySoil;
    ASSERT_EQ(s.layerCount, 1);
    EXPECT_DOUBLE_EQ(s.layer[0].bottom, 6.5);
    ASSERT_EQ(s.unitWeightCount, 2);
    ASSERT_EQ(s.strengthCount, 2);
    EXPECT_DOUBLE_EQ(s.unitWeightDepth[1], 6.5);
    EXPECT_DOUBLE_EQ(s.strengthDepth[1], 6.5);
    EXPECT_DOUBLE_EQ(s.unitWeight[0], 18.0);
    EXPECT_DOUBLE_EQ(s.unitWeight[1], 18.0);
}

// ---- curve depths down the wall -------------------------------------------------------------

class CurveDepthOrder : public ::testing::TestWithParam<double> {};

// The excavation level cuts a sand so that `t` of it lies below; three
// layers of thickness `t` follow, then a thick one: every curve lies inside
// its layer and deeper than the one before.
TEST_P(CurveDepthOrder, CurvesRunDownTheWallInsideTheirLayers) {
    const double t = GetParam();
    auto rec = std::make_unique<ProblemRecord>();
    rec->control.units = 2;
    rec->solution.ninc = 40;
    rec->solution.h = 0.25;
    rec->wall.freeHeight = 3.0;
    rec->wall.wa = rec->wall.wp = 1.0;
    rec->wall.waterDepthBackfill = 4.0;
    double bottom = 3.0;
    for (int i = 0; i < 5; ++i) {
        SoilLayer& l = rec->soilLayers[static_cast<std::size_t>(rec->soilLayerCount++)];
        const double previous = bottom;
        bottom = i < 4 ? 3.0 + t * (i + 1) : 10.0;
        l.type = i % 2 == 0 ? 4 : 1;
        l.bottomDepth = bottom;
        l.thickness = i == 0 ? bottom : bottom - previous;
        l.top = l.bottom = {18, 20, 30, 0.01, 20000, 0};
    }
    buildPyProfile(*rec);
    const PySoilState& s = rec->pySoil;
    ASSERT_EQ(s.layerCount, 5);
    ASSERT_EQ(s.curveCount, 25);
    double previous = 0.0;
    for (int K = 1; K <= s.layerCount; ++K) {
        const PyLayer& l = s.layer[static_cast<std::size_t>(K - 1)];
        ASSERT_EQ(l.curveCount, kCurvesPerLayer) << "layer " << K;
        for (int k = 1; k <= kCurvesPerLayer; ++k) {
            const double x = curveDepth(s, K, k);
            EXPECT_GT(x, l.top) << "curve " << k << " of layer " << K << " at thickness " << t;
            EXPECT_LT(x, l.bottom) << "curve " << k << " of layer " << K << " at thickness " << t;
            EXPECT_GT(x, previous) << "curve " << k << " of layer " << K << " at thickness " << t;
            previous = x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LayerThicknesses, CurveDepthOrder,
                         ::testing::Values(0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.39, 0.4, 0.41, 0.5, 0.75,
                                           1.0),
                         [](const auto& caseInfo) { return "thickness" + std::to_string(caseInfo.index); });

} // namespace
} // namespace kelda
