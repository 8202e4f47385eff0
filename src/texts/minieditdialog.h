#pragma once

#include <QByteArray>
#include <QFont>

#include "platform/colorvalue.h"

namespace kp {

/// Edits an element text in the mini editor, shown modally near the mouse pointer in the
/// element's font. `text` is code page 1252 (CR LF between lines). Returns true when the user
/// confirmed a changed text; `text` then holds it (empty for no text). Otherwise `text` stays.
/// `typed`: the edit was started by typing `text` (one character), so the caret stands behind
/// it and OK takes it over even without further changes.
bool EditTextDialog(const QFont* font, ColorValue fontColor, QByteArray& text, bool typed);

}  // namespace kp
