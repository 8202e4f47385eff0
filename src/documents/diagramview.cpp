#include "documents/diagramview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "documents/hostpanel.h"
#include "platform/colorvalue.h"
#include "platform/controlitem.h"

namespace kp {

DiagramView::DiagramView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(ResolveColor(SystemColor(SysColor::Desktop)));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(kStep);
    verticalScrollBar()->setSingleStep(kStep);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
}

void DiagramView::SyncScrollArea() {
    QRectF area(0, 0, 0, 0);
    if (panel_) {
        const QRect b = panel_->BoundsRect();
        area.setWidth(std::max(0, b.right() + 1 + kMargin));
        area.setHeight(std::max(0, b.bottom() + 1 + kMargin));
    }
    if (sceneRect() != area) setSceneRect(area);
    // The scene keeps the same rectangle: without one of its own it would measure every item
    // of the diagram for its bounds after each change.
    if (scene() && scene()->sceneRect() != area) scene()->setSceneRect(area);
}

void DiagramView::paintEvent(QPaintEvent* event) {
    // The geometry is settled before anything is drawn, so a paint never moves what it
    // paints; a layout that changes sizes schedules the next paint itself.
    if (!painting_) {
        painting_ = true;
        if (BeforePaint) BeforePaint();
        SyncScrollArea();
        painting_ = false;
    }
    QGraphicsView::paintEvent(event);
}

void DiagramView::keyPressEvent(QKeyEvent* event) {
    // The document sees every key first; the scroll keys are its own, so the view's
    // standard scrolling never runs on top of it.
    if (KeyDown) KeyDown(event);
    if (event->isAccepted()) return;
    QGraphicsView::keyPressEvent(event);
}

void DiagramView::mousePressEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    bool onControl = false;
    const QList<QGraphicsItem*> hit = items(event->position().toPoint());
    for (QGraphicsItem* i : hit)
        if (ControlItem::Of(i)) onControl = true;
    QGraphicsView::mousePressEvent(event);
    if (!onControl && event->button() == Qt::LeftButton && BackgroundPressed) BackgroundPressed();
}

void DiagramView::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    QGraphicsView::mouseMoveEvent(event);
}

void DiagramView::leaveEvent(QEvent* event) {
    pointer_.reset();
    QGraphicsView::leaveEvent(event);
}

bool DiagramView::focusNextPrevChild(bool) {
    // Tab is no way out of the diagram: the document keeps the keyboard.
    return false;
}

}  // namespace kp
