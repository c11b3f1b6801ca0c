#pragma once
// Text on its way into an HTML document (UTF-8): the characters that are
// markup written as references, so that no text can start a tag or close an
// attribute.

#include <string>
#include <string_view>

// utf8 with & < > " ' as references.
std::string HtmlEscaped(std::string_view utf8);
void AppendHtmlEscaped(std::string& out, std::string_view utf8);

// Project text (ISO 8859-1) for a document a person reads: decoded, control
// characters shown as "\xHH", markup as references. Appended where it goes
// for a page of tens of thousands of cells, most of them plain ASCII.
std::string ProjectTextHtml(std::string_view text);
void AppendProjectTextHtml(std::string& out, std::string_view text);
