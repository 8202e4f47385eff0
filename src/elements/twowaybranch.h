#pragma once

#include "core/elementkinds.h"
#include "elements/element.h"

namespace kp {

class OT_HMOVER;
class OT_STGRGRP;

/// An element whose text window is a downward-pointing triangle.
class OT_STGRTTXT : public OT_STGRELEM {
    Q_OBJECT

public:
    OT_STGRTTXT(ControlItem* owner, int left, int top, int width, int height);
};

/// The two-way branch: the condition in a triangle whose lower point is the split, "J" and "N"
/// in the lower corners of the head, and the two branch blocks below. The split is kept as a
/// fraction of the width, so it scales with the element.
class OT_STGRIF : public OT_STGRTTXT {
    Q_OBJECT

public:
    OT_STGRIF(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::TwoWayBranch).ClassName(); }

    double SplitRatio = 0.5;
    OT_HMOVER* SplitHandle = nullptr;
    OT_STGRGRP* LeftBranch = nullptr;
    OT_STGRGRP* RightBranch = nullptr;

    /// The split for width `w`: SplitRatio x (w - 1), rounded half to even.
    int SplitAt(int w) const;
    void SetSplit(int x);

    void EnableText(bool flag) override;
    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override;
    void Arrange() override;
    void FromNode(const DiagramNode& node) override;
    void ToNode(DiagramNode& node) override;
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
    int ComputeMinWidth() override;
    int ComputeMinHeight(int width) override;

    void WndProc(Message& m) override;

private:
    void AdjustSplit();
    void AdjustSplitRatio();
};

}  // namespace kp
