// A wall data file held as the desktop program holds it, for the Python
// package: one project (TProgramData) per construction stage — one for an
// unstaged project, whose long-term block lives in the same project — read
// with the program's reader and written with its writer.
//
// A WallProject never changes once made. A change makes a new one: the
// blocks are changed, written, and the text read back, so that what a
// WallProject shows is always exactly what its file holds and what the
// engine will read.
//
// Values go in and out in the units of the data file, the engine's units:
// inches and pounds for English projects (the program itself shows depths in
// feet and soil weights per cubic foot and converts them on writing), metres
// and kilonewtons for SI (the program shows surcharge distances in
// millimetres), and the user's own for "other" units.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelda/data/program_data.h"

namespace kelda::python {

// One row of a table, flattened: plain columns in order; for the tables with
// curves or soil parameters, the fixed columns followed by the variable part
// (see wall_project.cpp, kTables).
using Row = std::vector<double>;
using Rows = std::vector<Row>;

// The program's reader refused the text: `what()` is its message.
class ReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that cannot go into the project (unknown name, item out of range).
class ChangeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Changes to one block, applied in this order: units (converting every value
// as the program does when its unit system is switched), division, the
// scalars, the tables.
struct BlockChanges {
    std::optional<std::string> title;
    std::optional<int> units;
    std::optional<int> increments;
    std::optional<double> incrementLength;
    std::vector<std::pair<std::string, double>> scalars;
    std::vector<std::pair<std::string, Rows>> tables;
};

// Projects to read into, kept when the WallProject that held them goes:
// making the tables of a project costs more than reading a typical file.
std::unique_ptr<data::TProgramData> takeProject();
void giveProject(std::unique_ptr<data::TProgramData> project);

class WallProject {
public:
    // Reads the text of a data file of the given format; throws ReadFailure.
    static std::shared_ptr<const WallProject> read(std::string text, data::DataFormat format);
    // A staged project of 2 to 5 stages, each the single block of one project.
    static std::shared_ptr<const WallProject>
    staged(const std::vector<std::shared_ptr<const WallProject>>& stages);

    WallProject(const WallProject&) = delete;
    WallProject& operator=(const WallProject&) = delete;
    ~WallProject();

    // The file the desktop program writes for this project (CR LF line ends).
    const std::string& text() const { return text_; }
    int stageCount() const { return static_cast<int>(blocks_.size()); }
    // Stage `index` (0-based) of a staged project as an unstaged project of
    // its own; the whole project for an unstaged one.
    std::shared_ptr<const WallProject> stage(int index) const;
    // A copy with changes[b] applied to block b; one entry per block. A new
    // division keeps node-numbered inputs at their depths; `notes` is told
    // the inputs that fell between nodes or beyond the new tip.
    std::shared_ptr<const WallProject> changed(const std::vector<BlockChanges>& changes,
                                               std::vector<std::string>* notes = nullptr) const;

    // ---- values of block `b` (0-based), in file units
    const std::string& title() const;
    int units(int block) const;
    double scalar(int block, std::string_view name) const;
    Rows table(int block, std::string_view name) const;

    static std::vector<std::string> scalarNames();
    static std::vector<std::string> tableNames();
    // Row limits of a table as the program's editing windows keep them.
    static std::pair<int, int> tableRowLimits(std::string_view name);

private:
    WallProject() = default;
    static std::vector<std::unique_ptr<data::TProgramData>> readBlocks(const std::string& text,
                                                                       data::DataFormat format);
    static std::string assemble(const std::vector<std::unique_ptr<data::TProgramData>>& blocks);
    static std::shared_ptr<const WallProject>
    fromBlocks(std::vector<std::unique_ptr<data::TProgramData>> blocks);
    const data::TProgramData& block(int b) const;

    std::string text_;
    std::vector<std::unique_ptr<data::TProgramData>> blocks_;
};

} // namespace kelda::python
