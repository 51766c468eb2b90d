// kelda — the command-line tool over the analysis engine: `kelda --help`
// lists the commands, `kelda COMMAND --help` tells each.
//
// Exit status: 0 the run was performed, 1 the report records an error in the
// data, 2 the data file (or an output file) could not be opened, 64 usage.

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "convert.h"
#include "export.h"
#include "kelda/engine.h"
#include "run_command.h"
#include "verification.h"

int main(int argc, char** argv) {
    using namespace kelda::cli;
    // A limit on the size of files (ulimit -f) is met like a full disk: the
    // write fails, the run says which file and how much room is left, instead
    // of the process being killed half-way through its output.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App tool("", "kelda");
    tool.set_version_flag("--version", std::string("kelda ") + kelda::engineVersion(),
                          "print the version and exit");
    tool.set_help_flag("-h,--help", "print this help and exit");
    tool.require_subcommand(1);
    tool.footer("Exit status: 0 analysed, 1 a report records an error in the data, 2 a file could not\n"
                "be opened or written, 64 wrong usage.");

    RunOptions run;
    ConvertOptions convert;
    ExportOptions exportOptions;
    CLI::App* runCommandLine = addRunCommand(tool, run);
    CLI::App* verifyCommandLine =
        tool.add_subcommand("verify", "Run closed-form problems through the engine.");
    setSynopsis(*verifyCommandLine, {"kelda verify"},
                "Runs closed-form problems (cantilever, simply supported beam, slope restraint,\n"
                "axial-load amplification, beam on an elastic foundation, Rankine active\n"
                "pressure) through the engine and prints computed and theoretical values side\n"
                "by side.");
    verifyCommandLine->footer(
        "Exit status: 0 every case agrees with theory, 1 a case does not, 64 wrong usage.");
    CLI::App* convertCommandLine = addConvertCommand(tool, convert);
    CLI::App* exportCommandLine = addExportCommand(tool, exportOptions);

    std::vector<std::string> lines;
    for (const CLI::App* command :
         {runCommandLine, verifyCommandLine, convertCommandLine, exportCommandLine}) {
        for (const std::string& line : synopsis(*command)) lines.push_back(line);
    }
    lines.emplace_back("kelda [COMMAND] --help");
    lines.emplace_back("kelda --version");
    setSynopsis(tool, lines,
                "Analyses flexible retaining walls, each a beam-column on nonlinear soil supports,\n"
                "from wall data files (.kl4d).");
    for (CLI::App* command : {runCommandLine, verifyCommandLine, convertCommandLine, exportCommandLine})
        command->group("Commands");

    if (const auto status = parseArguments(tool, {argv + 1, argv + argc})) return *status;
    if (runCommandLine->parsed()) return runCommand(run);
    if (convertCommandLine->parsed()) return convertCommand(convert);
    if (exportCommandLine->parsed()) return exportCommand(exportOptions);
    return kelda::verification::print(kelda::verification::run(), std::cout) ? 0 : 1;
}
