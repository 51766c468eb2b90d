// Every integer of three plot files set in turn to the values where counts
// wrap, overflow a size check or fall outside the reader's range: each
// damaged file is loaded or refused, never a crash, in the graphs' loader, in
// the real kelda-plot and in the desktop program that starts beside one.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "kelda/results/plot_loading.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Near zero, at the 32- and 64-bit limits, beyond them, and the counts whose
// product with 2, 4 or 5 words per item wraps round to a small number.
const std::vector<std::string> kBoundaries = {
    "-1",
    "0",
    "1",
    "2147483647",
    "2147483648",
    "-2147483649",
    "4294967296",
    "2305843009213693952",  // 2^61: times 8 bytes is 0
    "3689348814741910324",  // times 5 words wraps to 4
    "4611686018427387904",  // 2^62: times 4 words is 0
    "9223372036854775807",  // the largest 64-bit integer
    "-9223372036854775808", // the smallest
    "18446744073709551616", // 2^64: no 64-bit integer at all
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A word of the file: where it starts and ends.
struct Word {
    std::size_t start, end;
};

std::vector<Word> wordsOf(const std::string& text) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.push_back({start, i});
    }
    return words;
}

// The words that the format makes integers (counts, units flags, point
// counts), found by walking the file in the engine's order: per set the
// pressure count and rows, the units flag, the curve count, each curve's
// depth and point count and points, then the set count, the row count, the
// units flag and the rows.
std::vector<Word> integerWords(const std::string& text) {
    const std::vector<Word> words = wordsOf(text);
    std::vector<Word> integers;
    std::size_t at = 0;
    const auto number = [&](bool integer) {
        if (at >= words.size()) throw std::runtime_error("the plot file ends early");
        const Word w = words[at++];
        if (integer) integers.push_back(w);
        return std::stoll(text.substr(w.start, w.end - w.start));
    };
    long long sets = 1;
    for (long long set = 0; set < sets; ++set) {
        const long long pressure = number(true);
        at += static_cast<std::size_t>(4 * pressure);
        number(true);
        const long long curves = number(true);
        for (long long c = 0; c < curves; ++c) {
            ++at;
            at += static_cast<std::size_t>(2 * number(true));
        }
        const long long announced = number(true);
        if (set == 0) sets = announced;
        at += static_cast<std::size_t>(5 * number(true));
        number(true);
    }
    return integers;
}

std::string withWord(const std::string& text, Word w, const std::string& value) {
    std::string damaged = text;
    damaged.replace(w.start, w.end - w.start, value);
    return damaged;
}

struct Child {
    pid_t pid = -1;
    std::string label;
    fs::path log; // its standard error
};

