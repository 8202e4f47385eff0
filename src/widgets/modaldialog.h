#pragma once

#include <functional>

class QDialog;
class QString;

namespace kp {

/// Runs a dialog of the shell (colours, user name, About box, message boxes) modally and
/// returns its result code. Replaceable, so that a test can look at the dialog, fill it in
/// and end it without a message loop of the dialog's own.
extern std::function<int(QDialog& dialog)> RunModalDialog;

/// Runs the dialog through RunModalDialog; Rejected when none is set.
int ExecModal(QDialog& dialog);

/// The title of the program's error boxes: the application's name.
QString ApplicationTitle();

}  // namespace kp
