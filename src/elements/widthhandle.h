#pragma once

#include "platform/controlitem.h"

namespace kp {

class OT_STGROBJ;

/// An invisible 4-pixel strip over an inner vertical edge of its owner element, with the
/// horizontal-split cursor: dragging it sideways moves the edge. While the user drags, a dotted
/// line follows the pointer; on release the handle stores the new position and asks its owner
/// to lay itself out (SGM_RELAYOUT), and the owner applies its limits and puts the handle back
/// with SetPosition. The middle button cancels a drag, or resets the edge to its default.
/// During an insert mode the handle is transparent to the mouse.
class OT_HMOVER : public ControlItem {
    Q_OBJECT

public:
    /// `position` < 0 means the middle of the owner.
    OT_HMOVER(OT_STGROBJ* owner, int position);

    void SetPosition(int x, int fromY, int toY);
    int Position = 0;
    int DragX = 0;
    int DefaultPosition = 0;
    bool Dragging = false;
    bool Moved = false;

    /// The strip the pointer can take hold of: 4 pixels, wider where the diagram's insert
    /// bands are wider (a view at a low scale), so that it never becomes too thin to hit.
    QRectF HitRect() const;
    /// The diagram's insert band changed: the strip takes its new width.
    void BandChanged();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void WndProc(Message& m) override;

private:
    int MiddleOfOwner() const;
    OT_STGROBJ* OwnerElement() const;
};

}  // namespace kp
