#include "documents/elementhit.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPath>

#include "elements/diagramroot.h"
#include "elements/widthhandle.h"

namespace kp {

namespace {

/// A zero-wide or zero-high rectangle made just wide enough to meet others, as Qt's hit test
/// makes it.
QRectF Adjusted(QRectF r) {
    if (!r.width()) r.adjust(qreal(-0.00001), 0, qreal(0.00001), 0);
    if (!r.height()) r.adjust(0, qreal(-0.00001), 0, qreal(0.00001));
    return r;
}

/// Whether `item`, whose client area lies at `origin` in the scene, meets `area` as the scene's
/// hit test says (bounds first, then the shape).
bool Meets(const QGraphicsItem* item, QPointF origin, const QRectF& area) {
    const QRectF bounds = Adjusted(item->boundingRect()).translated(origin);
    if (!area.intersects(bounds)) return false;
    QPainterPath path;
    path.addRect(area.translated(-origin));
    return item->collidesWithPath(path, Qt::IntersectsItemShape);
}

struct Walk {
    QRectF area;
    bool plain = true;  ///< every item met is placed by its position alone

    /// The topmost item in `item`'s subtree (itself last) that meets the area and is owned by
    /// an element (`owned` for `item` itself), in the order the scene lists them.
    QGraphicsItem* Topmost(QGraphicsItem* item, QPointF origin, bool owned) {
        const QList<QGraphicsItem*> children = item->childItems();  // bottom to top
        for (qsizetype i = children.size() - 1; i >= 0 && plain; --i) {
            QGraphicsItem* c = children[i];
            if (!c->isVisible()) continue;
            if (!c->transform().isIdentity() || c->opacity() == 0 ||
                (c->flags() & QGraphicsItem::ItemStacksBehindParent)) {
                plain = false;
                return nullptr;
            }
            const QPointF at = origin + c->pos();
            const bool hit = Meets(c, at, area);
            // An item that clips its children shows none of them where it is not hit.
            if (!hit && (c->flags() & QGraphicsItem::ItemClipsChildrenToShape)) continue;
            const bool isElement = dynamic_cast<OT_STGROBJ*>(c) != nullptr;
            if (!hit && c->childItems().isEmpty()) continue;
            if (QGraphicsItem* found = Topmost(c, at, owned || isElement)) return found;
            if (hit && (owned || isElement)) return c;
        }
        return nullptr;
    }
};

/// The element the scene's own hit test finds (the fallback for transformed items).
OT_STGROBJ* AskScene(QGraphicsView* view, QPoint viewportPos, bool* onHandle) {
    const QList<QGraphicsItem*> hit = view->items(viewportPos);
    for (QGraphicsItem* item : hit) {
        if (onHandle && dynamic_cast<OT_HMOVER*>(item)) *onHandle = true;
        for (QGraphicsItem* i = item; i; i = i->parentItem())
            if (auto* e = dynamic_cast<OT_STGROBJ*>(i)) return e;
    }
    return nullptr;
}

}  // namespace

OT_STGROBJ* ElementHit::At(QGraphicsView* view, QPoint viewportPos, bool* onHandle) {
    QGraphicsScene* scene = view->scene();
    OT_STGRBASE* root = scene ? DiagramRootIn(scene) : nullptr;
    if (!root || view->transform().type() > QTransform::TxScale)
        return AskScene(view, viewportPos, onHandle);
    // Only items owned by elements count, and every element lies in the root's top item (the
    // host panel), which clips them: the scene's other top items change nothing.
    QGraphicsItem* top = root->topLevelItem();
    Walk walk;
    walk.area = view->viewportTransform().inverted().mapRect(
        QRectF(viewportPos.x(), viewportPos.y(), 1, 1));
    if (!top->isVisible() || !top->transform().isIdentity())
        return AskScene(view, viewportPos, onHandle);
    QGraphicsItem* found = nullptr;
    if (Meets(top, top->pos(), walk.area)) found = walk.Topmost(top, top->pos(), false);
    if (!walk.plain) return AskScene(view, viewportPos, onHandle);
    if (!found) return nullptr;
    if (onHandle && dynamic_cast<OT_HMOVER*>(found)) *onHandle = true;
    for (QGraphicsItem* i = found; i; i = i->parentItem())
        if (auto* e = dynamic_cast<OT_STGROBJ*>(i)) return e;
    return nullptr;
}

}  // namespace kp
