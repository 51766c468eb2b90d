#pragma once

// Runs the kelda tool as a user does, from a test: the tool's path comes
// from the build (KELDA_CLI).

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kelda::test {

struct ToolResult {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Runs a shell command line and keeps what it writes to standard output.
inline ToolResult runShell(const std::string& command) {
    ToolResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `shellPrefix` runs before the tool in the same shell, e.g. "ulimit -v 65536; ".
inline ToolResult kelda(const std::string& arguments, const std::string& shellPrefix = "") {
    return runShell(shellPrefix + "'" + KELDA_CLI + "' " + arguments + " 2>&1");
}

// The same with the two streams kept apart: standard error goes to `errorFile`.
inline ToolResult keldaWithErrorsTo(const std::string& arguments, const std::string& errorFile) {
    return runShell("'" + std::string(KELDA_CLI) + "' " + arguments + " 2>'" + errorFile + "'");
}

} // namespace kelda::test
