/*
 * Checks a text window from line breaking to editing. The layout tests use a window without an
 * owner and a measure of fixed character width, so that each expected position and height can be
 * worked out by hand. The editing tests place an element in a shown or unshown diagram and set up
 * an EditorDriver first, because its callback does its work while the editor is open. A confirmed
 * change reaches the document window through the post queue, so those tests flush the queue before
 * they count notices.
 */
#include <QApplication>
#include <QTest>

#include "elements/block.h"
#include "platform/postqueue.h"
#include "support/recordingsurface.h"
#include "support/testsupport.h"
#include "support/wholetextmeasure.h"
#include "texts/editordriver.h"
#include "texts/textmeasure.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::EditorDriver;
using kp::test::RecordingSurface;
using kp::test::WholeTextMeasure;
constexpr auto kTextWindows = RecordingSurface::Detail::TextWindows;

namespace {

// 6 pixels a character, lines 16 high, tab stops every 48 pixels.
std::shared_ptr<const TextMeasure> Fixed() {
    return std::make_shared<FixedMeasure>(6, 16);
}

/// A control that writes down the messages it gets, as "number wParam x,y".
class RecordingOwner : public ControlItem {
public:
    QStringList log;
    void WndProc(Message& m) override {
        // The message number is written in base 16 and wParam in decimal; pointerEventsGoToElement
        // formats its expected entry the same way.
        log << QStringLiteral("%1 %2 %3,%4")
                   .arg(m.msg, 0, 16)
                   .arg(m.wParam)
                   .arg(m.Point().x())
                   .arg(m.Point().y());
    }
};

/// A receiver in place of the document window.
class DocumentRecorder : public QObject, public MessageReceiver {
public:
    QList<QPair<quint16, quint16>> got;
    void WndProc(Message& m) override { got.append({m.msg, m.wParam}); }
    QObject* ReceiverObject() override { return this; }
    // Counts entries where both the message and its wParam match, so other messages that reach the
    // recorder do not disturb the count.
    int NotifyCount(quint16 code) const { return int(got.count({SGM_NOTIFYDOC, code})); }
};

/// The smallest element with a text: a text window filling it, as a statement has one.
class TextElement : public OT_STGRELEM {
public:
    // The text is set here because the editing tests start from "Anweisung" as the stored text.
    // With margins of 2 an emptied text gives a minimal width of 20 + 2 * 2 = 24, which
    // emptiedTextBecomesNoText relies on.
    explicit TextElement(ControlItem* owner) : OT_STGRELEM(owner, 0, 0, 100, 20) {
        TextWindow = new OT_TEXTWIND(this);
        TextWindow->SetAlignment(Align::Client);
        TextWindow->SetMargins(2);
        TextWindow->SetText(QByteArrayLiteral("Anweisung"));
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTELEM"); }
    // The element adds nothing of its own: its minimal height is the height the text needs at that
    // width.
    int ComputeMinHeight(int width) override { return TextWindow->HeightForWidth(width); }
};

/// A diagram holding one text element, shown in a view, with the document window recorded.
struct ElementFixture {
    kp::test::DiagramFixture diagram;
    DocumentRecorder document;
    // Both pointers only refer to objects in the diagram. Once the block is cleared, as in
    // elementFreedDuringTheEdit, they must not be used any more.
    TextElement* element = nullptr;
    OT_TEXTWIND* text = nullptr;

    ElementFixture() {
        diagram.panel->SetOwnerWindow(&document);
        element = new TextElement(diagram.root->Block);
        diagram.root->Block->AppendChild(element);
        diagram.root->LayoutRoot();
        text = element->TextWindow;
        // The queue is emptied before the recorder is cleared. In the other order, notices still
        // queued from building the diagram could arrive later and be counted as the result of an
        // edit.
        FlushPostQueue();
        document.got.clear();
    }
    /// Inside the text, in its own coordinates.
    QPoint Inside() const { return QPoint(10, 5); }
};

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, then the test once for each row. Every test builds its own windows, so none depends on
// the order of the slots.
class TestTextWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineLayout_data();
    void lineLayout();
    void renderShiftsByOrigin();
    void minimalWidth_data();
    void minimalWidth();
    void storage();
    void cachedHeight();
    void windowsMeasuredInTurnKeepTheirOwnLines();
    void fontColourOnlyKeepsMeasures();
    void pointerEventsGoToElement_data();
    void pointerEventsGoToElement();
    void editByDoubleClick();
    void editByCtrlE();
    void editShowsTheMarkedPart_data();
    void editShowsTheMarkedPart();
    void aMarkedPartBelongsToItsWindowAlone();
    void onlyTheEditedWindowShowsTheHighlight();
    void editByTypedCharacter_data();
    void editByTypedCharacter();
    void otherCharactersStartNothing_data();
    void otherCharactersStartNothing();
    void unconfirmedEditChangesNothing_data();
    void unconfirmedEditChangesNothing();
    void emptiedTextBecomesNoText();
    void doubleClickOutsideShapeOpensNothing();
    void elementFreedDuringTheEdit();
};

// With margins of 2 a width w leaves w - 4 pixels for text, so 34 leaves 30, or five characters of
// 6. Line n, counted from 0, is printed at y = 2 + 16 * n, and the height is 16 for each line plus
// 4, up to a limit of ten and a half lines.
void TestTextWindow::lineLayout_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");  // "x,y text" with SideMargin 2, TopMargin 2
    QTest::addColumn<int>("height");         // HeightForWidth(width)

