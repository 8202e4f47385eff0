/*
 * Records drawing calls and replays those that touch an area onto another surface. Setters only
 * change `state_`; the drawing calls go through Add, which stores a snapshot of that state when it
 * has changed and files the call under the horizontal bands it covers. Replay searches just the
 * bands of the area and sends the target only the state that differs from call to call. States
 * refer to fonts and clips by list index, negative for none.
 */
#include "output/drawingrecord.h"

#include <QFontMetrics>
#include <algorithm>
#include <optional>

namespace kp {

namespace {

/// Recorded areas are widened by this much, for what a scaled line or a glyph puts beyond
/// its cells.
constexpr int kSlack = 2;

}  // namespace

// A font seen before gets its old index back, so equal fonts give equal states and Replay can
// compare indices alone.
void DrawingRecord::SetFont(const QFont& font) {
    if (state_.font >= 0 && fonts_[state_.font] == font) return;
    const qsizetype known = fonts_.indexOf(font);
    if (known >= 0) {
        state_.font = int(known);
        return;
    }
    fonts_.append(font);
    state_.font = int(fonts_.size() - 1);
}

void DrawingRecord::Add(Kind kind, QRect bounds, QPolygon points, QString text, Brush brush) {
    // Consecutive calls with the same state share one snapshot.
    if (states_.isEmpty() || !(states_.last() == state_)) states_.append(state_);
    bounds = bounds.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    const int index = int(ops_.size());
    ops_.append(
        Op{kind, int(states_.size() - 1), bounds, std::move(points), std::move(text), brush});
    // A call is filed in each band it covers: if BandRows were 100, rows 98 to 203 would go to
    // bands 0, 1 and 2. Negative rows are clamped into band 0.
    const int first = std::max(0, bounds.top() / BandRows);
    const int last = std::max(first, bounds.bottom() / BandRows);
    if (bands_.size() <= last) bands_.resize(last + 1);
    for (int b = first; b <= last; ++b) bands_[b].append(index);
}

void DrawingRecord::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    const QFont font = CurrentFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    int left = x;
    // With a width of 50 at x = 100, centred text starts at 75 and right-aligned text at 50.
    if ((state_.align & TextAlign::HorizontalMask) == TextAlign::Center) left = x - width / 2;
    if ((state_.align & TextAlign::HorizontalMask) == TextAlign::Right) left = x - width;
    const int top = (state_.align & TextAlign::Bottom) ? y - height : y;
    // The bounds are the estimated cell, but the stored point is the original anchor, since Replay
    // restores the alignment before calling TextOut.
    Add(Kind::Text, QRect(left, top, std::max(1, width), height), QPolygon{QPoint(x, y)}, text);
}

void DrawingRecord::LineTo(int x, int y) {
    const QPoint to(x, y);
    // Normalized because a line may run up or left, while Add needs top above bottom to find the
    // bands.
    Add(Kind::Line, QRect(current_, to).normalized(), QPolygon{current_, to});
    current_ = to;
}

void DrawingRecord::Polyline(const QPolygon& points) {
    // An empty polyline has no last point to move `current_` to, so it is ignored.
    if (!points.isEmpty()) {
        Add(Kind::Polyline, points.boundingRect(), points);
        current_ = points.last();
    }
}

void DrawingRecord::Rectangle(int left, int top, int right, int bottom) {
    Add(Kind::Rectangle, QRect(QPoint(left, top), QPoint(right, bottom)).normalized(),
        QPolygon{QPoint(left, top), QPoint(right, bottom)});
}

void DrawingRecord::FillRect(const QRect& rect, const Brush& brush) {
    // The brush travels with the call and not with the state. The two inclusive corners give back
    // the same rectangle in Replay.
    Add(Kind::Fill, rect, QPolygon{rect.topLeft(), rect.bottomRight()}, QString(), brush);
}

void DrawingRecord::InvertRect(const QRect& rect) {
    Add(Kind::Invert, rect, QPolygon{rect.topLeft(), rect.bottomRight()});
}

void DrawingRecord::SetClipPolygon(const QPolygon& polygon) {
    clips_.append(polygon);
    state_.clip = int(clips_.size() - 1);
}

QRect DrawingRecord::ClipBox() const {
    const QRect everything(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
    return state_.clip >= 0 ? clips_[state_.clip].boundingRect() : everything;
}

void DrawingRecord::Replay(DrawSurface& target, const QRect& area) const {
    if (ops_.isEmpty() || area.isEmpty()) return;
    const int first = std::max(0, area.top() / BandRows);
    // An area below the last band gives `last` < `first`, and the loop finds nothing.
    const int last = std::min(int(bands_.size()) - 1, std::max(0, area.bottom() / BandRows));
    QList<int> touched;
    for (int b = first; b <= last; ++b)
        for (int i : bands_[b])
            if (ops_[i].bounds.intersects(area)) touched.append(i);
    // Calls above the first band (negative rows) sit in band 0 too.
    std::sort(touched.begin(), touched.end());
    // Sorting the indices restores the drawing order across bands. A call filed in several bands
    // must still run once: a second InvertRect would undo the first.
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

    // `set` starts empty, so the first call sends its state whatever the target held before.
    std::optional<State> set;
    // Starts at none without telling the target, so a clip the target already has stays in force
    // until a recorded one replaces it.
    int clip = -1;
    for (int i : touched) {
        const Op& op = ops_[i];
        const State& s = states_[op.state];
        if (!set || !(set->pen == s.pen)) target.SetPen(s.pen);
        if (!set || !(set->brush == s.brush)) target.SetBrush(s.brush);
        if (s.font >= 0 && (!set || set->font != s.font)) target.SetFont(fonts_[s.font]);
        if (!set || set->textColor != s.textColor) target.SetTextColor(s.textColor);
        if (!set || set->align != s.align) target.SetTextAlign(s.align);
        if (!set || set->transparent != s.transparent)
            target.SetBackgroundTransparent(s.transparent);
        set = s;
        if (s.clip != clip) {
            if (s.clip >= 0)
                target.SetClipPolygon(clips_[s.clip]);
            else
                target.ClearClip();
            clip = s.clip;
        }
        switch (op.kind) {
            case Kind::Text:
                target.TextOut(op.points[0].x(), op.points[0].y(), op.text);
                break;
            case Kind::Line:
                // A line carries both ends, so it can be replayed even when the calls before it
                // are left out.
                target.Line(op.points[0].x(), op.points[0].y(), op.points[1].x(), op.points[1].y());
                break;
            case Kind::Polyline:
                target.Polyline(op.points);
                break;
            case Kind::Rectangle:
                target.Rectangle(op.points[0].x(), op.points[0].y(), op.points[1].x(),
                                 op.points[1].y());
                break;
            case Kind::Fill:
                target.FillRect(QRect(op.points[0], op.points[1]), op.brush);
                break;
            case Kind::Invert:
                target.InvertRect(QRect(op.points[0], op.points[1]));
                break;
        }
    }
    // Takes the last recorded clip off the target; pen, brush, font and the other settings stay as
    // last sent.
    if (clip >= 0) target.ClearClip();
}

}  // namespace kp
