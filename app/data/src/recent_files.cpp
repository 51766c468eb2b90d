/*
 * Keeps the recently used paths newest first, with at most kMaxRecentFiles entries. stored pads
 * the list with empty strings to that fixed length, entries drops the empty ones again, and
 * menuCaption formats one menu line.
 */
#include "kelda/data/recent_files.h"

#include <algorithm>

namespace kelda::data {

RecentFiles::RecentFiles(std::vector<std::string> entries) : entries_(std::move(entries)) {
    if (entries_.size() > kMaxRecentFiles) entries_.resize(kMaxRecentFiles);
}

// A path already in the list moves to the front, never duplicating: [a, b, c] with b gives [b, a,
// c].
void RecentFiles::putFirst(const std::string& path) {
    if (!entries_.empty() && entries_.front() == path) return;
    auto found = std::find(entries_.begin(), entries_.end(), path);
    if (found != entries_.end()) entries_.erase(found);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kMaxRecentFiles) entries_.resize(kMaxRecentFiles);
}

std::vector<std::string> RecentFiles::stored() const {
    std::vector<std::string> values = entries_;
    values.resize(kMaxRecentFiles);
    return values;
}

std::vector<std::string> RecentFiles::entries() const {
    std::vector<std::string> shown;
    for (const std::string& entry : entries_)
        if (!entry.empty()) shown.push_back(entry);
    return shown;
}

int RecentFiles::count() const {
    return static_cast<int>(entries().size());
}

// The directory is stripped only as a whole folder: with "/p" as the directory, "/p/w" shows as "1
// w", but "/p2/w" stays whole.
std::string RecentFiles::menuCaption(int number, const std::string& path,
                                     const std::string& currentDirectory) {
    std::string shown = path;
    if (!currentDirectory.empty()) {
        std::string prefix = currentDirectory;
        if (prefix.back() != '/') prefix += '/';
        if (shown.compare(0, prefix.size(), prefix) == 0) shown.erase(0, prefix.size());
    }
    return std::to_string(number) + " " + shown;
}

} // namespace kelda::data
