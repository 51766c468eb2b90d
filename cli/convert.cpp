/*
 * Implements the convert command: it takes IN, OUT and an optional --format, picks the input's
 * format from that option or from the input's name, and reads the whole file with TProgramData. It
 * then either writes the file under the new name or, for a staged project, hands it to
 * convertStaged. convertStaged works on a copy inside a temporary WorkFolder, so the stage files
 * it reads and writes land there and are removed with the folder. The dataError flag is how
 * convertStaged tells its caller whether a failure was in the data (status 1) or in a file (status
 * 2).
 */
#include "convert.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "kelda/data/program_data.h"

namespace {

namespace fs = std::filesystem;
using kelda::data::DataFormat;
using kelda::data::FileResult;
using kelda::data::TProgramData;

using kelda::cli::kExitDataError;
constexpr int kExitConverted = 0;
constexpr int kExitFileError = kelda::cli::kExitCannotOpen;

// Any other text, including the empty default of ConvertOptions::format, gives nullopt, and the
// caller then falls back to the file name.
std::optional<DataFormat> formatNamed(std::string_view name) {
    if (name == "2013") return DataFormat::Format2013;
    if (name == "3.0") return DataFormat::Format30;
    if (name == "2.0") return DataFormat::Format20;
    return std::nullopt;
}

// The reader's messages break their lines with CR, as in a message box.
std::string printable(std::string message) {
    // Replaces in place, one character for one, so a CR LF pair becomes two line breaks.
    for (char& c : message)
        if (c == '\r') c = '\n';
    return message;
}

// A folder of its own for the stage files of a staged input, so that neither
// the input's nor the output's folder gets any.
class WorkFolder {
public:
    WorkFolder() {
        // The counter gives each folder made in one process its own name next to the process id,
        // e.g. kelda-convert-4321-0 and then kelda-convert-4321-1; create_directories throws
        // filesystem_error if the folder cannot be made.
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("kelda-convert-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~WorkFolder() {
        // The error_code keeps the destructor from throwing when removal fails; the folder goes
        // with every stage file in it.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Copying is deleted so that two objects never own, and remove, the same folder.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Each stage read with the program's reader and written with its writer
// (Open has already converted a format 3.0 project), then assembled.
FileResult convertStaged(const std::string& in, DataFormat format, const std::string& out, bool& dataError) {
    WorkFolder work;
    // Stage files are named after the file opened (StageFileOf(copy, k)), so opening a copy inside
    // the work folder keeps them out of the input's folder; the copy keeps the input's extension.
    const std::string copy = (work.path() / ("project" + fs::path(in).extension().string())).string();
    std::error_code ec;
    fs::copy_file(in, copy, ec);
    // A failed copy is a file error: dataError stays false, so the caller returns 2.
    if (ec) return FileResult::failure(in + ": " + ec.message());
    TProgramData project;
    if (FileResult r = project.Open(copy, format); !r) {
        // A project that cannot be opened is a data error, so the caller returns 1 rather than 2.
        dataError = true;
        return r;
    }
    const int stages = project.StageCount;
    for (int k = 1; k <= stages; ++k) {
        project.CurrentStage = k;
        project.StageFileName = kelda::data::StageFileOf(copy, k);
        // A stage with no file of its own is written from the data the project already holds.
        if (fs::exists(project.StageFileName)) {
            if (FileResult r = project.ReadStageBlock(project.StageFileName); !r) {
                dataError = true;
                return r;
            }
        }
        // Set back after each read in case reading the block changed it, so the loop bound and
        // each written block keep the project's count.
        project.StageCount = stages;
        if (FileResult r = project.WriteStageBlock(); !r) return r;
    }
    return project.WriteAssembledFile(out, copy);
}

} // namespace

namespace kelda::cli {

// IsMember admits only the three texts, so formatNamed returns nullopt only when --format is
// absent; TakeLast lets a repeated --format keep its last value.
CLI::App* addConvertCommand(CLI::App& tool, ConvertOptions& o) {
    CLI::App* convert =
        tool.add_subcommand("convert", "Write a wall data file of an older format in the current one.");
    setSynopsis(*convert, {"kelda convert IN OUT [--format 2013|3.0|2.0]"},
                "Reads a wall data file of any of the three formats and writes it in the current\n"
                "format; a staged project becomes one assembled file.");
    convert->footer("Exit status: 0 converted, 1 the input holds an error (nothing is written), 2 a file\n"
                    "could not be read or written, 64 wrong usage.");
    convert->add_option("IN", o.in, "the wall data file to read")->required()->type_name("");
    convert->add_option("OUT", o.out, "the file to write")->required()->type_name("");
    convert->add_option("--format", o.format, "the format of IN (default: 3.0 for a .kld name, else 2013)")
        ->option_text("2013|3.0|2.0")
        ->check(CLI::IsMember({"2013", "3.0", "2.0"}).description(""))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return convert;
}

int convertCommand(const ConvertOptions& o) {
    const std::string& in = o.in;
    const std::string& out = o.out;
    const std::optional<DataFormat> named = formatNamed(o.format); // the command line admits only the three
    const DataFormat format = named ? *named : kelda::data::FormatFromFileName(in);

    std::error_code ec;
    if (!fs::is_regular_file(in, ec)) {
        std::cerr << "kelda convert: " << in << ": cannot be read\n";
        return kExitFileError;
    }
    TProgramData project;
    // The whole input is read before anything is written, so a data error leaves OUT untouched.
    if (FileResult r = project.ReadDataFile(in, format); !r) {
        std::cerr << "kelda convert: " << in << ":\n" << printable(r.message) << "\n";
        return kExitDataError;
    }
    FileResult written;
    bool dataError = false;
    // The project read above is not reused here; convertStaged opens its own copy of IN.
    if (project.StageCount > 1) {
        written = convertStaged(in, format, out, dataError);
    } else {
        project.FileName = out;
        written = project.WriteDataFile();
    }
    if (!written) {
        std::cerr << "kelda convert: " << printable(written.message) << "\n";
        return dataError ? kExitDataError : kExitFileError;
    }
    return kExitConverted;
}

} // namespace kelda::cli

// Prefixes "convert" and requires one subcommand, so parseArguments sees the same words as from
// the whole tool and names errors "kelda convert"; help or a usage error ends the command with the
// status parseArguments returns.
int convertCommand(const std::vector<std::string_view>& args) {
    CLI::App tool{"", "kelda"};
    tool.require_subcommand(1);
    kelda::cli::ConvertOptions options;
    kelda::cli::addConvertCommand(tool, options);
    std::vector<std::string> words{"convert"};
    words.insert(words.end(), args.begin(), args.end());
    if (const auto status = kelda::cli::parseArguments(tool, words)) return *status;
    return kelda::cli::convertCommand(options);
}
