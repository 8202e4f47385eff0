/*
 * Drives a shown colour dialog with real mouse and key events and checks two things side by side:
 * the settings in its Current, and the colours and check boxes that display them. Settings go into
 * Current before show(), since the dialog's parts take their colours from it on showing. A
 * double-click on a part of the little model diagram asks the chooser, which is a stub here, so no
 * native colour dialog opens and a test decides beforehand whether the choice is confirmed.
 * Expected values are mostly read back from palettes; one test looks at painted pixels.
 */
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "documents/widgets/colorsdialog.h"
#include "support/scriptedprompter.h"

using namespace kp;

namespace {

// Reads the palette, not the screen, so it works without a repaint. A widget that sets no Window
// colour of its own reports the one inherited from its parent, which is how the transparent title
// frame can equal the dialog's own colour.
QColor Fill(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}
QColor Ink(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

/// The colour chooser of the dialog, answering as told and remembering what it was shown.
struct ChooserStub : test::ScriptedPrompter {
    bool confirm = true;
    ColorValue answer = Rgb(10, 20, 30);
    QList<ColorValue> presets;
    bool ChooseColor(QWidget*, ColorValue& color) override {
        // The reference carries the preset in and the choice out, so the preset has to be recorded
        // before the next line overwrites it. When cancelled, color keeps the value it came with.
        presets.append(color);
        if (confirm) color = answer;
        return confirm;
    }
};

/// The dialog shown, asking its colour chooser.
struct ShownDialog {
    // Declared before dlg because members are constructed in this order and destroyed in reverse:
    // the dialog is handed the chooser in its constructor, and the chooser outlives it.
    ChooserStub chooser;
    TColorsDlg dlg{nullptr, chooser};
    explicit ShownDialog(const DiagramSettings& settings = TColorsDlg::BuiltInDefaults()) {
        dlg.Current = settings;
        dlg.show();
    }
    // Data rows are built before a test has its dialog, so they name a part by string and the test
    // looks the widget up here. A name that isn't in the table gives a null pointer.
    QWidget* Part(const QString& name) const {
        const QHash<QString, QWidget*> parts{{QStringLiteral("Base"), dlg.Base},
                                             {QStringLiteral("Titel"), dlg.Titel},
                                             {QStringLiteral("Sequenz1"), dlg.Sequenz1},
                                             {QStringLiteral("LinePanel"), dlg.LinePanel},
                                             {QStringLiteral("SelSequenz"), dlg.SelSequenz},
                                             {QStringLiteral("SelText"), dlg.SelText}};
        return parts.value(name);
    }
};

/// Some colours other than the built-in ones, not transparent.
DiagramSettings Colourful() {
    // The six colours all differ, so a part that showed the wrong field would be noticed.
    DiagramSettings s;
    s.Transparent = false;
    s.Titelrahmen = Rgb(1, 2, 3);
    s.Hintergrund = Rgb(200, 200, 0);
    s.Stift = Rgb(0, 0, 128);
    s.Text = Rgb(128, 0, 0);
    s.SelStift = Rgb(0, 128, 0);
    s.SelHintergrund = Rgb(50, 50, 50);
    return s;
}

}  // namespace

class TestColorsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtInDefaultsShowOnAFreshDialog() {
        ShownDialog d;
        QCOMPARE(d.dlg.windowTitle(), QStringLiteral("Struktogramm-Farben"));
        QCOMPARE(d.dlg.size(), QSize(244, 179));
        QCOMPARE(d.dlg.Default, DiagramSettings{});
        QCOMPARE(d.dlg.Default.Titelrahmen, -16);
        // Red sits in the lowest byte: 16776960 is 0xFFFF00, that is blue 255, green 255, red 0,
        // which the selected text below shows as cyan. The title frame's -16 is negative and so no
        // plain RGB value; it has to be resolved to a colour before it can be shown.
        QCOMPARE(d.dlg.Default.SelStift, 16776960);
        QCOMPARE(d.dlg.Default.SelHintergrund, 16711935);
        QVERIFY(d.dlg.CBTransparent->isChecked());
        QVERIFY(!d.dlg.CBSetGlobal->isChecked());
        // Transparent: the title frame in the dialog's own colour, the block white.
        QCOMPARE(Fill(d.dlg.Base), d.dlg.palette().color(QPalette::Window));
        QCOMPARE(Fill(d.dlg.SeqPanel), QColor(Qt::white));
        QCOMPARE(Ink(d.dlg.Sequenz1), QColor(Qt::black));
        QCOMPARE(Ink(d.dlg.Titel), QColor(Qt::black));
        QCOMPARE(d.dlg.LinePanel->LineColor(), QColor(Qt::black));
        QCOMPARE(Fill(d.dlg.SelSequenz), QColor(Qt::magenta));
        QCOMPARE(Ink(d.dlg.SelText), QColor(Qt::cyan));
    }

