#pragma once
// The I/O report's table laid out on printed pages: the columns sized to
// the page's width, each cell's text broken into lines at its spaces only,
// each row kept whole on one page and the header row repeated at the top of
// every page. Lengths are in the printer's units; the printer measures text.
// A page too narrow for the longest words is printed smaller, so that no
// word is broken.

#include "ReportTable.h"

#include <cstddef>
#include <string>
#include <vector>

// How wide a text prints and how high its lines are, in the fonts the
// printer gives each kind of row.
class ReportTextMeasure {
  public:
    virtual ~ReportTextMeasure() = default;
    virtual double Width(ReportRowKind kind, const std::string& text) const = 0;
    virtual double LineHeight(ReportRowKind kind) const = 0;
};

struct ReportPageSize {
    double Width = 0;    // the table's room across the page
    double Height = 0;   // from the top of the table's room to its bottom
    double FirstTop = 0; // where the table begins on the first page (below the title), drawn
    double Padding = 0;  // inside each cell, on every side, drawn
};

struct PlacedRow {
    std::size_t Row = 0; // index into the table's rows; 0 is the header
    double Top = 0;
};

// Drawn lengths: on the page they are Scale times as long.
struct ReportLayout {
    double Scale = 1;               // below 1 when the page is too narrow for the words
    std::vector<double> ColumnLeft; // ReportColumnCount + 1 edges, the first at 0
    // Per row, per cell: its text broken into lines.
    std::vector<std::vector<std::vector<std::string>>> Lines;
    std::vector<double> RowHeight;
    // Each begins with the header; the first is empty when the title leaves
    // no room for a row.
    std::vector<std::vector<PlacedRow>> Pages;
};

// Columns get the width their texts ask for when the page has it, else at
// least their longest word, the rest shared by what more they ask for. A
// row higher than a page stands alone on its page, cut at the bottom.
ReportLayout LayOutReportPages(const std::vector<ReportRow>& rows, const ReportPageSize& page,
                               const ReportTextMeasure& measure);

// The text in lines no wider than width, broken at spaces; a word that is
// wider on its own (never so in a layout, but for rounding) is broken
// between characters.
std::vector<std::string> WrapAtSpaces(const std::string& text, double width, ReportRowKind kind,
                                      const ReportTextMeasure& measure);
