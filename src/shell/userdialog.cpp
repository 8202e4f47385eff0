/*
 * Shows a small fixed dialog holding a user name and a start-up check box, then hands both back to
 * the caller. RunUserDialog fills the widgets, lets the prompter run the dialog and reads them
 * afterwards without looking at a result. Both values therefore pass in and out through its
 * reference parameters.
 */
#include "shell/userdialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "documents/widgets/prompter.h"
#include "shell/username.h"

namespace kp {

TBenutzerDlg::TBenutzerDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Kastenplaner-Benutzer"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    // The widgets below are placed by fixed coordinates, so the size must not change.
    setFixedSize(224, 156);
    QFont font = this->font();
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(6, 8, 211, 107);

    NameLabel = new QLabel(QStringLiteral("Benutzername eingeben:"), this);
    NameLabel->move(12, 14);
    NameLabel->adjustSize();

    NameEdit = new QLineEdit(this);
    NameEdit->setGeometry(14, 30, 195, 17);
    NameLabel->setBuddy(NameEdit);

    InfoLabel = new QLabel(
        QStringLiteral("Der Benutzername wird z.B. auf dem Ausdruck in der Fusszeile verwendet"),
        this);
    QFont italic(QStringLiteral("Arial"));
    italic.setPixelSize(11);
    italic.setItalic(true);
    InfoLabel->setFont(italic);
    InfoLabel->setWordWrap(true);
    InfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    InfoLabel->setGeometry(14, 52, 195, 35);

    StartUpBox = new QCheckBox(QStringLiteral("Dialog beim Start anzeigen"), this);
    StartUpBox->move(14, 90);
    StartUpBox->adjustSize();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(85, 122, 53, 27);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    NameEdit->setFocus();
}

void TBenutzerDlg::keyPressEvent(QKeyEvent* event) {
    // Without a cancel button Escape has nothing to do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // Escape with a modifier and the other keys go on to QDialog, so Return still presses the
    // default button.
    QDialog::keyPressEvent(event);
}

void TBenutzerDlg::showEvent(QShowEvent* event) {
    // Centres the dialog in the space left by task bars: with 1920 by 1040 free from (0, 0) the
    // centre is (959, 519), the dialog's own is (111, 77), and it moves to (848, 442). Without a
    // screen it stays where it is.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    NameEdit->setFocus();
}

void RunUserDialog(Prompter& prompter, QWidget* owner, QString& userName, bool& startUpDlg) {
    TBenutzerDlg dialog(owner);
    dialog.NameEdit->setText(userName);
    dialog.StartUpBox->setChecked(startUpDlg);
    // The dialog lives on the stack beyond the run, so its widgets can still be read below.
    prompter.Run(dialog);
    // OK, Return and the close box all end it the same way.
    userName = CutToUserNameLength(dialog.NameEdit->text());
    startUpDlg = dialog.StartUpBox->isChecked();
}

}  // namespace kp
