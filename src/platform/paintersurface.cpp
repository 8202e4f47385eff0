/*
 * Draws lines, rectangles and text on a QPainter so that they cover exact cells of its
 * coordinates. The setters for pen, brush, font and text colour only store values, which reach the
 * painter when something is drawn; a clip polygon reaches it at once. LineTo and Polyline both go
 * through DrawSegment, which leaves out the end pixel and chooses between filled cells and a real
 * pen. The current position links MoveTo, LineTo and Polyline. The painter is borrowed and must
 * outlive the surface, whose destructor still uses it.
 */
#include "platform/paintersurface.h"

#include <QFontMetrics>
#include <QRegion>
#include <cstdlib>

namespace kp {

// Interpolates at steps - 1 of steps along the line. From (0,0) to (10,3), steps is 10 and n is 9:
// x = (90 + 5) / 10 = 9 and y = (27 + 5) / 10 = 3, giving (9,3). With one step or none the start
// is the only pixel left, and returning early also avoids dividing by zero.
QPoint LineEndShort(QPoint from, QPoint to) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps <= 1) return from;
    // The last pixel of the line is one step along the longer axis before `to`.
    const qint64 n = steps - 1;
    // Integer division cuts towards zero, so half of `steps` is added with the sign of the delta:
    // lines to the left or upwards round as their mirror images do. The products are 64 bits wide
    // so that long lines do not overflow.
    return QPoint(from.x() + int((qint64(dx) * n + (dx >= 0 ? steps / 2 : -(steps / 2))) / steps),
                  from.y() + int((qint64(dy) * n + (dy >= 0 ? steps / 2 : -(steps / 2))) / steps));
}

// Maps a unit vector along each axis to the device and measures its length, which a rotation
// leaves unchanged. The limit lies just under 1 so that rounding in the transform does not make an
// unscaled painter count as reduced.
bool UnitsSmallerThanPixels(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const QLineF across = t.map(QLineF(0, 0, 1, 0));
    const QLineF down = t.map(QLineF(0, 0, 0, 1));
    return across.length() < 0.999 || down.length() < 0.999;
}

PainterSurface::PainterSurface(QPainter* painter, const QRect& visible)
    : painter_(painter), visible_(visible), font_(painter->font()) {
    painter_->save();
    // The clip found here bounds every later one: SetClipPolygon intersects with it and ClearClip
    // returns to it.
    originalClipping_ = painter_->hasClipping();
    if (originalClipping_) originalClip_ = painter_->clipPath();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

PainterSurface::~PainterSurface() {
    painter_->restore();
}

void PainterSurface::SetPen(const Pen& pen) {
    pen_ = pen;
}
void PainterSurface::SetBrush(const Brush& brush) {
    brush_ = brush;
}
void PainterSurface::SetFont(const QFont& font) {
    // Texts are measured as the sum of their characters' advances; drawing them without
    // kerning keeps every line exactly as wide as it was measured.
    font_ = font;
    font_.setKerning(false);
}

QPen PainterSurface::MakePen() const {
    if (pen_.style == PenStyle::None) return QPen(Qt::NoPen);
    QPen pen(ResolveColor(pen_.color));
    // Width 0 and cosmetic give a line one device pixel wide at any scale; wider pens grow and
    // shrink with the transform.
    pen.setWidth(pen_.width <= 1 ? 0 : pen_.width);
    pen.setCosmetic(pen_.width <= 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths count in pen widths, not in units.
    if (pen_.style == PenStyle::Dotted) pen.setDashPattern({1.0, 1.0});
    return pen;
}

// Draws from `from` up to but not including `to`. From (0,0) to (10,0) the cells 0 to 9 are
// painted; cell 10 belongs to the segment that starts there, so a joint is not painted twice.
void PainterSurface::DrawSegment(QPoint from, QPoint to) {
    if (from == to || pen_.style == PenStyle::None) return;
    const QPoint last = LineEndShort(from, to);
    const QColor color = ResolveColor(pen_.color);
    // Comparing with `last` instead of `to` also lets a one-step diagonal, which is a single cell,
    // take this path.
    if (pen_.width <= 1 && (from.x() == last.x() || from.y() == last.y()) &&
        !UnitsSmallerThanPixels(*painter_)) {
        // Thin straight lines cell by cell: exact whatever the painter's line rules are.
        const QRect span(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                         QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y())));
        if (pen_.style == PenStyle::Solid) {
            painter_->fillRect(span, color);
        } else {
            const bool horizontal = from.y() == last.y();
            const int n = horizontal ? span.width() : span.height();
            // Counting starts at the left or top end whichever way the line runs: a span of 10
            // cells gets dots at offsets 0, 2, 4, 6 and 8.
            for (int i = 0; i < n; i += 2)
                painter_->fillRect(horizontal ? QRect(span.left() + i, span.top(), 1, 1)
                                              : QRect(span.left(), span.top() + i, 1, 1),
                                   color);
        }
        return;
    }
    QPen pen = MakePen();
    pen.setCapStyle(Qt::SquareCap);  // covers both ends: `last` is the final cell
    painter_->setPen(pen);
    if (last == from)
        painter_->drawPoint(from);
    else
        painter_->drawLine(from, last);
}

