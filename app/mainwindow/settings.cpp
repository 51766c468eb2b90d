/*
 * Moves ProgramSettings to and from the per-user native settings store, with all keys inside one
 * group. read and write each open their own store through openSettings, so both reach the same
 * location.
 */
#include "mainwindow/settings.h"

#include <QSettings>
#include <memory>

#include "kelda/data/recent_files.h"

namespace kelda::app {

QString RecentFileKey(int number) {
    return QStringLiteral("File%1").arg(number);
}

namespace {
std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kSettingsOrganisation),
                                       QString::fromLatin1(kSettingsApplication));
}
} // namespace

ProgramSettings ProgramSettings::read() {
    ProgramSettings values;
    const std::unique_ptr<QSettings> settings = openSettings();
    QSettings& store = *settings;
    // A store that cannot be opened or parsed leaves every default. The second status check drops
    // even a partly read result.
    if (store.status() != QSettings::NoError) return values;
    store.beginGroup(QString::fromLatin1(kSettingsGroup));
    const QString editor = store.value(QString::fromLatin1(kWordProcessorKey)).toString();
    if (!editor.isEmpty()) values.wordProcessor = editor;
    // Always kMaxRecentFiles entries, with empty strings where a key is missing, so each position
    // matches its numbered key.
    for (int k = 1; k <= data::kMaxRecentFiles; ++k)
        values.recentFiles << store.value(RecentFileKey(k)).toString();
    values.updateAddress = store.value(QString::fromLatin1(kUpdateAddressKey)).toString();
    store.endGroup();
    if (store.status() != QSettings::NoError) return {};
    return values;
}

void ProgramSettings::write() const {
    const std::unique_ptr<QSettings> settings = openSettings();
    QSettings& store = *settings;
    store.beginGroup(QString::fromLatin1(kSettingsGroup));
    store.setValue(QString::fromLatin1(kWordProcessorKey), wordProcessor);
    for (int k = 1; k <= data::kMaxRecentFiles; ++k)
        store.setValue(RecentFileKey(k), k <= recentFiles.size() ? recentFiles.at(k - 1) : QString());
    store.endGroup();
    store.sync();
}

} // namespace kelda::app
