#pragma once

#include <QFont>
#include <QFontMetrics>
#include <optional>

#include "platform/paintersurface.h"

namespace kp {

/// The surface of a picture drawn larger or smaller than the screen (a printed page, a PDF,
/// an SVG or PNG file): a painter surface in diagram units (screen pixels) whose painter maps
/// them to its device. Fonts are sized in those units (a font given in points would be sized
/// at the device's resolution and then scaled once more), and lines are drawn as cells of one
/// unit, so that every line keeps the weight one screen pixel has however far the picture
/// scales it up; the screen's hairlines would shrink to single device pixels. Scaled down, a
/// line is one device pixel wide, so that none falls between the pixels.
class ScaledSurface final : public DrawSurface {
public:
    /// `visible` is the area ClipBox reports, in diagram units; `ppi` the screen's pixels per
    /// inch, which size the fonts given in points.
    ScaledSurface(QPainter* painter, const QRect& visible, int ppi);

    void SetPen(const Pen& pen) override { inner_.SetPen(pen); }
    Pen CurrentPen() const override { return inner_.CurrentPen(); }
    void SetBrush(const Brush& brush) override { inner_.SetBrush(brush); }
    Brush CurrentBrush() const override { return inner_.CurrentBrush(); }
    void SetFont(const QFont& font) override;
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { inner_.SetTextColor(color); }
    void SetTextAlign(int flags) override { inner_.SetTextAlign(flags); }
    int CurrentTextAlign() const override { return inner_.CurrentTextAlign(); }
    void SetBackgroundTransparent(bool t) override { inner_.SetBackgroundTransparent(t); }
    /// A text whose cell lies outside the visible area is left out, so that a page holds
    /// only the texts it shows.
    void TextOut(int x, int y, const QString& text) override;

    void MoveTo(int x, int y) override { current_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void Polyline(const QPolygon& points) override;
    void Rectangle(int l, int t, int r, int b) override;
    void FillRect(const QRect& rect, const Brush& brush) override {
        if (rect.intersects(visible_)) inner_.FillRect(rect, brush);
    }
    void InvertRect(const QRect& rect) override { inner_.InvertRect(rect); }
    void SetClipPolygon(const QPolygon& polygon) override { inner_.SetClipPolygon(polygon); }
    void ClearClip() override { inner_.ClearClip(); }
    QRect ClipBox() const override { return inner_.ClipBox(); }

private:
    /// The cells from `from` up to one short of `to`, in the pen's colour.
    void Segment(QPoint from, QPoint to);

    QPainter* painter_;
    QRect visible_;
    PainterSurface inner_;
    std::optional<QFontMetrics> metrics_;
    int ppi_;
    QFont font_;
    QPoint current_;
};

}  // namespace kp
