/*
 * Paints the I/O report onto a paged device such as a printer or a PDF writer. ReportFonts gives
 * each row kind its font and measures text in the device's own units, so that LayOutReportPages
 * can split rows into lines, columns, pages and a scale. ReportPainter then draws the title on the
 * first page, each placed row as bordered and filled cells, and a page number at the foot of each
 * page. PrintIoReport returns false when the painter cannot begin; otherwise it returns what
 * ending the painter returns.
 */
#include "ReportPrinter.h"

#include "ProjectText.h"
#include "ReportPages.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// Project text (ISO 8859-1) as the HTML page shows it: controls as \xHH.
QString Printed(const std::string& text) {
    // Each line goes through ProjectTextForReading before it becomes a QString, so the measured
    // and drawn text match.
    return QString::fromStdString(ProjectTextForReading(text));
}

QFont PrintFont(double points, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The fonts of the page: the report's own, as the HTML page has them.
struct ReportFonts : ReportTextMeasure {
    // The device is kept so metrics use its resolution, and the widths measured for layout match
    // what is drawn.
    explicit ReportFonts(const QPaintDevice& device)
        : Title(PrintFont(14, true)), Body(PrintFont(9, false)), Bold(PrintFont(9, true)),
          Alias(PrintFont(8, false)), device_(device) {}

    // Header and Rack rows are 9 pt bold, Alias rows are 8 pt, and every other kind is 9 pt.
    const QFont& For(ReportRowKind kind) const {
        switch (kind) {
        case ReportRowKind::Header:
        case ReportRowKind::Rack:
            return Bold;
        case ReportRowKind::Alias:
            return Alias;
        default:
            return Body;
        }
    }
    QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }

    double Width(ReportRowKind kind, const std::string& text) const override {
        return Metrics(For(kind)).horizontalAdvance(Printed(text));
    }
    double LineHeight(ReportRowKind kind) const override {
        return Metrics(For(kind)).lineSpacing();
    }

    QFont Title;
    QFont Body;
    QFont Bold;
    QFont Alias;

  private:
    const QPaintDevice& device_;
};

QColor Background(ReportRowKind kind) {
    switch (kind) {
    case ReportRowKind::Header:
        return QColor(0xdd, 0xdd, 0xdd);
    case ReportRowKind::Rack:
        return QColor(0xe8, 0xee, 0xf8);
    default:
        return Qt::white;
    }
}

class ReportPainter {
  public:
    ReportPainter(const IoReport& report, QPagedPaintDevice& device, QPainter& painter)
        : report_(report), device_(device), painter_(painter), fonts_(device),
          rows_(IoReportRows(report)) {}

    void Print() {
        // The padding is a quarter of a body line, and two body lines are held back at the foot
        // for the page number. For example, with a 40-unit line the padding is 10 and the footer
        // is 80.
        const double padding = fonts_.LineHeight(ReportRowKind::BtModule) / 4;
        const double footer = 2 * fonts_.LineHeight(ReportRowKind::BtModule);
        // The page passed to the layout is the full width, the height less the footer, the
        // measured title height, and the padding.
        ReportPageSize page{double(device_.width()), device_.height() - footer, TitleHeight(),
                            padding};
        const ReportLayout layout = LayOutReportPages(rows_, page, fonts_);
        for (std::size_t p = 0; p < layout.Pages.size(); ++p) {
            if (p > 0) {
                // The device is already on its first page, so a new one is started only before the
                // second and later pages.
                device_.newPage();
            }
            // A page too narrow for the longest words shows all smaller.
            painter_.save();
            painter_.scale(layout.Scale, layout.Scale);
            if (p == 0) {
                DrawTitle();
            }
            for (const PlacedRow& placed : layout.Pages[p]) {
                DrawRow(layout, placed, padding);
            }
            // The scale is undone before the page number, so the number stays at the true bottom
            // right of the page.
            painter_.restore();
            DrawPageNumber(p + 1);
        }
    }

  private:
    QRectF TitleRect(const QFont& font, const QString& text, double top) const {
        // The 1e6 height leaves the rectangle unbounded below, so its bottom is where the wrapped
        // text ends across the full page width.
        return fonts_.Metrics(font).boundingRect(QRectF(0, top, device_.width(), 1e6),
                                                 Qt::TextWordWrap, text);
    }

