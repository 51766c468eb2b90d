// The desktop program's command line: Kelda2013 [WALL.kl4d], or one of the
// options that answer without opening a window (--help, --version). Plain
// C++, so that it is checked without a display; the man page Kelda2013(1) is
// made from the --help text.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelda::app {

// Answers --help (-h) and --version (-v) on `out` and, when
// `rejectUnknown`, an unknown option on `err` with the usage; returns the
// exit status then. Returns nothing when the program is to start its window
// (no argument, or a data file name; "--" ends the options, for a file whose
// name begins with "-"). The program asks twice: for help and version before
// the toolkit starts (no display is needed for them), and for unknown options
// once the toolkit has taken its own (-platform, -style, ...) away.
std::optional<int> AnswerProgramOptions(const std::vector<std::string>& arguments, std::ostream& out,
                                        std::ostream& err, bool rejectUnknown = true);

// Where the data file stands among `arguments`: the first argument that is
// not an option, or the one after "--"; nothing when none is named.
std::optional<std::size_t> ProgramDataFileIndex(const std::vector<std::string>& arguments);

} // namespace kelda::app
