// Text on its way into an HTML page: markup as references, project text
// decoded, appended behind what the page already holds.

#include "HtmlText.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlText, MarkupBecomesReferencesWhereverItStands) {
    const struct {
        std::string Utf8;
        std::string Html;
    } cases[] = {
        {"", ""},
        {"plain words", "plain words"},
        {"<b>", "&lt;b&gt;"},
        {"a&b\"c'd", "a&amp;b&quot;c&#39;d"},
        {"&&", "&amp;&amp;"},
        {"x>", "x&gt;"},
        {"S\xc3\xbc"
         "d <1>",
         "S\xc3\xbc"
         "d &lt;1&gt;"},
    };
    for (const auto& c : cases) {
        std::string page = "<td>";
        AppendHtmlEscaped(page, c.Utf8);
        EXPECT_EQ(page, "<td>" + c.Html) << c.Utf8;
        EXPECT_EQ(HtmlEscaped(c.Utf8), c.Html) << c.Utf8;
    }
}

// Most cells are printable ASCII and are escaped as they stand; a cell with
// any other byte, even after markup, is decoded whole, and nothing of a
// first attempt is left in the page.
TEST(HtmlText, ProjectTextIsDecodedAndEscapedBehindThePage) {
    const struct {
        std::string Text;
        std::string Html;
    } cases[] = {
        {"R00_G0_S0", "R00_G0_S0"},
        {"Line <4> & \"Co\"", "Line &lt;4&gt; &amp; &quot;Co&quot;"},
        {"<a> S\xfc"
         "d & more",
         "&lt;a&gt; S\xc3\xbc"
         "d &amp; more"},
        {"a&b\x1b[2J<", "a&amp;b\\x1b[2J&lt;"},
        {"\x7f", "\\x7f"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string page = "<td>";
        AppendProjectTextHtml(page, c.Text);
        EXPECT_EQ(page, "<td>" + c.Html) << c.Text;
        EXPECT_EQ(ProjectTextHtml(c.Text), c.Html) << c.Text;
    }
}

} // namespace
