/*
 * Turns key presses in a diagram view into navigation, moving, text editing and insertion.
 * HandleKey matches the key and its modifiers, ElementTree and ElementMover find or change the
 * element, and SelectAndShow then selects it, scrolls to it and announces it. Scrolling is put off
 * to the event loop, so that it measures the layout after the change and not before. The current
 * element of the root is the state these steps share.
 */
#include "documents/widgets/diagramkeyboard.h"

#include "core/elementkinds.h"

#include <QAccessible>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "elements/block.h"
#include "elements/diagramroot.h"
#include "elements/elementclipboard.h"
#include "elements/elementmover.h"
#include "elements/elementtree.h"
#include "elements/insertmodes.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

void TellAssistiveTechnology(OT_STGROBJ* e) {
    // Building the events is skipped while no assistive technology is listening.
    if (!e || !QAccessible::isActive()) return;
    QAccessibleEvent focus(e, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessible::State selected;
    selected.selected = true;
    selected.focused = true;
    // The state passed here names the flags that changed, not their new values; the listener reads
    // those from ElementAccessible::state, so the selection has to be made before this call.
    QAccessibleStateChangeEvent change(e, selected);
    QAccessible::updateAccessibility(&change);
}

/// Alt+arrows: the element the key leads to, or none.
OT_STGROBJ* Target(OT_STGRBASE* root, int key) {
    OT_STGROBJ* current = ElementTree::Current(root);
    // With no current element, any of the arrows enters the diagram at its first inner element.
    if (!current) return ElementTree::FirstInside(root);
    switch (key) {
        case Qt::Key_Up:
            return ElementTree::Previous(current);
        case Qt::Key_Down:
            return ElementTree::Next(current);
        case Qt::Key_Left:
            return ElementTree::Parent(current);
        case Qt::Key_Right:
            return ElementTree::FirstInside(current);
        default:
            return nullptr;
    }
}

}  // namespace

void DiagramKeyboard::ShowElement(OT_STGROBJ* e, QGraphicsView* view) {
    if (!e || !view) return;
    // The layout a change started settles first; then the element's top is brought in.
    QTimer::singleShot(
        0, view, [e = QPointer<OT_STGROBJ>(e), view = QPointer<QGraphicsView>(view)] {
            // Either object may be gone when the timer fires, or the element may have moved to
            // another scene, where its rectangle would mean nothing to this view.
            if (!e || !view || e->scene() != view->scene()) return;
            LayoutRootsOf(view->scene());
            const QRectF r = e->SceneClientRect();
            // A scale that is not positive counts as 1, which keeps the division below valid.
            const double scale = view->transform().m11() > 0 ? view->transform().m11() : 1.0;
            // The viewport size in scene units: 800 pixels at scale 2 show 400 units, so the
            // rectangle below is at most 320 wide. Cutting it from the top left keeps the start of
            // an element larger than the view in sight.
            const QSizeF room = QSizeF(view->viewport()->size()) / scale;
            view->ensureVisible(QRectF(r.topLeft(), r.size().boundedTo(room * 0.8)), 10, 10);
        });
}

void DiagramKeyboard::SelectAndShow(OT_STGRBASE* root, OT_STGROBJ* e, QGraphicsView* view) {
    if (!e) return;
    ElementTree::Select(root, e);
    ShowElement(e, view);
    TellAssistiveTechnology(e);
}

