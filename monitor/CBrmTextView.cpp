/*
 * Draws a TextScreen's grid into a scrolling viewport, one fixed-size cell per character. Putting
 * text only marks its cells, with one cell of margin on each side, for repaint. paintEvent then
 * fills the dirty area white and redraws every cell it touches from the grid through DrawCells,
 * again with a cell of margin. Cell size comes from the font's widest glyph and its line height,
 * and the scroll bars follow the grid and viewport sizes, recomputed on each resize.
 */
#include "CBrmTextView.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

CBrmTextView::CBrmTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Fixed white paper and black text, whatever the desktop palette.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    font_ = FixedPitchFont();
    // The raw font lets DrawCells place each glyph at an exact pixel position.
    rawFont_ = QRawFont::fromFont(font_);
    QFontMetrics metrics(font_);
    // The widest glyph sets the cell width; both sizes are at least 1, since paintEvent divides by
    // them.
    charWidth_ = std::max(1, metrics.maxWidth());
    charHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    SizeScrollArea();
}

QFont CBrmTextView::FixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch()) {
        return font;
    }
    // Falls back to the generic monospace family, then to Courier, which is returned without a
    // further check.
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (QFontInfo(font).fixedPitch()) {
        return font;
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setFamily(QStringLiteral("Courier"));
    return font;
}

QSize CBrmTextView::ScrollSize() const {
    return {Cols() * charWidth_ + 5, Rows() * charHeight_ + 5};
}

void CBrmTextView::SizeScrollArea() {
    UpdateScrollBars();
    viewport()->update();
}

void CBrmTextView::UpdateScrollBars() {
    QSize total = ScrollSize();
    QSize shown = viewport()->size();
    // Example: 76 columns of 8 pixels give 613 pixels; in a 550-pixel viewport the bar runs from 0
    // to 63, and stays at 0 when everything fits.
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setSingleStep(charWidth_);
    verticalScrollBar()->setRange(0, std::max(0, total.height() - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setSingleStep(charHeight_);
}

QPoint CBrmTextView::ScrollOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CBrmTextView::TextPut(std::uint16_t col, std::uint16_t row, std::string_view text) {
    // A glyph may reach a little into the next cell (the font advances by a
    // fraction of a pixel more than a cell), so the cells on either side are
    // drawn again too, from the grid as a full repaint would.
    const int first = std::max(0, col - 1);
    // Example: 5 characters at column 10 repaint columns 9 through 15, end being one past the
    // last.
    const int end = col + static_cast<int>(text.size()) + 1;
    QRect cells(first * charWidth_, row * charHeight_, (end - first) * charWidth_, charHeight_);
    // Cells are in content coordinates, so they are shifted back by the scroll offset into the
    // viewport's.
    viewport()->update(cells.translated(-ScrollOffset()));
}

void CBrmTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font_);
    painter.setPen(Qt::black);
    QPoint offset = ScrollOffset();
    // Dirty rectangle moved into content coordinates, and the painter along with it.
    QRect dirty = event->rect().translated(offset);
    painter.translate(-offset);
    painter.fillRect(dirty, Qt::white);

    // One cell beyond the dirty area on every side: what a neighbour's glyph
    // puts into the area is drawn exactly as in a repaint of the whole pane.
    int firstRow = std::max(0, dirty.top() / charHeight_ - 1);
    int lastRow = std::min<int>(Rows() - 1, dirty.bottom() / charHeight_ + 1);
    int firstCol = std::max(0, dirty.left() / charWidth_ - 1);
    int lastCol = std::min<int>(Cols() - 1, dirty.right() / charWidth_ + 1);
    // Empty when the dirty area lies wholly right of the grid; an area wholly below it leaves an
    // empty row range, and the loop does not run.
    if (firstCol > lastCol) {
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        DrawCells(painter, row, firstCol, lastCol);
    }
}

// Each character is placed at its cell's left edge, never where the font's
// own advance would take it.
void CBrmTextView::DrawCells(QPainter& painter, int row, int firstCol, int lastCol) const {
    std::string_view cells =
        ShownRow(static_cast<unsigned>(row)).substr(firstCol, lastCol - firstCol + 1);
    // Latin-1, so each grid byte becomes exactly one character.
    const QString text = QString::fromLatin1(cells.data(), static_cast<qsizetype>(cells.size()));
    const int baseline = row * charHeight_ + ascent_;
    if (!rawFont_.isValid()) {
        // Without a usable raw font, each character is drawn on its own at its cell's left edge.
        for (qsizetype i = 0; i < text.size(); ++i) {
            painter.drawText(QPoint((firstCol + static_cast<int>(i)) * charWidth_, baseline),
                             QString(text[i]));
        }
        return;
    }
    const QList<quint32> glyphs = rawFont_.glyphIndexesForString(text);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Only x varies; y is 0 because the run is drawn from the baseline point.
        positions.append(QPointF((firstCol + static_cast<int>(i)) * charWidth_, 0));
    }
    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, baseline), run);
}

void CBrmTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CBrmTextView::scrollContentsBy(int, int) {
    // The whole viewport is repainted from the grid instead of shifting pixels.
    viewport()->update();
}

void CBrmTextView::mouseReleaseEvent(QMouseEvent* event) {
    // Ignored, so the event goes on to the parent widget.
    event->ignore();
}

void CBrmTextView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}
