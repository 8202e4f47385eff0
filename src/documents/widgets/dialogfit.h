#pragma once

class QDialog;
class QWidget;

namespace kp {

/// The window a dialog of `parent` stands over: the parent's own window while it is shown,
/// else the active window, else the first shown main window of the program; none when no
/// window is shown.
QWidget* DialogOwnerFor(QWidget* parent);

/// Makes `dialog` at least as wide as its title needs in the title bar (with room for the
/// frame's buttons), so the window system does not cut the title short.
void FitTitle(QDialog& dialog);

}  // namespace kp
