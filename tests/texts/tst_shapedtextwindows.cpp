/*
 * Checks how text windows shaped as a triangle, a case head and a trapezium break, place and draw
 * their lines, size themselves and answer pointer input. Many cases use a measure of fixed
 * character size, so expected pixels can be worked out by hand, and compare the calls that
 * RenderText or Paint leaves in a RecordingSurface as strings. Others paint into an image and
 * probe single pixels, or send messages and read the logs of recording parents. One randomised
 * test runs two differently measured windows side by side and demands equal results. ShapePos and
 * the bounds decide the shape, so they are set before the geometry is asked.
 */
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <functional>

#include "support/recordingsurface.h"
#include "support/wholetextmeasure.h"
#include "texts/editordriver.h"
#include "texts/shapedtextwindows.h"
#include "texts/textmeasure.h"

using namespace kp;
using kp::test::EditorDriver;
using kp::test::RecordingSurface;
using kp::test::WholeTextMeasure;
// The expected strings below are written in the format this detail gives, so another value here
// would break the comparisons.
constexpr auto kTextWindows = RecordingSurface::Detail::TextWindows;

namespace {

// 6 pixels a character, lines 16 high.
std::shared_ptr<const TextMeasure> Fixed() {
    return std::make_shared<FixedMeasure>(6, 16);
}

/// The shaped windows with their geometry open to the test.
template <class Base>
class Open : public Base {
public:
    // The margin of 2 applies on both sides, so a line has 4 pixels less for its characters than
    // LineWidth says. The expected numbers below count on it.
    Open() : Base(nullptr) {
        this->SetMeasure(Fixed());
        this->SetMargins(2);
    }
    using Base::LineOrigin;
    using Base::LineWidth;
    using Base::Paint;
};
using Triangle = Open<OT_TRIANGLETWIND>;
/// Makes a text window of one shape.
using Window = std::function<std::unique_ptr<OT_TEXTWIND>()>;
using CaseHead = Open<OT_CASETWIND>;
using Trapezium = Open<OT_TRAPEZTWIND>;


/// Texts as users and damaged files write them: words of every length, runs of blanks, line
/// ends with blanks after them, control characters, words longer than any line.
QByteArray RandomText(QRandomGenerator& random) {
    // The pieces hold no separators of their own, so neighbours can join into longer words, and
    // blanks and line ends can pile up or stand first or last.
    static const QByteArray pieces[] = {"a",  "Wenn", "x < y", "Zustandsuebergangsbedingung",
                                        " ",  "  ",   "\r\n",  "\r\n  ",
                                        "\x01", "\xc4pfel", "i", "WWWWWWWW"};
    QByteArray text;
    const int count = random.bounded(1, 40);
    for (int i = 0; i < count; ++i) text += pieces[random.bounded(int(std::size(pieces)))];
    // Up to 39 pieces of at most 27 characters could reach 1053 bytes. The cut at 255 may fall
    // inside a word or between the two characters of a line end.
    return text.left(255);
}

/// A control that writes down the messages it gets, as "number wParam x,y".
class RecordingOwner : public ControlItem {
public:
    using ControlItem::ControlItem;
    // Messages in order of arrival. Tests that compare the joined log therefore also notice a
    // message too many.
    QStringList log;
    // The message is not handed on to ControlItem, so it ends here and a parent sees nothing of
    // it. Both numbers are written in hexadecimal: message 0x201 with wParam 9 at (30, 7) becomes
    // "201 9 30,7".
    void WndProc(Message& m) override {
        log << QStringLiteral("%1 %2 %3,%4")
                   .arg(m.msg, 0, 16)
                   .arg(m.wParam, 0, 16)
                   .arg(m.Point().x())
                   .arg(m.Point().y());
    }
};

/// The window as the screen shows it, on white.
QImage Picture(ControlItem& w) {
    // The image has the size of the window, so pixel coordinates equal the window's own. The white
    // ground lets a test tell unpainted pixels from filled ones.
    QImage image(w.Width(), w.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    w.paint(&painter, nullptr, nullptr);
    return image;
}

// Both ends of the range are included, and the colour must match exactly, so a blended pixel does
// not count.
bool ColumnHas(const QImage& image, int x, int fromY, int toY, QColor colour) {
    for (int y = fromY; y <= toY; ++y)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
}

}  // namespace

// The data tables carry these types as columns, which needs them known to the meta type system.
// The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(std::shared_ptr<const kp::TextMeasure>)

class TestShapedTextWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the slots by name: a function ending in _data runs first, and its test then
    // runs once for each row. Renaming one of a pair breaks the link.
    void triangleLines_data();
    void triangleLines();
    void triangleHitTest_data();
    void triangleHitTest();
    void triangleDrawsCentredOnTheLineBottoms();
    void triangleStopsWhereTheLinesHaveNoRoom();
    void triangleMinimalWidth_data();
    void triangleMinimalWidth();
    void triangleFillsOnlyItsShapeWhileEditing();
    void linesBreakAsWalkingOverThemDoes_data();
    void linesBreakAsWalkingOverThemDoes();
    void caseHeadDrawsTheDiagonal();
    void caseHeadDiagonalInTheWindowsPen();
    void trapeziumTopMargin_data();
    void trapeziumTopMargin();
    void trapeziumLineWidthAndHeight();
    void trapeziumHitTest_data();
    void trapeziumHitTest();
    void trapeziumLeavesNarrowedLinesEmpty_data();
    void trapeziumLeavesNarrowedLinesEmpty();
    void trapeziumFillsOnlyItsShape();
    void trapeziumForwardsPointerOutsideItsShape_data();
    void trapeziumForwardsPointerOutsideItsShape();
    void trapeziumClickAboveTheEdgeReachesTheBranchHead();
};

