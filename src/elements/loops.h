#pragma once

#include "core/elementkinds.h"
#include "elements/statements.h"

namespace kp {

class OT_HMOVER;
class OT_STGRGRP;

/// What both loops share: the condition text, the bar down the left side with its width
/// handle, and the body block to the right of the bar. Never created by itself.
class OT_STGRLOOP : public OT_STGRRTXT {
    Q_OBJECT

public:
    OT_STGRLOOP(ControlItem* owner, int left, int top, int width, int height);

    int BarWidth = 20;
    OT_HMOVER* WidthHandle = nullptr;
    OT_STGRGRP* Body = nullptr;

    void EnableText(bool flag) override;
    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override;
    void FromNode(const DiagramNode& node) override;
    void ToNode(DiagramNode& node) override;
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    int ComputeMinWidth() override;
    int ComputeMinHeight(int width) override;

    /// Holds a bar width read from a file between 5 and `width`, the width of the diagram: no
    /// loop is wider. (The body's minimal width is not taken off: it depends on the fonts of
    /// the machine, and a file from another one must keep its bars.)
    void HoldBarWidth(int width);

    void WndProc(Message& m) override;

protected:
    /// Width and height of the condition after fitting it to the loop's width; never lower
    /// than the bar width less one.
    int FitConditionHeight();
};

/// The loop with the test at the top, drawn as a Γ.
class OT_STGRWHILE : public OT_STGRLOOP {
    Q_OBJECT

public:
    OT_STGRWHILE(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::WhileLoop).ClassName(); }
    void Arrange() override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
};

/// The loop with the test at the bottom, drawn as an L.
class OT_STGRREPEAT : public OT_STGRLOOP {
    Q_OBJECT

public:
    OT_STGRREPEAT(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::RepeatLoop).ClassName(); }
    void Arrange() override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
};

}  // namespace kp
