#pragma once

#include "core/elementkinds.h"
#include "elements/element.h"

namespace kp {

class OT_STGRTAG;

/// The multi-way branch: a head crossed by a diagonal with the condition above it, and one
/// column per case branch hanging from the diagonal. Column widths follow the branches'
/// minimal widths; at least one branch remains after a removal.
class OT_STGRCASE : public OT_STGRELEM {
    Q_OBJECT

public:
    OT_STGRCASE(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::MultiWayBranch).ClassName(); }

    OT_STGRTAG* FirstBranch = nullptr;

    QList<OT_STGRTAG*> Branches() const;
    /// The y of the head's diagonal at column x.
    int DiagonalY(int x) const;

    void EnableText(bool flag) override;
    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override;
    void Arrange() override;
    void FromNode(const DiagramNode& node) override;
    /// A multi-way branch without branches gets one first: a branch list is never empty.
    void ToNode(DiagramNode& node) override;
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
    void ApplyColors(bool selected) override;
    int ComputeMinWidth() override;
    int ComputeMinHeight(int width) override;

    void WndProc(Message& m) override;

    /// A new case branch owned by this element, not yet linked.
    OT_STGRTAG* NewBranch(int width);
    /// Links `b` at the end of the branches.
    void AppendBranch(OT_STGRTAG* b);
    /// Frees every branch; the list becomes empty.
    void DeleteBranches();

private:
    int SumOfMinWidths() const;
    void InsertHere(InsertWhere where, OT_STGRTAG* reference);
    /// Links the clipboard's pending case branches in behind `predecessor` (none: at the
    /// head); the branches linked in, in order.
    QList<OT_STGRTAG*> InsertBranches(OT_STGRTAG* predecessor);
    void RemoveChild(RemoveCode mode, OT_STGRTAG* branch);

    /// Where the last append was: reading many branches starts each walk there. It always
    /// stands in the chain: the chain drops it when the branch leaves (DropHint).
    OT_STGRELEM* lastAppended_ = nullptr;

public:
    /// `e` leaves the chain (none: branches may have left anywhere): a hint to it is dropped.
    void DropHint(const OT_STGRELEM* e) {
        if (!e || lastAppended_ == e) lastAppended_ = nullptr;
    }
};

}  // namespace kp
