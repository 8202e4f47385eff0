#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace kp {

class OT_STGROBJ;
class OT_STGRELEM;
class OT_STGRBASE;

/// A place where elements can go: in `container` (a block, or a multi-way branch for case
/// branches) behind `predecessor`; the container itself as predecessor means at the head.
struct InsertPlace {
    OT_STGRELEM* container = nullptr;
    OT_STGRELEM* predecessor = nullptr;
    bool operator==(const InsertPlace&) const = default;
};

/// Rearranging a diagram without the internal clipboard: moving and copying an element to a
/// place, inserting new elements at a place, moving an element within its chain. Each change
/// is one change of the document: the diagram it lands in is told once (SGM_NOTIFYDOC 1),
/// and a diagram it left, if another one, once as well. The element it leaves behind or
/// brings in is to be selected again after the document took notice (the root's
/// ReselectAfterChange).
class ElementMover {
public:
    /// The place an element in an insert state shows: before it (2), after it (3), into it
    /// (4, an empty block); none in any other state.
    static std::optional<InsertPlace> PlaceOfMarker(OT_STGROBJ* marked);
    /// The place "after" `selected` for an element that is (`branch`) or is not a case
    /// branch: behind a selected element of a block, at the head of a selected block or of a
    /// case branch's block, behind a case branch, at the end of the diagram when nothing
    /// (or the root) is selected. None where such an element cannot stand.
    static std::optional<InsertPlace> PlaceAfter(OT_STGRBASE* root, OT_STGROBJ* selected,
                                                 bool branch);

    /// Whether `e` can go to `place`: the place takes its sort (case branch or not), does not
    /// lie inside `e` itself, and a multi-way branch keeps at least one case branch.
    static bool CanMove(const OT_STGRELEM* e, const InsertPlace& place);
    /// Moves `e` to `place` (into another diagram, too); false when it cannot go there.
    static bool Move(OT_STGRELEM* e, const InsertPlace& place);
    /// Puts a copy of `e` (built from its node) at `place`; the copy, or none.
    static OT_STGRELEM* Copy(OT_STGRELEM* e, const InsertPlace& place);
    /// Links `elements` (new ones, or taken from the clipboard) in at `place` in their order;
    /// they become the container's. The first of them, or none when there were none.
    static OT_STGRELEM* InsertAt(const QList<OT_STGRELEM*>& elements, const InsertPlace& place);
    /// Creates a new element of the class `className` for `place`.
    static OT_STGRELEM* CreateFor(const QByteArray& className, const InsertPlace& place);
    /// Moves `e` one place up (-1) or down (+1) within its chain; false at an end.
    static bool MoveWithinChain(OT_STGRELEM* e, int delta);
    /// Whether MoveWithinChain(e, delta) would move `e`.
    static bool CanMoveWithinChain(OT_STGRELEM* e, int delta);

    /// Whether `e` is a case branch.
    static bool IsBranch(const OT_STGROBJ* e);
};

}  // namespace kp
