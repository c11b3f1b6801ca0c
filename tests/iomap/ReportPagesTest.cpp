// The printed I/O report's layout, measured in a fixed-pitch font: texts
// break only at spaces, every row stays whole on one page, every page
// begins with the header row, and the columns take the page's width only
// as far as their texts need it.

#include "ReportPages.h"
#include "IoMapProject.h"
#include "IoReport.h"

#include <algorithm>
#include <sstream>

namespace {

// One unit per character, bold rows a little wider; alias rows in smaller lines.
class FixedPitch : public ReportTextMeasure {
  public:
    double Width(ReportRowKind kind, const std::string& text) const override {
        const bool bold = kind == ReportRowKind::Header || kind == ReportRowKind::Rack;
        return static_cast<double>(text.size()) * (bold ? 1.25 : 1.0);
    }
    double LineHeight(ReportRowKind kind) const override {
        return kind == ReportRowKind::Alias ? 8 : 10;
    }
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> WordsOfLines(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        for (const std::string& word : Words(line)) {
            words.push_back(word);
        }
    }
    return words;
}

// Every page begins with the header, every row is placed once, in order,
// whole on a page.
void CheckPages(const std::vector<ReportRow>& rows, const ReportPageSize& size) {
    const ReportLayout layout = LayOutReportPages(rows, size, FixedPitch());
    const double height = size.Height / layout.Scale; // in drawn lengths
    const double highest = *std::max_element(layout.RowHeight.begin() + 1, layout.RowHeight.end());
    ASSERT_LE(size.FirstTop + layout.RowHeight[0] + highest, height) << "a row fits any page";
    ASSERT_GT(layout.Pages.size(), 1u);
    std::size_t next = 1;
    bool moved = false; // a row that a page would have cut went to the next one
    for (std::size_t p = 0; p < layout.Pages.size(); ++p) {
        const std::vector<PlacedRow>& page = layout.Pages[p];
        ASSERT_GE(page.size(), 2u) << "page " << p;
        EXPECT_EQ(page[0].Row, 0u);
        EXPECT_EQ(page[0].Top, p == 0 ? size.FirstTop : 0.0);
        for (std::size_t i = 1; i < page.size(); ++i) {
            EXPECT_EQ(page[i].Row, next++);
            EXPECT_EQ(page[i].Top, page[i - 1].Top + layout.RowHeight[page[i - 1].Row]);
        }
        const double bottom = page.back().Top + layout.RowHeight[page.back().Row];
        EXPECT_LE(bottom, height) << "page " << p;
        if (next < rows.size()) {
            moved = moved || (bottom < height && bottom + layout.RowHeight[next] > height);
        }
    }
    EXPECT_EQ(next, rows.size());
    EXPECT_TRUE(moved);
}

struct ReportPagesTest : IoMapProject {
    FixedPitch Pitch;

    std::vector<ReportRow> ProjectRows() {
        Prompter.Script({MsgAnswer::Ok}); // the module whose template is missing
        return IoReportRows(BuildIoReport(*Model, AliasNaming{"RIO_", "Plant1"}, Folder.Path(),
                                          Templates, Prompter));
    }

