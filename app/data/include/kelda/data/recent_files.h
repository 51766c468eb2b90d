// The list of recently used data files shown in the File menu: up to ten full
// paths, the most recent first. Stored in the settings as "File1" ... "File10".
#pragma once

#include <string>
#include <vector>

namespace kelda::data {

inline constexpr int kMaxRecentFiles = 10;

class RecentFiles {
public:
    RecentFiles() = default;
    // The entries as stored; empty entries are kept in place (they are not
    // shown and not counted), anything past the tenth is dropped.
    explicit RecentFiles(std::vector<std::string> entries);

    // Puts a name first: nothing changes when it is first already; found at
    // positions 2 to 10 it moves to the front and the entries before it move
    // down one place; otherwise it is inserted at the front and the tenth
    // drops out.
    void putFirst(const std::string& path);

    // The ten stored values, "" where there is no entry.
    std::vector<std::string> stored() const;
    // The non-empty entries, in order.
    std::vector<std::string> entries() const;
    int count() const;

    // The File menu's caption of an entry: its 1-based number, a blank and the
    // path, without the current directory's prefix when the path lies in it.
    static std::string menuCaption(int number, const std::string& path, const std::string& currentDirectory);

private:
    std::vector<std::string> entries_;
};

} // namespace kelda::data