    // The height of an empty text is a fixed 20: storage() gets the same value with margins of 3
    // and no measure set.
    QTest::newRow("no content") << QByteArray() << 100 << QStringList() << 20;
    QTest::newRow("one line") << QByteArray("Anweisung") << 100
                              << QStringList{QStringLiteral("2,2 Anweisung")} << 16 + 4;
    // The empty middle line prints nothing but keeps its place, so "cd" stands at 2 + 2 * 16 = 34
    // and not at 18.
    QTest::newRow("CR LF CR LF gives three lines, the middle one empty")
        << QByteArray("ab\r\n\r\ncd") << 100
        << QStringList{QStringLiteral("2,2 ab"), QStringLiteral("2,34 cd")} << 3 * 16 + 4;
    QTest::newRow("blank at a wrap point dropped")
        << QByteArray("aaa bbb") << 34  // room for five characters
        << QStringList{QStringLiteral("2,2 aaa"), QStringLiteral("2,18 bbb")} << 2 * 16 + 4;
    // "aaa" and both blanks are 30 pixels wide and just fit. Only the last blank is dropped, so
    // the first one stays at the end of the printed line.
    QTest::newRow("two blanks at a wrap point: the line ends before the last")
        << QByteArray("aaa  bbb") << 34
        << QStringList{QStringLiteral("2,2 aaa "), QStringLiteral("2,18 bbb")} << 2 * 16 + 4;
    // In the expected string the first blank after "2,18" separates position from text; the other
    // two belong to the text.
    QTest::newRow("blanks after CR LF remain")
        << QByteArray("ab\r\n  cd") << 100
        << QStringList{QStringLiteral("2,2 ab"), QStringLiteral("2,18   cd")} << 2 * 16 + 4;
    QTest::newRow("blanks at the very start remain")
        << QByteArray("  ab") << 100 << QStringList{QStringLiteral("2,2   ab")} << 16 + 4;
    // Five characters take exactly the 30 pixels available, so a line that fills the width to the
    // last pixel still fits.
    QTest::newRow("a word too long is cut")
        << QByteArray("abcdefghij") << 34
        << QStringList{QStringLiteral("2,2 abcde"), QStringLiteral("2,18 fghij")} << 2 * 16 + 4;
    // The LF stays inside the printed piece. For the minimal width it does end a word, as
    // minimalWidth_data shows.
    QTest::newRow("LF alone breaks no line")
        << QByteArray("ab\ncd") << 100 << QStringList{QStringLiteral("2,2 ab\ncd")} << 16 + 4;
    // A tab splits the line into pieces printed one by one: "a" ends at 6, the next stop is 48,
    // and the left margin of 2 brings "b" to 50.
    QTest::newRow("a, tab, b: b at the next tab stop")
        << QByteArray("a\tb") << 100
        << QStringList{QStringLiteral("2,2 a"), QStringLiteral("50,2 b")} << 16 + 4;
    // Nine characters are 54 wide and so past the stop at 48; the next one is 96, which gives x =
    // 98.
    QTest::newRow("tab after a piece wider than one stop")
        << QByteArray("abcdefghi\tb") << 200
        << QStringList{QStringLiteral("2,2 abcdefghi"), QStringLiteral("98,2 b")} << 16 + 4;
    QTest::newRow("two tabs") << QByteArray("a\t\tb") << 200
                              << QStringList{QStringLiteral("2,2 a"), QStringLiteral("98,2 b")}
                              << 16 + 4;
    // "bcd" does not fit behind the tab, so the line goes back to the tab, which is dropped like a
    // blank at a wrap point, and "bcd" starts the next line at the margin.
    QTest::newRow("breaking measures with tab stops")
        << QByteArray("a\tbcd") << 60  // "a\tb" is 54 wide, "a\tbc" 60 > 56
        << QStringList{QStringLiteral("2,2 a"), QStringLiteral("2,18 bcd")} << 2 * 16 + 4;
    // Only 8 - 4 = 4 pixels are left for characters of 6. No line can take a character, and the
    // height comes out as the limit, 168 + 4 = 172.
    QTest::newRow("narrower than one character: nothing drawn, the loop ends")
        << QByteArray("abc") << 8 << QStringList() << (21 * 16) / 2 + 4;

