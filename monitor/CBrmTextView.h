#pragma once
// A scrolling pane that shows a TextScreen in the system's fixed-pitch font.
// Text put on the screen repaints only the cells it covers; a repaint draws
// from the grid, so everything put so far survives scrolling and exposure.
// Every character sits at column x cell width, whether a repaint covers the
// whole pane or a few cells, so both leave the same pixels behind.

#include "TextScreen.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QRawFont>

class QPainter;

class CBrmTextView : public QAbstractScrollArea, public TextScreen {
    Q_OBJECT

  public:
    explicit CBrmTextView(QWidget* parent = nullptr);

    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }
    // Scrollable size: (cols * char width + 5) by (rows * char height + 5) pixels.
    QSize ScrollSize() const;
    void SizeScrollArea();

    // The system's fixed-pitch font, or a monospaced family where the
    // platform reports a proportional one.
    static QFont FixedPitchFont();

  protected:
    void TextPut(std::uint16_t col, std::uint16_t row, std::string_view text) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Clicks and keys do nothing in these panes.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UpdateScrollBars();
    QPoint ScrollOffset() const;
    void DrawCells(QPainter& painter, int row, int firstCol, int lastCol) const;

    QFont font_;
    QRawFont rawFont_;
    int charWidth_ = 8;
    int charHeight_ = 16;
    int ascent_ = 12;
};
