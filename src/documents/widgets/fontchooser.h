#pragma once

#include <QFont>

#include "platform/colorvalue.h"

class QWidget;

namespace kp {

/// The font dialog of the program: family, style, size, the effects underline and
/// strike-out, and the colour, chosen from the sixteen basic colours. Starts with `font` and
/// `color`; on OK both hold the choice and the answer is true.
bool ChooseFontAndColor(QWidget* parent, QFont& font, ColorValue& color);

}  // namespace kp
