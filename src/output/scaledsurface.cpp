/*
 * Draws texts, lines and rectangles in diagram units through a painter that scales them to its
 * device. Pen, brush and text state live in the inner painter surface; a text goes on to it after
 * a visibility test, while lines are painted here. LineTo, Polyline and the outline of Rectangle
 * all end in Segment, which fills unit cells for thin straight lines and strokes the others with a
 * pen.
 */
#include "output/scaledsurface.h"

#include "output/outputunits.h"

namespace kp {

ScaledSurface::ScaledSurface(QPainter* painter, const QRect& visible, int ppi)
    : painter_(painter), visible_(visible), inner_(painter, visible), ppi_(ppi) {}

void ScaledSurface::SetFont(const QFont& font) {
    // Compares the font as the caller gave it, before its conversion to units. Without metrics
    // even an equal font goes through, which TextOut relies on for its first text.
    if (metrics_ && font == font_) return;
    font_ = font;
    const QFont inUnits = FontInUnits(font, ppi_);
    inner_.SetFont(inUnits);
    metrics_.emplace(inUnits, painter_->device());
}

void ScaledSurface::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    if (!metrics_) SetFont(font_);
    // The text's cell, placed as the painter surface places it.
    const int width = metrics_->horizontalAdvance(text);
    const int height = metrics_->height();
    const int align = inner_.CurrentTextAlign();
    int left = x;
    if ((align & TextAlign::HorizontalMask) == TextAlign::Center) left = x - width / 2;
    if ((align & TextAlign::HorizontalMask) == TextAlign::Right) left = x - width;
    const int top = (align & TextAlign::Bottom) ? y - height : y;
    // A text of no width counts as one unit wide, since an empty rectangle intersects nothing.
    if (QRect(left, top, std::max(1, width), height).intersects(visible_))
        inner_.TextOut(x, y, text);
}

void ScaledSurface::LineTo(int x, int y) {
    Segment(current_, QPoint(x, y));
    current_ = QPoint(x, y);
}

void ScaledSurface::Polyline(const QPolygon& points) {
    // Each segment stops one cell short, so a corner is left to the segment that starts there, and
    // the last point stays unpainted.
    for (qsizetype i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
    if (!points.isEmpty()) current_ = points.last();
}

void ScaledSurface::Rectangle(int l, int t, int r, int b) {
    if (r <= l || b <= t || !QRect(l, t, r - l, b - t).intersects(visible_)) return;
    const Brush brush = inner_.CurrentBrush();
    if (brush.style == BrushStyle::Solid)
        painter_->fillRect(QRect(l, t, r - l, b - t), ResolveColor(brush.color));
    // The outline covers the outermost cells, as its four lines would.
    Segment(QPoint(l, t), QPoint(r, t));
    Segment(QPoint(r - 1, t), QPoint(r - 1, b));
    // Run backwards, the end must lie one past the edge: with l = 0 and r = 4 it goes from x = 3
    // to -1 and covers 3 down to 0.
    Segment(QPoint(r - 1, b - 1), QPoint(l - 1, b - 1));
    Segment(QPoint(l, b - 1), QPoint(l, t - 1));
}

void ScaledSurface::Segment(QPoint from, QPoint to) {
    const Pen pen = inner_.CurrentPen();
    if (from == to || pen.style == PenStyle::None) return;
    if (!QRect(from, to).normalized().adjusted(-1, -1, 1, 1).intersects(visible_)) return;
    const QPoint last = LineEndShort(from, to);
    const QColor color = ResolveColor(pen.color);
    const bool dotted = pen.style == PenStyle::Dotted;
    const bool hairline = UnitsSmallerThanPixels(*painter_);
    if (pen.width <= 1 && (from.x() == last.x() || from.y() == last.y()) && !hairline) {
        const bool horizontal = from.y() == last.y();
        const int n =
            horizontal ? std::abs(last.x() - from.x()) + 1 : std::abs(last.y() - from.y()) + 1;
        const int step =
            horizontal ? (last.x() >= from.x() ? 1 : -1) : (last.y() >= from.y() ? 1 : -1);
        if (!dotted) {
            painter_->fillRect(
                QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                      QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                color);
            return;
        }
        // Every second cell, counted from the start: from x = 2 to a last x of 5, n is 4 and cells
        // 2 and 4 are painted.
        for (int i = 0; i < n; i += 2)
            painter_->fillRect(horizontal ? QRect(from.x() + i * step, from.y(), 1, 1)
                                          : QRect(from.x(), from.y() + i * step, 1, 1),
                               color);
        return;
    }
    // A slanted line through the centres of its first and last cells, one unit wide.
    QPen qpen(color);
    // Smaller than the device's pixels, a line of one unit is one device pixel wide.
    qpen.setWidthF(hairline && pen.width <= 1 ? 0 : std::max(1, pen.width));
    qpen.setCosmetic(hairline && pen.width <= 1);
    qpen.setCapStyle(Qt::SquareCap);
    if (dotted) qpen.setDashPattern({1.0, 1.0});
    painter_->setPen(qpen);
    const QPointF centre(0.5, 0.5);
    // A single cell gets here only with a wide pen or a hairline; it is drawn as a point because
    // the line would have no length.
    if (last == from)
        painter_->drawPoint(QPointF(from) + centre);
    else
        painter_->drawLine(QPointF(from) + centre, QPointF(last) + centre);
}

}  // namespace kp
