/*
 * Draws the project tree's images and the program icon with QPainter. DrawTreeImage picks a
 * chassis, a slot or a partial rack by image number. Partial-rack images 1 to 10 map to and from
 * I/O group masks through MaskImages, each mask a run of whole two-bit pairs. The chassis is
 * scaled from a 16-unit grid; the slot and the partial rack are laid out in fixed pixels.
 */
#include "TreeImages.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>

namespace {
struct MaskImage {
    std::uint8_t Mask;
    int Image;
};
// Both lookups below search this one table, so mask-to-image and image-to-groups stay consistent.
const MaskImage MaskImages[] = {
    {0x03, 1}, {0x0C, 2}, {0x0F, 3}, {0x30, 4}, {0x3C, 5},
    {0x3F, 6}, {0xC0, 7}, {0xF0, 8}, {0xFC, 9}, {0xFF, 10},
};

const QColor Frame(64, 64, 64);
const QColor SlotFace(160, 160, 160);
const QColor Filled(0, 64, 192);
const QColor Empty(255, 255, 255);
const QColor DiscreteTop(0, 128, 0);
const QColor DiscreteBottom(192, 192, 0);
const QColor Arrow(192, 0, 0);

// A chassis: dark frame with four module slots, scaled to the square.
void DrawChassis(QPainter& painter, int size, bool withArrow) {
    // At size 32 a unit is 2 pixels, so box(1, 2, 14, 12) covers x 2..30 and y 4..28.
    const double unit = size / 16.0;
    auto box = [unit](double x, double y, double w, double h) {
        return QRectF(x * unit, y * unit, w * unit, h * unit);
    };
    painter.fillRect(box(1, 2, 14, 12), Frame);
    for (int slot = 0; slot < 4; ++slot) {
        // Slots start 3.25 units apart and are 2.5 wide, so the fourth spans 11.75 to 14.25,
        // inside the frame's edge at 15.
        painter.fillRect(box(2 + slot * 3.25, 3, 2.5, 10), SlotFace);
    }
    if (!withArrow) {
        return;
    }
    QPolygonF arrow;
    arrow << QPointF(6 * unit, 6 * unit) << QPointF(11 * unit, 6 * unit)
          << QPointF(11 * unit, 4 * unit) << QPointF(15 * unit, 8 * unit)
          << QPointF(11 * unit, 12 * unit) << QPointF(11 * unit, 10 * unit)
          << QPointF(6 * unit, 10 * unit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Arrow);
    painter.drawPolygon(arrow);
}

// Four equal parts side by side, each 4 pixels wide with a grey edge; the
// covered module groups are filled.
void DrawPartialRack(QPainter& painter, std::uint8_t modGrps) {
    for (int m = 0; m < 4; ++m) {
        painter.fillRect(QRect(m * 4, 4, 4, 8), Frame);
        painter.fillRect(QRect(m * 4 + 1, 5, 2, 6), (modGrps >> m) & 1 ? Filled : Empty);
    }
}

void DrawSlot(QPainter& painter, bool blockTransfer) {
    painter.fillRect(QRect(3, 2, 10, 12), Frame);
    painter.fillRect(QRect(4, 3, 4, 10), DiscreteTop);
    if (!blockTransfer) {
        painter.fillRect(QRect(8, 3, 4, 10), DiscreteBottom);
        return;
    }
    for (int y = 3; y < 13; ++y) {
        for (int x = 8; x < 12; ++x) {
            // These are two-pixel checks: x 8, y 3 gives 4 + 1, odd, so Filled; x 10, y 3 gives 5
            // + 1, even, so Empty.
            painter.fillRect(QRect(x, y, 1, 1), ((x / 2) + (y / 2)) % 2 ? Filled : Empty);
        }
    }
}
} // namespace

int PartialRackImage(std::uint8_t segGrpMask) {
    for (const MaskImage& entry : MaskImages) {
        // Only an exact mask matches: 0x01, half a pair, falls through to image 1.
        if (entry.Mask == segGrpMask) {
            return entry.Image;
        }
    }
    return 1;
}

std::uint8_t PartialRackImageModGrps(int image) {
    for (const MaskImage& entry : MaskImages) {
        if (entry.Image == image) {
            std::uint8_t modGrps = 0;
            for (int m = 0; m < 4; ++m) {
                // A module group is filled when either bit of its pair is set: image 5's mask 0x3C
                // sets pairs 1 and 2, which gives 0b0110.
                if ((entry.Mask >> (2 * m)) & 3) {
                    modGrps |= static_cast<std::uint8_t>(1u << m);
                }
            }
            return modGrps;
        }
    }
    return 0;
}

QPixmap DrawTreeImage(int image) {
    QPixmap pixmap(TreeImage::Size, TreeImage::Size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    if (image == TreeImage::Root) {
        DrawChassis(painter, TreeImage::Size, true);
    } else if (image == TreeImage::Rack) {
        DrawChassis(painter, TreeImage::Size, false);
    } else if (image == TreeImage::DiscreteSlot) {
        DrawSlot(painter, false);
    } else if (image == TreeImage::BtSlot) {
        DrawSlot(painter, true);
    } else {
        // Every number not named above lands here, and one outside 1..10 draws four empty parts.
        DrawPartialRack(painter, PartialRackImageModGrps(image));
    }
    return pixmap;
}

QPixmap DrawProgramIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawChassis(painter, size, true);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        icon.addPixmap(DrawProgramIcon(size));
    }
    return icon;
}
