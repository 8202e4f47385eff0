#pragma once

#include <QFont>

#include "core/diagramdocument.h"
#include "core/documentrecord.h"

namespace kp {

class OT_OLDFREADER;

/// The font a new document's diagram starts with (Arial, 13 pixels).
QFont NewDiagramFont();
/// The font of the header and footer of a new document's printed pages (Arial, 10 points).
QFont NewHeaderFont();

/// The record of `font` drawn in `color`.
FontRecord FontRecordOf(const QFont& font, ColorValue color);
/// The same for a font that `asRead` was applied to: a height the font still has is written
/// back as it was read (a cell height stays a cell height).
FontRecord FontRecordOf(const QFont& font, ColorValue color, const FontRecord& asRead);
/// Gives `font` the record's name (unless empty), size, pitch and style.
void ApplyFontRecord(const FontRecord& record, QFont& font);

/// The height a font record gives `font`: its character height in pixels, negated.
qint32 FontHeightOf(const QFont& font);
/// The pixel size for a record's height: a character height is the pixel size, a cell height
/// is measured against the font's ascent and descent. 0 when the height leaves the size alone.
int PixelSizeForFontHeight(qint32 height, const QFont& font);

/// `base` with the style, name and size of an old file's font.
QFont OldFontOf(const OldFontRecord& record, const QFont& base);
/// The diagram font of an old file (a logical font description).
QFont ReadOldFont(OT_OLDFREADER& reader, const QFont& base);

}  // namespace kp
