/*
 * Drives the mini editor as a user would and checks the bytes it gives back, what it shows and
 * where it opens. The tests of the form and of PlaceNear need no open dialog. The others create an
 * EditorDriver first and then call EditTextDialog, which blocks until the driver's callback, run
 * from the dialog's event loop, has ended the dialog. Callbacks copy what they see into local
 * variables, and the checks follow once the call has returned. Expected texts are code page bytes
 * with CR LF as the line break and at most 255 bytes long.
 */
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "core/codepage1252.h"
#include "texts/editordriver.h"
#include "texts/minieditdialog.h"

using namespace kp;
using kp::test::EditorDriver;

namespace {

/// Plays a list of steps in the editor: "type:abc" types the characters, "key:Return",
/// "ctrl:Return", "shift:Return" press a key, "paste:..." pastes a text, "ime:..." commits a
/// text from an input method, "ok", "cancel"
/// click the buttons, "close" uses the close box.
void Play(TMiniEditDlg* dlg, const QStringList& steps) {
    // Steps can name only the keys in this table: value() gives key code 0 for a missing name and
    // reports nothing, so a new key must be entered here first.
    static const QHash<QString, Qt::Key> keys{
        {QStringLiteral("Return"), Qt::Key_Return},      {QStringLiteral("Enter"), Qt::Key_Enter},
        {QStringLiteral("Escape"), Qt::Key_Escape},      {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Delete"), Qt::Key_Delete},      {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Backspace"), Qt::Key_Backspace}};
    QWidget* field = dlg->Textfeld;
    for (const QString& step : steps) {
        // A step that confirms or cancels hides the dialog; the steps after it are dropped rather
        // than sent to a closed window.
        if (!dlg->isVisible()) return;
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        // Takes all that follows the first colon, so "type:a:b" types "a:b"; a step without a
        // colon, such as "ok", gets an empty argument.
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (what == QLatin1String("type")) {
            kp::test::TypeText(field, arg);
        } else if (what == QLatin1String("key")) {
            // Keys go to the field, not to the dialog, so Return and Tab meet the field's own key
            // handling first.
            QTest::keyClick(field, keys.value(arg));
        } else if (what == QLatin1String("ctrl")) {
            QTest::keyClick(field, keys.value(arg), Qt::ControlModifier);
        } else if (what == QLatin1String("shift")) {
            QTest::keyClick(field, keys.value(arg), Qt::ShiftModifier);
        } else if (what == QLatin1String("paste")) {
            // Replaces what the clipboard held; the text then takes the field's paste path instead
            // of arriving as key presses.
            QGuiApplication::clipboard()->setText(arg);
            dlg->Textfeld->paste();
        } else if (what == QLatin1String("ime")) {
            QInputMethodEvent commit;
            // The commit string arrives as one event without key presses, so a filter that looked
            // at keys alone would miss it.
            commit.setCommitString(arg);
            QApplication::sendEvent(field, &commit);
        } else if (what == QLatin1String("ok")) {
            QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        } else if (what == QLatin1String("cancel")) {
            QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
        } else if (what == QLatin1String("close")) {
            dlg->close();
        } else {
            // QFAIL returns from Play only. The dialog stays open, and the driver then cancels it
            // and reports that through LeftOpen().
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

// Turns a literal into stored bytes, one for each escape such as \x80. The text ends at the first
// NUL.
QByteArray Bytes(const char* s) {
    return QByteArray(s);
}

}  // namespace

class TestMiniEditDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in this order and joins a _data slot to the test of the same
    // name, whose body then runs once per row.
    void form();
    void editing_data();
    void editing();
    void symbolsAndRefusals_data();
    void symbolsAndRefusals();
    void byteCount_data();
    void byteCount();
    void startSelection_data();
    void startSelection();
    void fieldShowsTheElementsFont();
    void placeNear_data();
    void placeNear();
    void opensNextToThePointer_data();
    void opensNextToThePointer();
};

// Checks a dialog that is built but never shown, so the sizes are those it has before a window
// system touches it.
void TestMiniEditDialog::form() {
    TMiniEditDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Mini-Editor"));
    QCOMPARE(dlg.size(), QSize(396, 136));
    QCOMPARE(dlg.OKBtn->text(), QStringLiteral("OK"));
    QVERIFY(dlg.OKBtn->isDefault());
    QCOMPARE(dlg.OKBtn->geometry(), QRect(8, 8, 77, 27));
    QCOMPARE(dlg.CancelBtn->text(), QStringLiteral("Cancel"));
    QCOMPARE(dlg.CancelBtn->geometry(), QRect(8, 40, 77, 27));
    // isHidden() tells a button hidden on purpose; isVisible() would be false for the other
    // buttons too while the dialog itself is not shown.
    QVERIFY(dlg.HelpBtn->isHidden());
    QCOMPARE(dlg.Panel1->width(), 93);
    // right() is left + width - 1, so the panel touches the dialog's right edge: 303 + 93 - 1 =
    // 395 = 396 - 1.
    QCOMPARE(dlg.Panel1->geometry().right(), dlg.width() - 1);
    QCOMPARE(dlg.Textfeld->frameShape(), QFrame::NoFrame);
    // Tab has to stay a character of the text; the row "Tab is typed" depends on it.
    QVERIFY(!dlg.Textfeld->tabChangesFocus());
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
}

// Here typed tells the editor that start is a character just typed and not a text already kept;
// changed is the expected return value. In the rows where changed is false, result repeats start,
// because an unconfirmed or unaltered edit must leave the caller's bytes as they were.
void TestMiniEditDialog::editing_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QByteArray>("result");

