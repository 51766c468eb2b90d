/*
 * Scans the text of a KELDA report line by line and builds a ReportOutline with one problem per
 * program header. Each problem records its heading kind, stage number, results line, iteration
 * count, framed warnings and number of station rows. A small state machine in OutlineReport moves
 * from the header through the version line and heading into the results head and table, then back
 * to echo. Scanning stops at the END OF ANALYSIS line, and if the last text written before it was
 * not a table row, that block becomes the error.
 */
#include "kelda/results/report_outline.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kelda::results {

namespace {

constexpr std::string_view kProgramHeader = " KELDA - A PROGRAM FOR THE ANALYSIS OF";
constexpr std::string_view kVersion = " VERSION ";
constexpr std::string_view kResults = "     RESULTS -- ITERATION";
constexpr std::string_view kWarning = "     *****";
constexpr std::string_view kTableRule = "   ------";
constexpr std::string_view kEndOfAnalysis = "END OF ANALYSIS";

// An empty line counts as blank, since all_of holds on an empty range.
bool isBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits on spaces, tabs and carriage returns without making empty words, so "  12  3.5" gives two
// words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// True only when the whole word parses as an int: "12" passes, while "12.5", "-" and values
// outside int range fail.
bool isInteger(std::string_view word) {
    int value = 0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), value);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Callers pass a line that starts with the prefix, and only its length is skipped. The first word
// after it is read as an int, leaving 0 when there is no word or it does not parse.
int integerAfter(std::string_view line, std::string_view prefix) {
    const std::vector<std::string_view> w = words(line.substr(prefix.size()));
    int value = 0;
    if (!w.empty()) std::from_chars(w.front().data(), w.front().data() + w.front().size(), value);
    return value;
}

// A row of the results table: the station, then seven numbers (or the
// asterisks of a number too large for its field).
bool isStationRow(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    return w.size() == 8 && isInteger(w.front());
}

// The warning's words without the asterisks that frame it and mark the count.
std::string warningText(std::string_view line) {
    std::string text;
    for (std::string_view word : words(line)) {
        // Words made only of asterisks are dropped, so "***** NO CONVERGENCE *****" gives "NO
        // CONVERGENCE".
        if (std::all_of(word.begin(), word.end(), [](char c) { return c == '*'; })) continue;
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// Text after the last newline forms a final line, but a trailing newline adds no empty line, so
// "a\nb\n" gives two lines.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

enum class State { Echo, AwaitingVersion, AwaitingHeading, ResultsHead, Table };

} // namespace

std::vector<int> ReportOutline::messageLines() const {
    std::vector<int> lines;
    for (const ReportProblem& p : problems)
        for (const ReportMessage& w : p.warnings) lines.push_back(w.line);
    // A zero error line means no error was found, so nothing is added before sorting.
    if (error.line != 0) lines.push_back(error.line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

ReportOutline OutlineReport(std::string_view report) {
    ReportOutline outline;
    const std::vector<std::string_view> lines = splitLines(report);
    outline.lineCount = static_cast<int>(lines.size());
    State state = State::Echo;
    // The last line with anything on it, and whether it was a station row.
    int lastWritten = 0;
    bool lastWasRow = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Line numbers are one-based.
        const int number = static_cast<int>(i) + 1;
        // A header starts a new problem from any state, so later warnings and rows go to the
        // newest entry.
        if (line.starts_with(kProgramHeader)) {
            ReportProblem problem;
            problem.headerLine = number;
            outline.problems.push_back(std::move(problem));
            state = State::AwaitingVersion;
        } else if (state == State::AwaitingVersion && line.starts_with(kVersion)) {
            state = State::AwaitingHeading;
        } else if (state == State::AwaitingHeading && !isBlank(line)) {
            ReportProblem& p = outline.problems.back();
            const std::string_view heading = trimmed(line);
            if (heading.starts_with("Stage No :")) {
                p.heading = HeadingKind::Stage;
                p.stage = integerAfter(heading, "Stage No :");
            } else if (heading.starts_with("Long Term :")) {
                p.heading = HeadingKind::LongTerm;
            }
            state = State::Echo;
        } else if (line.starts_with(kResults) && !outline.problems.empty()) {
            ReportProblem& p = outline.problems.back();
            p.resultsLine = number;
            p.iterations = integerAfter(line, kResults);
            state = State::ResultsHead;
        } else if (state == State::ResultsHead && line.starts_with(kWarning)) {
            outline.problems.back().warnings.push_back({number, warningText(line)});
        } else if (state == State::ResultsHead && line.starts_with(kTableRule)) {
            state = State::Table;
        } else if (state == State::Table) {
            if (isStationRow(line)) {
                ++outline.problems.back().stationRows;
            } else {
                // The first line that is not a station row ends the table and is not tested
                // against the other branches.
                state = State::Echo;
            }
        }
        // The marker is checked before lastWritten is updated, so the message block never includes
        // the marker itself.
        if (trimmed(line) == kEndOfAnalysis) {
            outline.endLine = number;
            if (lastWritten != 0 && !lastWasRow) {
                // The message block: the lines written together before it.
                int first = lastWritten;
                while (first > 1 && !isBlank(lines[static_cast<std::size_t>(first - 2)])) --first;
                outline.error.line = first;
                for (int n = first; n <= lastWritten; ++n) {
                    if (!outline.error.text.empty()) outline.error.text += ' ';
                    outline.error.text += trimmed(lines[static_cast<std::size_t>(n - 1)]);
                }
            }
            break;
        }
        if (!isBlank(line)) {
            lastWritten = number;
            // State is already Table on the rule line that opens a table, so that line also counts
            // as a row.
            lastWasRow = state == State::Table;
        }
    }
    return outline;
}

} // namespace kelda::results
