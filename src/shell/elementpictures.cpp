/*
 * Paints the pictures of the element kinds with plain QPainter lines and fills. DrawElementPicture
 * looks up the glyph of a kind number, DrawGlyph paints that glyph into a given rectangle, and
 * ElementPicture does so on a fresh 32 x 32 pixmap. The shapes are worked out in whole pixels from
 * the rectangle's size, so one drawing routine serves a small two-colour cursor as well as the
 * larger grey picture.
 */
#include "shell/elementpictures.h"

#include <QPainter>

namespace kp {

namespace {

// Outline of the cells l..r, t..b: the 1-pixel pen of drawRect covers one more than the size.
void Frame(QPainter& p, int l, int t, int r, int b) {
    p.drawRect(l, t, r - l, b - t);
}

// Fills the cells l..r-1, t..b-1: unlike in Frame, r and b are not covered. Callers start one cell
// inside the outline and pass r or b as the end, so the outline survives. An empty or inverted
// range draws nothing.
void Bar(QPainter& p, int l, int t, int r, int b, const QColor& fill) {
    if (r > l && b > t) p.fillRect(l, t, r - l, b - t, fill);
}

}  // namespace

void DrawGlyph(QPainter& p, const QRect& area, KindGlyph glyph, bool mono) {
    const QColor ink = Qt::black;
    const QColor paper = Qt::white;
    const QColor bar = mono ? paper : QColor(192, 192, 192);
    const int l = area.left();
    const int t = area.top();
    const int r = area.right();
    const int b = area.bottom();
    const int w = area.width();
    const int h = area.height();
    const int mx = l + w / 2;
    const int head = t + h / 3;  // the header of the branches

    // The painter belongs to the caller, so its pen, brush and hints are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 gives a cosmetic pen, one pixel wide under any transform of the painter.
    p.setPen(QPen(ink, 0));
    p.setBrush(Qt::NoBrush);
    // Clears the box to paper, edge cells included (hence the + 1), before outlining it. What was
    // drawn there earlier vanishes, which the stacked boxes rely on.
    auto box = [&](int bl, int bt, int br, int bb) {
        p.fillRect(bl, bt, br - bl + 1, bb - bt + 1, paper);
        Frame(p, bl, bt, br, bb);
    };
    auto textLine = [&](int y, int from, int to) {
        if (to > from) p.drawLine(from, y, to, y);
    };

    switch (glyph) {
        case KindGlyph::TextBox:
            box(l, t, r, b);
            textLine(t + h / 3, l + 3, r - 3);
            textLine(t + 2 * h / 3, l + 3, r - w / 3);
            break;
        case KindGlyph::BoxWithSideBars: {
            box(l, t, r, b);
            // At least 2, so the side line keeps clear of the outline in a narrow area; a width of
            // 28 gives 3.
            const int inset = std::max(2, w / 8);
            p.drawLine(l + inset, t, l + inset, b);
            p.drawLine(r - inset, t, r - inset, b);
            textLine(t + h / 2, l + inset + 2, r - inset - 2);
            break;
        }
        case KindGlyph::TriangleOverTwo:
            box(l, t, r, b);
            p.drawLine(l, head, r, head);
            p.drawLine(l, t, mx, head);
            p.drawLine(r, t, mx, head);
            p.drawLine(mx, head, mx, b);
            break;
        case KindGlyph::TriangleOverMany: {
            box(l, t, r, b);
            const int split = l + 3 * w / 4;
            p.drawLine(l, head, r, head);
            p.drawLine(l, t, split, head);
            p.drawLine(r, t, split, head);
            // Multiplying before dividing puts the third line exactly on split: with l = 2 and w =
            // 28 the lines stand at 9, 16 and 23, and split is 23.
            for (int i = 1; i < 4; ++i) p.drawLine(l + i * w / 4, head, l + i * w / 4, b);
            break;
        }
        case KindGlyph::SlantedColumn: {
            // One column of a multi-way branch: the slanted top, the column's block below.
            const int cl = l + w / 4;
            const int cr = r - w / 4;
            box(cl, t, cr, b);
            p.drawLine(cl, head, cr, head);
            p.drawLine(cl, t, cr, head);
            textLine(head + (b - head) / 2, cl + 2, cr - 2);
            break;
        }
        case KindGlyph::BarsLeftAndBelow: {
            const int barW = std::max(3, w / 4);
            const int bottom = b - std::max(3, h / 4);
            box(l, t, r, b);
            // The left bar runs down to the outline and the lower one starts where it ends, so
            // both join into an L. The two lines drawn next stop at the inner corner and do not
            // cut through it.
            Bar(p, l + 1, t + 1, l + barW, b, bar);
            Bar(p, l + barW, bottom + 1, r, b, bar);
            p.drawLine(l + barW, t, l + barW, bottom);
            p.drawLine(l + barW, bottom, r, bottom);
            textLine(t + (bottom - t) / 2, l + barW + 2, r - 2);
            break;
        }
        case KindGlyph::BarsAboveAndLeft: {
            const int barW = std::max(3, w / 4);
            const int top = t + std::max(3, h / 4);
            box(l, t, r, b);
            Bar(p, l + 1, t + 1, r, top, bar);
            Bar(p, l + 1, top, l + barW, b, bar);
            p.drawLine(l + barW, top, r, top);
            p.drawLine(l + barW, top, l + barW, b);
            textLine(top + (b - top) / 2, l + barW + 2, r - 2);
            break;
        }
        case KindGlyph::StackedBoxes: {
            // Three elements stacked back to front, each a little lower and further right.
            const int step = std::max(2, w / 6);
            // Later boxes cover earlier ones. With an area of 28 x 24 at (2, 4) step is 4: the
            // first box spans 2..21 by 4..19, the last 10..29 by 12..27.
            for (int i = 0; i < 3; ++i) {
                const int bl = l + i * step;
                const int bt = t + i * step;
                box(bl, bt, r - (2 - i) * step, b - (2 - i) * step);
            }
            textLine(t + 2 * step + (h - 2 * step) / 2, l + 2 * step + 2, r - 2);
            break;
        }
    }
    p.restore();
}

void DrawElementPicture(QPainter& p, const QRect& area, int kind, bool mono) {
    if (kind == kPastePicture) {
        DrawGlyph(p, area, KindGlyph::StackedBoxes, mono);
        return;
    }
    if (const ElementKindInfo* info = KindOfNumber(kind)) DrawGlyph(p, area, info->glyph, mono);
}

QPixmap ElementPicture(int kind) {
    // Tested before anything is allocated, so an unknown number gives a null pixmap that callers
    // can recognise, not a blank one.
    if (!KindOfNumber(kind)) return QPixmap();
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawElementPicture(p, QRect(2, 4, 28, 24), kind, false);
    return pixmap;
}

}  // namespace kp
