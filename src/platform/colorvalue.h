#pragma once

#include <QColor>

#include "core/colorvalue.h"

namespace kp {

/// Turns a colour value into the colour to draw with; system colours come from the
/// application's palette at the moment of the call.
QColor ResolveColor(ColorValue value);

/// The colour value of an RGB colour (alpha is dropped).
ColorValue ToColorValue(const QColor& color);

}  // namespace kp
