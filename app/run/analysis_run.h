// The analysis run: after the main window has saved the project, the engine
// library is loaded for this one run, told through its names file which files
// to use, called once, and released. The outcome is returned with the text the
// main window shows; nothing here shows a window.
#pragma once

#include <QString>

namespace kelda::run {

inline const char* const kMsgReinitialize = "Attempt to reinitialize DLL";
inline const char* const kMsgInitializeFailed = "Attempt to initialize DLL failed";
inline const char* const kMsgNotConsistent =
    "Computations can not be performed. Executable files are not consistent.\rYou may need to reinstall the program.";
// The engine returns normally when it cannot create its output files: the
// report is then missing or is the one of an earlier run, and must not be
// presented as the result of this one.
inline const char* const kMsgOutputNotWritten =
    "The analysis could not write its report:\r%1\rCheck that the folder of the data file can be written.";
// A full disk (or a file-size limit) during the run: the engine's own words,
// the file, its folder and the space left there. Where the engine could write
// under a temporary name the earlier run's files are kept whole.
inline const char* const kMsgOutputIncomplete =
    "The output file could not be written completely:\r%1\rFolder: %2\rFree space: %3";
// What the engine says on its console, followed by the file, in that case.
inline const char* const kEngineOutputIncomplete = "THE OUTPUT FILE COULD NOT BE WRITTEN COMPLETELY: ";
inline const char* const kMsgCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

// The engine reads its names file under exactly this name from the current
// directory.
inline const char* const kNamesFileName = "NAMES.dat";
// The bound entry point and the interface number it accepts; any other number
// is refused with result 1.
inline const char* const kEntryPointName = "_IKELDA";
inline constexpr int kInterfaceNumber = 8;
// The engine takes at most this many bytes of each names-file line as a path.
inline constexpr int kMaxEnginePathLength = 255;

enum class RunStatus {
    Completed,        // the engine ran; its report says how the analysis went
    Refused,          // the engine refused the interface number (result 1)
    AlreadyRunning,   // a run is in progress in this process
    LibraryFailed,    // the library is missing, would not load or lacks the entry point
    NamesFileFailed,  // the names file could not be written; the message says why
    OutputNotWritten, // the engine ran but could not write its report; the message names it
};

struct RunOutcome {
    RunStatus status = RunStatus::Completed;
    // The text of the information box that reports the outcome.
    QString message;
    // For a log: the library path and the system's reason when it failed.
    QString detail;
};

// The four files of a run: the data file as an absolute path, and the same
// path with its extension replaced by ".kl4o", ".kl4p" and ".kl4r".
struct RunFiles {
    QString data;
    QString report;
    QString plot;
    QString notes;
};
RunFiles RunFilesFor(const QString& dataFile);

// The per-user folder under which each run makes a working folder of its
// own (the current directory during the call, holding the names file, the
// engine's temporary files and a private copy of the engine library),
// removed when the run ends: the program's own folder is read-only once
// installed, and two programs running at once must not share one. Created by
// RunEngine when missing.
QString EngineWorkingFolder();

// Runs the engine on `dataFile` (relative paths are taken from the current
// directory). Blocks until the engine returns, under the wait cursor. The
// current directory is the same afterwards as before, whatever the outcome,
// and no names file is left behind.
RunOutcome RunEngine(const QString& dataFile);

// Whether a run is in progress in this process.
bool EngineRunInProgress();

} // namespace kelda::run