void TestShapedTextWindows::triangleLines_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("apex");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QPoint>("origin");

    QTest::newRow("100x40 apex 50, line 1") << QSize(100, 40) << 50 << 1 << 54 << QPoint(50, 18);
    QTest::newRow("100x40 apex 50, line 2") << QSize(100, 40) << 50 << 2 << 14 << QPoint(50, 34);
    QTest::newRow("below the apex the width is negative")
        << QSize(100, 40) << 50 << 3 << -24 << QPoint(50, 50);
    // With the apex at 0 the left side is upright, so the centre is half the width: 54 / 2 = 27.
    QTest::newRow("apex left: the centre moves left")
        << QSize(100, 40) << 0 << 1 << 54 << QPoint(27, 18);
    QTest::newRow("half a pixel rounds to the even neighbour, up")
        << QSize(100, 39) << 70 << 1 << 53 << QPoint(60, 18);
    QTest::newRow("half a pixel rounds to the even neighbour, down")
        << QSize(100, 39) << 30 << 1 << 53 << QPoint(40, 18);
    // 400 * 100 is 40000, more than a signed 16 bit number holds, so the geometry must be computed
    // in wider integers.
    QTest::newRow("400x100 apex right, line 1 (products beyond 16 bits)")
        << QSize(400, 100) << 400 << 1 << 326 << QPoint(238, 18);
    QTest::newRow("400x100 apex right, line 2")
        << QSize(400, 100) << 400 << 2 << 262 << QPoint(269, 34);
}

void TestShapedTextWindows::triangleLines() {
    QFETCH(QSize, size);
    QFETCH(int, apex);
    QFETCH(int, n);
    QFETCH(int, lineWidth);
    QFETCH(QPoint, origin);
    Triangle tw;
    tw.SetBounds(0, 0, size.width(), size.height());
    tw.ShapePos = apex;
    // LineWidth takes the size as arguments, while LineOrigin works from the bounds and ShapePos
    // of the window. Both must describe the same triangle here.
    QCOMPARE(tw.LineWidth(size.width(), size.height(), 16, n), lineWidth);
    int x = 0, y = 0;
    tw.LineOrigin(16, n, x, y);
    QCOMPARE(QPoint(x, y), origin);
}

