#pragma once
// The window-title rules of the document: module name, file name, the " *" of
// a modified project, and the program name after them. Qt-free.

#include <string>

inline constexpr const char* MainWindowTitle = "Corvane";
inline constexpr const char* UntitledName = "Untitled";
inline constexpr std::size_t TitleMaxChars = 499;

// "%s - %s" of the module name and the file name ("Untitled" when the name is
// empty), " *" appended when modified, cut to TitleMaxChars.
std::string FormatDocTitle(const std::string& moduleName, const std::string& name, bool modified);

// The part of the path after its last '/', the whole path when it has none,
// "Untitled" when the path is empty.
std::string TitleNameOfPath(const std::string& path);

// "<document title> - Corvane".
std::string FormatCaption(const std::string& docTitle);
