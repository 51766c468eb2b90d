#include "wall_project.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "kelda/data/division_change.h"
#include "kelda/data/project_tables.h"
#include "kelda/data/units.h"
#include "kelda/data/word_reader.h"

namespace kelda::python {

namespace {

using data::DataFormat;
using data::GridTable;
using data::ProjectTables;
using data::TProgramData;

// ---------------------------------------------------------------------------
// Units: the program holds some values in the units it shows and converts
// them when it writes the file (data_file_write.cpp). The same operations,
// in the same order, give the values the file holds.

enum class Conversion {
    None,
    Depth,       // "L2": feet held, inches in an English file
    LineLoad,    // "F/L2": lb/ft held, lb/in in an English file
    Millimetres, // "L1": millimetres held, metres in an SI file
};

double toFile(Conversion c, int units, double held) {
    switch (c) {
    case Conversion::Depth:
        return units == data::kEnglish ? held * 12.0 : held;
    case Conversion::LineLoad:
        return units == data::kEnglish ? held / 12.0 : held;
    case Conversion::Millimetres:
        return units == data::kSI ? held / 1000.0 : held;
    case Conversion::None:
        break;
    }
    return held;
}

double toHeld(Conversion c, int units, double file) {
    switch (c) {
    case Conversion::Depth:
        return units == data::kEnglish ? file / 12.0 : file;
    case Conversion::LineLoad:
        return units == data::kEnglish ? file * 12.0 : file;
    case Conversion::Millimetres:
        return units == data::kSI ? file * 1000.0 : file;
    case Conversion::None:
        break;
    }
    return file;
}

// Soil parameter tables: unit weights are held per cubic foot and cohesions
// per square foot in English projects; the file has cubic and square inches.
bool isUnitWeight(int column) {
    return column == 0;
}
bool isCohesion(int soilType, int column) {
    return (soilType <= 3 && column == 1) || (soilType == 5 && column == 2);
}
double soilToFile(int units, int soilType, int column, double held) {
    if (units != data::kEnglish) return held;
    if (isUnitWeight(column)) return held / 1728.0;
    if (isCohesion(soilType, column)) return held / 144.0;
    return held;
}
double soilToHeld(int units, int soilType, int column, double file) {
    if (units != data::kEnglish) return file;
    if (isUnitWeight(column)) return file * 1728.0;
    if (isCohesion(soilType, column)) return file * 144.0;
    return file;
}

int integerOf(double value, std::string_view what) {
    if (!(std::nearbyint(value) == value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw ChangeError(std::string(what) + " must be a whole number within the integer range");
    return static_cast<int>(value);
}

// ---------------------------------------------------------------------------
// Scalars of a block.

struct RealField {
    std::string_view name;
    double TProgramData::*member;
};

// Held in file units already (the dialogs convert the free height, the water
// depths and the uniform surcharge for display only).
constexpr RealField kRealFields[] = {
    {"increment_length", &TProgramData::IncrementLength},
    {"max_deflection", &TProgramData::MaxDeflection},
    {"tolerance", &TProgramData::Tolerance},
    {"free_height", &TProgramData::FreeHeight},
    {"active_width", &TProgramData::ActiveWidth},
    {"py_width", &TProgramData::PYWidth},
    {"water_depth_backfill", &TProgramData::WaterDepthBackfill},
    {"water_depth_excavation", &TProgramData::WaterDepthExcavation},
    {"pressure_factor", &TProgramData::PressureFactor},
    {"backfill_slope", &TProgramData::BackfillSlope},
    {"uniform_surcharge", &TProgramData::UniformSurcharge},
    {"surcharge_distance", &TProgramData::SurchargeDistance},
    {"point_surcharge", &TProgramData::PointSurcharge},
    {"line_surcharge", &TProgramData::LineSurcharge},
    {"strip_surcharge", &TProgramData::StripSurcharge},
    {"strip_width", &TProgramData::StripWidth},
};

const RealField* realField(std::string_view name) {
    for (const RealField& f : kRealFields)
        if (f.name == name) return &f;
    return nullptr;
}

// The earth-pressure option of the control line, set the way the Earth-Pressure
// Options choices of the program set the project's flags.
void setEarthPressure(TProgramData& p, int option) {
    switch (option) {
    case 0:
        p.UserPressure = false;
        p.GeneratedPressure = false;
        break;
    case 1:
        p.UserPressure = true;
        p.GeneratedPressure = false;
        break;
    case 2:
    case 3:
        p.UserPressure = false;
        p.GeneratedPressure = true;
        break;
    default:
        throw ChangeError("the earth-pressure option is 0, 1, 2 or 3, not " + std::to_string(option));
    }
    p.EarthPressureChoice = option;
}

// ---------------------------------------------------------------------------
// Tables of a block.

enum class TableKind { Plain, Layers, PyCurves, EICurves };

struct ColumnMap {
    int column;
    Conversion conversion;
};

struct TableLayout {
    std::string_view name;
    GridTable ProjectTables::*table;
    TableKind kind;
    std::vector<ColumnMap> columns; // plain tables: the row's values in order
    bool (*inUse)(const TProgramData&);
    void (*setUse)(TProgramData&, bool); // may be null: the table follows other choices
};

// The soil section (wall configuration, surcharges, soil layers) is in the
// file when earth pressure or p-y curves are generated from the soil.
bool soilInUse(const TProgramData& p) {
    return p.EarthPressureOption > 1 || p.PYOption == 2;
}

const std::vector<TableLayout>& tableLayouts() {
    using C = Conversion;
    static const std::vector<TableLayout> layouts = {
        {"restraints",
         &ProjectTables::soillayer,
         TableKind::Plain,
         {{0, C::None}, {1, C::None}, {2, C::None}, {3, C::None}},
         [](const TProgramData& p) { return p.UseRestraints; },
         [](TProgramData& p, bool on) { p.UseRestraints = on; }},
        {"sections",
         &ProjectTables::pileSect,
         TableKind::Plain,
         {{0, C::None}, {1, C::None}, {2, C::None}, {3, C::None}},
         [](const TProgramData&) { return true; },
         nullptr},
        // The program's tables hold the mode first; the records put the nodes
        // first, as the wall stiffness rows do.
        {"loads",
         &ProjectTables::boundCond,
         TableKind::Plain,
         {{1, C::None}, {2, C::None}, {0, C::None}, {3, C::None}, {4, C::None}, {5, C::None}},
         [](const TProgramData& p) { return p.UseConcentratedLoads; },
         [](TProgramData& p, bool on) { p.UseConcentratedLoads = on; }},
        {"springs",
         &ProjectTables::soilStrength,
         TableKind::Plain,
         {{1, C::None}, {2, C::None}, {0, C::None}, {3, C::None}, {4, C::None}},
         [](const TProgramData& p) { return p.UseSprings; },
         [](TProgramData& p, bool on) { p.UseSprings = on; }},
        {"py_modifiers",
         &ProjectTables::pyMod,
         TableKind::Plain,
         {{0, C::Depth}, {1, C::None}, {2, C::None}},
         [](const TProgramData& p) { return p.UsePYMod; },
         [](TProgramData& p, bool on) { p.UsePYMod = on; }},
        {"distributed_loads",
         &ProjectTables::distLoad,
         TableKind::Plain,
         {{0, C::Depth}, {1, C::LineLoad}},
         [](const TProgramData& p) { return p.UserPressure; },
         nullptr},
        {"long_term_distributed_loads",
         &ProjectTables::longDist,
         TableKind::Plain,
         {{0, C::Depth}, {1, C::LineLoad}},
         [](const TProgramData& p) { return p.LongTerm && p.UserPressure; },
         nullptr},
        {"surcharges",
         &ProjectTables::surchargeTable,
         TableKind::Plain,
         {{0, C::None}, {1, C::None}, {2, C::Millimetres}, {3, C::Millimetres}},
         [](const TProgramData& p) { return p.UseSurcharge && soilInUse(p); },
         [](TProgramData& p, bool on) { p.UseSurcharge = on; }},
        {"layers", &ProjectTables::newSoil, TableKind::Layers, {}, soilInUse, nullptr},
        {"long_term_layers",
         &ProjectTables::longSoil,
         TableKind::Layers,
         {},
         [](const TProgramData& p) { return p.LongTerm && soilInUse(p); },
         nullptr},
        {"py_curves",
         &ProjectTables::pyCurves2,
         TableKind::PyCurves,
         {},
         [](const TProgramData& p) { return p.UseExternalPY; },
         [](TProgramData& p, bool on) { p.UseExternalPY = on; }},
        {"ei_curves",
         &ProjectTables::meiCurves2,
         TableKind::EICurves,
         {},
         [](const TProgramData& p) { return p.UseEICurves; },
         [](TProgramData& p, bool on) { p.UseEICurves = on; }},
    };
    return layouts;
}

const TableLayout& tableLayout(std::string_view name) {
    for (const TableLayout& s : tableLayouts())
        if (s.name == name) return s;
    throw ChangeError("no table named " + std::string(name));
}

// A cell written by the program's own rules: an item outside its enumeration
// is refused there, and named here.
void setCell(GridTable& t, int column, int row, double value) {
    const data::ColumnDefinition& d = t.column(column);
    if (d.kind == data::ColumnKind::Float) {
        t.setFloat(column, row, value);
        return;
    }
    const int v = integerOf(value, "\"" + t.caption() + "\" column " + std::to_string(column + 1));
    if (d.kind == data::ColumnKind::Enum && (v < 1 || static_cast<std::size_t>(v) > d.items.size()))
        throw ChangeError("\"" + t.caption() + "\" column " + std::to_string(column + 1) + " takes 1 to " +
                          std::to_string(d.items.size()) + ", not " + std::to_string(v));
    t.setInteger(column, row, v);
}

double cellValue(const GridTable& t, int column, int row) {
    return t.column(column).kind == data::ColumnKind::Float ? t.asFloat(column, row)
                                                            : static_cast<double>(t.asInteger(column, row));
}

// Points of a curve table: y and p, or moment and EI, in pairs.
void appendPoints(Row& row, const GridTable* curve) {
    if (curve == nullptr) return;
    for (int k = 0; k < curve->rowCount(); ++k) {
        row.push_back(curve->asFloat(0, k));
        row.push_back(curve->asFloat(1, k));
    }
}

void setPoints(GridTable* curve, const Row& row, std::size_t first, std::string_view table) {
    if ((row.size() - first) % 2 != 0) throw ChangeError(std::string(table) + ": the points come in pairs");
    if (curve == nullptr) throw ChangeError(std::string(table) + ": the row holds no curve table");
    const int points = static_cast<int>((row.size() - first) / 2);
    curve->setRowCount(points);
    for (int k = 0; k < points; ++k) {
        curve->setFloat(0, k, row[first + 2 * static_cast<std::size_t>(k)]);
        curve->setFloat(1, k, row[first + 2 * static_cast<std::size_t>(k) + 1]);
    }
}

Rows readTable(const TProgramData& p, const TableLayout& layout) {
    Rows rows;
    if (!layout.inUse(p)) return rows;
    const GridTable& t = p.Tables().*layout.table;
    for (int r = 0; r < t.rowCount(); ++r) {
        Row row;
        switch (layout.kind) {
        case TableKind::Plain:
            for (const ColumnMap& c : layout.columns)
                row.push_back(toFile(c.conversion, t.units(), cellValue(t, c.column, r)));
            break;
        case TableKind::Layers: {
            const int type = t.asInteger(0, r);
            row = {static_cast<double>(type), toFile(Conversion::Depth, p.Units, t.asFloat(1, r))};
            const GridTable* parameters = t.asTable(2, r);
            const int columns = parameters != nullptr ? parameters->columnCount() : 0;
            for (int side = 0; side < 2; ++side) {
                for (int c = 0; c < columns; ++c) {
                    const double held = side < parameters->rowCount() ? parameters->asFloat(c, side) : 0.0;
                    row.push_back(soilToFile(p.Units, type, c, held));
                }
            }
            break;
        }
        case TableKind::PyCurves:
            row = {static_cast<double>(t.asInteger(0, r)), t.asFloat(2, r), t.asFloat(3, r)};
            appendPoints(row, t.asTable(1, r));
            break;
        case TableKind::EICurves:
            row = {static_cast<double>(t.asInteger(0, r)), static_cast<double>(t.asInteger(1, r))};
            appendPoints(row, t.asTable(2, r));
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void writeTable(TProgramData& p, const TableLayout& layout, const Rows& rows) {
    GridTable& t = p.Tables().*layout.table;
    const std::string name(layout.name);
    // Fresh rows: a soil type written into a row replaces its parameter table
    // only when the type changes.
    t.setRowCount(0);
    t.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < t.rowCount(); ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        const std::string where = name + " row " + std::to_string(r + 1);
        switch (layout.kind) {
        case TableKind::Plain:
            if (row.size() != layout.columns.size())
                throw ChangeError(where + " holds " + std::to_string(row.size()) + " values, not " +
                                  std::to_string(layout.columns.size()));
            for (std::size_t k = 0; k < row.size(); ++k) {
                const ColumnMap& c = layout.columns[k];
                setCell(t, c.column, r, toHeld(c.conversion, t.units(), row[k]));
            }
            break;
        case TableKind::Layers: {
            if (row.size() < 2) throw ChangeError(where + " needs a soil type and a depth");
            setCell(t, 0, r, row[0]);
            const int type = t.asInteger(0, r);
            t.setFloat(1, r, toHeld(Conversion::Depth, p.Units, row[1]));
            GridTable* parameters = t.asTable(2, r);
            const int columns = parameters != nullptr ? parameters->columnCount() : 0;
            if (row.size() != 2 + 2 * static_cast<std::size_t>(columns))
                throw ChangeError(where + ": soil type " + std::to_string(type) + " takes " +
                                  std::to_string(columns) + " values at the top and " +
                                  std::to_string(columns) + " at the bottom of the layer");
            for (int side = 0; side < 2; ++side)
                for (int c = 0; c < columns; ++c)
                    parameters->setFloat(
                        c, side,
                        soilToHeld(p.Units, type, c, row[2 + static_cast<std::size_t>(side * columns + c)]));
            break;
        }
        case TableKind::PyCurves:
            if (row.size() < 3) throw ChangeError(where + " needs a node and two multipliers");
            setCell(t, 0, r, row[0]);
            t.setFloat(2, r, row[1]);
            t.setFloat(3, r, row[2]);
            setPoints(t.asTable(1, r), row, 3, where);
            break;
        case TableKind::EICurves:
            if (row.size() < 2) throw ChangeError(where + " needs two nodes");
            setCell(t, 0, r, row[0]);
            setCell(t, 1, r, row[1]);
            setPoints(t.asTable(2, r), row, 2, where);
            break;
        }
    }
    if (layout.setUse != nullptr) layout.setUse(p, !rows.empty());
}

void setScalar(TProgramData& p, std::string_view name, double value) {
    if (const RealField* f = realField(name)) {
        p.*(f->member) = value;
        return;
    }
    if (name == "extra_option") {
        p.ExtraOption = integerOf(value, name);
    } else if (name == "earth_pressure") {
        setEarthPressure(p, integerOf(value, name));
    } else if (name == "generate_py") {
        p.GeneratePY = value != 0.0;
    } else if (name == "long_term") {
        p.LongTerm = value != 0.0;
    } else {
        throw ChangeError("no value named " + std::string(name) + " can be set");
    }
}

// Applies the changes to one block; returns the inputs that a new division
// could not keep exactly at their depths, one line each.
std::vector<std::string> apply(TProgramData& p, const BlockChanges& changes) {
    std::vector<std::string> notes;
    if (changes.title) p.SetTitle(*changes.title);
    if (changes.units) p.SetUnits(*changes.units);
    if (changes.increments || changes.incrementLength) {
        // Node-numbered inputs stay at their depths, as the program keeps
        // them when the division is changed in its dialog.
        data::DivisionChangeReport report =
            data::ApplyDivisionChange(p, changes.increments.value_or(p.Increments),
                                      changes.incrementLength.value_or(p.IncrementLength), true);
        // A table given anew in the same change is taken as it is given.
        std::erase_if(report.shifts, [&](const data::NodeShift& shift) {
            for (const auto& [name, rows] : changes.tables)
                if ((p.Tables().*tableLayout(name).table).caption() == shift.table) return true;
            return false;
        });
        notes = report.detailLines(p.Units);
    }
    for (const auto& [name, value] : changes.scalars) setScalar(p, name, value);
    for (const auto& [name, rows] : changes.tables) writeTable(p, tableLayout(name), rows);
    return notes;
}

// Projects of projects that are gone, kept for the next read: making the
// tables of a project costs more than reading a typical file into them, and
// a study makes three projects per variant. Reading starts with the state
// of a new project (NewProject), so a project taken from here holds nothing
// of its past.
class ProjectPool {
public:
    std::unique_ptr<TProgramData> take() {
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                std::unique_ptr<TProgramData> p = std::move(free_.back());
                free_.pop_back();
                return p;
            }
        }
        return std::make_unique<TProgramData>();
    }
    void give(std::unique_ptr<TProgramData> p) {
        const std::lock_guard lock(mutex_);
        if (free_.size() < kKept) free_.push_back(std::move(p));
    }

private:
    static constexpr std::size_t kKept = 64;
    std::mutex mutex_;
    std::vector<std::unique_ptr<TProgramData>> free_;
};

ProjectPool& pool() {
    // Never destroyed: projects may go back to it while the process ends.
    static ProjectPool* const p = new ProjectPool();
    return *p;
}

void recycle(std::vector<std::unique_ptr<TProgramData>>& blocks) {
    for (auto& b : blocks)
        if (b) pool().give(std::move(b));
    blocks.clear();
}

} // namespace

std::unique_ptr<TProgramData> takeProject() {
    return pool().take();
}

void giveProject(std::unique_ptr<TProgramData> project) {
    pool().give(std::move(project));
}

// ---------------------------------------------------------------------------

WallProject::~WallProject() {
    recycle(blocks_);
}

std::vector<std::unique_ptr<TProgramData>> WallProject::readBlocks(const std::string& text,
                                                                   DataFormat format) {
    std::vector<std::unique_ptr<TProgramData>> blocks;
    auto first = pool().take();
    if (data::FileResult r = first->ReadDataText(text, std::string(), format); !r)
        throw ReadFailure(r.message);
    const int stages = first->StageCount;
    if (stages <= 1) {
        blocks.push_back(std::move(first));
        return blocks;
    }
    std::vector<std::string> pieces = first->StageBlocks(text);
    if (format != DataFormat::Format2013) {
        // An old staged file is brought to the current format as the program
        // opens it: each stage read by the old rules over the state the
        // previous one left, and written again.
        for (int k = 1; k <= stages; ++k) {
            first->CurrentStage = k;
            first->CurrentFormat = false;
            const data::FileResult r = first->ReadStageText(pieces[static_cast<std::size_t>(k - 1)]);
            first->CurrentFormat = true;
            first->StageCount = stages;
            if (!r) throw ReadFailure(r.message);
            pieces[static_cast<std::size_t>(k - 1)] = first->StageBlockText();
        }
        std::string converted;
        for (const std::string& piece : pieces) converted += piece;
        pool().give(std::move(first));
        return readBlocks(converted, DataFormat::Format2013);
    }
    // Stage k as the program holds it after changing from stage 1 to it: the
    // file read (stage 1 in memory), then stage k's block read over it.
    for (int k = 1; k <= stages; ++k) {
        std::unique_ptr<TProgramData> block;
        if (k == 1) {
            block = std::move(first);
        } else {
            block = pool().take();
            block->ReadDataText(text, std::string(), format);
            if (data::FileResult r = block->ReadStageText(pieces[static_cast<std::size_t>(k - 1)]); !r)
                throw ReadFailure(r.message);
        }
        block->StageCount = stages;
        block->CurrentStage = k;
        block->LongTerm = false;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::string WallProject::assemble(const std::vector<std::unique_ptr<TProgramData>>& blocks) {
    if (blocks.size() == 1) {
        blocks.front()->StageCount = 1;
        blocks.front()->CurrentStage = 1;
        return blocks.front()->DataFileText();
    }
    // A staged file is its stage blocks one after the other, as the program
    // assembles it from the stage files.
    std::string text;
    const int stages = static_cast<int>(blocks.size());
    for (int k = 1; k <= stages; ++k) {
        TProgramData& b = *blocks[static_cast<std::size_t>(k - 1)];
        b.StageCount = stages;
        b.CurrentStage = k;
        b.LongTerm = false;
        text += b.StageBlockText();
    }
    return text;
}

std::shared_ptr<const WallProject>
WallProject::fromBlocks(std::vector<std::unique_ptr<TProgramData>> blocks) {
    std::shared_ptr<WallProject> project(new WallProject());
    project->text_ = assemble(blocks);
    recycle(blocks);
    // Read back, so that the project shows what a fresh read of its file
    // shows (the writer empties the tables of options that are off, the
    // reader gives every table its minimum rows, values keep 8 digits).
    project->blocks_ = readBlocks(project->text_, DataFormat::Format2013);
    return project;
}

std::shared_ptr<const WallProject> WallProject::read(std::string text, DataFormat format) {
    std::vector<std::unique_ptr<TProgramData>> blocks = readBlocks(text, format);
    std::string written = assemble(blocks);
    if (written == text && format == DataFormat::Format2013) {
        // Already the program's own file: the blocks read hold it.
        std::shared_ptr<WallProject> project(new WallProject());
        project->text_ = std::move(written);
        project->blocks_ = std::move(blocks);
        return project;
    }
    return fromBlocks(std::move(blocks));
}

std::shared_ptr<const WallProject>
WallProject::staged(const std::vector<std::shared_ptr<const WallProject>>& stages) {
    if (stages.size() < 2 || stages.size() > static_cast<std::size_t>(data::kMaxStages))
        throw ChangeError("a staged project has 2 to " + std::to_string(data::kMaxStages) + " stages, not " +
                          std::to_string(stages.size()));
    std::vector<std::unique_ptr<TProgramData>> blocks;
    for (const auto& stage : stages) {
        if (stage->stageCount() != 1) throw ChangeError("a stage must be a wall without stages of its own");
        if (stage->block(0).LongTerm) throw ChangeError("a stage cannot hold a long-term analysis");
        if (stage->units(0) != stages.front()->units(0))
            throw ChangeError("the stages of a project share one unit system");
        blocks.push_back(std::move(readBlocks(stage->text_, DataFormat::Format2013).front()));
    }
    for (auto& b : blocks) b->SetTitle(stages.front()->title());
    return fromBlocks(std::move(blocks));
}

std::shared_ptr<const WallProject> WallProject::stage(int index) const {
    std::vector<std::unique_ptr<TProgramData>> blocks = readBlocks(text_, DataFormat::Format2013);
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size())
        throw ChangeError("no stage " + std::to_string(index + 1));
    std::vector<std::unique_ptr<TProgramData>> one;
    one.push_back(std::move(blocks[static_cast<std::size_t>(index)]));
    recycle(blocks);
    one.front()->StageCount = 1;
    return fromBlocks(std::move(one));
}

std::shared_ptr<const WallProject> WallProject::changed(const std::vector<BlockChanges>& changes,
                                                        std::vector<std::string>* notes) const {
    if (changes.size() != blocks_.size())
        throw ChangeError("one set of changes per stage is needed: " + std::to_string(blocks_.size()));
    std::vector<std::unique_ptr<TProgramData>> blocks = readBlocks(text_, DataFormat::Format2013);
    try {
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            for (const std::string& note : apply(*blocks[b], changes[b])) {
                if (notes == nullptr) continue;
                notes->push_back(blocks.size() > 1 ? "Stage " + std::to_string(b + 1) + ": " + note : note);
            }
        }
    } catch (const data::TableError& e) {
        throw ChangeError(e.what());
    }
    return fromBlocks(std::move(blocks));
}

const TProgramData& WallProject::block(int b) const {
    if (b < 0 || static_cast<std::size_t>(b) >= blocks_.size())
        throw ChangeError("no stage " + std::to_string(b + 1));
    return *blocks_[static_cast<std::size_t>(b)];
}

const std::string& WallProject::title() const {
    return blocks_.front()->Title;
}

int WallProject::units(int b) const {
    return block(b).Units;
}

double WallProject::scalar(int b, std::string_view name) const {
    const TProgramData& p = block(b);
    if (const RealField* f = realField(name)) return p.*(f->member);
    if (name == "increments") return p.Increments;
    if (name == "extra_option") return p.ExtraOption;
    if (name == "earth_pressure") return p.EarthPressureOption;
    if (name == "generate_py") return p.PYOption == 2 ? 1.0 : 0.0;
    if (name == "long_term") return p.LongTerm ? 1.0 : 0.0;
    if (name == "units") return p.Units;
    throw ChangeError("no value named " + std::string(name));
}

Rows WallProject::table(int b, std::string_view name) const {
    return readTable(block(b), tableLayout(name));
}

std::vector<std::string> WallProject::scalarNames() {
    std::vector<std::string> names{"units", "increments"};
    for (const RealField& f : kRealFields) names.emplace_back(f.name);
    for (const char* n : {"extra_option", "earth_pressure", "generate_py", "long_term"})
        names.emplace_back(n);
    return names;
}

std::vector<std::string> WallProject::tableNames() {
    std::vector<std::string> names;
    for (const TableLayout& s : tableLayouts()) names.emplace_back(s.name);
    return names;
}

std::pair<int, int> WallProject::tableRowLimits(std::string_view name) {
    const auto limits = [](const data::TableDefinition& d) { return std::pair{d.minRows, d.maxRows}; };
    if (name == "py_curve_points") return limits(data::PYCurve2Definition());
    if (name == "ei_curve_points") return limits(data::Rows2Definition());
    const TableLayout& layout = tableLayout(name);
    // The tables of a fresh project carry the program's definitions.
    static const TProgramData fresh;
    const GridTable& t = fresh.Tables().*layout.table;
    return {t.minRows(), t.maxRows()};
}

} // namespace kelda::python
