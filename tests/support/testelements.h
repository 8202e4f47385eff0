#pragma once

#include "elements/block.h"
#include "elements/element.h"

namespace kp::test {

/// A plain element of a fixed minimal height, without a text window.
class TestElement : public OT_STGRELEM {
    Q_OBJECT
public:
    TestElement(ControlItem* owner, int minHeight = 20)
        : OT_STGRELEM(owner, 0, 0, 100, 20), minHeight_(minHeight) {
        ApplyColors(false);
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTELEMENT"); }
    int ComputeMinHeight(int) override { return minHeight_; }
    void SetMinHeight(int h) {
        minHeight_ = h;
        LayoutChanged();
    }

private:
    int minHeight_;
};

/// A compound element with a left bar of 10 pixels and a body block, as loops have.
class TestCompound : public OT_STGRELEM {
    Q_OBJECT
public:
    explicit TestCompound(ControlItem* owner) : OT_STGRELEM(owner, 0, 0, 100, 20) {
        Body = new OT_STGRGRP(this, 10, 0, 90, 20);
        ApplyColors(false);
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTCOMPOUND"); }
    void Arrange() override { Body->SetElementBounds(10, 0, Width() - 10, Height()); }
    int ComputeMinHeight(int w) override { return Body->MinHeight(w - 10); }
    int ComputeMinWidth() override { return Body->MinWidth() + 10; }
    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override {
        if (State != ElementState::Selected) Body->ForwardToChain(msg, wParam, lParam);
        OT_STGRELEM::ForwardToChain(msg, wParam, lParam);
    }
    OT_STGRGRP* Body;
};

/// Appends `e` (owned by `block`) to the block's chain and lays the diagram out.
inline void Append(OT_STGRGRP* block, OT_STGRELEM* e) {
    block->AppendChild(e);
    e->AttachToRoot();
    e->ApplyColors(false);
}

}  // namespace kp::test
