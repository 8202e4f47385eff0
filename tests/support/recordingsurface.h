#pragma once

#include <QPolygon>
#include <QStringList>

#include "platform/drawsurface.h"

namespace kp::test {

/// A drawing surface that writes down what is drawn on it, one entry per call. What an entry
/// tells depends on what the test looks at:
/// - `Detail::Shapes` (the elements' drawing): "line 1,2 3,4" (from, to), "polyline 1,2 3,4
///   5,6", "rect 0,0 10,10", "fill 0,0 9x9", "invert 0,0 9x4", "text 3,4 Anweisung"; clips
///   are not written down.
/// - `Detail::TextWindows` (what the text windows draw): "text 3,4 Anweisung" (with
///   " [centre,bottom]" or " [align n]" when the text is not aligned left and top), "line 1,2
///   3,4 pen 0" (with the pen's colour), "fill 0,0 60x40 colour 255", "clip 0,-1 60,11 60,39",
///   "unclip", and only the names of "polyline", "rect", "invert".
class RecordingSurface final : public DrawSurface {
public:
    enum class Detail { Shapes, TextWindows };
    explicit RecordingSurface(Detail detail = Detail::Shapes) : detail_(detail) {}

    QStringList log;
    QRect clip = QRect(0, 0, 10000, 10000);
    ColorValue textColor = clBlack;
    bool backgroundTransparent = false;

    QStringList Lines() const { return log.filter(QStringLiteral("line ")); }
    QStringList Texts() const { return log.filter(QStringLiteral("text ")); }
    /// The text entries without their "text ", as "x,y text".
    QStringList Printed() const {
        QStringList out;
        for (const QString& e : log)
            if (e.startsWith(QStringLiteral("text "))) out << e.mid(5);
        return out;
    }
    int Align() const { return align_; }

    void SetPen(const Pen& pen) override { pen_ = pen; }
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    Brush CurrentBrush() const override { return brush_; }
    void SetFont(const QFont& font) override { font_ = font; }
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { textColor = color; }
    void SetTextAlign(int flags) override { align_ = flags; }
    int CurrentTextAlign() const override { return align_; }
    void SetBackgroundTransparent(bool transparent) override {
        backgroundTransparent = transparent;
    }
    void TextOut(int x, int y, const QString& text) override {
        QString entry = QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
        if (detail_ == Detail::TextWindows) {
            if (align_ == (TextAlign::Center | TextAlign::Bottom))
                entry += QStringLiteral(" [centre,bottom]");
            else if (align_ != 0)
                entry += QStringLiteral(" [align %1]").arg(align_);
        }
        log << entry;
    }
    void MoveTo(int x, int y) override { at_ = QPoint(x, y); }
    void LineTo(int x, int y) override {
        QString entry = QStringLiteral("line %1 %2").arg(P(at_), P(QPoint(x, y)));
        if (detail_ == Detail::TextWindows) entry += QStringLiteral(" pen %1").arg(pen_.color);
        log << entry;
        at_ = QPoint(x, y);
    }
    void Polyline(const QPolygon& points) override {
        if (detail_ == Detail::TextWindows) {
            log << QStringLiteral("polyline");
            return;
        }
        log << QStringLiteral("polyline ") + Points(points);
    }
    void Rectangle(int l, int t, int r, int b) override {
        if (detail_ == Detail::TextWindows) {
            log << QStringLiteral("rect");
            return;
        }
        log << QStringLiteral("rect %1 %2").arg(P(QPoint(l, t)), P(QPoint(r, b)));
    }
    void FillRect(const QRect& r, const Brush& b) override {
        QString entry =
            QStringLiteral("fill %1 %2x%3").arg(P(r.topLeft())).arg(r.width()).arg(r.height());
        if (detail_ == Detail::TextWindows) entry += QStringLiteral(" colour %1").arg(b.color);
        log << entry;
    }
    void InvertRect(const QRect& r) override {
        if (detail_ == Detail::TextWindows) {
            log << QStringLiteral("invert");
            return;
        }
        log << QStringLiteral("invert %1 %2x%3").arg(P(r.topLeft())).arg(r.width()).arg(r.height());
    }
    void SetClipPolygon(const QPolygon& polygon) override {
        if (detail_ == Detail::TextWindows) log << QStringLiteral("clip ") + Points(polygon);
    }
    void ClearClip() override {
        if (detail_ == Detail::TextWindows) log << QStringLiteral("unclip");
    }
    QRect ClipBox() const override { return clip; }

    static QString P(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }
    static QString Points(const QPolygon& points) {
        QStringList ps;
        for (const QPoint& p : points) ps << P(p);
        return ps.join(QLatin1Char(' '));
    }

private:
    Detail detail_;
    Pen pen_;
    Brush brush_;
    QFont font_;
    int align_ = 0;
    QPoint at_;
};

}  // namespace kp::test