    {
        // Long enough to be broken by the table of widths.
        const QByteArray words = "aaaa bbbb cccc dddd eeee ffff gggg";
        // Five characters fit, so each line takes four letters and the blank behind them, which is
        // dropped at the wrap.
        QStringList seven;
        for (int i = 0; i < 7; ++i)
            seven << QStringLiteral("2,%1 %2")
                         .arg(i * 16 + 2)
                         .arg(QString(4, QLatin1Char(char('a' + i))));
        QTest::newRow("seven lines of a long text") << words << 34 << seven << 7 * 16 + 4;
        // The height counts each line once by a walk over it, the paint breaks by the table:
        // both must end every line at the same character.
        const QByteArray unbroken = "abcdefghijklmnopqrstuvwxyz0123456789";
        // The 36 characters give seven full lines of five and an eighth with the last one, hence
        // the height of 8 * 16 + 4.
        QStringList cut;
        for (int i = 0; i * 5 < unbroken.size(); ++i)
            cut << QStringLiteral("2,%1 %2")
                       .arg(i * 16 + 2)
                       .arg(QString::fromLatin1(unbroken.mid(i * 5, 5)));
        QTest::newRow("a long word too long is cut") << unbroken << 34 << cut << 8 * 16 + 4;
        // The 96 pixels available hold 16 characters. "dddd eeee ffff g" would fill them, so the
        // line goes back to the blank after "ffff" and "gggg" moves down.
        QTest::newRow("a long text of CR LF lines breaks at the blank before the edge")
            << QByteArray("aaaa bbbb cccc\r\ndddd eeee ffff gggg") << 100
            << QStringList{QStringLiteral("2,2 aaaa bbbb cccc"),
                           QStringLiteral("2,18 dddd eeee ffff"), QStringLiteral("2,34 gggg")}
            << 3 * 16 + 4;
    }

    // Both texts are built in one loop: the ten-line text is the eleven-line text without its last
    // line, so the two rows differ in nothing but the line that passes the limit.
    QStringList ten, eleven;
    QByteArray tenText, elevenText;
    for (int i = 0; i < 11; ++i) {
        const QByteArray word(1, char('a' + i));
        QByteArray& t = elevenText;
        if (i) t += "\r\n";
        t += word;
        eleven << QStringLiteral("2,%1 %2").arg(i * 16 + 2).arg(QLatin1Char(char('a' + i)));
        if (i < 10) {
            if (i) tenText += "\r\n";
            tenText += word;
            ten << eleven.last();
        }
    }
    QTest::newRow("ten lines") << tenText << 100 << ten << 10 * 16 + 4;
    // Eleven lines would need 11 * 16 + 4 = 180, but the height is held at 172. The limit applies
    // to the height alone: the paint still prints all eleven lines.
    QTest::newRow("eleven lines: the height stops at ten and a half")
        << elevenText << 100 << eleven << (21 * 16) / 2 + 4;
}

void TestTextWindow::lineLayout() {
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QFETCH(int, height);

    // Measured character by character (the fixed measure adds up) and a whole line at a time.
    for (const auto& measure : {Fixed(), std::shared_ptr<const TextMeasure>(
                                             std::make_shared<WholeTextMeasure>(Fixed()))}) {
        // A new window for each measure, so that no height kept from the first pass can answer for
        // the second.
        OT_TEXTWIND tw(nullptr);
        tw.SetMeasure(measure);
        tw.SetMargins(2);
        tw.SetText(text);
        tw.SetWidth(width);
        // Asked before the height is known, whether it fits stops at the limit.
        QVERIFY(tw.FitsInHeight(width, height));
        // The limit is exact to the pixel: a single line needs 20, so 20 fits and 19 does not.
        QVERIFY(!tw.FitsInHeight(width, height - 1));
        QVERIFY(!tw.FitsInHeight(width, 0));
        QCOMPARE(tw.HeightForWidth(width), height);
        // Takes the height from the width set above, so SetWidth has to come first.
        tw.AdjustHeight();
        QCOMPARE(tw.Height(), height);

        RecordingSurface surface{kTextWindows};
        tw.RenderText(surface, QPoint(0, 0));
        QCOMPARE(surface.Printed(), lines);
        // The background is made transparent as soon as there is a text, even in the row where the
        // window is too narrow to print a character; an empty text leaves the surface as it was.
        QCOMPARE(surface.backgroundTransparent, !text.isEmpty());
    }
}

void TestTextWindow::renderShiftsByOrigin() {
    OT_TEXTWIND tw(nullptr);
    tw.SetMeasure(Fixed());
    tw.SetMargins(2);
    tw.SetText(QByteArrayLiteral("ab\r\na\tb"));
    tw.SetWidth(100);
    RecordingSurface surface{kTextWindows};
    // The margin of 2 is added to the origin, giving 102,52 for the first line. "b" stands at 102
    // + 48 = 150; with stops counted from the surface's 0 it would be at 144.
    tw.RenderText(surface, QPoint(100, 50));
    // Tab stops count from the line's start, not from the surface's origin.
    QCOMPARE(surface.Printed(),
             (QStringList{QStringLiteral("102,52 ab"), QStringLiteral("102,68 a"),
                          QStringLiteral("150,68 b")}));
}

// The minimal width is that of the widest word, but at least 20, plus the side margin on both
// sides. "ab" is 12 wide, so 20 + 4 = 24 applies, while "abcdefg" gives 42 + 4 = 46.
void TestTextWindow::minimalWidth_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("sideMargin");
    QTest::addColumn<int>("minWidth");

    QTest::newRow("no content: 20 plus margins") << QByteArray() << 2 << 24;
    QTest::newRow("short word: 20 plus margins") << QByteArray("ab") << 2 << 24;
    QTest::newRow("widest word") << QByteArray("ab abcdefg abc") << 2 << 7 * 6 + 4;
    QTest::newRow("side margin counts twice") << QByteArray("Anweisung") << 5 << 9 * 6 + 10;
    QTest::newRow("words end at CR LF") << QByteArray("abcdef\r\nab") << 2 << 6 * 6 + 4;
    // Taken as one word, the nine characters would ask for 9 * 6 + 4 = 58; the expected 28 shows
    // that the LF separates them.
    QTest::newRow("words end at LF") << QByteArray("abcd\nefgh") << 2 << 4 * 6 + 4;
    QTest::newRow("words end at tabs") << QByteArray("abcd\tefgh") << 2 << 4 * 6 + 4;
}

