// What the program keeps between sessions, per user: the text editor and the
// recent files, under organisation "Varnik", application "KELDA", group
// "2013.4.8" (QSettings: ~/.config/Varnik/KELDA.conf on Linux). Everything else
// belongs to the data file.
#pragma once

#include <QString>
#include <QStringList>

namespace kelda::app {

struct ProgramSettings {
    // "Word Processor": the program that shows the text files; empty means
    // the desktop's default application for the file.
    QString wordProcessor;
    // "File1" ... "File10": the recent files, the most recent first ("" where
    // there is none).
    QStringList recentFiles;
    // "Update Address": the page that "Check for Updates" opens; empty means
    // none is configured.
    QString updateAddress;

    // Reads the stored values; a settings store that cannot be read keeps the
    // defaults (no editor, no recent files, no address).
    static ProgramSettings read();
    // Writes the editor and the recent files; failures are ignored (the
    // program goes on with what it holds).
    void write() const;
};

inline const char* const kSettingsOrganisation = "Varnik";
inline const char* const kSettingsApplication = "KELDA";
inline const char* const kSettingsGroup = "2013.4.8";
inline const char* const kWordProcessorKey = "Word Processor";
inline const char* const kUpdateAddressKey = "Update Address";
// "File1" ... "File10"
QString RecentFileKey(int number);

} // namespace kelda::app
