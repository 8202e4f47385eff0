/*
 * Checks where the save dialog stands and what an OT_SAVEDLG holds after it has been confirmed,
 * cancelled or stopped by the question about overwriting. Each dialog test fills the structure
 * with DocumentSaveDialog, queues a step with WhenModal and then calls Execute, which blocks until
 * the step has ended the dialog. The results are read from the structure's own fields, so these
 * are compared after Execute has returned. The placement rule is also tested alone, as plain
 * arithmetic on sizes.
 */
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "documents/widgets/savedialog.h"

using namespace kp;

namespace {

// Captions and patterns alternate between the bars, so six parts make three filters. FilterIndex
// counts them from 1. The first two share the pattern *.stg and can be told apart only by caption
// or index.
const QString kFilter = QStringLiteral(
    "Struktogramme (*.stg)|*.stg|Struktogr. V00..02 (*.stg)|*.stg|Alle Dateien (*.*)|*.*");

/// Runs `act` on the modal dialog once it is up.
void WhenModal(const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // No modal dialog is up yet, so it looks again 10 ms later. act is copied each time,
            // since the earlier call has returned by then.
            QTimer::singleShot(10, [act] { WhenModal(act); });
            return;
        }
        act(modal);
    });
}

// The settings shared by the dialog tests. FileName and FilterIndex are left to the caller;
// without a FilterIndex the dialog must open on the first filter.
OT_SAVEDLG DocumentSaveDialog(const QString& dir) {
    OT_SAVEDLG d;
    d.Title = QStringLiteral("Struktogramm speichern");
    d.Filter = kFilter;
    d.DefaultExt = QStringLiteral("stg");
    d.OverwritePrompt = true;
    d.HideReadOnly = true;
    d.PathMustExist = true;
    d.InitialDir = dir;
    return d;
}

}  // namespace

class TestSaveDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
    void confirmedNameAndFilter_data();
    void confirmedNameAndFilter();
    void cancelLeavesEverythingAsItWas();
    void asksBeforeOverwriting();
};

// Half of the spare width goes to the left and a third of the spare height above: (640 - 420) / 2
// = 110 and (480 - 300) / 3 = 60. Remainders are cut toward zero for a negative rest too: (640 -
// 701) / 2 gives -30, and (480 - 482) / 3 gives 0.
void TestSaveDialog::placement_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("640 x 480") << QSize(640, 480) << QSize(420, 300) << QPoint(110, 60);
    QTest::newRow("odd remainders cut") << QSize(641, 482) << QSize(420, 300) << QPoint(110, 60);
    QTest::newRow("larger than the screen, toward zero")
        << QSize(640, 480) << QSize(701, 482) << QPoint(-30, 0);
}

void TestSaveDialog::placement() {
    QFETCH(QSize, screen);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, at);
    QCOMPARE(OT_SAVEDLG::PlacementOnScreen(screen, dialog), at);
}

// A bare name gets the extension stg under the first two filters. Under the third the typed
// "plan.txt" stays as it is, and ExtensionDiffers reports that it is not the default.
void TestSaveDialog::confirmedNameAndFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("extensionDiffers");
    QTest::newRow("current format") << "plan" << 1 << "plan.stg" << false;
    QTest::newRow("earlier format") << "plan" << 2 << "plan.stg" << false;
    QTest::newRow("own extension") << "plan.txt" << 3 << "plan.txt" << true;
}

void TestSaveDialog::confirmedNameAndFilter() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, chosen);
    QFETCH(bool, extensionDiffers);
    QTemporaryDir dir;
    OT_SAVEDLG d = DocumentSaveDialog(dir.path());
    d.FileName = dir.filePath(QStringLiteral("preset.stg"));
    QString title;
    QStringList filters;
    QString presetFilter;
    QPoint position;
    QPoint expected;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // Read before the step picks a filter of its own, so it shows what the dialog opened with.
        presetFilter = dialog->selectedNameFilter();
        position = dialog->frameGeometry().topLeft();
        const QRect screen = dialog->screen()->geometry();
        // Worked out here because the size of the dialog with its frame is known only while it is
        // shown. The screen's corner is added, as PlacementOnScreen knows only sizes.
        expected = screen.topLeft() +
                   OT_SAVEDLG::PlacementOnScreen(screen.size(), dialog->frameGeometry().size());
        // The table counts filters from 1, the list from 0.
        dialog->selectNameFilter(filters.value(filter - 1));
        dialog->selectFile(typed);
        // accept is protected in QFileDialog but public in QDialog; the call through the base is
        // virtual and still reaches the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();  // runs the file dialog's checks
    });
    QVERIFY(d.Execute());
    QCOMPARE(title, QStringLiteral("Struktogramm speichern"));
    QCOMPARE(filters, (QStringList{QStringLiteral("Struktogramme (*.stg)"),
                                   QStringLiteral("Struktogr. V00..02 (*.stg)"),
                                   QStringLiteral("Alle Dateien (*.*)")}));
    QCOMPARE(presetFilter, QStringLiteral("Struktogramme (*.stg)"));
    QCOMPARE(position, expected);
    QCOMPARE(d.FileName, dir.filePath(chosen));
    QCOMPARE(d.FilterIndex, filter);
    QCOMPARE(d.ExtensionDiffers, extensionDiffers);
}

void TestSaveDialog::cancelLeavesEverythingAsItWas() {
    QTemporaryDir dir;
    OT_SAVEDLG d = DocumentSaveDialog(dir.path());
    d.FileName = dir.filePath(QStringLiteral("preset.stg"));
    d.FilterIndex = 2;
    QString presetFilter;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        presetFilter = dialog->selectedNameFilter();
        // Filter and name are both changed before the dialog is rejected, so anything written back
        // on cancel would show in the fields compared below.
        dialog->selectNameFilter(dialog->nameFilters().value(0));
        dialog->selectFile(QStringLiteral("other"));
        dialog->reject();
    });
    QVERIFY(!d.Execute());
    QCOMPARE(presetFilter, QStringLiteral("Struktogr. V00..02 (*.stg)"));
    QCOMPARE(d.FileName, dir.filePath(QStringLiteral("preset.stg")));
    QCOMPARE(d.FilterIndex, 2);
}

void TestSaveDialog::asksBeforeOverwriting() {
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("plan.stg")));
    // Opening for writing creates the file, empty, which is enough to raise the question.
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    OT_SAVEDLG d = DocumentSaveDialog(dir.path());
    bool asked = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Queued before accept, because accept does not return while the question is open. The
        // inner step then runs in the question's event loop and finds the message box as the modal
        // widget.
        WhenModal([&, dialog](QWidget* question) {
            asked = qobject_cast<QMessageBox*>(question) != nullptr;
            if (auto* box = qobject_cast<QMessageBox*>(question)) box->reject();
            // Declining the question leaves the file dialog open, so it is rejected as well;
            // otherwise Execute would not return.
            dialog->reject();
        });
        dialog->selectFile(QStringLiteral("plan.stg"));
        static_cast<QDialog*>(dialog)->accept();  // runs the file dialog's checks
    });
    QVERIFY(!d.Execute());
    // Execute returns false for any cancelled dialog, so only this flag shows that the question
    // really came up.
    QVERIFY(asked);
}

QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
