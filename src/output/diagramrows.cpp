#include "output/diagramrows.h"

#include <QFontMetrics>
#include <algorithm>
#include <optional>

#include "elements/element.h"
#include "platform/drawsurface.h"

namespace kp {

namespace {

/// Closed ranges of integers, sorted and merged where they overlap or touch.
struct Ranges {
    QList<RowSpan> spans;  // top..bottom, both included

    explicit Ranges(QList<RowSpan> in) {
        std::sort(in.begin(), in.end(),
                  [](const RowSpan& x, const RowSpan& y) { return x.top < y.top; });
        for (const RowSpan& r : in) {
            if (r.bottom < r.top) continue;
            if (!spans.isEmpty() && r.top <= spans.last().bottom + 1)
                spans.last().bottom = std::max(spans.last().bottom, r.bottom);
            else
                spans.append(r);
        }
    }
    /// The range that holds `v`, if any.
    const RowSpan* At(int v) const {
        auto it = std::upper_bound(spans.begin(), spans.end(), v,
                                   [](int x, const RowSpan& s) { return x < s.top; });
        if (it == spans.begin()) return nullptr;
        --it;
        return v <= it->bottom ? &*it : nullptr;
    }
};

/// A surface that draws nothing and notes the cell of every text drawn on it.
class TextRowProbe final : public DrawSurface {
public:
    QList<RowSpan> texts;

    void SetPen(const Pen& pen) override { pen_ = pen; }
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    Brush CurrentBrush() const override { return brush_; }
    void SetFont(const QFont& font) override {
        if (font == font_ && metrics_) return;
        font_ = font;
        font_.setKerning(false);
        metrics_.emplace(font_);
    }
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue) override {}
    void SetTextAlign(int flags) override { align_ = flags; }
    int CurrentTextAlign() const override { return align_; }
    void SetBackgroundTransparent(bool) override {}
    void TextOut(int, int y, const QString& text) override {
        if (text.isEmpty()) return;
        if (!metrics_) metrics_.emplace(font_);
        // The cell as the painter surface places it: from the top, or up from the bottom.
        const int top = (align_ & TextAlign::Bottom) ? y - metrics_->height() : y;
        texts.append(RowSpan{top, top + metrics_->height()});
    }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Polyline(const QPolygon&) override {}
    void Rectangle(int, int, int, int) override {}
    void FillRect(const QRect&, const Brush&) override {}
    void InvertRect(const QRect&) override {}
    void SetClipPolygon(const QPolygon&) override {}
    void ClearClip() override {}
    QRect ClipBox() const override { return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30); }

private:
    Pen pen_;
    Brush brush_;
    QFont font_;
    std::optional<QFontMetrics> metrics_;
    int align_ = TextAlign::Left | TextAlign::Top;
};

void CollectCuts(const QGraphicsItem* item, const QGraphicsItem* diagram, QList<int>& cuts) {
    const QList<QGraphicsItem*> children = item->childItems();
    for (const QGraphicsItem* child : children) {
        if (const auto* element = dynamic_cast<const OT_STGRELEM*>(child)) {
            element->SyncItemPositions();
            const int top = qRound(element->mapToItem(diagram, QPointF(0, 0)).y());
            cuts.append(top + element->Height());
        }
        CollectCuts(child, diagram, cuts);
    }
}

}  // namespace

QList<RowSpan> DiagramRows::Pages(int pageRows) const {
    // A page that ends between elements shows its last row again at the top of the next one,
    // so it needs two rows to make progress.
    pageRows = std::max(2, pageRows);
    QList<int> sorted = cuts;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The rows the texts stand in, and the boundaries between rows that pass through a text
    // line (boundary y lies between rows y - 1 and y).
    QList<RowSpan> rows, inner;
    for (const RowSpan& t : texts) {
        rows.append(RowSpan{t.top, t.bottom - 1});
        inner.append(RowSpan{t.top + 1, t.bottom - 1});
    }
    const Ranges textRows(rows);
    const Ranges blocked(inner);

    QList<RowSpan> pages;
    int top = 0;
    while (height - top > pageRows) {
        int bottom = 0;  // the boundary below the page
        int next = 0;    // the first row of the next page
        // The lowest row between elements that fits and lies in no text.
        auto it = std::upper_bound(sorted.begin(), sorted.end(), top + pageRows - 1);
        while (it != sorted.begin()) {
            const int row = *--it;
            if (row <= top) break;
            if (!textRows.At(row)) {
                bottom = row + 1;
                next = row;
                break;
            }
        }
        if (bottom == 0) {
            // Else through an element, between text lines or below them.
            const RowSpan* inside = blocked.At(top + pageRows);
            const int boundary = inside ? inside->top - 1 : top + pageRows;
            // Else a text line taller than the page is cut where the page ends.
            bottom = next = boundary > top ? boundary : top + pageRows;
        }
        pages.append(RowSpan{top, bottom});
        top = next;
    }
    pages.append(RowSpan{top, std::max(top, height)});
    return pages;
}

DiagramRows DiagramRows::Of(OT_STGROBJ& diagram) {
    DiagramRows rows;
    rows.height = diagram.Height();
    CollectCuts(&diagram, &diagram, rows.cuts);
    TextRowProbe probe;
    diagram.DrawTo(probe, QPoint(0, 0));
    rows.texts = std::move(probe.texts);
    return rows;
}

}  // namespace kp
