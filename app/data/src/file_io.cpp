/*
 * Reads a whole file into a string and writes files so that the target is replaced in one step or
 * left untouched. A write goes through PreparedFile: Prepare writes the contents to a uniquely
 * named temporary file in the target's folder, then Commit renames it over the target. A
 * PreparedFile that is never committed removes its temporary in discard, on move assignment or in
 * its destructor. WriteFileAtomically runs Prepare and then Commit. Every failure is returned as a
 * FileResult whose message is the target path followed by the system's text for the error.
 */
#include "kelda/data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace kelda::data {

namespace {

// Messages always name the path the caller gave, never the temporary, so the user sees the file
// they asked for.
std::string systemMessage(const std::string& path, int error) {
    return path + ": " + std::system_category().message(error);
}

// A name beside the target that no other save of this process or of another
// one uses at the same moment.
std::string temporaryNameFor(const std::string& path) {
    // The process id separates saves of different processes, and the shared atomic counter
    // separates saves within this one; e.g. the third save of /d/a.txt in process 412 gets
    // /d/.a.txt.tmp412-2.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path target(path);
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    return (target.parent_path() / name).string();
}

// A single write may take fewer bytes than asked, so the loop advances past what was written;
// EINTR retries, and any other error returns false with errno left for the caller.
bool writeAll(int fd, std::string_view contents) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileResult ReadWholeFile(const std::string& path, std::string& contents) {
    std::error_code ec;
    // The error_code overload never throws; a directory is refused with EISDIR before the stream
    // is opened.
    if (std::filesystem::is_directory(path, ec)) return FileResult::failure(systemMessage(path, EISDIR));
    std::ifstream in(path, std::ios::binary);
    // When the stream leaves errno at 0, ENOENT is reported so the message is never empty of a
    // cause.
    if (!in) return FileResult::failure(systemMessage(path, errno != 0 ? errno : ENOENT));
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching end of file sets eof and fail, which are normal here; only bad() means a read
    // error.
    if (in.bad()) return FileResult::failure(systemMessage(path, EIO));
    return {};
}

FileResult PreparedFile::Prepare(const std::string& path, std::string_view contents, bool syncToDisk,
                                 PreparedFile& prepared) {
    // Any temporary this object still holds from an earlier Prepare is removed first so it is not
    // left behind.
    prepared.discard();
    const std::string temp = temporaryNameFor(path);
    // O_EXCL makes open fail rather than reuse an existing name, so another save's temporary is
    // never overwritten; 0666 is reduced by the umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FileResult::failure(systemMessage(path, errno));

    // After open succeeds, every failure must close the descriptor and delete the temporary;
    // abandon does both.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileResult::failure(systemMessage(path, error));
    };
    // A file that is replaced keeps its permissions.
    struct stat existing {};
    // Only a regular file's permission bits are copied; a new target keeps the umask-limited 0666.
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    if (!writeAll(fd, contents)) return abandon(errno);
    if (syncToDisk && ::fsync(fd) != 0) return abandon(errno);
    // The descriptor is already gone after a failed close, so abandon (which closes again) is not
    // used here.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return FileResult::failure(systemMessage(path, error));
    }
    // Set only on full success, so after a failed Prepare the object holds nothing and Commit does
    // nothing.
    prepared.path_ = path;
    prepared.temp_ = temp;
    return {};
}

FileResult PreparedFile::Commit() {
    // Nothing prepared, or already committed: success with no action.
    if (temp_.empty()) return {};
    // The temporary sits in the target's folder, so rename replaces the target in one step.
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        discard();
        return FileResult::failure(systemMessage(path_, error));
    }
    // Cleared so discard and the destructor do not unlink the file that now carries the target's
    // name.
    temp_.clear();
    return {};
}

void PreparedFile::discard() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::exchange(other.temp_, std::string())) {}

PreparedFile& PreparedFile::operator=(PreparedFile&& other) noexcept {
    if (this != &other) {
        // This object's own pending temporary is removed before it takes over the other's.
        discard();
        path_ = std::move(other.path_);
        temp_ = std::exchange(other.temp_, std::string());
    }
    return *this;
}

PreparedFile::~PreparedFile() {
    discard();
}

FileResult WriteFileAtomically(const std::string& path, std::string_view contents, bool syncToDisk) {
    PreparedFile prepared;
    if (FileResult r = PreparedFile::Prepare(path, contents, syncToDisk, prepared); !r) return r;
    return prepared.Commit();
}

} // namespace kelda::data
