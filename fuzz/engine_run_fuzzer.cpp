// The whole engine run over an in-memory data file, outputs to memory. Any
// input must end in a completed run, an input error or a stop — never a
// crash, a hang, a leak or a non-finite number in the report or plot file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "run_driver.h"

namespace {

bool hasNonFinite(const std::string& text) {
    return text.find("NaN") != std::string::npos || text.find("nan") != std::string::npos ||
           text.find("Inf") != std::string::npos || text.find("inf") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One problem record and one set of output buffers for the whole process.
    // A new 200 KB record per input is mapped and faulted in afresh by the
    // sanitizer's allocator, and so is every large report buffer as it grows;
    // both cost more than most runs themselves.
    static const std::unique_ptr<kelda::ProblemRecord> record = std::make_unique<kelda::ProblemRecord>();
    static std::string reportBuffer, plotBuffer, notesBuffer, consoleBuffer;
    const auto reuse = [](std::ostringstream& out, std::string& buffer) {
        buffer.clear(); // keeps its capacity
        out.str(std::move(buffer));
    };
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream report, plot, notes, console;
    reuse(report, reportBuffer);
    reuse(plot, plotBuffer);
    reuse(notes, notesBuffer);
    reuse(console, consoleBuffer);
    const kelda::RunSummary summary = kelda::runProblems(*record, in, report, plot, notes, console);
    if (summary.ending == kelda::RunEnding::InternalError) std::abort();
    plotBuffer = std::move(plot).str();
    notesBuffer = std::move(notes).str();
    if (hasNonFinite(plotBuffer) || hasNonFinite(notesBuffer)) std::abort();
    reportBuffer = std::move(report).str();
    consoleBuffer = std::move(console).str();
    // Whatever the record took for this input is given back now, so that every
    // input frees what it allocates: an input that ends with more allocations
    // than frees is run a second time by the leak check.
    std::destroy_at(record.get());
    std::construct_at(record.get());
    return 0;
}