    void showingTakesTheCallersValues() {
        ShownDialog d(Colourful());
        QVERIFY(!d.dlg.CBTransparent->isChecked());
        QCOMPARE(Fill(d.dlg.Base), QColor(1, 2, 3));
        QCOMPARE(Fill(d.dlg.SeqPanel), QColor(200, 200, 0));
        QCOMPARE(d.dlg.LinePanel->LineColor(), QColor(0, 0, 128));
        QCOMPARE(Ink(d.dlg.Titel), QColor(128, 0, 0));
        QCOMPARE(Ink(d.dlg.Sequenz1), QColor(128, 0, 0));
        QCOMPARE(Ink(d.dlg.SelText), QColor(0, 128, 0));
        QCOMPARE(Fill(d.dlg.SelSequenz), QColor(50, 50, 50));
    }

    void transparentBoxDecidesTheBlockColour() {
        // Starts transparent with a background that isn't white, so the two looks can be told
        // apart. Unticking the box brings out the stored 200, 200, 0 and ticking it again returns
        // to white, while Hintergrund keeps its value throughout.
        DiagramSettings s = Colourful();
        s.Transparent = true;
        ShownDialog d(s);
        QVERIFY(d.dlg.CBTransparent->isChecked());
        QCOMPARE(Fill(d.dlg.SeqPanel), QColor(Qt::white));
        QTest::mouseClick(d.dlg.CBTransparent, Qt::LeftButton);
        QVERIFY(!d.dlg.Current.Transparent);
        QCOMPARE(Fill(d.dlg.SeqPanel), QColor(200, 200, 0));
        QCOMPARE(Fill(d.dlg.Base), QColor(1, 2, 3));
        QTest::mouseClick(d.dlg.CBTransparent, Qt::LeftButton);
        QVERIFY(d.dlg.Current.Transparent);
        QCOMPARE(Fill(d.dlg.SeqPanel), QColor(Qt::white));
        QCOMPARE(d.dlg.Current.Hintergrund, Rgb(200, 200, 0));
    }

