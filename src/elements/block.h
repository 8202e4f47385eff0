#pragma once

#include "elements/element.h"

namespace kp {

/// A block: the vertical sequence of elements inside the root, a loop, a branch side or a
/// case branch. Its `Next` is the head of its chain of children, which it owns; every child
/// gets the block's width, every child but the last its minimal height and the last the rest,
/// with one pixel row between neighbours. An empty block shows a diagonal line. Blocks are the
/// only elements that insert and remove children and show the insert-into marker.
class OT_STGRGRP : public OT_STGRELEM {
    Q_OBJECT

public:
    OT_STGRGRP(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return QByteArrayLiteral("OT_STGRGRP"); }

    /// The first child (the head of the chain), or none.
    OT_STGRELEM* First() const { return Next; }
    /// The children in chain order.
    QList<OT_STGRELEM*> Children() const;
    /// Links `e` (already owned by the block) at the end of the chain.
    void AppendChild(OT_STGRELEM* e);

    /// Places the children. Where the block keeps its width and a change reached it only through
    /// some of its children, the rows above the first of them stay where they are and are not
    /// walked (a debug build checks them against a whole arrangement).
    void Arrange() override;
    void LayoutChangedWithin(OT_STGROBJ* child) override;
    void DrawInsertMark(DrawSurface& surface, quint8 s) override;
    bool TrackInsertPosition(const Message& mouse) override;
    /// Appends an element for every node of `nodes`, built from it.
    void FromNodes(const NodeList& nodes);
    /// The children as nodes, appended to `nodes`.
    void ToNodes(NodeList& nodes);
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
    /// On the screen, the lines between the children that the paint exposes.
    void Paint(DrawSurface& surface) override;
    int ComputeMinWidth() override;
    int ComputeMinHeight(int width) override;

    void WndProc(Message& m) override;

    /// Frees every child; the chain becomes empty.
    void Clear();

protected:
    /// Blocks show the diagram's block colour.
    std::optional<ColorValue> NormalColor() const override;

private:
    void InsertHere(InsertWhere where, OT_STGRELEM* reference);
    void RemoveChild(RemoveCode code, OT_STGRELEM* child);
    /// The link before `child` in the chain (the block itself for the first), or none.
    OT_STGRELEM* LinkBefore(OT_STGRELEM* child);
    /// Lays the block out from the event loop, once for everything asked before.
    void RelayoutOnce();
    /// Tells the document of a removal, once for all the removals already posted with it.
    void NoteRemovalOnce();
    bool relayoutPosted_ = false;
    bool removalNoted_ = false;
    // The arrangement from the last `Arrange` stands above `arrangeFrom_` (a child of the
    // chain, which links and unlinks clear), when `partialArrange_` says so.
    bool partialArrange_ = false;
    int arrangedWidth_ = -1;
    quint32 arrangedGeneration_ = 0;
    OT_STGRELEM* arrangeFrom_ = nullptr;

    // Where the last append and the last removal were: appending many elements, or removing
    // the selected ones in chain order, starts its walk there instead of at the head. Either
    // is only a hint; a hint that no longer leads to the place is dropped. A hint always
    // stands in the chain: the chain drops it when the element leaves (DropHint), so it needs
    // no guard of its own (a guard would give every element Qt's shared reference count).
    OT_STGRELEM* lastAppended_ = nullptr;
    OT_STGRELEM* lastPredecessor_ = nullptr;

public:
    /// `e` leaves the chain (none: elements may have left anywhere): a hint to it is dropped.
    void DropHint(const OT_STGRELEM* e) {
        if (!e || lastAppended_ == e) lastAppended_ = nullptr;
        if (!e || lastPredecessor_ == e) lastPredecessor_ = nullptr;
    }
};

}  // namespace kp