    const QByteArray text = Bytes("Anweisung");
    // Counts as a change although no key altered the field: the typed character itself is new.
    // Compare "Return without a change", where typed is false.
    QTest::newRow("typed x, Return at once")
        << Bytes("x") << true << QStringList{QStringLiteral("key:Return")} << true << Bytes("x");
    QTest::newRow("typed x, Esc") << Bytes("x") << true << QStringList{QStringLiteral("key:Escape")}
                                  << false << Bytes("x");
    // The editor opens with the whole text selected, so the first key removes "Anweisung" and the
    // result is not "AnweisungNeu".
    QTest::newRow("typing replaces the selected text")
        << text << false << QStringList{QStringLiteral("type:Neu"), QStringLiteral("key:Return")}
        << true << Bytes("Neu");
    QTest::newRow("Enter on the keypad confirms")
        << text << false << QStringList{QStringLiteral("type:Neu"), QStringLiteral("key:Enter")}
        << true << Bytes("Neu");
    QTest::newRow("OK button") << text << false
                               << QStringList{QStringLiteral("type:Neu"), QStringLiteral("ok")}
                               << true << Bytes("Neu");
    QTest::newRow("Return without a change")
        << text << false << QStringList{QStringLiteral("key:Return")} << false << text;
    QTest::newRow("OK without a change")
        << text << false << QStringList{QStringLiteral("ok")} << false << text;
    QTest::newRow("Esc after typing")
        << text << false << QStringList{QStringLiteral("type:Neu"), QStringLiteral("key:Escape")}
        << false << text;
    QTest::newRow("Cancel after typing")
        << text << false << QStringList{QStringLiteral("type:Neu"), QStringLiteral("cancel")}
        << false << text;
    QTest::newRow("close box after typing")
        << text << false << QStringList{QStringLiteral("type:Neu"), QStringLiteral("close")}
        << false << text;
    // Delete removes the selected whole. An empty result is still a change and must return true,
    // unlike a cancelled edit.
    QTest::newRow("emptied text becomes no text")
        << text << false << QStringList{QStringLiteral("key:Delete"), QStringLiteral("key:Return")}
        << true << QByteArray();
    QTest::newRow("Ctrl+Return starts a new line, stored as CR LF")
        << Bytes("a") << true
        << QStringList{QStringLiteral("ctrl:Return"), QStringLiteral("type:b"),
                       QStringLiteral("key:Return")}
        << true << Bytes("a\r\nb");
    // Shift+Return must be swallowed: the dialog stays open for the "b", and no break comes
    // between the two letters.
    QTest::newRow("Shift+Return neither confirms nor breaks the line")
        << Bytes("a") << true
        << QStringList{QStringLiteral("shift:Return"), QStringLiteral("type:b"),
                       QStringLiteral("key:Return")}
        << true << Bytes("ab");
    QTest::newRow("Tab is typed") << Bytes("a") << true
                                  << QStringList{QStringLiteral("key:Tab"),
                                                 QStringLiteral("type:b"),
                                                 QStringLiteral("key:Return")}
                                  << true << Bytes("a\tb");
    // Ctrl+End drops the initial selection and moves to the end; without it the typed "e" would
    // replace the whole text.
    QTest::newRow("CR LF is a line break of the field")
        << Bytes("ab\r\ncd") << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:e"),
                       QStringLiteral("key:Return")}
        << true << Bytes("ab\r\ncde");
    // Only the pair CR LF is a break in the field. Single ones must come back as the same single
    // byte and not be turned into CR LF.
    QTest::newRow("a lone LF and CR stay what they are")
        << Bytes("a\nb\rc") << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:d"),
                       QStringLiteral("key:Return")}
        << true << Bytes("a\nb\rcd");
    // The literals are split because b is a hex digit: written together, \xa0b would be read as
    // one escape.
    QTest::newRow("non-breaking space stays")
        << Bytes(
               "a\xa0"
               "b")
        << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:c"),
                       QStringLiteral("key:Return")}
        << true
        << Bytes(
               "a\xa0"
               "bc");
    // The four characters become one byte each, 80, e4, df and 8c, though they take two or three
    // bytes in UTF-8.
    QTest::newRow("code page characters typed")
        << Bytes("x") << true
        << QStringList{QStringLiteral("type:€äßŒ"), QStringLiteral("key:Return")} << true
        << Bytes("x\x80\xe4\xdf\x8c");

    // What a text cannot keep is not taken.
    QTest::newRow("characters outside the code page are refused")
        << Bytes("x") << true
        << QStringList{QStringLiteral("type:Ωy☺z"), QStringLiteral("key:Return")} << true
        << Bytes("xyz");
    // 254 + 1 = 255 still fits, so "b" is taken and "c" is refused.
    QTest::newRow("typing stops at 255 bytes")
        << QByteArray(254, 'a') << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:bc"),
                       QStringLiteral("key:Return")}
        << true << QByteArray(254, 'a') + "b";
    // 254 + 2 = 256 is too long, so the break is refused whole, with no lone CR left behind; "z"
    // then takes the last byte.
    QTest::newRow("a line break needs two bytes")
        << QByteArray(254, 'a') << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("ctrl:Return"),
                       QStringLiteral("type:z"), QStringLiteral("key:Return")}
        << true << QByteArray(254, 'a') + "z";
    // 253 + 2 = 255 fits exactly, which leaves no room for the "z".
    QTest::newRow("a line break fits into the last two bytes")
        << QByteArray(253, 'a') << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("ctrl:Return"),
                       QStringLiteral("type:z"), QStringLiteral("key:Return")}
        << true << QByteArray(253, 'a') + "\r\n";
    // The bytes of the selection count as free: 255 - 255 + 1 = 1, so a full text can still be
    // typed over.
    QTest::newRow("typing over a full selection")
        << QByteArray(255, 'a') << false
        << QStringList{QStringLiteral("type:q"), QStringLiteral("key:Return")} << true
        << Bytes("q");
    // Only the Greek letter is dropped. The pasted CR LF stays one line break, and the euro sign
    // becomes the byte 80.
    QTest::newRow("paste drops what the code page cannot hold")
        << Bytes("x") << true
        << QStringList{QStringLiteral("paste:1Ω2\r\n3€"), QStringLiteral("key:Return")} << true
        << Bytes("x12\r\n3\x80");
    QTest::newRow("input method text is filtered alike")
        << Bytes("x") << true
        << QStringList{QStringLiteral("ime:ü✓é"), QStringLiteral("key:Return")} << true
        << Bytes("x\xfc\xe9");
    // Five bytes are free, so the paste is shortened to "12345" instead of being refused as a
    // whole.
    QTest::newRow("paste is cut at 255 bytes")
        << QByteArray(250, 'a') << false
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("paste:123456789"),
                       QStringLiteral("key:Return")}
        << true << QByteArray(250, 'a') + "12345";
    // Nothing is left to insert, and the selected "abc" must then survive: the filter has to run
    // before the selection is replaced.
    QTest::newRow("paste of refused characters only changes nothing")
        << Bytes("abc") << false
        << QStringList{QStringLiteral("paste:ΩΩ"), QStringLiteral("key:Return")} << false
        << Bytes("abc");
}

