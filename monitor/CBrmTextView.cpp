#include "CBrmTextView.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

CBrmTextView::CBrmTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    font_ = FixedPitchFont();
    QFontMetrics metrics(font_);
    charWidth_ = std::max(1, metrics.maxWidth());
    charHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    // A font whose widest glyph is wider than its letters would smear text
    // across columns; then each cell is drawn on its own.
    cellsMatchAdvance_ = metrics.horizontalAdvance(QLatin1Char('M')) == charWidth_;
    SizeScrollArea();
}

QFont CBrmTextView::FixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch()) {
        return font;
    }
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
    QRect cells(col * charWidth_, row * charHeight_, static_cast<int>(text.size()) * charWidth_,
                charHeight_);
    viewport()->update(cells.translated(-ScrollOffset()));
}

void CBrmTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font_);
    painter.setPen(Qt::black);
    QPoint offset = ScrollOffset();
    QRect dirty = event->rect().translated(offset);
    painter.translate(-offset);
    painter.fillRect(dirty, Qt::white);

    int firstRow = std::max(0, dirty.top() / charHeight_);
    int lastRow = std::min<int>(Rows() - 1, dirty.bottom() / charHeight_);
    int firstCol = std::max(0, dirty.left() / charWidth_);
    int lastCol = std::min<int>(Cols() - 1, dirty.right() / charWidth_);
    if (firstCol > lastCol) {
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        std::string_view line = ShownRow(static_cast<unsigned>(row));
        int y = row * charHeight_ + ascent_;
        if (cellsMatchAdvance_) {
            std::string_view part = line.substr(firstCol, lastCol - firstCol + 1);
            painter.drawText(QPoint(firstCol * charWidth_, y),
                             QString::fromLatin1(part.data(), static_cast<qsizetype>(part.size())));
            continue;
        }
        for (int col = firstCol; col <= lastCol; ++col) {
            painter.drawText(QPoint(col * charWidth_, y), QString(QLatin1Char(line[col])));
        }
    }
}

void CBrmTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CBrmTextView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CBrmTextView::mouseReleaseEvent(QMouseEvent* event) {
    event->ignore();
}

void CBrmTextView::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}
