#pragma once

#include <QStringList>

#include "platform/drawsurface.h"

namespace kp::test {

/// A drawing surface that writes down what is drawn on it, one line per call:
/// "line 1,2 3,4" (from, to), "polyline 1,2 3,4 5,6", "rect 0,0 10,10", "fill 0,0 9x9",
/// "invert 0,0 9x4", "text 3,4 Anweisung".
class RecordingSurface final : public DrawSurface {
public:
    QStringList log;
    QRect clip = QRect(0, 0, 10000, 10000);

    QStringList Lines() const { return log.filter(QStringLiteral("line ")); }
    QStringList Texts() const { return log.filter(QStringLiteral("text ")); }

    void SetPen(const Pen& pen) override { pen_ = pen; }
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    Brush CurrentBrush() const override { return brush_; }
    void SetFont(const QFont& font) override { font_ = font; }
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { textColor = color; }
    void SetTextAlign(int flags) override { align_ = flags; }
    int CurrentTextAlign() const override { return align_; }
    void SetBackgroundTransparent(bool) override {}
    void TextOut(int x, int y, const QString& text) override {
        log << QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
    }
    void MoveTo(int x, int y) override { at_ = QPoint(x, y); }
    void LineTo(int x, int y) override {
        log << QStringLiteral("line %1 %2").arg(P(at_), P(QPoint(x, y)));
        at_ = QPoint(x, y);
    }
    void Polyline(const QPolygon& points) override {
        QStringList ps;
        for (const QPoint& p : points) ps << P(p);
        log << QStringLiteral("polyline ") + ps.join(QLatin1Char(' '));
    }
    void Rectangle(int l, int t, int r, int b) override {
        log << QStringLiteral("rect %1 %2").arg(P(QPoint(l, t)), P(QPoint(r, b)));
    }
    void FillRect(const QRect& r, const Brush&) override {
        log << QStringLiteral("fill %1 %2x%3").arg(P(r.topLeft())).arg(r.width()).arg(r.height());
    }
    void InvertRect(const QRect& r) override {
        log << QStringLiteral("invert %1 %2x%3").arg(P(r.topLeft())).arg(r.width()).arg(r.height());
    }
    void SetClipPolygon(const QPolygon&) override {}
    void ClearClip() override {}
    QRect ClipBox() const override { return clip; }

    ColorValue textColor = clBlack;

    static QString P(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

private:
    Pen pen_;
    Brush brush_;
    QFont font_;
    int align_ = 0;
    QPoint at_;
};

}  // namespace kp::test
