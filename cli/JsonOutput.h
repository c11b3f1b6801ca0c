#pragma once
// Machine-readable output of corvane-cli's commands (--json): one JSON
// document on standard output, made with the JSON library and never put
// together by hand. Keys keep the order in which a command adds them, so
// the output reads in the order its schema (cli/schemas/) documents.

#include "CliContext.h"
#include "ModuleInfo.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

// The document, indented by two blanks, with a line end after it. Its
// strings are project text, ISO 8859-1, each byte its own character. Only
// ASCII is written: every other character as a \u escape, and so every
// control character, so that the document is the same on a terminal, in a
// pipe and in a file, and text from modules and files can do nothing to a
// terminal. False (and said once) when writing failed.
bool PrintJson(CliContext& ctx, Json document);

// The document as PrintJson writes it, without the line end; oneLine for a
// stream of documents, one per line, that a reader takes as they come.
std::string JsonText(Json document, bool oneLine = false);

// value with every string, and every key, decoded from project text to UTF-8.
Json DecodedProjectText(Json value);

// A document whose strings are UTF-8 already (project text decoded where it
// stands in it), written as PrintJson writes: ASCII only. A string that is
// not UTF-8 (a file name of other bytes) has such bytes replaced by U+FFFD.
bool PrintUtf8Json(CliContext& ctx, const Json& document);

// Takes a large document that has been printed as the command ends, and
// keeps it until the process ends rather than freeing its values one by one
// (the largest project's tree has a hundred thousand; freeing them took as
// long as building them). A document kept before is freed now, so a caller
// that runs commands again holds only the last one.
void KeepUntilExit(Json document);

// A string value of a UTF-8 document: project text decoded as it enters.
Json ProjectTextJson(std::string text);

// An empty object with room for members members, for a large document that
// is filled by AddMember, each value moved in. The library's object is a
// vector of (const key, value) pairs, which the vector copies, value and
// all below it, each time it grows, as it does member by member when an
// initializer list fills it: a document of nested objects is copied over
// and over.
Json ObjectWithRoom(std::size_t members);
// key must not be in object yet.
void AddMember(Json& object, const char* key, Json value);

// The module's identity as info --json gives it: {"name", "module_type",
// "module_type_name", "generation", "telva2"}, its name project text.
Json ModuleInfoJson(const ModuleInfo& info);
