// The engine's entry points: the exported C function that a caller binds by
// name, and the C++ interface that runs one analysis from four paths.

#include <cerrno>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "kelda/engine.h"
#include "kelda/ikelda.h"
#include "line_layout.h"
#include "plot_file.h"
#include "report_messages.h"
#include "run_driver.h"

namespace kelda {

namespace {

constexpr std::size_t kMaxPathLength = 255;

// A names-file line as a path: cut at 255 characters, without the trailing
// blanks (and the carriage return of a CR LF file).
std::string namesFilePath(std::string line) {
    if (line.size() > kMaxPathLength) line.resize(kMaxPathLength);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// The permissions of an output file of an earlier run that may be removed
// and made anew rather than emptied: a regular file of this user, under one
// name, that could be written anyway. Emptying a file in place makes the
// kernel finish writing out its earlier text first, and start writing the new
// text when it is closed; an analysis run again straight away lost about a
// millisecond to that on the largest problem. Any other file (read-only, with
// several names, reached through a link, another user's) is emptied in place
// as before, so that it stays what it is.
std::optional<mode_t> replaceablePermissions(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) return std::nullopt;
    if (::access(path.c_str(), W_OK) != 0) return std::nullopt;
    return st.st_mode & 07777;
}

// Where an output file is written. A file of an earlier run that may be
// replaced (or none yet) gets its text under a temporary name in the same
// folder first, renamed over it once the whole run is written: a disk that
// fills up half-way keeps the earlier run's files whole instead of leaving a
// report cut off in the middle. A file that must stay what it is (reached
// through a link, with a second name, another user's) is written in place.
// The name carries the process: two programs writing the same outputs never
// share a temporary file, and one process writes a given file once at a time.
std::string temporaryOutputName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".kelda-run-" + std::to_string(::getpid());
}

// An output file written through a buffer of 128 KB. The report of a large
// problem runs to a megabyte; through the stream's own 8 KB buffer it took
// more than a hundred write calls, which cost the run more time than copying
// the file does. The buffer is declared first so that it outlives the
// stream's final flush.
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : path_(path), buffer_(new char[kBufferSize]) {
        stream_.rdbuf()->pubsetbuf(buffer_.get(), kBufferSize);
        struct stat st {};
        const bool absent = ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
        const std::optional<mode_t> permissions = replaceablePermissions(path);
        if (absent || permissions) {
            temporary_ = temporaryOutputName(path);
            stream_.open(temporary_, std::ios::binary | std::ios::trunc);
            // The new file keeps the permissions the earlier one had.
            if (stream_.is_open() && permissions) ::chmod(temporary_.c_str(), *permissions);
            if (stream_.is_open()) return;
            temporary_.clear(); // a folder that takes no new file: in place, as below
        }
        stream_.open(path, std::ios::binary | std::ios::trunc);
    }
    ~OutputFile() {
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ofstream& stream() { return stream_; }
    const std::string& path() const { return path_; }
    // Closes the file; false when not all of its text reached it.
    bool close() {
        if (stream_.is_open()) stream_.close();
        return !stream_.fail();
    }
    // Puts a file written under a temporary name in its place.
    bool commit() {
        if (temporary_.empty()) return true;
        const bool renamed = ::rename(temporary_.c_str(), path_.c_str()) == 0;
        if (renamed) temporary_.clear();
        return renamed;
    }

private:
    static constexpr std::streamsize kBufferSize = 128 * 1024;
    std::string path_;
    std::unique_ptr<char[]> buffer_;
    std::ofstream stream_;
    std::string temporary_;
};

// Closes the three files of a run. When all were written whole they are put
// in place; otherwise none is (an earlier run's files stay as they were) and
// the first that was not is named, in the summary and on the console.
void finishOutputs(OutputFile& report, OutputFile& plot, OutputFile& notes, RunSummary& summary,
                   std::ostream& console) {
    OutputFile* files[] = {&report, &plot, &notes};
    std::string failed;
    for (OutputFile* file : files)
        if (!file->close() && failed.empty()) failed = file->path();
    if (failed.empty() && summary.outputWritten)
        for (OutputFile* file : files)
            if (!file->commit() && failed.empty()) failed = file->path();
    if (!failed.empty() || !summary.outputWritten) {
        summary.outputWritten = false;
        summary.unwrittenOutput = failed.empty() ? report.path() : failed;
        console << " " << kOutputNotWrittenMessage << ": " << summary.unwrittenOutput << "\n";
    }
}

} // namespace