// The triangle stands on its apex: the top edge spans the window, and the sides run down to the
// apex at the bottom.
void TestShapedTextWindows::triangleHitTest_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("apex");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");

    const QSize s(100, 40);
    QTest::newRow("(2, H-3): lower left corner") << s << 50 << QPoint(2, 37) << false;
    QTest::newRow("lower right corner") << s << 50 << QPoint(97, 37) << false;
    QTest::newRow("apex column above the bottom row") << s << 50 << QPoint(50, 38) << true;
    QTest::newRow("apex on the bottom row") << s << 50 << QPoint(50, 39) << true;
    QTest::newRow("middle of the top edge") << s << 50 << QPoint(50, 0) << true;
    QTest::newRow("upper left corner") << s << 50 << QPoint(0, 0) << false;
    QTest::newRow("next to the upper left corner") << s << 50 << QPoint(1, 0) << true;
    QTest::newRow("right of the window") << s << 50 << QPoint(100, 5) << false;
    QTest::newRow("below the window") << s << 50 << QPoint(50, 40) << false;
    // At y = 10 the right side has moved in by a tenth of 200, to x = 380, so 350 is inside.
    QTest::newRow("400x100 (products beyond 16 bits)")
        << QSize(400, 100) << 200 << QPoint(350, 10) << true;
    // At y = 1 the right side is at 400 - 2 = 398. The point lies on it and counts as outside.
    QTest::newRow("400x100 right side") << QSize(400, 100) << 200 << QPoint(398, 1) << false;
}

void TestShapedTextWindows::triangleHitTest() {
    QFETCH(QSize, size);
    QFETCH(int, apex);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    Triangle tw;
    tw.SetBounds(0, 0, size.width(), size.height());
    tw.ShapePos = apex;
    QCOMPARE(tw.HitTest(point.x(), point.y()), inside);
}

void TestShapedTextWindows::triangleDrawsCentredOnTheLineBottoms() {
    Triangle tw;
    tw.SetText(QByteArrayLiteral("Wenn a < b"));  // 10 characters: two lines at width 100
    tw.SetWidth(100);
    tw.ShapePos = 50;
    // The height depends on the text, the width and the apex, so it is adjusted after all three
    // are set. LineOrigin below relies on the final height.
    tw.AdjustHeight();
    const int h = tw.Height();
    RecordingSurface surface{kTextWindows};
    tw.RenderText(surface, QPoint(10, 20));
    // The lines are printed centred on their bottoms, so this checks that the surface is back at
    // left and top alignment after the drawing.
    QCOMPARE(surface.Align(), TextAlign::Left | TextAlign::Top);
    const QStringList texts = surface.Printed();
    QCOMPARE(texts.size(), 2);
    // Each line stands on its bottom and is centred where the axis crosses it.
    for (int n = 1; n <= 2; ++n) {
        // LineOrigin counts from the window's corner. The drawn position adds the (10, 20) given
        // to RenderText.
        int x = 0, y = 0;
        tw.LineOrigin(16, n, x, y);
        QCOMPARE(y, n * 16 + 2);
        QVERIFY2(texts[n - 1].startsWith(QStringLiteral("%1,%2 ").arg(10 + x).arg(20 + y)),
                 qPrintable(texts[n - 1]));
        QVERIFY(texts[n - 1].endsWith(QStringLiteral("[centre,bottom]")));
        // The line fits the triangle's width at its bottom.
        const int chars = int(
            texts[n - 1].section(QLatin1Char(' '), 1).section(QStringLiteral(" ["), 0, 0).size());
        // The 4 are the two side margins.
        QVERIFY(chars * 6 <= tw.LineWidth(100, h, 16, n) - 4);
    }
}

void TestShapedTextWindows::triangleStopsWhereTheLinesHaveNoRoom() {
    // More text than the ten lines the height considers: the lower lines have no room.
    Triangle tw;
    tw.SetText(QByteArrayLiteral("aaaa bbbb cccc dddd eeee"));
    tw.SetBounds(0, 0, 100, 40);
    tw.ShapePos = 50;
    RecordingSurface surface{kTextWindows};
    tw.RenderText(surface, QPoint(0, 0));
    QCOMPARE(surface.Printed(), (QStringList{QStringLiteral("50,18 aaaa [centre,bottom]"),
                                             QStringLiteral("50,34 b [centre,bottom]")}));
}

void TestShapedTextWindows::triangleMinimalWidth_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no content") << QByteArray();
    QTest::newRow("one word") << QByteArray("Bedingung");
    QTest::newRow("several words") << QByteArray("a < b und c > d oder nicht e");
    QTest::newRow("long word") << QByteArray("Zustandsuebergangsbedingung");
}

