#pragma once

#include <QList>

namespace kp {

class OT_STGROBJ;

/// Rows `top` up to `bottom` - 1 of a diagram.
struct RowSpan {
    int top = 0;
    int bottom = 0;
    int Height() const { return bottom - top; }
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

/// What decides where a tall diagram may be cut into pages: its height, the rows between
/// elements (a cut there shows the dividing line at the bottom of one page and again at the
/// top of the next), and the rows every text line covers, which no cut may pass through.
struct DiagramRows {
    int height = 0;
    /// Rows between elements: the line under an element, or the frame below it.
    QList<int> cuts;
    /// Text lines, each the cell its characters stand in.
    QList<RowSpan> texts;

    /// The rows of each page, top to bottom, for pages of `pageRows` rows. A page ends at the
    /// lowest row between elements that fits and lies in no text (that row shows again at
    /// the top of the next page, so both pages show the line between the elements); where no
    /// such row fits, it ends between two text lines or below the last that fits; only a
    /// single text line taller than a page is cut through. A diagram that fits is one page.
    QList<RowSpan> Pages(int pageRows) const;

    /// The rows of a laid-out diagram: its elements' lower edges and the lines its texts are
    /// drawn in, in the diagram's coordinates.
    static DiagramRows Of(OT_STGROBJ& diagram);
};

}  // namespace kp
