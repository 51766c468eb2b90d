// TDynamicLibrary: one shared library loaded by its full path, with the
// errors of loading it as exceptions. The analysis run loads the engine
// through it for the length of one run.
#pragma once

#include <QFunctionPointer>
#include <QString>
#include <memory>
#include <stdexcept>

class QLibrary;

namespace kelda::run {

inline const char* const kMsgLibraryInitFailed = "Library failed to properly initialize";
inline const char* const kMsgLibraryNotFound = "Library could not be located";
inline const char* const kMsgLibraryNotOpen = "Library is not open";

class EDLLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file exists but the system could not load it (not a library, wrong
// architecture, unresolved dependencies, its initialisation failed).
class EInitError : public EDLLError {
public:
    EInitError() : EDLLError(kMsgLibraryInitFailed) {}
};

class EFileNotFoundError : public EDLLError {
public:
    EFileNotFoundError() : EDLLError(kMsgLibraryNotFound) {}
};

class EDLLNotOpenError : public EDLLError {
public:
    EDLLNotOpenError() : EDLLError(kMsgLibraryNotOpen) {}
};

class TDynamicLibrary {
public:
    TDynamicLibrary();
    explicit TDynamicLibrary(const QString& path);
    ~TDynamicLibrary(); // unloads
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

    // Unloads a loaded library, then keeps `path` (a full path: no prefixes or
    // suffixes are guessed).
    void SetLibraryName(const QString& path);
    QString libraryName() const { return m_path; }

    // Loads the library; nothing when it is loaded already. Throws
    // EFileNotFoundError when there is no file at the path and EInitError
    // when the system refuses to load it (its reason in errorString()).
    void Load();
    bool isLoaded() const;

    // The address of the exported `name`, nullptr when it is not exported.
    // Throws EDLLNotOpenError when the library is not loaded.
    QFunctionPointer Entry(const char* name);

    void Unload();

    // The system's explanation of the last failed load, for a log.
    QString errorString() const { return m_error; }

private:
    QString m_path;
    std::unique_ptr<QLibrary> m_library;
    QString m_error;
};

} // namespace kelda::run
