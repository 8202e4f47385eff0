/*
 * Opens the print dialog and the print preview and answers them from inside their own event loops.
 * A test first queues a step with WhenShown and then makes the PrintChoices call, which returns
 * only after the dialog has closed, so the order cannot be turned round. The step reads or changes
 * the controls and ends the dialog. Afterwards the test compares the return value, the fit flag it
 * passed by reference and the locals filled in by the step.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "documents/widgets/printchoices.h"

using namespace kp;

namespace {

/// Runs `step` on the first top-level widget of type T once it is shown.
template <typename T>
void WhenShown(const std::function<void(T&)>& step) {
    // The step is copied into the timer, because WhenShown returns long before the timer fires.
    // Locals that the step captures by reference must live until the dialog has closed.
    QTimer::singleShot(0, [step] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                step(*d);
                return;
            }
        // No visible widget of type T yet: the search is queued again for the next round of the
        // event loop.
        WhenShown<T>(step);
    });
}

}  // namespace

// The tests share dir_ for their output paths; the directory is removed together with the test
// object.
class TestPrintChoices : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    // A click turns the preset round: "on, unticked" starts with true and must come back false,
    // while "on, left" must stay true.
    void printDialogOffersShrinkingOntoOnePage_data() {
        QTest::addColumn<bool>("preset");
        QTest::addColumn<bool>("click");
        QTest::newRow("off, ticked") << false << true;
        QTest::newRow("on, left") << true << false;
        QTest::newRow("on, unticked") << true << true;
    }
    void printDialogOffersShrinkingOntoOnePage() {
        QFETCH(bool, preset);
        QFETCH(bool, click);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir_.filePath(QStringLiteral("x.pdf")));
        // Starts as the opposite of the preset, so the comparison below fails if the step never
        // read the box.
        bool seenPreset = !preset;
        WhenShown<QPrintDialog>([&](QPrintDialog& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("FitOnOnePage"));
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Auf eine Seite verkleinern"));
            seenPreset = box->isChecked();
            // Clicks 5 pixels from the left edge, on the tick mark. The middle of a box stretched
            // wider than its caption would not react.
            if (click) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            d.accept();
        });
        bool fit = preset;
        QVERIFY(PrintChoices::RunPrintDialog(printer, nullptr, fit, 1));
        QCOMPARE(seenPreset, preset);
        QCOMPARE(fit, click ? !preset : preset);
    }

    // A from of 0 stands for a printer without a range. Otherwise both ends are cut to the page
    // count: 5 to 9 of 3 pages shows 3 to 3, and 2 to 9 of 7 pages shows 2 to 7.
    void printDialogOffersThePagesOfTheDiagram_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("shownFrom");
        QTest::addColumn<int>("shownTo");
        QTest::newRow("no range yet") << 0 << 0 << 7 << 0 << 0;
        QTest::newRow("a range within") << 2 << 3 << 7 << 2 << 3;
        QTest::newRow("an earlier range past the end") << 5 << 9 << 3 << 3 << 3;
        QTest::newRow("reaching past the end") << 2 << 9 << 7 << 2 << 7;
    }
    void printDialogOffersThePagesOfTheDiagram() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        QFETCH(int, shownFrom);
        QFETCH(int, shownTo);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir_.filePath(QStringLiteral("bereich.pdf")));
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        // The checks on the range sit inside the step, so this flag proves that they ran at all.
        bool seen = false;
        WhenShown<QPrintDialog>([&](QPrintDialog& d) {
            seen = true;
            QVERIFY(d.testOption(QAbstractPrintDialog::PrintPageRange));
            QCOMPARE(d.minPage(), 1);
            QCOMPARE(d.maxPage(), pages);
            QCOMPARE(d.fromPage(), shownFrom);
            QCOMPARE(d.toPage(), shownTo);
            d.accept();
        });
        bool fit = false;
        QVERIFY(PrintChoices::RunPrintDialog(printer, nullptr, fit, pages));
        QVERIFY(seen);
    }

    void printingIntoAFileProposesTheDiagramsName() {
        QPrinter printer;
        const QString proposal = dir_.filePath(QStringLiteral("bubble.pdf"));
        QString shown;
        WhenShown<QPrintDialog>([&](QPrintDialog& d) {
            auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers);
            // The last entry prints into a PDF file.
            printers->setCurrentIndex(printers->count() - 1);
            // If the field is not found, shown stays empty and the comparison with the proposal
            // fails.
            if (auto* field = d.findChild<QLineEdit*>(QStringLiteral("filename")))
                shown = field->text();
            d.reject();
        });
        bool fit = false;
        QVERIFY(!PrintChoices::RunPrintDialog(printer, nullptr, fit, 1, proposal));
        QCOMPARE(shown, proposal);
    }

    void cancelledPrintDialogKeepsTheChoice() {
        QPrinter printer;
        WhenShown<QPrintDialog>([](QPrintDialog& d) {
            // The tick is set before the dialog is rejected, so a choice written back despite the
            // cancel would turn fit to true.
            if (auto* box = d.findChild<QCheckBox*>(QStringLiteral("FitOnOnePage")))
                box->setChecked(true);
            d.reject();
        });
        bool fit = false;
        QVERIFY(!PrintChoices::RunPrintDialog(printer, nullptr, fit, 1));
        QVERIFY(!fit);
    }

    void previewPaintsAgainWhenTheChoiceChanges() {
        QPrinter printer;
        // Holds the flag handed to each painting in turn: the first must be the preset false, the
        // last the choice after the click.
        QList<bool> painted;
        WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            QAction* choice = d.findChild<QAction*>(QStringLiteral("FitOnOnePage"));
            QVERIFY(choice);
            QVERIFY(choice->isCheckable());
            QCOMPARE(choice->text(), QStringLiteral("Auf eine Seite verkleinern"));
            // Clicked like a user would, on its button in the tool bar.
            auto* bar = d.findChild<QToolBar*>();
            QWidget* button = bar->widgetForAction(choice);
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            // Lets a repaint that is still queued run before the dialog closes; otherwise the last
            // entry could still be the old choice.
            QTest::qWait(50);
            d.accept();
        });
        bool fit = false;
        PrintChoices::RunPrintPreview(printer, nullptr, fit,
                                      [&painted](QPrinter&, bool f) { painted << f; });
        QVERIFY(!painted.isEmpty());
        QCOMPARE(painted.first(), false);
        QCOMPARE(painted.last(), true);
        QVERIFY(fit);
    }
};

QTEST_MAIN(TestPrintChoices)
#include "tst_printchoices.moc"
