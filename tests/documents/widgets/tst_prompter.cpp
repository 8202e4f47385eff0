/*
 * Answers the dialogs of QtPrompter from zero timers and checks what they showed and returned.
 * Each timer is queued before the call that opens the dialog, fires inside the dialog's event loop
 * and finds it as the active modal widget. It copies what is to be checked into locals of the test
 * and ends the dialog with a click, a key, accept or reject. A timer fires once and does not look
 * again, so the locals keep their starting values if no dialog is up. The clipboard test alone
 * works without a dialog.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "documents/widgets/prompter.h"

using namespace kp;

namespace {

/// What the message box showed once it was up, and the button the test pressed.
struct BoxSeen {
    // Sorted by EndBoxLater, so it does not show the order of the buttons on the screen.
    QStringList captions;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

/// Waits for the modal message box, writes down what it shows and ends it: with the button
/// captioned `press`, or with Escape when `press` is empty.
void EndBoxLater(BoxSeen& seen, const QString& press) {
    // The box is described before it is ended, while its buttons are still there to be asked. seen
    // is held by reference and must outlive the call that opens the box; press is copied.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* b : buttons) seen.captions << b->text();
        // The order of the buttons depends on the platform's style. Sorting makes it fixed, with
        // "&" before the letters: "&Ja", "&Nein", "Abbrechen". Expected lists must be written in
        // that order.
        seen.captions.sort();
        // Escape goes to the box itself, which picks its own escape button; no caption is looked
        // up.
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : buttons)
            if (b->text() == press) QTest::mouseClick(b, Qt::LeftButton);
    });
}

}  // namespace

class TestPrompter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The header font is chosen in the program's own font dialog, with its colour; an
    // untouched font stays exactly as it was.
    void headerFontDialogIsTheProgramsOwn() {
        QtPrompter ask;
        QFont font(QStringLiteral("Arial"), 10);
        ColorValue color = clBlack;
        QStringList colours;
        QTimer::singleShot(0, [&colours] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            // The colour list is recognised by its entry "Schwarz", so other combo boxes in the
            // dialog, which have no such entry, are left alone.
            for (QComboBox* box : dialog->findChildren<QComboBox*>())
                if (box->findText(QStringLiteral("Schwarz")) >= 0) {
                    for (int i = 0; i < box->count(); ++i) colours << box->itemText(i);
                    // Only the colour is changed. The test can then tell that the new colour comes
                    // back while the font stays equal to the one handed in.
                    box->setCurrentIndex(box->findText(QStringLiteral("Rot")));
                }
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
        });
        QVERIFY(ask.ChooseHeaderFont(nullptr, font, color));
        QVERIFY(colours.contains(QStringLiteral("Rot")));
        QCOMPARE(color, Rgb(255, 0, 0));
        QCOMPARE(font, QFont(QStringLiteral("Arial"), 10));
        QCOMPARE(font.family(), QStringLiteral("Arial"));
    }

    // The printer set-up is the choice of a printer and its options: a print dialog that
    // only keeps the choice, and prints nothing.
    void printerSetUpChoosesThePrinterWithoutPrinting() {
        QtPrompter ask;
        QTemporaryDir dir;
        QPrinter printer;
        const QString file = dir.filePath(QStringLiteral("nie.pdf"));
        // A name ending in .pdf switches QPrinter to PDF output. Anything printed would therefore
        // leave this file behind, and the test checks that it does not exist.
        printer.setOutputFileName(file);
        QString title;
        QString okCaption;
        bool printerChoice = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            printerChoice = !dialog->findChildren<QComboBox*>().isEmpty();
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!buttons) return;
            // The button is fetched by its role and its caption noted, so a wrong caption fails
            // the comparison instead of keeping the dialog open.
            okCaption = buttons->button(QDialogButtonBox::Ok)->text();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(ask.SetUpPrinter(printer, nullptr));
        QCOMPARE(title, QStringLiteral("Druckerinstallation"));
        QCOMPARE(okCaption, QStringLiteral("OK"));
        QVERIFY(printerChoice);
        QVERIFY(!QFile::exists(file));
        // Cancelled, it says so.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(!ask.SetUpPrinter(printer, nullptr));
    }

    // A picture export's choices are options below the name in the file dialog, preset as
    // asked; what is set there comes back with the name.
    void exportDialogShowsItsOptionsBelowTheName() {
        QtPrompter ask;
        QTemporaryDir dir;
        // The last member lists the options, each with the label shown and its choices. The order
        // here is also the order of the indices in chosen.
        const PictureDialog dialog{
            QStringLiteral("Als PNG-Datei exportieren"),
            {QStringLiteral("PNG-Bild [*.PNG] (*.png)"), QStringLiteral("Alle Files [*.*] (*)")},
            QStringLiteral("png"),
            {{QStringLiteral("&Größe:"), {QStringLiteral("100 %"), QStringLiteral("200 %")}},
             {QStringLiteral("&Hintergrund:"),
              {QStringLiteral("weiß"), QStringLiteral("durchsichtig")}}}};
        QString name = dir.filePath(QStringLiteral("bild.png"));
        int filter = 0;
        // One index for each option: 1 presets "200 %" for the size and 0 presets "weiß" for the
        // background. The step moves only the background to index 1, so {1, 1} must come back.
        QList<int> chosen{1, 0};
        QStringList labels;
        QStringList presets;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // A label is tied to its choices by its buddy. The cast gives null for a label
                // without a buddy or with a buddy of another kind, and such labels are passed
                // over.
                auto* items = qobject_cast<QComboBox*>(label->buddy());
                // Qt's own labels name no choice of ours.
                if (!items || !label->text().startsWith(QLatin1Char('&'))) continue;
                labels << label->text();
                presets << items->currentText();
                if (items->findText(QStringLiteral("durchsichtig")) >= 0) items->setCurrentIndex(1);
            }
            // Return confirms the dialog with the name it was opened with, so name must come back
            // unchanged, without a second extension.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(ask.SaveExportAs(nullptr, dialog, name, filter, chosen));
        // The order of findChildren follows the widget tree, not the order of the options, so
        // labels and presets are sorted before they are compared.
        labels.sort();
        QCOMPARE(labels, (QStringList{QStringLiteral("&Größe:"), QStringLiteral("&Hintergrund:")}));
        presets.sort();
        QCOMPARE(presets, (QStringList{QStringLiteral("200 %"), QStringLiteral("weiß")}));
        QCOMPARE(chosen, (QList<int>{1, 1}));
        QCOMPARE(name, dir.filePath(QStringLiteral("bild.png")));
        QCOMPARE(filter, 0);
    }

    // Opens the print dialog and the printer set-up one after the other and compares the printers
    // they list. Both are rejected, so neither prints nor keeps a choice.
    void printerSetUpListsThePrintersPrintingOffers() {
        // The printers each dialog offers, by the entries of its printer list.
        auto offered = [](QStringList& into) {
            // Serves one dialog only, so it has to be queued anew before each call. The list is
            // filled by reference and read after the dialog has closed.
            QTimer::singleShot(0, [&into] {
                auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                if (printers)
                    for (int i = 0; i < printers->count(); ++i) into << printers->itemText(i);
                dialog->reject();
            });
        };
        QtPrompter ask;
        QPrinter printer;
        QStringList printing;
        offered(printing);
        bool fit = false;
        ask.Print(printer, nullptr, fit, 1, QString());
        QStringList setUp;
        offered(setUp);
        ask.SetUpPrinter(printer, nullptr);
        // Two empty lists would be equal as well, so the first must have entries before the
        // comparison means anything.
        QVERIFY(!printing.isEmpty());
        QCOMPARE(setUp, printing);
    }

    // An empty press stands for Escape, which must answer Cancel when the box has that button. The
    // flags travel through the table as int and are turned back into StandardButtons for the call.
    void messageBoxSpeaksGerman_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("answer");
        const int question = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        // Written in sorted order, as EndBoxLater leaves the captions.
        const QStringList all = {QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                 QStringLiteral("Abbrechen")};
        QTest::newRow("yes") << question << QStringLiteral("&Ja") << all << int(QMessageBox::Yes);
        QTest::newRow("no") << question << QStringLiteral("&Nein") << all << int(QMessageBox::No);
        QTest::newRow("escape cancels") << question << QString() << all << int(QMessageBox::Cancel);
        QTest::newRow("ok only") << int(QMessageBox::Ok) << QStringLiteral("OK")
                                 << QStringList{QStringLiteral("OK")} << int(QMessageBox::Ok);
    }
    void messageBoxSpeaksGerman() {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(QStringList, captions);
        QFETCH(int, answer);
        QtPrompter prompter;
        BoxSeen seen;
        EndBoxLater(seen, press);
        const QMessageBox::StandardButton got =
            prompter.Message(nullptr, QMessageBox::Question, QStringLiteral("Bestätigen"),
                             QStringLiteral("Wirklich?"), QMessageBox::StandardButtons(buttons));
        QCOMPARE(seen.captions, captions);
        QCOMPARE(seen.title, QStringLiteral("Bestätigen"));
        QCOMPARE(seen.text, QStringLiteral("Wirklich?"));
        QCOMPARE(int(got), answer);
    }

    void errorBoxCarriesTheProgramsName() {
        QtPrompter prompter;
        BoxSeen seen;
        EndBoxLater(seen, QStringLiteral("OK"));
        prompter.ShowError(nullptr, QStringLiteral("Kann Datei x nicht erstellen."));
        QCOMPARE(seen.title, ApplicationTitle());
        // The comparison above would also hold for two empty titles, so the title is checked for
        // text as well.
        QVERIFY(!seen.title.isEmpty());
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.text, QStringLiteral("Kann Datei x nicht erstellen."));
        QCOMPARE(seen.captions, QStringList{QStringLiteral("OK")});
    }

    // In the second row the asking widget is hidden and has no parent, so its own position says
    // nothing about the program's window. The box must be centred over the main window all the
    // same.
    void messageBoxStandsOverTheProgramsWindow_data() {
        QTest::addColumn<bool>("askerShown");
        QTest::newRow("asked by a shown window") << true;
        QTest::newRow("asked by a window not shown yet") << false;
    }
    void messageBoxStandsOverTheProgramsWindow() {
        QFETCH(bool, askerShown);
        QMainWindow main;
        main.setGeometry(400, 300, 640, 480);
        // Ownership differs between the rows: setCentralWidget hands the widget to main, which
        // deletes it. Otherwise it stays with the test, which deletes it after the box has closed.
        auto* asker = new QWidget;
        if (askerShown) main.setCentralWidget(asker);
        main.show();
        // The window must be on the screen before the box opens, since its frame is what the
        // position of the box is measured against.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QApplication::setActiveWindow(&main);
        QRect shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Taken while the box is still open, including its frame, to match the frame of
                // the main window used below.
                shown = box->frameGeometry();
                box->accept();
            }
        });
        QtPrompter prompter;
        prompter.ShowError(asker, QStringLiteral("Kann Datei x nicht öffnen."));
        if (!askerShown) delete asker;
        QVERIFY(!shown.isEmpty());
        // The distance is the sum of both offsets without their signs: 12 across and -20 down make
        // 32 and pass, 25 and 15 make 40 and fail. The margin leaves room for rounding and window
        // frames.
        const QPoint offset = shown.center() - main.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() < 40,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void messageBoxIsWideEnoughForItsTitle() {
        // A long title over the very short text "Ja.", so the text alone would not make the box
        // wide enough.
        const QString title =
            QStringLiteral("Ovra Kastenplaner – Benutzername für die Fußzeile eingeben");
        int width = 0;
        QTimer::singleShot(0, [&width] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                box->accept();
            }
        });
        QtPrompter prompter;
        prompter.Message(nullptr, QMessageBox::Information, title, QStringLiteral("Ja."),
                         QMessageBox::Ok);
        // The title, and beside it the frame's icon and buttons, each about a line high.
        const QFontMetrics metrics(QApplication::font());
        // With a title 400 pixels wide and a line height of 16, for example, the box must be at
        // least 400 + 4 * 16 = 464 pixels wide.
        QVERIFY2(width >= metrics.horizontalAdvance(title) + 4 * metrics.height(),
                 qPrintable(QString::number(width)));
    }

    void ownDialogsAreWideEnoughForTheirTitles() {
        // The dialog has no content that would ask for this width, so it has to come from the
        // title.
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Ovra Kastenplaner – Benutzer und Startdialog"));
        int width = 0;
        QTimer::singleShot(0, [&] {
            // Read inside the event loop, when the dialog has the width it is shown with.
            width = dialog.width();
            dialog.accept();
        });
        QtPrompter prompter;
        prompter.Run(dialog);
        const QFontMetrics metrics(QApplication::font());
        QVERIFY(width >= metrics.horizontalAdvance(dialog.windowTitle()) + 4 * metrics.height());
    }

    void clipboardTakesTheData() {
        QtPrompter prompter;
        // Not deleted here, because QClipboard takes ownership of the mime data set on it.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/x-wmf"), QByteArrayLiteral("\xD7\xCD\xC6\x9A"));
        QVERIFY(prompter.PlaceOnClipboard(data));
        // Only the presence of the format is checked; the bytes are not read back.
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-wmf")));
    }
};

QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
