/*
 * Runs the analysis engine inside this process. RunEngine checks the four paths, then writes a
 * names file listing the data, report, plot and notes paths into a private run folder that becomes
 * the current directory. It loads a private copy of the engine library, calls the library's entry
 * point with the console captured, and judges the outcome from the return value, the console text
 * and the report file. Scoped helper classes undo the running flag, current directory, wait cursor
 * and names file on every return path.
 */
#include "run/analysis_run.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cstdint>
#include <cstring>

#include "run/dynamic_library.h"
#include "run/engine_library.h"
#include "run/run_folder.h"

namespace kelda::run {

namespace {

// The engine's state is process-wide and its file names are fixed: one run at
// a time.
bool s_running = false;

// The destructor clears s_running on every return, including early failures.
class RunningFlag {
public:
    RunningFlag() { s_running = true; }
    ~RunningFlag() { s_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

class CurrentDirectoryScope {
public:
    // Captures the directory at construction and restores it at destruction, whatever happens in
    // between.
    CurrentDirectoryScope() : m_previous(QDir::currentPath()) {}
    ~CurrentDirectoryScope() { QDir::setCurrent(m_previous); }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    QString m_previous;
};

class WaitCursorScope {
public:
    // Sets the cursor only when a QGuiApplication exists, so console use works; m_active makes
    // sure the restore happens only after a matching set.
    WaitCursorScope() : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_active) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursorScope() {
        if (m_active) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    bool m_active;
};

// Deletes the names file whichever way the run ends.
class NamesFileScope {
public:
    explicit NamesFileScope(QString path) : m_path(std::move(path)) {}
    ~NamesFileScope() { QFile::remove(m_path); }
    NamesFileScope(const NamesFileScope&) = delete;
    NamesFileScope& operator=(const NamesFileScope&) = delete;

private:
    QString m_path;
};

// detail defaults to empty; only the library failures below fill it.
RunOutcome failure(RunStatus status, const QString& message, const QString& detail = {}) {
    return RunOutcome{status, message, detail};
}

RunOutcome namesFileFailure(const QString& why) {
    return failure(RunStatus::NamesFileFailed,
                   QStringLiteral("The names file for the analysis could not be written.\r") + why);
}

// Uses completeBaseName, so "/w/pile.v2.kl4" with ".kl4o" gives "/w/pile.v2.kl4o".
QString withExtension(const QFileInfo& file, const char* extension) {
    return file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QLatin1String(extension);
}

// The engine reads each names-file line as bytes, cuts it at 255 and drops
// trailing blanks; a path it would read differently from what was written
// would make it read or overwrite some other file.
QString enginePathProblem(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    // The length is measured in encoded bytes, which is what the engine reads, not in QString
    // characters.
    if (bytes.size() > kMaxEnginePathLength)
        return QStringLiteral(
                   "The path is longer than %1 characters, which the analysis engine cannot read:\r%2")
            .arg(kMaxEnginePathLength)
            .arg(QDir::toNativeSeparators(path));
    // Blanks matter only at the end, since the engine drops trailing blanks.
    if (bytes.contains('\n') || bytes.contains('\r') || bytes.endsWith(' ') || bytes.endsWith('\t'))
        return QStringLiteral(
                   "The path holds a line break or ends in a blank, which the analysis engine cannot "
                   "read:\r%1")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

} // namespace

RunFiles RunFilesFor(const QString& dataFile) {
    const QFileInfo data(dataFile);
    // The aggregate is positional, so the order must match the field order of RunFiles; it gives
    // the data file and its .kl4o, .kl4p and .kl4r siblings.
    return RunFiles{data.absoluteFilePath(), withExtension(data, ".kl4o"), withExtension(data, ".kl4p"),
                    withExtension(data, ".kl4r")};
}

QString EngineWorkingFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Empty when the platform offers no writable location; RunEngine reports that case as a
    // failure.
    return base.isEmpty() ? QString() : base + QStringLiteral("/run");
}

bool EngineRunInProgress() {
    return s_running;
}

RunOutcome RunEngine(const QString& dataFile) {
    // Checked before anything is written: the names file of a run in
    // progress must not be overwritten.
    if (s_running) return failure(RunStatus::AlreadyRunning, QString::fromLatin1(kMsgReinitialize));
    // Set only after the check, so a refused second call leaves the running flag of the first
    // untouched.
    const RunningFlag running;

    const RunFiles files = RunFilesFor(dataFile);
    // All four paths are checked before anything is written.
    for (const QString& path : {files.data, files.report, files.plot, files.notes})
        if (const QString problem = enginePathProblem(path); !problem.isEmpty())
            return namesFileFailure(problem);

    const QString base = EngineWorkingFolder();
    if (base.isEmpty())
        return namesFileFailure(QStringLiteral("There is no writable folder for the user's data."));
    RemoveAbandonedRunFolders(base);
    RunFolder runFolder(base);
    if (!runFolder.isValid()) return namesFileFailure(runFolder.error());
    const QString folder = runFolder.path();

    // Constructed before setCurrent, so the previous directory comes back on every later return.
    // Being declared earlier, it is also destroyed after the names file is removed.
    const CurrentDirectoryScope currentDirectory;
    if (!QDir::setCurrent(folder))
        return namesFileFailure(QStringLiteral("The folder could not be entered:\r") +
                                QDir::toNativeSeparators(folder));

    const QString namesPath = QDir(folder).filePath(QString::fromLatin1(kNamesFileName));
    const NamesFileScope namesFile(namesPath);
    {
        // QSaveFile makes the names file appear only complete, through commit. The written chain
        // stops writing at the first failure.
        QSaveFile names(namesPath);
        bool written = names.open(QIODevice::WriteOnly);
        for (const QString& path : {files.data, files.report, files.plot, files.notes})
            written = written && names.write(QFile::encodeName(path) + '\n') >= 0;
        if (!written || !names.commit())
            return namesFileFailure(QDir::toNativeSeparators(namesPath) + QStringLiteral(": ") +
                                    names.errorString());
    }

    // The loader's reason stands under the message: a person can act on "no
    // such file" or "wrong ELF class", not on the message alone.
    const QString installed = EngineLibraryPath();
    // The loader detail goes both into the message and, separately, into the outcome's detail
    // field.
    const auto libraryFailure = [&installed](const QString& reason) {
        const QString detail = QDir::toNativeSeparators(installed) + QStringLiteral(": ") + reason;
        return failure(RunStatus::LibraryFailed, QString::fromLatin1(kMsgInitializeFailed) + '\r' + detail,
                       detail);
    };
    // An empty path means the copy failed, and the folder's error gives the reason.
    const QString copy = runFolder.privateCopyOf(installed);
    if (copy.isEmpty()) return libraryFailure(runFolder.error());
    TDynamicLibrary library(copy);
    QFunctionPointer entry = nullptr;
    try {
        library.Load();
        entry = library.Entry(kEntryPointName);
    } catch (const EDLLError& error) {
        QString reason = QString::fromLatin1(error.what());
        // The loader names the private copy; the person knows the installed file.
        const QString loader = library.errorString().replace(copy, installed);
        // The loader's text is appended only when it adds something beyond the bare path.
        if (!loader.isEmpty() && loader != installed)
            reason += QStringLiteral(" (") + loader + QLatin1Char(')');
        return libraryFailure(reason);
    }
    if (entry == nullptr)
        return libraryFailure(QStringLiteral("no entry point ") + QLatin1String(kEntryPointName));

    // The engine opens its three output files in turn, so a report of an
    // earlier run may be left as it was or cut to nothing when a later file
    // cannot be created. Either way the run wrote no report.
    const QFileInfo reportBefore(files.report);
    // The existing report's time and size are recorded, with -1 for the size when there is none,
    // so that an untouched old report can be recognised.
    const QDateTime writtenBefore = reportBefore.exists() ? reportBefore.lastModified() : QDateTime();
    const qint64 sizeBefore = reportBefore.exists() ? reportBefore.size() : -1;
    std::int32_t result = 0;
    QByteArray console;
    {
        // The wait cursor and the console capture cover only the engine call; finish collects the
        // output before either scope ends.
        const WaitCursorScope waitCursor;
        ConsoleCapture capture;
        using EntryPoint = std::int32_t (*)(std::int32_t);
        result = reinterpret_cast<EntryPoint>(entry)(kInterfaceNumber);
        console = capture.finish();
    }
    // The library is unloaded before the outcome is judged.
    library.Unload();
    // A result of 1 means refused; any other value falls through to the output checks.
    if (result == 1) return failure(RunStatus::Refused, QString::fromLatin1(kMsgNotConsistent));
    if (const qsizetype at = console.indexOf(kEngineOutputIncomplete); at >= 0) {
        // The text after the marker, up to the line's end or to the end of the output, names the
        // file. The free space of its folder is reported, or "unknown" when the storage cannot be
        // read.
        const qsizetype start = at + qsizetype(std::strlen(kEngineOutputIncomplete));
        const qsizetype end = console.indexOf('\n', start);
        const QString file = QFile::decodeName(console.mid(start, end < 0 ? -1 : end - start));
        const QString outputFolder = QFileInfo(file).absolutePath();
        const QStorageInfo storage(outputFolder);
        const QString free = storage.isValid() ? QLocale().formattedDataSize(storage.bytesAvailable())
                                               : QStringLiteral("unknown");
        return failure(RunStatus::OutputNotWritten, QString::fromLatin1(kMsgOutputIncomplete)
                                                        .arg(QDir::toNativeSeparators(file),
                                                             QDir::toNativeSeparators(outputFolder), free));
    }
    const QFileInfo reportAfter(files.report);
    // A report that existed before and keeps the same time and size, say 4096 bytes both times,
    // counts as not written, as do a missing or empty report.
    const bool unchanged = writtenBefore.isValid() && reportAfter.lastModified() == writtenBefore &&
                           reportAfter.size() == sizeBefore;
    if (!reportAfter.isFile() || reportAfter.size() == 0 || unchanged)
        return failure(RunStatus::OutputNotWritten,
                       QString::fromLatin1(kMsgOutputNotWritten).arg(QDir::toNativeSeparators(files.report)));
    return RunOutcome{RunStatus::Completed, QString::fromLatin1(kMsgCompleted), {}};
}

} // namespace kelda::run
