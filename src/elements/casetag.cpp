/*
 * Lays out, paints and tracks insertions for one column of a multi-way branch: a text window
 * across the top and a block that takes the height left beneath it. Arrange hands the current Drop
 * to the text window, and the insert mark and the tracking read the same value, so it has to be
 * set before they run. Relayout requests go to the owner, while node reading and writing pass
 * through the base class first and then the block.
 */
#include "elements/casetag.h"

#include "elements/block.h"
#include "elements/elementclipboard.h"
#include "elements/multiwaybranch.h"
#include "texts/shapedtextwindows.h"

namespace kp {

OT_STGRTAG::OT_STGRTAG(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRELEM(owner, left, top, width, height) {
    TextWindow = new OT_TRAPEZTWIND(this);
    TextWindow->SetAlignment(Align::Top);
    TextWindow->SetMargins(2);
    TextWindow->SetText(KindInfo(NodeKind::CaseBranch).DefaultText());
    Drop = 0;
    Body = new OT_STGRGRP(this, 0, 0, 40, 20);
    Body->SetAlignment(Align::Client);
}

int OT_STGRTAG::ComputeMinWidth() {
    return std::max(TextWindow->GetMinWidth(), Body->MinWidth());
}

// The body gets the message only while this column is not selected; the base class gets it in
// either case.
void OT_STGRTAG::ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) {
    if (State != ElementState::Selected) Body->ForwardToChain(msg, wParam, lParam);
    OT_STGRELEM::ForwardToChain(msg, wParam, lParam);
}

void OT_STGRTAG::Arrange() {
    const int w = Width();
    const int h = Height();
    TextWindow->SetWidth(w);
    TextWindow->ShapePos = Drop;
    TextWindow->AdjustHeight();
    // The head must end below the drop: with Drop 30 and an adjusted height of 24 it is set to 31,
    // and the body starts there.
    if (Drop >= TextWindow->Height()) TextWindow->SetHeight(Drop + 1);
    const int hh = TextWindow->Height();
    Body->SetElementBounds(0, hh, w, h - hh);
}

void OT_STGRTAG::DrawShape(DrawSurface& surface, QPoint origin) {
    const int hh = TextWindow->Height();
    surface.Line(origin.x() - 1, origin.y() + hh - 1, origin.x() + Width(), origin.y() + hh - 1);
}

void OT_STGRTAG::DrawTo(DrawSurface& surface, QPoint origin) {
    // A case branch draws itself only: the multi-way branch draws every column.
    OffsetToParent(origin);
    DrawShape(surface, origin);
    TextWindow->RenderText(surface, origin);
    if (Body) Body->DrawTo(surface, origin);
}

// Outline is in the owner's coordinates, so it is shifted by the column's position: x 120 in a
// column at 100 clips at 20.
void OT_STGRTAG::FillBackground(DrawSurface& surface) {
    // Only the part below the head's diagonal: the condition above it stays visible.
    surface.SetClipPolygon(Outline.translated(-Left(), -Top()));
    surface.FillRect(ClientRect(), Brush{BrushStyle::Solid, Color()});
    surface.ClearClip();
}

void OT_STGRTAG::DrawInsertMark(DrawSurface& surface, quint8 s) {
    const QRect clip = surface.ClipBox();
    const int stripe = MarkStripe();
    if (s == ElementState::InsertBefore)
        surface.InvertRect(QRect(clip.left(), clip.top(), stripe, clip.height()));
    else if (s == ElementState::InsertAfter)
        surface.InvertRect(QRect(QPoint(clip.right() + 1 - stripe, Drop), clip.bottomRight()));
}

// The parent is asked first. With a height of 100 and a band of 10, y 0 to 9 and 90 to 99 send
// DecideHere, the rest NeutralUpwards.
bool OT_STGRTAG::TrackInsertPosition(const Message& mouse) {
    const QPoint p = mouse.Point();
    const int w = Width();
    const int h = Height();
    Message copy = mouse;
    const int band = InsertBand();
    copy.wParam = WParam((p.y() < band || p.y() > h - band - 1) ? QueryInsert::DecideHere
                                                                : QueryInsert::NeutralUpwards);
    if (AskParentInsert(copy)) {
        SetState(ElementState::Neutral);
        return true;
    }
    if (PendingIsBranch()) {
        if (p.x() < band) {
            SetState(ElementState::InsertBefore);
            return true;
        }
        // The right band counts only below Drop, where DrawInsertMark starts its stripe.
        if (p.x() > w - band - 1 && p.y() > Drop) {
            SetState(ElementState::InsertAfter);
            return true;
        }
    }
    SetState(ElementState::Neutral);
    return false;
}

void OT_STGRTAG::WndProc(Message& m) {
    if (m.msg == SGM_RELAYOUT) {
        // Any request from a column lays out the whole multi-way branch.
        Perform(Owner(), m);
        return;
    }
    OT_STGRELEM::WndProc(m);
}

// FromNodes appends, so a second call adds to the body's children instead of replacing them.
void OT_STGRTAG::FromNode(const DiagramNode& node) {
    OT_STGRELEM::FromNode(node);
    Body->FromNodes(node.body);
}

void OT_STGRTAG::ToNode(DiagramNode& node) {
    OT_STGRELEM::ToNode(node);
    Body->ToNodes(node.body);
}

}  // namespace kp
