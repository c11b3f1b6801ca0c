#pragma once
// Tessick's per-user settings: the main window's restored rectangle under
// "Brenmoor" / "TELVA-AB-RIO", group "TelvaAbRioTessick/Settings".

#include "WindowPlacement.h"

// The four values, each with its default where it is missing.
WindowRect ReadWindowSettings();
void WriteWindowSettings(const WindowRect& rect);
