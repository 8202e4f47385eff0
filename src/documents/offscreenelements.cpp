#include "documents/offscreenelements.h"

#include "elements/block.h"
#include "elements/element.h"

namespace kp {

namespace {

void SetShown(OT_STGROBJ* e, bool shown) {
    if (OffscreenElements::Shown(e) != shown) e->setVisible(shown);
}

/// Whether the rectangle at `left`, `top` of `width` by `height` shares a pixel with `keep`
/// (not empty), as QRect::intersects says; inline, as a long block asks it of every child.
bool Meets(int left, int top, int width, int height, const QRect& keep) {
    return width > 0 && height > 0 && left <= keep.right() && left + width > keep.left() &&
           top <= keep.bottom() && top + height > keep.top();
}

/// `origin` is the scene position of `e`'s client area. Below a hidden element
/// (`hiddenAbove`), isVisible() says nothing of a child's own state.
void UpdateBelow(OT_STGROBJ* e, QPoint origin, const QRect& keep, bool hiddenAbove) {
    if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
        for (OT_STGRELEM* c = block->First(); c; c = c->Next) {
            const int left = origin.x() + c->Left();
            const int top = origin.y() + c->Top();
            if (!Meets(left, top, c->Width(), c->Height(), keep)) {
                // Below a shown block, showing is the child's own state: the quick test, on the
                // control's own copy of it (no Qt data is read for the rows that stay).
                if (hiddenAbove || c->Shown()) SetShown(c, false);
                continue;
            }
            if (!hiddenAbove && c->Shown()) {
                UpdateBelow(c, QPoint(left, top), keep, false);
                continue;
            }
            // Coming into view: what it holds is settled while it is still hidden (cheap for
            // Qt), so that showing it shows only what lies in view, not every descendant (a
            // loop that moved up holds thousands).
            const bool wasHidden = !OffscreenElements::Shown(c);
            UpdateBelow(c, QPoint(left, top), keep, true);
            if (wasHidden) c->setVisible(true);
        }
        return;
    }
    const QList<OT_STGROBJ*> children = e->ChildElements();
    for (OT_STGROBJ* c : children) {
        const QRect bounds = c->BoundsRect().translated(origin);
        if (bounds.intersects(keep)) UpdateBelow(c, bounds.topLeft(), keep, hiddenAbove);
    }
}

}  // namespace

void OffscreenElements::Update(OT_STGROBJ* top, const QRect& keep) {
    if (!top) return;
    top->SyncItemPositions();
    UpdateBelow(top, top->scenePos().toPoint(), keep, false);
}

bool OffscreenElements::Shown(const OT_STGROBJ* e) {
    return e->isVisibleTo(e->parentItem());
}

bool OffscreenElements::HiddenOtherwise(const QGraphicsItem* item) {
    for (const QGraphicsItem* i = item; i; i = i->parentItem()) {
        if (i->isVisibleTo(i->parentItem())) continue;
        // Update hides children of blocks and nothing else.
        const auto* parent = dynamic_cast<const OT_STGRGRP*>(i->parentItem());
        if (!parent || !dynamic_cast<const OT_STGRELEM*>(i)) return true;
    }
    return false;
}

}  // namespace kp
