/*
 * Drives the modal boxes and the clipboard call of QtPrompter with no person at the screen. A box
 * test first queues a handler through EndBoxLater, then makes the call that blocks. The box's own
 * event loop runs the handler, which fills a BoxSeen and ends the box; only then does the call
 * return and the comparing start. The boxes and the clipboard need a full QApplication, which
 * QTEST_MAIN sets up.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include "widgets/prompter.h"

using namespace kp;

namespace {

/// What the message box showed once it was up, and the button the test pressed.
struct BoxSeen {
    QStringList captions;
    QString title;
    QString text;
    // Starts as NoIcon, so a handler that found no box cannot match the expected Critical.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

/// Waits for the modal message box, writes down what it shows and ends it: with the button
/// captioned `press`, or with Escape when `press` is empty.
void EndBoxLater(BoxSeen& seen, const QString& press) {
    // The zero timer fires only once events are processed, so this must be queued before the
    // blocking call. `press` is copied because the caller's temporary is gone by then; `seen` is a
    // reference and must outlive the box.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* b : buttons) seen.captions << b->text();
        // Button order varies with the platform's style, so captions are compared sorted. Expected
        // lists must be sorted too: "&Ja", "&Nein", "Abbrechen", as '&' comes before 'A'.
        seen.captions.sort();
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
    void messageBoxSpeaksGerman_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("answer");
        const int question = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        const QStringList all = {QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                 QStringLiteral("Abbrechen")};
        QTest::newRow("yes") << question << QStringLiteral("&Ja") << all << int(QMessageBox::Yes);
        QTest::newRow("no") << question << QStringLiteral("&Nein") << all << int(QMessageBox::No);
        // An empty `press` sends Escape, which QMessageBox answers with its Cancel button.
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
        // The flags travel through the table as a plain int and become StandardButtons again here.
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
        // Without this, two empty titles would pass as equal.
        QVERIFY(!seen.title.isEmpty());
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.text, QStringLiteral("Kann Datei x nicht erstellen."));
        QCOMPARE(seen.captions, QStringList{QStringLiteral("OK")});
    }

    void clipboardTakesTheData() {
        QtPrompter prompter;
        // Not deleted here after the call, so the test counts on ownership passing on with the
        // pointer.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/x-wmf"), QByteArrayLiteral("\xD7\xCD\xC6\x9A"));
        QVERIFY(prompter.PlaceOnClipboard(data));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/x-wmf")));
    }
};

QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
