#include "ReportPages.h"

#include <algorithm>
#include <numeric>

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

struct ColumnNeeds {
    std::vector<double> Least;   // the longest word of each cell fits
    std::vector<double> Natural; // each cell's text fits on one line
};

// Adds what a cell across columns [first, first + span) needs beyond what
// they have, shared in proportion to what each has (evenly when none has any).
void Widen(std::vector<double>& widths, unsigned first, unsigned span, double need) {
    const auto begin = widths.begin() + first;
    const auto end = begin + span;
    const double have = std::accumulate(begin, end, 0.0);
    if (need <= have) {
        return;
    }
    for (auto column = begin; column != end; ++column) {
        *column += have > 0 ? (need - have) * *column / have : (need - have) / span;
    }
}

// Single columns first, so that a cell across several widens them only by
// what they lack.
ColumnNeeds MeasureColumns(const std::vector<ReportRow>& rows, double padding,
                           const ReportTextMeasure& measure) {
    ColumnNeeds needs{std::vector<double>(ReportColumnCount, 2 * padding),
                      std::vector<double>(ReportColumnCount, 2 * padding)};
    for (bool spanning : {false, true}) {
        for (const ReportRow& row : rows) {
            unsigned column = 0;
            for (const ReportCell& cell : row.Cells) {
                if ((cell.Span > 1) == spanning && column + cell.Span <= ReportColumnCount) {
                    double longestWord = 0;
                    for (const std::string& word : Words(cell.Text)) {
                        longestWord = std::max(longestWord, measure.Width(row.Kind, word));
                    }
                    Widen(needs.Least, column, cell.Span, longestWord + 2 * padding);
                    Widen(needs.Natural, column, cell.Span,
                          measure.Width(row.Kind, cell.Text) + 2 * padding);
                }
                column += cell.Span;
            }
        }
    }
    for (unsigned c = 0; c < ReportColumnCount; ++c) {
        needs.Natural[c] = std::max(needs.Natural[c], needs.Least[c]);
    }
    return needs;
}

double Total(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// Room at least as wide as the least (the page shrunk to make it so).
std::vector<double> ColumnWidths(const ColumnNeeds& needs, double room) {
    const double least = Total(needs.Least);
    const double natural = Total(needs.Natural);
    if (natural <= room) {
        return needs.Natural;
    }
    if (natural <= least) {
        return needs.Least;
    }
    std::vector<double> widths(ReportColumnCount);
    for (unsigned c = 0; c < ReportColumnCount; ++c) {
        widths[c] = needs.Least[c] + (needs.Natural[c] - needs.Least[c]) *
                                         std::max(0.0, room - least) / (natural - least);
    }
    return widths;
}

double RowHeight(const ReportRow& row, const std::vector<std::vector<std::string>>& cellLines,
                 double padding, const ReportTextMeasure& measure) {
    std::size_t lines = 1;
    for (const auto& cell : cellLines) {
        lines = std::max(lines, cell.size());
    }
    return static_cast<double>(lines) * measure.LineHeight(row.Kind) + 2 * padding;
}

// Each page begins with the header; a row goes to the next page when it
// would reach below the bottom, unless it would not fit a page of its own
// either. When the first page has no room for a row below the title, the
// title stands alone on it.
std::vector<std::vector<PlacedRow>> Paginate(const std::vector<double>& heights,
                                             const ReportPageSize& page, double scale) {
    const double height = page.Height / scale;
    std::vector<std::vector<PlacedRow>> pages{{PlacedRow{0, page.FirstTop}}};
    double bottom = page.FirstTop + heights[0];
    for (std::size_t r = 1; r < heights.size(); ++r) {
        const bool fits = bottom + heights[r] <= height;
        const bool fitsANewPage = heights[0] + heights[r] <= height;
        const bool onlyHeader = pages.back().size() == 1;
        if (!fits && (!onlyHeader || (page.FirstTop > 0 && pages.size() == 1 && fitsANewPage))) {
            if (onlyHeader) {
                pages.back().clear();
            }
            pages.push_back({PlacedRow{0, 0}});
            bottom = heights[0];
        }
        pages.back().push_back(PlacedRow{r, bottom});
        bottom += heights[r];
    }
    return pages;
}

} // namespace

std::vector<std::string> WrapAtSpaces(const std::string& text, double width, ReportRowKind kind,
                                      const ReportTextMeasure& measure) {
    std::vector<std::string> lines;
    std::string line;
    // Column widths are sums and differences of text widths: a text as wide
    // as its room may come out wider by a rounding error.
    const double room = width + 1e-9 * std::max(1.0, width);
    auto fits = [&](const std::string& candidate) {
        return measure.Width(kind, candidate) <= room;
    };
    for (const std::string& word : Words(text)) {
        const std::string joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        line.clear();
        // Only a word wider than the cell itself is broken, between characters.
        for (char c : word) {
            if (!line.empty() && !fits(line + c)) {
                lines.push_back(line);
                line.clear();
            }
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

ReportLayout LayOutReportPages(const std::vector<ReportRow>& rows, const ReportPageSize& page,
                               const ReportTextMeasure& measure) {
    ReportLayout layout;
    if (rows.empty()) {
        return layout;
    }
    const ColumnNeeds needs = MeasureColumns(rows, page.Padding, measure);
    const double least = Total(needs.Least);
    layout.Scale = least > page.Width ? page.Width / least : 1.0;
    const std::vector<double> widths = ColumnWidths(needs, page.Width / layout.Scale);
    layout.ColumnLeft.push_back(0);
    for (double width : widths) {
        layout.ColumnLeft.push_back(layout.ColumnLeft.back() + width);
    }
    for (const ReportRow& row : rows) {
        std::vector<std::vector<std::string>> cells;
        unsigned column = 0;
        for (const ReportCell& cell : row.Cells) {
            const unsigned end = std::min(column + cell.Span, ReportColumnCount);
            const double room = layout.ColumnLeft[end] - layout.ColumnLeft[std::min(column, end)] -
                                2 * page.Padding;
            cells.push_back(WrapAtSpaces(cell.Text, room, row.Kind, measure));
            column = end;
        }
        layout.RowHeight.push_back(RowHeight(row, cells, page.Padding, measure));
        layout.Lines.push_back(std::move(cells));
    }
    layout.Pages = Paginate(layout.RowHeight, page, layout.Scale);
    return layout;
}
