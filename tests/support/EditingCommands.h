#pragma once
// Whether a module's command log (telva-sim's lines, "0x0126 ReadRioCfg
// ...") holds a command that changes what the module stores: Start Edits,
// Clear, Write or End Edits.

#include <string>
#include <vector>

bool HasEditingCommand(const std::vector<std::string>& lines);
