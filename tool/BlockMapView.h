#pragma once
// CBlockMapView: the 15 input and 15 output scheduled blocks drawn as rows
// of words, each mapped range a bar labelled with its item and coloured by
// kind (rack, BT input, BT output), free words blank. Like the tree it only
// mirrors the project: after a change it recomputes the occupancy and draws
// again, into the picture it shows, just the rows whose ranges (or
// highlighted bars) changed. Hovering names a bar, a click hands its item to
// whoever selects it in the tree, and the tree's current item is
// highlighted.

#include "BlockOccupancy.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

// The bars that stand out: those of one rack or one BT module, or none.
struct BarHighlight {
    bool Any = false;
    Occupant Kind = Occupant::Rack;
    unsigned Index = 0;
    bool operator==(const BarHighlight&) const = default;
};

// The tree item of a range's rack or BT module.
std::uint32_t ItemIdOf(const OccupiedRange& range);

class CBlockMapView : public QWidget {
    Q_OBJECT
  public:
    // Picture geometry, in logical pixels.
    static constexpr int Margin = 4;
    static constexpr int LabelWidth = 44;
    static constexpr int WordWidth = 4;
    static constexpr int ScaleHeight = 14;
    static constexpr int RowHeight = 16;
    static constexpr int RowPitch = 18;
    static constexpr int SectionGap = 6;

    explicit CBlockMapView(const RioConfigModel& model, QWidget* parent = nullptr);
    ~CBlockMapView() override;

    // The project changed: the occupancy is looked at again once the events
    // of the running operation are done (many notifications, one redraw),
    // or when the view is next shown.
    void ModelChanged();
    // Recomputes the occupancy now and draws the rows that changed; returns
    // how many rows were drawn.
    unsigned Refresh();

    // The tree's current item (an item id, 0 for none): its bars stand out.
    // A partial rack or a discrete slot highlights its rack's bars.
    void SetHighlight(std::uint32_t itemId);
    std::uint32_t Highlight() const { return highlightId_; }
    // Rows drawn since the view was made, to tell what a change cost.
    unsigned RowsDrawn() const { return rowsDrawn_; }

    // Called with the item id of a clicked bar.
    std::function<void(std::uint32_t itemId)> ItemClicked;

    // The picture as shown, and the same state drawn anew in one go.
    const QImage& Picture() const { return picture_; }
    QImage FullPicture() const;

    QRect RowRect(Dir dir, unsigned block) const;
    QRect BarRect(Dir dir, unsigned block, unsigned first, unsigned last) const;
    // The item id of the bar under a point, 0 when there is none.
    std::uint32_t ItemAt(const QPoint& pos) const;
    // What hovering at pos shows: the item, its range and its alias prefix,
    // or the free run; "" outside the rows.
    QString ToolTipAt(const QPoint& pos) const;

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    BarHighlight HighlightNow() const;
    struct Hit {
        bool InRow = false;
        Dir Direction = Dir::Input;
        unsigned Block = 0;
        unsigned Word = 0;
    };
    Hit HitAt(const QPoint& pos) const;
    void DrawRow(QImage& image, const BlockOccupancy& occupancy, const BarHighlight& highlight,
                 Dir dir, unsigned block) const;
    void DrawScales(QImage& image) const;
    QImage BlankPicture() const;

    const RioConfigModel& model_;
    std::unique_ptr<BlockOccupancy> shown_; // what the picture shows
    std::unique_ptr<BlockOccupancy> next_;
    QImage picture_;
    std::uint32_t highlightId_ = 0;
    // The highlight as the picture shows it: the model may have changed
    // since, so that the same item id now means other bars.
    BarHighlight shownHighlight_;
    unsigned rowsDrawn_ = 0;
    bool refreshQueued_ = false;
    bool stale_ = true; // changed while hidden
};
