// Run Analysis of the typical example (examples/cantilever.kl4d), and the
// engine's own run of the same file, so that the difference is the desktop
// program's share (goal: at most 50 ms over the engine's own time):
//
//   BM_RunAnalysis_EngineOnly     kelda::runAnalysis on the data file's four
//                                 paths, in this process (the static engine)
//   BM_RunAnalysis_MainWindow     TMainForm::runAnalysis(): save, names file,
//                                 loading the engine library, the engine's
//                                 run, unloading, reading the plot file and
//                                 refreshing the toolbar buttons
//
// Both work on the same copy of the example in a temporary folder. The main
// window is shown on the offscreen platform; its message boxes go to a silent
// prompter that keeps the last text, which must be the completion message.
// With KELDA_SCREENSHOT_DIR set, the main window after the runs is saved there
// as bench_run_analysis.png.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "kelda/engine.h"
#include "mainwindow/main_form.h"
#include "run/analysis_run.h"
#include "screenshot.h"
#include "widgets/prompter.h"

namespace {

class SilentPrompter : public kelda::app::Prompter {
public:
    SilentPrompter() : m_previous(kelda::app::setPrompter(this)) {}
    ~SilentPrompter() override { kelda::app::setPrompter(m_previous); }
    SilentPrompter(const SilentPrompter&) = delete;
    SilentPrompter& operator=(const SilentPrompter&) = delete;

    QString lastInformation;

    void information(QWidget*, const QString& text) override { lastInformation = text; }
    Answer confirm(QWidget*, const QString&) override { return Answer::Cancel; }
    std::optional<OpenChoice> openFile(QWidget*, const QString&, const QStringList&, int) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&,
                                    const QString&) override {
        return std::nullopt;
    }

private:
    Prompter* m_previous;
};

// The example copied into a fresh folder, writable whatever the source
// tree's permissions.
QString copyExample(const QTemporaryDir& dir) {
    const QString target = dir.filePath(QStringLiteral("cantilever.kl4d"));
    if (!QFile::copy(QStringLiteral(KELDA_SOURCE_DIR "/examples/cantilever.kl4d"), target)) return {};
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void BM_RunAnalysis_EngineOnly(benchmark::State& state) {
    QTemporaryDir dir;
    const QString data = copyExample(dir);
    if (data.isEmpty()) {
        state.SkipWithError("cannot copy examples/cantilever.kl4d");
        return;
    }
    const kelda::run::RunFiles files = kelda::run::RunFilesFor(data);
    const kelda::RunPaths paths{files.data.toStdString(), files.report.toStdString(),
                                files.plot.toStdString(), files.notes.toStdString()};
    for (auto _ : state) {
        const kelda::RunSummary summary = kelda::runAnalysis(paths);
        if (summary.ending != kelda::RunEnding::Completed || !summary.outputWritten) {
            state.SkipWithError(("the engine's run failed: " + summary.message).c_str());
            break;
        }
    }
}
BENCHMARK(BM_RunAnalysis_EngineOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunAnalysis_MainWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString data = copyExample(dir);
    if (data.isEmpty()) {
        state.SkipWithError("cannot copy examples/cantilever.kl4d");
        return;
    }
    const QString previousFolder = QDir::currentPath();
    SilentPrompter prompter;
    {
        kelda::app::TMainForm form;
        form.startUp();
        form.show();
        if (!form.openByName(data, kelda::data::DataFormat::Format2013)) {
            state.SkipWithError(
                ("cannot open the example: " + prompter.lastInformation.toStdString()).c_str());
            return;
        }
        QCoreApplication::processEvents();
        const QString completed = QString::fromLatin1(kelda::run::kMsgCompleted);
        for (auto _ : state) {
            prompter.lastInformation.clear();
            form.runAnalysis();
            if (prompter.lastInformation != completed || !form.plotDataLoaded()) {
                state.SkipWithError(("Run Analysis said: " + prompter.lastInformation.toStdString()).c_str());
                break;
            }
        }
        QCoreApplication::processEvents();
        kelda::app::testing::saveScreenshot(&form, QStringLiteral("bench_run_analysis"));
    }
    QDir::setCurrent(previousFolder);
}
BENCHMARK(BM_RunAnalysis_MainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
