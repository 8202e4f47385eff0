#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "core/diagramtree.h"

namespace kp::codegen {

/// The sizes a diagram is drawn with in LaTeX, in whole millimetres (struktex takes its
/// heights as integers). The window lays a diagram out and hands its sizes in; without them the
/// writer estimates from the texts alone.
struct TexSizes {
    /// The width of the diagram; 0 or less: estimated from the longest text line.
    int width = 0;
    /// The height of each element's own part: a statement's box, a loop's head or foot, a
    /// branch's triangle, a multi-way branch's triangle with its labels. A node without a
    /// height above 0 is estimated.
    QHash<const DiagramNode*, int> heights;
};

/// Writes a diagram for the struktex package: statements `\assign`, calls `\sub`, while loops
/// `\while`, repeat loops `\until`, two-way branches `\ifthenelse` with the split ratio and "J"
/// and "N", multi-way branches `\case` with `\switch` and the default branch on the right.
/// Every size is at least 1 mm, so LaTeX never sees a negative or empty picture.
class StruktexWriter {
public:
    /// A whole document for pdflatex: T1 fonts, UTF-8 input, struktex, no hyphenation.
    /// With `lines`, the element of each line of the result (null for the file's own lines).
    static QString Document(const DiagramTree& diagram, const TexSizes& sizes = {},
                            std::vector<const DiagramNode*>* lines = nullptr);
    /// Only the `struktogramm` environment, for `\input` into a document of one's own (which
    /// loads struktex itself).
    static QString Fragment(const DiagramTree& diagram, const TexSizes& sizes = {},
                            std::vector<const DiagramNode*>* lines = nullptr);

    /// A text for LaTeX's paragraph mode: the special characters as commands and the pairs
    /// that the T1 fonts would join into a ligature (`--`, `,,`, `<<`) kept apart, so the
    /// typeset text reads as written. Lines are not split here.
    static QString Escape(const QString& text);
};

}  // namespace kp::codegen
