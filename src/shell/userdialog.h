#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kp {

class Prompter;

/// "Kastenplaner-Benutzer": asks for the user name and whether to ask again at the next
/// start. It has no way to cancel: however it ends, the caller takes what it holds. Escape
/// does not end it either.
class TBenutzerDlg : public QDialog {
    Q_OBJECT

public:
    explicit TBenutzerDlg(QWidget* owner);

    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* InfoLabel = nullptr;
    QCheckBox* StartUpBox = nullptr;
    QPushButton* OKBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

/// Runs the dialog (through `prompter`) with `userName` and `startUpDlg` filled in and leaves in
/// them what the dialog holds at its end, the name cut to 40 characters.
void RunUserDialog(Prompter& prompter, QWidget* owner, QString& userName, bool& startUpDlg);

}  // namespace kp
