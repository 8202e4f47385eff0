/*
 * Runs dialogs through a replaceable function and supplies an error box title that falls back to a
 * fixed text when the application is unnamed.
 */
#include "widgets/modaldialog.h"

#include <QCoreApplication>
#include <QDialog>

namespace kp {

std::function<int(QDialog&)> RunModalDialog = [](QDialog& dialog) { return dialog.exec(); };

int ExecModal(QDialog& dialog) {
    return RunModalDialog ? RunModalDialog(dialog) : int(QDialog::Rejected);
}

QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Ovra Kastenplaner") : name;
}

}  // namespace kp