void TestShapedTextWindows::triangleMinimalWidth() {
    QFETCH(QByteArray, text);
    // A plain window with the same measure and margins gives the width from which the triangle's
    // search starts.
    OT_TEXTWIND plain(nullptr);
    plain.SetMeasure(Fixed());
    plain.SetMargins(2);
    plain.SetText(text);

    Triangle tw;
    tw.SetText(text);
    const int w = tw.GetMinWidth();
    QVERIFY(w >= plain.GetMinWidth());
    // The width grows from the plain minimum in steps of 10 until three times the height fits into
    // it. The last check shows that the step before was still too narrow, so the result is the
    // first that fits. Without a step taken there is nothing before it to check.
    QCOMPARE((w - plain.GetMinWidth()) % 10, 0);
    QVERIFY(3 * tw.HeightForWidth(w) <= w);
    if (w > plain.GetMinWidth()) QVERIFY(3 * tw.HeightForWidth(w - 10) > w - 10);
}

void TestShapedTextWindows::linesBreakAsWalkingOverThemDoes_data() {
    QTest::addColumn<Window>("make");
    QTest::addColumn<std::shared_ptr<const TextMeasure>>("measure");
    const Window plain = [] { return std::make_unique<Open<OT_TEXTWIND>>(); };
    const Window triangle = [] { return std::make_unique<Triangle>(); };
    const Window caseHead = [] { return std::make_unique<CaseHead>(); };
    // The drop of 30 gives the slanted edge something to narrow. With no drop the lines could
    // break like those of a plain window.
    const Window trapezium = [] {
        auto w = std::make_unique<Trapezium>();
        w->SetDrop(30);
        return w;
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const std::shared_ptr<const TextMeasure> real = FontMeasure::Shared(font);
    // Characters 1 pixel wide put long texts on few lines, while one line of 40 is already higher
    // than the limit of 33 used in the test.
    const std::shared_ptr<const TextMeasure> tall = std::make_shared<FixedMeasure>(1, 40);
    for (const auto& [name, make] : {std::pair{"plain", plain}, std::pair{"triangle", triangle},
                                     std::pair{"case head", caseHead},
                                     std::pair{"trapezium", trapezium}}) {
        QTest::addRow("%s, 6 x 16", name) << make << Fixed();
        QTest::addRow("%s, DejaVu Sans 13", name) << make << real;
        QTest::addRow("%s, narrow characters, tall lines", name) << make << tall;
    }
}

// Compares two ways to the same line breaks: one window measures additively and can use a table,
// the other gets its measure wrapped in WholeTextMeasure, which makes it walk over the text.
// Minimal width, height and the printed lines must agree for each text and width.
void TestShapedTextWindows::linesBreakAsWalkingOverThemDoes() {
    QFETCH(Window, make);
    QFETCH(std::shared_ptr<const TextMeasure>, measure);
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261222);
    for (int round = 0; round < 40; ++round) {
        const QByteArray text = RandomText(random);
        const auto byTable = make();
        byTable->SetMeasure(measure);
        byTable->SetText(text);
        const auto walking = make();
        walking->SetMeasure(std::make_shared<WholeTextMeasure>(measure));
        walking->SetText(text);
        // Percent encoding keeps control characters and line ends readable in the failure message.
        const QByteArray shown = text.toPercentEncoding();
        // Guards the comparison itself: if both windows measured the same way, equal results would
        // prove nothing.
        QVERIFY2(byTable->MeasuresAdditively() && !walking->MeasuresAdditively(),
                 shown.constData());
        // Below kTableFrom bytes the additive window does without the table too, so the table is
        // put to the test by the longer texts.
        QCOMPARE(byTable->BreaksByTable(), text.size() >= OT_TEXTWIND::kTableFrom);
        QVERIFY(!walking->BreaksByTable());
        // The triangles search their narrowest width; the walking one steps through it.
        QVERIFY2(byTable->GetMinWidth() == walking->GetMinWidth(), shown.constData());
        // Starts at width 0, where no character has room, and passes through widths narrower than
        // the longest words. The step of 19 ends at 418.
        for (int width = 0; width <= 420; width += 19) {
            // Asked before the height is known, whether it fits stops at the limit.
            bool fits[4];
            const int limits[4] = {0, 33, 90, 250};
            // All four limits are asked before HeightForWidth is called on this window for the
            // width. Asked later, the answers could come from a height already known, and the
            // early stop would go untested.
            for (int i = 0; i < 4; ++i) fits[i] = byTable->FitsInHeight(width, limits[i]);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(fits[i], walking->HeightForWidth(width) <= limits[i]);
            QVERIFY2(byTable->HeightForWidth(width) == walking->HeightForWidth(width),
                     qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(shown)).arg(width)));
            // The width must be set before AdjustHeight, as the triangle and the trapezium place
            // their lines by the height that results.
            byTable->SetWidth(width);
            walking->SetWidth(width);
            byTable->AdjustHeight();
            walking->AdjustHeight();
            RecordingSurface drawnByTable{kTextWindows};
            RecordingSurface drawnWalking{kTextWindows};
            byTable->RenderText(drawnByTable, QPoint(0, 0));
            walking->RenderText(drawnWalking, QPoint(0, 0));
            QCOMPARE(drawnByTable.Printed(), drawnWalking.Printed());
        }
    }
}

