/*
 * Lays out, draws and stores the two loops. The base class owns the condition text, the bar width
 * and the body, while the derived classes only decide whether the condition stands above or below
 * the body. `BarWidth` drives the layout, and dragging the handle or reading a node changes it.
 * `Arrange` has to run before `DrawShape`, which takes its line from the body's bounds.
 */
#include "elements/loops.h"

#include "elements/block.h"
#include "elements/widthhandle.h"
#include "texts/textwindow.h"

namespace kp {

namespace {
constexpr int kMinBarWidth = 5;
}  // namespace

OT_STGRLOOP::OT_STGRLOOP(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRRTXT(owner, left, top, width, height) {
    TextWindow->SetAlignment(Align::Top);
    // Both loops start with the same text.
    TextWindow->SetText(KindInfo(NodeKind::WhileLoop).DefaultText());
    BarWidth = 20;
    const int t = TextWindow->Height();
    // The one pixel between condition and body is left for the line.
    Body = new OT_STGRGRP(this, BarWidth, t + 1, Width() - BarWidth, Height() - t - 1);
    WidthHandle = new OT_HMOVER(this, BarWidth);
}

void OT_STGRLOOP::EnableText(bool flag) {
    OT_STGRRTXT::EnableText(flag);
    WidthHandle->SetPointerEnabled(flag);
}

// While the loop is selected, the message does not go down into the body.
void OT_STGRLOOP::ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) {
    if (State != ElementState::Selected) Body->ForwardToChain(msg, wParam, lParam);
    OT_STGRRTXT::ForwardToChain(msg, wParam, lParam);
}

int OT_STGRLOOP::ComputeMinWidth() {
    return std::max(Body->MinWidth() + BarWidth, TextWindow->GetMinWidth());
}

int OT_STGRLOOP::ComputeMinHeight(int width) {
    const int t = std::max(TextWindow->HeightForWidth(width), BarWidth - 1);
    return t + 1 + Body->MinHeight(width - BarWidth);
}

int OT_STGRLOOP::FitConditionHeight() {
    TextWindow->SetWidth(Width());
    TextWindow->AdjustHeight();
    if (TextWindow->Height() < BarWidth - 1) TextWindow->SetHeight(BarWidth - 1);
    return TextWindow->Height();
}

void OT_STGRLOOP::DrawTo(DrawSurface& surface, QPoint origin) {
    OT_STGRRTXT::DrawTo(surface, origin);
    // The base class draws with the origin as given; the shift is for the body, which lies inside
    // the loop.
    OffsetToParent(origin);
    Body->DrawTo(surface, origin);
}

void OT_STGRLOOP::WndProc(Message& m) {
    if (m.msg == SGM_RELAYOUT && WidthHandle->Moved) {
        const int bodyMin = Body->MinWidth();
        // The handle sits at `BarWidth` - 1, hence the 1 added. The new width must be set before
        // the base class handles the message, so that the layout uses it.
        BarWidth = WidthHandle->Position + 1;
        if (Width() - bodyMin < BarWidth) BarWidth = Width() - bodyMin;
        // Comes last so that the minimum wins: at width 100 and a body minimum of 98 the bar is
        // first cut to 2, then raised to 5.
        if (BarWidth < kMinBarWidth) BarWidth = kMinBarWidth;
        RecordChanged();
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
    }
    OT_STGRRTXT::WndProc(m);
}

void OT_STGRLOOP::FromNode(const DiagramNode& node) {
    OT_STGRRTXT::FromNode(node);
    // The value is read as signed 16 bits, so 65535 counts as -1 and becomes 5. The upper limit is
    // left to `HoldBarWidth`.
    BarWidth = std::max<int>(qint16(node.barWidth), kMinBarWidth);
    Body->FromNodes(node.body);
}

void OT_STGRLOOP::ToNode(DiagramNode& node) {
    OT_STGRRTXT::ToNode(node);
    node.barWidth = BarWidth;
    Body->ToNodes(node.body);
}

void OT_STGRLOOP::HoldBarWidth(int width) {
    const int held = std::max(std::min(BarWidth, width), kMinBarWidth);
    // Marks the record only on a real change, so that an unaltered loop can still be copied at the
    // next writing.
    if (held != BarWidth) RecordChanged();
    BarWidth = held;
}

// --- OT_STGRWHILE ---

OT_STGRWHILE::OT_STGRWHILE(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRLOOP(owner, left, top, width, height) {}

void OT_STGRWHILE::Arrange() {
    const int w = Width();
    const int h = Height();
    const int t = FitConditionHeight();
    WidthHandle->SetPosition(BarWidth - 1, t, h);
    Body->SetElementBounds(BarWidth, t + 1, w - BarWidth, h - t - 1);
}

void OT_STGRWHILE::DrawShape(DrawSurface& surface, QPoint origin) {
    const int x = origin.x();
    const int y = origin.y();
    QPolygon line;
    line << QPoint(x + Width(), y + Body->Top() - 1)
         << QPoint(x + Body->Left() - 1, y + Body->Top() - 1)
         << QPoint(x + Body->Left() - 1, y + Height());
    surface.Polyline(line);
}

// --- OT_STGRREPEAT ---

OT_STGRREPEAT::OT_STGRREPEAT(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRLOOP(owner, left, top, width, height) {
    TextWindow->SetAlignment(Align::Bottom);
}

void OT_STGRREPEAT::Arrange() {
    const int w = Width();
    const int h = Height();
    const int t = FitConditionHeight();
    Body->SetElementBounds(BarWidth, 0, w - BarWidth, h - t - 1);
    // Follows the body's placing because the handle takes the body's new height.
    WidthHandle->SetPosition(BarWidth - 1, 0, Body->Height());
}

void OT_STGRREPEAT::DrawShape(DrawSurface& surface, QPoint origin) {
    const int x = origin.x();
    const int y = origin.y();
    QPolygon line;
    // The line runs in the row just below the body: at height 100 and a condition of 19 the body
    // fills rows 0 to 79 and the line lies in row 80.
    line << QPoint(x + Body->Left() - 1, y - 1) << QPoint(x + Body->Left() - 1, y + Body->Height())
         << QPoint(x + Width(), y + Body->Height());
    surface.Polyline(line);
}

}  // namespace kp
