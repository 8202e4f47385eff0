/*
 * Zooms a graphics view by replacing its transform, with each change passing through SetPercent.
 * The wheel filter and the zoom commands pick a neighbouring step and hand it over with an
 * optional anchor. SetPercent then corrects the scroll bars, tells the diagrams their scale and
 * reports the new value.
 */
#include "documents/widgets/viewzoom.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QWheelEvent>

#include "elements/diagramroot.h"

namespace kp {

ViewZoom::ViewZoom(QGraphicsView* view) : QObject(view), view_(view), viewport_(view->viewport()) {
    // Wheel events arrive at the viewport, not at the view, so the filter has to sit there.
    view->viewport()->installEventFilter(this);
}

// Relies on kPercents being in ascending order. From 110 the next step is 125; from 400 it stays
// 400.
int ViewZoom::StepUp(int percent) {
    for (int p : kPercents)
        if (p > percent) return p;
    return kMaxPercent;
}

int ViewZoom::StepDown(int percent) {
    int below = kMinPercent;
    // The last smaller step wins: from 110 that is 100, and from 25 it stays 25.
    for (int p : kPercents)
        if (p < percent) below = p;
    return below;
}

QString ViewZoom::StatusText(int percent) {
    return QStringLiteral("Vergrößerung: %1 %").arg(percent);
}

void ViewZoom::SetPercent(int percent, std::optional<QPoint> anchor) {
    percent = std::clamp(percent, kMinPercent, kMaxPercent);
    const QPoint at = anchor.value_or(view_->viewport()->rect().center());
    // Has to be taken before the transform changes, as it records which scene point lies under the
    // anchor at the old scale.
    const QPointF fixed = view_->mapToScene(at);
    const double scale = percent / 100.0;
    percent_ = percent;
    view_->setTransform(QTransform::fromScale(scale, scale));
    // The diagram point under the anchor stays there, as far as the scroll bars reach.
    const QPoint moved = view_->mapFromScene(fixed) - at;
    // If the point has landed 40 pixels too far right, scrolling by 40 brings it back; the scroll
    // bar limits the value to its range.
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value() + moved.x());
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + moved.y());
    if (QGraphicsScene* scene = view_->scene()) {
        const QList<QGraphicsItem*> items = scene->items();
        for (QGraphicsItem* item : items)
            if (auto* root = dynamic_cast<OT_STGRBASE*>(item)) root->SetViewScale(scale);
    }
    QStatusTipEvent tip(StatusText(percent));
    // Delivered at once, so the event may live on the stack.
    QCoreApplication::sendEvent(view_, &tip);
    Q_EMIT Changed(percent);
}

void ViewZoom::ZoomIn(std::optional<QPoint> anchor) {
    SetPercent(StepUp(percent_), anchor);
}

void ViewZoom::ZoomOut(std::optional<QPoint> anchor) {
    SetPercent(StepDown(percent_), anchor);
}

bool ViewZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && viewport_ && watched == viewport_.data()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int dy = wheel->angleDelta().y();
            const QPoint at = wheel->position().toPoint();
            if (dy > 0)
                ZoomIn(at);
            else if (dy < 0)
                ZoomOut(at);
            // A wheel turn with Ctrl is consumed even without vertical movement, so the view does
            // not scroll as well. Each event moves one step, however large its delta.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kp
