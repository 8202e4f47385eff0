#include "documents/widgets/diagramdrag.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "documents/diagramview.h"
#include "documents/documenthistory.h"
#include "documents/elementhit.h"
#include "documents/widgets/diagramkeyboard.h"
#include "elements/diagramroot.h"
#include "elements/elementclipboard.h"
#include "elements/elementmover.h"
#include "elements/elementtree.h"
#include "elements/widthhandle.h"

namespace kp {

namespace {

/// The views taking part, held weakly (a view being destroyed is no view any more).
QList<QPointer<QWidget>>& Views() {
    static QList<QPointer<QWidget>> views;
    return views;
}

/// The one drag of the program: from the press that may start it to its end.
struct Session {
    QPointer<QGraphicsView> source;
    QPointer<OT_STGROBJ> pressed;   ///< the element under the press
    QPointer<OT_STGRELEM> element;  ///< what is dragged, once the drag runs
    QPointer<OT_STGRBASE> sourceRoot;
    QPoint pressGlobal;
    std::unique_ptr<QMouseEvent> heldPress;  ///< a press on a selected element, held back
    bool dragging = false;
    QPointer<OT_STGRBASE> trackedRoot;  ///< the diagram that shows the markers
    QPointer<OT_STGROBJ> lastTarget;    ///< the element the pointer was last over
};

std::unique_ptr<Session>& TheSession() {
    static std::unique_ptr<Session> session;
    return session;
}

bool replaying = false;

OT_STGRBASE* RootOfScene(QGraphicsScene* scene) {
    return DiagramRootIn(scene);
}

/// The element at a viewport point of `view`, and whether a width handle lies there.
OT_STGROBJ* ElementAt(QGraphicsView* view, QPoint viewportPos, bool* onHandle = nullptr) {
    // The view's hidden elements follow the layout before the items are walked.
    if (auto* diagramView = qobject_cast<DiagramView*>(view)) diagramView->HideOffscreen();
    return ElementHit::At(view, viewportPos, onHandle);
}

/// The top of the selected part that holds `e`; none when `e` is not selected.
OT_STGROBJ* SelectedTop(OT_STGROBJ* e) {
    if (!e || e->State != ElementState::Selected) return nullptr;
    OT_STGROBJ* top = e;
    while (OT_STGROBJ* p = top->ParentElement()) {
        if (p->State != ElementState::Selected) break;
        top = p;
    }
    return top;
}

/// The attached view whose viewport shows the global point.
QGraphicsView* ViewAt(QPoint global) {
    QWidget* under = QApplication::widgetAt(global);
    QGraphicsView* found = nullptr;
    for (const QPointer<QWidget>& w : Views()) {
        auto* v = qobject_cast<QGraphicsView*>(w.data());
        if (!v || !v->isVisible()) continue;
        if (under && v->viewport() == under) return v;
        if (!found && v->viewport()->rect().contains(v->viewport()->mapFromGlobal(global)))
            found = v;
    }
    return found;
}

/// Ends every marker of the diagram: the elements tracked show nothing any more.
void ClearMarks(OT_STGROBJ* e) {
    if (e->State >= ElementState::InsertBefore && e->State <= ElementState::Neutral)
        e->SetState(ElementState::Normal);
    const QList<OT_STGROBJ*> children = e->ChildElements();
    for (OT_STGROBJ* c : children) ClearMarks(c);
}

OT_STGROBJ* Marked(OT_STGROBJ* e) {
    if (e->State >= ElementState::InsertBefore && e->State <= ElementState::InsertInto) return e;
    const QList<OT_STGROBJ*> children = e->ChildElements();
    for (OT_STGROBJ* c : children)
        if (OT_STGROBJ* m = Marked(c)) return m;
    return nullptr;
}

}  // namespace

DiagramDrag::DiagramDrag(QGraphicsView* view)
    : QObject(view), view_(view), viewport_(view->viewport()) {
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

DiagramDrag* DiagramDrag::Attach(QGraphicsView* view) {
    Views().removeAll(nullptr);
    Views().append(view);
    return new DiagramDrag(view);
}

bool DiagramDrag::Dragging() {
    return TheSession() && TheSession()->dragging;
}

bool DiagramDrag::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    if (watched == static_cast<QObject*>(view_) && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Dragging() && key->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        return false;
    }
    if (!viewport_ || watched != viewport_.data() || replaying) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            return Press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return Move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return Release(static_cast<QMouseEvent*>(event));
        default:
            return false;
    }
}