void TestMiniEditDialog::editing() {
    QFETCH(QByteArray, start);
    QFETCH(bool, typed);
    QFETCH(QStringList, steps);
    QFETCH(bool, changed);
    QFETCH(QByteArray, result);

    QString shown;
    // The driver must exist before EditTextDialog is called, since that call returns only after
    // the dialog has ended. The captured locals outlive the call.
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        Play(dlg, steps);
        // The dialog is already closed here but not yet destroyed. toRawText() keeps non-breaking
        // spaces, which toPlainText() would turn into plain ones.
        shown = dlg->Textfeld->document()->toRawText();
    });
    QByteArray text = start;
    QCOMPARE(EditTextDialog(nullptr, clBlack, text, typed), changed);
    QVERIFY(driver.Opened());
    // The driver cancels a dialog left open, which gives the same false as a real Esc; this check
    // tells the two apart.
    QVERIFY2(!driver.LeftOpen(), "the steps did not close the editor");
    QCOMPARE(text, result);
    // What the user saw last is what is kept.
    if (changed) {
        // Raw text separates paragraphs with U+2029, each of which stands for a stored CR LF.
        shown.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        // A lone LF or CR appears in the field as its control picture, so these are turned back
        // before comparing with the stored bytes.
        shown.replace(QChar(0x240A), u'\n');
        shown.replace(QChar(0x240D), u'\r');
        QCOMPARE(shown, cp1252::ToUnicode(result));
    }
}

