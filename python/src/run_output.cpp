/*
 * Turns one engine run into a RunOutput of plain vectors and strings for Python, and gives that
 * output a byte form to send between processes. runText feeds the data text to runAnalysis, copies
 * each solved problem's stations, pressures and p-y curves into column vectors, names each problem
 * from a RunLayout, and adds an error problem when the run ended early. Writer and Reader handle
 * the byte form field by field, and writeRun and deserialize must keep the same order. A Counter
 * pass sizes the output before a Filler pass writes it, so a run is copied once. A packed block
 * holds a run count and then, for each run, its byte length and its bytes.
 */
#include "run_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "kelda/data/program_data.h"
#include "kelda/engine.h"
#include "wall_project.h"

namespace kelda::python {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The data text read in place, without a copy.
class TextBuffer : public std::streambuf {
public:
    // The get area spans the whole text, so the istream reads straight from the caller's memory;
    // the text must outlive the stream.
    explicit TextBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// An output that keeps nothing: the report and plot data of a run whose
// texts are not wanted are formatted into one small buffer, over and over.
class DiscardBuffer : public std::streambuf {
public:
    DiscardBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    // Reached when the 4096-byte buffer fills: the put pointer goes back to the start, dropping
    // what was written, and a non-eof result tells the stream the write succeeded.
    int overflow(int c) override {
        setp(buffer_, buffer_ + sizeof buffer_);
        return traits_type::not_eof(c);
    }
    // Bulk writes are reported as fully written without being copied anywhere.
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }

private:
    char buffer_[4096];
};

// With a known layout, a staged project with stageCount 3 names index 1 "Stage 2", and a long-term
// project names index 0 "Short-Term" and index 1 "Long-Term". Without a layout, two solved
// problems, or an error problem at number 2 after one solved, also give Short-Term and Long-Term.
std::string problemName(const RunLayout& layout, int index, const RunSummary& summary) {
    const int number = index + 1;
    if (layout.known) {
        if (layout.stageCount >= 2) return "Stage " + std::to_string(number);
        if (layout.longTerm) return number == 1 ? "Short-Term" : "Long-Term";
        return "Results";
    }
    // Without the layout, the engine's own count of stages tells.
    const auto& problems = summary.problems;
    if (!problems.empty() && problems.front().stageCount >= 2) return "Stage " + std::to_string(number);
    if (problems.size() >= 2 || number >= 2) return number == 1 ? "Short-Term" : "Long-Term";
    return "Results";
}

int expectedProblems(const RunLayout& layout) {
    // An unknown layout gives no upper bound, so runText appends an error problem after any run
    // that does not complete.
    if (!layout.known) return std::numeric_limits<int>::max();
    if (layout.stageCount >= 2) return layout.stageCount;
    return layout.longTerm ? 2 : 1;
}

// The station of largest magnitude, the first one from the top on a tie.
void largest(const std::vector<double>& values, const std::vector<double>& depth, double& value, double& at) {
    // NaN marks that no station has been seen yet, so the first value is taken whatever its size;
    // with no values, both outputs stay NaN.
    value = kNaN;
    at = kNaN;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The strict comparison keeps the earlier station on a tie: for values {2, -5, 5} the
        // result is -5 at depth[1]. The sign is kept, and depth must be at least as long as
        // values.
        if (std::isnan(value) || std::fabs(values[i]) > std::fabs(value)) {
            value = values[i];
            at = depth[i];
        }
    }
}

