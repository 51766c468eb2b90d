/*
 * Writes analysis results as CSV files and JSON documents from two sources: a RunSummary of runs
 * (writeCsv, jsonDocument) and a plot data file read back by the export command (writePlotCsv,
 * plotJson). Both paths name files through ResultSetFileStem and the set names, and share the
 * earth-pressure header and rows, the shortest number text and writeFileAtomically, which writes
 * each file under a temporary name and then renames it into place. The export command reads the
 * plot file and names its sets, using a data file of the same stem beside it to tell short term
 * from long term. It then writes the CSV files first and the JSON second, and the first file that
 * fails stops it with status 2.
 */
#include "export.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "kelda/data/program_data.h"
#include "kelda/results/plot_data.h"
#include "kelda/results/result_text.h"

namespace kelda::cli {

namespace {

namespace fs = std::filesystem;

// Keys in the order the documents have always had them, for a reader who
// looks at the file.
using Json = nlohmann::ordered_json;

using results::UnitNames;

UnitNames unitNames(int units) {
    return results::ResultUnitNames(units);
}

// The shortest text that reads back as the same double (the CSV files).
std::string number(double v) {
    return results::ShortestNumber(v);
}

// The text of the "ending" key in JSON; "unknown" is reached only by a value outside the listed
// enumerators.
const char* endingName(RunEnding e) {
    switch (e) {
    case RunEnding::Completed:
        return "completed";
    case RunEnding::InputError:
        return "input error";
    case RunEnding::Stopped:
        return "stopped";
    case RunEnding::DataFileNotOpened:
        return "data file not opened";
    case RunEnding::OutputNotOpened:
        return "output not opened";
    case RunEnding::InternalError:
        return "internal error";
    }
    return "unknown";
}

// The earth-pressure table in CSV and JSON: the same four columns wherever
// the table comes from.
std::string pressureCsvHeader(const UnitNames& u) {
    // Depth is in length units and the three pressure columns are in line-load units, whichever
    // source fills the rows.
    return std::string("depth (") + u.length + "),total pressure (" + u.lineLoad +
           "),pressure without surcharge (" + u.lineLoad + "),surcharge pressure (" + u.lineLoad + ")\n";
}

std::string pressureCsvRow(double depth, double total, double without, double surcharge) {
    return number(depth) + ',' + number(total) + ',' + number(without) + ',' + number(surcharge) + '\n';
}

// The plot file's fromSoils and fromSurcharge columns go under the keys withoutSurcharge and
// surcharge, so both documents read alike.
Json pressureJson(double depth, double total, double without, double surcharge) {
    return {{"depth", depth}, {"total", total}, {"withoutSurcharge", without}, {"surcharge", surcharge}};
}

// A curve's points as a JSON array of [y, p] pairs.
Json pointsJson(const std::vector<double>& y, const std::vector<double>& p) {
    // Iterates over y, so p must hold at least as many points as y.
    Json points = Json::array();
    for (std::size_t n = 0; n < y.size(); ++n) points.push_back({y[n], p[n]});
    return points;
}

Json unitsJson(const UnitNames& u, bool withRigidity) {
    // ordered_json keeps insertion order, so rigidity, when present, comes before lineLoad; only
    // run summaries ask for it, and plot sets leave it out.
    Json units = {{"length", u.length}, {"force", u.force}, {"moment", u.moment}};
    if (withRigidity) units["rigidity"] = u.rigidity;
    units["lineLoad"] = u.lineLoad;
    return units;
}

// Two spaces a level. NaN and infinities come out as null; bytes that are
// not UTF-8 as U+FFFD instead of an exception.
std::string text(const Json& document) {
    // ensure_ascii is false, so non-ASCII text is written as UTF-8 rather than escaped; the
    // appended newline ends the file.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

// writeCsv and jsonDocument index these names by problem, so they rely on one name per entry of
// summary.problems.
std::vector<std::string> resultSetNames(const RunSummary& summary) {
    return results::ResultSetNames(summary);
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    // The temporary sits beside the target, e.g. out.json.tmp4321, so the rename stays within one
    // folder and an existing file at path is replaced only once the whole text has been written.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // Flushing first means a failed write shows in the stream state here; on failure the
        // temporary is removed and path is left as it was.
        if (!out) {
            error = "cannot write " + path;
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        // Reusing ec is harmless because the rename message has already been copied into error.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// Writes three files per problem: base.csv with the stations, base_earth-pressure.csv and
// base_py-curves.csv, each in that problem's own units. The first failure returns false, and files
// already written stay in place.
bool writeCsv(const std::string& dir, const std::string& stem, const RunSummary& summary,
              std::string& error) {
    const auto names = resultSetNames(summary);
    for (std::size_t i = 0; i < summary.problems.size(); ++i) {
        const ProblemSummary& p = summary.problems[i];
        const UnitNames u = unitNames(p.units);
        const std::string base = (fs::path(dir) / results::ResultSetFileStem(stem, names[i])).string();
        const std::string rows = results::StationCsvText(p);
        if (!writeFileAtomically(base + ".csv", rows, error)) return false;
        std::string pressure = pressureCsvHeader(u);
        for (const PressurePoint& e : p.earthPressure) {
            pressure += pressureCsvRow(e.depth, e.total, e.withoutSurcharge, e.surcharge);
        }
        if (!writeFileAtomically(base + "_earth-pressure.csv", pressure, error)) return false;
        std::string curves =
            std::string("station,depth (") + u.length + "),y (" + u.length + "),p (" + u.lineLoad + ")\n";
        // One row per curve point, with station and depth repeated on every row; a curve with no
        // points adds no rows.
        for (const StationPyCurve& c : p.pyCurvesUsed) {
            for (std::size_t k = 0; k < c.y.size(); ++k) {
                curves += std::to_string(c.station) + ',' + number(c.depth) + ',' + number(c.y[k]) + ',' +
                          number(c.p[k]) + '\n';
            }
        }
        if (!writeFileAtomically(base + "_py-curves.csv", curves, error)) return false;
    }
    return true;
}

std::string jsonDocument(const std::vector<std::pair<std::string, RunSummary>>& runs) {
    Json documents = Json::array();
    for (const auto& [dataFile, summary] : runs) {
        const auto names = resultSetNames(summary);
        Json sets = Json::array();
        for (std::size_t i = 0; i < summary.problems.size(); ++i) {
            const ProblemSummary& p = summary.problems[i];
            Json stations = Json::array();
            for (const StationResult& s : p.stations) {
                // The reaction field goes under the key soilReaction, the same key plotJson uses.
                stations.push_back({{"station", s.station},
                                    {"depth", s.depth},
                                    {"deflection", s.deflection},
                                    {"slope", s.slope},
                                    {"moment", s.moment},
                                    {"shear", s.shear},
                                    {"soilReaction", s.reaction},
                                    {"ei", s.ei}});
            }
            Json pressure = Json::array();
            for (const PressurePoint& e : p.earthPressure) {
                pressure.push_back(pressureJson(e.depth, e.total, e.withoutSurcharge, e.surcharge));
            }
            Json curves = Json::array();
            for (const StationPyCurve& c : p.pyCurvesUsed) {
                curves.push_back(
                    {{"station", c.station}, {"depth", c.depth}, {"points", pointsJson(c.y, c.p)}});
            }
            sets.push_back({{"name", names[i]},
                            {"units", unitsJson(unitNames(p.units), true)},
                            {"iterations", p.iterations},
                            {"warnings", p.warnings},
                            {"stations", std::move(stations)},
                            {"earthPressure", std::move(pressure)},
                            {"pyCurvesUsed", std::move(curves)}});
        }
        // Each run carries its ending and message even when it did not complete, so a failed run
        // still has an entry, possibly with an empty resultSets.
        documents.push_back({{"dataFile", dataFile},
                             {"ending", endingName(summary.ending)},
                             {"message", summary.message},
                             {"resultSets", std::move(sets)}});
    }
    // One run gives its object alone; two runs give an array of two objects; no runs give an empty
    // array, "[]".
    return text(runs.size() == 1 ? documents.front() : documents);
}

namespace {

// The names of the sets of a plot file: its data file beside it tells a
// short-term and long-term pair from two construction stages.
std::vector<std::string> plotSetNames(const std::string& plotFile, std::size_t count) {
    std::vector<std::string> names;
    // Zero sets give an empty list. For a plot file results/wall.kl4p, the data file looked for is
    // results/wall.kl4d, read in format 2013. It decides the names only for two sets; if it is
    // missing or unreadable, the two sets are named Stage 1 and Stage 2.
    if (count == 1) return {"Results"};
    bool longTerm = false;
    fs::path dataFile(plotFile);
    dataFile.replace_extension(".kl4d");
    std::error_code ec;
    if (count == 2 && fs::is_regular_file(dataFile, ec)) {
        data::TProgramData project;
        longTerm =
            project.ReadDataFile(dataFile.string(), data::DataFormat::Format2013).ok && project.LongTerm;
    }
    for (std::size_t k = 1; k <= count; ++k) {
        names.push_back(longTerm ? (k == 1 ? "Short-Term" : "Long-Term") : "Stage " + std::to_string(k));
    }
    return names;
}

bool writePlotCsv(const std::string& dir, const std::string& stem, const results::PlotData& plot,
                  const std::vector<std::string>& names, std::string& error) {
    for (std::size_t i = 0; i < plot.sets.size(); ++i) {
        const results::PlotSet& set = plot.sets[i];
        const UnitNames u = unitNames(set.units);
        const std::string base = (fs::path(dir) / results::ResultSetFileStem(stem, names[i])).string();
        // The plot rows carry no station or slope, so this table has five columns, with soil
        // reaction in force per station.
        std::string rows = std::string("depth (") + u.length + "),deflection (" + u.length + "),moment (" +
                           u.moment + "),shear (" + u.force + "),soil reaction (" + u.force +
                           " per station)\n";
        for (const results::ResultRow& r : set.rows) {
            rows += number(r.depth) + ',' + number(r.deflection) + ',' + number(r.moment) + ',' +
                    number(r.shear) + ',' + number(r.reaction) + '\n';
        }
        if (!writeFileAtomically(base + ".csv", rows, error)) return false;
        std::string pressure = pressureCsvHeader(u);
        for (const results::PressureRow& e : set.pressure) {
            pressure += pressureCsvRow(e.depth, e.total, e.fromSoils, e.fromSurcharge);
        }
        if (!writeFileAtomically(base + "_earth-pressure.csv", pressure, error)) return false;
        // Plot curves carry no station, so each row starts with the curve's depth.
        std::string curves =
            std::string("curve depth (") + u.length + "),y (" + u.length + "),p (" + u.lineLoad + ")\n";
        for (const results::PyCurve& c : set.curves) {
            for (std::size_t k = 0; k < c.y.size(); ++k) {
                curves += number(c.depth) + ',' + number(c.y[k]) + ',' + number(c.p[k]) + '\n';
            }
        }
        if (!writeFileAtomically(base + "_py-curves.csv", curves, error)) return false;
    }
    return true;
}

std::string plotJson(const std::string& plotFile, const results::PlotData& plot,
                     const std::vector<std::string>& names) {
    Json sets = Json::array();
    for (std::size_t i = 0; i < plot.sets.size(); ++i) {
        const results::PlotSet& set = plot.sets[i];
        Json rows = Json::array();
        for (const results::ResultRow& r : set.rows) {
            rows.push_back({{"depth", r.depth},
                            {"deflection", r.deflection},
                            {"moment", r.moment},
                            {"shear", r.shear},
                            {"soilReaction", r.reaction}});
        }
        Json pressure = Json::array();
        for (const results::PressureRow& e : set.pressure) {
            pressure.push_back(pressureJson(e.depth, e.total, e.fromSoils, e.fromSurcharge));
        }
        Json curves = Json::array();
        for (const results::PyCurve& c : set.curves) {
            curves.push_back({{"depth", c.depth}, {"points", pointsJson(c.y, c.p)}});
        }
        sets.push_back({{"name", names[i]},
                        {"units", unitsJson(unitNames(set.units), false)},
                        {"rows", std::move(rows)},
                        {"earthPressure", std::move(pressure)},
                        {"pyCurves", std::move(curves)}});
    }
    return text({{"plotFile", plotFile}, {"resultSets", std::move(sets)}});
}

} // namespace

CLI::App* addExportCommand(CLI::App& tool, ExportOptions& o) {
    CLI::App* exportFiles =
        tool.add_subcommand("export", "Write the results of a plot data file as CSV or JSON.");
    setSynopsis(*exportFiles, {"kelda export FILE.kl4p [--csv DIR] [--json FILE]"},
                "Writes the result sets of an existing plot data file (results, earth pressures,\n"
                "p-y curves) as CSV files or one JSON document, at the precision the plot file\n"
                "holds. At least one of --csv and --json is needed.");
    exportFiles->footer("Exit status: 0 written, 1 the plot file holds an error, 2 a file could not be read\n"
                        "or written, 64 wrong usage.");
    exportFiles->add_option("FILE.kl4p", o.plotFile, "the plot data file")->required()->type_name("");
    exportFiles->add_option("--csv", o.csvDir, "write CSV files in DIR (created when missing)")
        ->option_text("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    exportFiles->add_option("--json", o.jsonFile, "write one JSON document")
        ->option_text("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The callback runs after export is parsed; the RequiredError it throws is a CLI::ParseError,
    // which parseArguments turns into a usage error with status 64. It captures o by reference, so
    // o must outlive the parse.
    exportFiles->callback([&o] {
        if (o.csvDir.empty() && o.jsonFile.empty()) throw CLI::RequiredError("--csv DIR or --json FILE");
    });
    return exportFiles;
}

int exportCommand(const ExportOptions& o) {
    const std::string& plotFile = o.plotFile;
    const std::string& csvDir = o.csvDir;
    const std::string& jsonFile = o.jsonFile;
    std::ifstream in(plotFile, std::ios::binary);
    std::error_code ec;
    // The regular-file test turns away a folder or other non-file path, reported like a file that
    // cannot be opened.
    if (!in || !fs::is_regular_file(plotFile, ec)) {
        std::cerr << "kelda: cannot open the plot file " << plotFile << "\n";
        return kExitCannotOpen;
    }
    results::PlotData plot;
    std::string error;
    if (!results::readPlotData(in, plot, error)) {
        std::cerr << "kelda: " << plotFile << ": " << error << "\n";
        return kExitDataError;
    }
    // Named once so the CSV files and the JSON document call each set by the same name.
    const auto names = plotSetNames(plotFile, plot.sets.size());
    if (!csvDir.empty()) {
        // create_directories leaves ec clear when the folder already exists; ec is checked first,
        // so a folder that cannot be made is reported by its name and no file is attempted.
        fs::create_directories(csvDir, ec);
        if (ec || !writePlotCsv(csvDir, fs::path(plotFile).stem().string(), plot, names, error)) {
            std::cerr << "kelda: " << (ec ? "cannot create the directory " + csvDir : error) << "\n";
            return kExitCannotOpen;
        }
    }
    // Reached only after every CSV file was written; a failure in either step returns
    // kExitCannotOpen.
    if (!jsonFile.empty() && !writeFileAtomically(jsonFile, plotJson(plotFile, plot, names), error)) {
        std::cerr << "kelda: " << error << "\n";
        return kExitCannotOpen;
    }
    return 0;
}

} // namespace kelda::cli
