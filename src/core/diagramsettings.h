#pragma once

#include "core/colorvalue.h"

namespace kp {

/// The look of one diagram. Always copied as a whole; the main window keeps the defaults,
/// each document window, each root and the colours dialog a copy of their own.
struct DiagramSettings {
    bool Transparent = true;             ///< no title-frame fill, no root font colour; blocks white
    ColorValue Titelrahmen = clBtnFace;  ///< title frame (root brush)
    ColorValue Hintergrund = clWhite;    ///< background of every block
    ColorValue Stift = clBlack;          ///< lines of unselected elements
    ColorValue Text = clBlack;           ///< text colour (root font, document font)
    ColorValue SelStift = clAqua;        ///< lines and text of a selected element
    ColorValue SelHintergrund = clFuchsia;  ///< background of a selected element

    /// These settings with what a file keeps of a diagram's look in place of their own:
    /// everything but the text colour, which is the document's.
    DiagramSettings WithStored(const DiagramSettings& stored) const {
        DiagramSettings s = stored;
        s.Text = Text;
        return s;
    }

    friend bool operator==(const DiagramSettings&, const DiagramSettings&) = default;
};

}  // namespace kp
