#pragma once

#include <QList>
#include <QRect>

namespace kp {

/// The bounds of a window as a file or the settings give them: any numbers, however large.
struct StoredBounds {
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
};

/// Where a window whose bounds were read goes so that its title bar can be reached: its size
/// is cut to the area (and is at least 1 × 1); a window with `keep` of it inside the area
/// (that many pixels of its width, and of its height from the top, its top not above the
/// area's) stays where it is, any other comes back into the area whole. An empty `keep` is
/// the whole window.
QRect ReachableBounds(const StoredBounds& saved, const QRect& area, QSize keep = QSize());

/// The same for a window whose height may stand out below the area (a document window: its
/// title bar, with its buttons, is what must be reached): only its width is cut to the area,
/// its height only to the 16-bit coordinates of the windows.
QRect ReachableTitleBar(const StoredBounds& saved, const QRect& area, int titleHeight);

/// The area of `areas` (the screens' available areas) that a window at `saved` belongs to:
/// the one it overlaps most, or the first when it overlaps none. An empty rectangle when
/// there is none.
QRect AreaOf(const StoredBounds& saved, const QList<QRect>& areas);

}  // namespace kp
