/*
 * Brings stored window bounds back to where the user can reach them. AreaOf picks the screen area
 * a window belongs to, and the two Reachable functions fit the bounds into one area, by a part to
 * keep or by the title bar. The sums use 64 bits so that extreme stored values do not overflow
 * before they are limited.
 */
#include "documents/widgets/windowplacement.h"

#include <algorithm>

namespace kp {

namespace {

/// The start of a span of `size` moved into [from, from + room) as far as needed.
qint64 Into(qint64 start, qint64 size, qint64 from, qint64 room) {
    // Needs `room` to be at least `size`, which callers ensure by passing the larger of both. A
    // span of 800 starting at 1500 in a room of 1920 from 0 moves to 1120.
    return std::clamp(start, from, from + room - size);
}

qint64 Overlap(qint64 a, qint64 aSize, qint64 b, qint64 bSize) {
    // Spans that do not meet would give a negative length, hence the 0.
    return std::max<qint64>(0, std::min(a + aSize, b + bSize) - std::max(a, b));
}

}  // namespace

QRect ReachableBounds(const StoredBounds& saved, const QRect& area, QSize keep) {
    const qint64 width = std::clamp<qint64>(saved.width, 1, std::max(1, area.width()));
    const qint64 height = std::clamp<qint64>(saved.height, 1, std::max(1, area.height()));
    // An empty `keep` means the whole window has to lie in the area.
    const qint64 keepWidth = keep.isEmpty() ? width : std::clamp<qint64>(keep.width(), 1, width);
    const qint64 keepHeight =
        keep.isEmpty() ? height : std::clamp<qint64>(keep.height(), 1, height);
    // A window whose part to keep lies in the area stays where it is (it may stand out to the
    // left, the right and below); any other comes back into the area whole.
    const bool reachable = saved.left >= area.left() - (width - keepWidth) &&
                           saved.left <= qint64(area.left()) + area.width() - keepWidth &&
                           saved.top >= area.top() &&
                           saved.top <= qint64(area.top()) + area.height() - keepHeight;
    // With an area of 1920 x 1040 at (0, 0), a window of 800 x 600 and 100 x 30 to keep, left may
    // run from -700 to 1820. A left of 1500 stays; 1900 becomes 1120.
    if (reachable) return QRect(int(saved.left), int(saved.top), int(width), int(height));
    const qint64 left = Into(saved.left, width, area.left(), std::max<qint64>(width, area.width()));
    const qint64 top = Into(saved.top, height, area.top(), std::max<qint64>(height, area.height()));
    return QRect(int(left), int(top), int(width), int(height));
}

QRect ReachableTitleBar(const StoredBounds& saved, const QRect& area, int titleHeight) {
    const qint64 width = std::clamp<qint64>(saved.width, 1, std::max(1, area.width()));
    // The height is not limited to the area, since only the title bar has to be reachable
    // vertically.
    const qint64 height = std::clamp<qint64>(saved.height, 1, 32767);
    const qint64 keepHeight = std::clamp<qint64>(titleHeight, 1, height);
    const qint64 left = Into(saved.left, width, area.left(), std::max<qint64>(width, area.width()));
    // With an area 1040 high from 0 and a title of 30, a top of 1200 becomes 1010. The inner
    // maximum keeps the range valid when the area is lower than the title.
    const qint64 top =
        std::clamp<qint64>(saved.top, area.top(),
                           std::max<qint64>(area.top(), area.top() + area.height() - keepHeight));
    return QRect(int(left), int(top), int(width), int(height));
}

QRect AreaOf(const StoredBounds& saved, const QList<QRect>& areas) {
    // The first area is the answer when the window overlaps none; without areas the result is a
    // null rectangle.
    QRect best = areas.isEmpty() ? QRect() : areas.first();
    qint64 most = 0;
    for (const QRect& a : areas) {
        // A size below 1 counts as 1, so an empty window is still assigned by its corner.
        const qint64 w = std::max<qint64>(saved.width, 1);
        const qint64 h = std::max<qint64>(saved.height, 1);
        const qint64 overlap = Overlap(saved.left, w, a.left(), a.width()) *
                               Overlap(saved.top, h, a.top(), a.height());
        // Strictly greater, so the earlier area wins a tie.
        if (overlap > most) {
            most = overlap;
            best = a;
        }
    }
    return best;
}

}  // namespace kp
