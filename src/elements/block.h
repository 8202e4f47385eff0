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

    void Arrange() override;
    void DrawInsertMark(DrawSurface& surface, quint8 s) override;
    bool TrackInsertPosition(const Message& mouse) override;
    void WriteData(ValueWriter& writer, qint16 formatVersion) override;
    void ReadData(ValueReader& reader, qint16 formatVersion) override;
    void ReadOldData(OT_OLDFREADER& reader) override;
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
    void ApplyColors(bool selected) override;
    int MinWidth() override;
    int MinHeight(int width) override;

    void WndProc(Message& m) override;

    /// Frees every child; the chain becomes empty.
    void Clear();

private:
    void InsertHere(InsertWhere where, OT_STGRELEM* reference);
    void RemoveChild(RemoveCode code, OT_STGRELEM* child);
};

}  // namespace kp
