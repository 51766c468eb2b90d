// From starting the desktop program to its first painted main window, with
// examples/cantilever.kl4d opened (goal: 300 ms). Each iteration spawns the
// real Kelda2013 executable on the offscreen platform with
// KELDA_QUIT_AFTER_FIRST_PAINT set, so that it quits right after the main
// window's first paint, and waits for it to exit. Spawn to exit is an upper
// bound of spawn to first paint: it adds the quit and the process teardown.
//
//   BM_StartToFirstPaint               the font cache as the machine has it
//   BM_StartToFirstPaint_ColdFontCache fontconfig with an empty cache folder
//                                      of its own each time, so that it scans
//                                      every font file before the first text
//                                      is drawn (the files themselves stay in
//                                      the system's page cache)
//
// The settings are read from an empty temporary XDG_CONFIG_HOME (and the
// per-user data folder is a temporary one too), so that neither the
// developer's recent files nor an earlier iteration change what is timed.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "kelda-start-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return m_path; }
    bool ok() const { return !m_path.empty(); }

private:
    fs::path m_path;
};

// A fontconfig set-up like the system's (the same font folders and the same
// rules from conf.d) but whose only cache folder is `cacheFolder`.
void writeFontConfig(const fs::path& file, const fs::path& cacheFolder) {
    std::ofstream out(file);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig>\n"
        << "  <dir>/usr/share/fonts</dir>\n  <dir>/usr/local/share/fonts</dir>\n"
        << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
        << "  <cachedir>" << cacheFolder.string() << "</cachedir>\n"
        << "</fontconfig>\n";
}

struct Spawned {
    bool started = false;
    int exitStatus = -1; // the exit code, or -1 when it did not exit normally
};

// Runs the program with the environment of this process plus `extra`
// (NAME=VALUE entries that replace same-named ones), standard output and
// error into `output`, and waits for it.
Spawned spawnAndWait(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
                     const fs::path& output) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || x.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());

    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    Spawned result;
    result.started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!result.started) return result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

void startToFirstPaint(benchmark::State& state, bool coldFontCache) {
    TempFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path config = folder.path() / "config";
    const fs::path data = folder.path() / "data";
    const fs::path output = folder.path() / "output.txt";
    fs::create_directories(config);
    fs::create_directories(data);
    const std::vector<std::string> arguments{KELDA_APP_EXECUTABLE, KELDA_EXAMPLES_DIR "/cantilever.kl4d"};
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "KELDA_QUIT_AFTER_FIRST_PAINT=1",
                                         "XDG_CONFIG_HOME=" + config.string(),
                                         "XDG_DATA_HOME=" + data.string()};
    const fs::path fontConfig = folder.path() / "fonts.conf";
    if (coldFontCache) environment.push_back("FONTCONFIG_FILE=" + fontConfig.string());

    int run = 0;
    for (auto _ : state) {
        if (coldFontCache) {
            // A new, empty cache folder for every start.
            state.PauseTiming();
            const fs::path cache = folder.path() / ("fontcache-" + std::to_string(run++));
            fs::create_directories(cache);
            writeFontConfig(fontConfig, cache);
            state.ResumeTiming();
        }
        const Spawned spawned = spawnAndWait(arguments, environment, output);
        if (!spawned.started) {
            state.SkipWithError("cannot start " KELDA_APP_EXECUTABLE);
            break;
        }
        if (spawned.exitStatus != 0) {
            state.SkipWithError("Kelda2013 did not exit 0 after its first paint");
            break;
        }
    }
    // The timed start prints nothing; anything it did print is shown here,
    // since it would be a fault of the program (or of this set-up).
    std::error_code error;
    if (fs::file_size(output, error) > 0 && !error) {
        std::ifstream in(output);
        std::string firstLine;
        std::getline(in, firstLine);
        state.SkipWithError(("Kelda2013 printed: " + firstLine).c_str());
    }
}

void BM_StartToFirstPaint(benchmark::State& state) {
    startToFirstPaint(state, false);
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_StartToFirstPaint_ColdFontCache(benchmark::State& state) {
    startToFirstPaint(state, true);
}
BENCHMARK(BM_StartToFirstPaint_ColdFontCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