const char* engineVersion() {
    return KELDA_VERSION_STRING;
}

bool readNamesFile(const std::string& namesFilePathName, RunPaths& paths) {
    std::ifstream in(namesFilePathName, std::ios::binary);
    if (!in) return false;
    std::string lines[4];
    for (std::string& line : lines) {
        if (!std::getline(in, line)) return false;
    }
    paths.data = namesFilePath(lines[0]);
    paths.report = namesFilePath(lines[1]);
    paths.plot = namesFilePath(lines[2]);
    paths.notes = namesFilePath(lines[3]);
    return true;
}

RunSummary runAnalysis(std::istream& data, std::ostream& report, std::ostream& plot, std::ostream& notes,
                       std::ostream& console) {
    return runProblems(data, report, plot, notes, console);
}

RunSummary runAnalysis(std::istream& data, std::ostream& report, std::ostream& plot, std::ostream& notes,
                       std::ostream& console, const SummaryOptions& options) {
    return runProblems(data, report, plot, notes, console, nullptr, options);
}

RunSummary runAnalysis(const RunPaths& paths) {
    return runAnalysis(paths, std::cerr);
}

RunSummary runAnalysis(const RunPaths& paths, std::ostream& console) {
    return runAnalysis(paths, console, {});
}

RunSummary runAnalysis(const RunPaths& paths, std::ostream& console, const SummaryOptions& options) {
    RunSummary summary;
    try {
        std::ifstream data(paths.data, std::ios::binary);
        const bool dataOpen = data.is_open();
        OutputFile reportFile(paths.report);
        OutputFile plotFile(paths.plot);
        OutputFile notesFile(paths.notes);
        std::ofstream& report = reportFile.stream();
        std::ofstream& plot = plotFile.stream();
        std::ofstream& notes = notesFile.stream();
        if (!report.is_open() || !plot.is_open() || !notes.is_open()) {
            summary.ending = RunEnding::OutputNotOpened;
            summary.message = std::string(message::kOutputNotCreated) + (!report.is_open() ? paths.report
                                                                         : !plot.is_open() ? paths.plot
                                                                                           : paths.notes);
            return summary;
        }
        if (!dataOpen) {
            // The report still tells the engineer why nothing was analysed.
            summary.ending = RunEnding::DataFileNotOpened;
            summary.message = std::string(message::kDataFileNotOpened) + paths.data;
            layout::write(report, "( / / 5X A )", {std::string(message::kErrorPrefix) + summary.message});
            layout::write(report, "( / / / '     END OF ANALYSIS                             ' )");
            plot << " 1 0 0\n";
            finishOutputs(reportFile, plotFile, notesFile, summary, console);
            return summary;
        }
        summary = runProblems(data, report, plot, notes, console, nullptr, options);
        finishOutputs(reportFile, plotFile, notesFile, summary, console);
    } catch (...) {
        summary.ending = RunEnding::InternalError;
        summary.message = message::kInternalError;
    }
    return summary;
}

} // namespace kelda

extern "C" std::int32_t IKELDA(std::int32_t interfaceNumber) {
    if (interfaceNumber != kelda::kInterfaceNumber) return 1;
    try {
        kelda::RunPaths paths;
        if (!kelda::readNamesFile("NAMES.dat", paths)) {
            std::cerr << kelda::message::kCreateDataFile << '\n'
                      << kelda::message::kBeforeComputation << '\n';
            return 0;
        }
        // The caller reads the files; the summary is not handed on.
        kelda::SummaryOptions filesOnly;
        filesOnly.pyCurvesUsed = false;
        kelda::runAnalysis(paths, std::cerr, filesOnly);
    } catch (...) {
        // Nothing may escape into the caller.
    }
    return 0;
}

extern "C" std::int32_t _IKELDA(std::int32_t interfaceNumber) {
    return IKELDA(interfaceNumber);
}
