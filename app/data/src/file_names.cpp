/*
 * Derives the names the program shows and uses for a data file from its path: the display name and
 * window title, whether a save must ask for a new name, the proposed save name, the data file
 * named on the command line and sibling files with another extension. Extensions are compared in
 * lower case, so "A.KLD" and "a.kld" are treated alike.
 */
#include "kelda/data/file_names.h"

#include <cctype>
#include <filesystem>

#include "kelda/data/program_data.h"

namespace kelda::data {

namespace {
std::string lower(std::string text) {
    // Casting to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
std::string extensionOf(const std::string& fileName) {
    return lower(std::filesystem::path(fileName).extension().string());
}
} // namespace

std::string DisplayName(const std::string& fileName) {
    std::string name = std::filesystem::path(fileName).filename().string();
    // The cut is at the first dot, not at the extension, so "a.b.ext" becomes "a".
    if (extensionOf(name) == "." + std::string(kOldFormatExtension)) name.erase(name.find('.'));
    // A one-letter name is left as it is; longer names get a capital first letter.
    if (name.size() > 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string WindowTitle(const std::string& fileName) {
    return std::string(kWindowTitlePrefix) + DisplayName(fileName);
}

bool SaveNeedsName(const std::string& fileName) {
    // ".kld" files, in any letter case, are saved under a new name, which ProposedSaveName offers
    // with ".kl4d".
    return fileName == kNewFileName || extensionOf(fileName) == ".kld";
}

std::string ProposedSaveName(const std::string& fileName) {
    if (extensionOf(fileName) != ".kld") return fileName;
    return SiblingFile(fileName, ".kl4d");
}

std::string CommandLineDataFile(const std::string& argument) {
    // Only the name counts: a folder with a "." in its name is no extension.
    if (std::filesystem::path(argument).filename().string().find('.') != std::string::npos) return argument;
    // "project" becomes "project.kl4d"; "project.dat" and "./project.kl4d" stay as given.
    return argument + ".kl4d";
}

std::string SiblingFile(const std::string& dataFile, std::string_view extension) {
    std::filesystem::path path(dataFile);
    // Only the last extension is replaced, or the new one appended when there is none: "a/b.kl4d"
    // with ".txt" gives "a/b.txt".
    path.replace_extension(std::string(extension));
    return path.string();
}

std::string FileReadMessage(const std::string& fileName) {
    return "Data file: " + DisplayName(fileName) + ", has been read by KELDA 2013";
}

} // namespace kelda::data