// The hint column holds the exact German message below the field, singular or plural by the number
// of refused characters.
void TestMiniEditDialog::symbolsAndRefusals_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QString>("hint");

    // A null string equals an empty label text in QCOMPARE, so these rows demand that nothing was
    // reported.
    const QString none;
    // The symbols of these diagrams, typed, become their ASCII forms.
    QTest::newRow("left arrow typed")
        << Bytes("i ") << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:← 0")}
        << Bytes("i <- 0") << none;
    // Without Ctrl+End the start text "x" is selected and gives way to what is typed, so it is
    // missing from the result.
    QTest::newRow("right arrow typed")
        << Bytes("x") << QStringList{QStringLiteral("type:→")} << Bytes("->") << none;
    QTest::newRow("less or equal typed")
        << Bytes("x") << QStringList{QStringLiteral("type:i ≤ n")} << Bytes("i <= n") << none;
    QTest::newRow("greater or equal typed")
        << Bytes("x") << QStringList{QStringLiteral("type:≥")} << Bytes(">=") << none;
    QTest::newRow("not equal typed")
        << Bytes("x") << QStringList{QStringLiteral("type:a≠b")} << Bytes("a<>b") << none;
    QTest::newRow("symbols pasted")
        << Bytes("x") << QStringList{QStringLiteral("paste:j ← j + 1\r\nj ≥ n ≠ 0")}
        << Bytes("j <- j + 1\r\nj >= n <> 0") << none;
    QTest::newRow("symbol from an input method")
        << Bytes("x") << QStringList{QStringLiteral("ime:a≤b")} << Bytes("a<=b") << none;

    // Anything else the code page lacks is refused, and the hint below the field says so.
    QTest::newRow("refused character typed")
        << Bytes("x") << QStringList{QStringLiteral("type:abΩ")} << Bytes("ab")
        << QStringLiteral("„Ω“ kann nicht gespeichert werden");
    // Refused characters are listed once each, in order of first appearance: the second π is not
    // repeated. The spaces and the converted arrow remain, giving " <- ".
    QTest::newRow("refused characters pasted, the rest taken")
        << Bytes("x") << QStringList{QStringLiteral("paste:π ← ∑Ωπ")} << Bytes(" <- ")
        << QStringLiteral("„π∑Ω“ können nicht gespeichert werden");
    // The emoji is two UTF-16 units, yet the hint must name it whole and use the singular.
    QTest::newRow("a character beyond the basic plane is one character")
        << Bytes("x") << QStringList{QStringLiteral("paste:a😀b")} << Bytes("ab")
        << QStringLiteral("„😀“ kann nicht gespeichert werden");
    QTest::newRow("minus sign typed")
        << Bytes("x") << QStringList{QStringLiteral("type:n − 1")} << Bytes("n - 1") << none;
    // Neither the accepted letters nor the Backspace, which leaves "a" of "ab", may clear the
    // earlier refusal.
    QTest::newRow("the hint stays until the text is confirmed")
        << Bytes("x") << QStringList{QStringLiteral("type:Ωab"), QStringLiteral("key:Backspace")}
        << Bytes("a") << QStringLiteral("„Ω“ kann nicht gespeichert werden");
    // The list carries over from typing to pasting, and with two characters in it the wording
    // turns plural.
    QTest::newRow("refusals of several inputs add up")
        << Bytes("x") << QStringList{QStringLiteral("type:Ωa"), QStringLiteral("paste:π")}
        << Bytes("a") << QStringLiteral("„Ωπ“ können nicht gespeichert werden");
    // The refused Ω uses no bytes: 253 + "bc" = 255, and only "d" meets the limit. The two
    // messages are joined by a semicolon.
    QTest::newRow("both hints when both apply")
        << QByteArray(253, 'a')
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:Ωbcd")}
        << QByteArray(253, 'a') + "bc"
        << QStringLiteral("„Ω“ kann nicht gespeichert werden; Text voll: höchstens 255 Bytes");
    // The arrow counts as the two bytes of "<-": 254 + 2 = 256, so it is refused whole and no
    // single "<" is stored.
    QTest::newRow("the ASCII form needs room for both characters")
        << QByteArray(254, 'a') << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:←")}
        << QByteArray(254, 'a') << QStringLiteral("Text voll: höchstens 255 Bytes");
    QTest::newRow("a full text refuses what is typed")
        << QByteArray(255, 'a') << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("type:b")}
        << QByteArray(255, 'a') << QStringLiteral("Text voll: höchstens 255 Bytes");
    // 250 + 5 = 255, so four of the nine digits are lost, and the user has to be told.
    QTest::newRow("a paste cut at 255 bytes says so")
        << QByteArray(250, 'a')
        << QStringList{QStringLiteral("ctrl:End"), QStringLiteral("paste:123456789")}
        << QByteArray(250, 'a') + "12345" << QStringLiteral("Text voll: höchstens 255 Bytes");
}

