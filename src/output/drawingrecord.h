#pragma once

#include <QList>
#include <QPolygon>
#include <QString>

#include "platform/drawsurface.h"

namespace kp {

/// A drawing kept to be drawn again, in parts: a surface that records every drawing call with
/// the tools it was made with and the area it covers. Replay draws onto another surface only
/// what touches an area, in the order it was drawn, so that a diagram printed on many pages
/// is drawn (and its texts measured and broken) once rather than once per page.
class DrawingRecord final : public DrawSurface {
public:
    /// Draws what touches `area` onto `target`, with the tools it was drawn with.
    void Replay(DrawSurface& target, const QRect& area) const;
    /// The calls recorded.
    qsizetype Size() const { return ops_.size(); }

    void SetPen(const Pen& pen) override { state_.pen = pen; }
    Pen CurrentPen() const override { return state_.pen; }
    void SetBrush(const Brush& brush) override { state_.brush = brush; }
    Brush CurrentBrush() const override { return state_.brush; }
    void SetFont(const QFont& font) override;
    QFont CurrentFont() const override { return fonts_.value(state_.font); }
    void SetTextColor(ColorValue color) override { state_.textColor = color; }
    void SetTextAlign(int flags) override { state_.align = flags; }
    int CurrentTextAlign() const override { return state_.align; }
    void SetBackgroundTransparent(bool t) override { state_.transparent = t; }

    void TextOut(int x, int y, const QString& text) override;
    void MoveTo(int x, int y) override { current_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void Polyline(const QPolygon& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const QRect& rect, const Brush& brush) override;
    void InvertRect(const QRect& rect) override;
    void SetClipPolygon(const QPolygon& polygon) override;
    void ClearClip() override { state_.clip = -1; }
    QRect ClipBox() const override;

private:
    struct State {
        Pen pen;
        Brush brush;
        int font = -1;
        ColorValue textColor = clBlack;
        int align = TextAlign::Left | TextAlign::Top;
        bool transparent = false;
        int clip = -1;
        friend bool operator==(const State&, const State&) = default;
    };
    enum class Kind { Text, Line, Polyline, Rectangle, Fill, Invert };
    struct Op {
        Kind kind;
        int state;
        QRect bounds;
        QPolygon points;  ///< line: from, to; polyline: its points; rectangle: its corners
        QString text;
        Brush brush;
    };

    void Add(Kind kind, QRect bounds, QPolygon points, QString text = QString(), Brush brush = {});

    static constexpr int BandRows = 256;
    State state_;
    QList<State> states_;
    QList<QFont> fonts_;
    QList<QPolygon> clips_;
    QList<Op> ops_;
    /// The calls that touch each band of rows, by index; band k holds rows from k * BandRows.
    QList<QList<int>> bands_;
    QPoint current_;
};

}  // namespace kp
