/*
 * Draws the input and output blocks as rows of words, with a bar for each range a rack or BT
 * module occupies, into an off-screen image that paintEvent copies. Refresh computes the occupancy
 * into the spare BlockOccupancy, swaps it with the shown one and redraws only rows whose ranges or
 * highlighted bar changed; a missing image or a new device pixel ratio redraws everything.
 * ModelChanged queues one refresh per event-loop pass, or marks the view stale while hidden for
 * showEvent to catch up. Hit testing maps a point to a row and word, then to its owning range for
 * tool tips and ItemClicked.
 */
#include "BlockMapView.h"

#include "AddressLookup.h"
#include "Addressing.h"
#include "AliasNames.h"
#include "ItemIds.h"
#include "ProjectTemplateCheck.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The alias export dialog's own prefix, which it offers every time.
constexpr const char* AliasPrefix = "RIO_";

// Maps the selected item's id to the bar that should stand out: a rack or partial rack to its
// rack's bar, a present BT module to its own bar, and a module whose BT index is not present to
// its rack's bar; an out-of-range index or any other kind highlights nothing.
BarHighlight HighlightOf(const RioConfigModel& model, std::uint32_t itemId) {
    switch (ItemKind(itemId)) {
    case ItemKindRack:
        return {true, Occupant::Rack, ItemRack(itemId)};
    case ItemKindPartialRack:
        return {true, Occupant::Rack, SegRack(ItemSegIndex(itemId))};
    case ItemKindModule: {
        // A discrete slot's data are words of its rack's range.
        const unsigned bt = ItemBtIndex(itemId);
        if (bt >= BtCount) {
            return {};
        }
        if (IsBtPresent(model, bt)) {
            return {true, Occupant::BtModule, bt};
        }
        return {true, Occupant::Rack, BtRack(bt)};
    }
    default:
        return {};
    }
}

// True when the row has a range of the highlight's kind and index; an empty highlight matches no
// row.
bool Holds(const BlockSide& side, const BarHighlight& target) {
    if (!target.Any) {
        return false;
    }
    for (unsigned i = 0; i < side.RangeCount; ++i) {
        const OccupiedRange& r = side.Ranges[i];
        if (r.Kind == target.Kind && r.Index == target.Index) {
            return true;
        }
    }
    return false;
}

struct BarColours {
    QColor Fill;
    QColor Edge;
    QColor Text;
};

// Rack bars use the same colours in both directions, while module bars differ between input and
// output; each highlighted set is darker with white text, the plain set lighter with black text.
BarColours ColoursOf(Occupant kind, Dir dir, bool highlighted) {
    if (kind == Occupant::Rack) {
        return highlighted
                   ? BarColours{QColor(0x2f, 0x5f, 0xa8), QColor(0x10, 0x25, 0x50), Qt::white}
                   : BarColours{QColor(0xa9, 0xc4, 0xe8), QColor(0x4a, 0x72, 0xa8), Qt::black};
    }
    if (dir == Dir::Input) {
        return highlighted
                   ? BarColours{QColor(0x3c, 0x8a, 0x2e), QColor(0x16, 0x40, 0x10), Qt::white}
                   : BarColours{QColor(0xb4, 0xdc, 0xa6), QColor(0x5a, 0x98, 0x48), Qt::black};
    }
    return highlighted ? BarColours{QColor(0xc0, 0x6a, 0x14), QColor(0x5a, 0x30, 0x06), Qt::white}
                       : BarColours{QColor(0xf4, 0xcc, 0x98), QColor(0xb8, 0x7c, 0x30), Qt::black};
}

QFont MapFont() {
    QFont font;
    font.setPixelSize(10);
    return font;
}

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// "R02" for rack 02, "R02G1S0" for the module in rack 02, group 1, slot 0.
QString ShortName(const OccupiedRange& range) {
    // The rack number is printed in octal with two zero-padded digits, so rack 10 gives "R12".
    const unsigned rack = range.Kind == Occupant::Rack ? range.Index : BtRack(range.Index);
    QString name = QString("R%1").arg(rack, 2, 8, QChar('0'));
    if (range.Kind == Occupant::BtModule) {
        name += QString("G%1S%2").arg(BtIoGroup(range.Index)).arg(BtSlot(range.Index));
    }
    return name;
}

