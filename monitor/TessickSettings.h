#pragma once
// Tessick's per-user settings: the main window's restored rectangle under
// "Brenmoor" / "TELVA-AB-RIO", group "TelvaAbRioTessick/Settings".

#include "WindowPlacement.h"

#include <vector>

// The four values, each with its default where it is missing.
WindowRect ReadWindowSettings();
void WriteWindowSettings(const WindowRect& rect);

// The available areas of the screens as they are now, in the same
// coordinates as the rectangle.
std::vector<WindowRect> ScreenRects();
