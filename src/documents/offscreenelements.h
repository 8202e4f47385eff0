#pragma once

#include <QRect>

class QGraphicsItem;

namespace kp {

class OT_STGROBJ;

/// Keeps Qt's scene from walking the elements that lie outside a view.
///
/// With no index, the scene finds the items under the pointer, the items to paint and the items
/// whose geometry changed by walking down its item tree, visiting every child of each item it
/// enters: every one of a long block's thousands of elements on every press, release, paint and
/// layout. An element wholly outside the kept rectangle is hidden, which ends each of these
/// walks at it at once; Qt still moves and sizes it as ever, and everything that reads the
/// elements themselves (layout, drawing onto a surface, the keyboard, the history) is untouched.
/// Only children of blocks are hidden so, and only those that share no pixel with the kept
/// rectangle: as every element clips its children to its own bounds, nothing hidden could show
/// or be hit inside it.
class OffscreenElements {
public:
    /// Hides every element under `top` that lies wholly outside `keep` (scene coordinates) and
    /// shows again every one that reaches into it. Runs down only where elements reach into
    /// `keep`; a hidden element's own children stay as they were until it shows again.
    static void Update(OT_STGROBJ* top, const QRect& keep);

    /// Whether `e` is shown (not hidden as lying outside the view).
    static bool Shown(const OT_STGROBJ* e);

    /// Whether `item` is hidden for a reason other than lying outside the view: it or one of
    /// its owners was hidden, and not by `Update`.
    static bool HiddenOtherwise(const QGraphicsItem* item);
};

}  // namespace kp