// The count is inclusive: first 10 and last 25 give "(16 words)".
QString RangeText(Dir dir, unsigned block, unsigned first, unsigned last) {
    return Qs(BlockAddressText(dir, block, first) + " to " + BlockAddressText(dir, block, last)) +
           QString(" (%1 words)").arg(last - first + 1);
}

} // namespace

// Turns a range back into the item id that clicks report: rack ranges into rack ids, every other
// kind into module ids.
std::uint32_t ItemIdOf(const OccupiedRange& range) {
    return range.Kind == Occupant::Rack ? MakeItemId(ItemKindRack, range.Index)
                                        : MakeItemId(ItemKindModule, range.Index);
}

// The two occupancy buffers are made once and swapped by each Refresh, one holding what is shown
// and the other the previous state.
CBlockMapView::CBlockMapView(const RioConfigModel& model, QWidget* parent)
    : QWidget(parent), model_(model), shown_(std::make_unique<BlockOccupancy>()),
      next_(std::make_unique<BlockOccupancy>()) {
    setObjectName("BlockMap");
    // Opaque painting holds because paintEvent covers its whole region from the image, which is
    // filled white before anything is drawn on it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setFixedSize(sizeHint());
}

CBlockMapView::~CBlockMapView() = default;

QSize CBlockMapView::sizeHint() const {
    const int width = 2 * Margin + LabelWidth + static_cast<int>(InpBlockWords) * WordWidth;
    const int height =
        2 * Margin + 2 * ScaleHeight + 2 * static_cast<int>(BlockCount) * RowPitch + SectionGap;
    return QSize(width, height);
}

QRect CBlockMapView::RowRect(Dir dir, unsigned block) const {
    // Input rows start below the first scale; output rows also skip every input row, the section
    // gap and their own scale, so output block 0 lies BlockCount rows, one gap and one scale below
    // input block 0.
    int top = Margin + ScaleHeight + static_cast<int>(block) * RowPitch;
    if (dir == Dir::Output) {
        top += static_cast<int>(BlockCount) * RowPitch + SectionGap + ScaleHeight;
    }
    return QRect(Margin, top, LabelWidth + static_cast<int>(InpBlockWords) * WordWidth, RowHeight);
}

QRect CBlockMapView::BarRect(Dir dir, unsigned block, unsigned first, unsigned last) const {
    const QRect row = RowRect(dir, block);
    const int left = row.left() + LabelWidth + static_cast<int>(first) * WordWidth;
    return QRect(left, row.top(), static_cast<int>(last - first + 1) * WordWidth, RowHeight);
}

void CBlockMapView::ModelChanged() {
    // While hidden, only the stale flag is set, and showEvent refreshes later.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    // Several changes made before the queued call runs collapse into a single Refresh.
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    // With this as the context object, the queued call is dropped if the widget is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

BarHighlight CBlockMapView::HighlightNow() const {
    return HighlightOf(model_, highlightId_);
}

unsigned CBlockMapView::Refresh() {
    stale_ = false;
    // before is the highlight painted into the current image; after is highlightId_ resolved
    // against the model as it is now.
    const BarHighlight before = shownHighlight_;
    const BarHighlight after = HighlightNow();
    ComputeBlockOccupancy(model_, *next_);
    // After the swap next_ holds the previous occupancy, which the loop compares with the new one;
    // the next Refresh overwrites it.
    std::swap(shown_, next_);
    shownHighlight_ = after;
    const qreal ratio = devicePixelRatioF();
    // A null image or a changed device pixel ratio needs the whole picture, counted as all 2 *
    // BlockCount rows.
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio) {
        picture_ = FullPicture();
        update();
        rowsDrawn_ += 2 * BlockCount;
        return 2 * BlockCount;
    }
    unsigned drawn = 0;
    for (Dir dir : {Dir::Input, Dir::Output}) {
        for (unsigned block = 0; block < BlockCount; ++block) {
            const BlockSide& was = next_->Side(dir, block);
            const BlockSide& is = shown_->Side(dir, block);
            // The picture of a row is its ranges and which of them stand out.
            const bool changed =
                !was.SameAs(is) || (!(before == after) && (Holds(was, before) || Holds(is, after)));
            if (changed) {
                DrawRow(picture_, *shown_, after, dir, block);
                update(RowRect(dir, block));
                ++drawn;
            }
        }
    }
    rowsDrawn_ += drawn;
    return drawn;
}

