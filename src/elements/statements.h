#pragma once

#include "core/elementkinds.h"
#include "elements/element.h"

namespace kp {

/// An element whose text window fills it: the common base of the statement and the loops.
/// It has no class name of its own and is never created by itself.
class OT_STGRRTXT : public OT_STGRELEM {
    Q_OBJECT

public:
    /// CreateAt: the element with a text window filling it, margins 2, text "Anweisung".
    OT_STGRRTXT(ControlItem* owner, int left, int top, int width, int height);

    int ComputeMinHeight(int width) override;
};

/// The statement: a rectangle filled by its text.
class OT_STGRSEQ : public OT_STGRRTXT {
    Q_OBJECT

public:
    OT_STGRSEQ(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::Statement).ClassName(); }
};

/// The subroutine call: a statement with a vertical bar a little inside each side edge. It is
/// a statement for every test of the statement class.
class OT_STGRSUB : public OT_STGRSEQ {
    Q_OBJECT

public:
    /// CreateAt: as the statement, with side margins of 5 for the bars and text "Subroutine".
    OT_STGRSUB(ControlItem* owner, int left, int top, int width, int height);
    QByteArray ClassName() const override { return KindInfo(NodeKind::Subroutine).ClassName(); }

    void DrawShape(DrawSurface& surface, QPoint origin) override;
};

}  // namespace kp