void TestShapedTextWindows::triangleFillsOnlyItsShapeWhileEditing() {
    Triangle tw;
    tw.SetText(QByteArrayLiteral("Bedingung"));
    tw.SetBounds(0, 0, 100, 40);
    tw.ShapePos = 50;
    const QColor highlight = ResolveColor(SystemColor(SysColor::Highlight));
    QColor inside, corner;
    // Runs while the editor is open, since OfferCharacter does not return before that. The driver
    // must therefore exist before the call, and Escape must close the editor for the test to go
    // on.
    EditorDriver driver([&](TMiniEditDlg* dlg) {
        const QImage image = Picture(tw);
        // The colours are kept and compared after the editor is closed. A failing QCOMPARE returns
        // from the function it stands in, which here would skip the Escape key.
        inside = image.pixelColor(50, 36);
        corner = image.pixelColor(2, 37);
        QTest::keyClick(dlg->Textfeld, Qt::Key_Escape);
    });
    tw.OfferCharacter(5, QPoint(50, 5), false);
    QVERIFY(driver.Opened());
    QCOMPARE(inside, highlight);
    QCOMPARE(corner, QColor(Qt::white));
    // Afterwards nothing is filled.
    QCOMPARE(Picture(tw).pixelColor(50, 36), QColor(Qt::white));
}

void TestShapedTextWindows::caseHeadDrawsTheDiagonal() {
    CaseHead tw;
    tw.SetText(QByteArrayLiteral("Fall"));
    tw.SetBounds(0, 0, 120, 40);
    tw.ShapePos = 120;
    RecordingSurface surface{kTextWindows};
    surface.SetPen(Pen{PenStyle::Solid, Rgb(0, 0, 200), 1});  // a printer's pen
    tw.RenderText(surface, QPoint(10, 20));
    QCOMPARE(surface.log.size(), 2);
    // The diagonal runs from (-1, -1) to (ShapePos, height - 1), here (120, 39). Moved by (10, 20)
    // it becomes 9,19 to 130,59. It takes the pen already set on the surface.
    QCOMPARE(surface.log[1], QStringLiteral("line 9,19 130,59 pen %1").arg(Rgb(0, 0, 200)));
    // The condition is centred right of the middle.
    int x = 0, y = 0;
    tw.LineOrigin(16, 1, x, y);
    QVERIFY(x > 60);
    QVERIFY(surface.log[0].startsWith(QStringLiteral("text %1,%2 Fall").arg(10 + x).arg(20 + y)));

    // The diagonal is there without a text too.
    tw.SetText(QByteArray());
    // Sets the bounds again after the text, so that the expected end point at 39 does not depend
    // on what the new text does to the height.
    tw.SetBounds(0, 0, 120, 40);
    RecordingSurface empty{kTextWindows};
    tw.RenderText(empty, QPoint(0, 0));
    QCOMPARE(empty.log, QStringList{QStringLiteral("line -1,-1 120,39 pen 0")});
}