void TestTextWindow::minimalWidth() {
    QFETCH(QByteArray, text);
    QFETCH(int, sideMargin);
    QFETCH(int, minWidth);

    OT_TEXTWIND tw(nullptr);
    tw.SetMeasure(Fixed());
    tw.SetMargins(2);
    // Set after SetMargins, which writes the side margin as well and would put it back to 2.
    tw.SideMargin = sideMargin;
    tw.SetText(text);
    QCOMPARE(tw.GetMinWidth(), minWidth);
}

void TestTextWindow::storage() {
    OT_TEXTWIND tw(nullptr);
    QCOMPARE(tw.GetText(), QByteArray());
    // The values of a window nobody has measured or configured yet.
    QCOMPARE(tw.MinTextWidth, 40);
    QCOMPARE(tw.TopMargin, 3);
    QCOMPARE(tw.SideMargin, 3);

    // A text keeps at most 255 bytes; the rest is cut off without notice to the caller.
    tw.SetText(QByteArray(300, 'x'));
    QCOMPARE(tw.GetText(), QByteArray(255, 'x'));

    // The length is given explicitly and counts one byte for each character. Bytes from 0x80
    // upwards must come back unchanged, since the text is kept in a single-byte encoding.
    const QByteArray bytes("\xc4pfel \x80 \xdf", 9);  // Äpfel € ß
    tw.SetText(bytes);
    QCOMPARE(tw.GetText(), bytes);

    tw.SetText(QByteArray());
    QCOMPARE(tw.GetText(), QByteArray());
    QCOMPARE(tw.HeightForWidth(500), 20);

    // One call sets the top, bottom and side margins and also the lower bound of the top margin.
    tw.SetMargins(7);
    QCOMPARE(tw.MinTopMargin, 7);
    QCOMPARE(tw.TopMargin, 7);
    QCOMPARE(tw.BottomMargin, 7);
    QCOMPARE(tw.SideMargin, 7);
}

// The window remembers one width with its height. Writing TopMargin directly does not touch that
// entry, while SetText drops it even when the bytes are the same.
void TestTextWindow::cachedHeight() {
    OT_TEXTWIND tw(nullptr);
    tw.SetMeasure(Fixed());
    tw.SetMargins(2);
    tw.SetText(QByteArrayLiteral("aaa bbb"));
    // Two lines of 16 and margins of 2 + 2 give 36.
    QCOMPARE(tw.HeightForWidth(34), 36);
    QCOMPARE(tw.CachedWidth, 34);
    // The same width is answered from the cache, whatever the text now needs.
    tw.TopMargin = 10;
    QCOMPARE(tw.HeightForWidth(34), 36);
    QCOMPARE(tw.HeightForWidth(100), 16 + 12);
    // A new text discards the entry.
    tw.HeightForWidth(34);
    // The height is now worked out with the top margin of 10: 32 + 10 + 2 = 44, against the 36 of
    // the first answer.
    tw.SetText(QByteArrayLiteral("aaa bbb"));
    QCOMPARE(tw.HeightForWidth(34), 2 * 16 + 10 + 2);
}

void TestTextWindow::windowsMeasuredInTurnKeepTheirOwnLines() {
    // Long texts break by a table of widths; windows asked in turn, and a window made where
    // a freed one was, each break their own text.
    const QByteArray wide = "wwww wwww wwww wwww wwww wwww wwww wwww wwww";
    const QByteArray narrow = "ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii";
    // Gives the reference heights: a window of its own for each text and a measure that takes
    // whole lines, so no table shared with another window can play a part. The eleven widths from
    // 40 to 200 leave room for 6 to 32 characters.
    auto heights = [](const QByteArray& text) {
        OT_TEXTWIND alone(nullptr);
        alone.SetMeasure(std::make_shared<WholeTextMeasure>(Fixed()));
        alone.SetMargins(2);
        alone.SetText(text);
        QList<int> out;
        for (int width = 40; width <= 200; width += 16) out << alone.HeightForWidth(width);
        return out;
    };
    const QList<int> wideHeights = heights(wide);
    const QList<int> narrowHeights = heights(narrow);
    // The test is meaningful only if the two texts differ in height. At width 40 the wide text
    // puts one word on a line, nine lines and 148 pixels; the narrow one puts two, eight lines and
    // 132.
    QVERIFY(wideHeights != narrowHeights);
    OT_TEXTWIND a(nullptr);
    auto b = std::make_unique<OT_TEXTWIND>(nullptr);
    for (OT_TEXTWIND* tw : {&a, b.get()}) {
        tw->SetMeasure(Fixed());
        tw->SetMargins(2);
    }
    a.SetText(wide);
    b->SetText(narrow);
    // Makes sure that both texts really are long enough to be broken by the table; with short ones
    // the comparisons below would not touch it.
    QVERIFY(a.BreaksByTable() && b->BreaksByTable());
    QList<int> aHeights, bHeights;
    // The two windows are asked alternately at each width, so each question follows one about the
    // other text.
    for (int width = 40; width <= 200; width += 16) {
        aHeights << a.HeightForWidth(width);
        bHeights << b->HeightForWidth(width);
    }
    QCOMPARE(aHeights, wideHeights);
    QCOMPARE(bHeights, narrowHeights);
    for (int round = 0; round < 3; ++round) {
        // The old window is freed before the new one is made, which gives the new one a chance to
        // get the same address. The text changes from round to round, so widths left over from the
        // previous window would give the wrong heights.
        b.reset();
        b = std::make_unique<OT_TEXTWIND>(nullptr);
        b->SetMeasure(Fixed());
        b->SetMargins(2);
        b->SetText(round % 2 ? wide : narrow);
        bHeights.clear();
        for (int width = 40; width <= 200; width += 16) bHeights << b->HeightForWidth(width);
        QCOMPARE(bHeights, round % 2 ? wideHeights : narrowHeights);
    }
    // A new text of the same length is broken anew.
    const QByteArray word = QByteArray(wide).replace(' ', 'w');
    // Replacing the blanks keeps the length of 44 but leaves no place to wrap. At width 40 the
    // text is cut into eight lines of up to six characters, 132 pixels instead of 148, so a table
    // kept because the length matches would show.
    a.SetText(word);
    QList<int> again;
    for (int width = 40; width <= 200; width += 16) again << a.HeightForWidth(width);
    QCOMPARE(again, heights(word));
    QVERIFY(again != wideHeights);
}