void PainterSurface::LineTo(int x, int y) {
    const QPoint to(x, y);
    DrawSegment(current_, to);
    current_ = to;
}

void PainterSurface::Polyline(const QPolygon& points) {
    // Starts at the first point, not at the current position. A single point draws nothing but
    // still becomes the current position.
    for (int i = 1; i < points.size(); ++i) DrawSegment(points[i - 1], points[i]);
    if (!points.isEmpty()) current_ = points.last();
}

// `right` and `bottom` are exclusive: (0, 0, 10, 5) covers columns 0 to 9 and rows 0 to 4. The
// fill comes first so that the outline lies on top of it.
void PainterSurface::Rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    const QRect cells(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (brush_.style == BrushStyle::Solid) painter_->fillRect(cells, ResolveColor(brush_.color));
    if (pen_.style == PenStyle::None) return;
    painter_->setPen(MakePen());
    painter_->setBrush(Qt::NoBrush);
    // A 1-pixel pen on QRect(x, y, w, h) covers x..x+w, so the rectangle is one cell smaller.
    painter_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void PainterSurface::FillRect(const QRect& rect, const Brush& brush) {
    if (brush.style == BrushStyle::Clear) return;
    painter_->fillRect(rect, ResolveColor(brush.color));
}

// Difference with white turns each colour channel c into 255 - c, so inverting the same area twice
// brings it back: 200 becomes 55, then 200 again.
void PainterSurface::InvertRect(const QRect& rect) {
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_Difference);
    painter_->fillRect(rect, Qt::white);
    painter_->restore();
}

void PainterSurface::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    const QFontMetrics fm(font_, painter_->device());
    int left = x;
    switch (textAlign_ & TextAlign::HorizontalMask) {
        case TextAlign::Center:
            left = x - fm.horizontalAdvance(text) / 2;
            break;
        case TextAlign::Right:
            left = x - fm.horizontalAdvance(text);
            break;
        default:
            break;
    }
    // drawText wants the baseline. With ascent 12, descent 3 and y = 50 it is 47 for bottom
    // alignment, and 62 otherwise, where y is the top of the line.
    const int baseline = (textAlign_ & TextAlign::Bottom) ? y - fm.descent() : y + fm.ascent();
    painter_->setFont(font_);
    painter_->setPen(ResolveColor(textColor_));
    painter_->drawText(QPoint(left, baseline), text);
}

void PainterSurface::SetClipPolygon(const QPolygon& polygon) {
    clipped_ = true;
    clip_ = polygon;
    QPainterPath path;
    // With the winding rule, areas that a self-overlapping polygon encloses twice in the same
    // direction stay inside the clip; the default odd-even rule would cut them out.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(polygon));
    // Replaces the polygon set before instead of narrowing it further.
    if (originalClipping_)
        painter_->setClipPath(originalClip_.intersected(path));
    else
        painter_->setClipPath(path);
}

void PainterSurface::ClearClip() {
    clipped_ = false;
    if (originalClipping_)
        painter_->setClipPath(originalClip_);
    else
        painter_->setClipping(false);
}

QRect PainterSurface::ClipBox() const {
    // This is the box around the polygon, so it can be larger than the area really open to
    // drawing; the painter's original clip is not counted in.
    if (clipped_) return visible_.intersected(QRegion(clip_).boundingRect());
    return visible_;
}

}  // namespace kp
