#pragma once

class QGraphicsView;
class QKeyEvent;

namespace kp {

class OT_STGRBASE;
class OT_STGROBJ;

/// Editing a diagram from the keyboard, on keys the document leaves free:
///
/// - Alt+Up / Alt+Down: the previous / next element of the selected element's chain;
///   Alt+Left: the enclosing element; Alt+Right: the first element inside. With nothing
///   selected, any of them selects the diagram's first element.
/// - Alt+Shift+Up / Alt+Shift+Down: moves the selected element within its chain.
/// - Return: opens the selected element's text in the mini editor.
/// - Insert: inserts after the selected element what the insert mode in force inserts (the
///   chosen element kind, or the copy/paste list), a statement when none is in force.
///
/// The selection stays on the element acted on (also across the document's notice of the
/// change), the view scrolls to keep it visible, and assistive technology hears of it.
class DiagramKeyboard {
public:
    /// Carries out `event` if it is one of these keys; true when it did.
    static bool HandleKey(QKeyEvent* event, OT_STGRBASE* root, QGraphicsView* view);

    /// Selects `e` alone as the keyboard's element, shows it and tells assistive technology.
    static void SelectAndShow(OT_STGRBASE* root, OT_STGROBJ* e, QGraphicsView* view);
    /// Scrolls `view` so that the top of `e` is visible (after the layout in progress).
    static void ShowElement(OT_STGROBJ* e, QGraphicsView* view);
    /// Moves the selected element one place up (-1) or down (+1) within its chain, as
    /// Alt+Shift+Up and Alt+Shift+Down do; false when it cannot move that way.
    static bool MoveSelected(OT_STGRBASE* root, int delta, QGraphicsView* view);
    /// Whether MoveSelected would move an element.
    static bool CanMoveSelected(OT_STGRBASE* root, int delta);
    /// Inserts after the selected element as Insert does; the first new element, or none.
    static OT_STGROBJ* InsertAfterSelection(OT_STGRBASE* root);
};

}  // namespace kp
