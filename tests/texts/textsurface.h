/*
 * Implements the drawing interface without painting. Calls that would leave marks or change the
 * clip append an entry to a log in call order, while pen, font, alignment and position are merely
 * stored. The stored state flows into later entries: a line takes its start from the last move or
 * line and its colour from the current pen.
 */
#pragma once

#include <QPolygon>
#include <QStringList>

#include "platform/drawsurface.h"

namespace kp::test {

/// A drawing surface that writes down what the text windows draw, one entry per call:
/// "text 3,4 Anweisung" (with " [centre,bottom]" when the text is not aligned left and top),
/// "line 1,2 3,4", "clip 0,-1 60,11 60,39 0,39", "fill 0,0 60x40", "unclip".
class TextSurface final : public DrawSurface {
public:
    QStringList log;

    /// Only the text entries, as "x,y text".
    QStringList Texts() const {
        QStringList out;
        // Cuts off the five characters of the prefix, so "text 3,4 Ja" comes back as "3,4 Ja"; an
        // alignment suffix stays.
        for (const QString& e : log)
            if (e.startsWith(QStringLiteral("text "))) out << e.mid(5);
        return out;
    }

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
        // Flags of 0 add nothing. A combination other than centre with bottom is written as its
        // number, so an unexpected alignment shows in the entry.
        if (align_ == (TextAlign::Center | TextAlign::Bottom))
            entry += QStringLiteral(" [centre,bottom]");
        else if (align_ != 0)
            entry += QStringLiteral(" [align %1]").arg(align_);
        log << entry;
    }
    void MoveTo(int x, int y) override { at_ = QPoint(x, y); }
    void LineTo(int x, int y) override {
        log << QStringLiteral("line %1 %2 pen %3").arg(P(at_), P(QPoint(x, y))).arg(pen_.color);
        at_ = QPoint(x, y);
    }
    void Polyline(const QPolygon&) override { log << QStringLiteral("polyline"); }
    void Rectangle(int, int, int, int) override { log << QStringLiteral("rect"); }
    void FillRect(const QRect& r, const Brush& b) override {
        log << QStringLiteral("fill %1 %2x%3 colour %4")
                   .arg(P(r.topLeft()))
                   .arg(r.width())
                   .arg(r.height())
                   .arg(b.color);
    }
    void InvertRect(const QRect&) override { log << QStringLiteral("invert"); }
    void SetClipPolygon(const QPolygon& polygon) override {
        QStringList ps;
        for (const QPoint& p : polygon) ps << P(p);
        log << QStringLiteral("clip ") + ps.join(QLatin1Char(' '));
    }
    void ClearClip() override { log << QStringLiteral("unclip"); }
    // Fixed whatever clip is set, so callers that skip text outside the clip box still draw at
    // coordinates from 0 to 9999.
    QRect ClipBox() const override { return QRect(0, 0, 10000, 10000); }

    // Public because neither this nor the next value enters the log.
    ColorValue textColor = clBlack;
    bool backgroundTransparent = false;
    int Align() const { return align_; }

    static QString P(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

private:
    Pen pen_;
    Brush brush_;
    QFont font_;
    int align_ = 0;
    QPoint at_;
};

}  // namespace kp::test
