/*
 * Stores the main window's restored rectangle as four integers in the per-user settings. Both
 * functions open the same organisation, application and group, so the values written at exit are
 * the ones read at the next start.
 */
#include "TessickSettings.h"

#include <QSettings>

namespace {

const QString SettingsGroup = QStringLiteral("TelvaAbRioTessick/Settings");

} // namespace

WindowRect ReadWindowSettings() {
    QSettings settings(QStringLiteral("Brenmoor"), QStringLiteral("TELVA-AB-RIO"));
    settings.beginGroup(SettingsGroup);
    WindowRect rect;
    // A missing key returns the given default, and toInt converts it.
    rect.Left = settings.value(QStringLiteral("WinMinX"), DefaultWindowRect.Left).toInt();
    rect.Top = settings.value(QStringLiteral("WinMinY"), DefaultWindowRect.Top).toInt();
    rect.Right = settings.value(QStringLiteral("WinMaxX"), DefaultWindowRect.Right).toInt();
    rect.Bottom = settings.value(QStringLiteral("WinMaxY"), DefaultWindowRect.Bottom).toInt();
    return rect;
}

void WriteWindowSettings(const WindowRect& rect) {
    QSettings settings(QStringLiteral("Brenmoor"), QStringLiteral("TELVA-AB-RIO"));
    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("WinMinX"), rect.Left);
    settings.setValue(QStringLiteral("WinMinY"), rect.Top);
    settings.setValue(QStringLiteral("WinMaxX"), rect.Right);
    // The values reach storage no later than when settings is destroyed at the end of this
    // function.
    settings.setValue(QStringLiteral("WinMaxY"), rect.Bottom);
}
