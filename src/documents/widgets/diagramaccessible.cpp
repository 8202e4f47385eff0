/*
 * Presents a diagram to Qt's accessibility layer as a tree that is computed from the live elements
 * at every question, so no copy of the structure has to be kept in step. The factory picks the
 * interface: elements get tree items, a view whose scene holds a diagram gets the tree. From there
 * calls run downwards through child and childAt and upwards through parent, with ElementTree
 * giving structure, names and the current element. Screen positions, focus and window come from a
 * view looked up through the element's scene. Editing goes back through DiagramKeyboard and the
 * element's text window.
 */
#include "documents/widgets/diagramaccessible.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QTimer>

#include "documents/offscreenelements.h"
#include "documents/widgets/diagramkeyboard.h"
#include "elements/diagramroot.h"
#include "elements/elementtree.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

OT_STGRBASE* RootOf(const QGraphicsScene* scene) {
    return DiagramRootIn(scene);
}

// Several views may show one scene, so the focused one is preferred and the first is the fallback.
// Gives null without a scene or when no view shows it.
QGraphicsView* ViewOf(const QGraphicsScene* scene) {
    if (!scene) return nullptr;
    const QList<QGraphicsView*> views = scene->views();
    for (QGraphicsView* v : views)
        if (v->hasFocus()) return v;
    return views.isEmpty() ? nullptr : views.first();
}

/// The innermost element at a global point, from `start` down.
QAccessibleInterface* DeepestAt(QGraphicsView* view, OT_STGROBJ* start, QPoint global) {
    // Null comes back when there is no view or start element, or when the point lies outside the
    // start element.
    if (!view || !start) return nullptr;
    // The rectangles compared below are in scene coordinates, so the global point goes through the
    // viewport into the scene first, which takes scrolling and zoom into account.
    const QPointF scene = view->mapToScene(view->viewport()->mapFromGlobal(global));
    if (!start->SceneClientRect().contains(scene)) return nullptr;
    OT_STGROBJ* e = start;
    // Each pass goes one level down into the first child that contains the point, and the loop
    // ends at an element none of whose children does. A point on a loop's own text therefore
    // yields the loop, one on a statement inside it the statement.
    for (bool deeper = true; deeper;) {
        deeper = false;
        const QList<OT_STGROBJ*> children = ElementTree::Children(e);
        for (OT_STGROBJ* c : children)
            if (c->SceneClientRect().contains(scene)) {
                e = c;
                deeper = true;
                break;
            }
    }
    return QAccessible::queryAccessibleInterface(e);
}

}  // namespace

// --- DiagramViewAccessible ---

DiagramViewAccessible::DiagramViewAccessible(QGraphicsView* view)
    : QAccessibleWidget(view, QAccessible::Tree) {}

QGraphicsView* DiagramViewAccessible::View() const {
    return qobject_cast<QGraphicsView*>(object());
}

OT_STGRBASE* DiagramViewAccessible::Root() const {
    QGraphicsView* v = View();
    return v ? RootOf(v->scene()) : nullptr;
}

int DiagramViewAccessible::childCount() const {
    return Root() ? 1 : 0;
}

QAccessibleInterface* DiagramViewAccessible::child(int index) const {
    if (index != 0) return nullptr;
    OT_STGRBASE* root = Root();
    return root ? QAccessible::queryAccessibleInterface(root) : nullptr;
}

int DiagramViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Compares the objects behind the interfaces, not the interface pointers; without a root the
    // answer is -1.
    return child && Root() && child->object() == Root() ? 0 : -1;
}

QAccessibleInterface* DiagramViewAccessible::childAt(int x, int y) const {
    return DeepestAt(View(), Root(), QPoint(x, y));
}

QAccessibleInterface* DiagramViewAccessible::focusChild() const {
    QGraphicsView* v = View();
    // Without the keyboard focus in the view there is no focused child, even if the diagram has a
    // current element.
    if (!v || !v->hasFocus()) return nullptr;
    OT_STGROBJ* current = ElementTree::Current(Root());
    return current ? QAccessible::queryAccessibleInterface(current) : nullptr;
}

QString DiagramViewAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        // A name set on the widget itself wins; the root's spoken name fills in when there is
        // none.
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty()) return own;
        return ElementTree::SpokenName(Root());
    }
    return QAccessibleWidget::text(t);
}

// --- ElementAccessible ---

ElementAccessible::ElementAccessible(OT_STGROBJ* element) : QAccessibleObject(element) {}

OT_STGROBJ* ElementAccessible::Element() const {
    // QAccessibleObject holds its object weakly, so this turns null once the element is destroyed.
    // The methods below check for that or pass the null on to ElementTree.
    return qobject_cast<OT_STGROBJ*>(object());
}

QGraphicsView* ElementAccessible::View() const {
    OT_STGROBJ* e = Element();
    return e ? ViewOf(e->scene()) : nullptr;
}

QAccessibleInterface* ElementAccessible::parent() const {
    OT_STGROBJ* e = Element();
    if (!e) return nullptr;
    // The root has no parent element, so its parent is the view; this is the counterpart of
    // DiagramViewAccessible::child, which hands out the root.
    if (OT_STGROBJ* p = ElementTree::Parent(e)) return QAccessible::queryAccessibleInterface(p);
    QGraphicsView* v = View();
    return v ? QAccessible::queryAccessibleInterface(v) : nullptr;
}

