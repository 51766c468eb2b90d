/*
 * Gives each analysis run a folder of its own, named after the process that made it, and removes
 * folders whose process has ended. It also copies the engine library into that folder and diverts
 * standard error into an anonymous memory file while the engine runs. RunFolder deletes its folder
 * in its destructor. ConsoleCapture puts standard error back in finish, or in its destructor if
 * finish was not called, and echoes the captured bytes to the restored stream.
 */
#include "run/run_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kelda::run {

namespace {

// A run folder is named after the process that made it: "<pid>-XXXXXX".
qint64 ownerOf(const QString& name) {
    bool ok = false;
    // Only the text before the first hyphen is read: "1234-abcdef" gives 1234, while a name
    // without a number there, or with 0 there, gives -1 and is left alone.
    const qint64 pid = name.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
    return ok && pid > 0 ? pid : -1;
}

bool running(qint64 pid) {
    // Signal 0 only probes the process; EPERM means it exists under another user, so its folder
    // counts as in use.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

RunFolder::RunFolder(const QString& base) {
    if (!QDir().mkpath(base)) {
        m_error = QStringLiteral("The folder could not be created:\r") + QDir::toNativeSeparators(base);
        return;
    }
    // mkdtemp fills in the six X's in place, so the pattern needs a writable buffer, and it is
    // decoded into m_path only after success.
    QByteArray pattern = QFile::encodeName(base) + '/' + QByteArray::number(::getpid()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_error = QDir::toNativeSeparators(base) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_path = QFile::decodeName(pattern);
}

RunFolder::~RunFolder() {
    if (!m_path.isEmpty()) QDir(m_path).removeRecursively();
}

QString RunFolder::privateCopyOf(const QString& library) {
    if (!QFileInfo(library).isFile()) return library;
    const QString copy = m_path + QLatin1Char('/') + QFileInfo(library).fileName();
    if (!QFile::copy(library, copy)) {
        m_error = QDir::toNativeSeparators(copy) + QStringLiteral(": ") +
                  QStringLiteral("the engine library could not be copied there");
        return {};
    }
    return copy;
}

void RemoveAbandonedRunFolders(const QString& base) {
    const QDir dir(base);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const qint64 pid = ownerOf(name);
        if (pid > 0 && pid != ::getpid() && !running(pid)) QDir(dir.filePath(name)).removeRecursively();
    }
}

ConsoleCapture::ConsoleCapture() {
    std::cerr.flush();
    std::fflush(stderr);
    m_memory = ::memfd_create("kelda-engine-console", MFD_CLOEXEC);
    if (m_memory < 0) return;
    // The saved copy of descriptor 2 is placed at 3 or above and closed on exec; if saving or
    // redirecting fails, both descriptors are closed and the capture stays inactive, so finish
    // returns an empty array.
    m_saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (m_saved < 0 || ::dup2(m_memory, 2) < 0) {
        if (m_saved >= 0) ::close(m_saved);
        ::close(m_memory);
        m_saved = m_memory = -1;
    }
}

ConsoleCapture::~ConsoleCapture() {
    finish();
}

QByteArray ConsoleCapture::finish() {
    if (m_memory < 0) return {};
    std::cerr.flush();
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    QByteArray text;
    char buffer[4096];
    ::lseek(m_memory, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(m_memory, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(m_memory);
    m_memory = m_saved = -1;
    // A person running the program from a terminal still sees it.
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(2, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n <= 0) break;
        done += n;
    }
    return text;
}

} // namespace kelda::run
