#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <vector>

#include "run/analysis_run.h"
#include "run/dynamic_library.h"
#include "run/engine_library.h"

using namespace kelda::run;

namespace {

// What the reentering stand-in engine saw from inside the call.
struct InsideCall {
    bool called = false;
    std::int32_t interfaceNumber = 0;
    QString currentDirectory;
    QStringList namesFile;
    bool waitCursor = false;
    RunOutcome secondRun;
} s_inside;

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points KELDA_ENGINE_LIBRARY somewhere for the length of a scope.
class EngineOverride {
public:
    explicit EngineOverride(const QString& path) { qputenv("KELDA_ENGINE_LIBRARY", QFile::encodeName(path)); }
    ~EngineOverride() { qunsetenv("KELDA_ENGINE_LIBRARY"); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) void
keldaTestInsideEngineCall(std::int32_t interfaceNumber) {
    s_inside.called = true;
    s_inside.interfaceNumber = interfaceNumber;
    s_inside.currentDirectory = QDir::currentPath();
    s_inside.namesFile =
        QString::fromLocal8Bit(readAll(QStringLiteral("NAMES.dat"))).split(QLatin1Char('\n'));
    s_inside.waitCursor = QGuiApplication::overrideCursor() != nullptr &&
                          QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    s_inside.secondRun = RunEngine(QStringLiteral("other.kl4d"));
    // As the engine does: the report goes where the names file says.
    QFile report(s_inside.namesFile.value(1));
    if (report.open(QIODevice::WriteOnly)) report.write(" END OF ANALYSIS\n");
}

class AnalysisRunTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void engineIsFoundInTheBuildTree();
    void completedRunWritesResultsBesideTheDataFile();
    void missingLibraryFailsThenRestoredLibraryRuns();
    void libraryFailures_data();
    void libraryFailures();
    void refusingEngine();
    void engineReplacedOnDiskBetweenRuns();
    void duringTheCall();
    void namesFileCannotBeWritten();
    void reportNotWritten_data();
    void reportNotWritten();
    void pathTooLongForTheEngine();
    void twoProgramsRunAtOnce();
    void dynamicLibrary();
    void runFilesReplaceTheExtension_data();
    void runFilesReplaceTheExtension();

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/kelda run XXXXXX")};
    QString m_startDirectory;
    QString m_dataFile;
};

// Every test starts from the caller's folder holding a copy of an example,
// and must leave the current directory, the cursor and the working folder
// as it found them.
void AnalysisRunTest::init() {
    QVERIFY(m_dir.isValid());
    m_startDirectory = m_dir.filePath(QStringLiteral("caller"));
    QVERIFY(QDir().mkpath(m_startDirectory));
    QVERIFY(QDir::setCurrent(m_startDirectory));
    m_dataFile = m_dir.filePath(QStringLiteral("walls/cantilever wall.kl4d"));
    QVERIFY(QDir().mkpath(QFileInfo(m_dataFile).absolutePath()));
    QFile::remove(m_dataFile);
    QVERIFY(QFile::copy(QStringLiteral(KELDA_SOURCE_DIR "/examples/cantilever.kl4d"), m_dataFile));
    qunsetenv("KELDA_ENGINE_LIBRARY");
}

void AnalysisRunTest::cleanup() {
    QCOMPARE(QDir::currentPath(), m_startDirectory);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!EngineRunInProgress());
    QCOMPARE(filesIn(EngineWorkingFolder()), QStringList());
    const QStringList leftovers = filesIn(QFileInfo(m_dataFile).absolutePath());
    for (const QString& name : leftovers) QFile::remove(QFileInfo(m_dataFile).absolutePath() + '/' + name);
}

void AnalysisRunTest::engineIsFoundInTheBuildTree() {
    QCOMPARE(EngineLibraryPath(), QStringLiteral(KELDA_ENGINE_FILE));
    const EngineOverride chosen(QStringLiteral("/somewhere/else.so"));
    QCOMPARE(EngineLibraryPath(), QStringLiteral("/somewhere/else.so"));
}

