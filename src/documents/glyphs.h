#pragma once

#include <QIcon>
#include <QPixmap>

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

/// The 32 x 32 picture of an element kind (1 to 7) as the clipboard indicator shows it; an
/// empty picture for any other number.
QPixmap ElementKindPicture(int kind);

}  // namespace kp
