#pragma once

#include "platform/drawsurface.h"

namespace kp::fuzz {

/// A drawing surface that paints nothing: it resolves every colour it is given, as a real
/// surface does when it draws, and counts the shapes, so that drawing a diagram costs the
/// diagram's own work and no pixels.
class CountingSurface final : public DrawSurface {
public:
    int shapes = 0;

    void SetPen(const Pen& pen) override {
        pen_ = pen;
        ResolveColor(pen.color);
    }
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override {
        brush_ = brush;
        ResolveColor(brush.color);
    }
    Brush CurrentBrush() const override { return brush_; }
    void SetFont(const QFont& font) override { font_ = font; }
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { ResolveColor(color); }
    void SetTextAlign(int flags) override { align_ = flags; }
    int CurrentTextAlign() const override { return align_; }
    void SetBackgroundTransparent(bool) override {}
    void TextOut(int, int, const QString&) override { ++shapes; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++shapes; }
    void Polyline(const QPolygon&) override { ++shapes; }
    void Rectangle(int, int, int, int) override { ++shapes; }
    void FillRect(const QRect&, const Brush& brush) override {
        ResolveColor(brush.color);
        ++shapes;
    }
    void InvertRect(const QRect&) override { ++shapes; }
    void SetClipPolygon(const QPolygon&) override {}
    void ClearClip() override {}
    QRect ClipBox() const override { return QRect(-32768, -32768, 65536, 65536); }

private:
    Pen pen_;
    Brush brush_;
    QFont font_;
    int align_ = 0;
};

}  // namespace kp::fuzz
