#include "texts/shapedtextwindows.h"

#include <limits>

#include "core/oldfilereader.h"
#include "texts/textmeasure.h"

namespace kp {

namespace {

// Heads of several hundred pixels make products beyond 16 bits; all of them are taken in 64.

/// numerator / denominator (denominator > 0), rounded to the nearest integer, halves to the
/// even neighbour.
qint64 RoundedQuotient(qint64 numerator, qint64 denominator) {
    qint64 q = numerator / denominator;
    qint64 r = numerator % denominator;
    if (r < 0) {
        q -= 1;
        r += denominator;
    }
    if (2 * r > denominator || (2 * r == denominator && (q & 1) != 0)) ++q;
    return q;
}

}  // namespace

// --- OT_TRIANGLETWIND ---

OT_TRIANGLETWIND::OT_TRIANGLETWIND(ControlItem* owner) : OT_TEXTWIND(owner) {}

QPolygon OT_TRIANGLETWIND::Shape() const {
    return QPolygon({QPoint(-1, -1), QPoint(ShapePos, Height() - 1), QPoint(Width(), -1)});
}

int OT_TRIANGLETWIND::LineWidth(int width, int height, int lineHeight, int n) const {
    // The width of the triangle at the bottom of line n.
    const qint64 below = qint64(height) - qint64(n) * lineHeight - TopMargin;
    return int((qint64(width) + 2) * below / (qint64(height) + 1));
}

void OT_TRIANGLETWIND::LineOrigin(int lineHeight, int n, int& x, int& y) const {
    const qint64 bottom = qint64(n) * lineHeight + TopMargin;
    y = int(bottom);
    // The centre moves from the middle of the top edge towards the apex:
    // W/2 + (bottom + 1) * (a - W/2) / (H + 1), taken over the common denominator 2 (H + 1).
    const qint64 w = Width();
    const qint64 h1 = qint64(Height()) + 1;
    x = int(RoundedQuotient(w * h1 + (bottom + 1) * (2 * qint64(ShapePos) - w), 2 * h1));
}

bool OT_TRIANGLETWIND::HitTest(int x, int y) const {
    const qint64 h1 = qint64(Height()) + 1;
    const qint64 a = ShapePos;
    const qint64 w = Width();
    return (qint64(x) + 2) * h1 >= (qint64(y) + 2) * (a + 2) &&
           (w - x) * h1 >= (qint64(y) + 2) * (w - a) && ClientRect().contains(x, y);
}

void OT_TRIANGLETWIND::CalcMinWidth() {
    OT_TEXTWIND::CalcMinWidth();
    // The narrowest of the widths MinTextWidth + 10 k at which the window is at least three
    // times as wide as high. The height is bounded (ten lines), so there is one.
    const int start = MinTextWidth;
    const auto wideEnough = [&](qint64 k) {
        const qint64 w = start + 10 * k;
        return w >= std::numeric_limits<int>::max() / 2 || FitsInHeight(int(w), int(w / 3));
    };
    qint64 k = 0;
    // A wider triangle has wider lines and so takes at least as much text, and it is allowed
    // more height: once wide enough, every wider one is. So the first k is found by doubling,
    // then halving. (A line below the apex has no room at any width, as long as the margins
    // take some.)
    if (!MeasuresAdditively() || SideMargin <= 0) {
        while (!wideEnough(k)) ++k;
    } else if (!wideEnough(0)) {
        qint64 tooNarrow = 0;
        k = 1;
        while (!wideEnough(k)) {
            tooNarrow = k;
            k *= 2;
        }
        while (k - tooNarrow > 1) {
            const qint64 middle = tooNarrow + (k - tooNarrow) / 2;
            (wideEnough(middle) ? k : tooNarrow) = middle;
        }
    }
    MinTextWidth = int(std::min<qint64>(start + 10 * k, std::numeric_limits<int>::max() / 2));
}

void OT_TRIANGLETWIND::RenderText(DrawSurface& surface, QPoint origin) {
    surface.SetTextAlign(TextAlign::Bottom | TextAlign::Center);
    OT_TEXTWIND::RenderText(surface, origin);
    surface.SetTextAlign(TextAlign::Left | TextAlign::Top);
}

void OT_TRIANGLETWIND::EraseBackground(DrawSurface& surface) {
    FillShape(surface, Shape());
}

// --- OT_CASETWIND ---

OT_CASETWIND::OT_CASETWIND(ControlItem* owner) : OT_TRIANGLETWIND(owner) {}

void OT_CASETWIND::RenderText(DrawSurface& surface, QPoint origin) {
    OT_TRIANGLETWIND::RenderText(surface, origin);
    surface.Line(origin.x() - 1, origin.y() - 1, origin.x() + Width(), origin.y() + Height() - 1);
}

// --- OT_TRAPEZTWIND ---

OT_TRAPEZTWIND::OT_TRAPEZTWIND(ControlItem* owner) : OT_TEXTWIND(owner) {}

QPolygon OT_TRAPEZTWIND::Shape() const {
    const int w = Width();
    const int h = Height();
    return QPolygon({QPoint(0, -1), QPoint(w, ShapePos - 1), QPoint(w, h - 1), QPoint(0, h - 1)});
}

bool OT_TRAPEZTWIND::HitTest(int x, int y) const {
    return (qint64(Width()) - 1) * y >= qint64(x) * ShapePos && ClientRect().contains(x, y);
}

int OT_TRAPEZTWIND::LineWidth(int width, int, int lineHeight, int n) const {
    const qint64 top = (qint64(n) - 1) * lineHeight + TopMargin;
    const int drop = ShapePos;
    if (top >= drop || drop == 0) return width;
    // Where the slanted edge crosses the top of the line.
    return int(top * width / drop);
}

int OT_TRAPEZTWIND::FirstWordWidth() const {
    if (Content.isEmpty()) return 0;
    const char* text = Content.constData();
    qsizetype end = 0;
    while (static_cast<unsigned char>(text[end]) > 32) ++end;
    return Measure().Width(QByteArrayView(text, end)) + 2 * SideMargin;
}

int OT_TRAPEZTWIND::TopMarginFor(int width, int drop) {
    qint64 t = 0;
    if (width != 0) t = qint64(drop) * FirstWordWidth() / width + 1;
    t = std::min<qint64>(t, drop);
    t = std::max<qint64>(t, MinTopMargin);
    CachedWidth = -1;
    return int(t);
}

void OT_TRAPEZTWIND::AdjustHeight() {
    TopMargin = TopMarginFor(Width(), ShapePos);
    OT_TEXTWIND::AdjustHeight();
}

void OT_TRAPEZTWIND::SetDrop(int v) {
    ShapePos = v;
    AdjustHeight();
    MinWidthChanged();
}

bool OT_TRAPEZTWIND::RestFitsBelow(qsizetype pos, int n, int maxLines, int lineHeight) const {
    for (int k = n + 1; k <= maxLines; ++k) {
        pos += BreakLine(pos, LineWidth(Width(), Height(), lineHeight, k));
        SkipBlanks(pos);
    }
    return AtEnd(pos);
}

void OT_TRAPEZTWIND::RenderText(DrawSurface& surface, QPoint origin) {
    if (Content.isEmpty()) return;
    surface.SetBackgroundTransparent(true);
    const int lh = LineHeight();
    if (lh <= 0) return;
    const int w = Width();
    const int maxLines = (Height() - TopMargin) / lh;
    const char* text = Content.constData();
    qsizetype pos = 0;
    for (int n = 1; !AtEnd(pos); ++n) {
        const int avail = LineWidth(w, Height(), lh, n);
        const int count = BreakLine(pos, avail);
        // A line narrowed by the slanted edge is used only when the text would not fit
        // otherwise; from line maxLines on every line is used.
        if (avail == w || !RestFitsBelow(pos, n, maxLines, lh)) {
            const qsizetype before = pos;
            int x = 0, y = 0;
            LineOrigin(lh, n, x, y);
            DrawLine(surface, origin.x() + x, origin.y() + y, text + pos, count);
            pos += count;
            SkipBlanks(pos);
            // The lines below a narrowed one are wider; a full line that takes nothing
            // would repeat for ever.
            if (pos == before && avail == w) break;
        } else {
            SkipBlanks(pos);
        }
    }
}

void OT_TRAPEZTWIND::EraseBackground(DrawSurface& surface) {
    FillShape(surface, Shape());
}

void OT_TRAPEZTWIND::WndProc(Message& m) {
    if (m.msg >= WM_MOUSEMOVE && m.msg <= WM_MBUTTONDBLCLK) {
        const QPoint p = m.Point();
        if (!HitTest(p.x(), p.y())) {
            // Above the slanted edge lies the head of the multi-way branch, the owner of the
            // case branch that owns this window.
            ControlItem* branch = Owner();
            ControlItem* multiWay = branch ? branch->Owner() : nullptr;
            if (multiWay) {
                const QPoint inBranch =
                    p + QPoint(Left(), Top()) + QPoint(branch->Left(), branch->Top());
                Perform(multiWay, SGM_FORWARDMOUSE, m.msg, inBranch);
            }
            return;
        }
    }
    OT_TEXTWIND::WndProc(m);
}

void OT_TRIANGLETWIND::ReadOldText(OT_OLDFREADER& reader) {
    OT_TEXTWIND::ReadOldText(reader);
    ShapePos = reader.ReadSignedWord();
}

void OT_TRAPEZTWIND::ReadOldText(OT_OLDFREADER& reader) {
    OT_TEXTWIND::ReadOldText(reader);
    SetDrop(reader.ReadSignedWord());
}

}  // namespace kp