pid_t spawn(const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for one child and returns a description of what was wrong, or "".
std::string reap(const Child& c) {
    const fs::path& log = c.log;
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return c.label + ": ended by signal " + std::to_string(WTERMSIG(status)) + "\n" + readFile(log);
    const int code = WEXITSTATUS(status);
    // Refused, the message names the plot file; never the usage text.
    const std::string said = readFile(log);
    if (code == 2 && said.find(".kl4p") != std::string::npos) return {};
    if (code == 0) return {};
    return c.label + ": exit status " + std::to_string(code) + "\n" + said;
}

class PlotBoundarySweep : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelda-sweep-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Every integer of three plot files at every boundary, loaded into the
// graphs in a child process of its own under a 2 GB address-space limit:
// a count that slips past the size check aborts it (std::length_error) or
// runs out of the limit (std::bad_alloc); either ends it with a signal.
TEST_F(PlotBoundarySweep, EveryIntegerOfThreePlotFilesLoadsOrIsRefused) {
    std::vector<std::string> failures;
    int tried = 0;
    for (const char* name : {"cantilever", "three-stages", "py-sand-over-rock"}) {
        const std::string text =
            readFile(fs::path(KELDA_TEST_DATA_DIR) / "golden" / (std::string(name) + ".kl4p"));
        const std::vector<Word> integers = integerWords(text);
        ASSERT_GE(integers.size(), 6U) << name;
        for (std::size_t k = 0; k < integers.size(); ++k) {
            for (const std::string& value : kBoundaries) {
                const std::string damaged = withWord(text, integers[k], value);
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    // An exception must not reach the test framework in the
                    // child, which would go on to run the other tests there.
                    try {
                        const rlimit limit{2UL << 30, 2UL << 30};
                        ::setrlimit(RLIMIT_AS, &limit);
                        kelda::results::GraphSet graphs;
                        kelda::results::ProjectForGraphs project;
                        std::istringstream in(damaged);
                        std::_Exit(kelda::results::LoadPlotData(in, graphs, project) ? 0 : 2);
                    } catch (...) {
                        std::abort();
                    }
                }
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                ++tried;
                if (WIFSIGNALED(status))
                    failures.push_back(std::string(name) + ".kl4p integer " + std::to_string(k + 1) +
                                       " set to " + value + ": signal " + std::to_string(WTERMSIG(status)));
            }
        }
    }
    EXPECT_GT(tried, 200);
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

// The same damage drawn by the real kelda-plot, two at a time: the program
// ends with its own exit status (0 drawn, 2 the file refused).
TEST_F(PlotBoundarySweep, KeldaPlotEndsWithAnExitStatusNeverASignal) {
    constexpr std::size_t kWorkers = 2; // the machine's cores
    const std::string text = readFile(fs::path(KELDA_TEST_DATA_DIR) / "golden" / "cantilever.kl4p");
    const std::vector<Word> integers = integerWords(text);
    std::vector<std::string> failures;
    std::vector<Child> running;
    const auto reapOne = [&] {
        if (std::string f = reap(running.front()); !f.empty()) failures.push_back(f);
        running.erase(running.begin());
    };
    // The smallest picture: the load is what is tried, not the drawing.
    const auto draw = [&](const std::string& stem, const std::string& label) {
        Child c;
        c.label = label;
        c.log = dir_ / (stem + ".err");
        c.pid = spawn({KELDA_PLOT_EXE, (dir_ / (stem + ".kl4p")).string(), "--graph", "dms", "--out",
                       (dir_ / (stem + ".svg")).string(), "--width", "1", "--height", "1", "--dpi", "24"},
                      c.log);
        return c;
    };
    // The undamaged file draws: the arguments themselves are right.
    writeFile(dir_ / "whole.kl4p", text);
    int status = 0;
    const Child whole = draw("whole", "cantilever.kl4p");
    ASSERT_GT(whole.pid, 0);
    while (::waitpid(whole.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(whole.log);
    for (std::size_t k = 0; k < integers.size(); ++k) {
        for (std::size_t v = 0; v < kBoundaries.size(); ++v) {
            const std::string stem = "cantilever-" + std::to_string(k) + "-" + std::to_string(v);
            const fs::path plot = dir_ / (stem + ".kl4p");
            writeFile(plot, withWord(text, integers[k], kBoundaries[v]));
            if (running.size() == kWorkers) reapOne();
            running.push_back(
                draw(stem, "cantilever.kl4p integer " + std::to_string(k + 1) + " set to " + kBoundaries[v]));
            ASSERT_GT(running.back().pid, 0);
        }
    }
    while (!running.empty()) reapOne();
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

// The desktop program loads the plot file beside the data file it starts on:
// a count that used to abort it at start-up now leaves it running.
TEST_F(PlotBoundarySweep, TheDesktopProgramStartsBesideAnOverflowingCount) {
    fs::copy_file(fs::path(KELDA_SOURCE_DIR) / "examples" / "cantilever.kl4d", dir_ / "wall.kl4d");
    writeFile(dir_ / "wall.kl4p", " 4611686018427387904\n 2 0\n 1 3 2\n");
    setenv("KELDA_QUIT_AFTER_FIRST_PAINT", "1", 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    const fs::path log = dir_ / "app.err";
    const pid_t pid = spawn({KELDA_APP_EXE, (dir_ / "wall.kl4d").string()}, log);
    ASSERT_GT(pid, 0);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    unsetenv("KELDA_QUIT_AFTER_FIRST_PAINT");
    ASSERT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status) << "\n" << readFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(log);
}

} // namespace
