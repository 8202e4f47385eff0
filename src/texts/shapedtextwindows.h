#pragma once

#include <QPolygon>

#include "texts/textwindow.h"

namespace kp {

/// The condition of a two-way branch: a triangle with its base along the window's top edge and
/// its apex at x = ShapePos on the bottom row. Lines are centred on the triangle's axis and
/// stand on their bottom; the window never becomes narrower than three times its height.
class OT_TRIANGLETWIND : public OT_TEXTWIND {
    Q_OBJECT

public:
    explicit OT_TRIANGLETWIND(ControlItem* owner);

    bool HitTest(int x, int y) const override;
    void CalcMinWidth() override;
    void RenderText(DrawSurface& surface, QPoint origin) override;
    /// The text, then the apex.
    void ReadOldText(OT_OLDFREADER& reader) override;

    /// The triangle in window coordinates.
    QPolygon Shape() const;

protected:
    int LineWidth(int width, int height, int lineHeight, int n) const override;
    bool LinesTakeTheWidth() const override { return false; }
    void LineOrigin(int lineHeight, int n, int& x, int& y) const override;
    void EraseBackground(DrawSurface& surface) override;
};

/// The head of a multi-way branch: the triangle with its apex at the right edge, above the
/// diagonal from the upper left to the lower right corner, which the window draws as well (on
/// the screen with the pen the branch hands over through SetPen, elsewhere with the caller's).
class OT_CASETWIND : public OT_TRIANGLETWIND {
    Q_OBJECT

public:
    explicit OT_CASETWIND(ControlItem* owner);

    void RenderText(DrawSurface& surface, QPoint origin) override;
};

/// The label of a case branch: a trapezium whose top edge falls from the upper left corner to
/// the right edge by ShapePos pixels (the drop). The top margin is chosen so that the first
/// word fits beside the slanted edge; lines narrowed by the edge stay empty while the rest of
/// the text fits below. Pointer events above the edge belong to the multi-way branch.
class OT_TRAPEZTWIND : public OT_TEXTWIND {
    Q_OBJECT

public:
    explicit OT_TRAPEZTWIND(ControlItem* owner);

    bool HitTest(int x, int y) const override;
    void AdjustHeight() override;
    void RenderText(DrawSurface& surface, QPoint origin) override;
    void WndProc(Message& m) override;
    /// The text, then the drop.
    void ReadOldText(OT_OLDFREADER& reader) override;

    /// Width of the first word (no tab expansion) plus both side margins; 0 without content.
    int FirstWordWidth() const;
    /// The top margin at which the first word fits beside the slanted edge; discards the
    /// cached height.
    int TopMarginFor(int width, int drop);
    void SetDrop(int v);

    /// The trapezium in window coordinates.
    QPolygon Shape() const;

protected:
    int LineWidth(int width, int height, int lineHeight, int n) const override;
    bool LinesTakeTheWidth() const override { return false; }
    void EraseBackground(DrawSurface& surface) override;

private:
    /// Whether the text from `pos` on fits into lines n + 1 to maxLines.
    bool RestFitsBelow(qsizetype pos, int n, int maxLines, int lineHeight) const;
};

}  // namespace kp