ProblemOutput problemOutput(const ProblemSummary& p) {
    ProblemOutput out;
    out.number = p.number;
    out.units = p.units;
    out.iterations = p.iterations;
    out.warnings = p.warnings;
    // A problem with any warning ends as "warning", and the message holds every warning, one per
    // line in order.
    out.ending = p.warnings.empty() ? "completed" : "warning";
    for (const std::string& w : p.warnings) out.message += (out.message.empty() ? "" : "\n") + w;

    const std::size_t n = p.stations.size();
    for (auto* v : {&out.depth, &out.deflection, &out.slope, &out.moment, &out.shear, &out.reaction, &out.ei})
        v->reserve(n);
    out.station.reserve(n);
    for (const StationResult& s : p.stations) {
        out.station.push_back(s.station);
        out.depth.push_back(s.depth);
        out.deflection.push_back(s.deflection);
        out.slope.push_back(s.slope);
        out.moment.push_back(s.moment);
        out.shear.push_back(s.shear);
        out.reaction.push_back(s.reaction);
        out.ei.push_back(s.ei);
    }
    for (const PressurePoint& e : p.earthPressure) {
        out.pressureDepth.push_back(e.depth);
        out.pressureTotal.push_back(e.total);
        out.pressureWithoutSurcharge.push_back(e.withoutSurcharge);
        out.pressureSurcharge.push_back(e.surcharge);
    }
    // curveStart holds offsets into the flat curveY and curveP arrays, so curve i spans
    // [curveStart[i], curveStart[i+1]). Two curves of 3 and 4 points give {0, 3, 7}.
    out.curveStart.push_back(0);
    for (const StationPyCurve& c : p.pyCurvesUsed) {
        out.curveStation.push_back(c.station);
        out.curveDepth.push_back(c.depth);
        out.curveY.insert(out.curveY.end(), c.y.begin(), c.y.end());
        out.curveP.insert(out.curveP.end(), c.p.begin(), c.p.end());
        out.curveStart.push_back(static_cast<std::int64_t>(out.curveY.size()));
    }

    ProblemSummaryValues& s = out.summary;
    // topDeflection is the first station's deflection, or NaN when there are no stations.
    s.topDeflection = n > 0 ? out.deflection.front() : kNaN;
    largest(out.deflection, out.depth, s.maxDeflection, s.maxDeflectionDepth);
    largest(out.moment, out.depth, s.maxMoment, s.maxMomentDepth);
    largest(out.shear, out.depth, s.maxShear, s.maxShearDepth);
    return out;
}

ProblemOutput errorProblem(int number, int units, std::string message) {
    ProblemOutput out;
    out.number = number;
    out.units = units;
    out.ending = "error";
    out.message = std::move(message);
    // An error problem has no stations or curves, yet curveStart still holds its leading 0, which
    // deserialize requires.
    out.curveStart.push_back(0);
    out.summary = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    return out;
}

// The text of a soil routine's stop: the warnings it wrote to the console
// (each once; some are written twice), then the stop line. The console also
// carries the soil table's heading of every run, which is left out. Where a
// stop has no warning of its own, the stop line says what it means.
std::string stopMessage(const std::string& console, const std::string& stopCode) {
    std::vector<std::string> warnings;
    std::string current;
    // Closes the warning being gathered, keeping it only when it is non-empty and not already
    // kept, so a warning printed twice appears once.
    const auto finish = [&] {
        if (!current.empty() && std::find(warnings.begin(), warnings.end(), current) == warnings.end())
            warnings.push_back(current);
        current.clear();
    };
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) {
            finish();
            continue;
        }
        // Each line is trimmed of spaces, tabs and carriage returns at both ends before it is
        // tested.
        const std::string text = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        // A line containing WARNING starts a new warning. Later non-blank lines join it until a
        // blank line or the next WARNING. Lines before the first warning, such as the soil table
        // heading, are dropped. Console "WARNING A / x / blank / WARNING A / x" with stop code 3
        // gives "WARNING A\nx\nSTOP 3".
        if (text.find("WARNING") != std::string::npos) {
            finish();
            current = text;
        } else if (!current.empty()) {
            current += "\n" + text;
        }
    }
    finish();
    std::string message;
    for (const std::string& w : warnings) message += w + "\n";
    message += stopCode.empty() ? "STOP" : "STOP " + stopCode;
    // The meanings of codes 1, 2 and 4 are added only when the console held no warning to explain
    // the stop.
    if (warnings.empty()) {
        if (stopCode == "1") message += " -- NO SOIL LAYER REACHES THE EXCAVATION LEVEL";
        if (stopCode == "2") message += " -- MORE THAN 20 WORKING SOIL LAYERS WOULD BE NEEDED";
        if (stopCode == "4") message += " -- A DEPTH LIES BELOW THE UNIT WEIGHTS OF THE SOIL LAYERS";
    }
    return message;
}

std::string endingMessage(const RunSummary& summary, const std::string& console) {
    // A completed run has no message. Any ending other than Completed or Stopped uses the engine's
    // own message, or a fixed text when that message is empty.
    switch (summary.ending) {
    case RunEnding::Completed:
        return {};
    case RunEnding::Stopped:
        return stopMessage(console, summary.stopCode);
    default:
        return summary.message.empty() ? "THE ANALYSIS ENDED IN AN ERROR" : summary.message;
    }
}

// ---- the byte form of a run

constexpr std::uint32_t kMagic = 0x4b4c5232; // "KLR2"

