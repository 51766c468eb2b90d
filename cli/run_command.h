#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace kelda::cli {

struct RunOptions {
    std::vector<std::string> files;
    std::string outputDir; // -o DIR: the three output files there instead of beside each data file
    std::string csvDir;    // --csv DIR
    std::string jsonFile;  // --json FILE
    unsigned jobs = 1;     // -j N: files analysed at once
    bool quiet = false;    // -q: nothing but errors
};

// Declares `kelda run FILE.kl4d... [-o DIR] [-j N] [-q] [--csv DIR] [--json FILE]`
// under `tool`, filling `options` when it is parsed.
CLI::App* addRunCommand(CLI::App& tool, RunOptions& options);

int runCommand(const RunOptions& options);

} // namespace kelda::cli
