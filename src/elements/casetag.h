#pragma once

#include <QPolygon>

#include "core/elementkinds.h"
#include "elements/element.h"

namespace kp {

class OT_STGRGRP;

/// One column of a multi-way branch: the label in a trapezium under the head's diagonal,
/// closed by a line at its bottom, and the body block below. The multi-way branch tells it
/// how far the diagonal falls across it (Drop) and the area below the diagonal (Outline).
class OT_STGRTAG : public OT_STGRELEM {
    Q_OBJECT

public:
    OT_STGRTAG(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::CaseBranch).ClassName(); }

    QPolygon Outline = QPolygon(4);  ///< in the multi-way branch's coordinates
    int Drop = 0;
    OT_STGRGRP* Body = nullptr;

    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override;
    void Arrange() override;
    void DrawInsertMark(DrawSurface& surface, quint8 s) override;
    bool TrackInsertPosition(const Message& mouse) override;
    void FromNode(const DiagramNode& node) override;
    void ToNode(DiagramNode& node) override;
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
    int ComputeMinWidth() override;

    void WndProc(Message& m) override;

protected:
    void FillBackground(DrawSurface& surface) override;
};

}  // namespace kp