// Writes the byte form into a sink: a counter first, for the size, then
// the buffer itself, so that a run is copied once.
template <typename Sink> class Writer {
public:
    // Each value is copied as its bytes in memory, so the byte form has the host's byte order and
    // double layout, and Reader must use the same.
    explicit Writer(Sink& sink) : sink_(sink) {}
    void u32(std::uint32_t v) { sink_.raw(&v, sizeof v); }
    void i32(std::int32_t v) { sink_.raw(&v, sizeof v); }
    void f64(double v) { sink_.raw(&v, sizeof v); }
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        sink_.raw(s.data(), s.size());
    }
    // An array is stored as a 32-bit element count followed by its raw elements; text and texts
    // use the same count-then-content pattern.
    template <typename T> void array(const std::vector<T>& v) {
        u32(static_cast<std::uint32_t>(v.size()));
        sink_.raw(v.data(), v.size() * sizeof(T));
    }
    void texts(const std::vector<std::string>& v) {
        u32(static_cast<std::uint32_t>(v.size()));
        for (const std::string& s : v) text(s);
    }

private:
    Sink& sink_;
};

struct Counter {
    std::size_t size = 0;
    // Adds up byte lengths without storing anything, so that serializedSize can run writeRun once
    // just to measure.
    void raw(const void*, std::size_t n) { size += n; }
};

struct Filler {
    char* at;
    void raw(const void* p, std::size_t n) {
        // The caller must have made room for the bytes in advance. Empty vectors are skipped,
        // because their data() may be null and memcpy needs a valid pointer.
        if (n > 0) std::memcpy(at, p, n);
        at += n;
    }
};

// The field order here is the byte form itself. deserialize reads the fields back in exactly this
// order, so any field added, removed or moved must change in both places.
template <typename Sink> void writeRun(Writer<Sink>& w, const RunOutput& run) {
    w.u32(kMagic);
    w.text(run.ending);
    w.text(run.message);
    w.u32(run.inputError ? 1 : 0);
    w.u32(run.pyCurves ? 1 : 0);
    w.text(run.report);
    w.text(run.plot);
    w.text(run.notes);
    w.text(run.console);
    w.u32(static_cast<std::uint32_t>(run.problems.size()));
    for (const ProblemOutput& p : run.problems) {
        w.text(p.name);
        w.i32(p.number);
        w.i32(p.units);
        w.i32(p.iterations);
        w.text(p.ending);
        w.text(p.message);
        w.texts(p.warnings);
        w.text(p.stopCode);
        w.array(p.station);
        // The eleven double columns are written in this fixed order, and deserialize reads its
        // list back in the same order.
        for (const auto* v :
             {&p.depth, &p.deflection, &p.slope, &p.moment, &p.shear, &p.reaction, &p.ei, &p.pressureDepth,
              &p.pressureTotal, &p.pressureWithoutSurcharge, &p.pressureSurcharge})
            w.array(*v);
        w.array(p.curveStation);
        w.array(p.curveDepth);
        w.array(p.curveStart);
        w.array(p.curveY);
        w.array(p.curveP);
        const ProblemSummaryValues& s = p.summary;
        for (const double v : {s.topDeflection, s.maxDeflection, s.maxDeflectionDepth, s.maxMoment,
                               s.maxMomentDepth, s.maxShear, s.maxShearDepth})
            w.f64(v);
    }
}

std::size_t serializedSize(const RunOutput& run) {
    Counter counter;
    Writer<Counter> w(counter);
    writeRun(w, run);
    return counter.size;
}

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint32_t u32() { return value<std::uint32_t>(); }
    std::int32_t i32() { return value<std::int32_t>(); }
    double f64() { return value<double>(); }
    std::string text() { return std::string(bytes()); }
    std::string_view bytes() {
        const std::size_t n = u32();
        return take(n);
    }
    template <typename T> std::vector<T> array() {
        const std::size_t n = u32();
        // A count is checked against the bytes left before the vector is allocated, so a corrupt
        // count fails instead of allocating far more memory than the input holds.
        if (n > (in_.size() - at_) / sizeof(T)) fail();
        std::vector<T> v(n);
        if (n > 0) std::memcpy(v.data(), take(n * sizeof(T)).data(), n * sizeof(T));
        return v;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> v(u32());
        for (std::string& s : v) s = text();
        return v;
    }
    bool atEnd() const { return at_ == in_.size(); }

private:
    [[noreturn]] static void fail() { throw std::invalid_argument("not the bytes of a kelda run"); }
    std::string_view take(std::size_t n) {
        // The check is written as a subtraction of what remains rather than as at_ + n, so that a
        // huge n cannot wrap around and pass.
        if (n > in_.size() - at_) fail();
        const std::string_view part = in_.substr(at_, n);
        at_ += n;
        return part;
    }
    template <typename T> T value() {
        T v;
        std::memcpy(&v, take(sizeof v).data(), sizeof v);
        return v;
    }
    std::string_view in_;
    std::size_t at_ = 0;
};

} // namespace