void AnalysisRunTest::completedRunWritesResultsBesideTheDataFile() {
    // A path relative to the caller's folder, as a command-line argument is.
    const QString relative = QDir(m_startDirectory).relativeFilePath(m_dataFile);
    QVERIFY(relative.startsWith(QLatin1String("../")));
    const RunOutcome outcome = RunEngine(relative);
    QCOMPARE(outcome.status, RunStatus::Completed);
    QCOMPARE(outcome.message, QString::fromLatin1(kMsgCompleted));

    const RunFiles files = RunFilesFor(m_dataFile);
    const QByteArray report = readAll(files.report);
    QVERIFY2(report.contains("END OF ANALYSIS"), report.left(400).constData());
    QVERIFY(!report.contains("ERROR"));
    QVERIFY(QFileInfo(files.plot).size() > 0);
    QVERIFY(QFile::exists(files.notes));
    QStringList expected{QStringLiteral("cantilever wall.kl4d"), QStringLiteral("cantilever wall.kl4o"),
                         QStringLiteral("cantilever wall.kl4p"), QStringLiteral("cantilever wall.kl4r")};
    QCOMPARE(filesIn(QFileInfo(m_dataFile).absolutePath()), expected);
    // The working folder exists and holds nothing (checked in cleanup()).
    QVERIFY(QFileInfo(EngineWorkingFolder()).isDir());
}

void AnalysisRunTest::missingLibraryFailsThenRestoredLibraryRuns() {
    {
        const EngineOverride missing(QStringLiteral("/nonexistent/libKelda2013_DLL.so"));
        const RunOutcome outcome = RunEngine(m_dataFile);
        QCOMPARE(outcome.status, RunStatus::LibraryFailed);
        QCOMPARE(outcome.message, QStringLiteral("Attempt to initialize DLL failed\r/nonexistent/"
                                                 "libKelda2013_DLL.so: Library could not be located"));
        QVERIFY(!QFile::exists(RunFilesFor(m_dataFile).report));
    }
    // The library put back (a copy in a folder of its own) runs at once.
    const QString copy = m_dir.filePath(QStringLiteral("program/libKelda2013_DLL.so"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(KELDA_ENGINE_FILE), copy));
    const EngineOverride restored(copy);
    const RunOutcome outcome = RunEngine(m_dataFile);
    QCOMPARE(outcome.status, RunStatus::Completed);
    QVERIFY(readAll(RunFilesFor(m_dataFile).report).contains("END OF ANALYSIS"));
}

void AnalysisRunTest::libraryFailures_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "/nonexistent/libKelda2013_DLL.so" << kMsgLibraryNotFound;
    QTest::newRow("not a library") << KELDA_SOURCE_DIR "/examples/cantilever.kl4d" << kMsgLibraryInitFailed;
    QTest::newRow("no entry point") << KELDA_TEST_ENGINE_WITHOUT_ENTRY << "no entry point _IKELDA";
}

void AnalysisRunTest::libraryFailures() {
    QFETCH(QString, library);
    QFETCH(QString, reason);
    const EngineOverride chosen(library);
    const RunOutcome outcome = RunEngine(m_dataFile);
    QCOMPARE(outcome.status, RunStatus::LibraryFailed);
    // The loader's reason stands under the message, naming the installed
    // file (not the run's private copy).
    QCOMPARE(outcome.message, QString::fromLatin1(kMsgInitializeFailed) + '\r' + outcome.detail);
    QVERIFY2(outcome.detail.startsWith(library + QStringLiteral(": ")), qPrintable(outcome.detail));
    QVERIFY2(outcome.detail.contains(reason), qPrintable(outcome.detail));
    QVERIFY2(!outcome.detail.contains(EngineWorkingFolder()), qPrintable(outcome.detail));
    QVERIFY(!QFile::exists(RunFilesFor(m_dataFile).report));
}

void AnalysisRunTest::refusingEngine() {
    const EngineOverride chosen(QStringLiteral(KELDA_TEST_ENGINE_REFUSING));
    const RunOutcome outcome = RunEngine(m_dataFile);
    QCOMPARE(outcome.status, RunStatus::Refused);
    QCOMPARE(outcome.message, QStringLiteral("Computations can not be performed. Executable files are not "
                                             "consistent.\rYou may need to reinstall the program."));
}