// The model may have changed since the picture was drawn; the rows are
// redrawn as they were, and the next refresh brings the rest.
void CBlockMapView::SetHighlight(std::uint32_t itemId) {
    // The check is on the item id, so a different id that resolves to the same bar still falls
    // through to the before == after test.
    if (itemId == highlightId_) {
        return;
    }
    highlightId_ = itemId;
    const BarHighlight before = shownHighlight_;
    const BarHighlight after = HighlightNow();
    // With no image yet, only the remembered highlight changes, and the first full draw uses it.
    if (before == after || picture_.isNull()) {
        shownHighlight_ = after;
        return;
    }
    shownHighlight_ = after;
    for (Dir dir : {Dir::Input, Dir::Output}) {
        for (unsigned block = 0; block < BlockCount; ++block) {
            const BlockSide& side = shown_->Side(dir, block);
            if (Holds(side, before) || Holds(side, after)) {
                DrawRow(picture_, *shown_, after, dir, block);
                update(RowRect(dir, block));
                ++rowsDrawn_;
            }
        }
    }
}

QImage CBlockMapView::BlankPicture() const {
    const qreal ratio = devicePixelRatioF();
    const QSize size = sizeHint();
    // The image is sized in device pixels, so a 600 by 400 hint at ratio 1.5 gives 900 by 600,
    // while setDevicePixelRatio keeps the drawing coordinates in logical pixels.
    QImage image(qRound(size.width() * ratio), qRound(size.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    DrawScales(image);
    return image;
}

QImage CBlockMapView::FullPicture() const {
    QImage image = BlankPicture();
    for (Dir dir : {Dir::Input, Dir::Output}) {
        for (unsigned block = 0; block < BlockCount; ++block) {
            DrawRow(image, *shown_, shownHighlight_, dir, block);
        }
    }
    return image;
}

// Above each section: its name and a word scale every 50 words.
void CBlockMapView::DrawScales(QImage& image) const {
    QPainter p(&image);
    p.setFont(MapFont());
    p.setPen(QColor(0x50, 0x50, 0x50));
    for (Dir dir : {Dir::Input, Dir::Output}) {
        const QRect first = RowRect(dir, 0);
        const int base = first.top() - 3;
        p.drawText(QRect(first.left(), base - 10, LabelWidth, 11), Qt::AlignLeft | Qt::AlignBottom,
                   dir == Dir::Input ? "Input" : "Output");
        // Ticks fall at 0, 50, 100 and so on below the block's word count, so a 64-word block gets
        // ticks at 0 and 50 only.
        for (unsigned word = 0; word < BlockWords(dir); word += 50) {
            const int x = first.left() + LabelWidth + static_cast<int>(word) * WordWidth;
            p.drawLine(x, base - 2, x, base);
            p.drawText(QRect(x + 2, base - 11, 40, 11), Qt::AlignLeft | Qt::AlignBottom,
                       QString::number(word));
        }
    }
}

// Everything of a row lies inside its rectangle, so a row drawn alone is
// the same as the row in a picture drawn whole.
void CBlockMapView::DrawRow(QImage& image, const BlockOccupancy& occupancy,
                            const BarHighlight& highlight, Dir dir, unsigned block) const {
    const QRect row = RowRect(dir, block);
    QPainter p(&image);
    p.setClipRect(row);
    // Filling white first erases the bars this row had before, since it is drawn over the old
    // image.
    p.fillRect(row, Qt::white);
    p.setFont(MapFont());
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QRect(row.left(), row.top(), LabelWidth - 4, RowHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               QString("%1%2").arg(dir == Dir::Input ? "I" : "O").arg(block));
    // The outline spans this direction's own word count, which can be narrower than the row
    // rectangle.
    const QRect words = BarRect(dir, block, 0, BlockWords(dir) - 1);
    p.setPen(QColor(0xc8, 0xc8, 0xc8));
    p.drawRect(words.adjusted(0, 0, -1, -1));

    const BlockSide& side = occupancy.Side(dir, block);
    const QFontMetrics metrics(p.font());
    const int shortest = metrics.horizontalAdvance("R00");
    for (unsigned i = 0; i < side.RangeCount; ++i) {
        const OccupiedRange& range = side.Ranges[i];
        const bool highlighted =
            highlight.Any && range.Kind == highlight.Kind && range.Index == highlight.Index;
        const BarColours colours = ColoursOf(range.Kind, dir, highlighted);
        const QRect bar = BarRect(dir, block, range.First, range.Last);
        // The fill stops one pixel short of the bar's right end and the edge is drawn inside it,
        // leaving the last column white so neighbouring bars stay apart.
        p.fillRect(bar.adjusted(0, 0, -1, 0), colours.Fill);
        p.setPen(colours.Edge);
        p.drawRect(bar.adjusted(0, 0, -2, -1));
        // The name, else its short form; a bar too short for either goes
        // unlabelled, and the tool tip names it.
        const QRect inside = bar.adjusted(1, 0, -2, 0);
        if (inside.width() < shortest) {
            continue;
        }
        QString label = Qs(OccupantName(range.Kind, range.Index));
        if (metrics.horizontalAdvance(label) > inside.width()) {
            label = ShortName(range);
        }
        if (metrics.horizontalAdvance(label) > inside.width() && range.Kind == Occupant::BtModule) {
            label = label.mid(3); // "G0S1": the rack is the bars' around it
        }
        if (metrics.horizontalAdvance(label) <= inside.width()) {
            p.setPen(colours.Text);
            p.drawText(inside, Qt::AlignCenter, label);
        }
    }
}

// Checks each row's word area, input rows first; the word is the x offset divided by WordWidth, so
// the first WordWidth pixels are word 0, and points on labels, scales or gaps give an empty Hit.
CBlockMapView::Hit CBlockMapView::HitAt(const QPoint& pos) const {
    for (Dir dir : {Dir::Input, Dir::Output}) {
        for (unsigned block = 0; block < BlockCount; ++block) {
            const QRect words = BarRect(dir, block, 0, BlockWords(dir) - 1);
            if (words.contains(pos)) {
                const auto word = static_cast<unsigned>((pos.x() - words.left()) / WordWidth);
                return Hit{true, dir, block, word};
            }
        }
    }
    return Hit{};
}

// 0 means no item: the point is outside every row, or on a free or stray word.
std::uint32_t CBlockMapView::ItemAt(const QPoint& pos) const {
    const Hit hit = HitAt(pos);
    if (!hit.InRow) {
        return 0;
    }
    const WordOwner owner = FindWordOwner(*shown_, hit.Direction, hit.Block, hit.Word);
    return owner.Use == WordUse::Owned ? ItemIdOf(owner.Range) : 0;
}

// An empty string means no tip, and event() then hides any tip already shown.
QString CBlockMapView::ToolTipAt(const QPoint& pos) const {
    const Hit hit = HitAt(pos);
    if (!hit.InRow) {
        return QString();
    }
    const WordOwner owner = FindWordOwner(*shown_, hit.Direction, hit.Block, hit.Word);
    switch (owner.Use) {
    case WordUse::Free:
        return "Free\n" + RangeText(hit.Direction, hit.Block, owner.Run.First, owner.Run.Last);
    case WordUse::Stray:
        return "Used by no rack or BT module\n" +
               Qs(BlockAddressText(hit.Direction, hit.Block, hit.Word));
    case WordUse::Owned:
        break;
    }
    const OccupiedRange& r = owner.Range;
    QString text = Qs(OccupantName(r.Kind, r.Index));
    if (r.Kind == Occupant::BtModule) {
        text += " " + Qs(ModuleTypeName(model_, r.Index));
    }
    text += "\n" + RangeText(hit.Direction, hit.Block, r.First, r.Last) + "\n";
    if (r.Kind == Occupant::BtModule) {
        // A BT module gets its alias stem followed by "_"; a rack lists the prefixes for the
        // hovered row's direction.
        return text + "Alias prefix: " + Qs(BtAliasStem(AliasPrefix, r.Index) + "_");
    }
    return text + "Alias prefixes: " + Qs(RackAliasPrefixes(AliasPrefix, r.Index, hit.Direction));
}

// Tool-tip events are always reported as handled; with no text the tip is hidden and the event
// marked ignored.
bool CBlockMapView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void CBlockMapView::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) {
        Refresh();
    }
    QPainter p(this);
    p.setClipRegion(event->region());
    // The whole image is drawn under the clip region, so only the damaged parts reach the screen.
    p.drawImage(QPoint(0, 0), picture_);
}

void CBlockMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only left clicks on an occupied word are reported, and only when ItemClicked is set.
    const std::uint32_t itemId = ItemAt(event->position().toPoint());
    if (itemId != 0 && ItemClicked) {
        ItemClicked(itemId);
    }
}

void CBlockMapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up on model changes skipped while the view was hidden.
    if (stale_ || picture_.isNull()) {
        Refresh();
    }
}
