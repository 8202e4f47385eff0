#include "texts/minieditdialog.h"

namespace kp {

// Replaced by the mini editor dialog.
bool EditTextDialog(const QFont*, ColorValue, QByteArray&, bool) { return false; }

}  // namespace kp
