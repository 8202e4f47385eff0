#pragma once

#include <QCursor>

#include "elements/insertmodes.h"

namespace kp {

/// Makes `mode` the mode in force (see `InsertMode`) and shows its cursor over every window of the
/// program; 0 (or any number without a cursor) brings back the normal pointer.
void SetInsertMode(int mode);

/// The cursor of a mode 100..107 (the normal arrow for any other number). Each is a 32 x 32
/// two-colour cursor with its hot spot at (1, 14), the tip of a bent arrow at the left edge,
/// and a small picture of what the mode inserts at the lower right.
QCursor InsertCursor(int mode);

}  // namespace kp