void TestTextWindow::fontColourOnlyKeepsMeasures() {
    RecordingOwner owner;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    owner.SetFont(font, clBlack);
    auto* tw = new OT_TEXTWIND(&owner);
    tw->SetText(QByteArrayLiteral("Anweisung Zweiwortiges"));
    const int minWidth = tw->GetMinWidth();
    QVERIFY(minWidth > 24);

    // Marks that only a new measuring would overwrite.
    tw->MinTextWidth = 1234;
    tw->HeightForWidth(77);
    // Only the height of the entry for width 77 is falsified. As long as the entry is valid the
    // window answers 999; a new measuring would give a real height.
    tw->CachedHeight = 999;
    owner.SetFont(font, Rgb(255, 0, 0));
    QCOMPARE(tw->MinTextWidth, 1234);
    QCOMPARE(tw->HeightForWidth(77), 999);

    QFont larger = font;
    larger.setPixelSize(24);
    // A different size does invalidate everything measured: CachedWidth goes back to -1, which
    // stands for no entry, and the minimal width is worked out anew.
    owner.SetFont(larger, Rgb(255, 0, 0));
    QCOMPARE(tw->CachedWidth, -1);
    QVERIFY(tw->GetMinWidth() > minWidth);
    QVERIFY(tw->GetMinWidth() != 1234);
    // The window is never given a font itself, so this line height shows that it follows the font
    // of its owner.
    QCOMPARE(tw->LineHeight(), FontMeasure(larger).LineHeight());
}

// The left double click is missing from the rows because the text window handles it itself and
// opens the editor.
void TestTextWindow::pointerEventsGoToElement_data() {
    QTest::addColumn<int>("msg");
    QTest::newRow("move") << int(WM_MOUSEMOVE);
    QTest::newRow("left down") << int(WM_LBUTTONDOWN);
    QTest::newRow("left up") << int(WM_LBUTTONUP);
    QTest::newRow("right down") << int(WM_RBUTTONDOWN);
    QTest::newRow("right up") << int(WM_RBUTTONUP);
    QTest::newRow("right double click") << int(WM_RBUTTONDBLCLK);
    QTest::newRow("middle down") << int(WM_MBUTTONDOWN);
    QTest::newRow("middle up") << int(WM_MBUTTONUP);
    QTest::newRow("middle double click") << int(WM_MBUTTONDBLCLK);
}

void TestTextWindow::pointerEventsGoToElement() {
    QFETCH(int, msg);
    RecordingOwner owner;
    owner.SetBounds(0, 0, 200, 100);
    auto* tw = new OT_TEXTWIND(&owner);
    tw->SetBounds(10, 20, 80, 30);
    // The owner receives the point in its own coordinates, 10 + 3 and 20 + 4, with the key state
    // unchanged: Control is 8 and the left button 1, together 9. Comparing the whole log also
    // shows that the message arrives just once.
    Perform(tw, quint16(msg), KeyState::Control | KeyState::LeftButton, QPoint(3, 4));
    QCOMPARE(owner.log, QStringList{QStringLiteral("%1 9 13,24").arg(msg, 0, 16)});
}

