#pragma once

#include <QPixmap>
#include <QRect>

#include "core/elementkinds.h"

class QPainter;

namespace kp {

/// The pictures of the element kinds, all drawn here so the cursors, the tool box and the
/// clipboard indicator show the same shapes: statement, subroutine call (bars inside both
/// sides), two-way branch, multi-way branch, case branch, repeat loop (L of bars), while loop
/// (bars at the top and the left).

/// The picture of "several stacked elements", what the paste mode inserts.
constexpr int kPastePicture = 100;

/// Draws `glyph` into `area`. In `mono` only black lines on white are used (for two-colour
/// cursors); otherwise the bars are grey.
void DrawGlyph(QPainter& painter, const QRect& area, KindGlyph glyph, bool mono);
/// Draws the picture of element `kind` (1..7: the glyph of its row in the table of kinds; or
/// kPastePicture) into `area`, as DrawGlyph does.
void DrawElementPicture(QPainter& painter, const QRect& area, int kind, bool mono);

/// The 32 x 32 picture of element `kind` 1..7 for the clipboard indicator; a null pixmap for
/// 0 (the empty picture) and any other number.
QPixmap ElementPicture(int kind);

}  // namespace kp
