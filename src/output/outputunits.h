#pragma once

#include <QFont>

namespace kp {

/// The logical pixels per inch of the screen: the unit of every diagram coordinate, and what a
/// printed page or an exported picture scales from (96 on a usual display).
int ScreenPpi();

/// The height of the font's characters in logical units of `unitsPerInch` to the inch: its pixel
/// size, or its point size turned into such units (rounded as the platform rounds, halves up).
int FontHeightInUnits(const QFont& font, int unitsPerInch);

/// The font sized in those units, so that a surface scaled from them to its own resolution
/// shows it at its nominal size; kerning off, as texts are measured without it.
QFont FontInUnits(const QFont& font, int unitsPerInch);

}  // namespace kp