void TestTextWindow::editByDoubleClick() {
    ElementFixture fx;
    fx.diagram.Show();
    // The element starts out selected so that the change to Normal during the edit can be seen.
    fx.element->SetState(ElementState::Selected);

    quint8 stateDuringEdit = 99;
    Brush brushDuringEdit;
    ColorValue textColourDuringEdit = 0;
    QString shown;
    QString selected;
    // The driver must exist before the double click, since that call returns only after the editor
    // is closed. The callback copies what it sees into locals, and the checks follow once the
    // dialog is gone.
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        stateDuringEdit = fx.element->State;
        brushDuringEdit = fx.text->CanvasBrush();
        textColourDuringEdit = fx.text->CanvasFontColor();
        shown = dlg->Textfeld->toPlainText();
        selected = dlg->Textfeld->textCursor().selectedText();
        // The whole text is selected when the editor opens, so typing replaces it; "Neu" is
        // therefore the complete new text.
        QTest::keyClicks(dlg->Textfeld, QStringLiteral("Neu"));
        QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
    });
    QTest::mouseDClick(fx.diagram.view->viewport(), Qt::LeftButton, {},
                       fx.diagram.ViewPoint(fx.text, fx.Inside()));
    QVERIFY(driver.Opened());
    QVERIFY(!driver.LeftOpen());

    QCOMPARE(shown, QStringLiteral("Anweisung"));
    QCOMPARE(selected, QStringLiteral("Anweisung"));
    QCOMPARE(stateDuringEdit, ElementState::Normal);
    // While the editor is open the text shows the highlight.
    QCOMPARE(brushDuringEdit.style, BrushStyle::Solid);
    QCOMPARE(brushDuringEdit.color, SystemColor(SysColor::Highlight));
    QCOMPARE(textColourDuringEdit, SystemColor(SysColor::HighlightText));

    QCOMPARE(fx.text->GetText(), QByteArray("Neu"));
    QCOMPARE(fx.text->CanvasBrush().style, BrushStyle::Clear);
    QCOMPARE(fx.text->CanvasFontColor(), fx.element->FontColor());
    // The confirmed text has discarded the height kept for the old one.
    QCOMPARE(fx.text->CachedWidth, -1);

    QCOMPARE(fx.document.NotifyCount(1), 0);  // it climbs one posted step per owner
    FlushPostQueue();
    QCOMPARE(fx.document.NotifyCount(1), 1);

    // The scene is free again: a click selects the element.
    QTest::mouseClick(fx.diagram.view->viewport(), Qt::LeftButton, {},
                      fx.diagram.ViewPoint(fx.text, fx.Inside()));
    QCOMPARE(fx.element->State, ElementState::Selected);
}

void TestTextWindow::editByCtrlE() {
    ElementFixture fx;
    QString selected;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        selected = dlg->Textfeld->textCursor().selectedText();
        // End gives up the selection and puts the caret behind the text, so that " 2" is appended
        // and does not replace "Anweisung".
        QTest::keyClick(dlg->Textfeld, Qt::Key_End);
        QTest::keyClicks(dlg->Textfeld, QStringLiteral(" 2"));
        QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
    });
    // Code 5 is the character of Ctrl+E. It opens the editor only with the pointer inside the text
    // and without Alt, which is the last argument.
    fx.text->OfferCharacter(5, fx.Inside(), false);
    QVERIFY(driver.Opened());
    QCOMPARE(selected, QStringLiteral("Anweisung"));
    QCOMPARE(fx.text->GetText(), QByteArray("Anweisung 2"));
    FlushPostQueue();
    QCOMPARE(fx.document.NotifyCount(1), 1);
}

// "start" counts bytes of the stored text, where CR LF takes two, while "at" counts characters in
// the editor, where it takes one. In "eins" CR LF "zwei" the second word starts at byte 6 and at
// editor position 5.
void TestTextWindow::editShowsTheMarkedPart_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("then");  // "": Ctrl+E at once; "set": a new text first
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("at");
    QTest::newRow("one line") << QByteArray("Anweisung") << 2 << 3 << ""
                              << "wei" << 2;
    QTest::newRow("behind a line break") << QByteArray("eins\r\nzwei") << 6 << 4 << ""
                                         << "zwei" << 5;
    QTest::newRow("behind two line breaks") << QByteArray("a\r\nb\r\nc") << 6 << 1 << ""
                                            << "c" << 4;
    QTest::newRow("a lone CR is one character") << QByteArray("a\rb\r\nc") << 5 << 1 << ""
                                                << "c" << 4;
    QTest::newRow("a new text forgets it") << QByteArray("Anweisung") << 2 << 3 << "set"
                                           << "Anweisung" << 0;
    // The part would end at 7 + 5 = 12, behind the nine characters of the text, so it is ignored
    // as a whole and not shortened.
    QTest::newRow("beyond the text: the whole text") << QByteArray("Anweisung") << 7 << 5 << ""
                                                     << "Anweisung" << 0;
}

