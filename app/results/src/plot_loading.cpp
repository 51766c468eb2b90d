#include "kelda/results/plot_loading.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "kelda/data/file_io.h"
#include "kelda/data/program_data.h"
#include "kelda/results/plot_data.h"

namespace kelda::results {

namespace {

namespace fs = std::filesystem;

using L = LineList;

constexpr int kEnglish = 1;
constexpr double kInchesPerFoot = 12.0;
// The plot file gives moments in lb-in and shears in lb in English units; the
// graphs show in-kips and kips.
constexpr double kPoundsPerKip = 1000.0;
// The reader accepts at most this many result sets; a later set's count
// beyond it (a corrupt file) must not make the graphs grow without bound.
constexpr int kMaxSets = 1000;

struct Design {
    const char* caption;
    const char* curveName;
    const char* xCaption;
    const char* xUnits;
    const char* yCaption;
    const char* yUnits;
    bool xOnTop;
};

void design(TGraphPlot& g, const Design& d) {
    g.Caption = d.caption;
    g.CurveName = d.curveName;
    g.XCaption = d.xCaption;
    g.XUnits = d.xUnits;
    g.YCaption = d.yCaption;
    g.YUnits = d.yUnits;
    g.XOnTop = d.xOnTop;
    g.ShowLegend = true;
}

// Band name and fill pattern of a soil type: the three clays share one
// pattern, and a type below 1 counts as clay; a type beyond weak rock keeps its "LAYER k" name and no fill.
struct BandLook {
    const char* name;
    int pattern;
};
bool bandLook(int type, BandLook& look) {
    switch (type < 1 ? 1 : type) {
    case 1:
    case 2:
    case 3:
        look = {" CLAY ", 1};
        return true;
    case 4:
        look = {" SAND ", 7};
        return true;
    case 5:
        look = {" SILT ", 8};
        return true;
    case 6:
        look = {"STRONG ROCK", 9};
        return true;
    case 7:
        look = {"WEAK ROCK", 10};
        return true;
    default:
        return false;
    }
}

// The five graphs that hold one curve per result set.
std::array<TGraphPlot*, 5> resultGraphs(GraphSet& g) {
    return {&g.pltDef, &g.pltMom, &g.pltShear, &g.pltSoil, &g.pltDMS};
}

// A curve added for a set that the file announces but has not given yet
// holds no points: zero points would draw a result that was never computed.
// The curves are appended empty rather than through SetLineCount, which would
// first give each as many zero points as the first curve has: up to a
// thousand announced sets times the rows of set 1.
void setResultCurveCount(GraphSet& g, int count) {
    const auto resize = [count](TGraphPlot& plot, LineList list) {
        auto& curves = plot.List(list);
        const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
        if (curves.size() > wanted) curves.resize(wanted);
        while (curves.size() < wanted) {
            auto line = std::make_unique<TLine>();
            line->Value = static_cast<double>(plot.LineCount(L::Lines) + 1);
            line->Owner = &plot;
            curves.push_back(std::move(line));
        }
    };
    for (TGraphPlot* plot : resultGraphs(g)) resize(*plot, L::Lines);
    resize(g.pltDMS, L::Lines2);
    resize(g.pltDMS, L::Lines3);
}

// Earth pressure of set k (0-based) as (total, depth) into pltLD's curve k.
void loadPressure(GraphSet& g, const PlotSet& set, int k) {
    if (g.pltLD.LineCount(L::Lines) < k + 1) g.pltLD.SetLineCount(L::Lines, k + 1);
    const double depthScale = set.units == kEnglish ? kInchesPerFoot : 1.0;
    std::vector<TFloatPoint> points;
    points.reserve(set.pressure.size());
    for (const PressureRow& r : set.pressure) points.push_back({r.total, r.depth / depthScale});
    g.pltLD.Line(L::Lines, k).Points = std::move(points);
}

// Set 1's three pressure components; the depth follows the project's units.
void loadCombined(GraphSet& g, const PlotSet& set, int projectUnits) {
    g.PltCombine.SetLineCount(L::Lines, 3);
    const double depthScale = projectUnits == kEnglish ? kInchesPerFoot : 1.0;
    std::vector<TFloatPoint> total, soils, surcharge;
    for (const PressureRow& r : set.pressure) {
        const double depth = r.depth / depthScale;
        total.push_back({r.total, depth});
        soils.push_back({r.fromSoils, depth});
        surcharge.push_back({r.fromSurcharge, depth});
    }
    g.PltCombine.Line(L::Lines, 0).Points = std::move(total);
    g.PltCombine.Line(L::Lines, 1).Points = std::move(soils);
    g.PltCombine.Line(L::Lines, 2).Points = std::move(surcharge);
    g.PltCombine.Line(L::Lines, 0).Name = "Total Earth Pressure";
    g.PltCombine.Line(L::Lines, 1).Name = "from Soils ";
    g.PltCombine.Line(L::Lines, 2).Name = "from Surcharge Loads";
}

// The unit system's depth unit as the depth axes show it.
const char* depthUnit(int units) {
    return units == kEnglish ? "ft" : units == 2 ? "m" : "L";
}

// "z = 11.50 ft": a p-y curve named by its depth below the top of the wall,
// in the unit of the depth axes (the file gives inches in English units).
std::string curveDepthName(double depth, int units) {
    char text[64];
    const double shown = units == kEnglish ? depth / kInchesPerFoot : depth;
    std::snprintf(text, sizeof text, "z = %.2f %s", std::isfinite(shown) ? shown : 0.0, depthUnit(units));
    return text;
}

// The p-y curves of a set replace those of the previous one; each curve's
// Value is its depth, and its depth names it in the legend.
void loadPyCurves(GraphSet& g, const PlotSet& set) {
    g.pltPY.SetLineCount(L::Lines, 0);
    g.pltPY.SetLineCount(L::Lines, static_cast<int>(set.curves.size()));
    g.pltPY.DefaultNames.clear();
    for (std::size_t i = 0; i < set.curves.size(); ++i) {
        const PyCurve& c = set.curves[i];
        TLine& line = g.pltPY.Line(L::Lines, static_cast<int>(i));
        line.Value = c.depth;
        g.pltPY.DefaultNames.push_back(curveDepthName(c.depth, set.units));
        std::vector<TFloatPoint> points;
        points.reserve(c.y.size());
        for (std::size_t j = 0; j < c.y.size() && j < c.p.size(); ++j) points.push_back({c.y[j], c.p[j]});
        line.Points = std::move(points);
    }
}

// Result rows of set k (0-based) into curve k of the result graphs.
void loadResults(GraphSet& g, const PlotSet& set, int k) {
    const bool english = set.units == kEnglish;
    const double depthScale = english ? kInchesPerFoot : 1.0;
    const double forceScale = english ? kPoundsPerKip : 1.0;
    std::vector<TFloatPoint> def, mom, shear, reaction;
    // The last row is the fictitious station one increment below the tip
    // that the difference equations need; it is not part of the wall.
    const std::size_t onWall = set.rows.size() > 1 ? set.rows.size() - 1 : set.rows.size();
    for (std::size_t i = 0; i < onWall; ++i) {
        const ResultRow& r = set.rows[i];
        const double depth = r.depth / depthScale;
        def.push_back({r.deflection, depth});
        mom.push_back({r.moment / forceScale, depth});
        shear.push_back({r.shear / forceScale, depth});
        reaction.push_back({r.reaction, depth});
    }
    g.pltDMS.Line(L::Lines, k).Points = def;
    g.pltDMS.Line(L::Lines2, k).Points = mom;
    g.pltDMS.Line(L::Lines3, k).Points = shear;
    g.pltDef.Line(L::Lines, k).Points = std::move(def);
    g.pltMom.Line(L::Lines, k).Points = std::move(mom);
    g.pltShear.Line(L::Lines, k).Points = std::move(shear);
    g.pltSoil.Line(L::Lines, k).Points = std::move(reaction);
}

// The soil column of the three-panel view: one band per soil layer row, then
// the wall from the top to its tip and down to the excavation level. Each band
// has one point: x its fill pattern, y the depth of its bottom.
void loadSoilBands(TGraphPlot& dms, const ProjectForGraphs& project) {
    const int rows = static_cast<int>(project.soil.size());
    dms.SetLineCount(L::Layers, rows + 2);
    dms.SetPointCount(L::Layers, 1);
    for (int i = 0; i < rows; ++i) {
        const SoilBand& row = project.soil[static_cast<std::size_t>(i)];
        TLine& band = dms.Line(L::Layers, i);
        band.Name = "LAYER " + std::to_string(i + 1);
        BandLook look{};
        int pattern = 0;
        if (bandLook(row.type, look)) {
            band.Name = look.name;
            pattern = look.pattern;
        }
        band.Points[0] = {static_cast<double>(pattern), row.bottom};
    }
    TLine& tip = dms.Line(L::Layers, rows);
    tip.Name = "PILE";
    tip.Points[0] = {0.0, project.wallTip};
    TLine& excavation = dms.Line(L::Layers, rows + 1);
    excavation.Name = "PILE";
    excavation.Points[0] = {0.0, project.freeHeight};
    dms.WallLineCount = rows;
}

// A title as a legend shows it: at most 40 characters, cut between whole
// UTF-8 characters, with an ellipsis when cut.
std::string legendTitle(const std::string& title) {
    constexpr std::size_t kMost = 40;
    std::string t = title;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.pop_back();
    if (t.size() <= kMost) return t;
    std::size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    return t.substr(0, cut) + "\u2026";
}

// The blocks of a staged data file: stage 1 from its first line, every
// later stage from the line that holds its heading (" Stage No : k").
std::vector<std::string> stageBlocks(const std::string& text) {
    std::vector<std::string> blocks(1);
    const std::string heading = std::string(data::kStageTitle.substr(0, data::kStageTitle.size() - 1));
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (!first && line.find(heading) != std::string::npos) blocks.emplace_back();
        blocks.back() += line;
        first = false;
        start = end;
    }
    return blocks;
}

// The marks of every stage: one that every stage shares is drawn once,
// without a stage; one that some stages share once, with their numbers.
std::vector<SectionMark> stageMarksMerged(const std::vector<SectionMark>& perStage, int stages) {
    const auto base = [](const std::string& label, char cut) { return label.substr(0, label.rfind(cut)); };
    std::vector<SectionMark> merged;
    std::vector<bool> used(perStage.size(), false);
    for (std::size_t i = 0; i < perStage.size(); ++i) {
        if (used[i]) continue;
        std::vector<std::string> numbers;
        for (std::size_t j = i; j < perStage.size(); ++j)
            if (!used[j] && perStage[j].kind == perStage[i].kind && perStage[j].depth == perStage[i].depth) {
                used[j] = true;
                numbers.push_back(perStage[j].shortLabel.substr(perStage[j].shortLabel.rfind(' ') + 1));
            }
        SectionMark m = perStage[i];
        const std::string label = base(m.label, '('), shortLabel = base(m.shortLabel, ' ');
        if (int(numbers.size()) >= stages) {
            m.label = label.substr(0, label.size() - 1);
            m.shortLabel = shortLabel;
        } else {
            std::string list;
            for (const std::string& n : numbers) list += (list.empty() ? "" : ", ") + n;
            m.label = label + (numbers.size() > 1 ? "(stages " : "(stage ") + list + ")";
            m.shortLabel = shortLabel + " " + list;
        }
        merged.push_back(std::move(m));
    }
    return merged;
}

// Sets named after their stage, or the short- and long-term analyses; the
// results of a single problem after the problem's title.
void nameSets(GraphSet& g, int setsRead, const ProjectForGraphs& project) {
    for (TGraphPlot* plot : {&g.pltDef, &g.pltMom, &g.pltShear, &g.pltSoil, &g.pltDMS, &g.pltLD}) {
        const int named = std::min(setsRead, plot->LineCount(L::Lines));
        if (named == 1) {
            const std::string title = legendTitle(project.title);
            plot->Line(L::Lines, 0).Name = title.empty() ? "Results" : title;
            continue;
        }
        for (int k = 0; k < named; ++k) plot->Line(L::Lines, k).Name = "Stage: " + std::to_string(k + 1);
        if (project.longTerm && named >= 2) {
            plot->Line(L::Lines, 0).Name = "Short-Term";
            plot->Line(L::Lines, 1).Name = "Long-Term";
        }
    }
}

// The tip of the wall, the deepest result station, for every depth graph
// (the earth pressure of the pressure graphs ends above it).
void loadWallTip(GraphSet& g, bool combinedInFileUnits) {
    double tip = 0.0;
    for (const auto& line : g.pltDef.List(L::Lines))
        for (const TFloatPoint& p : line->Points)
            if (std::isfinite(p.Y)) tip = std::max(tip, p.Y);
    for (TGraphPlot* plot : g.all()) plot->WallTip = plot->IsDepthGraph() ? tip : 0.0;
    // The combined pressures are in the project's depth unit.
    if (!combinedInFileUnits) g.PltCombine.WallTip = 0.0;
}

// The levels of the section across every depth graph.
void loadMarks(GraphSet& g, const ProjectForGraphs& project) {
    for (TGraphPlot* plot :
         {&g.pltDef, &g.pltMom, &g.pltShear, &g.pltSoil, &g.pltDMS, &g.pltLD, &g.PltCombine})
        plot->Marks = project.marks;
}

// Every curve of a list is drawn to the same number of points: shorter ones
// are extended by copies of their own last point. A curve without any point
// (a set without earth pressure) has nothing to repeat and stays empty.
//
// The copies draw nothing new (each lies on its curve's last point), so they
// are added only while they cost no more than the points the file gave: one
// long curve beside many short ones would otherwise multiply memory by the
// number of curves (a plot file of under 1 MB asking for gigabytes). Beyond
// that the curves keep their own lengths, which every drawing handles.
void equalLengths(TGraphPlot& plot, LineList list) {
    std::size_t longest = 0, read = 0, padded = 0;
    for (const auto& line : plot.List(list)) {
        longest = std::max(longest, line->Points.size());
        read += line->Points.size();
    }
    for (const auto& line : plot.List(list))
        if (!line->Points.empty()) padded += longest;
    if (padded > 2 * read) return;
    for (const auto& line : plot.List(list))
        if (!line->Points.empty()) line->Points.resize(longest, line->Points.back());
}

// The depth, moment and shear captions carry their units, which the plot
// file's units flag gives (moments in in-kips and shears in kips in English
// units after the loader's conversion; the generic F and L of "other" units).
void captionsByUnits(GraphSet& g, int units, int projectUnits) {
    const auto depth = [](int u) { return std::string("Depth (") + depthUnit(u) + ")"; };
    for (TGraphPlot* plot : {&g.pltDef, &g.pltMom, &g.pltShear, &g.pltSoil, &g.pltLD})
        plot->YCaption = depth(units);
    g.PltCombine.YCaption = depth(projectUnits);
    g.PltCombine.YUnits.clear();
    g.pltMom.XCaption = units == kEnglish ? "Bending Moment (in-kips)"
                        : units == 2      ? "Bending Moment (m-kN)"
                                          : "Bending Moment (F-L)";
    g.pltShear.XCaption = units == kEnglish ? "Shear (kips)" : units == 2 ? "Shear (kN)" : "Shear (F)";
    for (TGraphPlot* plot : g.all()) plot->DepthUnit = depthUnit(units);
    g.PltCombine.DepthUnit = depthUnit(projectUnits);
    g.pltDMS.XCaption = g.pltDef.XCaption;
    g.pltDMS.YCaption = g.pltDef.YCaption;
    g.pltDMS.XUnits = g.pltDef.XUnits;
    g.pltDMS.XCaption2 = g.pltMom.XCaption;
    g.pltDMS.YCaption2 = g.pltMom.YCaption;
    g.pltDMS.XUnits2 = g.pltMom.XUnits;
    g.pltDMS.XCaption3 = g.pltShear.XCaption;
    g.pltDMS.YCaption3 = g.pltShear.YCaption;
    g.pltDMS.XUnits3 = g.pltShear.XUnits;
}

// Fills the graphs from what the reader took from the file, set by set in
// file order. `complete` tells that the file was read to its end; a file cut
// short leaves the graphs as far as they were filled.
void fillGraphs(GraphSet& g, const PlotData& data, const ProjectForGraphs& project, bool complete) {
    if (data.sets.empty()) return;
    const PlotSet& first = data.sets.front();
    const int projectUnits = project.units != 0 ? project.units : first.units;
    loadPressure(g, first, 0);
    loadCombined(g, first, projectUnits);
    loadPyCurves(g, first);

    const int sets = std::clamp(first.setCount, 0, kMaxSets);
    setResultCurveCount(g, sets);
    if (sets > 0) loadResults(g, first, 0);
    g.pltDMS.ShowThree = true;
    if (g.pltDMS.LineCount(L::Lines) > 0 && g.pltDMS.PointCount(L::Lines) > 0)
        loadSoilBands(g.pltDMS, project);

    int units = first.units;
    const int setsRead = std::min(static_cast<int>(data.sets.size()), sets);
    for (int k = 1; k < setsRead; ++k) {
        const PlotSet& set = data.sets[static_cast<std::size_t>(k)];
        loadPressure(g, set, k);
        loadPyCurves(g, set);
        const int grown = std::min(set.setCount, kMaxSets);
        if (grown > g.pltDef.LineCount(L::Lines)) setResultCurveCount(g, grown);
        loadResults(g, set, k);
        if (set.units != 0) units = set.units;
    }
    nameSets(g, setsRead, project);
    loadMarks(g, project);
    loadWallTip(g, projectUnits == first.units);
    if (!complete) return;

    equalLengths(g.pltPY, L::Lines);
    equalLengths(g.pltLD, L::Lines);
    for (TGraphPlot* plot : resultGraphs(g)) equalLengths(*plot, L::Lines);
    equalLengths(g.pltDMS, L::Lines2);
    equalLengths(g.pltDMS, L::Lines3);
    captionsByUnits(g, units, projectUnits);
    for (TGraphPlot* plot : g.all()) plot->SetUnits(units);
}

// The largest point count among the curves of a graph's first list.
int longestCurve(const TGraphPlot& plot) {
    int longest = 0;
    for (const auto& line : plot.List(L::Lines))
        longest = std::max(longest, static_cast<int>(line->Points.size()));
    return longest;
}

bool usable(const TGraphPlot& plot) {
    return plot.LineCount(L::Lines) > 0 && longestCurve(plot) > 1;
}

} // namespace