    void doubleClickChoosesThePartsColour_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("field");  // index into the colours of DiagramSettings
        QTest::addColumn<bool>("endsTransparency");
        // The number must match the position in the fields array of the test below: "Titel" has 3,
        // which picks Text there. The last column is true for the two parts whose colour is
        // visible only without transparency.
        QTest::newRow("title frame") << "Base" << 0 << true;
        QTest::newRow("title text") << "Titel" << 3 << false;
        QTest::newRow("block") << "Sequenz1" << 1 << true;
        QTest::newRow("line") << "LinePanel" << 2 << false;
        QTest::newRow("selected background") << "SelSequenz" << 5 << false;
        QTest::newRow("selected text") << "SelText" << 4 << false;
    }
    void doubleClickChoosesThePartsColour() {
        QFETCH(QString, part);
        QFETCH(int, field);
        QFETCH(bool, endsTransparency);
        // Reads the field under test from whichever settings it is given, through a table of
        // member pointers, so one check serves both the built-in defaults and the dialog's
        // Current.
        const auto get = [field](const DiagramSettings& s) {
            const ColorValue DiagramSettings::*fields[] = {
                &DiagramSettings::Titelrahmen, &DiagramSettings::Hintergrund,
                &DiagramSettings::Stift,       &DiagramSettings::Text,
                &DiagramSettings::SelStift,    &DiagramSettings::SelHintergrund};
            return s.*fields[field];
        };

        for (const bool confirm : {false, true}) {
            // A new dialog for each answer: transparency starts switched on again, and the list of
            // presets starts empty, so exactly one entry proves that the chooser was asked once.
            ShownDialog d;
            ChooserStub& chooser = d.chooser;
            chooser.confirm = confirm;
            QWidget* target = d.Part(part);
            // A point of the part that none of its children covers.
            QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(chooser.presets, QList<ColorValue>({get(TColorsDlg::BuiltInDefaults())}));
            QCOMPARE(get(d.dlg.Current),
                     confirm ? chooser.answer : get(TColorsDlg::BuiltInDefaults()));
            // The title frame and the block leave the transparent look even when cancelled.
            QCOMPARE(d.dlg.Current.Transparent, !endsTransparency);
            QCOMPARE(d.dlg.CBTransparent->isChecked(), !endsTransparency);
        }
    }

    void cancelledTitleFrameShowsItsColour() {
        ShownDialog d;
        ChooserStub& chooser = d.chooser;
        chooser.confirm = false;
        // The point must lie on the bare title frame, because a child widget there would get the
        // double-click instead. Cancelling still ends transparency, so the frame now shows its
        // stored default, resolved from clBtnFace, and the block shows its stored background,
        // which is white as well.
        QTest::mouseDClick(d.dlg.Base, Qt::LeftButton, {}, QPoint(60, 110));
        QCOMPARE(Fill(d.dlg.Base), ResolveColor(clBtnFace));
        QCOMPARE(Fill(d.dlg.SeqPanel), QColor(Qt::white));
    }

    void chosenColourShowsInTheModel() {
        ShownDialog d;
        ChooserStub& chooser = d.chooser;
        chooser.answer = Rgb(255, 0, 0);
        QTest::mouseDClick(d.dlg.LinePanel, Qt::LeftButton, {}, QPoint(5, 4));
        QCOMPARE(d.dlg.LinePanel->LineColor(), QColor(Qt::red));
        // Title and block caption share the one Text colour, so choosing it on the title must
        // recolour the caption too.
        QTest::mouseDClick(d.dlg.Titel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Ink(d.dlg.Titel), QColor(Qt::red));
        QCOMPARE(Ink(d.dlg.Sequenz1), QColor(Qt::red));
        // The line is drawn in its colour, on the block's.
        const QImage strip = d.dlg.LinePanel->grab().toImage();
        // Checks what is painted rather than what the panel reports: row 4 lies on the line, row 2
        // above it shows the background.
        QCOMPARE(strip.pixelColor(10, 4), QColor(Qt::red));
        QCOMPARE(strip.pixelColor(10, 2), QColor(Qt::white));
    }

    void defaultRestoresTheBuiltInColours() {
        ShownDialog d(Colourful());
        // Changes one more colour first, so Default has to undo both the caller's settings and a
        // choice made in the open dialog. It also switches transparency back on, which is why the
        // title frame ends in the dialog's own colour.
        QTest::mouseDClick(d.dlg.SelText, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(d.dlg.DefaultBtn, Qt::LeftButton);
        QCOMPARE(d.dlg.Current, TColorsDlg::BuiltInDefaults());
        QVERIFY(d.dlg.CBTransparent->isChecked());
        QCOMPARE(Fill(d.dlg.SelSequenz), QColor(Qt::magenta));
        QCOMPARE(Fill(d.dlg.Base), d.dlg.palette().color(QPalette::Window));
    }

    void buttonsEndTheDialog_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // The cast matters: test data must have exactly the type of its column, here int, and the
        // enum itself would not match.
        QTest::newRow("OK") << "OK" << int(QDialog::Accepted);
        QTest::newRow("Abbruch") << "Abbruch" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "Escape" << int(QDialog::Rejected);
        QTest::newRow("Return") << "Return" << int(QDialog::Accepted);
    }
    void buttonsEndTheDialog() {
        QFETCH(QString, how);
        QFETCH(int, result);
        ShownDialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.dlg));
        // A fresh QDialog already has the result 0, which equals Rejected. With -1 in its place,
        // the rows for Abbruch and Escape pass only if the dialog really sets a result.
        d.dlg.setResult(-1);
        if (how == QLatin1String("OK"))
            QTest::mouseClick(d.dlg.OKBtn, Qt::LeftButton);
        else if (how == QLatin1String("Abbruch"))
            QTest::mouseClick(d.dlg.CancelBtn, Qt::LeftButton);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&d.dlg, Qt::Key_Escape);
        else
            QTest::keyClick(&d.dlg, Qt::Key_Return);
        QCOMPARE(d.dlg.result(), result);
        QVERIFY(d.dlg.isHidden());
    }

    // The button must neither close the dialog nor touch the settings.
    void helpButtonDoesNothing() {
        ShownDialog d;
        QTest::mouseClick(d.dlg.HelpBtn, Qt::LeftButton);
        QVERIFY(d.dlg.isVisible());
        QCOMPARE(d.dlg.Current, TColorsDlg::BuiltInDefaults());
    }

    void captionsAndHints() {
        ShownDialog d;
        // The leading blanks belong to the captions and are compared too, as is the ampersand that
        // marks the mnemonic in "&Hilfe". Tool tip and status tip differ: the first is the short
        // form, the second the full sentence part.
        QCOMPARE(d.dlg.Titel->text(), QStringLiteral(" Titel"));
        QCOMPARE(d.dlg.Sequenz1->text(), QStringLiteral(" Sequenz"));
        QCOMPARE(d.dlg.SelText->text(), QStringLiteral(" 'Selected'"));
        QCOMPARE(d.dlg.CancelBtn->text(), QStringLiteral("Abbruch"));
        QCOMPARE(d.dlg.HelpBtn->text(), QStringLiteral("&Hilfe"));
        QCOMPARE(d.dlg.CBSetGlobal->text(), QStringLiteral("Set Global"));
        QCOMPARE(d.dlg.Base->toolTip(), QStringLiteral("Titelrahmenfarbe"));
        QCOMPARE(d.dlg.Base->statusTip(), QStringLiteral("Titelrahmenfarbe einstellen"));
        QCOMPARE(d.dlg.SelText->statusTip(),
                 QStringLiteral("Selektierte Vordergrundfarbe einstellen"));
        QCOMPARE(d.dlg.OKBtn->geometry(), QRect(160, 8, 77, 27));
        QCOMPARE(d.dlg.HelpBtn->geometry(), QRect(160, 104, 77, 27));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestColorsDialog)
#include "tst_colorsdialog.moc"
