#pragma once

#include <QPainter>
#include <QPainterPath>

#include "platform/drawsurface.h"

namespace kp {

/// Whether one unit of the painter's coordinates covers less than a device pixel, across or
/// down: lines drawn as cells of one unit would then fall between the pixels, so they are drawn
/// with a cosmetic pen, one device pixel wide, instead.
bool UnitsSmallerThanPixels(const QPainter& painter);

/// The drawing surface on a QPainter: the screen, and the printer page.
/// The painter's state is saved on construction and restored on destruction.
class PainterSurface final : public DrawSurface {
public:
    /// `visible` is the area that ClipBox reports, in the painter's logical coordinates.
    PainterSurface(QPainter* painter, const QRect& visible);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    void SetPen(const Pen& pen) override;
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override;
    Brush CurrentBrush() const override { return brush_; }
    void SetFont(const QFont& font) override;
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { textColor_ = color; }
    void SetTextAlign(int flags) override { textAlign_ = flags; }
    int CurrentTextAlign() const override { return textAlign_; }
    void SetBackgroundTransparent(bool) override {}

    void TextOut(int x, int y, const QString& text) override;
    void MoveTo(int x, int y) override { current_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void Polyline(const QPolygon& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const QRect& rect, const Brush& brush) override;
    void InvertRect(const QRect& rect) override;
    void SetClipPolygon(const QPolygon& polygon) override;
    void ClearClip() override;
    QRect ClipBox() const override;

private:
    QPen MakePen() const;
    void DrawSegment(QPoint from, QPoint to);

    QPainter* painter_;
    QRect visible_;
    Pen pen_;
    Brush brush_;
    QFont font_;
    ColorValue textColor_ = clBlack;
    int textAlign_ = TextAlign::Left | TextAlign::Top;
    QPoint current_;
    bool clipped_ = false;
    QPolygon clip_;
    bool originalClipping_ = false;
    QPainterPath originalClip_;
};

}  // namespace kp