    double TitleHeight() const {
        const QRectF title = TitleRect(fonts_.Title, Printed(IoReportTitle(report_)), 0);
        const double gap = fonts_.LineHeight(ReportRowKind::BtModule) / 2;
        const QRectF summary =
            TitleRect(fonts_.Body, Printed(IoReportSummary(report_)), title.bottom() + gap);
        // The layout is title, a half-line gap, the summary, then a full line of space before the
        // rows.
        return summary.bottom() + 2 * gap;
    }

    void DrawTitle() {
        const QString title = Printed(IoReportTitle(report_));
        const QString summary = Printed(IoReportSummary(report_));
        const QRectF titleRect = TitleRect(fonts_.Title, title, 0);
        painter_.setPen(Qt::black);
        painter_.setFont(fonts_.Title);
        painter_.drawText(titleRect, Qt::TextWordWrap, title);
        painter_.setFont(fonts_.Body);
        const double gap = fonts_.LineHeight(ReportRowKind::BtModule) / 2;
        painter_.drawText(TitleRect(fonts_.Body, summary, titleRect.bottom() + gap),
                          Qt::TextWordWrap, summary);
    }

    void DrawRow(const ReportLayout& layout, const PlacedRow& placed, double padding) {
        const ReportRow& row = rows_[placed.Row];
        const QFont& font = fonts_.For(row.Kind);
        const QFontMetricsF metrics = fonts_.Metrics(font);
        const double height = layout.RowHeight[placed.Row];
        painter_.setFont(font);
        unsigned column = 0;
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            // The span is clamped to ReportColumnCount, so ColumnLeft[end] stays in range; for
            // example, column 5 with span 3 and 7 columns gives end 7.
            const unsigned end = std::min(column + row.Cells[c].Span, ReportColumnCount);
            const QRectF cell(layout.ColumnLeft[column], placed.Top,
                              layout.ColumnLeft[end] - layout.ColumnLeft[column], height);
            painter_.fillRect(cell, Background(row.Kind));
            // A width of logicalDpiX / 288 is a quarter point; for example, 1200 dpi gives about
            // 4.2 device units.
            painter_.setPen(QPen(QColor(0x99, 0x99, 0x99), device_.logicalDpiX() / 288.0));
            painter_.drawRect(cell);
            painter_.setPen(row.Kind == ReportRowKind::Alias ? QColor(0x33, 0x33, 0x33)
                                                             : QColor(Qt::black));
            // The first baseline sits the padding plus the ascent below the row top, and each
            // further line moves down one lineSpacing.
            double baseline = placed.Top + padding + metrics.ascent();
            for (const std::string& line : layout.Lines[placed.Row][c]) {
                const QString text = Printed(line);
                // Number cells are right-aligned inside the padding, and other cells start at the
                // left padding.
                const double x = row.Cells[c].Number
                                     ? cell.right() - padding - metrics.horizontalAdvance(text)
                                     : cell.left() + padding;
                painter_.drawText(QPointF(x, baseline), text);
                baseline += metrics.lineSpacing();
            }
            // The next cell starts where this one's span ended.
            column = end;
        }
    }

    void DrawPageNumber(std::size_t number) {
        painter_.setPen(Qt::black);
        painter_.setFont(fonts_.Body);
        // The number fills the lowest body line of the footer area, aligned right.
        const QRectF bottom(0, device_.height() - fonts_.LineHeight(ReportRowKind::BtModule),
                            device_.width(), fonts_.LineHeight(ReportRowKind::BtModule));
        painter_.drawText(bottom, Qt::AlignRight | Qt::AlignBottom, QString::number(number));
    }

    const IoReport& report_;
    QPagedPaintDevice& device_;
    QPainter& painter_;
    ReportFonts fonts_;
    std::vector<ReportRow> rows_;
};

} // namespace

bool PrintIoReport(const IoReport& report, QPagedPaintDevice& device) {
    QPainter painter;
    // When begin fails nothing is printed and false is returned at once.
    if (!painter.begin(&device)) {
        return false;
    }
    ReportPainter(report, device, painter).Print();
    return painter.end();
}