void TestShapedTextWindows::caseHeadDiagonalInTheWindowsPen() {
    CaseHead tw;
    tw.SetBounds(0, 0, 120, 40);
    tw.ShapePos = 120;
    const QColor red(255, 0, 0);
    tw.SetPen(Pen{PenStyle::Solid, Rgb(255, 0, 0), 1});
    const QImage image = Picture(tw);
    // At x = 60 the diagonal from (-1, -1) to (120, 39) passes y = 19, within 16 to 22. The ranges
    // above and below must stay free of the colour, so a filled area or a second line would fail.
    QVERIFY(ColumnHas(image, 60, 16, 22, red));
    QVERIFY(!ColumnHas(image, 60, 0, 12, red));
    QVERIFY(!ColumnHas(image, 60, 26, 39, red));
}

// The margin is drop * first word width / width + 1 in whole numbers, held between the minimal 2
// and the drop. The word's width includes both margins: 5 * 6 + 4 = 34, and 12 * 34 / 60 = 6, plus
// 1 is 7.
void TestShapedTextWindows::trapeziumTopMargin_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("drop");
    QTest::addColumn<int>("firstWordWidth");
    QTest::addColumn<int>("topMargin");

    QTest::newRow("60 wide, drop 12, first word 30: 12 * 34 / 60 + 1")
        << QByteArray("abcde fg") << 60 << 12 << 34 << 7;
    // 5 * 64 / 60 + 1 would be 6, but below the drop the edge no longer takes any room.
    QTest::newRow("capped at the drop") << QByteArray("abcdefghij") << 60 << 5 << 64 << 5;
    QTest::newRow("first word beside the edge") << QByteArray("ab") << 60 << 12 << 16 << 4;
    QTest::newRow("at least the minimal top margin") << QByteArray("a") << 60 << 5 << 10 << 2;
    // A missing text gives width 0, whereas a text that begins with a blank has an empty first
    // word and still counts the margins, 4.
    QTest::newRow("no content") << QByteArray() << 60 << 12 << 0 << 2;
    QTest::newRow("blank first: an empty word") << QByteArray("  abcde") << 60 << 12 << 4 << 2;
    QTest::newRow("the word ends at any control character")
        << QByteArray("abcde\r\nx") << 60 << 12 << 34 << 7;
    // A window without width must yield the minimum instead of dividing by 0.
    QTest::newRow("width 0") << QByteArray("abcde") << 0 << 12 << 34 << 2;
    // 300 * 244 = 73200 is past even the unsigned 16 bit range. Divided by 400 it gives 183, plus
    // 1 is 184.
    QTest::newRow("products beyond 16 bits") << QByteArray(40, 'a') << 400 << 300 << 244 << 184;
}

void TestShapedTextWindows::trapeziumTopMargin() {
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(int, drop);
    QFETCH(int, firstWordWidth);
    QFETCH(int, topMargin);
    Trapezium tw;
    tw.SetText(text);
    QCOMPARE(tw.FirstWordWidth(), firstWordWidth);
    // Asks for a height first, so that a width could have been remembered. After TopMarginFor the
    // remembered width must read -1, so that no height from another margin is reused.
    tw.HeightForWidth(width);
    QCOMPARE(tw.TopMarginFor(width, drop), topMargin);
    QCOMPARE(tw.CachedWidth, -1);
}

void TestShapedTextWindows::trapeziumLineWidthAndHeight() {
    Trapezium tw;
    tw.SetText(QByteArrayLiteral("abcde"));
    tw.SetWidth(60);
    tw.SetDrop(12);
    // SetDrop stores the drop in ShapePos and also brings the top margin and the height up to
    // date, as the next checks show without a call to AdjustHeight.
    QCOMPARE(tw.ShapePos, 12);
    QCOMPARE(tw.TopMargin, 7);
    // Line 1 ends where the slanted edge crosses its top; line 2 lies below the drop.
    QCOMPARE(tw.LineWidth(60, 100, 16, 1), 35);
    QCOMPARE(tw.LineWidth(60, 100, 16, 2), 60);
    // The first word fits beside the edge: one line.
    QCOMPARE(tw.Height(), 16 + 7 + 2);
    RecordingSurface surface{kTextWindows};
    tw.RenderText(surface, QPoint(0, 0));
    QCOMPARE(surface.Printed(), QStringList{QStringLiteral("2,7 abcde")});

    // A greater drop moves the first line down.
    tw.ShapePos = 30;
    tw.AdjustHeight();
    QCOMPARE(tw.TopMargin, 30 * 34 / 60 + 1);
    QCOMPARE(tw.Height(), 16 + 18 + 2);
}

