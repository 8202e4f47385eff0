/*
 * Checks printing at three levels. The lowest calls the layout and planning functions with made-up
 * page sizes and text measures and compares numbers; the next draws pages into images and looks
 * for ink at computed pixels, or prints into PDF files whose text pdftotext reads back; the
 * highest triggers the menu items of a real main window, whose dialogs are answered by a scripted
 * prompter. Diagrams are laid out and the post queue flushed before rows or heights are read from
 * them. Tests that need pdftotext skip their remaining checks when the tool is not installed.
 */
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "output/outputcommands.h"
#include "output/outputunits.h"
#include "output/printing.h"
#include "platform/postqueue.h"
#include "shell/insertmode.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::ReadAll;

namespace {

/// Every character 7 units wide and `height` high.
std::function<QSize(const QString&)> FixedTexts(int height = 15) {
    // Fixed sizes make the expected layout independent of the installed fonts: "Ute" measures 3 *
    // 7 = 21 by 15.
    return [height](const QString& text) { return QSize(7 * int(text.size()), height); };
}

PageTexts SomeTexts() {
    // The strings follow the order of the members: file name, date, program, user name. The colour
    // is not given here and keeps its default; the test of coloured headers sets it afterwards.
    return PageTexts{QStringLiteral("\"Noname.STG\""),
                     QStringLiteral("Montag,  5 Januar 1998    9:07"),
                     QStringLiteral("Ovra - Kastenplaner"), QStringLiteral("Ute")};
}

/// A printer page stood in for by an image of `size` pixels at `dpi`.
struct Page {
    QImage image;
    // QImage keeps its resolution in dots per metre, so 300 dpi becomes 300 / 0.0254 = 11811. Font
    // metrics taken on the image then see the same resolution as the page being drawn.
    Page(QSize size, int dpi) : image(size, QImage::Format_RGB32) {
        image.fill(Qt::white);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    // The limit of 160 drops the pale rims of smoothed edges and still counts strong colours: pure
    // red has a qGray of 255 * 11 / 32 = 87. The point must lie inside the image.
    bool Ink(int x, int y) const { return qGray(image.pixel(x, y)) < 160; }
    /// The box around every inked pixel of `area`; empty when there is none.
    QRect InkBox(const QRect& area) const {
        // A default QRect is null, and uniting it with another gives just the other, so the first
        // inked pixel needs no special case. Ink in two separate places yields one box around
        // both, gap included.
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (Ink(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    }
};

QByteArray Utf16(const QString& text) {
    // High byte first and without a byte order mark: "Ov" becomes 00 4F 00 76. This is the form in
    // which the PDF's title is looked for.
    QByteArray out;
    for (QChar c : text) out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

/// An element that draws a few lines of each kind where the test knows them.
class LinesElement final : public test::TestElement {
    Q_OBJECT
public:
    using test::TestElement::TestElement;
    // The point handed in is ignored: the coordinates count from the element's own origin, and the
    // thickness test computes its pixels from these very numbers.
    void DrawTo(DrawSurface& s, QPoint) override {
        s.SetPen(Pen{PenStyle::Solid, clBlack, 1});
        s.Line(0, 0, 40, 0);
        s.Line(0, 10, 40, 30);
        // Without a filling the inside of the rectangle stays white, so one edge can be measured
        // by itself.
        s.SetBrush(Brush{BrushStyle::Clear, clWhite});
        s.Rectangle(50, 0, 60, 10);
        s.SetPen(Pen{PenStyle::Dotted, clBlack, 1});
        s.Line(0, 40, 10, 40);
    }
};

/// The text of statement `i` of a tall diagram.
QByteArray StatementText(int i) {
    return QByteArrayLiteral("Anweisung Nr. ") + QByteArray::number(i);
}

/// Fills the fixture's diagram with `n` statements, each with its own text, and lays it out.
QList<OT_STGRELEM*> FillStatements(test::DiagramFixture& f, int n) {
    // The list only points at elements that hang in the fixture's diagram; it serves to ask for
    // their places later. Numbering starts at 1, so the last text carries the number n.
    QList<OT_STGRELEM*> made;
    for (int i = 1; i <= n; ++i) {
        OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", f.root->Block, 0, 0, 100, 20);
        e->TextWindow->SetText(StatementText(i));
        test::Append(f.root->Block, e);
        made << e;
    }
    // Rows are meaningful only after the layout. Flushing the queue behind it makes sure that
    // posted work has run before a caller reads positions or plans pages.
    f.root->LayoutRoot();
    FlushPostQueue();
    return made;
}

/// The rows of `e` in the diagram's coordinates.
RowSpan RowsOf(const OT_STGRELEM* e, const OT_STGROBJ& diagram) {
    // The bottom is exclusive: an element 20 high at row 40 gives 40 and 60 and covers rows 40 to
    // 59. An element directly below starts at 60 and shares no row with it.
    const int top = qRound(e->mapToItem(&diagram, QPointF(0, 0)).y());
    return RowSpan{top, top + e->Height()};
}

/// The pages of a PDF as pdftotext reads them; none when the tool is not there.
std::optional<QStringList> PdfPages(const QString& pdf) {
    // There are three outcomes: no value when the tool is missing, which lets the caller skip; an
    // empty list when it fails or takes longer than a minute, which makes the caller's page checks
    // fail; otherwise one string for each page.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringList();
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Only that last piece is dropped; a blank page further up still counts.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace

// Each test gets a fresh main window from init(). The small helpers below read the prompter's
// record of dialogs, which tells what was asked and what each dialog was preset with. Tests of
// pure layout do not touch the window and build a DiagramFixture of their own.
class TestPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Path(const char* name) const { return f_->Path(name); }
    /// The texts of the message boxes shown.
    QStringList Shown() const { return f_->ask.MessageTexts(); }
    // Counts the dialogs asked for, cancelled ones included, so it shows that a command reached
    // its dialog even when nothing was printed.
    int PrintDialogs() const { return int(f_->ask.Asked(QStringLiteral("print")).size()); }
    int Setups() const { return int(f_->ask.Asked(QStringLiteral("printer set-up")).size()); }
    /// The fonts the header font dialog was preset with.
    QList<QFont> FontPresets() const {
        QList<QFont> out;
        // The presets come out in the order of asking. They are what the dialog was given, not
        // what it answered.
        for (const auto& q : f_->ask.Asked(QStringLiteral("header font"))) out << q.font;
        return out;
    }

    TMDIChild* NewDocument() {
        // The document gets one statement, is laid out and has its queue flushed, so a print
        // command can follow at once.
        TMDIChild* doc = Main().OpenDocument(QString());
        OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", doc->Root()->Block, 0, 0, 100, 20);
        test::Append(doc->Root()->Block, e);
        doc->Root()->LayoutRoot();
        FlushPostQueue();
        return doc;
    }

private Q_SLOTS:
    void init() {
        // A new fixture for each test keeps recorded dialogs, scripted answers and files in the
        // temporary directory from reaching the next one. It must exist before Ask() or Main() is
        // called, since both go through it.
        f_ = std::make_unique<test::MainWindowFixture>(
            test::MainWindowFixture::Options{.outputCommands = true});
        Ask().button = QMessageBox::Ok;
    }
    // Destroys the window here, while the application is still running, rather than with the test
    // object at the end.
    void cleanup() { f_.reset(); }

    // --- texts and layout ------------------------------------------------------------------

    void dateIsWrittenOutInGerman_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // Day and hour have no leading zero, the minutes always two digits: 9:07. Two blanks stand
        // before the day and four before the time, and the comparison is exact.
        QTest::newRow("Monday morning") << QDateTime(QDate(1998, 1, 5), QTime(9, 7))
                                        << QStringLiteral("Montag,  5 Januar 1998    9:07");
        // The seconds are cut off, not rounded: 23:59:59 stays 23:59 and does not turn into the
        // next day.
        QTest::newRow("Sunday night in March") << QDateTime(QDate(2026, 3, 29), QTime(23, 59, 59))
                                               << QStringLiteral("Sonntag,  29 März 2026    23:59");
        QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0))
                                  << QStringLiteral("Samstag,  1 Januar 2000    0:00");
        QTest::newRow("end of the year") << QDateTime(QDate(2024, 12, 31), QTime(12, 30))
                                         << QStringLiteral("Dienstag,  31 Dezember 2024    12:30");
    }
    void dateIsWrittenOutInGerman() {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(PrintDateText(when), text);
    }

    void untitledDocumentPrintsNoname() {
        QCOMPARE(PrintedFileName(QString()), QStringLiteral("\"Noname.STG\""));
        // Ten characters of name and the two quotation marks. The quotes belong to the untitled
        // name only; a real path is printed bare.
        QCOMPARE(PrintedFileName(QString()).size(), 12);
        QCOMPARE(PrintedFileName(QStringLiteral("/home/ute/plan.stg")),
                 QStringLiteral("/home/ute/plan.stg"));
        QCOMPARE(PrintProgramName(), QStringLiteral("Ovra - Kastenplaner"));
    }

    void pageLayout_data() {
        QTest::addColumn<QSize>("printable");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QSize>("logicalPage");
        // The scale is dpi over ppi, 300 / 96 = 3.125, and the page in units is 2400 / 3.125 = 768
        // by 3300 / 3.125 = 1056. The margin of 56 units becomes 56 * 3.125 = 175 printer pixels.
        QTest::newRow("300 dpi") << QSize(2400, 3300) << 300 << 300 << 96 << 3.125 << 3.125 << 56
                                 << 175 << QSize(768, 1056);
        // With unequal resolutions the offset follows the horizontal one: 56 * 1.25 = 70 is used
        // downwards too, although 56 * 0.75 would be 42.
        QTest::newRow("120 by 72 dpi")
            << QSize(960, 792) << 120 << 72 << 96 << 1.25 << 0.75 << 56 << 70 << QSize(768, 1056);
        // The margin grows with the screen's resolution, 56 * 120 / 96 = 70 units, and the offset
        // is 70 * 5 = 350.
        QTest::newRow("600 dpi, 120 ppi") << QSize(4800, 6600) << 600 << 600 << 120 << 5.0 << 5.0
                                          << 70 << 350 << QSize(960, 1320);
        // 56 * 0.1875 is 10.5. Rounding half to even gives 10, where the usual rounding up would
        // give 11.
        QTest::newRow("half an offset pixel, down to even")
            << QSize(144, 144) << 18 << 18 << 96 << 0.1875 << 0.1875 << 56 << 10 << QSize(768, 768);
        // The partner of the row above: 56 * 0.3125 is 17.5 and goes to the even 18. The two rows
        // together rule out both plain cutting and rounding halves up.
        QTest::newRow("half an offset pixel, up to even")
            << QSize(240, 240) << 30 << 30 << 96 << 0.3125 << 0.3125 << 56 << 18 << QSize(768, 768);
        // 2401 / 3.125 = 768.32 and 3301 / 3.125 = 1056.32; the texts are placed from the whole
        // units 768 and 1056.
        QTest::newRow("page widths that do not divide")
            << QSize(2401, 3301) << 300 << 300 << 96 << 3.125 << 3.125 << 56 << 175
            << QSize(768, 1056);
    }
    void pageLayout() {
        QFETCH(QSize, printable);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(int, ppi);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(int, margin);
        QFETCH(int, offset);
        QFETCH(QSize, logicalPage);
        const PageTexts texts = SomeTexts();
        const PageLayout l =
            LayoutPage(printable, dpiX, dpiY, ppi, QSize(200, 100), texts, FixedTexts());
        QCOMPARE(l.scaleX, scaleX);
        QCOMPARE(l.scaleY, scaleY);
        QCOMPARE(l.margin, margin);
        QCOMPARE(l.fileName, QPoint(margin, 0));
        // The date is set flush right with 5 units to spare. Its 30 characters are 210 wide, so on
        // a page of 768 units it starts at 768 - 210 - 5 = 553.
        const int dateWidth = 7 * int(texts.date.size());
        QCOMPARE(l.date, QPoint(logicalPage.width() - dateWidth - 5, 0));
        QCOMPARE(l.program, QPoint(margin, logicalPage.height() - 15));
        // The user name is 21 wide and 15 high: at 768 by 1056 units it stands at 768 - 21 - 5 =
        // 742 and 1056 - 15 = 1041.
        QCOMPARE(l.userName, QPoint(logicalPage.width() - 7 * 3 - 5, logicalPage.height() - 15));
        // The same number of printer pixels down as across.
        QCOMPARE(l.diagramOffset, offset);
        QCOMPARE(l.diagram.topLeft(), QPoint(offset, offset));
        // Each direction takes its own scale, unlike the offset. At 3.125 the 200 by 100 diagram
        // becomes 625 by 313, the 312.5 being rounded up.
        QCOMPARE(l.diagram.size(), QSize(qRound(200 * scaleX), qRound(100 * scaleY)));
        // The two mappings differ in their origin: the diagram's moves by the offset, while the
        // text's only scales. Header and footer positions therefore already contain the margin.
        QCOMPARE(l.DiagramMapping().map(QPoint(0, 0)), QPoint(offset, offset));
        QCOMPARE(l.TextMapping().map(QPointF(margin, 0)), QPointF(margin * scaleX, 0));
    }

    void largerHeaderFontMovesOnlyTheFooter() {
        const PageTexts texts = SomeTexts();
        const PageLayout small =
            LayoutPage(QSize(2400, 3300), 300, 300, 96, QSize(200, 100), texts, FixedTexts(16));
        const PageLayout large =
            LayoutPage(QSize(2400, 3300), 300, 300, 96, QSize(200, 100), texts, FixedTexts(27));
        // The footer hangs from the bottom of the page by its text height: 1056 - 16 = 1040
        // against 1056 - 27 = 1029. The header starts at 0 and the diagram at the margin, so
        // neither depends on the height of the text.
        QCOMPARE(small.program.y() - large.program.y(), 11);
        QCOMPARE(small.userName.y() - large.userName.y(), 11);
        QCOMPARE(large.fileName, small.fileName);
        QCOMPARE(large.date, small.date);
        QCOMPARE(large.diagram, small.diagram);
    }

    // --- the page --------------------------------------------------------------------------

    void pageShowsDiagramHeaderAndFooterAtTheirPlaces() {
        test::DiagramFixture f;
        f.root->LayoutRoot();
        const QSize size(f.root->Width(), f.root->Height());
        // 1000 by 1250 pixels at 300 dpi are 320 by 400 units.
        Page page(QSize(1000, 1250), 300);
        QFont header(QStringLiteral("Arial"));
        header.setPointSize(10);
        // The measuring font is made from the same header font and the same 96 ppi that DrawPage
        // gets. With another one the flush-right texts would be placed for widths they do not
        // have.
        const QFontMetrics metrics(FontInUnits(header, 96), &page.image);
        const PageTexts texts = SomeTexts();
        const PageLayout layout =
            LayoutPage(page.image.size(), 300, 300, 96, size, texts, [&](const QString& t) {
                return QSize(metrics.horizontalAdvance(t), metrics.height());
            });
        {
            QPainter painter(&page.image);
            DrawPage(painter, layout, texts, header, 96, *f.root);
        }
        // The diagram's frame begins 175 printer pixels in from the left and the top.
        QVERIFY(page.Ink(175, 175));
        // One pixel along each edge shows that the frame runs on from the corner; the pixels at
        // 174 show that nothing starts earlier.
        QVERIFY(page.Ink(180, 175));
        QVERIFY(page.Ink(175, 180));
        QVERIFY(!page.Ink(174, 180));
        QVERIFY(!page.Ink(180, 174));
        // The search starts at row 150, below the header, whose ink would otherwise stretch the
        // box upwards.
        const QRect frame = page.InkBox(QRect(0, 150, 1000, 800));
        QCOMPARE(frame.topLeft(), QPoint(175, 175));
        // At its size on the screen: the last column and row of the frame, scaled.
        QVERIFY(qAbs(frame.right() - (175 + (size.width() - 1) * 3.125)) <= 3.5);
        // For a diagram 100 rows high the last row would begin at 175 + 99 * 3.125 = 484.4 and be
        // about 3 pixels thick. The tolerance of 3.5 leaves room for that thickness, but not for a
        // whole further row.
        QVERIFY(qAbs(frame.bottom() - (175 + (size.height() - 1) * 3.125)) <= 3.5);

        // The header's texts: the file name from the margin on, the date up to 5 units
        // short of the right edge, both at the top; a 10-point font is about 40 pixels high
        // at 300 dpi, never the same again scaled up.
        const QRect left = page.InkBox(QRect(0, 0, 500, 140));
        // Cutting the strip at the middle of the page gives the file name and the date a box each.
        // It ends at row 139, before the frame at 175 can get into it.
        const QRect right = page.InkBox(QRect(500, 0, 500, 140));
        QVERIFY2(left.left() >= 175 && left.left() < 185, qPrintable(QString::number(left.left())));
        QVERIFY(left.top() < 15);
        QVERIFY2(left.height() > 20 && left.height() < 55,
                 qPrintable(QString::number(left.height())));
        // 5 units are 5 * 3.125 = 15.6 pixels, so the last ink may reach 985 but not beyond. The
        // lower limit catches a date that stops far too early.
        QVERIFY(right.right() <= 1000 - 15 && right.right() > 1000 - 40);
        QVERIFY(right.height() > 20 && right.height() < 55);

        // The footer: the program's name and the user name, their cells ending at the bottom.
        const QRect footerLeft = page.InkBox(QRect(0, 1100, 500, 150));
        const QRect footerRight = page.InkBox(QRect(500, 1100, 500, 150));
        QVERIFY(footerLeft.left() >= 175 && footerLeft.left() < 185);
        // The text cells end at row 1250, but letters need not fill their cells down to the last
        // row, hence the 25 pixels of play.
        QVERIFY(footerLeft.bottom() < 1250 && footerLeft.bottom() > 1250 - 25);
        QVERIFY(footerLeft.top() > 1250 - 60);
        QVERIFY(footerRight.right() <= 1000 - 15 && footerRight.right() > 1000 - 40);
        // Nothing else on the page.
        QVERIFY(page.InkBox(QRect(0, 140, 170, 960)).isEmpty());
    }

    void everyLineKeepsTheWeightOfAScreenPixel() {
        // At 600 dpi a screen pixel is 6.25 printer pixels: so wide is every line, straight,
        // slanted or the outline of a rectangle.
        test::DiagramFixture f;
        // This element takes the place of the diagram, so the lines to be measured are at known
        // units. The fixture only gives it a parent.
        LinesElement lines(f.root);
        Page page(QSize(800, 800), 600);
        const PageLayout layout =
            LayoutPage(page.image.size(), 600, 600, 96, QSize(60, 40), SomeTexts(), FixedTexts());
        // 56 units * 6.25 = 350; every pixel position below starts from this number.
        QCOMPARE(layout.diagramOffset, 350);
        {
            QPainter painter(&page.image);
            DrawPage(painter, layout, SomeTexts(), QFont(QStringLiteral("Arial"), 10), 96, lines);
        }
        // Gives the distance from the first to the last inked row in one column. The range of rows
        // must hold just one line, since a second one would be counted along with the gap between
        // them.
        auto thickness = [&page](int x, int y0, int y1) {
            return page.InkBox(QRect(x, y0, 1, y1 - y0)).height();
        };
        // Column 400 is 50 / 6.25 = 8 units into the line at row 0. A width of 6.25 pixels can
        // only come out as 6 or 7 whole ones.
        const int straight = thickness(400, 340, 370);
        QVERIFY2(straight >= 6 && straight <= 7, qPrintable(QString::number(straight)));
        // The slanted line from (0, 10) to (40, 30) at x = 20 units, y = 20 units.
        const int slanted = thickness(350 + 125, 350 + 100, 350 + 150);
        QVERIFY2(slanted >= 6 && slanted <= 9, qPrintable(QString::number(slanted)));
        // The left edge stands at 50 units, 312.5 pixels, and the search runs from 300 to 329. Row
        // 30 is 4.8 units down, clear of the top and bottom edges.
        const int edge = page.InkBox(QRect(350 + 300, 350 + 30, 30, 1)).width();
        QVERIFY2(edge >= 6 && edge <= 7, qPrintable(QString::number(edge)));
        // 60 units are 375 pixels. The last column of the rectangle is unit 59, from 368.75 to
        // 375, so the pixel 3 before the end is black and the one 2 after it white.
        QVERIFY(page.Ink(350 + 375 - 3, 350 + 30));  // the right edge, one unit in from 60
        QVERIFY(!page.Ink(350 + 375 + 2, 350 + 30));
        // The dotted line: every second cell.
        const int dotRow = 350 + 250 + 3;
        // Cells are 6.25 pixels wide: pixel 3 lies in the first, 9 in the second and 15 in the
        // third. The row is 40 * 6.25 = 250, plus 3 to reach the middle of the line.
        QVERIFY(page.Ink(350 + 3, dotRow));
        QVERIFY(!page.Ink(350 + 6 + 3, dotRow));
        QVERIFY(page.Ink(350 + 12 + 3, dotRow));
    }

    void emptyUserNameLeavesTheFooterRight() {
        test::DiagramFixture f;
        Page page(QSize(1000, 1250), 300);
        PageTexts texts = SomeTexts();
        // The name is cleared before the layout, so both measuring and drawing meet the empty
        // text.
        texts.userName.clear();
        const PageLayout layout =
            LayoutPage(page.image.size(), 300, 300, 96, QSize(f.root->Width(), f.root->Height()),
                       texts, FixedTexts());
        {
            QPainter painter(&page.image);
            DrawPage(painter, layout, texts, QFont(QStringLiteral("Arial"), 10), 96, *f.root);
        }
        // The page is 400 units high and the footer 15, so its texts start at 385 * 3.125 = 1203,
        // well inside the strip from row 1100 on. The second check makes sure that the footer was
        // drawn at all.
        QVERIFY(page.InkBox(QRect(700, 1100, 300, 150)).isEmpty());
        QVERIFY(!page.InkBox(QRect(0, 1100, 500, 150)).isEmpty());
    }

    void diagramLargerThanThePageIsCutAtItsEdge() {
        test::DiagramFixture f;
        f.panel->SetBounds(0, 0, 606, 406);
        f.root->LayoutRoot();
        // 600 pixels are only 192 units, and the offset of 175 pixels leaves 425 / 3.125 = 136 of
        // them for the diagram.
        Page page(QSize(600, 700), 300);
        const PageLayout layout =
            LayoutPage(page.image.size(), 300, 300, 96, QSize(f.root->Width(), f.root->Height()),
                       SomeTexts(), FixedTexts());
        // LayoutPage neither shrinks nor divides: the diagram keeps its full size and simply runs
        // past the page. Dividing is the work of PlanPrint.
        QVERIFY(layout.diagram.right() > 600);
        QPainter painter(&page.image);
        DrawPage(painter, layout, SomeTexts(), QFont(QStringLiteral("Arial"), 10), 96, *f.root);
        // The top edge of the frame runs to the page's edge.
        QVERIFY(page.Ink(599, 175));
    }

    void printsOnePageIntoAPdfFile() {
        test::DiagramFixture f;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("page.pdf"));
        // PrintDiagram returns an error text, and an empty one means success. Output format and
        // file name have to be set on the printer before this call.
        QCOMPARE(PrintDiagram(printer, *f.root, QString(), QStringLiteral("Ute"),
                              QFont(QStringLiteral("Arial"), 10), QDateTime::currentDateTime(), 96),
                 QString());
        QCOMPARE(printer.docName(), QStringLiteral("Ovra - Kastenplaner"));
        const QByteArray pdf = ReadAll(Path("page.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        // The character after "/Page" matters: without it the count would include the "/Type
        // /Pages" node of the page tree.
        QCOMPARE(
            pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
        // The document's title is stored as UTF-16, so the plain Latin text would not be found
        // here.
        QVERIFY(pdf.contains(Utf16(QStringLiteral("Ovra - Kastenplaner"))));
    }

    // --- on several pages -------------------------------------------------------------------

    void tallDiagramGoesOnThePagesItNeeds_data() {
        QTest::addColumn<int>("statements");
        QTest::addColumn<QSize>("printable");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("onePage");
        // 2400 by 3150 pixels at 300 dpi are 768 by 1008 units.
        QTest::newRow("a few statements fit on a letter page")
            << 5 << QSize(2400, 3150) << 300 << true;
        QTest::newRow("400 statements on letter pages") << 400 << QSize(2400, 3150) << 300 << false;
        QTest::newRow("60 statements on small pages") << 60 << QSize(400, 500) << 100 << false;
        // 160 pixels at 100 dpi are about 153 units. The 56 above the diagram and the 15 of the
        // footer leave at most 82, which tests that a plan still moves forward when hardly
        // anything fits.
        QTest::newRow("a page that holds about one statement")
            << 12 << QSize(300, 160) << 100 << false;
        QTest::newRow("120 statements on pages lying wide")
            << 120 << QSize(3150, 2400) << 300 << false;
    }
    void tallDiagramGoesOnThePagesItNeeds() {
        QFETCH(int, statements);
        QFETCH(QSize, printable);
        QFETCH(int, dpi);
        QFETCH(bool, onePage);
        test::DiagramFixture f;
        const QList<OT_STGRELEM*> elements = FillStatements(f, statements);
        const PrintPlan plan =
            PlanPrint(printable, dpi, dpi, 96, f.root->Width(), DiagramRows::Of(*f.root),
                      SomeTexts(), FixedTexts(), false);
        QCOMPARE(plan.PageCount() == 1, onePage);
        // The last argument of PlanPrint, false, forbids shrinking, so a tall diagram must be
        // divided at full size.
        QCOMPARE(plan.diagramScale, 1.0);
        if (onePage) {
            // Exactly the page of old.
            QCOMPARE(plan.DiagramMapping(0), plan.layout.DiagramMapping());
            // A single page shows the diagram from corner to corner.
            QCOMPARE(plan.parts.first(), QRect(0, 0, f.root->Width(), f.root->Height()));
        }
        // The room ends above the footer and inside the page.
        QVERIFY(plan.layout.diagramOffset / plan.layout.scaleY + plan.room.height() <
                plan.layout.program.y());
        // A part is the piece of the diagram, in its own units, that one page shows. It has to fit
        // the room, and its image on paper has to fit the printable area.
        for (int i = 0; i < plan.PageCount(); ++i) {
            const QRect part = plan.parts[i];
            QVERIFY(part.height() <= plan.room.height());
            QVERIFY(part.width() <= plan.room.width());
            // What a page shows lies in the printable area, below the header's line.
            const QRectF onPaper = plan.DiagramMapping(i).mapRect(QRectF(part));
            // The mapping calculates in floating point, so a hundredth of a pixel is allowed.
            QVERIFY(onPaper.top() >= plan.layout.diagramOffset - 0.01);
            QVERIFY(onPaper.bottom() <= printable.height());
            QVERIFY(onPaper.right() <= printable.width());
            // QRect::bottom() is the last row itself, so bottom + 1 is the first one after it. A
            // part may start there or earlier and so repeat a row, but it must not leave a gap.
            if (i > 0) QCOMPARE(part.top() <= plan.parts[i - 1].bottom() + 1, true);
        }
        QCOMPARE(plan.parts.first().top(), 0);
        // Together with the start at 0 and the absence of gaps this shows that no row of the
        // diagram is lost.
        QCOMPARE(plan.parts.last().bottom() + 1, f.root->Height());
        // Every statement is whole on a page, and no page shows a part of one.
        for (const OT_STGRELEM* e : elements) {
            const RowSpan rows = RowsOf(e, *f.root);
            int whole = 0;
            for (const QRect& part : plan.parts) {
                // Cuts the statement's rows with those of the page. A statement at 40 to 60 on a
                // page that ends at 50 gives 40 to 50, which is not the whole and fails. On a page
                // that starts at 60 it gives an empty span and is passed over.
                const int top = std::max(rows.top, part.top());
                const int bottom = std::min(rows.bottom, part.bottom() + 1);
                if (bottom <= top) continue;
                QVERIFY2(top == rows.top && bottom == rows.bottom,
                         e->TextWindow->GetText().constData());
                ++whole;
            }
            // Exactly one: 0 would be a statement that was never printed, 2 one that was printed
            // twice.
            QCOMPARE(whole, 1);
        }
        // A page is filled: the next statement would not have fitted on it.
        for (int i = 0; i + 1 < plan.PageCount(); ++i) {
            const QRect part = plan.parts[i];
            for (const OT_STGRELEM* e : elements) {
                const RowSpan rows = RowsOf(e, *f.root);
                // Looks only at a statement that starts right where the page ends. With a room of
                // 210, a page from 0 to 200 and the next statement at 200 to 220, 220 + 1 - 0 =
                // 221 does not fit, so the break was needed. The 1 is a row more than the
                // statement itself.
                if (rows.top == part.bottom() + 1)
                    QVERIFY(rows.bottom + 1 - part.top() > plan.room.height());
            }
        }
    }

    void wideDiagramGoesOnColumnsOfPages() {
        test::DiagramFixture f;
        FillStatements(f, 30);
        // The width is changed after the statements are in, so the panel can take its height from
        // the diagram. The second layout then spreads the statements over the new width.
        f.panel->SetBounds(0, 0, 1506, f.root->Height() + 6);
        f.root->LayoutRoot();
        FlushPostQueue();
        const int w = f.root->Width();
        QVERIFY(w > 1000);
        // Beside the offset at most (600 - 175) / 3.125 = 136 units remain, so more than 1000
        // units of width need at least 8 columns.
        const PrintPlan plan = PlanPrint(QSize(600, 700), 300, 300, 96, w, DiagramRows::Of(*f.root),
                                         SomeTexts(), FixedTexts(), false);
        QVERIFY(plan.PageCount() > 2);
        // Each band of rows is cut into columns that fit the room side by side, left to right,
        // and every band has all of them.
        int band = 0;
        int covered = 0;
        for (int i = 0; i < plan.PageCount(); ++i) {
            const QRect part = plan.parts[i];
            QVERIFY(part.width() <= plan.room.width());
            // Left edge 0 marks the first column of a new band. Only then can the band before it
            // be judged, as its columns must have added up to the whole width.
            if (part.left() == 0) {
                if (i > 0) QCOMPARE(covered, w);
                covered = 0;
                band = part.top();
            }
            QCOMPARE(part.top(), band);
            // Columns follow each other without gap or overlap: each starts where the widths
            // before it end. All of them must share the top of their band.
            QCOMPARE(part.left(), covered);
            covered += part.width();
        }
        // No further page follows to close the last band, so its width is checked here.
        QCOMPARE(covered, w);
        // The first page of each band shows the left edge of the diagram, the last its right.
        QVERIFY(plan.DiagramMapping(0).map(QPointF(0, 0)).x() >= plan.layout.diagramOffset - 0.01);
    }

    void everyPageHasItsHeaderAndFooter() {
        test::DiagramFixture f;
        FillStatements(f, 80);
        // Serves only for measuring the texts; nothing is drawn on it. Size and resolution are
        // those of the pages drawn below.
        Page probe(QSize(500, 600), 100);
        QFont header(QStringLiteral("Arial"));
        header.setPointSize(10);
        const QFontMetrics metrics(FontInUnits(header, 96), &probe.image);
        const auto measure = [&](const QString& t) {
            return QSize(metrics.horizontalAdvance(t), metrics.height());
        };
        const PrintPlan plan = PlanPrint(probe.image.size(), 100, 100, 96, f.root->Width(),
                                         DiagramRows::Of(*f.root), SomeTexts(), measure, false);
        QVERIFY(plan.PageCount() > 2);
        // Positions of texts are in units, so the footer's first row has to be scaled to find it
        // in the image.
        const int footerTop = qRound(plan.layout.program.y() * plan.layout.scaleY);
        for (int i = 0; i < plan.PageCount(); ++i) {
            // A new white image for each page, as ink left over from the page before would satisfy
            // the checks.
            Page page(probe.image.size(), 100);
            {
                QPainter painter(&page.image);
                DrawPlannedPage(painter, plan, i, SomeTexts(), header, 96, *f.root);
            }
            // File name and date at the top; the program, the page number and the user name
            // at the bottom; the diagram in between, never on the footer.
            const int offset = plan.layout.diagramOffset;
            // The offset is 56 * 100 / 96, rounded to 58. The strip stops 5 pixels short of it so
            // that the diagram's frame cannot pass for a header.
            QVERIFY(!page.InkBox(QRect(0, 0, 250, offset - 5)).isEmpty());
            QVERIFY(!page.InkBox(QRect(250, 0, 250, offset - 5)).isEmpty());
            const QRect footer = page.InkBox(QRect(0, footerTop - 2, 500, 600 - footerTop + 2));
            QVERIFY(!footer.isEmpty());
            // Only the middle third of the footer is searched, 170 to 329 of 500 pixels, to tell
            // the page number from the texts at both sides.
            const QRect middle = page.InkBox(QRect(170, footerTop - 2, 160, 600 - footerTop + 2));
            QVERIFY2(!middle.isEmpty(), "page number");
            const QRect diagram = page.InkBox(QRect(0, offset, 500, footerTop - offset - 2));
            // Each page starts with ink in the very first row of the diagram's area, also where
            // the diagram was cut.
            QCOMPARE(diagram.top(), offset);
            // A quarter of the margin, 56 / 4 = 14 units, separates diagram and footer. The white
            // rows looked for run from 13 to 3 above the footer, which leaves some play at both
            // ends.
            QVERIFY(page.InkBox(QRect(0, footerTop - plan.layout.margin / 4 + 1, 500,
                                      plan.layout.margin / 4 - 3))
                        .isEmpty());
        }
    }

    void tallDiagramPrintsEveryStatementIntoThePdf() {
        test::DiagramFixture f;
        const int n = 400;
        FillStatements(f, n);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("lang.pdf"));
        // A fixed date gives the header a known text, which is looked for on each page below.
        QCOMPARE(PrintDiagram(printer, *f.root, QStringLiteral("/tmp/lang.stg"),
                              QStringLiteral("Ute"), QFont(QStringLiteral("Arial"), 10),
                              QDateTime(QDate(1998, 1, 5), QTime(9, 7)), 96),
                 QString());
        const std::optional<QStringList> pages = PdfPages(Path("lang.pdf"));
        if (!pages) QSKIP("pdftotext is not installed");
        QVERIFY(pages->size() > 1);
        const QString all = pages->join(QLatin1Char('\n'));
        for (int i = 1; i <= n; ++i) {
            const QString text = QString::fromLatin1(StatementText(i));
            // Exactly once: "Nr. 1" is no part of "Nr. 10" when a digit follows it.
            int found = 0;
            // The search goes on one character after each hit, so a second copy of a statement,
            // printed again on another page, is found and counted.
            for (qsizetype at = all.indexOf(text); at >= 0; at = all.indexOf(text, at + 1))
                if (at + text.size() >= all.size() || !all.at(at + text.size()).isDigit()) ++found;
            QVERIFY2(found == 1, qPrintable(text + QStringLiteral(": ") + QString::number(found)));
        }
        for (qsizetype p = 0; p < pages->size(); ++p) {
            // pdftotext lays out the blanks anew.
            const QString page = pages->at(p).simplified();
            QVERIFY(page.contains(QStringLiteral("/tmp/lang.stg")));
            // simplified() also turns each run of blanks into one, so the date is expected here
            // with single blanks and not with the two and four that were printed.
            QVERIFY(page.contains(QStringLiteral("Montag, 5 Januar 1998 9:07")));
            QVERIFY(page.contains(QStringLiteral("Ovra - Kastenplaner")));
            QVERIFY(page.contains(QStringLiteral("Ute")));
            // Numbers start at 1, and the total must equal the number of pages really in the file.
            // This ties the printed count to what was sent to the printer.
            QVERIFY2(page.contains(PageNumberText(int(p) + 1, int(pages->size()))),
                     qPrintable(page.right(200)));
        }
    }

    void shrunkOntoOnePageTheDiagramFitsWhole() {
        test::DiagramFixture f;
        FillStatements(f, 400);
        const DiagramRows rows = DiagramRows::Of(*f.root);
        // The same 400 statements that otherwise need several pages; the last argument, true, asks
        // for one page.
        const PrintPlan plan = PlanPrint(QSize(2400, 3150), 300, 300, 96, f.root->Width(), rows,
                                         SomeTexts(), FixedTexts(), true);
        QCOMPARE(plan.PageCount(), 1);
        QVERIFY(plan.diagramScale < 1.0);
        const QRectF onPaper =
            plan.DiagramMapping(0).mapRect(QRectF(0, 0, f.root->Width(), f.root->Height()));
        QCOMPARE(onPaper.top(), double(plan.layout.diagramOffset));
        // The page is 3150 / 3.125 = 1008 units high, the footer starts at 1008 - 15 = 993, and
        // the quarter margin of 14 above it gives 979 * 3.125 = 3059 pixels as the lowest end.
        QVERIFY(onPaper.bottom() <= (plan.layout.program.y() - plan.layout.margin / 4) * 3.125);
        // A diagram that fits is not enlarged.
        test::DiagramFixture small;
        // Three statements would have room to grow, but the scale stays at 1.
        FillStatements(small, 3);
        QCOMPARE(PlanPrint(QSize(2400, 3150), 300, 300, 96, small.root->Width(),
                           DiagramRows::Of(*small.root), SomeTexts(), FixedTexts(), true)
                     .diagramScale,
                 1.0);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("eine.pdf"));
        QCOMPARE(
            PrintDiagram(printer, *f.root, QString(), QString(), QFont(QStringLiteral("Arial"), 10),
                         QDateTime::currentDateTime(), 96, true),
            QString());
        const std::optional<QStringList> pages = PdfPages(Path("eine.pdf"));
        if (!pages) QSKIP("pdftotext is not installed");
        QCOMPARE(pages->size(), 1);
        // "Seite" is the word of the page number, which a single page does not carry. The last
        // statement shows that the end of the diagram was not cut off.
        QVERIFY(!pages->first().contains(QStringLiteral("Seite")));
        QVERIFY(pages->first().contains(QStringLiteral("Anweisung Nr. 400")));
    }

    void onlyTheChosenPagesArePrinted_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("fit");
        // The total number of pages is not known when the data are written, hence the marker 0 for
        // an open end.
        QTest::addColumn<QList<int>>("printed");  // a 0 at the end: and every page after
        QTest::newRow("all") << QString() << false << QList<int>{1, 0};
        QTest::newRow("2 to 3") << QStringLiteral("2-3") << false << QList<int>{2, 3};
        QTest::newRow("one page") << QStringLiteral("3") << false << QList<int>{3};
        QTest::newRow("two pieces") << QStringLiteral("1,3") << false << QList<int>{1, 3};
        QTest::newRow("past the end") << QStringLiteral("2-999") << false << QList<int>{2, 0};
        // Shrinking leaves one page, and the range, which belongs to the divided diagram, does not
        // keep it from being printed.
        QTest::newRow("shrunk onto one page") << QStringLiteral("2-3") << true << QList<int>{1};
    }
    void onlyTheChosenPagesArePrinted() {
        QFETCH(QString, range);
        QFETCH(bool, fit);
        QFETCH(QList<int>, printed);
        test::DiagramFixture f;
        FillStatements(f, 400);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("teil.pdf"));
        // The range is set on the printer before both calls, yet the page count asked for next is
        // that of the whole plan.
        printer.setPageRanges(QPageRanges::fromString(range));
        const QFont font(QStringLiteral("Arial"), 10);
        // Asks for the count without shrinking, whatever the row says, since it is needed for the
        // numbers of the divided plan.
        const int pages = PrintPageCount(printer, *f.root, TextsOfPage(QString(), QString(), {}),
                                         font, 96, false);
        // With three pages or fewer, "2-3" would reach the end and could not be told from an open
        // range.
        QVERIFY(pages > 3);
        QCOMPARE(PrintDiagram(printer, *f.root, QString(), QString(), font,
                              QDateTime::currentDateTime(), 96, fit),
                 QString());
        const std::optional<QStringList> got = PdfPages(Path("teil.pdf"));
        if (!got) QSKIP("pdftotext is not installed");
        // Replaces the marker by the remaining pages: with 6 pages, 2 and 0 become 2, 3, 4, 5, 6,
        // while 1 and 0 become all six.
        if (printed.endsWith(0)) {
            printed.removeLast();
            for (int p = printed.last() + 1; p <= pages; ++p) printed << p;
        }
        // Checked before the loop, which would otherwise read past the end of the pages found.
        QCOMPARE(got->size(), printed.size());
        for (qsizetype i = 0; i < printed.size(); ++i) {
            const QString page = got->at(i).simplified();
            if (fit) {
                QVERIFY(!page.contains(QStringLiteral("Seite")));
                continue;
            }
            // Each page keeps its number of the whole plan.
            QVERIFY2(page.contains(PageNumberText(printed[i], pages)), qPrintable(page.right(80)));
            // And shows its own part of the diagram.
            QVERIFY(printed[i] == 1 || !page.contains(QStringLiteral("Anweisung Nr. 1 ")));
        }
    }

