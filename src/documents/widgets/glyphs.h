#pragma once

#include <QIcon>

class QString;
class QToolButton;
class QWidget;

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
    Undo,
    Redo,
    Program,  ///< the program's icon (ProgramWindowIcon)
};

QIcon GlyphIcon(Glyph glyph);

/// The sizes in pixels of the program's icon as the resources hold it, one picture each.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

/// The program's icon, the same picture as the one installed for the desktop's menu: the
/// window icon of every window of the program.
QIcon ProgramWindowIcon();

/// A button of a button bar: 25 x 25 pixels, flat until the pointer is over it, the glyph at
/// 20 x 20, never taking the focus, with its hint (see SetHint).
QToolButton* BarButton(QWidget* parent, Glyph glyph, const QString& hint);

}  // namespace kp
