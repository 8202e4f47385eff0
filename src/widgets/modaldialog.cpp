#include "widgets/modaldialog.h"

#include <QDialog>

namespace kp {

std::function<int(QDialog&)> RunModalDialog = [](QDialog& dialog) { return dialog.exec(); };

int ExecModal(QDialog& dialog) {
    return RunModalDialog ? RunModalDialog(dialog) : int(QDialog::Rejected);
}

}  // namespace kp