bool DiagramDrag::Press(QMouseEvent* e) {
    // A drag whose release never came (the window lost the pointer) ends here.
    if (Dragging()) Cancel();
    TheSession().reset();
    if (e->button() != Qt::LeftButton) return false;
    OT_STGRBASE* root = RootOfScene(view_->scene());
    if (!root || root->InsertMode != 0) return false;
    bool onHandle = false;
    OT_STGROBJ* element = ElementAt(view_, e->position().toPoint(), &onHandle);
    if (!element || onHandle) return false;
    auto session = std::make_unique<Session>();
    session->source = view_;
    session->pressed = element;
    session->sourceRoot = root;
    session->pressGlobal = e->globalPosition().toPoint();
    // A press on a selected element would deselect it (with Ctrl too): held back until it is
    // clear whether it is a click or the start of a drag.
    const bool held = SelectedTop(element) != nullptr;
    if (held) {
        // A copy of the press as it came, its time included: a press made anew would stand
        // for a press at time 0 and make the next press no double click.
        session->heldPress.reset(e->clone());
    }
    TheSession() = std::move(session);
    return held;
}

bool DiagramDrag::Move(QMouseEvent* e) {
    Session* s = TheSession().get();
    if (!s) return false;
    if (s->dragging) {
        Track(e->globalPosition().toPoint(), e->modifiers());
        return true;
    }
    if (s->source != view_ || !(e->buttons() & Qt::LeftButton)) return false;
    if ((e->globalPosition().toPoint() - s->pressGlobal).manhattanLength() <
        QApplication::startDragDistance())
        return s->heldPress != nullptr;
    Start();
    if (!s->dragging) return false;
    Track(e->globalPosition().toPoint(), e->modifiers());
    return true;
}

bool DiagramDrag::Release(QMouseEvent* e) {
    std::unique_ptr<Session>& s = TheSession();
    if (!s || e->button() != Qt::LeftButton) return false;
    if (s->dragging) {
        Drop(e->globalPosition().toPoint(), e->modifiers());
        return true;
    }
    // No drag: the held press was a click after all.
    if (s->heldPress && s->source) {
        QWidget* viewport = s->source->viewport();
        std::unique_ptr<QMouseEvent> press = std::move(s->heldPress);
        replaying = true;
        QApplication::sendEvent(viewport, press.get());
        replaying = false;
    }
    s.reset();
    return false;
}