void TestTextWindow::editShowsTheMarkedPart() {
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, then);
    QFETCH(QString, selected);
    QFETCH(int, at);
    ElementFixture fx;
    fx.text->SetText(text);
    // The part is marked after the text is set, because SetText forgets it; the "set" row relies
    // on just that.
    fx.text->ShowPartInEditor(TextMatch{start, length});
    if (then == QLatin1String("set")) fx.text->SetText(text);
    QString shown;
    int shownAt = -1;
    // Used for both edits. It closes the editor with reject(), so the text is the same when the
    // second edit looks at it.
    auto look = [&](TMiniEditDlg* dlg) {
        const QTextCursor c = dlg->Textfeld->textCursor();
        shown = c.selectedText();
        shownAt = c.selectionStart();
        dlg->reject();
    };
    EditorDriver driver(look);
    fx.text->OfferCharacter(OT_TEXTWIND::kEditCommand, fx.Inside(), false);
    QVERIFY(driver.Opened());
    QCOMPARE(shown, selected);
    QCOMPARE(shownAt, at);
    // Shown once: the next edit selects the whole text.
    EditorDriver again(look);
    fx.text->OfferCharacter(OT_TEXTWIND::kEditCommand, fx.Inside(), false);
    QVERIFY(again.Opened());
    QCOMPARE(shownAt, 0);
    // The editor holds one character for each CR LF, so every pair is taken off once: "a", "b" and
    // "c" in three lines are 7 bytes but 5 characters.
    QCOMPARE(shown.size(), text.size() - text.count("\r\n"));
}

void TestTextWindow::aMarkedPartBelongsToItsWindowAlone() {
    // Held by pointer so that this fixture can be freed in the middle of the test while the other
    // lives on.
    auto marked = std::make_unique<ElementFixture>();
    ElementFixture other;
    marked->text->ShowPartInEditor(TextMatch{2, 3});
    QCOMPARE(marked->text->PartInEditor(), std::optional<TextMatch>(TextMatch{2, 3}));
    QCOMPARE(other.text->PartInEditor(), std::nullopt);
    other.text->ShowPartInEditor(TextMatch{0, 1});
    other.text->ShowPartInEditor(std::nullopt);
    QCOMPARE(other.text->PartInEditor(), std::nullopt);
    QCOMPARE(marked->text->PartInEditor(), std::optional<TextMatch>(TextMatch{2, 3}));
    // A window freed with its part marked takes the part along: windows made later, which
    // may take its place in memory, show none.
    marked.reset();
    // Several attempts, since a single new window need not be given the memory of the freed one.
    for (int i = 0; i < 20; ++i) {
        ElementFixture later;
        QCOMPARE(later.text->PartInEditor(), std::nullopt);
    }
}

// The highlight belongs to the window being edited and not to all text windows: a second one in
// another diagram keeps its element's font colour meanwhile. After reject() the edited window
// shows its own colour again.
void TestTextWindow::onlyTheEditedWindowShowsTheHighlight() {
    ElementFixture edited;
    ElementFixture other;
    ColorValue editedColour = 0;
    ColorValue otherColour = 0;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        editedColour = edited.text->CanvasFontColor();
        otherColour = other.text->CanvasFontColor();
        dlg->reject();
    });
    edited.text->OfferCharacter(OT_TEXTWIND::kEditCommand, edited.Inside(), false);
    QVERIFY(driver.Opened());
    QCOMPARE(editedColour, SystemColor(SysColor::HighlightText));
    QCOMPARE(otherColour, other.element->FontColor());
    QCOMPARE(edited.text->CanvasFontColor(), edited.element->FontColor());
}

// A typed character opens the editor with that character in place of the old text, and the stored
// byte equals its code. 32 and 126 are the outermost plain characters accepted;
// otherCharactersStartNothing_data has their neighbours 31 and 127.
void TestTextWindow::editByTypedCharacter_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("x") << int('x') << QStringLiteral("x") << QByteArray("x");
    QTest::newRow("blank") << 32 << QStringLiteral(" ") << QByteArray(" ");
    QTest::newRow("tilde") << 126 << QStringLiteral("~") << QByteArray("~");
    QTest::newRow("pound") << 163 << QStringLiteral("£") << QByteArray("\xa3");
    QTest::newRow("section") << 167 << QStringLiteral("§") << QByteArray("\xa7");
    QTest::newRow("degree") << 176 << QStringLiteral("°") << QByteArray("\xb0");
    QTest::newRow("A umlaut") << 196 << QStringLiteral("Ä") << QByteArray("\xc4");
    QTest::newRow("e acute") << 233 << QStringLiteral("é") << QByteArray("\xe9");
    QTest::newRow("u umlaut") << 252 << QStringLiteral("ü") << QByteArray("\xfc");
}

void TestTextWindow::editByTypedCharacter() {
    QFETCH(int, code);
    QFETCH(QString, shown);
    QFETCH(QByteArray, result);
    ElementFixture fx;
    QString text;
    int caret = -1;
    bool modified = false;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        text = dlg->Textfeld->toPlainText();
        caret = dlg->Textfeld->textCursor().position();
        modified = dlg->Textfeld->document()->isModified();
        // Return without further typing must still store the character. The document therefore has
        // to count as modified from the start, unlike an editor opened with Ctrl+E and confirmed
        // untouched.
        QTest::keyClick(dlg->Textfeld, Qt::Key_Return);  // at once
    });
    fx.text->OfferCharacter(code, fx.Inside(), false);
    QVERIFY(driver.Opened());
    QCOMPARE(text, shown);
    QCOMPARE(caret, 1);
    QVERIFY(modified);
    QCOMPARE(fx.text->GetText(), result);
    FlushPostQueue();
    QCOMPARE(fx.document.NotifyCount(1), 1);
}

