#pragma once

#include <QPoint>

class QGraphicsView;

namespace kp {

class OT_STGROBJ;

/// The element under a point of a diagram view, found as the scene would find it (the owner of
/// the topmost item whose shape meets the viewport pixel, among the items owned by elements),
/// but by walking down from the host panel instead of asking the scene for every item there: a
/// long block's children are stepped over by their bounds, its hidden ones at once.
class ElementHit {
public:
    /// The element at viewport point `viewportPos` of `view`, or none; `onHandle` (if given)
    /// is set when the topmost item there is a width handle.
    static OT_STGROBJ* At(QGraphicsView* view, QPoint viewportPos, bool* onHandle = nullptr);
};

}  // namespace kp
