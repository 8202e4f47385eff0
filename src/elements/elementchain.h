#pragma once

#include <QList>

namespace kp {

class OT_STGRELEM;

/// The one place where chains change. A container is a block (its `Next` is the head of its
/// children) or a multi-way branch (its `FirstBranch` heads the case branches). Linking makes
/// the container the element's owner and item parent where it was not, and tells the container
/// that its layout and its record changed; unlinking leaves the owner alone (the caller frees
/// the element or hands it on). No other code assigns `Next` or `FirstBranch`.
namespace ElementChain {

/// Whether `e` holds a chain: a block or a multi-way branch.
bool IsContainer(const OT_STGRELEM* e);
/// The head of the container's chain, or none.
OT_STGRELEM* Head(const OT_STGRELEM* container);
/// The link before `e` in the chain: the container itself for the head; none when `e` is not
/// in it. The walk starts at `hint` when that stands in the chain before `e`.
OT_STGRELEM* LinkBefore(OT_STGRELEM* container, OT_STGRELEM* e, OT_STGRELEM* hint = nullptr);
/// The last element of the chain (the container itself when it is empty); the walk starts at
/// `hint` when that stands in the chain.
OT_STGRELEM* Last(OT_STGRELEM* container, OT_STGRELEM* hint = nullptr);

/// Links `e` behind `predecessor` (the container itself: at the head).
void LinkBehind(OT_STGRELEM* container, OT_STGRELEM* predecessor, OT_STGRELEM* e);
/// Links `e` at the end; the walk to the end starts at `hint` when that stands in the chain.
void Append(OT_STGRELEM* container, OT_STGRELEM* e, OT_STGRELEM* hint = nullptr);
/// Unlinks `e`, which stands behind `before` (found when none is given); false when `e` is
/// not in the chain.
bool Unlink(OT_STGRELEM* container, OT_STGRELEM* e, OT_STGRELEM* before = nullptr);
/// Unlinks the elements from behind `before` up to and including `last`; they stay owned.
void UnlinkRange(OT_STGRELEM* container, OT_STGRELEM* before, OT_STGRELEM* last);
/// The chain becomes `elements`, in that order (each already in the chain or new to it).
void Relink(OT_STGRELEM* container, const QList<OT_STGRELEM*>& elements);
/// Empties the chain without freeing anything.
void Detach(OT_STGRELEM* container);

}  // namespace ElementChain

}  // namespace kp