// The edge falls from the upper left corner to the drop of 12 at the right, so at x = 30 it is at
// y = 6: a point at 5 is outside, one at 7 inside.
void TestShapedTextWindows::trapeziumHitTest_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::newRow("upper left corner") << QPoint(0, 0) << true;
    QTest::newRow("upper right corner, above the edge") << QPoint(59, 0) << false;
    QTest::newRow("right edge at the drop") << QPoint(59, 12) << true;
    QTest::newRow("middle, above the edge") << QPoint(30, 5) << false;
    QTest::newRow("middle, below the edge") << QPoint(30, 7) << true;
    QTest::newRow("below the window") << QPoint(30, 40) << false;
}

void TestShapedTextWindows::trapeziumHitTest() {
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    Trapezium tw;
    tw.SetBounds(0, 0, 60, 40);
    tw.ShapePos = 12;
    QCOMPARE(tw.HitTest(point.x(), point.y()), inside);
}

// The lines start at the top margin and follow every 16 pixels. With drop 40 they begin at 11, 27
// and 43, and 43 is the first below the edge's end.
void TestShapedTextWindows::trapeziumLeavesNarrowedLinesEmpty_data() {
    QTest::addColumn<int>("drop");
    QTest::addColumn<int>("height");  // 0: the height the label needs
    QTest::addColumn<QStringList>("lines");

    // Drop 40, "ab": top margin 40 * 16 / 60 + 1 = 11; lines 1 and 2 are narrowed.
    QTest::newRow("on the first line of full width")
        << 40 << 80 << QStringList{QStringLiteral("2,43 ab")};
    // Drop 200: top margin 54; every whole line of the window is narrowed.
    QTest::newRow("on the last whole line")
        << 200 << 120 << QStringList{QStringLiteral("2,102 ab")};
    // The label's own height is 54 + 16 + 2 = 72, so there is no second line to move down to.
    QTest::newRow("just enough height: on line 1")
        << 200 << 0 << QStringList{QStringLiteral("2,54 ab")};
}

void TestShapedTextWindows::trapeziumLeavesNarrowedLinesEmpty() {
    QFETCH(int, drop);
    QFETCH(int, height);
    QFETCH(QStringList, lines);
    Trapezium tw;
    tw.SetText(QByteArrayLiteral("ab"));
    tw.SetWidth(60);
    tw.SetDrop(drop);
    // Set after the drop, because SetDrop adjusts the height and would replace this value.
    if (height) tw.SetHeight(height);
    RecordingSurface surface{kTextWindows};
    tw.RenderText(surface, QPoint(0, 0));
    QCOMPARE(surface.Printed(), lines);
}

void TestShapedTextWindows::trapeziumFillsOnlyItsShape() {
    Trapezium tw;
    tw.SetBounds(0, 0, 60, 40);
    tw.ShapePos = 12;
    RecordingSurface idle{kTextWindows};
    tw.Paint(idle);
    // With no brush set the window leaves its ground alone, so what lies behind it shows through.
    QVERIFY(idle.log.filter(QStringLiteral("fill")).isEmpty());

    tw.CanvasBrush() = Brush{BrushStyle::Solid, Rgb(0, 0, 255)};
    RecordingSurface editing{kTextWindows};
    tw.Paint(editing);
    // The whole rectangle is filled, and the clip polygon gives it the slanted edge. The clip has
    // to be taken away again, or later drawing would be cut off as well.
    QCOMPARE(editing.log,
             (QStringList{QStringLiteral("clip 0,-1 60,11 60,39 0,39"),
                          QStringLiteral("fill 0,0 60x40 colour %1").arg(Rgb(0, 0, 255)),
                          QStringLiteral("unclip")}));
    const QImage image = Picture(tw);
    QCOMPARE(image.pixelColor(30, 30), QColor(0, 0, 255));
    // At x = 55 the edge is at y = 11, so the pixel at 2 lies above it and stays white.
    QCOMPARE(image.pixelColor(55, 2), QColor(Qt::white));
}

