/*
 * Reads the raw argument list without any toolkit. AnswerProgramOptions settles help, version and
 * unknown options and gives the exit status, and ProgramDataFileIndex finds the data file; both
 * scan from the left and stop at "--".
 */
#include "mainwindow/program_options.h"

namespace kelda::app {

namespace {

constexpr const char* kUsage = "Usage: Kelda2013 [OPTION] [WALL.kl4d]\n";

constexpr const char* kHelp =
    "Kelda 2013: the analysis of flexible retaining walls (sheet piles and similar walls\n"
    "holding back soil above an excavation) as a beam-column on nonlinear soil supports.\n"
    "\n"
    "Opens the wall data file WALL.kl4d (a name without an extension gets .kl4d) with its\n"
    "results, or starts a new project. Projects are edited in menus, dialogs and tables,\n"
    "analysed with Computation > Run Analysis and shown as a report, graphs and a drawing\n"
    "of the wall in its soil. Help > Contents opens the user's manual (F1 in any window\n"
    "opens it at that window).\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n"
    "  --               end of the options (for a file whose name begins with -)\n"
    "\n"
    "Environment:\n"
    "  KELDA_ENGINE_LIBRARY  the engine library to load instead of the installed one\n"
    "  KELDA_MANUAL_DIR      the folder of the manuals (HTML) instead of the installed one\n"
    "\n"
    "Files:\n"
    "  ~/.config/Varnik/KELDA.conf  settings: text editor, recent files, update page\n"
    "\n"
    "Exit status: 0 when the program was closed normally, 64 for a wrong command line.\n";

} // namespace

std::optional<int> AnswerProgramOptions(const std::vector<std::string>& arguments, std::ostream& out,
                                        std::ostream& err, bool rejectUnknown) {
    // The first argument that answers decides: {"-h","-x"} prints the help and returns 0, while
    // {"-x","-h"} returns 64 when rejectUnknown is set.
    for (const std::string& argument : arguments) {
        // Whatever follows "--" is a file name, even one that begins with "-".
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") {
            out << kUsage << kHelp;
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            out << "Kelda2013 2013.4.8\n";
            return 0;
        }
        // A lone "-" has size 1 and is not rejected. With rejectUnknown false, unknown options
        // pass, so a later call can judge them.
        if (rejectUnknown && argument.size() > 1 && argument.front() == '-') {
            err << "Kelda2013: unknown option " << argument << "\n"
                << kUsage << "Try 'Kelda2013 --help' for more information.\n";
            return 64;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> ProgramDataFileIndex(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // {"--","-wall.kl4d"} gives index 1; a trailing "--" with nothing after it names no file.
        if (arguments[i] == "--") return i + 1 < arguments.size() ? std::optional(i + 1) : std::nullopt;
        // Options before the file are skipped, so {"-x","a.kl4d"} gives 1. An empty argument
        // counts as a file name.
        if (arguments[i].empty() || arguments[i].front() != '-') return i;
    }
    return std::nullopt;
}

} // namespace kelda::app
