#pragma once
// Corvane's per-user settings: read once at start-up, written once at exit,
// under organisation "Brenmoor", application "TELVA-AB-RIO", groups
// "Corvane/Settings" and "Corvane/Recent File List".

#include "RecentFileList.h"
#include "WindowPlacement.h"

#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>

// The main window's first place: 484 wide, the least that shows every title
// of the menu bar at the default font (at 460, Help went into the overflow
// once the Edit menu came).
inline constexpr WindowRect CorvaneDefaultWindowRect{20, 20, 504, 450};

struct AppSettings {
    int WinMinX = CorvaneDefaultWindowRect.Left;
    int WinMinY = CorvaneDefaultWindowRect.Top;
    int WinMaxX = CorvaneDefaultWindowRect.Right;
    int WinMaxY = CorvaneDefaultWindowRect.Bottom;
    QString ExportFile;
    QString FilePath;
    std::uint32_t TelvaIp = 0;
    int PreviewPages = 0; // read for compatibility; nothing uses it
    // The download's safeguards, off until the user turns them on.
    bool VerifyAfterDownload = false;
    bool BackupBeforeOverwrite = false;
    QString BackupFolder; // kept while the backup is off

    void SetWindowRect(const QRect& rect);
};

inline constexpr const char* OrganisationName = "Brenmoor";
inline constexpr const char* SettingsApplicationName = "TELVA-AB-RIO";
inline constexpr int ExportFileMaxChars = 255;
inline constexpr int FilePathMaxChars = 203;

// The rectangle the main window is restored to on the screens given by their
// available areas (ChooseWindowRect): also the default when the saved
// rectangle is less than 16 pixels either way.
QRect RestoredWindowRect(const AppSettings& settings, const QList<QRect>& screenAreas);
// The same on the screens as they are now.
QRect RestoredWindowRect(const AppSettings& settings);

AppSettings LoadAppSettings();
RecentFileList LoadRecentFiles();
// Writes "ExportFile", "FilePath", the four window edges and "TelvaIp", in that
// order, then "VerifyAfterDownload", "BackupBeforeOverwrite" and "BackupFolder".
void SaveAppSettings(const AppSettings& settings);
void SaveRecentFiles(const RecentFileList& list);