int ElementAccessible::childCount() const {
    return int(ElementTree::Children(Element()).size());
}

QAccessibleInterface* ElementAccessible::child(int index) const {
    const QList<OT_STGROBJ*> children = ElementTree::Children(Element());
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
}

int ElementAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const QList<OT_STGROBJ*> children = ElementTree::Children(Element());
    for (qsizetype i = 0; i < children.size(); ++i)
        if (children[i] == child->object()) return int(i);
    return -1;
}

QAccessibleInterface* ElementAccessible::childAt(int x, int y) const {
    QAccessibleInterface* deepest = DeepestAt(View(), Element(), QPoint(x, y));
    // The search starts at this element and may end there, which means that no child lies at the
    // point. Otherwise the result can be a deeper descendant, not just a direct child.
    return deepest && deepest->object() != object() ? deepest : nullptr;
}

QString ElementAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return ElementTree::SpokenName(Element());
    return QString();
}

QAccessible::Role ElementAccessible::role() const {
    return QAccessible::TreeItem;
}

QAccessible::State ElementAccessible::state() const {
    QAccessible::State s;
    OT_STGROBJ* e = Element();
    if (!e) {
        // An interface can outlive its element; the invalid flag tells the client so, and no other
        // state is read.
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    // What a selected element encloses shows selected with it; selected is the element.
    const OT_STGROBJ* above = ElementTree::Parent(e);
    s.selected =
        e->State == ElementState::Selected && !(above && above->State == ElementState::Selected);
    QGraphicsView* v = View();
    // Focus needs both the view's keyboard focus and this element being the current one of its
    // diagram.
    s.focused = v && v->hasFocus() && ElementTree::Current(e->Root) == e;
    // Elements outside the view are hidden from the scene's walks, not from the listener.
    s.invisible = OffscreenElements::HiddenOtherwise(e);
    // Elements with children report themselves as expanded at all times, as the tree offers no
    // collapsing.
    if (!ElementTree::Children(e).isEmpty()) {
        s.expandable = true;
        s.expanded = true;
    }
    return s;
}

QRect ElementAccessible::rect() const {
    OT_STGROBJ* e = Element();
    QGraphicsView* v = View();
    if (!e || !v) return QRect();
    const QRectF scene = e->SceneClientRect();
    const QPoint topLeft = v->mapFromScene(scene.topLeft());
    // This corner lies just past the element, whereas QRect's two-point constructor includes its
    // second point, so one pixel is taken off both ways. Mapped corners (10,20) and (110,60) give
    // the right and bottom edges 109 and 59, a size of 100 by 40.
    const QPoint end = v->mapFromScene(scene.bottomRight());
    return QRect(v->viewport()->mapToGlobal(topLeft),
                 v->viewport()->mapToGlobal(end - QPoint(1, 1)));
}

QWindow* ElementAccessible::window() const {
    QGraphicsView* v = View();
    if (!v) return nullptr;
    QWidget* w = v->window();
    return w ? w->windowHandle() : nullptr;
}

void* ElementAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast to the action base has to come before the conversion to void*, because with two
    // base classes that part lies at another address than the object's start.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QString ElementAccessible::EditActionName() {
    return QStringLiteral("bearbeiten");
}

QStringList ElementAccessible::actionNames() const {
    OT_STGROBJ* e = Element();
    // Without a text window there is nothing to edit, so no action is offered; doAction checks the
    // same condition.
    return e && e->TextWindow ? QStringList{EditActionName()} : QStringList();
}

QString ElementAccessible::localizedActionName(const QString& name) const {
    return name;
}

QString ElementAccessible::localizedActionDescription(const QString& name) const {
    return name == EditActionName() ? QStringLiteral("Text im Mini-Editor bearbeiten") : QString();
}

void ElementAccessible::doAction(const QString& name) {
    OT_STGROBJ* e = Element();
    if (name != EditActionName() || !e || !e->TextWindow) return;
    // The editor is modal: it opens once the request of the assistive technology is answered.
    QPointer<OT_STGROBJ> guard(e);
    // With the element as context the timer is dropped if the element is destroyed first. The text
    // window is checked again because it may have gone in the meantime.
    QTimer::singleShot(0, e, [guard] {
        if (!guard || !guard->TextWindow) return;
        DiagramKeyboard::ShowElement(guard, ViewOf(guard->scene()));
        guard->TextWindow->EditAtWindow();
    });
}

QStringList ElementAccessible::keyBindingsForAction(const QString& name) const {
    return name == EditActionName() ? QStringList{QStringLiteral("Return")} : QStringList();
}

// --- the factory ---

QAccessibleInterface* DiagramAccessibleFactory(const QString&, QObject* object) {
    // Returning null at the end leaves other objects, plain graphics views among them, to Qt's
    // other factories.
    if (auto* e = dynamic_cast<OT_STGROBJ*>(object)) return new ElementAccessible(e);
    if (auto* view = qobject_cast<QGraphicsView*>(object); view && RootOf(view->scene()))
        return new DiagramViewAccessible(view);
    return nullptr;
}

void InstallDiagramAccessibility() {
    // The flag keeps a repeated call from registering the factory a second time.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&DiagramAccessibleFactory);
}

}  // namespace kp
