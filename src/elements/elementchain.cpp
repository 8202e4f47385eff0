/*
 * Keeps the singly linked chains of blocks and multi-way branches. A block's own `Next` is its
 * head link while a multi-way branch uses `FirstBranch`; `Head` and `SetHead` hide that difference
 * from the rest. The container itself stands for the link before the head, so the code compares
 * against it where a link would otherwise be null. Linking sets an element's in-chain mark and
 * unlinking clears it, and each change tells the container once, after the links are whole again.
 */
#include "elements/elementchain.h"

#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/multiwaybranch.h"

namespace kp {

namespace {

OT_STGRCASE* AsMulti(OT_STGRELEM* e) {
    return qobject_cast<OT_STGRCASE*>(e);
}

// The cast is unchecked, so a multi-way branch may only be given case branches here.
void SetHead(OT_STGRELEM* container, OT_STGRELEM* head) {
    if (OT_STGRCASE* multi = AsMulti(container))
        multi->FirstBranch = static_cast<OT_STGRTAG*>(head);
    else
        container->Next = head;
}

/// The element joins the container: its owner and item parent follow.
void Adopt(OT_STGRELEM* container, OT_STGRELEM* e) {
    if (e->Owner() != container) e->SetOwner(container);
}

void Changed(OT_STGRELEM* container) {
    container->LayoutChanged();
    container->RecordChanged();
}

/// `e` left the container's chain (none: any may have left): the container's walk hints
/// must not lead to it.
void DropHint(OT_STGRELEM* container, const OT_STGRELEM* e) {
    if (OT_STGRCASE* multi = AsMulti(container))
        multi->DropHint(e);
    else if (auto* block = qobject_cast<OT_STGRGRP*>(container))
        block->DropHint(e);
}

/// Whether `hint` is an element of the container's chain (a child of the container).
bool Usable(const OT_STGRELEM* container, const OT_STGRELEM* hint) {
    return hint && hint != container && hint->parentItem() == container;
}

}  // namespace

namespace ElementChain {

bool IsContainer(const OT_STGRELEM* e) {
    return qobject_cast<const OT_STGRGRP*>(e) || qobject_cast<const OT_STGRCASE*>(e);
}

OT_STGRELEM* Head(const OT_STGRELEM* container) {
    if (const auto* multi = qobject_cast<const OT_STGRCASE*>(container)) return multi->FirstBranch;
    return container->Next;
}

OT_STGRELEM* LinkBefore(OT_STGRELEM* container, OT_STGRELEM* e, OT_STGRELEM* hint) {
    OT_STGRELEM* head = Head(container);
    if (head == e) return container;
    if (Usable(container, hint))
        for (OT_STGRELEM* p = hint; p; p = p->Next)
            if (p->Next == e) return p;
    // The hint may stand behind `e`, so a failed walk from it proves nothing. In the chain A, B, C
    // with hint C, the search for B finds nothing from C and then returns A from the head.
    for (OT_STGRELEM* p = head; p; p = p->Next)
        if (p->Next == e) return p;
    return nullptr;
}

OT_STGRELEM* Last(OT_STGRELEM* container, OT_STGRELEM* hint) {
    // Every child of a container stands in its chain, so the walk from one of them ends
    // where the walk from the head does.
    OT_STGRELEM* last = Usable(container, hint) ? hint : Head(container);
    if (!last) return container;
    while (last->Next) last = last->Next;
    return last;
}

void LinkBehind(OT_STGRELEM* container, OT_STGRELEM* predecessor, OT_STGRELEM* e) {
    Adopt(container, e);
    e->SetInChain(true);
    if (predecessor == container) {
        e->Next = Head(container);
        SetHead(container, e);
    } else {
        e->Next = predecessor->Next;
        predecessor->Next = e;
    }
    Changed(container);
}

void Append(OT_STGRELEM* container, OT_STGRELEM* e, OT_STGRELEM* hint) {
    // An element the container already owns passes `Usable`; a walk from `e` itself could end at
    // `e` and link it to itself instead of to the end of the chain.
    if (hint == e) hint = nullptr;
    OT_STGRELEM* last = Last(container, hint);
    Adopt(container, e);
    e->SetInChain(true);
    if (last == container)
        SetHead(container, e);
    else
        last->Next = e;
    e->Next = nullptr;
    Changed(container);
}

bool Unlink(OT_STGRELEM* container, OT_STGRELEM* e, OT_STGRELEM* before) {
    // A given `before` is taken as it is: it must be the link directly in front of `e`, or the
    // elements between them drop out of the chain too.
    if (!before) before = LinkBefore(container, e);
    if (!before) return false;
    if (before == container)
        SetHead(container, e->Next);
    else
        before->Next = e->Next;
    e->Next = nullptr;
    e->SetInChain(false);
    e->ForgetPlace();
    // Unlinking leaves the item parent as it was, so `Usable` would still accept `e`; a hint kept
    // here could start a later walk outside the chain.
    DropHint(container, e);
    Changed(container);
    return true;
}

void UnlinkRange(OT_STGRELEM* container, OT_STGRELEM* before, OT_STGRELEM* last) {
    // The marks are cleared while the links are still whole, as the loop follows them up to
    // `last`.
    for (OT_STGRELEM* e = before == container ? Head(container) : before->Next; e; e = e->Next) {
        e->ForgetPlace();
        e->SetInChain(false);
        DropHint(container, e);
        if (e == last) break;
    }
    // With A, B, C, D, `before` A and `last` C, A now leads to D, while B still leads to C, so the
    // removed run stays linked in itself.
    OT_STGRELEM* after = last->Next;
    last->Next = nullptr;
    if (before == container)
        SetHead(container, after);
    else
        before->Next = after;
    Changed(container);
}

void Relink(OT_STGRELEM* container, const QList<OT_STGRELEM*>& elements) {
    // All old marks go first, so an element missing from the new list ends up unmarked; the listed
    // ones are marked again below.
    for (OT_STGRELEM* e = Head(container); e; e = e->Next) e->SetInChain(false);
    DropHint(container, nullptr);
    OT_STGRELEM* link = container;
    for (OT_STGRELEM* e : elements) {
        Adopt(container, e);
        e->SetInChain(true);
        if (link == container)
            SetHead(container, e);
        else
            link->Next = e;
        link = e;
    }
    // The last element may still carry its old link. When A, B becomes B, A, A still leads to B,
    // and the chain would run in a circle without this.
    if (link == container)
        SetHead(container, nullptr);
    else
        link->Next = nullptr;
    Changed(container);
}

void Detach(OT_STGRELEM* container) {
    for (OT_STGRELEM* e = Head(container); e; e = e->Next) {
        e->ForgetPlace();
        e->SetInChain(false);
    }
    DropHint(container, nullptr);
    // Only the head link is cut; the elements stay linked to one another through `Next`.
    SetHead(container, nullptr);
    Changed(container);
}

}  // namespace ElementChain

}  // namespace kp