void TestMiniEditDialog::symbolsAndRefusals() {
    QFETCH(QByteArray, start);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, result);
    QFETCH(QString, hint);

    QString shownHint;
    bool hintVisible = false;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        Play(dlg, steps);
        // Read while the editor is still open: a label in a closed dialog no longer counts as
        // visible.
        shownHint = dlg->HintLabel->text();
        hintVisible = dlg->HintLabel->isVisible();
        // Confirms in a second call, because Return as a last step would close the dialog before
        // the hint could be read.
        Play(dlg, {QStringLiteral("key:Return")});
    });
    QByteArray text = start;
    // The return value is not checked, since rows with a full text end without any change.
    EditTextDialog(nullptr, clBlack, text, false);
    QVERIFY(driver.Opened());
    QVERIFY(!driver.LeftOpen());
    QCOMPARE(text, result);
    QCOMPARE(shownHint, hint);
    // Holds for the rows with an empty hint too: the label stays visible even when it has nothing
    // to say.
    QVERIFY(hintVisible);
}

void TestMiniEditDialog::byteCount_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("count");

    QTest::newRow("at the start") << Bytes("Anweisung") << QStringList{} << QStringLiteral("9/255");
    QTest::newRow("no text") << QByteArray() << QStringList{} << QStringLiteral("0/255");
    // The count is of stored bytes, not of characters in the field: 2 + 2 + 2 = 6, while the field
    // holds five.
    QTest::newRow("a line break counts two")
        << Bytes("ab\r\ncd") << QStringList{} << QStringLiteral("6/255");
    // The new text has five characters, but ≤ is stored as "<=", so "i <= n" makes six bytes.
    QTest::newRow("follows typing")
        << Bytes("Anweisung") << QStringList{QStringLiteral("type:i ≤ n")}
        << QStringLiteral("6/255");
    QTest::newRow("full") << QByteArray(255, 'a') << QStringList{} << QStringLiteral("255/255");
}

