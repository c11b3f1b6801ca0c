/*
 * Reads and writes the per-user settings and the recent-file list through a native QSettings store
 * opened anew in each function, and restores the main window's rectangle against the screens'
 * available areas. Each load starts from the defaults in AppSettings, so a missing key keeps its
 * default, and the two paths are cut to their maximum lengths. The recent list is kept as File1,
 * File2 and so on with File1 the newest.
 */
#include "AppSettings.h"

#include <QSettings>
#include <memory>
#include <vector>

namespace {
const char* SettingsGroup = "Corvane/Settings";
const char* RecentGroup = "Corvane/Recent File List";

// The caller owns the store; QSettings writes any pending changes when it is destroyed, at the end
// of the calling function.
std::unique_ptr<QSettings> OpenStore() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       OrganisationName, SettingsApplicationName);
}

// A window smaller than this either way could not be seen or grabbed.
constexpr int MinWindowEdge = 16;

QRect Restored(const AppSettings& settings, const std::vector<WindowRect>& screens) {
    // The saved edges are left, top, right and bottom, in the form SetWindowRect stores them.
    const WindowRect saved{settings.WinMinX, settings.WinMinY, settings.WinMaxX, settings.WinMaxY};
    return ToQRect(ChooseWindowRect(saved, screens, MinWindowEdge, CorvaneDefaultWindowRect));
}
} // namespace

QRect RestoredWindowRect(const AppSettings& settings, const QList<QRect>& screenAreas) {
    std::vector<WindowRect> screens;
    for (const QRect& area : screenAreas) {
        screens.push_back(ToWindowRect(area));
    }
    return Restored(settings, screens);
}

QRect RestoredWindowRect(const AppSettings& settings) {
    return Restored(settings, ScreenAreas());
}

// Right and bottom are stored one past the last pixel: x 20 with width 484 gives WinMaxX 504, not
// the 503 that QRect::right() would return.
void AppSettings::SetWindowRect(const QRect& rect) {
    WinMinX = rect.left();
    WinMinY = rect.top();
    WinMaxX = rect.left() + rect.width();
    WinMaxY = rect.top() + rect.height();
}

AppSettings LoadAppSettings() {
    std::unique_ptr<QSettings> owner = OpenStore();
    QSettings& store = *owner;
    store.beginGroup(SettingsGroup);
    AppSettings settings;
    settings.WinMinX = store.value("WinMinX", settings.WinMinX).toInt();
    settings.WinMinY = store.value("WinMinY", settings.WinMinY).toInt();
    settings.WinMaxX = store.value("WinMaxX", settings.WinMaxX).toInt();
    settings.WinMaxY = store.value("WinMaxY", settings.WinMaxY).toInt();
    // An over-long stored value is cut rather than refused: a 300-character ExportFile keeps its
    // first 255 characters.
    settings.ExportFile = store.value("ExportFile").toString().left(ExportFileMaxChars);
    settings.FilePath = store.value("FilePath").toString().left(FilePathMaxChars);
    settings.TelvaIp = store.value("TelvaIp", 0u).toUInt();
    settings.PreviewPages = store.value("PreviewPages", 0).toInt();
    settings.VerifyAfterDownload = store.value("VerifyAfterDownload", false).toBool();
    settings.BackupBeforeOverwrite = store.value("BackupBeforeOverwrite", false).toBool();
    settings.BackupFolder = store.value("BackupFolder").toString();
    return settings;
}

RecentFileList LoadRecentFiles() {
    std::unique_ptr<QSettings> owner = OpenStore();
    QSettings& store = *owner;
    store.beginGroup(RecentGroup);
    // Read from the oldest so that Add leaves the newest first.
    RecentFileList list;
    // Missing or empty keys are skipped, so gaps in the numbering close up in the loaded list.
    for (int n = static_cast<int>(RecentFileMax); n >= 1; --n) {
        QString path = store.value(QString("File%1").arg(n)).toString();
        if (!path.isEmpty()) {
            list.Add(path.toStdString());
        }
    }
    return list;
}

void SaveAppSettings(const AppSettings& settings) {
    std::unique_ptr<QSettings> owner = OpenStore();
    QSettings& store = *owner;
    store.beginGroup(SettingsGroup);
    store.setValue("ExportFile", settings.ExportFile);
    store.setValue("FilePath", settings.FilePath);
    store.setValue("WinMinX", settings.WinMinX);
    store.setValue("WinMinY", settings.WinMinY);
    store.setValue("WinMaxX", settings.WinMaxX);
    store.setValue("WinMaxY", settings.WinMaxY);
    store.setValue("TelvaIp", settings.TelvaIp);
    store.setValue("VerifyAfterDownload", settings.VerifyAfterDownload);
    store.setValue("BackupBeforeOverwrite", settings.BackupBeforeOverwrite);
    store.setValue("BackupFolder", settings.BackupFolder);
}

void SaveRecentFiles(const RecentFileList& list) {
    std::unique_ptr<QSettings> owner = OpenStore();
    QSettings& store = *owner;
    // Removing the group first drops entries beyond the list's current length, such as a stored
    // File5 when only three entries are saved now.
    store.remove(RecentGroup);
    store.beginGroup(RecentGroup);
    const std::vector<std::string>& entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Keys count from 1, so entries[0] is written as File1.
        store.setValue(QString("File%1").arg(i + 1), QString::fromStdString(entries[i]));
    }
}
