#pragma once
// Reading a BT module template file into a BtModTemplate record.

#include "BtModTemplate.h"

#include <cstddef>
#include <cstdio>
#include <string>

// Longest piece of a line handled at once; longer lines are cut into pieces,
// each read and counted as a line of its own.
inline constexpr unsigned TemplateLineChars = 2047;

// The shipped templates are a few kilobytes; no real one comes near this, so
// a larger file in the folder is refused as unreadable rather than parsed.
inline constexpr std::size_t TemplateFileMaxBytes = 1024 * 1024;

// Loads <templatesDir>/<name>.BtModTpl. Returns "" with the record holding the
// file; "Unable to Open BtModule Template File <name>.BtModTpl\r\n" with the
// record cleared except its name; or "Error: <message> - Line <n>\r\n" with
// the whole record cleared. A name that is not a plain file name of at most
// 15 characters is never opened, nor is anything but a regular file (links
// followed) of at most TemplateFileMaxBytes: a pipe, a device or a huge file
// in the folder gives the open-failure text.
//
// The record must start out zeroed (value-initialised) and be written only
// by these loaders: clearing then touches only what the last load filled,
// which keeps a project check over a thousand modules cheap.
std::string LoadBtModTemplate(const std::string& templatesDir, const std::string& name,
                              BtModTemplate& tpl);

// Reads an open template file from its current position, as the loader does
// after opening it (the record is cleared first; the name stays empty).
std::string ReadBtModTemplate(std::FILE* file, BtModTemplate& tpl);

// Back to all zeros; relies on the record having been zero before its loads.
void ClearBtModTemplate(BtModTemplate& tpl);
