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
    Program,  ///< the program's icon (ProgramIcon)
};

QIcon GlyphIcon(Glyph glyph);

/// The sizes in pixels of the program's icon as the resources hold it, one picture each.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

/// The program's icon, the same picture as the one installed for the desktop's menu: the
/// window icon of every window of the program.
QIcon ProgramIcon();

}  // namespace kp
