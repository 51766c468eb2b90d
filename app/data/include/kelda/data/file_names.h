// Rules of the main window that concern file names: the window title, the
// name proposed by Save As, the file named on the command line, and the files
// an analysis leaves beside the data file.
#pragma once

#include <string>
#include <string_view>

namespace kelda::data {

inline constexpr std::string_view kWindowTitlePrefix = "KELDA 2013.4.8 - ";
// The extension that the title rule cuts: the Open dialog's default
// extension, so only names of the old format lose theirs in the title.
inline constexpr std::string_view kOldFormatExtension = "kld";

// The name shown in the title and in messages: the file name without its
// folder; for a ".kld" name (any case) everything from the first "." on is
// cut; a name of more than one character gets an upper-case first letter.
std::string DisplayName(const std::string& fileName);
// "KELDA 2013.4.8 - " and the display name.
std::string WindowTitle(const std::string& fileName);

// Save runs Save As instead for a project never saved ("NewWall.kl4d") and
// for one read from an old-format ".kld" file.
bool SaveNeedsName(const std::string& fileName);
// Save As proposes the project's name, with ".kld" replaced by ".kl4d".
std::string ProposedSaveName(const std::string& fileName);

// The data file named on the command line: a name without "." gets ".kl4d".
std::string CommandLineDataFile(const std::string& argument);

// The same path with its extension replaced (".kl4o" report, ".kl4p" plot
// data, ".kl4r" processor-run notes).
std::string SiblingFile(const std::string& dataFile, std::string_view extension);
inline constexpr std::string_view kReportExtension = ".kl4o";
inline constexpr std::string_view kPlotExtension = ".kl4p";
inline constexpr std::string_view kNotesExtension = ".kl4r";

// "Data file: NAME, has been read by KELDA 2013"
std::string FileReadMessage(const std::string& fileName);

} // namespace kelda::data