// The engine file overwritten in place (as cp or an install over it does)
// between two runs of one program: no run leaves the engine mapped, and the
// second run loads the new file rather than meeting the old one's pages.
void AnalysisRunTest::engineReplacedOnDiskBetweenRuns() {
    const QString installed = m_dir.filePath(QStringLiteral("program/libKelda2013_DLL.so"));
    QVERIFY(QDir().mkpath(QFileInfo(installed).absolutePath()));
    QFile::remove(installed);
    QVERIFY(QFile::copy(QStringLiteral(KELDA_ENGINE_FILE), installed));
    const EngineOverride chosen(installed);
    QCOMPARE(RunEngine(m_dataFile).status, RunStatus::Completed);
    const QByteArray maps = readAll(QStringLiteral("/proc/self/maps"));
    QVERIFY2(!maps.contains(QFile::encodeName(EngineWorkingFolder())) &&
                 !maps.contains(QFile::encodeName(installed)),
             "the engine is still mapped after the run");
    {
        QFile replaced(installed);
        QVERIFY(replaced.open(QIODevice::WriteOnly | QIODevice::Truncate));
        replaced.write(readAll(QStringLiteral(KELDA_TEST_ENGINE_REFUSING)));
    }
    QCOMPARE(RunEngine(m_dataFile).status, RunStatus::Refused);
}

// While the engine runs: the working folder is the current directory, the
// names file there holds the four absolute paths, the wait cursor is shown,
// and a second run is turned away without touching the names file.
void AnalysisRunTest::duringTheCall() {
    s_inside = {};
    const EngineOverride chosen(QStringLiteral(KELDA_TEST_ENGINE_REENTERING));
    const RunOutcome outcome = RunEngine(m_dataFile);
    QCOMPARE(outcome.status, RunStatus::Completed);
    QVERIFY(s_inside.called);
    QCOMPARE(s_inside.interfaceNumber, 8);
    // A folder of this run's own, under the per-user working folder, gone
    // afterwards (cleanup() finds the working folder empty).
    QCOMPARE(QFileInfo(s_inside.currentDirectory).absolutePath(), EngineWorkingFolder());
    QVERIFY(!QFileInfo::exists(s_inside.currentDirectory));
    const QString base = QFileInfo(m_dataFile).absolutePath() + QStringLiteral("/cantilever wall");
    QCOMPARE(s_inside.namesFile,
             (QStringList{base + ".kl4d", base + ".kl4o", base + ".kl4p", base + ".kl4r", ""}));
    QVERIFY(s_inside.waitCursor);
    QCOMPARE(s_inside.secondRun.status, RunStatus::AlreadyRunning);
    QCOMPARE(s_inside.secondRun.message, QStringLiteral("Attempt to reinitialize DLL"));
}

// The engine returns normally when it cannot create its output files; the
// user must not be told to read a report that is missing or is the one of
// an earlier run. A folder standing where an output file belongs makes the
// engine fail to open it, even for root.
void AnalysisRunTest::reportNotWritten_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("earlierReport");
    QTest::newRow("no report") << QStringLiteral(".kl4o") << false;
    QTest::newRow("an earlier report is cut") << QStringLiteral(".kl4p") << true;
}

void AnalysisRunTest::reportNotWritten() {
    QFETCH(QString, blocked);
    QFETCH(bool, earlierReport);
    const RunFiles files = RunFilesFor(m_dataFile);
    const QString folder =
        QFileInfo(m_dataFile).absolutePath() + QStringLiteral("/cantilever wall") + blocked;
    QVERIFY(QDir().mkpath(folder));
    if (earlierReport) {
        QFile old(files.report);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier report\n");
        QVERIFY(old.flush());
        // An hour old, so that the engine cutting it to nothing is seen as a
        // change of time however quickly the run follows.
        QVERIFY(
            old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const RunOutcome outcome = RunEngine(m_dataFile);
    QDir(folder).removeRecursively();
    QCOMPARE(outcome.status, RunStatus::OutputNotWritten);
    QCOMPARE(outcome.message,
             QStringLiteral("The analysis could not write its report:\r%1\rCheck that the folder "
                            "of the data file can be written.")
                 .arg(files.report));
}

// A file standing where the working folder should be: nothing can be
// written there, and the user is told why.
void AnalysisRunTest::namesFileCannotBeWritten() {
    const QString folder = EngineWorkingFolder();
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const RunOutcome outcome = RunEngine(m_dataFile);
    QFile::remove(folder);
    QCOMPARE(outcome.status, RunStatus::NamesFileFailed);
    QVERIFY(
        outcome.message.startsWith(QLatin1String("The names file for the analysis could not be written.\r")));
    QVERIFY2(outcome.message.contains(folder), qPrintable(outcome.message));
    QVERIFY(!QFile::exists(RunFilesFor(m_dataFile).report));
}

// The engine would cut the path at 255 characters and write its results
// under another name; such a run is refused before the engine is called.
void AnalysisRunTest::pathTooLongForTheEngine() {
    const QString deep =
        m_dir.filePath(QString(120, QLatin1Char('d')) + '/' + QString(120, QLatin1Char('e')));
    QVERIFY(QDir().mkpath(deep));
    const QString data = deep + QStringLiteral("/wall.kl4d");
    QVERIFY(QFile::copy(m_dataFile, data));
    QVERIFY(QFile::encodeName(data).size() > kMaxEnginePathLength);
    const RunOutcome outcome = RunEngine(data);
    QCOMPARE(outcome.status, RunStatus::NamesFileFailed);
    QVERIFY2(outcome.message.contains(QLatin1String("longer than 255 characters")),
             qPrintable(outcome.message));
    QCOMPARE(filesIn(deep), QStringList{QStringLiteral("wall.kl4d")});
}

// Two programs of one user running analyses at the same time, each on its
// own project: every run of each completes on its own project (a shared
// names file made a quarter of them fail or analyse the other's), and no
// working folder is left behind.
void AnalysisRunTest::twoProgramsRunAtOnce() {
    const QString other = m_dir.filePath(QStringLiteral("other walls/tie-back.kl4d"));
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    QFile::remove(other);
    QVERIFY(QFile::copy(QStringLiteral(KELDA_SOURCE_DIR "/examples/anchored-tie-back.kl4d"), other));
    const QList<QStringList> programs{{m_dataFile, QStringLiteral("Cantilever sheet-pile wall, 12 m")},
                                      {other, QStringLiteral("Anchored sheet pile wall, 8 m")}};
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QStringList& program : programs) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->setProcessChannelMode(QProcess::MergedChannels);
        running.back()->start(QStringLiteral(KELDA_RUN_REPEATEDLY),
                              program + QStringList{QStringLiteral("15")});
    }
    for (const auto& process : running) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        const QByteArray output = process->readAll();
        QVERIFY2(process->exitCode() == 0, output.constData());
    }
    const QString shared = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Varnik/KELDA 2013/run");
    QCOMPARE(filesIn(shared), QStringList());
}