OT_STGROBJ* DiagramKeyboard::InsertAfterSelection(OT_STGRBASE* root) {
    if (!root) return nullptr;
    // May be null; PlaceAfter then has to find a place without a selected element.
    OT_STGROBJ* selected = ElementTree::Current(root);
    const int mode = CurrentInsertMode();
    ElementClipboard* clipboard = TheClipboard();
    OT_STGRELEM* first = nullptr;
    if (mode == InsertMode::Paste) {
        if (!clipboard) return nullptr;
        const bool branch = clipboard->FirstIsBranch();
        // The place is settled before anything is taken from the clipboard, so a failed search
        // leaves the list untouched.
        const std::optional<InsertPlace> place = ElementMover::PlaceAfter(root, selected, branch);
        if (!place) return nullptr;
        // The whole copy/paste list up to the first element of the other sort, as a click
        // in paste mode takes it.
        QList<OT_STGRELEM*> taken;
        while (OT_STGRELEM* e = branch ? clipboard->TakeBranch(place->container)
                                       : clipboard->TakeElement(place->container))
            taken.append(e);
        first = ElementMover::InsertAt(taken, *place);
    } else {
        // Without an element mode, Insert makes a statement.
        const ElementKindInfo* chosen = KindOfInsertMode(mode);
        const ElementKindInfo& kind = chosen ? *chosen : KindInfo(NodeKind::Statement);
        const QByteArray className = kind.ClassName();
        // Kinds that do not stand in blocks are inserted as branches, which need a different sort
        // of place.
        const bool branch = !kind.standsInBlocks;
        const std::optional<InsertPlace> place = ElementMover::PlaceAfter(root, selected, branch);
        if (!place) return nullptr;
        if (OT_STGRELEM* e = ElementMover::CreateFor(className, *place))
            first = ElementMover::InsertAt({e}, *place);
    }
    // An insertion ends the insert mode, as one made with the mouse does.
    if (first && IsInsertMode(mode)) Post(MainWindowReceiver(), SGM_ENDINSERT, 0, 0);
    // The caller selects the result; null means that nothing was inserted.
    return first;
}

bool DiagramKeyboard::MoveSelected(OT_STGRBASE* root, int delta, QGraphicsView* view) {
    auto* e = root ? dynamic_cast<OT_STGRELEM*>(ElementTree::Current(root)) : nullptr;
    // A refused move leaves selection and scroll position alone.
    if (!e || !ElementMover::MoveWithinChain(e, delta)) return false;
    SelectAndShow(root, e, view);
    return true;
}

bool DiagramKeyboard::CanMoveSelected(OT_STGRBASE* root, int delta) {
    // Unlike MoveSelected, this also asks for an actual selection, not just a current element.
    if (!root || !root->HasSelection()) return false;
    auto* e = dynamic_cast<OT_STGRELEM*>(ElementTree::Current(root));
    return e && ElementMover::CanMoveWithinChain(e, delta);
}

bool DiagramKeyboard::HandleKey(QKeyEvent* event, OT_STGRBASE* root, QGraphicsView* view) {
    if (!root) return false;
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The mask above drops the keypad flag, so arrows and Enter on the keypad compare like the
    // main keys.
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;

    if (arrow && mods == Qt::AltModifier) {
        if (OT_STGROBJ* target = Target(root, key)) SelectAndShow(root, target, view);
        // The key counts as handled even when it leads nowhere, so the view does not scroll on it
        // instead.
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
        mods == (Qt::AltModifier | Qt::ShiftModifier)) {
        MoveSelected(root, key == Qt::Key_Up ? -1 : 1, view);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (mods == Qt::NoModifier || mods == Qt::KeypadModifier)) {
        OT_STGROBJ* e = ElementTree::Current(root);
        if (!e || !e->TextWindow || root->InsertMode == 1) return false;
        // Editing can destroy the element, so it is watched weakly and its text is copied
        // beforehand for the comparison.
        const QPointer<OT_STGROBJ> guard(e);
        const QByteArray before = e->TextWindow->GetText();
        ShowElement(e, view);
        e->TextWindow->EditAtWindow();
        // Reselection is requested just for a changed text; closing the editor without a change
        // leaves the root's request as it was.
        if (guard && guard->TextWindow && guard->TextWindow->GetText() != before)
            root->ReselectAfterChange = guard.data();
        return true;
    }
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        // Selects through the new element's own root, which the insertion has set.
        if (OT_STGROBJ* e = InsertAfterSelection(root)) SelectAndShow(e->Root, e, view);
        return true;
    }
    return false;
}

}  // namespace kp