RunLayout layoutOf(const WallProject& project) {
    RunLayout layout;
    layout.known = true;
    layout.stageCount = project.stageCount();
    // Only a single-stage project can be long-term, and only when block 0's long_term value is
    // nonzero.
    layout.longTerm = project.stageCount() == 1 && project.scalar(0, "long_term") != 0.0;
    return layout;
}

RunLayout layoutOfText(const std::string& text) {
    // The program's reader keeps what it read up to a fault: the stage count
    // of the control line and, past the first block, the end line.
    std::unique_ptr<data::TProgramData> project = takeProject();
    // The project object comes from takeProject and goes back through giveProject afterwards. The
    // text is always read as Format2013, whatever format it was first read in.
    const data::FileResult r = project->ReadDataText(text, std::string(), data::DataFormat::Format2013);
    RunLayout layout;
    // A failed read still gives a known layout if the partial read had already found several
    // stages or a long-term flag; otherwise the layout is unknown.
    layout.known = r.ok || project->StageCount > 1 || project->LongTerm;
    layout.stageCount = project->StageCount;
    layout.longTerm = project->LongTerm;
    giveProject(std::move(project));
    return layout;
}

RunOutput runText(std::string_view text, const RunLayout& layout, const RunOptions& options) {
    TextBuffer in(text);
    std::istream data(&in);
    DiscardBuffer discard;
    std::ostringstream report, plot, notes, console;
    std::ostream discarded(&discard);
    SummaryOptions gather;
    gather.pyCurvesUsed = options.pyCurves;
    // When texts are not wanted, the report, plot and notes streams all go to the discard buffer.
    // The console is always kept, because stopMessage and out.console use it.
    const RunSummary summary = options.texts
                                   ? runAnalysis(data, report, plot, notes, console, gather)
                                   : runAnalysis(data, discarded, discarded, discarded, console, gather);

    RunOutput out;
    out.pyCurves = options.pyCurves;
    out.console = console.str();
    if (options.texts) {
        out.report = report.str();
        out.plot = plot.str();
        out.notes = notes.str();
    }
    const int solved = static_cast<int>(summary.problems.size());
    for (int i = 0; i < solved; ++i) {
        out.problems.push_back(problemOutput(summary.problems[static_cast<std::size_t>(i)]));
        out.problems.back().name = problemName(layout, i, summary);
    }
    // A run that did not complete ends as "error" whatever its problems say. The error problem
    // takes its units from the last solved problem, or 0 when none was solved.
    if (summary.ending != RunEnding::Completed) {
        out.message = endingMessage(summary, out.console);
        out.inputError = summary.ending == RunEnding::InputError;
        // The problem the run ended in, when the data file has one more.
        if (solved < expectedProblems(layout)) {
            const int units = solved > 0 ? summary.problems.back().units : 0;
            out.problems.push_back(errorProblem(solved + 1, units, out.message));
            out.problems.back().name = problemName(layout, solved, summary);
            out.problems.back().stopCode = summary.stopCode;
        }
        out.ending = "error";
    } else {
        // A completed run becomes "warning" if any problem warns; otherwise out.ending keeps the
        // value RunOutput starts with.
        for (const ProblemOutput& p : out.problems)
            if (p.ending == "warning") out.ending = "warning";
    }
    return out;
}

std::string RunOutput::serialize() const {
    // The string is sized by a counting pass first, and the filling pass then writes into it in
    // place, with no growth or reallocation.
    std::string bytes(serializedSize(*this), '\0');
    Filler filler{bytes.data()};
    Writer<Filler> w(filler);
    writeRun(w, *this);
    return bytes;
}