std::vector<SectionMark> SectionMarksOf(const data::TProgramData& project, int stage) {
    using K = SectionMark::Kind;
    const data::ProjectTables& t = project.Tables();
    const double depthScale = project.Units == kEnglish ? kInchesPerFoot : 1.0;
    const double increment = project.IncrementLength / depthScale;
    const double excavation = project.FreeHeight / depthScale;
    const std::string suffix = stage > 0 ? " (stage " + std::to_string(stage) + ")" : std::string();
    const std::string shortSuffix = stage > 0 ? " " + std::to_string(stage) : std::string();
    std::vector<SectionMark> marks;
    const auto add = [&](K kind, double depth, const char* label, const char* shortLabel) {
        if (std::isfinite(depth)) marks.push_back({kind, depth, label + suffix, shortLabel + shortSuffix});
    };
    if (excavation > 0.0) add(K::Excavation, excavation, "Excavation", "Exc.");
    // The water tables are data while earth pressure or p-y curves are
    // generated from the soil, as the options now stand.
    if (project.GeneratePY || (!project.UserPressure && project.GeneratedPressure)) {
        add(K::WaterRetained, project.WaterDepthBackfill / depthScale, "Water, retained side", "Water, ret.");
        add(K::WaterExcavation, project.WaterDepthExcavation / depthScale, "Water, excavation side",
            "Water, exc.");
    }
    if (project.UseRestraints)
        for (int r = 0; r < t.soillayer.rowCount(); ++r)
            add(K::Restraint, t.soillayer.asInteger(1, r) * increment, "Restraint", "Restr.");
    // A spring row over a single node is a support there (an anchor above
    // the excavation level); a row over a range of nodes is a distributed
    // stiffness, not a level of the section.
    if (project.UseSprings)
        for (int r = 0; r < t.soilStrength.rowCount(); ++r) {
            if (t.soilStrength.asInteger(1, r) != t.soilStrength.asInteger(2, r)) continue;
            const double depth = t.soilStrength.asInteger(1, r) * increment;
            if (depth < excavation)
                add(K::Anchor, depth, "Anchor", "Anch.");
            else
                add(K::Spring, depth, "Spring", "Spr.");
        }
    return marks;
}

