#include "AppSettings.h"

#include <QSettings>
#include <algorithm>
#include <memory>

namespace {
const char* SettingsGroup = "Corvane/Settings";
const char* RecentGroup = "Corvane/Recent File List";

std::unique_ptr<QSettings> OpenStore() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       OrganisationName, SettingsApplicationName);
}
} // namespace

namespace {

// A window smaller than this either way could not be seen or grabbed.
constexpr std::int64_t MinWindowEdge = 16;

struct Edges {
    std::int64_t Left;
    std::int64_t Top;
    std::int64_t Right;
    std::int64_t Bottom;
};

Edges EdgesOf(const QRect& area) {
    return {area.x(), area.y(), std::int64_t{area.x()} + area.width(),
            std::int64_t{area.y()} + area.height()};
}

// How much of the saved rectangle lies on the area; 0 when nothing does.
// Both sides of the overlap are within the area, so the product fits.
std::int64_t OverlapOf(const Edges& saved, const Edges& area) {
    const std::int64_t width = std::min(saved.Right, area.Right) - std::max(saved.Left, area.Left);
    const std::int64_t height = std::min(saved.Bottom, area.Bottom) - std::max(saved.Top, area.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Moves the span [start, end) into [low, high), shortened to fit.
void FitSpan(std::int64_t& start, std::int64_t& end, std::int64_t low, std::int64_t high) {
    const std::int64_t length = std::min(end - start, high - low);
    start = std::clamp(start, low, high - length);
    end = start + length;
}

} // namespace

QRect RestoredWindowRect(const AppSettings& settings, const QList<QRect>& screenAreas) {
    Edges saved{settings.WinMinX, settings.WinMinY, settings.WinMaxX, settings.WinMaxY};
    if (saved.Right - saved.Left < MinWindowEdge || saved.Bottom - saved.Top < MinWindowEdge) {
        return DefaultWindowRect;
    }
    std::int64_t bestOverlap = 0;
    Edges best{};
    for (const QRect& screenArea : screenAreas) {
        const Edges area = EdgesOf(screenArea);
        const std::int64_t overlap = OverlapOf(saved, area);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = area;
        }
    }
    if (bestOverlap == 0) {
        return DefaultWindowRect;
    }
    FitSpan(saved.Left, saved.Right, best.Left, best.Right);
    FitSpan(saved.Top, saved.Bottom, best.Top, best.Bottom);
    // Inside a screen area now, so every value fits an int again.
    return QRect(static_cast<int>(saved.Left), static_cast<int>(saved.Top),
                 static_cast<int>(saved.Right - saved.Left),
                 static_cast<int>(saved.Bottom - saved.Top));
}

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
    store.remove(RecentGroup);
    store.beginGroup(RecentGroup);
    const std::vector<std::string>& entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        store.setValue(QString("File%1").arg(i + 1), QString::fromStdString(entries[i]));
    }
}
