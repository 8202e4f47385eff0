#pragma once

#include <QList>
#include <QRect>

namespace kp {

/// The bounds of a window as a file or the settings give them: any numbers, however large.
struct SavedBounds {
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
};

/// Where a window whose bounds were read goes so that its title bar can be reached: its size
/// is cut to the area (and is at least 1 × 1), then it is moved into the area as far as
/// needed. A window that lies inside the area keeps its bounds.
QRect ReachableBounds(const SavedBounds& saved, const QRect& area);

/// The area of `areas` (the screens' available areas) that a window at `saved` belongs to:
/// the one it overlaps most, or the first when it overlaps none. An empty rectangle when
/// there is none.
QRect AreaOf(const SavedBounds& saved, const QList<QRect>& areas);

}  // namespace kp
