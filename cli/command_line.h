#pragma once

// The tool's command line: its exit statuses, the help of the tool and of each
// command (headed by the command's synopsis), and usage errors.

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kelda::cli {

inline constexpr int kExitDataError = 1;
inline constexpr int kExitCannotOpen = 2;
inline constexpr int kExitUsage = 64;

// Gives `command` the synopsis that heads its help and its usage errors, one
// entry a line ("kelda run FILE.kl4d... [-o DIR]"), in place of the generic
// "[OPTIONS]" line; `about`, lines of at most 80 characters, follows it in the
// help (the one-line description stays for the tool's list of commands).
void setSynopsis(CLI::App& command, std::vector<std::string> lines, std::string about = {});
std::vector<std::string> synopsis(const CLI::App& command);

// Parses `args` (the words after the program name) for the tool `app`.
// Returns the exit status when there is nothing left to run: 0 once --help or
// --version has been printed on standard output; kExitUsage after a wrong
// command line, with the error, the synopsis of the command it belongs to and
// where to find its help on standard error. std::nullopt when the chosen
// command is to run. "help [COMMAND]" is the same as "[COMMAND] --help".
std::optional<int> parseArguments(CLI::App& app, std::vector<std::string> args);

} // namespace kelda::cli