void AnalysisRunTest::dynamicLibrary() {
    TDynamicLibrary library;
    QVERIFY_THROWS_EXCEPTION(EDLLNotOpenError, library.Entry("_IKELDA"));
    library.SetLibraryName(QStringLiteral("/nonexistent/lib.so"));
    try {
        library.Load();
        QFAIL("a missing library loaded");
    } catch (const EDLLError& error) { // the base catches every library error
        QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Library could not be located"));
    }
    QVERIFY(!library.isLoaded());

    library.SetLibraryName(QStringLiteral(KELDA_ENGINE_FILE));
    library.Load();
    library.Load(); // loading twice is harmless
    QVERIFY(library.isLoaded());
    QVERIFY(library.Entry("_IKELDA") != nullptr);
    QVERIFY(library.Entry("IKELDA") != nullptr);
    QVERIFY(library.Entry("notExported") == nullptr);
    // A new name unloads the old library first.
    library.SetLibraryName(QStringLiteral(KELDA_TEST_ENGINE_REFUSING));
    QVERIFY(!library.isLoaded());
    QVERIFY_THROWS_EXCEPTION(EDLLNotOpenError, library.Entry("_IKELDA"));
    try {
        library.SetLibraryName(QStringLiteral(KELDA_SOURCE_DIR "/examples/cantilever.kl4d"));
        library.Load();
        QFAIL("a data file loaded as a library");
    } catch (const EInitError& error) {
        QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Library failed to properly initialize"));
        QVERIFY(!library.errorString().isEmpty());
    }
}

void AnalysisRunTest::runFilesReplaceTheExtension_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("report");
    QTest::newRow("usual") << "/p/wall.kl4d"
                           << "/p/wall.kl4o";
    QTest::newRow("older format") << "/p/wall.kld"
                                  << "/p/wall.kl4o";
    QTest::newRow("dots in the name") << "/p/wall.v2.kl4d"
                                      << "/p/wall.v2.kl4o";
    QTest::newRow("dot in the folder") << "/p.q/wall"
                                       << "/p.q/wall.kl4o";
}

void AnalysisRunTest::runFilesReplaceTheExtension() {
    QFETCH(QString, data);
    QFETCH(QString, report);
    const RunFiles files = RunFilesFor(data);
    QCOMPARE(files.data, data);
    QCOMPARE(files.report, report);
    QCOMPARE(files.plot, report.chopped(1) + QLatin1Char('p'));
    QCOMPARE(files.notes, report.chopped(1) + QLatin1Char('r'));
}

QTEST_MAIN(AnalysisRunTest)
#include "analysis_run_test.moc"