ProjectForGraphs ProjectForGraphsOf(const data::TProgramData& project) {
    ProjectForGraphs p;
    p.units = project.Units;
    p.longTerm = project.LongTerm;
    p.title = project.Title;
    const data::ProjectTables& t = project.Tables();
    const data::GridTable& soil = t.newSoil;
    for (int r = 0; r < soil.rowCount(); ++r) p.soil.push_back({soil.asInteger(0, r), soil.asFloat(1, r)});
    const double depthScale = project.Units == kEnglish ? kInchesPerFoot : 1.0;
    const double increment = project.IncrementLength / depthScale;
    p.wallTip = project.Increments * increment;
    p.freeHeight = project.FreeHeight / depthScale;
    if (project.StageCount > 1) {
        // Every stage's block of the data file the analysis read, each read
        // as a stage file is (the project in memory holds one stage).
        std::string text;
        if (data::ReadWholeFile(project.FileName, text)) {
            const std::vector<std::string> blocks = stageBlocks(text);
            // A name of this process and this call: loads may run side by side.
            static std::atomic<unsigned> calls{0};
            const fs::path scratch =
                fs::temp_directory_path() /
                ("kelda-stage-" + std::to_string(::getpid()) + "-" + std::to_string(++calls) + ".st");
            for (std::size_t k = 0; k < blocks.size(); ++k) {
                data::TProgramData stage;
                stage.Units = project.Units;
                const bool read = data::WriteFileAtomically(scratch.string(), blocks[k], false) &&
                                  stage.ReadStageBlock(scratch.string());
                if (!read) continue;
                for (SectionMark& m : SectionMarksOf(stage, int(k) + 1)) p.marks.push_back(std::move(m));
            }
            std::error_code ec;
            fs::remove(scratch, ec);
            p.marks = stageMarksMerged(p.marks, int(blocks.size()));
        }
    } else {
        p.marks = SectionMarksOf(project);
    }
    return p;
}

