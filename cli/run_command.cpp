// `kelda run`: one data file, or many analysed side by side in threads. The
// engine keeps nothing between runs, so a file analysed in a batch gives the
// same bytes as when it is analysed alone.

#include "run_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "export.h"
#include "kelda/engine.h"

namespace kelda::cli {

namespace {

namespace fs = std::filesystem;

using Options = RunOptions;

enum class Outcome { Analysed, DataError, CannotOpen };

struct FileResult {
    Outcome outcome = Outcome::Analysed;
    std::string message; // one line for standard error, when not analysed cleanly
    std::string console; // what the engine wrote for a person at a terminal
    RunSummary summary;
};

RunPaths outputPaths(const fs::path& data, const fs::path& outputDir) {
    const fs::path dir = outputDir.empty() ? data.parent_path() : outputDir;
    const auto beside = [&](const char* extension) {
        fs::path p = dir / data.stem();
        p += extension;
        return p.string();
    };
    return {data.string(), beside(".kl4o"), beside(".kl4p"), beside(".kl4r")};
}

// One line per problem: iterations, top deflection, largest moment.
std::string problemLine(const ProblemSummary& p) {
    const char* length = p.units == 1 ? "in" : p.units == 2 ? "m" : "L";
    const char* moment = p.units == 1 ? "lb-in" : p.units == 2 ? "kN-m" : "F-L";
    char line[256];
    std::snprintf(line, sizeof line,
                  "problem %d: %d iterations, top deflection %.4g %s, largest moment %.4g %s at %.4g %s",
                  p.number, p.iterations, p.topDeflection, length, p.maxMoment, moment, p.maxMomentDepth,
                  length);
    std::string out = line;
    for (const std::string& w : p.warnings) out += "; " + w;
    return out;
}

// "12.5 KiB": the space left where an output file could not be written.
std::string dataSize(std::uintmax_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    for (; value >= 1024 && unit + 1 < std::size(units); ++unit) value /= 1024;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %s", value, units[unit]);
    return text;
}

// A full disk (or a file-size limit) is something the user mends by making
// room: the file, the folder where room is needed and the room there now.
std::string unwrittenMessage(const std::string& file) {
    std::string message = "the output file could not be written completely: " + file;
    const fs::path folder = fs::absolute(fs::path(file)).parent_path();
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    message += " (folder " + folder.string() + ", free space ";
    message += ec ? std::string("unknown") : dataSize(space.available);
    return message + ")";
}

FileResult analyse(const std::string& dataFile, const Options& o) {
    const std::string& outputDir = o.outputDir;
    FileResult result;
    std::error_code ec;
    if (!fs::is_regular_file(dataFile, ec)) {
        result.outcome = Outcome::CannotOpen;
        result.message = "cannot open the data file " + dataFile;
        return result;
    }
    std::ostringstream console;
    // The curves each station used go only into the CSV and JSON results.
    SummaryOptions gather;
    gather.pyCurvesUsed = !o.csvDir.empty() || !o.jsonFile.empty();
    result.summary = runAnalysis(outputPaths(dataFile, outputDir), console, gather);
    const RunSummary& summary = result.summary;
    result.console = console.str();
    std::string error;
    if (!o.csvDir.empty() && !writeCsv(o.csvDir, fs::path(dataFile).stem().string(), summary, error)) {
        result.outcome = Outcome::CannotOpen;
        result.message = error;
        return result;
    }
    switch (summary.ending) {
    case RunEnding::Completed:
        break;
    case RunEnding::DataFileNotOpened:
    case RunEnding::OutputNotOpened:
        result.outcome = Outcome::CannotOpen;
        result.message = summary.message;
        return result;
    case RunEnding::InputError:
    case RunEnding::Stopped:
    case RunEnding::InternalError:
        result.outcome = Outcome::DataError;
        result.message = summary.message.empty() ? "the run was stopped" : summary.message;
        if (!summary.stopCode.empty()) result.message += " (stop code " + summary.stopCode + ")";
        break;
    }
    if (!summary.outputWritten) {
        result.outcome = Outcome::CannotOpen;
        result.message = unwrittenMessage(summary.unwrittenOutput);
    }
    return result;
}

// Two data files must not write the same three output files.
bool outputsDistinct(const Options& o) {
    std::map<std::string, std::string> seen;
    for (const std::string& f : o.files) {
        const std::string report = outputPaths(f, o.outputDir).report;
        const auto [it, inserted] = seen.emplace(fs::absolute(report).lexically_normal().string(), f);
        if (!inserted) {
            std::cerr << "kelda: " << it->second << " and " << f << " would write the same report " << report
                      << "\n";
            return false;
        }
    }
    return true;
}

bool writeJson(const Options& o, const std::vector<FileResult>& results) {
    if (o.jsonFile.empty()) return true;
    std::vector<std::pair<std::string, RunSummary>> runs;
    for (std::size_t i = 0; i < results.size(); ++i) runs.emplace_back(o.files[i], results[i].summary);
    std::string error;
    if (!writeFileAtomically(o.jsonFile, jsonDocument(runs), error)) {
        std::cerr << "kelda: " << error << "\n";
        return false;
    }
    return true;
}

int exitStatus(const std::vector<FileResult>& results) {
    int status = 0;
    for (const FileResult& r : results) {
        if (r.outcome == Outcome::CannotOpen) status = kExitCannotOpen;
        if (r.outcome == Outcome::DataError && status == 0) status = kExitDataError;
    }
    return status;
}

} // namespace

CLI::App* addRunCommand(CLI::App& tool, RunOptions& o) {
    CLI::App* run = tool.add_subcommand("run", "Analyse wall data files.");
    setSynopsis(*run, {"kelda run FILE.kl4d... [-o DIR] [-j N] [-q] [--csv DIR] [--json FILE]"},
                "Analyses wall data files and writes the report (.kl4o), the plot data (.kl4p) and\n"
                "the processor-run notes (.kl4r) beside each data file, or in DIR.");
    run->footer("Exit status: 0 analysed, 1 a report records an error in the data, 2 a file could\n"
                "not be opened or written, 64 wrong usage; for many files the worst of them.");
    run->add_option("FILE.kl4d", o.files, "wall data files")->required()->option_text("...");
    run->add_option("-o,--output-dir", o.outputDir, "write the output files in DIR (created when missing)")
        ->option_text("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    run->add_option("-j,--jobs", o.jobs, "analyse N files at once, 1 to 256 (default 1)")
        ->option_text("N")
        ->check(CLI::Range(1U, 256U))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    run->add_flag("-q,--quiet", o.quiet, "print nothing but errors");
    run->add_option(
           "--csv", o.csvDir,
           "also write the results, earth pressures and p-y curves\nof each result set as CSV files in DIR")
        ->option_text("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    run->add_option("--json", o.jsonFile, "also write them all as one JSON document")
        ->option_text("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return run;
}

int runCommand(const RunOptions& o) {
    if (!outputsDistinct(o)) return kExitUsage;
    for (const std::string& dir : {o.outputDir, o.csvDir}) {
        if (dir.empty()) continue;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            std::cerr << "kelda: cannot create the directory " << dir << ": " << ec.message() << "\n";
            return kExitCannotOpen;
        }
    }

    const std::size_t total = o.files.size();
    std::vector<FileResult> results(total);
    if (total == 1) {
        results[0] = analyse(o.files[0], o);
        // The engine's lines for a person at a terminal (soil headings,
        // stop codes): with -q only when the file did not analyse cleanly.
        if (!o.quiet || results[0].outcome != Outcome::Analysed) std::cerr << results[0].console;
        if (!o.quiet) {
            for (const ProblemSummary& p : results[0].summary.problems) std::cout << problemLine(p) << "\n";
        }
        if (!results[0].message.empty())
            std::cerr << "kelda: " << o.files[0] << ": " << results[0].message << "\n";
        return writeJson(o, results) ? exitStatus(results) : kExitCannotOpen;
    }

    // Many files: a pool of threads takes the next file in turn.
    const bool progress = !o.quiet && isatty(STDERR_FILENO) != 0;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::mutex outputMutex;
    std::size_t done = 0, failed = 0; // under outputMutex, so the progress counts only rise
    const auto worker = [&] {
        for (std::size_t i = next++; i < total; i = next++) {
            results[i] = analyse(o.files[i], o);
            const bool clean = results[i].outcome == Outcome::Analysed;
            {
                std::lock_guard<std::mutex> lock(outputMutex);
                ++done;
                // The engine's terminal lines (soil headings, stop codes) of
                // thousands of files would bury the failures and the progress:
                // in a batch they are shown for the files that failed, before
                // the line that names the file.
                if (!clean) {
                    ++failed;
                    if (progress) std::cerr << "\r\033[K";
                    std::cerr << results[i].console << "kelda: " << o.files[i] << ": " << results[i].message
                              << "\n";
                }
                if (progress) {
                    const double seconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    std::fprintf(stderr, "\r\033[K%zu/%zu files, %.1f files/s, %zu failed", done, total,
                                 seconds > 0 ? static_cast<double>(done) / seconds : 0.0, failed);
                    std::fflush(stderr);
                }
            }
            // Only the outcome is needed from here on, unless the JSON document
            // gathers every run: a study of many thousand files must not hold
            // each file's results until the end.
            results[i].console = std::string();
            if (o.jsonFile.empty()) results[i].summary = RunSummary();
        }
    };
    const unsigned threads = std::min<unsigned>(o.jobs, static_cast<unsigned>(total));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t dataErrors = 0, notOpened = 0;
    for (const FileResult& r : results) {
        dataErrors += r.outcome == Outcome::DataError ? 1 : 0;
        notOpened += r.outcome == Outcome::CannotOpen ? 1 : 0;
    }
    if (progress) std::fprintf(stderr, "\r\033[K");
    if (!o.quiet || dataErrors + notOpened > 0) {
        std::fprintf(stderr,
                     "%zu files: %zu analysed, %zu with errors in the data, %zu not opened (%.2f s)\n", total,
                     total - dataErrors - notOpened, dataErrors, notOpened, seconds);
    }
    return writeJson(o, results) ? exitStatus(results) : kExitCannotOpen;
}

} // namespace kelda::cli
