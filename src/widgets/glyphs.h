#pragma once

#include <QIcon>

namespace kp {

/// The pictures of the program's buttons, drawn by the program itself.
enum class Glyph {
    NewDocument,
    OpenDocument,
    Exit,
    Save,
    ExportPicture,
    Cut,
    Copy,
    Paste,
    Font,
    Program,
};

QIcon GlyphIcon(Glyph glyph);

}  // namespace kp
