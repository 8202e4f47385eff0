/*
 * Operates the font and colour dialog while ChooseFontAndColor waits for its answer, then checks
 * the result and the two values passed in. WhenShown has to be called before ChooseFontAndColor,
 * as its timer does its work from the event loop of the open dialog. ShownFontDialog finds that
 * dialog by its window title.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "documents/widgets/fontchooser.h"

using namespace kp;

namespace {

/// The font dialog of the program while it is shown; none before.
QDialog* ShownFontDialog() {
    // The title tells it from the QFontDialog inside it, which is a QDialog too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->windowTitle() == QStringLiteral("Schriftart"))
            return d;
    return nullptr;
}

/// Runs `step` on the shown dialog, then cancels it if it is still open.
void WhenShown(std::function<void(QDialog&)> step, bool* leftOpen) {
    // Sets itself up again until the dialog is shown. A failed QVERIFY leaves only the step, so a
    // dialog still open is rejected here; otherwise ChooseFontAndColor would not return.
    // `leftOpen` has to live until then.
    QTimer::singleShot(0, [step, leftOpen] {
        QDialog* d = ShownFontDialog();
        if (!d) {
            WhenShown(step, leftOpen);
            return;
        }
        step(*d);
        *leftOpen = d->isVisible();
        if (*leftOpen) d->reject();
    });
}

}  // namespace

class TestFontChooser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapeCancelsTheWholeDialog_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("the family list") << QStringLiteral("family");
        QTest::newRow("the size field") << QStringLiteral("size");
        QTest::newRow("the colour box") << QStringLiteral("colour");
    }
    void escapeCancelsTheWholeDialog() {
        QFETCH(QString, from);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        const QFont before = font;
        ColorValue color = Rgb(0, 0, 128);
        bool leftOpen = false;
        WhenShown(
            [&](QDialog& d) {
                auto* fonts = d.findChild<QFontDialog*>();
                QVERIFY(fonts);
                // The colour box is the target unless the row names another. Escape pressed in a
                // part of the embedded font dialog must close the outer dialog, not just that
                // part.
                QWidget* target = d.findChild<QComboBox*>();
                if (from == QLatin1String("family")) target = fonts->findChild<QListView*>();
                if (from == QLatin1String("size"))
                    target = fonts->findChildren<QLineEdit*>().last();
                QVERIFY(target);
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Escape);
                // Letters typed now reach no colour box of a dialog left behind.
                if (d.isVisible()) QTest::keyClicks(target, QStringLiteral("w"));
            },
            &leftOpen);
        QVERIFY(!ChooseFontAndColor(nullptr, font, color));
        QVERIFY(!leftOpen);
        // A cancelled dialog leaves both arguments as they were.
        QCOMPARE(font, before);
        QCOMPARE(color, Rgb(0, 0, 128));
    }

    void okTakesTheColour() {
        QFont font(QStringLiteral("Arial"));
        ColorValue color = Rgb(0, 0, 0);
        bool leftOpen = false;
        WhenShown(
            [&](QDialog& d) {
                auto* colors = d.findChild<QComboBox*>();
                QVERIFY(colors);
                // findText gives -1 for a missing entry, which would choose no colour and fail the
                // comparison with 255, 0, 0 below.
                colors->setCurrentIndex(colors->findText(QStringLiteral("Rot")));
                d.accept();
            },
            &leftOpen);
        QVERIFY(ChooseFontAndColor(nullptr, font, color));
        QCOMPARE(color, Rgb(255, 0, 0));
    }
};

QTEST_MAIN(TestFontChooser)
#include "tst_fontchooser.moc"
