/*
 * Turns solved run summaries into text: unit captions picked by a problem's units code, numbers in
 * their shortest exact form, result-set captions and file stems, a CSV table of station results
 * and a one-line problem summary. The CSV header and the summary line both take their captions
 * from ResultUnitNames, so a problem's units code decides every unit they print.
 */
#include "kelda/results/result_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace kelda::results {

UnitNames ResultUnitNames(int units) {
    // Codes 1 and 2 get named units; any other code, 0 included, falls back to the generic L and F
    // captions.
    if (units == 1) return {"in", "lb", "lb-in", "lb-in^2", "lb/in"};
    if (units == 2) return {"m", "kN", "kN-m", "kN-m^2", "kN/m"};
    return {"L", "F", "F-L", "F-L^2", "F/L"};
}

std::string ShortestNumber(double value) {
    std::array<char, 32> buffer{};
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // e.g. 0.1 gives "0.1"; 32 characters hold any such text.
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), r.ptr);
}

std::vector<std::string> ResultSetNames(const RunSummary& summary) {
    std::vector<std::string> names;
    const auto& problems = summary.problems;
    for (const ProblemSummary& p : problems) {
        // Example: a single one-stage problem numbered 1 gives "Results"; two one-stage problems
        // give "Short-Term" and "Long-Term" (any number but 1 is Long-Term); a staged problem is
        // "Stage N" whatever the others are.
        if (p.stageCount >= 2) {
            names.push_back("Stage " + std::to_string(p.number));
        } else if (problems.size() >= 2 || p.number >= 2) {
            names.emplace_back(p.number == 1 ? "Short-Term" : "Long-Term");
        } else {
            names.emplace_back("Results");
        }
    }
    return names;
}

std::string ResultSetFileStem(const std::string& stem, const std::string& setName) {
    std::string name = setName;
    // Example: stem "wall" with "Short-Term" gives "wall_short-term", and "Stage 2" gives
    // "wall_stage-2".
    for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return stem + "_" + name;
}

std::string StationCsvText(const ProblemSummary& p) {
    const UnitNames u = ResultUnitNames(p.units);
    std::string rows = std::string("station,depth (") + u.length + "),deflection (" + u.length +
                       "),slope (rad),moment (" + u.moment + "),shear (" + u.force + "),soil reaction (" +
                       u.force + " per station),EI (" + u.rigidity + ")\n";
    // 160 bytes per station is only an estimate to save regrowing; longer rows still append
    // correctly.
    rows.reserve(rows.size() + p.stations.size() * 160);
    for (const StationResult& r : p.stations) {
        rows += std::to_string(r.station) + ',' + ShortestNumber(r.depth) + ',' +
                ShortestNumber(r.deflection) + ',' + ShortestNumber(r.slope) + ',' +
                ShortestNumber(r.moment) + ',' + ShortestNumber(r.shear) + ',' + ShortestNumber(r.reaction) +
                ',' + ShortestNumber(r.ei) + '\n';
    }
    return rows;
}

std::string ProblemLine(const ProblemSummary& p) {
    const UnitNames u = ResultUnitNames(p.units);
    char line[256];
    // snprintf cuts this part off at 255 characters; the warnings appended after it are not cut.
    std::snprintf(line, sizeof line,
                  "problem %d: %d iterations, top deflection %.4g %s, largest moment %.4g %s at %.4g %s",
                  p.number, p.iterations, p.topDeflection, u.length, p.maxMoment, u.moment, p.maxMomentDepth,
                  u.length);
    std::string out = line;
    for (const std::string& w : p.warnings) out += "; " + w;
    return out;
}

} // namespace kelda::results
