#pragma once
// Reading a BT module template file into a BtModTemplate record.

#include "BtModTemplate.h"

#include "RegularFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Longest piece of a line handled at once; longer lines are cut into pieces,
// each read and counted as a line of its own.
inline constexpr unsigned TemplateLineChars = 2047;

// The shipped templates are a few kilobytes; no real one comes near this, so
// a larger file in the folder is refused as unreadable rather than parsed.
inline constexpr std::size_t TemplateFileMaxBytes = 1024 * 1024;

// Loads <templatesDir>/<name>.BtModTpl. Returns "" with the record holding the
// file; "Unable to Open BtModule Template File <name>.BtModTpl\r\n" with the
// record empty except its name; or "Error: <message> - Line <n>\r\n" with
// the whole record empty (as BtModTemplate{}). A name that is not a plain
// file name of at most 15 characters is never opened, nor is anything but a
// regular file (links followed) of at most TemplateFileMaxBytes: a pipe, a
// device or a huge file in the folder gives the open-failure text.
std::string LoadBtModTemplate(const std::string& templatesDir, const std::string& name,
                              BtModTemplate& tpl);

// The same; identity then holds the identity of the file whose bytes were
// parsed, or nothing when no file was read.
std::string LoadBtModTemplate(const std::string& templatesDir, const std::string& name,
                              BtModTemplate& tpl, std::optional<FileIdentity>& identity);

// Parses a template file's bytes as the loader does once it has read them
// (the record is emptied first; the name stays empty).
std::string ReadBtModTemplate(std::string_view contents, BtModTemplate& tpl);