RunOutput RunOutput::deserialize(std::string_view bytes) {
    Reader r(bytes);
    // The tag is checked first, so that bytes of some other kind fail at once instead of partway
    // through the fields.
    if (r.u32() != kMagic) throw std::invalid_argument("not the bytes of a kelda run");
    RunOutput out;
    out.ending = r.text();
    out.message = r.text();
    out.inputError = r.u32() != 0;
    out.pyCurves = r.u32() != 0;
    out.report = r.text();
    out.plot = r.text();
    out.notes = r.text();
    out.console = r.text();
    const std::uint32_t count = r.u32();
    for (std::uint32_t i = 0; i < count; ++i) {
        ProblemOutput p;
        p.name = r.text();
        p.number = r.i32();
        p.units = r.i32();
        p.iterations = r.i32();
        p.ending = r.text();
        p.message = r.text();
        p.warnings = r.texts();
        p.stopCode = r.text();
        p.station = r.array<std::int32_t>();
        for (auto* v :
             {&p.depth, &p.deflection, &p.slope, &p.moment, &p.shear, &p.reaction, &p.ei, &p.pressureDepth,
              &p.pressureTotal, &p.pressureWithoutSurcharge, &p.pressureSurcharge})
            *v = r.array<double>();
        p.curveStation = r.array<std::int32_t>();
        p.curveDepth = r.array<double>();
        p.curveStart = r.array<std::int64_t>();
        p.curveY = r.array<double>();
        p.curveP = r.array<double>();
        ProblemSummaryValues& s = p.summary;
        for (double* v : {&s.topDeflection, &s.maxDeflection, &s.maxDeflectionDepth, &s.maxMoment,
                          &s.maxMomentDepth, &s.maxShear, &s.maxShearDepth})
            *v = r.f64();
        const std::size_t n = p.station.size();
        // The column lengths must agree, and curveStart must run from 0 to curveY's length with
        // one entry per curve plus one. The && chain checks curveStart's size before calling
        // front(), so front() is never called on an empty vector.
        const bool consistent = p.depth.size() == n && p.deflection.size() == n && p.slope.size() == n &&
                                p.moment.size() == n && p.shear.size() == n && p.reaction.size() == n &&
                                p.ei.size() == n && p.pressureTotal.size() == p.pressureDepth.size() &&
                                p.pressureWithoutSurcharge.size() == p.pressureDepth.size() &&
                                p.pressureSurcharge.size() == p.pressureDepth.size() &&
                                p.curveDepth.size() == p.curveStation.size() &&
                                p.curveStart.size() == p.curveStation.size() + 1 &&
                                p.curveY.size() == p.curveP.size() && p.curveStart.front() == 0 &&
                                p.curveStart.back() == static_cast<std::int64_t>(p.curveY.size());
        if (!consistent) throw std::invalid_argument("not the bytes of a kelda run");
        out.problems.push_back(std::move(p));
    }
    // Any bytes left after the last problem also mean the input is not a run.
    if (!r.atEnd()) throw std::invalid_argument("not the bytes of a kelda run");
    return out;
}

} // namespace kelda::python

namespace kelda::python {

std::size_t packedSize(const std::vector<std::shared_ptr<RunOutput>>& runs) {
    // The size counts 4 bytes for the run count, then 4 bytes of length plus the body for each
    // run. Two runs of 100 and 60 bytes give 4 + 104 + 64 = 172.
    std::size_t size = sizeof(std::uint32_t);
    for (const auto& run : runs) size += sizeof(std::uint32_t) + serializedSize(*run);
    return size;
}

// buffer must hold at least packedSize(runs) bytes. Each run is measured once for its length
// prefix and then written, so every run goes through writeRun twice.
void packInto(const std::vector<std::shared_ptr<RunOutput>>& runs, char* buffer) {
    Filler filler{buffer};
    Writer<Filler> w(filler);
    w.u32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& run : runs) {
        w.u32(static_cast<std::uint32_t>(serializedSize(*run)));
        writeRun(w, *run);
    }
}

void appendPacked(std::string& packed, const RunOutput& run) {
    // The first append writes a zero run count at the front. Each append then raises that count in
    // place, so the block is a valid pack after every call.
    if (packed.empty()) packed.assign(sizeof(std::uint32_t), '\0');
    const std::size_t size = serializedSize(run);
    const std::size_t at = packed.size();
    // Filler is given a position only after resize, because resize may move the string's storage.
    packed.resize(at + sizeof(std::uint32_t) + size);
    Filler filler{packed.data() + at};
    Writer<Filler> w(filler);
    w.u32(static_cast<std::uint32_t>(size));
    writeRun(w, run);
    std::uint32_t count = 0;
    std::memcpy(&count, packed.data(), sizeof count);
    ++count;
    std::memcpy(packed.data(), &count, sizeof count);
}

std::vector<std::shared_ptr<RunOutput>> unpackRuns(std::string_view packed) {
    Reader r(packed);
    // The leading count sets how many runs are read. r.bytes() reads each run's length prefix and
    // its slice, so each run is checked against exactly its own bytes.
    std::vector<std::shared_ptr<RunOutput>> runs(r.u32());
    for (auto& run : runs) run = std::make_shared<RunOutput>(RunOutput::deserialize(r.bytes()));
    if (!r.atEnd()) throw std::invalid_argument("not the bytes of kelda runs");
    return runs;
}

} // namespace kelda::python
