#pragma once

#include <QIODevice>
#include <QList>
#include <optional>

namespace kp {

struct DiagramNode;
class OT_STGRELEM;
class OT_STGRGRP;
class ControlItem;

/// What the elements need of the internal clipboard. There is one for the whole run; while
/// there is none (tests of single elements), no case branch is pending and copies go nowhere.
class ElementClipboard {
public:
    virtual ~ElementClipboard() = default;
    /// The first element of the current source list is a case branch.
    virtual bool FirstIsBranch() const = 0;
    /// Moves the first element of the current source list into `newOwner` (none when the list
    /// is empty or starts with a case branch).
    virtual OT_STGRELEM* TakeElement(ControlItem* newOwner) = 0;
    /// The same for a case branch (none unless the list starts with one).
    virtual OT_STGRELEM* TakeBranch(ControlItem* newOwner) = 0;
    /// Appends a cut element to the copy/paste list and becomes its owner.
    virtual void AddElement(OT_STGRELEM* element) = 0;
    /// Builds a new element at the end of the copy/paste list from `node`.
    virtual void AddCopy(const DiagramNode& node) = 0;
    /// The elements of the current source list, in order (what an insertion would take).
    virtual QList<OT_STGRELEM*> Pending() const { return {}; }
};

ElementClipboard* TheClipboard();
void SetTheClipboard(ElementClipboard* clipboard);

/// Whether the element waiting to be inserted is a case branch: the clipboard's answer,
/// unless an element being dragged stands in for the pending one.
bool PendingIsBranch();
/// While an element is dragged it is the pending element: `isBranch` tells whether it is a
/// case branch; none gives the question back to the clipboard.
void SetDraggedPending(std::optional<bool> isBranch);

}  // namespace kp
