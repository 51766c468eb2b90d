// What one analysis run has to itself: a working folder of its own, a private
// copy of the engine library, and the engine's console while it runs.
//
// The engine reads its names file and writes its temporary files under fixed
// names in the current directory, so two programs (or two windows of one
// user) running analyses at the same time must never share that directory:
// each run gets a new folder under the per-user working folder, removed when
// the run ends; folders that a killed program left behind are removed by the
// next run. The engine library is loaded from a copy in that folder: the
// installed file may then be replaced (a new version installed) while the
// program is open without touching the code of a run in progress, and the
// next run loads the new one.
#pragma once

#include <QByteArray>
#include <QString>

namespace kelda::run {

class RunFolder {
public:
    // Makes a new folder under `base` (created when missing). isValid() tells
    // whether that worked; error() why not.
    explicit RunFolder(const QString& base);
    ~RunFolder(); // removes the folder and everything in it
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString error() const { return m_error; }

    // Copies the library at `library` into the folder; returns the copy's
    // path, or an empty string with error() set. A library that is missing
    // is not copied: its own path is returned, so that loading it fails as
    // "not found".
    QString privateCopyOf(const QString& library);

private:
    QString m_path;
    QString m_error;
};

// Removes the run folders under `base` whose program is no longer running.
void RemoveAbandonedRunFolders(const QString& base);

// Collects what is written to the process's standard error between its
// making and finish() (the engine's console messages), in memory, so that a
// full disk cannot lose them; finish() passes the text on to the standard
// error it replaced and returns it.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    QByteArray finish();

private:
    int m_memory = -1;
    int m_saved = -1;
};

} // namespace kelda::run