GraphSet::GraphSet() {
    design(pltPY, {"p-y Curves", "Depth", "Deflection, y", "L", "Soil Resistance, p", "F/L", false});
    design(pltDef, {"Deflection vs Depth", "Load #", "Deflection", "L", "Depth", "", true});
    design(pltMom, {"Moment vs Depth", "Load #", "Bending Moment", "", "Depth", "", true});
    design(pltShear, {"Shear vs Depth", "Load #", "Shear", "", "Depth", "", true});
    // The net soil reaction is a force at each node of the wall.
    design(pltSoil, {"Soil Reaction vs Depth", "Load #", "Soil Reaction", "F/node", "Depth", "", true});
    design(pltDMS, {"Deflection, Moment, Shear vs Depth", "Curve #", "Deflection", "L", "Depth", "", true});
    // The earth pressure as the engine writes it: a force per unit length of
    // wall at each depth.
    design(pltLD, {"Earth Pressure vs Depth", "Curve #", "Earth Pressure", "F/L", "Depth", "", true});
    design(PltCombine, {"Earth Pressure Combined", "Curve #", "Earth Pressure", "F/L", "Depth", "L2", true});
    pltPY.OffersWorkingRange = true;
    const auto graphs = all();
    for (std::size_t i = 0; i < graphs.size(); ++i) graphs[i]->PictureName = GraphNames()[i];
}