void DiagramDrag::Start() {
    Session* s = TheSession().get();
    auto* element = dynamic_cast<OT_STGRELEM*>(SelectedTop(s->pressed));
    // Blocks stand for the place they fill; they are not taken away.
    if (!element || ElementTree::IsBody(element) || ElementTree::IsBranchSide(element) ||
        !element->ParentElement()) {
        if (s->heldPress) {
            replaying = true;
            QApplication::sendEvent(s->source->viewport(), s->heldPress.get());
            replaying = false;
            s->heldPress.reset();
        }
        return;
    }
    if (QGraphicsScene* scene = view_->scene())
        if (QGraphicsItem* grabber = scene->mouseGrabberItem()) grabber->ungrabMouse();
    s->element = element;
    s->dragging = true;
    SetDraggedPending(ElementMover::IsBranch(element));
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

void DiagramDrag::EndTracking() {
    Session* s = TheSession().get();
    if (!s) return;
    if (s->trackedRoot) {
        ClearMarks(s->trackedRoot);
        s->trackedRoot->InsertMode = 0;
    }
    s->trackedRoot = nullptr;
    s->lastTarget = nullptr;
}

void DiagramDrag::Track(QPoint global, Qt::KeyboardModifiers mods) {
    Session* s = TheSession().get();
    if (!s || !s->dragging) return;
    QGraphicsView* view = ViewAt(global);
    OT_STGRBASE* root = view ? RootOfScene(view->scene()) : nullptr;
    // Over no diagram (the window's background, a bar, another window) nothing can be dropped.
    QApplication::changeOverrideCursor(!root                          ? Qt::ForbiddenCursor
                                       : (mods & Qt::ControlModifier) ? Qt::DragCopyCursor
                                                                      : Qt::DragMoveCursor);
    if (!root) {
        EndTracking();
        return;
    }
    if (root != s->trackedRoot) {
        EndTracking();
        s->trackedRoot = root;
        // The diagram tracks the pointer as in an insert mode, without giving up the
        // selection of the dragged element.
        root->InsertMode = 1;
    }
    const QPoint at = view->viewport()->mapFromGlobal(global);
    OT_STGROBJ* target = ElementAt(view, at);
    // The dragged element itself is no place for a move.
    const bool inside =
        target && ElementTree::Encloses(s->element, target) && !(mods & Qt::ControlModifier);
    // A new element under the pointer decides afresh, as the pointer leaving the elements it
    // was over would make them.
    if (s->lastTarget != target) ClearMarks(root);
    if (!target || inside) {
        ClearMarks(root);
        s->lastTarget = nullptr;
        return;
    }
    s->lastTarget = target;
    const QPoint local = target->mapFromScene(view->mapToScene(at)).toPoint();
    Message move{WM_MOUSEMOVE, KeyStateFrom(mods, Qt::LeftButton), local, 0};
    Perform(target, move);
}

void DiagramDrag::Drop(QPoint global, Qt::KeyboardModifiers mods) {
    Track(global, mods);
    Session* running = TheSession().get();
    OT_STGROBJ* marked = running->trackedRoot ? Marked(running->trackedRoot) : nullptr;
    const std::optional<InsertPlace> place =
        marked ? ElementMover::PlaceOfMarker(marked) : std::nullopt;
    EndTracking();
    const std::unique_ptr<Session> s = std::move(TheSession());
    QApplication::restoreOverrideCursor();
    SetDraggedPending(std::nullopt);
    OT_STGRELEM* element = s->element;
    if (!element) return;
    QGraphicsView* targetView = ViewAt(global);
    // The window of the diagram that took the drop is the one to go on in (to undo there).
    auto activate = [targetView] {
        if (!targetView) return;
        targetView->activateWindow();
        targetView->setFocus(Qt::MouseFocusReason);
    };
    if (place && (mods & Qt::ControlModifier)) {
        if (OT_STGRELEM* copy = ElementMover::Copy(element, *place)) {
            if (s->sourceRoot && s->sourceRoot != copy->Root) s->sourceRoot->DeselectAll();
            DiagramKeyboard::SelectAndShow(copy->Root, copy, targetView);
            activate();
            return;
        }
    } else if (place && ElementMover::CanMove(element, *place)) {
        if (s->sourceRoot) s->sourceRoot->DeselectAll();
        bool moved = false;
        if (s->sourceRoot && place->container && place->container->Root != s->sourceRoot) {
            // Out of one document into another: one step of both, undone together.
            const DocumentHistory::JointAction joint(QStringLiteral("Verschieben"));
            moved = ElementMover::Move(element, *place);
        } else {
            moved = ElementMover::Move(element, *place);
        }
        if (moved) {
            DiagramKeyboard::SelectAndShow(element->Root, element, targetView);
            activate();
            return;
        }
    }
    // Nothing could go there: the element stays, selected as before.
    if (s->sourceRoot) ElementTree::Select(s->sourceRoot, element);
}

void DiagramDrag::Cancel() {
    std::unique_ptr<Session>& s = TheSession();
    if (!s || !s->dragging) return;
    EndTracking();
    SetDraggedPending(std::nullopt);
    QApplication::restoreOverrideCursor();
    if (s->sourceRoot && s->element) ElementTree::Select(s->sourceRoot, s->element);
    // The button is still down: the rest of this press does nothing.
    s->dragging = false;
    s->heldPress.reset();
    s->pressed = nullptr;
    s->source = nullptr;
}

}  // namespace kp