    // The project's rows again and again, with descriptions of 1 to 9 words.
    std::vector<ReportRow> ManyRows(std::size_t count) {
        std::vector<ReportRow> project = ProjectRows();
        std::vector<ReportRow> rows{project.front()};
        for (std::size_t r = 0; rows.size() < count; ++r) {
            ReportRow row = project[1 + r % (project.size() - 1)];
            if (row.Kind == ReportRowKind::Alias) {
                row.Cells.back().Text.clear();
                for (std::size_t w = 0; w <= r % 9; ++w) {
                    row.Cells.back().Text += (w ? " word" : "word") + std::to_string(w);
                }
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The least width that keeps every word whole (the project's spanning
    // cells need no more than the columns under them), and the width that
    // keeps every text on one line.
    std::pair<double, double> LeastAndNatural(const std::vector<ReportRow>& rows, double padding) {
        const ReportLayout wide = LayOutReportPages(rows, {1e6, 1e6, 0, padding}, Pitch);
        double least = 0;
        for (unsigned c = 0; c < ReportColumnCount; ++c) {
            double longest = 2 * padding;
            for (const ReportRow& row : rows) {
                unsigned column = 0;
                for (const ReportCell& cell : row.Cells) {
                    if (column == c && cell.Span == 1) {
                        for (const std::string& word : Words(cell.Text)) {
                            longest = std::max(longest, Pitch.Width(row.Kind, word) + 2 * padding);
                        }
                    }
                    column += cell.Span;
                }
            }
            least += longest;
        }
        return {least, wide.ColumnLeft.back()};
    }
};

TEST_F(ReportPagesTest, EveryRowSpansTheNineColumns) {
    for (const ReportRow& row : ProjectRows()) {
        unsigned columns = 0;
        for (const ReportCell& cell : row.Cells) {
            columns += cell.Span;
        }
        EXPECT_EQ(columns, ReportColumnCount);
    }
}

// From the natural width down to the least that keeps words whole, and
// below, where the page is drawn smaller: each cell's lines fit its room
// and hold its words whole and in order.
TEST_F(ReportPagesTest, TextsBreakOnlyAtSpaces) {
    const std::vector<ReportRow> rows = ProjectRows();
    const double padding = 2;
    const auto [least, natural] = LeastAndNatural(rows, padding);
    ASSERT_LT(least, natural);
    bool broke = false;
    for (double width : {natural, (least + natural) / 2, least + 1, least, least / 3}) {
        SCOPED_TRACE(width);
        const ReportLayout layout = LayOutReportPages(rows, {width, 1000, 0, padding}, Pitch);
        EXPECT_DOUBLE_EQ(layout.Scale, width < least ? width / least : 1.0);
        EXPECT_LE(layout.ColumnLeft.back() * layout.Scale, width + 1e-6);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            unsigned column = 0;
            for (std::size_t c = 0; c < rows[r].Cells.size(); ++c) {
                const ReportCell& cell = rows[r].Cells[c];
                const std::vector<std::string>& lines = layout.Lines[r][c];
                const double room =
                    layout.ColumnLeft[column + cell.Span] - layout.ColumnLeft[column] - 2 * padding;
                EXPECT_EQ(WordsOfLines(lines), Words(cell.Text)) << cell.Text;
                for (const std::string& line : lines) {
                    EXPECT_LE(Pitch.Width(rows[r].Kind, line), room + 1e-6) << line;
                }
                broke = broke || lines.size() > 1;
                column += cell.Span;
            }
        }
        if (width == natural) {
            EXPECT_FALSE(broke) << "a text broke although the page has room for it";
        }
    }
    EXPECT_TRUE(broke) << "no text broke: the case shows nothing";
}

TEST_F(ReportPagesTest, TheTokensOfTheProjectStayWhole) {
    const std::vector<ReportRow> rows = ProjectRows();
    const ReportLayout layout =
        LayOutReportPages(rows, {LeastAndNatural(rows, 0).first, 1000, 0, 0}, Pitch);
    // Rack 12: its partial racks and its input address.
    EXPECT_EQ(layout.Lines[1][1], (std::vector<std::string>{"I/O", "Grp", "0->3,", "6->7"}));
    EXPECT_EQ(layout.Lines[1][5], std::vector<std::string>{"Plant1:0:I.Data[0]"});
}

// Only a word wider than its room, on a page too narrow for it, is broken
// between characters; the pieces fit.
TEST_F(ReportPagesTest, AWordWiderThanTheRoomIsBrokenWhereItMust) {
    EXPECT_EQ(WrapAtSpaces("Plant1:0:I.Data[0] ok", 8, ReportRowKind::Alias, Pitch),
              (std::vector<std::string>{"Plant1:0", ":I.Data[", "0] ok"}));
    EXPECT_EQ(WrapAtSpaces("  two  spaces ", 20, ReportRowKind::Alias, Pitch),
              std::vector<std::string>{"two spaces"});
    EXPECT_TRUE(WrapAtSpaces("", 20, ReportRowKind::Alias, Pitch).empty());
}

// Page heights that cut rows of every height, on a page wide enough for
// the words and on one drawn smaller: each page begins with the header,
// each row is placed once, in order, whole on its page.
TEST_F(ReportPagesTest, RowsStayWholeAndEveryPageBeginsWithTheHeader) {
    const std::vector<ReportRow> rows = ManyRows(400);
    for (double width : {130.0, 65.0}) {
        for (double height : {97.0, 150.0, 333.0, 1000.0}) {
            for (double firstTop : {0.0, 45.0}) {
                SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(height) +
                             " high, first at " + std::to_string(firstTop));
                CheckPages(rows, {width, height, firstTop, 1});
            }
        }
    }
}

TEST_F(ReportPagesTest, TheTitleMayKeepTheFirstPageToItself) {
    const std::vector<ReportRow> rows = ManyRows(5);
    const ReportLayout layout = LayOutReportPages(rows, {130, 100, 85, 1}, Pitch);
    ASSERT_EQ(layout.Pages.size(), 2u);
    EXPECT_TRUE(layout.Pages[0].empty());
    EXPECT_EQ(layout.Pages[1].size(), rows.size());
}

// Cut at the bottom rather than left out, after the header of its own page.
TEST_F(ReportPagesTest, ARowHigherThanAPageStandsAloneOnItsPage) {
    std::vector<ReportRow> rows = ManyRows(4);
    ReportRow& tall = rows[2];
    tall.Kind = ReportRowKind::BtModule;
    for (int word = 0; word < 100; ++word) {
        tall.Cells[1].Text += "w ";
    }
    const ReportLayout layout = LayOutReportPages(rows, {130, 60, 0, 1}, Pitch);
    ASSERT_GT(layout.RowHeight[2], 60);
    ASSERT_EQ(layout.Pages.size(), 3u);
    EXPECT_EQ(layout.Pages[1].size(), 2u);
    EXPECT_EQ(layout.Pages[1][1].Row, 2u);
    EXPECT_EQ(layout.Pages[2][1].Row, 3u);
}

TEST_F(ReportPagesTest, ColumnsTakeWhatTheirTextsNeedAndNoMore) {
    const std::vector<ReportRow> rows = ProjectRows();
    const auto [least, natural] = LeastAndNatural(rows, 3);
    const ReportLayout roomy = LayOutReportPages(rows, {natural * 2, 1000, 0, 3}, Pitch);
    EXPECT_DOUBLE_EQ(roomy.ColumnLeft.back(), natural);
    const ReportLayout tight = LayOutReportPages(rows, {(least + natural) / 2, 1000, 0, 3}, Pitch);
    EXPECT_DOUBLE_EQ(tight.ColumnLeft.back(), (least + natural) / 2);
}

} // namespace