void TestMiniEditDialog::byteCount() {
    QFETCH(QByteArray, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, count);

    QString shown;
    QRect countRect, fieldRect;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        Play(dlg, steps);
        shown = dlg->ByteCount->text();
        // mapTo() gives both rectangles in dialog coordinates; geometry() would be relative to
        // each widget's own parent.
        countRect = QRect(dlg->ByteCount->mapTo(dlg, QPoint(0, 0)), dlg->ByteCount->size());
        fieldRect = QRect(dlg->Textfeld->mapTo(dlg, QPoint(0, 0)), dlg->Textfeld->size());
        dlg->reject();
    });
    QByteArray text = start;
    EditTextDialog(nullptr, clBlack, text, false);
    QVERIFY(driver.Opened());
    QCOMPARE(shown, count);
    // Below the field, inside the dialog.
    QVERIFY(countRect.top() >= fieldRect.bottom());
    // 136 is the dialog height that form() checks.
    QVERIFY(countRect.bottom() < 136);
}

void TestMiniEditDialog::startSelection_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("modified");

    // The caret at 1 lets the user go on typing behind the character, and the text is marked
    // modified from the start.
    QTest::newRow("typed: the caret behind the character")
        << Bytes("x") << true << QStringLiteral("x") << QString() << 1 << true;
    // The caret is at 0 although all is selected, so the selection was made from the end back to
    // the start. Selected text shows the break as U+2029, plain text as a newline.
    QTest::newRow("otherwise the whole text selected")
        << Bytes("Wenn\r\ndann") << false << QStringLiteral("Wenn\ndann")
        << QStringLiteral("Wenn\u2029dann") << 0 << false;
    QTest::newRow("no text") << QByteArray() << false << QString() << QString() << 0 << false;
}

void TestMiniEditDialog::startSelection() {
    QFETCH(QByteArray, start);
    QFETCH(bool, typed);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    QFETCH(int, caret);
    QFETCH(bool, modified);

    QString gotShown, gotSelected;
    // Start values that no row expects, so a callback that left them unset could not pass.
    int gotCaret = -1;
    bool gotModified = !modified;
    bool focused = false;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        gotShown = dlg->Textfeld->toPlainText();
        gotSelected = dlg->Textfeld->textCursor().selectedText();
        gotCaret = dlg->Textfeld->textCursor().position();
        gotModified = dlg->Textfeld->document()->isModified();
        // Asks the dialog which child has its focus; hasFocus() would also need the window to be
        // the active one.
        focused = dlg->focusWidget() == dlg->Textfeld;
        // Ends the dialog before anything is compared: a failing QCOMPARE in here would leave only
        // the callback, not the test.
        dlg->reject();
    });
    QByteArray text = start;
    EditTextDialog(nullptr, clBlack, text, typed);
    QVERIFY(driver.Opened());
    QCOMPARE(gotShown, shown);
    QCOMPARE(gotSelected, selected);
    QCOMPARE(gotCaret, caret);
    QCOMPARE(gotModified, modified);
    QVERIFY(focused);
}

void TestMiniEditDialog::fieldShowsTheElementsFont() {
    QFont font(QStringLiteral("DejaVu Serif"));
    // Set in pixels because pixelSize() returns -1 for a font sized in points.
    font.setPixelSize(17);
    font.setItalic(true);
    QFont got;
    QColor colour;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        got = dlg->Textfeld->font();
        colour = dlg->Textfeld->palette().color(QPalette::Text);
        dlg->reject();
    });
    QByteArray text("abc");
    EditTextDialog(&font, Rgb(200, 0, 0), text, false);
    QVERIFY(driver.Opened());
    // family() gives the name that was asked for, so the comparison does not need the font to be
    // installed.
    QCOMPARE(got.family(), font.family());
    QCOMPARE(got.pixelSize(), 17);
    QVERIFY(got.italic());
    // Not bold like the dialog's own font.
    QVERIFY(!got.bold());
    QCOMPARE(colour, QColor(200, 0, 0));
}

