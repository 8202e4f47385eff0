/*
 * Fits saved window bounds into a screen area and picks that area by largest overlap, calculating
 * in 64 bits until the bounds are narrowed to int.
 */
#include "widgets/windowplacement.h"

#include <algorithm>

namespace kp {

namespace {

/// The start of a span of `size` moved into [from, from + room) as far as needed.
qint64 Into(qint64 start, qint64 size, qint64 from, qint64 room) {
    // Needs size <= room, because std::clamp is undefined when its upper limit lies below its
    // lower one. In an area from 0 with room 1000, size 300 and start 900 give 700.
    return std::clamp(start, from, from + room - size);
}

qint64 Overlap(qint64 a, qint64 aSize, qint64 b, qint64 bSize) {
    return std::max<qint64>(0, std::min(a + aSize, b + bSize) - std::max(a, b));
}

}  // namespace

QRect ReachableBounds(const SavedBounds& saved, const QRect& area) {
    const qint64 width = std::clamp<qint64>(saved.width, 1, std::max(1, area.width()));
    const qint64 height = std::clamp<qint64>(saved.height, 1, std::max(1, area.height()));
    const qint64 left = Into(saved.left, width, area.left(), std::max<qint64>(width, area.width()));
    const qint64 top = Into(saved.top, height, area.top(), std::max<qint64>(height, area.height()));
    return QRect(int(left), int(top), int(width), int(height));
}

QRect AreaOf(const SavedBounds& saved, const QList<QRect>& areas) {
    QRect best = areas.isEmpty() ? QRect() : areas.first();
    qint64 most = 0;
    for (const QRect& a : areas) {
        const qint64 w = std::max<qint64>(saved.width, 1);
        const qint64 h = std::max<qint64>(saved.height, 1);
        const qint64 overlap = Overlap(saved.left, w, a.left(), a.width()) *
                               Overlap(saved.top, h, a.top(), a.height());
        // Strictly greater keeps the earlier area on a tie, and the first one when nothing
        // overlaps.
        if (overlap > most) {
            most = overlap;
            best = a;
        }
    }
    return best;
}

}  // namespace kp