    void aRangeWithNoPageOfTheDiagramIsAnError() {
        test::DiagramFixture f;
        FillStatements(f, 3);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("nichts.pdf"));
        // Three statements fit on one page, so no page of the range exists.
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
        QCOMPARE(PrintDiagram(printer, *f.root, QString(), QString(),
                              QFont(QStringLiteral("Arial"), 10), QDateTime::currentDateTime(), 96),
                 QStringLiteral("Das Struktogramm hat nur eine Seite"));
        // The range must be tested before painting starts, as a painter begun on the printer would
        // already create the file.
        QVERIFY(!QFile::exists(Path("nichts.pdf")));
    }

    // --- the commands ----------------------------------------------------------------------

    void printDialogOffersTheDiagramsPagesAndPrintsTheChosenOnes() {
        TMDIChild* doc = Main().OpenDocument(QString());
        // Built by hand, because FillStatements works on a bare diagram fixture and this one must
        // sit in a document window with its commands.
        for (int i = 1; i <= 400; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", doc->Root()->Block, 0, 0, 100, 20);
            e->TextWindow->SetText(StatementText(i));
            test::Append(doc->Root()->Block, e);
        }
        doc->Root()->LayoutRoot();
        FlushPostQueue();
        // These are the answers the scripted dialog will give: where to print and which pages.
        // They must be set before the item is triggered.
        Ask().printTo = Path("seiten.pdf");
        Ask().printPages = QStringLiteral("2-3");
        doc->Commands().PrintItem()->trigger();
        QVERIFY(Shown().isEmpty());
        // value(0) gives an empty record when no dialog was asked for, so the next check fails
        // instead of the test crashing. The count is that of all pages, not of the chosen ones.
        const int pages = Ask().Asked(QStringLiteral("print")).value(0).pageCount;
        QVERIFY(pages > 3);
        const std::optional<QStringList> printed = PdfPages(Path("seiten.pdf"));
        if (!printed) QSKIP("pdftotext is not installed");
        QCOMPARE(printed->size(), 2);
        // Two pages come out, but they keep their numbers 2 and 3 of the whole.
        QVERIFY(printed->at(0).simplified().contains(PageNumberText(2, pages)));
        QVERIFY(printed->at(1).simplified().contains(PageNumberText(3, pages)));
        // The preview shows the pages the print dialog chose.
        Ask().previewTo = Path("ansicht.pdf");
        // No range is given for the preview itself; it takes over the one left by the print
        // dialog.
        doc->Commands().PreviewItem()->trigger();
        const std::optional<QStringList> previewed = PdfPages(Path("ansicht.pdf"));
        QCOMPARE(previewed->size(), 2);
        QVERIFY(previewed->at(0).simplified().contains(PageNumberText(2, pages)));
        Ask().printPages.clear();
    }

    void printItemsAreThere() {
        TMDIChild* doc = NewDocument();
        // A menu text carries its shortcut after a tab. Only the part before it is compared, so a
        // changed shortcut does not matter here.
        QCOMPARE(doc->Commands().PrintItem()->text().section(QLatin1Char('\t'), 0, 0),
                 QStringLiteral("&Drucken..."));
        QCOMPARE(doc->Commands().PrintItem()->statusTip(),
                 QStringLiteral("Aktuelles Struktogramm drucken"));
        QCOMPARE(doc->Commands().PrinterFont()->text().section(QLatin1Char('\t'), 0, 0),
                 QStringLiteral("Schrift &Kopf/Fusszeile ..."));
        QCOMPARE(doc->Commands().PrinterFont()->statusTip(),
                 QStringLiteral("Schriftart für Kopfzeile beim Ausdrucken einstellen"));
        QVERIFY(doc->Commands().PrintItem()->isEnabled());
        QVERIFY(doc->Commands().PrinterFont()->isEnabled());
    }

    void printItemPrintsThePage() {
        TMDIChild* doc = NewDocument();
        Ask().printTo = Path("druck.pdf");
        doc->Commands().PrintItem()->trigger();
        QCOMPARE(PrintDialogs(), 1);
        QVERIFY(Shown().isEmpty());
        QVERIFY(ReadAll(Ask().printTo).startsWith("%PDF"));
        // The command prints through the shared printer, where the document's name can still be
        // read afterwards.
        QCOMPARE(ThePrinter().docName(), QStringLiteral("Ovra - Kastenplaner"));
    }

    void printingIntoAFileProposesTheDiagramsName() {
        TMDIChild* doc = NewDocument();
        doc->SetFileName(QStringLiteral("/home/ute/bubble.stg"));
        // No target is scripted, so the dialog is cancelled and nothing is written to that path.
        // Only its proposal counts: the same directory and name, with .pdf in place of .stg.
        doc->Commands().PrintItem()->trigger();
        QCOMPARE(Ask().Asked(QStringLiteral("print")).value(0).fileName,
                 QStringLiteral("/home/ute/bubble.pdf"));
    }

    void footerCarriesTheUserName() {
        // The page with a user name holds more than the same page without one.
        TMDIChild* doc = NewDocument();
        Ask().printTo = Path("ohne.pdf");
        doc->Commands().PrintItem()->trigger();
        // The same page is printed twice as a control. Only if two runs without a name give equal
        // sizes can the larger third file be put down to the user name.
        Ask().printTo = Path("ohne2.pdf");
        doc->Commands().PrintItem()->trigger();
        Main().SetUserName(QStringLiteral("Ute Musterfrau-Langname"));
        Ask().printTo = Path("mit.pdf");
        doc->Commands().PrintItem()->trigger();
        const qsizetype without = ReadAll(Path("ohne.pdf")).size();
        QCOMPARE(ReadAll(Path("ohne2.pdf")).size(), without);
        QVERIFY(ReadAll(Path("mit.pdf")).size() > without);
    }

    void cancelledPrintDialogPrintsNothing() {
        TMDIChild* doc = NewDocument();
        // With no target set the scripted dialog counts as cancelled. It is still asked for once,
        // no message follows, and the temporary directory stays empty.
        doc->Commands().PrintItem()->trigger();
        QCOMPARE(PrintDialogs(), 1);
        QVERIFY(Shown().isEmpty());
        QVERIFY(QDir(f_->dir.path()).entryList(QDir::Files).isEmpty());
    }

    void printingEndsTheInsertModeAndTheSelection() {
        TMDIChild* doc = NewDocument();
        // Sets up both states that printing must end: an insert mode that is switched on and a
        // selected element.
        Main().InsertSequenz()->trigger();
        QCOMPARE(CurrentInsertMode(), 101);
        OT_STGRELEM* e = doc->Root()->Block->Children().value(0);
        e->SetState(ElementState::Selected);
        Ask().printTo = Path("sel.pdf");
        doc->Commands().PrintItem()->trigger();
        // The queue is flushed first, so that any change of state posted by the command has
        // happened before it is checked.
        FlushPostQueue();
        QCOMPARE(CurrentInsertMode(), 0);
        QVERIFY(!doc->Root()->HasSelection());
        QCOMPARE(e->State, ElementState::Normal);
    }

    void headerFontBelongsToItsWindow() {
        TMDIChild* first = NewDocument();
        TMDIChild* second = NewDocument();
        QCOMPARE(first->HeaderFont().family(), QStringLiteral("Arial"));
        QCOMPARE(first->HeaderFont().pointSize(), 10);

        first->Commands().PrinterFont()->trigger();  // cancelled: unchanged
        QCOMPARE(first->HeaderFont(), QFont(QStringLiteral("Arial"), 10));
        // Setting the font makes the scripted dialog accept; until now it had none and was
        // cancelled.
        Ask().headerFont = QFont(QStringLiteral("Times New Roman"), 20);
        first->Commands().PrinterFont()->trigger();
        // The cancelled dialog counts too, so the presets are two, the first with the default
        // font.
        QCOMPARE(FontPresets().size(), 2);
        QCOMPARE(FontPresets()[0], QFont(QStringLiteral("Arial"), 10));
        QCOMPARE(first->HeaderFont(), *Ask().headerFont);
        QCOMPARE(second->HeaderFont(), QFont(QStringLiteral("Arial"), 10));
        // A window opened after the change starts with the default again and does not take over
        // the first one's font.
        QCOMPARE(NewDocument()->HeaderFont(), QFont(QStringLiteral("Arial"), 10));
        // The header font is a setting of the window: changing it does not mark the document as
        // modified.
        QVERIFY(!first->Modified());
    }

    // The header font dialog gives the colour too; each window keeps its own.
    void headerFontColourBelongsToItsWindow() {
        TMDIChild* first = NewDocument();
        TMDIChild* second = NewDocument();
        QCOMPARE(first->HeaderFontColor(), clBlack);
        Ask().headerFont = QFont(QStringLiteral("Arial"), 12);
        Ask().headerColor = Rgb(255, 0, 0);
        first->Commands().PrinterFont()->trigger();
        QCOMPARE(first->HeaderFontColor(), Rgb(255, 0, 0));
        QCOMPARE(second->HeaderFontColor(), clBlack);
        // The dialog starts from the window's colour; cancelled, the colour stays.
        Ask().headerFont.reset();
        first->Commands().PrinterFont()->trigger();
        const auto asked = Ask().Asked(QStringLiteral("header font"));
        QCOMPARE(asked.size(), 2);
        // The first dialog started from black, the second from the red chosen in between. The
        // record holds what each dialog was given.
        QCOMPARE(asked[0].color, clBlack);
        QCOMPARE(asked[1].color, Rgb(255, 0, 0));
        QCOMPARE(first->HeaderFontColor(), Rgb(255, 0, 0));
    }

    // Header and footer print in the header font's colour; the diagram keeps its own.
    void headerAndFooterPrintInTheirColour() {
        test::DiagramFixture f;
        f.root->LayoutRoot();
        Page page(QSize(1000, 1250), 300);
        const QFont header(QStringLiteral("Arial"), 10);
        const QFontMetrics metrics(FontInUnits(header, 96), &page.image);
        PageTexts texts = SomeTexts();
        // The colour travels with the texts, so drawing needs no further argument for it.
        texts.color = Rgb(255, 0, 0);
        const PageLayout layout =
            LayoutPage(page.image.size(), 300, 300, 96, QSize(f.root->Width(), f.root->Height()),
                       texts, [&](const QString& t) {
                           return QSize(metrics.horizontalAdvance(t), metrics.height());
                       });
        {
            QPainter painter(&page.image);
            DrawPage(painter, layout, texts, header, 96, *f.root);
        }
        auto reds = [&](const QRect& area) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb p = page.image.pixel(x, y);
                    // Smoothed rims of letters blend into white and fail the limits for green and
                    // blue, so only the strongly red cores count.
                    if (qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90) ++n;
                }
            return n;
        };
        QVERIFY(reds(QRect(0, 0, 1000, 140)) > 50);
        QVERIFY(reds(QRect(0, 1100, 1000, 150)) > 50);
        // The diagram's frame is as black as ever.
        QCOMPARE(qRed(page.image.pixel(175, 175)), 0);
        // A red pen left over from the header would show up here, in the frame or in the texts of
        // the diagram.
        QCOMPARE(reds(QRect(175, 175, 200, 200)), 0);
    }

    void printerSetUpFromTheMainWindowAndTheDocument() {
        TMDIChild* doc = NewDocument();
        QVERIFY(Main().PrintSetupItem()->isEnabled());
        QVERIFY(doc->Commands().PrintSetupItem()->isEnabled());
        Main().PrintSetupItem()->trigger();
        // The count goes on over both triggers, so the step from 1 to 2 shows that each item
        // opened a dialog of its own.
        QCOMPARE(Setups(), 1);
        doc->Commands().PrintSetupItem()->trigger();
        QCOMPARE(Setups(), 2);
    }
};

// Supplies main() with the application that windows, fonts and printers need. The moc file has to
// be included at the end, because the classes with Q_OBJECT are defined in this source file and
// not in a header.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