const std::array<const char*, 8>& GraphNames() {
    static const std::array<const char*, 8> names = {"py",       "deflection", "moment",   "shear",
                                                     "reaction", "dms",        "pressure", "combined"};
    return names;
}

std::array<TGraphPlot*, 8> GraphSet::all() {
    return {&pltPY, &pltDef, &pltMom, &pltShear, &pltSoil, &pltDMS, &pltLD, &PltCombine};
}

void GraphSet::clearCurves() {
    for (TGraphPlot* plot : all()) {
        plot->Clear();
        plot->Marks.clear();
        plot->DefaultNames.clear();
    }
}

bool LoadPlotData(const std::string& file, GraphSet& graphs, const ProjectForGraphs& project,
                  std::string* error) {
    graphs.clearCurves();
    for (TGraphPlot* plot : graphs.all()) plot->SourceFile = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the plot file " + file;
        return false;
    }
    return LoadPlotData(in, graphs, project, error);
}

bool LoadPlotData(std::istream& in, GraphSet& graphs, const ProjectForGraphs& project, std::string* error) {
    graphs.clearCurves();
    PlotData data;
    std::string message;
    const bool complete = readPlotData(in, data, message);
    fillGraphs(graphs, data, project, complete);
    if (error) *error = complete ? std::string() : message;
    return complete;
}

GraphAvailability AvailableGraphs(const GraphSet& graphs) {
    GraphAvailability a;
    a.pyCurves = usable(graphs.pltPY);
    a.deflection = usable(graphs.pltDef);
    a.moment = usable(graphs.pltMom);
    a.shear = usable(graphs.pltShear);
    a.reaction = usable(graphs.pltSoil);
    a.pressure = usable(graphs.pltLD);
    a.combined = usable(graphs.PltCombine);
    return a;
}

} // namespace kelda::results