// Each row fails for one reason: the code is not among those accepted, Alt is held, or the pointer
// is outside the text. Ctrl+E at 10,5 without Alt does open the editor, as editByCtrlE shows.
void TestTextWindow::otherCharactersStartNothing_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("alt");
    QTest::newRow("sharp s") << 223 << QPoint(10, 5) << false;
    QTest::newRow("DEL") << 127 << QPoint(10, 5) << false;
    QTest::newRow("control character") << 31 << QPoint(10, 5) << false;
    QTest::newRow("euro") << 128 << QPoint(10, 5) << false;
    QTest::newRow("a umlaut with Alt") << 228 << QPoint(10, 5) << true;
    QTest::newRow("Ctrl+E with Alt") << 5 << QPoint(10, 5) << true;
    QTest::newRow("x with the pointer outside") << int('x') << QPoint(-1, 5) << false;
    QTest::newRow("Ctrl+E with the pointer below") << 5 << QPoint(10, 500) << false;
}

void TestTextWindow::otherCharactersStartNothing() {
    QFETCH(int, code);
    QFETCH(QPoint, pointer);
    QFETCH(bool, alt);
    ElementFixture fx;
    // Should an editor open after all, the driver closes it, so the test fails at the check and
    // does not hang in the dialog.
    EditorDriver driver([](TMiniEditDlg* dlg) { QTest::keyClick(dlg->Textfeld, Qt::Key_Return); });
    fx.text->OfferCharacter(code, pointer, alt);
    // Leaves the event loop time to bring up an editor before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!driver.Opened());
    QCOMPARE(fx.text->GetText(), QByteArray("Anweisung"));
    FlushPostQueue();
    QCOMPARE(fx.document.NotifyCount(1), 0);
}

void TestTextWindow::unconfirmedEditChangesNothing_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("key");
    QTest::newRow("typed x, Esc") << true << int(Qt::Key_Escape);
    QTest::newRow("Ctrl+E, Esc") << false << int(Qt::Key_Escape);
    // Return alone is no change: the text stays and the document hears nothing, although the
    // dialog was confirmed.
    QTest::newRow("Ctrl+E, OK without change") << false << int(Qt::Key_Return);
}

void TestTextWindow::unconfirmedEditChangesNothing() {
    QFETCH(bool, typed);
    QFETCH(int, key);
    ElementFixture fx;
    EditorDriver driver([&](TMiniEditDlg* dlg) { QTest::keyClick(dlg->Textfeld, Qt::Key(key)); });
    fx.text->OfferCharacter(typed ? 'x' : 5, fx.Inside(), false);
    QVERIFY(driver.Opened());
    QVERIFY(!driver.LeftOpen());
    QCOMPARE(fx.text->GetText(), QByteArray("Anweisung"));
    // The highlight has to go when the edit is given up as well, not only when it is confirmed.
    QCOMPARE(fx.text->CanvasBrush().style, BrushStyle::Clear);
    QCOMPARE(fx.text->CanvasFontColor(), fx.element->FontColor());
    FlushPostQueue();
    QCOMPARE(fx.document.NotifyCount(1), 0);
}

void TestTextWindow::emptiedTextBecomesNoText() {
    ElementFixture fx;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        QTest::keyClick(dlg->Textfeld, Qt::Key_Delete);  // the whole text is selected
        QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
    });
    fx.text->OfferCharacter(5, fx.Inside(), false);
    QVERIFY(driver.Opened());
    QCOMPARE(fx.text->GetText(), QByteArray());
    // The window now measures like one that never had a text: a minimal width of 20 + 2 * 2 and
    // the fixed height of 20.
    QCOMPARE(fx.text->GetMinWidth(), 24);
    QCOMPARE(fx.text->HeightForWidth(fx.text->Width()), 20);
    FlushPostQueue();
    QCOMPARE(fx.document.NotifyCount(1), 1);
}

void TestTextWindow::doubleClickOutsideShapeOpensNothing() {
    // The rectangle's shape is its client area: a double click just outside reaches the
    // window only as a message, and opens nothing.
    ElementFixture fx;
    EditorDriver driver([](TMiniEditDlg* dlg) { dlg->reject(); });
    // Columns inside run from 0 to Width() - 1, so x = Width() is the first one outside. The
    // message is sent straight to the window, as a click in the view at this point would not reach
    // it.
    Perform(fx.text, WM_LBUTTONDBLCLK, 0, QPoint(fx.text->Width(), 3));
    QTest::qWait(50);
    QVERIFY(!driver.Opened());
}

void TestTextWindow::elementFreedDuringTheEdit() {
    // The editor's event loop runs queued messages, which may remove the element.
    ElementFixture fx;
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        // Removes the element and its text window while OfferCharacter is still waiting for the
        // editor. The dialog must stay usable, and after it closes the freed window must not be
        // touched, although the edit is confirmed.
        fx.diagram.root->Block->Clear();
        QTest::keyClicks(dlg->Textfeld, QStringLiteral("Neu"));
        QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
    });
    fx.text->OfferCharacter(5, fx.Inside(), false);
    QVERIFY(driver.Opened());
    FlushPostQueue();
    // With the window gone there is no text to change, so no notice is sent. fx.text and
    // fx.element no longer point to anything, which is why only the document is checked here.
    QCOMPARE(fx.document.NotifyCount(1), 0);
}

QTEST_MAIN(TestTextWindow)
#include "tst_textwindow.moc"
