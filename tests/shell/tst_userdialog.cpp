/*
 * Drives the user name dialog and the about box as real widgets and checks what they show and hand
 * back. The tests that go through RunUserDialog pass it a ModalStub, whose callback gets the shown
 * dialog, types and clicks in it and ends it; the outcome is then read from the caller's name and
 * ask variables. The layout and about box tests build their widgets directly and need no prompter.
 * Checks of focus and key input rely on an exposed window, so showing comes first.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "documents/internalclipboard.h"
#include "elements/classregistry.h"
#include "shell/aboutbox.h"
#include "shell/userdialog.h"
#include "shell/username.h"
#include "support/scriptedprompter.h"

using namespace kp;

namespace {

/// Runs the shell's dialogs shown, with `drive` acting on the shown dialog in place of the
/// user; the dialog's result is how `drive` ended it.
struct ModalStub : test::ScriptedPrompter {
    // Hides the base member of the same name: a test sets only the action, while the base's
    // callback wraps it in showing and hiding. That callback holds `this`, so a stub has to stay
    // where it was built.
    std::function<void(QDialog&)> drive;
    ModalStub() {
        // A window that is never exposed gives -1 before `drive` is called, so checks inside the
        // test's callback do not run then. A dialog that `drive` leaves open is hidden here all
        // the same.
        ScriptedPrompter::drive = [this](QDialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog)) return -1;
            dialog.activateWindow();
            if (drive) drive(dialog);
            const int result = dialog.result();
            dialog.hide();
            return result;
        };
    }
};

}  // namespace

class TestUserDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once before the first test, so the registry is filled for all of them.
    void initTestCase() { RegisterStandardElements(); }

    void userNameIsCutTo40Characters() {
        ModalStub stub;
        // Five characters more than are kept: of the 45 typed, left(40) is expected back. The test
        // does not tell whether the field or RunUserDialog does the cutting.
        const QString typed = QString(45, QLatin1Char('n'));
        stub.drive = [&](QDialog& d) {
            // The cast is unchecked and relies on RunUserDialog running a TBenutzerDlg.
            auto& dlg = static_cast<TBenutzerDlg&>(d);
            QCOMPARE(QApplication::focusWidget(), dlg.NameEdit);
            QCOMPARE(dlg.NameEdit->text(), QStringLiteral("Alt"));
            QVERIFY(dlg.StartUpBox->isChecked());
            dlg.NameEdit->clear();
            QTest::keyClicks(dlg.NameEdit, typed);
            QTest::keyClick(dlg.NameEdit, Qt::Key_Return);
        };
        QString name = QStringLiteral("Alt");
        bool ask = true;
        RunUserDialog(stub, nullptr, name, ask);
        QCOMPARE(name, typed.left(40));
        QVERIFY(ask);
    }

    void everyWayOutKeepsWhatWasEntered_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK button") << "OK";
        QTest::newRow("close box") << "close";
        QTest::newRow("Return") << "Return";
    }
    void everyWayOutKeepsWhatWasEntered() {
        QFETCH(QString, how);
        ModalStub stub;
        // Starts as true so that the check after the run also fails when the callback was never
        // reached.
        bool endedByEscape = true;
        stub.drive = [&](QDialog& d) {
            auto& dlg = static_cast<TBenutzerDlg&>(d);
            QTest::keyClicks(dlg.NameEdit, QStringLiteral("Vuvod"));
            // The box starts ticked because `ask` is true, so this one click must bring `ask` back
            // as false.
            QTest::mouseClick(dlg.StartUpBox, Qt::LeftButton);
            // Escape has no cancel button to press.
            QTest::keyClick(dlg.NameEdit, Qt::Key_Escape);
            // Noted before the real way out is tried, since afterwards the dialog is hidden in
            // every case.
            endedByEscape = !dlg.isVisible();
            if (how == QLatin1String("OK"))
                QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
            else if (how == QLatin1String("close"))
                dlg.close();
            else
                QTest::keyClick(dlg.NameEdit, Qt::Key_Return);
            QVERIFY(dlg.isHidden());
        };
        QString name;
        bool ask = true;
        RunUserDialog(stub, nullptr, name, ask);
        QVERIFY(!endedByEscape);
        QCOMPARE(name, QStringLiteral("Vuvod"));
        QVERIFY(!ask);
    }

    void userDialogLayout() {
        // Never shown: sizes, positions and texts must already be right after construction.
        TBenutzerDlg dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Kastenplaner-Benutzer"));
        QCOMPARE(dlg.size(), QSize(224, 156));
        QCOMPARE(dlg.NameLabel->text(), QStringLiteral("Benutzername eingeben:"));
        QCOMPARE(dlg.NameEdit->geometry(), QRect(14, 30, 195, 17));
        QCOMPARE(dlg.InfoLabel->text(),
                 QStringLiteral(
                     "Der Benutzername wird z.B. auf dem Ausdruck in der Fusszeile verwendet"));
        QVERIFY(dlg.InfoLabel->wordWrap());
        QCOMPARE(dlg.StartUpBox->text(), QStringLiteral("Dialog beim Start anzeigen"));
        QCOMPARE(dlg.OKBtn->geometry(), QRect(85, 122, 53, 27));
    }

    void applicationUserNameKeeps40Characters() {
        SetUserName(QString(50, QLatin1Char('x')));
        QCOMPARE(UserName(), QString(40, QLatin1Char('x')));
        // A character made of two code units is not split at the cut.
        SetUserName(QString(39, QLatin1Char('x')) + QStringLiteral("\U0001F600") +
                    QStringLiteral("yz"));
        // The emoji takes code units 40 and 41. A cut after 40 would leave half of it, so the
        // whole character goes and 39 remain.
        QCOMPARE(UserName(), QString(39, QLatin1Char('x')));
        // Also leaves the application-wide name empty for the tests that follow.
        SetUserName(QString());
        QCOMPARE(UserName(), QString());
    }

    void aboutBoxShowsNameVersionAndDate() {
        TAboutBox box(nullptr);
        box.VVersion->setText(QStringLiteral("97.05"));
        box.VDate->setText(QStringLiteral("22.3.98"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("Infos"));
        QCOMPARE(box.size(), QSize(351, 234));
        QCOMPARE(box.ProductName->text(), QStringLiteral("Ovra - Kastenplaner"));
        QCOMPARE(box.VersionCaption->text(), QStringLiteral("Version : "));
        QCOMPARE(box.VVersion->pos(), QPoint(128, 32));
        QVERIFY(box.ProductName->font().underline());
        QCOMPARE(box.ProductName->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(QApplication::focusWidget(), box.OKButton);
        // The date ends inside the panel, its full text shown.
        QVERIFY(box.VDate->geometry().right() < box.Panel1->width() - 1);
        QVERIFY(box.VDate->width() >= box.VDate->sizeHint().width());
        // Sent to the box and not to its button, so the dialog's own handling of Return has to
        // accept it.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void doubleClickOnTheDateShowsTheInternalClipboard() {
        // The box is not handed the clipboard and has to find it by itself. Declared first, the
        // clipboard is also destroyed after the box.
        TSTGRCLIPBOARD clipboard;
        TAboutBox box(nullptr);
        box.VDate->setText(QStringLiteral("22.3.98"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(clipboard.isHidden());
        QTest::mouseDClick(box.VDate, Qt::LeftButton);
        QVERIFY(clipboard.isVisible());
        QCOMPARE(clipboard.windowTitle(), QStringLiteral("Vodo-Clipboard"));
        QVERIFY(box.isVisible());
        // Activation arrives through the event loop, so the check is repeated until the box is the
        // active window, even though the clipboard window has just appeared.
        QTRY_COMPARE(QApplication::activeWindow(), &box);
    }

    void doubleClickWithoutClipboardDoesNoHarm() {
        TAboutBox box(nullptr);
        box.show();
        QTest::mouseDClick(box.VDate, Qt::LeftButton);
        QVERIFY(box.isVisible());
    }
};

// Supplies main() with the application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestUserDialog)
#include "tst_userdialog.moc"
