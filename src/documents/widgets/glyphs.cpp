/*
 * Supplies the pictures of the button bars as icons, and the buttons that carry them. BarButton
 * takes its picture from GlyphIcon, which paints it anew through Draw at each call; the program's
 * own icon instead comes from resource pictures, loaded into one shared icon. The shapes are
 * written in coordinates of a 20 by 20 canvas, so another canvas size needs other numbers too.
 */
#include "documents/widgets/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "documents/widgets/menuaction.h"

namespace kp {

namespace {

constexpr int kSize = 20;

QPixmap Canvas(int size = kSize) {
    QPixmap p(size, size);
    // A new pixmap's content is undefined until it is filled; transparent lets the button's
    // background show round the shapes.
    p.fill(Qt::transparent);
    return p;
}

// Draws a sheet with its top right corner folded, outlined in the painter's current pen.
// QRectF(4.5, 1.5, 11, 17) has its right edge at 15.5, so the cut runs from (10.5, 1.5) to (15.5,
// 6.5). The brush stays changed afterwards.
void Page(QPainter& g, QRectF r, const QColor& fill) {
    const qreal fold = 5;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    g.setBrush(fill);
    g.drawPath(path);
    // These two lines close the cut corner to a small triangle, the turned-down flap.
    g.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    g.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

/// A curved arrow whose head points to the left (or, mirrored, to the right).
void TurnArrow(QPainter& g, bool toTheRight) {
    g.save();
    if (toTheRight) {
        // Together these map x to 20 - x, so the tip at 1.5 comes to lie at 18.5. The order
        // matters: scaling first would move the picture off the canvas.
        g.translate(kSize, 0);
        g.scale(-1, 1);
    }
    QPainterPath bow;
    bow.moveTo(5, 8);
    bow.cubicTo(9, 3, 17, 4, 17, 11);
    bow.cubicTo(17, 15, 14, 17, 11, 17);
    // A painter fills an open path as if it were closed, so any brush here would colour the inside
    // of the bow.
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(0, 0, 128), 2.2, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(bow);
    QPolygonF head;
    head << QPointF(1.5, 9.5) << QPointF(8.5, 3.5) << QPointF(8.5, 11.5);
    g.setPen(QPen(QColor(0, 0, 128), 1));
    g.setBrush(QColor(0, 0, 128));
    // Drawn after the bow, the head covers its round start at (5, 8).
    g.drawPolygon(head);
    g.restore();
}

QPixmap Draw(Glyph glyph) {
    QPixmap pix = Canvas();
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    // The pen for every glyph that sets none of its own. Edges at coordinates ending in .5 run
    // through the middle of a pixel, which keeps such thin lines sharp under antialiasing.
    const QPen outline(QColor(40, 40, 40), 1.2);
    g.setPen(outline);
    switch (glyph) {
        case Glyph::NewDocument:
            Page(g, QRectF(4.5, 1.5, 11, 17), Qt::white);
            g.setPen(QPen(QColor(200, 150, 0), 1.6));
            g.drawLine(QPointF(13, 12), QPointF(18.5, 12));
            g.drawLine(QPointF(15.75, 9.25), QPointF(15.75, 14.75));
            break;
        // The braces confine `lid` to this case; without them the later labels would jump past its
        // initialisation, which C++ forbids.
        case Glyph::OpenDocument: {
            g.setBrush(QColor(235, 200, 90));
            g.drawRect(QRectF(1.5, 5.5, 15, 11));
            g.drawRect(QRectF(1.5, 3.5, 6, 2));
            QPolygonF lid;
            lid << QPointF(4.5, 8.5) << QPointF(18.5, 8.5) << QPointF(15.5, 16.5)
                << QPointF(1.5, 16.5);
            g.setBrush(QColor(250, 225, 130));
            g.drawPolygon(lid);
            break;
        }
        case Glyph::Exit: {
            g.setBrush(QColor(150, 110, 70));
            g.drawRect(QRectF(3.5, 1.5, 9, 17));
            g.setBrush(QColor(230, 230, 230));
            g.drawEllipse(QPointF(10.5, 10.5), 1, 1);
            g.setPen(QPen(QColor(180, 0, 0), 2));
            g.drawLine(QPointF(11, 6), QPointF(18, 6));
            g.drawLine(QPointF(15, 3), QPointF(18, 6));
            g.drawLine(QPointF(15, 9), QPointF(18, 6));
            break;
        }
        case Glyph::Save:
            g.setBrush(QColor(40, 70, 160));
            g.drawRect(QRectF(2.5, 2.5, 15, 15));
            g.setBrush(Qt::white);
            g.drawRect(QRectF(5.5, 2.5, 9, 6));
            g.setBrush(QColor(200, 200, 200));
            g.drawRect(QRectF(5.5, 11.5, 9, 6));
            break;
        case Glyph::ExportPicture:
            g.setBrush(Qt::white);
            g.drawRect(QRectF(1.5, 3.5, 17, 13));
            // The frame above has its outline already; the filled shapes inside go without one.
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(60, 150, 60));
            g.drawPolygon(QPolygonF({QPointF(2, 16), QPointF(8, 8), QPointF(13, 16)}));
            g.setBrush(QColor(230, 180, 0));
            g.drawEllipse(QPointF(14, 7.5), 2, 2);
            break;
        case Glyph::Cut:
            g.setPen(QPen(QColor(40, 40, 40), 1.4));
            g.drawLine(QPointF(6, 2), QPointF(13, 13));
            g.drawLine(QPointF(14, 2), QPointF(7, 13));
            g.setBrush(Qt::NoBrush);
            g.setPen(QPen(QColor(170, 0, 0), 1.6));
            g.drawEllipse(QPointF(5.5, 15.5), 3, 3);
            g.drawEllipse(QPointF(14.5, 15.5), 3, 3);
            break;
        case Glyph::Copy:
            Page(g, QRectF(1.5, 1.5, 10, 13), Qt::white);
            // The later page hides the part of the first that it overlaps, from x = 7.5 to 11.5,
            // and so appears to lie in front.
            Page(g, QRectF(7.5, 5.5, 10, 13), QColor(235, 240, 255));
            break;
        case Glyph::Paste:
            g.setBrush(QColor(170, 120, 60));
            g.drawRect(QRectF(2.5, 3.5, 12, 15));
            g.setBrush(QColor(200, 200, 200));
            g.drawRect(QRectF(5.5, 1.5, 6, 4));
            Page(g, QRectF(8.5, 7.5, 9, 11), Qt::white);
            break;
        case Glyph::Font: {
            QFont f(QStringLiteral("Times New Roman"));
            // A size in pixels fits the letter to the canvas whatever the screen's resolution; a
            // size in points would vary with it.
            f.setPixelSize(17);
            f.setBold(true);
            g.setFont(f);
            g.setPen(QColor(0, 0, 128));
            g.drawText(QRectF(0, 0, 14, 20), Qt::AlignCenter, QStringLiteral("A"));
            f.setPixelSize(11);
            g.setFont(f);
            g.setPen(QColor(160, 0, 0));
            g.drawText(QRectF(10, 6, 10, 14), Qt::AlignCenter, QStringLiteral("a"));
            break;
        }
        case Glyph::Undo:
            TurnArrow(g, false);
            break;
        case Glyph::Redo:
            TurnArrow(g, true);
            break;
        case Glyph::Program:  // a picture of its own, from the resources
            break;
    }
    return pix;
}

}  // namespace

QIcon ProgramWindowIcon() {
    // Read once and shared by every window: each reading holds all the sizes' pictures
    // (some 360 KB), and every document window shows the icon twice.
    // Kept to the end of the run: a picture must not outlive the application's data.
    static const QIcon* icon = [] {
        auto* made = new QIcon;
        // Each size needs its picture in the resources under the matching name: 48 reads from the
        // folder 48x48.
        for (const int size : kProgramIconSizes)
            made->addFile(QStringLiteral(":/icons/%1x%1/de.ovra.kastenplaner.png").arg(size),
                          QSize(size, size));
        return made;
    }();
    return *icon;
}

QIcon GlyphIcon(Glyph glyph) {
    // Draw would return an empty canvas for this glyph, so it has to be caught first.
    if (glyph == Glyph::Program) return ProgramWindowIcon();
    return QIcon(Draw(glyph));
}

QToolButton* BarButton(QWidget* parent, Glyph glyph, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setFixedSize(25, 25);
    b->setIcon(GlyphIcon(glyph));
    // Equal to kSize; a larger value would not enlarge the picture, since QIcon does not scale
    // pixmaps up.
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    // A click then leaves the keyboard focus on the widget that had it.
    b->setFocusPolicy(Qt::NoFocus);
    SetHint(b, hint);
    return b;
}

}  // namespace kp
