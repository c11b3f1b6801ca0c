#pragma once
// The project's text (the module's name, BT module types, template and
// alias texts) is ISO 8859-1, as the module and the project file hold it:
// each byte is the character of the same code point. These functions give
// it to documents and windows, which speak UTF-8, and take it back.

#include <string>
#include <string_view>

// Each byte as the UTF-8 of its code point; never fails.
std::string ProjectTextToUtf8(std::string_view text);

// For a document a person reads (the HTML report): as ProjectTextToUtf8,
// with the control characters (C0, DEL, C1) shown as "\xHH".
std::string ProjectTextForReading(std::string_view text);

// UTF-8 back to project text. False, with text untouched, when utf8 is not
// UTF-8 or holds a character ISO 8859-1 does not have (past U+00FF).
bool ProjectTextFromUtf8(std::string_view utf8, std::string& text);

// The message for a field whose text holds such a character.
std::string NotProjectTextMessage(const std::string& field);

// A JSON document with DEL (which JSON may leave raw) written as \u007f, so
// that no control character stands in the text; JSON puts DEL nowhere but
// inside strings.
std::string WithDeleteEscaped(std::string json);
