#pragma once

#include <QFont>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include "platform/colorvalue.h"

namespace kp {

enum class PenStyle { Solid, Dotted, None };
enum class BrushStyle { Solid, Clear };

struct Pen {
    PenStyle style = PenStyle::Solid;
    ColorValue color = clBlack;
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorValue color = clWhite;
    friend bool operator==(const Brush&, const Brush&) = default;
};

/// Text alignment flags of TextOut: the reference point is the left, centre or right end of
/// the text, and its top or the bottom of its cell.
namespace TextAlign {
constexpr int Left = 0x00;
constexpr int Right = 0x02;
constexpr int Center = 0x06;
constexpr int Top = 0x00;
constexpr int Bottom = 0x08;
constexpr int HorizontalMask = 0x06;
constexpr int VerticalMask = 0x18;
}  // namespace TextAlign

/// What elements draw on: the screen, a printer page or a metafile. Every picture of a
/// diagram goes through this interface, so all three show the same thing.
///
/// Coordinates are ints in the surface's logical units. Lines follow one rule everywhere: a
/// line from A to B covers A and stops one pixel short of B. Rectangle(l, t, r, b) outlines
/// and fills the cells from l..r-1 and t..b-1.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    virtual void SetPen(const Pen& pen) = 0;
    virtual Pen CurrentPen() const = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual Brush CurrentBrush() const = 0;
    virtual void SetFont(const QFont& font) = 0;
    virtual QFont CurrentFont() const = 0;
    virtual void SetTextColor(ColorValue color) = 0;
    virtual void SetTextAlign(int flags) = 0;
    virtual int CurrentTextAlign() const = 0;
    /// Text is drawn without filling its cell when transparent (the only mode the diagrams use).
    virtual void SetBackgroundTransparent(bool transparent) = 0;

    virtual void TextOut(int x, int y, const QString& text) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    void Line(int x1, int y1, int x2, int y2) {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    virtual void Polyline(const QPolygon& points) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void FillRect(const QRect& rect, const Brush& brush) = 0;
    virtual void InvertRect(const QRect& rect) = 0;

    /// Restricts drawing to a polygon (winding fill rule) until ClearClip.
    virtual void SetClipPolygon(const QPolygon& polygon) = 0;
    virtual void ClearClip() = 0;
    /// The visible part of the surface in logical coordinates.
    virtual QRect ClipBox() const = 0;
};

/// The point one pixel short of `to` on the way from `from`: where a line from `from` to `to`
/// ends when it does not cover its end point.
QPoint LineEndShort(QPoint from, QPoint to);

}  // namespace kp
