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
    Program,
};

QIcon GlyphIcon(Glyph glyph);

/// A button of a button bar: 25 x 25 pixels, flat until the pointer is over it, the glyph at
/// 20 x 20, never taking the focus, with its hint (see SetHint).
QToolButton* BarButton(QWidget* parent, Glyph glyph, const QString& hint);

}  // namespace kp
