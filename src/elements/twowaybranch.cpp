/*
 * Splits an element into two blocks below a triangular head and keeps the split as a ratio of the
 * width. A drag on the handle leaves a position there; AdjustSplitRatio turns it into a ratio
 * within the columns' minimal widths, and Arrange places head, blocks and handle from that ratio.
 * Heights depend on the split, so the ratio has to be settled before they are computed.
 */
#include "elements/twowaybranch.h"

#include <bit>

#include <cmath>

#include "core/geometry.h"
#include "elements/block.h"
#include "elements/widthhandle.h"
#include "texts/shapedtextwindows.h"

namespace kp {

OT_STGRTTXT::OT_STGRTTXT(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRELEM(owner, left, top, width, height) {
    TextWindow = new OT_TRIANGLETWIND(this);
    TextWindow->SetAlignment(Align::Top);
    TextWindow->SetMargins(2);
    TextWindow->SetText(KindInfo(NodeKind::TwoWayBranch).DefaultText());
    TextWindow->ShapePos = width / 2;
}

OT_STGRIF::OT_STGRIF(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRTTXT(owner, left, top, width, height) {
    SplitRatio = 0.5;
    const int s = SplitAt(Width());
    // The negative position gives the handle no fixed default, so it resets to the middle of the
    // owner.
    SplitHandle = new OT_HMOVER(this, -1);
    const int t = TextWindow->Height();
    LeftBranch = new OT_STGRGRP(this, 0, t + 1, s, Height() - t - 1);
    // One pixel column between the blocks is kept for the dividing line: at a width of 101 the
    // split is 50, and both blocks are 50 wide.
    RightBranch = new OT_STGRGRP(this, s + 1, t + 1, Width() - s - 1, Height() - t - 1);
}

namespace {

/// A ratio read from a file, held between 0 and 1; a value that is no number is the default.
double HeldSplitRatio(double ratio) {
    // std::clamp would pass a NaN through, since its comparisons are all false, so it is caught
    // first. A ratio of 1.7 becomes 1.0.
    if (std::isnan(ratio)) return 0.5;
    return std::clamp(ratio, 0.0, 1.0);
}

}  // namespace

int OT_STGRIF::SplitAt(int w) const {
    const double v = SplitRatio * double(w - 1);
    // A garbled file may hold any ratio; keep the split a sane pixel position.
    if (!std::isfinite(v)) return 0;
    return RoundHalfEven(std::clamp(v, -1e6, 1e6));
}

void OT_STGRIF::SetSplit(int x) {
    x = std::max(x, 20);
    // The upper limit is applied last and wins when the element is narrower than 41: at a width of
    // 30, x goes to 20 and then to 9.
    x = std::min(x, Width() - 21);
    if (Width() > 1) SplitRatio = double(x) / double(Width() - 1);
}

void OT_STGRIF::AdjustSplit() {
    const double before = SplitRatio;
    AdjustSplitRatio();
    // The split decides the heights of both columns (compared as bits: a damaged file's NaN
    // stays the same NaN).
    if (std::bit_cast<quint64>(SplitRatio) != std::bit_cast<quint64>(before)) LayoutChanged();
}

void OT_STGRIF::AdjustSplitRatio() {
    const int lmin = LeftBranch->MinWidth();
    const int rmin = RightBranch->MinWidth();
    const int w = Width();
    if (SplitHandle->Moved) {
        // The dragged position is taken over first and then pushed back to the minimal widths. The
        // right column is checked last, so it prevails when both do not fit. Moved stays set until
        // Arrange places the handle again.
        SetSplit(SplitHandle->Position);
        if (SplitAt(w) < lmin) SetSplit(lmin);
        if (w - rmin - 1 < SplitAt(w)) SetSplit(w - rmin - 1);
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
    } else if (SplitAt(w) < lmin || w - rmin - 1 < SplitAt(w)) {
        // Without a drag the ratio changes only when a column is too narrow, and then follows the
        // minimal widths. For 30 and 60 at w = 101 it becomes 1/3: the split is 33 and the right
        // column keeps 67.
        SplitRatio = double(lmin) / double(lmin + rmin);
    }
}

void OT_STGRIF::EnableText(bool flag) {
    OT_STGRTTXT::EnableText(flag);
    SplitHandle->SetPointerEnabled(flag);
}

void OT_STGRIF::ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) {
    if (State != ElementState::Selected) {
        LeftBranch->ForwardToChain(msg, wParam, lParam);
        RightBranch->ForwardToChain(msg, wParam, lParam);
    }
    OT_STGRTTXT::ForwardToChain(msg, wParam, lParam);
}

void OT_STGRIF::Arrange() {
    const int w = Width();
    const int h = Height();
    TextWindow->SetWidth(w);
    // Must run before SetPosition at the end, which overwrites the handle's Position and clears
    // Moved; a finished drag would be lost otherwise.
    AdjustSplit();
    const int s = SplitAt(w);
    // The triangle's point has to be in place before AdjustHeight fits the head to its text.
    TextWindow->ShapePos = s;
    TextWindow->AdjustHeight();
    const int th = TextWindow->Height();
    LeftBranch->SetElementBounds(0, th, s, h - th);
    RightBranch->SetElementBounds(s + 1, th, w - s - 1, h - th);
    SplitHandle->SetPosition(s, th, h);
}

int OT_STGRIF::ComputeMinWidth() {
    return std::max(TextWindow->GetMinWidth(),
                    LeftBranch->MinWidth() + RightBranch->MinWidth() + 1);
}

int OT_STGRIF::ComputeMinHeight(int width) {
    const int s = SplitAt(width);
    // The blocks stand side by side, so the taller one counts: a head of 40 with blocks of 50 and
    // 80 needs 121.
    return TextWindow->HeightForWidth(width) +
           std::max(LeftBranch->MinHeight(s), RightBranch->MinHeight(width - s - 1)) + 1;
}

void OT_STGRIF::DrawShape(DrawSurface& surface, QPoint origin) {
    const int ox = origin.x();
    const int oy = origin.y();
    const int w = Width();
    const int h = Height();
    // Head height and split are read back from the placed right block, so the lines match the last
    // layout even if the ratio has changed since.
    const int th = RightBranch->Top();
    const int s = RightBranch->Left() - 1;
    QPolygon sides;
    sides << QPoint(ox - 1, oy - 1) << QPoint(ox + s, oy + th - 1) << QPoint(ox + w, oy - 1);
    surface.Polyline(sides);
    surface.Line(ox - 1, oy + th - 1, ox + w, oy + th - 1);
    surface.Line(ox + s, oy + th - 1, ox + s, oy + h);
    surface.SetBackgroundTransparent(true);
    const int labelY = oy + LeftBranch->Top() - 1;
    surface.SetTextAlign(TextAlign::Bottom | TextAlign::Left);
    surface.TextOut(ox + 2, labelY, QStringLiteral("J"));
    surface.SetTextAlign(TextAlign::Bottom | TextAlign::Right);
    surface.TextOut(ox + w - 3, labelY, QStringLiteral("N"));
    // Puts the alignment back to top left for whatever is drawn next on this surface.
    surface.SetTextAlign(TextAlign::Top | TextAlign::Left);
}

void OT_STGRIF::DrawTo(DrawSurface& surface, QPoint origin) {
    OT_STGRTTXT::DrawTo(surface, origin);
    OffsetToParent(origin);
    LeftBranch->DrawTo(surface, origin);
    RightBranch->DrawTo(surface, origin);
}

void OT_STGRIF::WndProc(Message& m) {
    // The handle sends this message after a drag or reset, so the new ratio is settled before the
    // base handles the relayout.
    if (m.msg == SGM_RELAYOUT) AdjustSplit();
    OT_STGRTTXT::WndProc(m);
}

void OT_STGRIF::FromNode(const DiagramNode& node) {
    OT_STGRTTXT::FromNode(node);
    SplitRatio = HeldSplitRatio(node.splitRatio);
    LeftBranch->FromNodes(node.yes);
    RightBranch->FromNodes(node.no);
}

void OT_STGRIF::ToNode(DiagramNode& node) {
    OT_STGRTTXT::ToNode(node);
    node.splitRatio = SplitRatio;
    LeftBranch->ToNodes(node.yes);
    RightBranch->ToNodes(node.no);
}

}  // namespace kp
