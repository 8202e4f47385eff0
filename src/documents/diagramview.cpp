#include "documents/diagramview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>

#include "documents/hostpanel.h"
#include "documents/offscreenelements.h"
#include "elements/diagramroot.h"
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
    SameInEveryActivation(viewport());
}

void DiagramView::SameInEveryActivation(QWidget* viewport) {
    // A widget whose palette differs between the active and the inactive window repaints
    // whole when its window is activated or deactivated. The viewport's picture is the same
    // in both: the background brush covers what the palette fills, and the elements draw in
    // their own colours. With the inactive colours those of the active window, an activation
    // repaints the window's frame and scroll bars, not every element in view.
    QPalette palette = viewport->palette();
    if (palette.isEqual(QPalette::Active, QPalette::Inactive)) return;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    viewport->setPalette(palette);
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

void DiagramView::HideOffscreen() {
    if (!scene()) return;
    OT_STGRBASE* root = DiagramRootIn(scene());
    const int m = kHideMargin;
    const QRect around = viewport()->rect().adjusted(-m, -m, m, m);
    const QRect everything(QPoint(-(1 << 28), -(1 << 28)), QPoint(1 << 28, 1 << 28));
    const QRect keep = hiding_ ? mapToScene(around).boundingRect().toAlignedRect() : everything;
    // Where no control was made, moved, sized, re-owned or freed since the last walk and the
    // view shows the same part, every element is as that walk left it.
    if (walked_ && root == walkedRoot_ && keep == walkedKeep_ &&
        ControlItem::GeometryStamp() == walkedStamp_)
        return;
    OffscreenElements::Update(root, keep);
    walked_ = true;
    walkedRoot_ = root;
    walkedKeep_ = keep;
    walkedStamp_ = ControlItem::GeometryStamp();
}

void DiagramView::SetHiding(bool on) {
    hiding_ = on;
    HideOffscreen();
}

bool DiagramView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            // What the scene hit-tests must not be hidden: a layout or a scroll may have moved
            // elements into the view since the last paint.
            HideOffscreen();
            break;
        case QEvent::PaletteChange:
            // A new palette of the program's (another style) brings its own inactive colours.
            SameInEveryActivation(viewport());
            break;
        default:
            break;
    }
    return QGraphicsView::viewportEvent(event);
}

void DiagramView::paintEvent(QPaintEvent* event) {
    // The geometry is settled before anything is drawn, so a paint never moves what it
    // paints; a layout that changes sizes schedules the next paint itself.
    if (!painting_) {
        painting_ = true;
        if (BeforePaint) BeforePaint();
        SyncScrollArea();
        HideOffscreen();
        painting_ = false;
    }
    QGraphicsView::paintEvent(event);
}

void DiagramView::focusInEvent(QFocusEvent* event) {
    // As QGraphicsView does, without the repaint of the whole view that QWidget adds for a
    // focus frame: this view shows none, and every element would be painted again each time
    // the window is activated. No item of the diagram takes input methods.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (scene()) QCoreApplication::sendEvent(scene(), event);
}

void DiagramView::focusOutEvent(QFocusEvent* event) {
    if (scene()) QCoreApplication::sendEvent(scene(), event);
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
    // Only controls take presses (every other item of the scene takes no button), and the host
    // panel under every control takes each: the scene accepts the press exactly when a control
    // lies under the pointer. Asked of the scene's own delivery, not by a second hit test.
    event->ignore();
    QGraphicsView::mousePressEvent(event);
    const bool onControl = event->isAccepted();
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
