#include "documents/offscreenelements.h"

#include "elements/block.h"
#include "elements/element.h"

namespace kp {

namespace {

void SetShown(OT_STGROBJ* e, bool shown) {
    const qreal opacity = shown ? 1.0 : 0.0;
    if (e->opacity() != opacity) e->setOpacity(opacity);
}

/// `origin` is the scene position of `e`'s client area.
void UpdateBelow(OT_STGROBJ* e, QPoint origin, const QRect& keep) {
    if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
        for (OT_STGRELEM* c = block->First(); c; c = c->Next) {
            const QRect bounds = c->BoundsRect().translated(origin);
            const bool shown = bounds.intersects(keep);
            SetShown(c, shown);
            if (shown) UpdateBelow(c, bounds.topLeft(), keep);
        }
        return;
    }
    const QList<OT_STGROBJ*> children = e->ChildElements();
    for (OT_STGROBJ* c : children) {
        const QRect bounds = c->BoundsRect().translated(origin);
        if (bounds.intersects(keep)) UpdateBelow(c, bounds.topLeft(), keep);
    }
}

}  // namespace

void OffscreenElements::Update(OT_STGROBJ* top, const QRect& keep) {
    if (!top) return;
    UpdateBelow(top, top->scenePos().toPoint(), keep);
}

bool OffscreenElements::Shown(const OT_STGROBJ* e) {
    return e->opacity() != 0.0;
}

}  // namespace kp