void TestMiniEditDialog::placeNear_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");

    // The text field lies 6 pixels right of and below the dialog's corner.
    const QSize size(396, 136);
    const QRect screen(0, 0, 800, 600);
    // The corner lies 6 + 10 = 16 pixels left of and above the pointer: 300 - 16 = 284 and 200 -
    // 16 = 184.
    QTest::newRow("pointer 10 pixels inside the field")
        << QPoint(300, 200) << size << screen << QPoint(284, 184);
    // 790 - 16 = 774 would end at 1170, so the dialog moves left to 800 - 396 = 404; the height is
    // unaffected.
    QTest::newRow("near the right edge: ends at the edge")
        << QPoint(790, 200) << size << screen << QPoint(404, 184);
    // 590 - 16 = 574 would end at 710, so the top becomes 600 - 136 = 464.
    QTest::newRow("near the bottom edge") << QPoint(300, 590) << size << screen << QPoint(284, 464);
    // 5 - 16 = -11 is off the screen both ways and is raised to 0.
    QTest::newRow("near the top left corner") << QPoint(5, 5) << size << screen << QPoint(0, 0);
    // 810 - 16 = 794 would lie on the first screen; the limit is this screen's own left edge at
    // 800, not 0.
    QTest::newRow("second screen")
        << QPoint(810, 300) << size << QRect(800, 0, 800, 600) << QPoint(800, 284);
    // The usable area starts at 30, so 35 - 16 = 19 is raised to 30 and the panel stays uncovered.
    QTest::newRow("below a panel at the top")
        << QPoint(100, 35) << size << QRect(0, 30, 800, 570) << QPoint(84, 30);
}

void TestMiniEditDialog::placeNear() {
    QFETCH(QPoint, pointer);
    QFETCH(QSize, dialog);
    QFETCH(QRect, screen);
    QFETCH(QPoint, topLeft);
    // PlaceNear is static and takes the screen as an argument, so other screens can be tried
    // without having them.
    QCOMPARE(TMiniEditDlg::PlaceNear(pointer, QPoint(6, 6), dialog, screen), topLeft);
}

void TestMiniEditDialog::opensNextToThePointer_data() {
    QTest::addColumn<QPoint>("pointer");
    // The points suit a screen of 800 by 600. On a larger one the checks still hold, as they
    // choose their case from the real geometry.
    QTest::newRow("middle of the screen") << QPoint(300, 200);
    QTest::newRow("right edge of the screen") << QPoint(795, 200);
    QTest::newRow("lower right corner") << QPoint(795, 595);
}

void TestMiniEditDialog::opensNextToThePointer() {
    QFETCH(QPoint, pointer);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(pointer);
    // Stops here on a platform that does not let a program move the pointer, instead of failing
    // later on the position.
    QCOMPARE(QCursor::pos(), pointer);
    QRect frame;
    QPoint field;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        // The frame includes any title bar and border, which must fit on the screen as well.
        frame = dlg->frameGeometry();
        field = dlg->Textfeld->mapToGlobal(QPoint(0, 0));
        dlg->reject();
    });
    QByteArray text("abc");
    EditTextDialog(nullptr, clBlack, text, false);
    QVERIFY(driver.Opened());
    QVERIFY(screen.contains(frame));
    // Where there is room the pointer stands 10 pixels inside the field's corner.
    if (pointer.x() + frame.width() < screen.right())
        QCOMPARE(field.x() + 10, pointer.x());
    else
        QCOMPARE(frame.right(), screen.right());
    // On a screen 600 pixels high bottom() is 599. A pointer at 200 with a frame of 136 gives 336
    // and leaves room; one at 595 gives 731, so the frame must end at the bottom edge.
    if (pointer.y() + frame.height() < screen.bottom())
        QCOMPARE(field.y() + 10, pointer.y());
    else
        QCOMPARE(frame.bottom(), screen.bottom());
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMiniEditDialog)
#include "tst_minieditdialog.moc"
