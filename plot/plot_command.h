// The work of kelda-plot apart from the process: arguments in, a picture file
// and a status out, so that the tests call it the way the program does.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kelda::plot {

// Exit statuses: 0 written; 1 the picture could not be written; 2 a usage
// error, or a plot or data file that is missing, truncated or holds no such
// graph.
inline constexpr int kWritten = 0;
inline constexpr int kWriteFailed = 1;
inline constexpr int kBadInput = 2;

// The names that --graph takes, in the order of the Graphics menu.
const std::vector<std::string>& graphNames();

std::string usage();

// Runs kelda-plot with `args` (without the program name); messages go to
// `err`, --help to `out`. Needs a QGuiApplication.
int runPlot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kelda::plot
