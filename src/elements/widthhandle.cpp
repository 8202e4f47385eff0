/*
 * A narrow draggable strip that lets the user move a position within its owner. A drag changes
 * DragX alone; on release Position and Moved are set and the owner is asked for a relayout. The
 * owner reads both and calls SetPosition, which clears Moved and ends the round.
 */
#include "elements/widthhandle.h"

#include <QCursor>
#include <QPainter>

#include "elements/diagramroot.h"
#include "elements/element.h"

namespace kp {

namespace {

/// (n) / 2 rounded to the nearest integer, halves to the even neighbour.
int HalfRoundedEven(int n) {
    // Division truncates towards zero, so negative values need their own floor. For n = 5 the
    // result is 2, for 7 it is 4, and for -1 (an owner of width 0) it is 0.
    const int q = n >= 0 ? n / 2 : -((-n + 1) / 2);  // floor(n / 2)
    if (n % 2 == 0) return q;
    return (q % 2 == 0) ? q : q + 1;  // n / 2 lies half-way between q and q + 1
}

bool IsMouseMessage(quint16 msg) {
    // Relies on the consecutive numbering of the mouse messages; the wheel lies beyond this range.
    return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

}  // namespace

OT_HMOVER::OT_HMOVER(OT_STGROBJ* owner, int position) : ControlItem(owner) {
    SetTransparent(true);
    SetTracksHover(false);
    setFlag(ItemClipsToShape, false);
    setCursor(Qt::SplitHCursor);
    CanvasBrush().style = BrushStyle::Clear;
    SetBounds(0, 0, 4, 0);
    // A negative default is kept as it is, so a later reset finds the middle of the owner's width
    // at that time.
    DefaultPosition = position;
    Position = position >= 0 ? position : MiddleOfOwner();
    SetPosition(Position, 0, owner ? owner->Height() : 0);
}

OT_STGROBJ* OT_HMOVER::OwnerElement() const {
    return dynamic_cast<OT_STGROBJ*>(Owner());
}

int OT_HMOVER::MiddleOfOwner() const {
    const ControlItem* o = Owner();
    return HalfRoundedEven((o ? o->Width() : 0) - 1);
}

void OT_HMOVER::SetPosition(int x, int fromY, int toY) {
    Position = x;
    Moved = false;
    // The strip is 4 wide and centred on x, except at the left edge, where it stops at 0.
    SetBounds(std::max(x - 2, 0), fromY, 4, toY - fromY);
    setZValue(1);
}

QRectF OT_HMOVER::HitRect() const {
    const OT_STGROBJ* owner = OwnerElement();
    const int band = owner ? owner->InsertBand() : OT_STGRBASE::kInsertBand;
    // 4 of 5 band pixels: 4 at a scale of 1 and above.
    const int extra = std::max(0, band * 4 / 5 - 4) / 2;
    return QRectF(-extra, 0, 4 + 2 * extra, Height());
}

void OT_HMOVER::BandChanged() {
    // The grab area depends on the owner's band and can change while the item's own bounds stay
    // the same, so the scene must be told.
    prepareGeometryChange();
    update();
}

QRectF OT_HMOVER::boundingRect() const {
    // While dragging, the dotted line may stand anywhere over the owner.
    if (Dragging)
        if (const ControlItem* o = Owner()) return QRectF(-Left(), 0, o->Width(), Height());
    return HitRect();
}

QPainterPath OT_HMOVER::shape() const {
    QPainterPath path;
    path.addRect(HitRect());
    return path;
}

void OT_HMOVER::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!Dragging) return;
    // The dotted line inverts what lies beneath it, so it shows on any colour.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    pen.setDashPattern({1.0, 1.0});
    painter->setPen(pen);
    if (Height() > 0) painter->drawLine(DragX, 0, DragX, Height() - 1);
    painter->restore();
}

void OT_HMOVER::WndProc(Message& m) {
    OT_STGROBJ* owner = OwnerElement();
    if (IsMouseMessage(m.msg) && owner && owner->Root && owner->Root->InsertMode == 1) {
        // The point is moved into the owner's coordinates: (2, 5) on a handle at (48, 30) becomes
        // (50, 35).
        Message forwarded{m.msg, m.wParam, m.Point() + QPoint(Left(), Top()), 0};
        Perform(owner, forwarded);
        return;
    }
    const QPoint p = m.Point();
    switch (m.msg) {
        case WM_LBUTTONDOWN:
            if (Dragging) return;
            // boundingRect depends on Dragging, so the scene has to be told before the flag
            // changes, here and at both ends of a drag.
            prepareGeometryChange();
            Dragging = true;
            DragX = Width() / 2;
            if (owner) ConfinePointer(owner->SceneClientRect());
            update();
            return;
        case WM_MOUSEMOVE:
            if (!Dragging) return;
            DragX = p.x();
            update();
            return;
        case WM_LBUTTONUP:
            if (!Dragging) return;
            prepareGeometryChange();
            Dragging = false;
            FreePointer();
            // The pointer is measured from the strip's middle: from Position 50, a release at x =
            // 12 gives 50 + 12 - 2 = 60.
            Position = Position + p.x() - Width() / 2;
            Moved = true;
            if (owner) Perform(owner, SGM_RELAYOUT, RelayoutCode::Request);
            return;
        case WM_MBUTTONDOWN:
            // During a drag the middle button cancels it, and Position still holds the old value;
            // otherwise it resets the handle to its default.
            if (Dragging) {
                prepareGeometryChange();
                Dragging = false;
                FreePointer();
                ungrabMouse();
            } else {
                Position = DefaultPosition >= 0 ? DefaultPosition : MiddleOfOwner();
                Moved = true;
            }
            if (owner) Perform(owner, SGM_RELAYOUT, RelayoutCode::Request);
            return;
        default:
            ControlItem::WndProc(m);
    }
}

}  // namespace kp
