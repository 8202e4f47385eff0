/*
 * Turns an insert marker or the selection into a place, checks what may go there and changes the
 * chains through `ElementChain`. A place names the link before the gap, so the container as
 * predecessor means the head. The edits keep one order: the checks come before any link changes,
 * then the containers are laid out anew, then the document is told, and last the root notes which
 * element to select again.
 */
#include "elements/elementmover.h"

#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementchain.h"
#include "elements/elementrecord.h"
#include "elements/elementtree.h"
#include "elements/multiwaybranch.h"
#include "elements/nestinglimit.h"

namespace kp {

namespace {

OT_STGRCASE* AsMulti(OT_STGRELEM* e) {
    return dynamic_cast<OT_STGRCASE*>(e);
}

/// The head of a container's chain.
OT_STGRELEM* HeadOf(OT_STGRELEM* container) {
    return ElementChain::Head(container);
}

/// The container whose chain holds `e`: its block, or its multi-way branch.
OT_STGRELEM* ContainerOf(const OT_STGRELEM* e) {
    // An element whose parent is neither a block nor a multi-way branch has no container, and
    // `CanMove` refuses it for that reason.
    auto* owner = dynamic_cast<OT_STGRELEM*>(e->ParentElement());
    if (!owner) return nullptr;
    return ElementChain::IsContainer(owner) ? owner : nullptr;
}

/// Whether `predecessor` is the container or stands in its chain.
bool InChain(OT_STGRELEM* container, OT_STGRELEM* predecessor) {
    if (predecessor == container) return true;
    for (OT_STGRELEM* p = HeadOf(container); p; p = p->Next)
        if (p == predecessor) return true;
    return false;
}

bool Valid(const InsertPlace& place) {
    return place.container && place.predecessor &&
           (dynamic_cast<OT_STGRGRP*>(place.container) || AsMulti(place.container)) &&
           InChain(place.container, place.predecessor);
}

// Joining the diagram comes before the relayout, so that the layout works on elements that already
// belong to it.
void Settle(OT_STGRELEM* container) {
    Perform(container, SGM_REATTACH);
    Perform(container, SGM_RELAYOUT, RelayoutCode::Changed);
}

}  // namespace

bool ElementMover::IsBranch(const OT_STGROBJ* e) {
    return dynamic_cast<const OT_STGRTAG*>(e) != nullptr;
}

std::optional<InsertPlace> ElementMover::PlaceOfMarker(OT_STGROBJ* marked) {
    auto* e = dynamic_cast<OT_STGRELEM*>(marked);
    if (!e) return std::nullopt;
    auto* container = dynamic_cast<OT_STGRELEM*>(e->ParentElement());
    switch (e->State) {
        // The gap before an element is the gap behind its predecessor: in the chain A, B, C a
        // marker before B gives A, and one before A gives the container.
        case ElementState::InsertBefore: {
            if (!container) return std::nullopt;
            OT_STGRELEM* p = container;
            if (HeadOf(container) != e) {
                p = HeadOf(container);
                while (p && p->Next != e) p = p->Next;
            }
            if (!p) return std::nullopt;
            return InsertPlace{container, p};
        }
        case ElementState::InsertAfter:
            if (!container) return std::nullopt;
            return InsertPlace{container, e};
        case ElementState::InsertInto:
            return InsertPlace{e, e};
        default:
            return std::nullopt;
    }
}

std::optional<InsertPlace> ElementMover::PlaceAfter(OT_STGRBASE* root, OT_STGROBJ* selected,
                                                    bool branch) {
    if (!root) return std::nullopt;
    if (branch) {
        // The climb takes whichever comes first: a case branch, to go behind it, or a multi-way
        // branch, to go at the end of its chain. For an empty chain `last` stays the multi-way
        // branch itself, which means the head.
        for (OT_STGROBJ* x = selected; x; x = x->ParentElement()) {
            if (auto* tag = dynamic_cast<OT_STGRTAG*>(x))
                return InsertPlace{static_cast<OT_STGRELEM*>(tag->ParentElement()), tag};
            if (auto* multi = dynamic_cast<OT_STGRCASE*>(x)) {
                OT_STGRELEM* last = multi;
                for (OT_STGRELEM* b = multi->FirstBranch; b; b = b->Next) last = b;
                return InsertPlace{multi, last};
            }
        }
        return std::nullopt;
    }
    // The walk starts at the block, whose `Next` is its first child, so an empty diagram gives the
    // block as its own predecessor.
    if (!selected || selected == root) {
        OT_STGRELEM* last = root->Block;
        while (last->Next) last = last->Next;
        return InsertPlace{root->Block, last};
    }
    // Blocks and case branches are elements too, so they are tested before the general case, which
    // would place the new element behind them instead of inside.
    if (auto* block = dynamic_cast<OT_STGRGRP*>(selected)) return InsertPlace{block, block};
    if (auto* tag = dynamic_cast<OT_STGRTAG*>(selected)) return InsertPlace{tag->Body, tag->Body};
    auto* e = dynamic_cast<OT_STGRELEM*>(selected);
    auto* block = dynamic_cast<OT_STGRGRP*>(selected->ParentElement());
    if (!e || !block) return std::nullopt;
    return InsertPlace{block, e};
}

bool ElementMover::CanMove(const OT_STGRELEM* e, const InsertPlace& place) {
    if (!e || !Valid(place)) return false;
    if (IsBranch(e) != (AsMulti(place.container) != nullptr)) return false;
    if (ElementTree::Encloses(e, place.container)) return false;
    if (IsBranch(e)) {
        OT_STGRELEM* from = ContainerOf(e);
        // A head without `Next` is the only case branch. It may not leave for another multi-way
        // branch, but a place in its own is not refused here.
        if (from != place.container && from && HeadOf(from) == e && !e->Next) return false;
    }
    return ContainerOf(e) != nullptr;
}

bool ElementMover::Move(OT_STGRELEM* e, const InsertPlace& place) {
    if (!CanMove(e, place)) return false;
    // The limit is tested before anything is unlinked, so a refusal leaves both diagrams as they
    // were.
    if (!NestingLimit::Fits(place.container, {e})) {
        NestingLimit::Refused(place.container);
        return false;
    }
    // The old container and root are read now, because linking changes the owner and settling
    // joins `e` to its new diagram.
    OT_STGRELEM* from = ContainerOf(e);
    // Linking `e` behind itself would make its `Next` lead back to `e`.
    if (place.predecessor == e) return true;  // behind itself: where it is
    if (e->Next && place.predecessor == from && HeadOf(from) == e) return true;
    OT_STGRBASE* fromRoot = e->Root;
    ElementChain::Unlink(from, e);
    ElementChain::LinkBehind(place.container, place.predecessor, e);
    Settle(from);
    if (from != place.container) Settle(place.container);
    OT_STGRBASE* toRoot = place.container->Root;
    // A move within one diagram is told once, through the new container; the old one reports only
    // when its root is another.
    if (fromRoot && fromRoot != toRoot) Perform(from, SGM_NOTIFYDOC, NotifyDoc::Modified);
    Perform(place.container, SGM_NOTIFYDOC, NotifyDoc::Modified);
    if (toRoot) toRoot->ReselectAfterChange = e;
    return true;
}

// Unlike a move, a copy may go inside `e` itself: the node is complete before the copy is linked
// in.
OT_STGRELEM* ElementMover::Copy(OT_STGRELEM* e, const InsertPlace& place) {
    if (!e || !Valid(place)) return nullptr;
    if (IsBranch(e) != (AsMulti(place.container) != nullptr)) return nullptr;
    if (!NestingLimit::Fits(place.container, {e})) {
        NestingLimit::Refused(place.container);
        return nullptr;
    }
    // A copy is deep and fresh: built from the element's node.
    const auto node = ElementRecord::NodeOf(e);
    OT_STGRELEM* copy = node ? ElementRecord::Build(*node, place.container) : nullptr;
    if (!copy) return nullptr;
    return InsertAt({copy}, place);
}

// The sort of a class shows only on the built element, so one that does not suit the place is
// deleted again. The result is not yet in the chain; `InsertAt` links it.
OT_STGRELEM* ElementMover::CreateFor(const QByteArray& className, const InsertPlace& place) {
    if (!Valid(place)) return nullptr;
    OT_STGRELEM* e = CreateElementByName(className, place.container, 0, 0, 100, 20);
    if (e && IsBranch(e) != (AsMulti(place.container) != nullptr)) {
        delete e;
        return nullptr;
    }
    return e;
}

OT_STGRELEM* ElementMover::InsertAt(const QList<OT_STGRELEM*>& elements, const InsertPlace& place) {
    if (elements.isEmpty() || !Valid(place)) return nullptr;
    if (!NestingLimit::Fits(place.container, elements)) {
        NestingLimit::Refused(place.container);
        return nullptr;
    }
    OT_STGRELEM* p = place.predecessor;
    // The predecessor moves along to keep the order: X, Y behind A give A, X, Y, where a fixed one
    // would give A, Y, X.
    for (OT_STGRELEM* e : elements) {
        ElementChain::LinkBehind(place.container, p, e);
        p = e;
    }
    Settle(place.container);
    Perform(place.container, SGM_NOTIFYDOC, NotifyDoc::Modified);
    if (OT_STGRBASE* root = place.container->Root) root->ReselectAfterChange = elements.first();
    return elements.first();
}

bool ElementMover::CanMoveWithinChain(OT_STGRELEM* e, int delta) {
    OT_STGRELEM* container = e ? ContainerOf(e) : nullptr;
    if (!container || delta == 0) return false;
    if (delta > 0) return e->Next != nullptr;
    return HeadOf(container) != e;
}

bool ElementMover::MoveWithinChain(OT_STGRELEM* e, int delta) {
    OT_STGRELEM* container = e ? ContainerOf(e) : nullptr;
    if (!container || delta == 0) return false;
    QList<OT_STGRELEM*> chain;
    for (OT_STGRELEM* c = HeadOf(container); c; c = c->Next) chain.append(c);
    const qsizetype at = chain.indexOf(e);
    // Only the sign of `delta` counts. In A, B, C, moving B up swaps index 1 with 0 and gives B,
    // A, C; moving A up gives -1 and is refused.
    const qsizetype to = at + (delta < 0 ? -1 : 1);
    if (at < 0 || to < 0 || to >= chain.size()) return false;
    chain.swapItemsAt(at, to);
    ElementChain::Relink(container, chain);
    // The elements stay in their diagram, so a relayout is enough and nothing needs to join anew.
    Perform(container, SGM_RELAYOUT, RelayoutCode::Changed);
    Perform(container, SGM_NOTIFYDOC, NotifyDoc::Modified);
    if (OT_STGRBASE* root = container->Root) root->ReselectAfterChange = e;
    return true;
}

}  // namespace kp