// Outside the shape the grandparent gets message 5408 with the original message number as wParam
// and the point in its own coordinates: (59, 0) plus the branch's (50, 30) is (109, 30). The
// original wParam, 9, is not passed on. Inside the shape the direct parent gets the message as it
// came.
void TestShapedTextWindows::trapeziumForwardsPointerOutsideItsShape_data() {
    QTest::addColumn<int>("msg");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("toBranchHead");
    QTest::addColumn<QString>("toCaseBranch");

    QTest::newRow("left down above the edge")
        << int(WM_LBUTTONDOWN) << QPoint(59, 0) << QStringLiteral("5408 201 109,30") << QString();
    QTest::newRow("move above the edge")
        << int(WM_MOUSEMOVE) << QPoint(30, 5) << QStringLiteral("5408 200 80,35") << QString();
    QTest::newRow("left double click above the edge")
        << int(WM_LBUTTONDBLCLK) << QPoint(59, 1) << QStringLiteral("5408 203 109,31") << QString();
    QTest::newRow("right up above the edge")
        << int(WM_RBUTTONUP) << QPoint(50, 0) << QStringLiteral("5408 205 100,30") << QString();
    QTest::newRow("left down below the edge")
        << int(WM_LBUTTONDOWN) << QPoint(30, 7) << QString() << QStringLiteral("201 9 30,7");
    QTest::newRow("move below the window")
        << int(WM_MOUSEMOVE) << QPoint(30, 45) << QStringLiteral("5408 200 80,75") << QString();
}

void TestShapedTextWindows::trapeziumForwardsPointerOutsideItsShape() {
    QFETCH(int, msg);
    QFETCH(QPoint, point);
    QFETCH(QString, toBranchHead);
    QFETCH(QString, toCaseBranch);

    RecordingOwner multiWay;
    multiWay.SetBounds(0, 0, 300, 200);
    // Built as children of one another, so that the window finds its parent and grandparent
    // through the item tree.
    auto* caseBranch = new RecordingOwner(&multiWay);
    caseBranch->SetBounds(50, 30, 60, 100);
    auto* tw = new OT_TRAPEZTWIND(caseBranch);
    tw->SetBounds(0, 0, 60, 40);
    tw->ShapePos = 12;
    Perform(tw, quint16(msg), 9, point);
    QCOMPARE(multiWay.log.join(QLatin1Char('|')), toBranchHead);
    QCOMPARE(caseBranch->log.join(QLatin1Char('|')), toCaseBranch);
}

// Repeats the forwarding with real mouse events through a view, which also covers the way from the
// viewport to the item under the pointer.
void TestShapedTextWindows::trapeziumClickAboveTheEdgeReachesTheBranchHead() {
    QGraphicsScene scene;
    auto* multiWay = new RecordingOwner;
    // The scene takes ownership of the item, and with it of the children, so none of them is
    // deleted here.
    scene.addItem(multiWay);
    multiWay->SetBounds(10, 10, 300, 200);
    auto* caseBranch = new RecordingOwner(multiWay);
    caseBranch->SetBounds(50, 30, 60, 100);
    auto* tw = new OT_TRAPEZTWIND(caseBranch);
    tw->SetBounds(0, 0, 60, 40);
    tw->ShapePos = 12;
    QGraphicsView view(&scene);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setSceneRect(0, 0, 400, 300);
    view.resize(420, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Turns a point of the window into viewport coordinates, so the clicks do not depend on where
    // the scene lies in the view.
    auto at = [&](QPoint local) { return view.mapFromScene(tw->mapToScene(QPointF(local))); };

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(QPoint(55, 2)));
    // The edge is at 11 for x = 55, so y = 2 is above it. The point becomes (55 + 50, 2 + 30). The
    // log is searched rather than compared whole, which leaves room for other pointer messages.
    QVERIFY(multiWay->log.contains(QStringLiteral("5408 201 105,32")));
    QVERIFY(caseBranch->log.filter(QStringLiteral("201 ")).isEmpty());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(QPoint(55, 2)));

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(QPoint(10, 30)));
    // The point is inside the shape, so it reaches the direct parent. The wParam of 1 is the flag
    // of the pressed left button.
    QVERIFY(caseBranch->log.contains(QStringLiteral("201 1 10,30")));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(QPoint(10, 30)));
}

// Creates the application object that fonts, items and the view need. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestShapedTextWindows)
#include "tst_shapedtextwindows.moc"
