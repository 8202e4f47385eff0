/*
 * Checks the pictures DiagramPicture makes of a diagram as SVG, PNG, a single PDF page and printed
 * PDF pages. Each test builds its own DiagramFixture, draws it into a file of a shared temporary
 * directory or straight into a QImage, and then reads back texts, sizes or pixels. The writing
 * methods answer with an empty string on success and a message on failure, which is what the tests
 * compare. Elements are created by name, and initTestCase calls RegisterStandardElements before
 * the first test does so. Checks on the text of a PDF need the pdftotext tool and are skipped
 * without it.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "output/diagrampicture.h"
#include "output/printing.h"
#include "platform/paintersurface.h"
#include "platform/postqueue.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

constexpr ColorValue kRed = Rgb(255, 0, 0);
constexpr ColorValue kBlue = Rgb(0, 0, 255);
constexpr ColorValue kYellow = Rgb(255, 255, 0);

// Sized in pixels, not points, so the text does not change with the resolution of the device. The
// SVG test looks for this family name in the file.
QFont Arial13() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    return f;
}

// The tools handed to each DiagramPicture here. LinesElement sets its own pen and brush, so the
// pixel counts do not depend on these.
DrawingTools Tools() {
    return DrawingTools{Pen{PenStyle::Solid, clBlack, 1}, Brush{BrushStyle::Solid, clBtnFace},
                        Arial13()};
}

// A file that cannot be opened gives an empty array, so the caller's check of the content fails
// rather than this function.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// An element that draws lines where the test knows them: a horizontal and a vertical line,
/// a slanted one, the outline of a rectangle and a dotted line, in red.
class LinesElement final : public test::TestElement {
    Q_OBJECT
public:
    explicit LinesElement(ControlItem* owner) : test::TestElement(owner) {
        // These bounds give the expected image size: 60 by 50 diagram pixels, times the scale.
        SetBounds(0, 0, 60, 50);
    }
    void DrawTo(DrawSurface& s, QPoint) override {
        s.SetPen(Pen{PenStyle::Solid, kRed, 1});
        s.Line(0, 0, 40, 0);
        s.Line(45, 0, 45, 40);
        s.Line(0, 10, 40, 30);
        // The clear brush leaves the inside of the rectangle unpainted, so a count across its
        // right edge finds the edge alone.
        s.SetBrush(Brush{BrushStyle::Clear, clWhite});
        // Right and bottom are exclusive: the edges lie at x = 59 and y = 9, and the tests look
        // for them there.
        s.Rectangle(50, 0, 60, 10);
        s.SetPen(Pen{PenStyle::Dotted, kRed, 1});
        s.Line(0, 40, 10, 40);
    }
};

/// A small diagram with statements whose texts the test knows, some of them with characters
/// that mean something in a file format.
QStringList FillTexts(test::DiagramFixture& f) {
    // The literal with the umlaut is split because a hex escape takes in every hex digit that
    // follows: "\xdfe" would be read as one character, not as \xdf and the letter e.
    const QList<QByteArray> texts{QByteArrayLiteral("Eingabe lesen"),
                                  QByteArrayLiteral("a < b & c > d"),
                                  QByteArray("Gr\xf6\xdf"
                                             "e \"berechnen\"")};
    for (const QByteArray& t : texts) {
        OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", f.root->Block, 0, 0, 100, 20);
        e->TextWindow->SetText(t);
        test::Append(f.root->Block, e);
    }
    f.root->LayoutRoot();
    FlushPostQueue();
    return {QStringLiteral("Procedure"), QStringLiteral("Eingabe lesen"),
            QStringLiteral("a < b & c > d"), QStringLiteral("Größe \"berechnen\"")};
}

/// The texts of the SVG's text elements, and whether the document is well formed.
QStringList SvgTexts(const QByteArray& svg, bool& wellFormed) {
    QStringList out;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        // Child elements are included so that a text split into spans comes back as one string; by
        // default the reader would raise an error at the first child and wellFormed would turn
        // false. Entities arrive decoded, so "&lt;" compares as "<". The loop also ends at a
        // syntax error, as atEnd() is true then.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            out << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    wellFormed = !xml.hasError();
    return out;
}

// The text of a PDF as pdftotext prints it to standard output. No value means that the tool is not
// installed, and callers skip. An empty string means that it failed or took longer than 60
// seconds, and the callers' searches then fail as they should.
std::optional<QString> PdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestDiagramPicture : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Files live in dir_, which QTemporaryDir removes together with the test object. Tests use
    // different names; the rows of one test write over the same file.
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }

    void svgHoldsEveryTextAsText() {
        test::DiagramFixture f;
        const QStringList texts = FillTexts(f);
        DiagramPicture picture(*f.root, Tools(), 96);
        QCOMPARE(picture.WriteSvg(Path("klein.svg")), QString());
        const QByteArray svg = ReadAll(Path("klein.svg"));
        bool wellFormed = false;
        const QStringList found = SvgTexts(svg, wellFormed);
        QVERIFY(wellFormed);
        for (const QString& t : texts) QVERIFY2(found.contains(t), qPrintable(t));
        // Together with the search above this rules out additional text elements, such as a label
        // drawn twice or broken into several.
        QCOMPARE(found.size(), texts.size());
        // Titled as the diagram, described as the program's.
        QVERIFY2(svg.contains("<title>Procedure</title>"), svg.left(600).constData());
        QVERIFY2(svg.contains("<desc>Struktogramm, erstellt mit Ovra - Kastenplaner</desc>"),
                 svg.left(600).constData());
        // In the diagram's font, at the diagram's size.
        QVERIFY(svg.contains("font-family=\"Arial\""));
        // The pattern [^>]* keeps the match inside the opening svg tag, so a viewBox on some inner
        // element does not count.
        QVERIFY2(QString::fromUtf8(svg).contains(
                     QRegularExpression(QStringLiteral("<svg[^>]*viewBox=\"0 0 %1 %2\"")
                                            .arg(f.root->Width())
                                            .arg(f.root->Height()))),
                 svg.left(600).constData());
    }

    void pngLinesAreOneDiagramPixelAtEveryScale_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("100 %, white") << 100 << false;
        QTest::newRow("200 %, white") << 200 << false;
        QTest::newRow("200 %, transparent") << 200 << true;
        QTest::newRow("300 %, transparent") << 300 << true;
    }
    // Scaling by k must make each line exactly k image pixels thick. The counts run across a line
    // in a window wide enough to show a stroke that is too thick, but narrow enough to miss the
    // other lines of LinesElement.
    void pngLinesAreOneDiagramPixelAtEveryScale() {
        QFETCH(int, percent);
        QFETCH(bool, transparent);
        test::DiagramFixture f;
        LinesElement lines(f.root);
        DiagramPicture picture(lines, Tools(), 96);
        QCOMPARE(picture.WritePng(Path("linien.png"), percent, transparent), QString());
        QImage image;
        QVERIFY(image.load(Path("linien.png"), "PNG"));
        // The scales are whole multiples of 100, so k is 1, 2 or 3 without remainder.
        const int k = percent / 100;
        QCOMPARE(image.size(), QSize(60 * k, 50 * k));
        // The physical size stays the diagram's.
        QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 96 * k);
        // Alpha is tested as well because in a transparent picture a faint pixel can still report
        // a pure red.
        auto red = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.alpha() > 200 && c.red() > 200 && c.green() < 60;
        };
        auto runDown = [&](int x, int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y) n += red(x, y);
            return n;
        };
        auto runAcross = [&](int y, int x0, int x1) {
            int n = 0;
            for (int x = x0; x < x1; ++x) n += red(x, y);
            return n;
        };
        // Ranges leave out their end. At 200 % this looks at column 40, rows 0 to 9, and expects 2
        // red ones.
        QCOMPARE(runDown(20 * k, 0, 5 * k), k);          // horizontal line
        QCOMPARE(runAcross(20 * k, 42 * k, 48 * k), k);  // vertical line
        QCOMPARE(runAcross(5 * k, 56 * k, 60 * k), k);   // the rectangle's right edge, at 59
        // The count above would accept k red pixels anywhere from 56 to 60; this one pins the edge
        // to its place.
        QVERIFY(red(59 * k, 5 * k));
        const int slanted = runDown(20 * k, 15 * k, 25 * k);  // at x = 20 the line is at y = 20
        // Cut straight down, a sloping stroke may measure a little more than its thickness, hence
        // up to two pixels extra.
        QVERIFY2(slanted >= k && slanted <= k + 2, qPrintable(QString::number(slanted)));
        // The dotted line: every second diagram pixel, each k image pixels wide.
        QVERIFY(red(0, 40 * k) && red(k - 1, 40 * k));
        // At 300 % image pixels 0 to 2 are a dot, 3 to 5 a gap, and 6 starts the next dot. Testing
        // both ends of dot and gap catches a wrong width as well as a shifted pattern.
        QVERIFY(!red(k, 40 * k) && !red(2 * k - 1, 40 * k));
        QVERIFY(red(2 * k, 40 * k));
        // The background.
        const QColor empty = image.pixelColor(30 * k, 45 * k);
        if (transparent)
            QCOMPARE(empty.alpha(), 0);
        else
            QCOMPARE(empty, QColor(Qt::white));
    }

    void smallPicturesKeepEveryLine_data() {
        QTest::addColumn<int>("percent");
        for (const int percent : {75, 67, 50, 33, 25}) QTest::addRow("%d %%", percent) << percent;
    }
    // Below 100 % a line is thinner than one image pixel. Plain averaging at 25 % would mix red
    // with three parts of white and leave green near 191, far above the limit of 60 used here, so
    // the lines have to keep their full colour.
    void smallPicturesKeepEveryLine() {
        QFETCH(int, percent);
        test::DiagramFixture f;
        LinesElement lines(f.root);
        const QImage image = DiagramPicture(lines, Tools(), 96).Image(percent, false);
        auto red = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 200 && c.green() < 60;
        };
        // Red pixels on the device rows (or columns) around where a diagram line lies.
        auto across = [&](int y, int x0, int x1) {
            int n = 0;
            const int row = y * percent / 100;
            // Rounding may put the line one row beside the computed one, so both neighbours are
            // searched too, clamped to the image. For y = 9 at 33 % the row is 2 and rows 1 to 3
            // are read.
            for (int r = std::max(0, row - 1); r <= std::min(image.height() - 1, row + 1); ++r)
                for (int x = x0 * percent / 100; x < x1 * percent / 100; ++x) n += red(x, r);
            return n;
        };
        auto down = [&](int x, int y0, int y1) {
            int n = 0;
            const int column = x * percent / 100;
            for (int c = std::max(0, column - 1); c <= std::min(image.width() - 1, column + 1); ++c)
                for (int y = y0 * percent / 100; y < y1 * percent / 100; ++y) n += red(c, y);
            return n;
        };
        // The ends are left out and the limit is scaled with whole-number division like the range:
        // at 25 % columns 0 to 8 are searched and 9 red pixels are required.
        QVERIFY(across(0, 2, 38) >= 36 * percent / 100);  // horizontal line
        QVERIFY(down(45, 2, 38) >= 36 * percent / 100);   // vertical line
        QVERIFY(down(59, 1, 9) >= 8 * percent / 100);     // the rectangle's right edge
        QVERIFY(across(9, 51, 59) >= 8 * percent / 100);  // and its bottom
        QVERIFY(across(40, 0, 10) >= 1);                  // the dotted line
    }

    void pngShowsTheDiagramAsTheScreenDoes() {
        // At 100 % the picture is the screen's, pixel for pixel: the same surface drawing,
        // the same colours, the same fonts.
        test::DiagramFixture f;
        FillTexts(f);
        DiagramSettings settings = f.root->Settings;
        // Three different colours, so that a pen, text or background colour that got lost or
        // swapped shows up in the comparison.
        settings.Stift = kBlue;
        settings.Text = kRed;
        settings.Hintergrund = kYellow;
        settings.Transparent = false;
        f.root->ApplySettings(settings);
        QImage screen(f.root->Width(), f.root->Height(), QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&screen);
            PainterSurface surface(&painter, screen.rect());
            f.root->DrawTo(surface, QPoint(0, 0));
        }
        const QImage picture = DiagramPicture(*f.root, Tools(), 96).Image(100, false);
        // The sizes come first: QCOMPARE leaves the test when they differ, so the loop does not
        // read outside the picture.
        QCOMPARE(picture.size(), screen.size());
        int differing = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                differing += picture.pixel(x, y) != screen.pixel(x, y);
        QCOMPARE(differing, 0);
        // The corner in the pen's colour shows that the diagram was really drawn; two equally
        // blank images would also differ in no pixel.
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::blue));
    }

    void tallPngIsDrawnDownToItsLastElement() {
        // Far beyond the 32767 pixels a painter's coordinates are exact to.
        test::DiagramFixture f;
        for (int i = 0; i < 2000; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", f.root->Block, 0, 0, 100, 20);
            e->TextWindow->SetText(QByteArrayLiteral("Schritt"));
            test::Append(f.root->Block, e);
        }
        f.root->LayoutRoot();
        FlushPostQueue();
        // Makes sure that the diagram is as tall as the test needs, even if the layout of a
        // statement changes.
        QVERIFY(f.root->Height() > 40000);
        const QImage image = DiagramPicture(*f.root, Tools(), 96).Image(100, false);
        OT_STGRELEM* last = f.root->Block->Children().last();
        const int top = qRound(last->mapToItem(f.root, QPointF(0, 0)).y());
        const int x = qRound(last->mapToItem(f.root, QPointF(0, 0)).x()) + last->Width() / 2;
        // The line above the last statement and its text are there, as on the first one.
        auto inkIn = [&image, x](int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int dx = -40; dx < 40; ++dx) n += qGray(image.pixel(x + dx, y)) < 128;
            return n;
        };
        OT_STGRELEM* first = f.root->Block->Children().first();
        const int firstTop = qRound(first->mapToItem(f.root, QPointF(0, 0)).y());
        // Starting one row higher takes in the dividing line above the statement.
        const int lastInk = inkIn(top - 1, top + last->Height());
        const int firstInk = inkIn(firstTop - 1, firstTop + first->Height());
        QVERIFY2(lastInk > 0 && qAbs(lastInk - firstInk) < 10,
                 qPrintable(QStringLiteral("%1 %2").arg(lastInk).arg(firstInk)));
        QCOMPARE(qGray(image.pixel(0, image.height() - 1)), 0);  // the frame's corner
    }

    void pdfPageHasTheDiagramsSizeAndItsTexts() {
        test::DiagramFixture f;
        const QStringList texts = FillTexts(f);
        DiagramPicture picture(*f.root, Tools(), 96);
        QCOMPARE(picture.WritePdfPage(Path("seite.pdf")), QString());
        const QByteArray pdf = ReadAll(Path("seite.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        // One page of the diagram's size in points.
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
        QVERIFY(m.hasMatch());
        // A point is 1/72 inch and the diagram has 96 pixels to the inch, so the factor is 72 / 96
        // = 0.75: 200 pixels make 150 points. Half a point is allowed for rounding. This part runs
        // without pdftotext too.
        QVERIFY(qAbs(m.captured(1).toDouble() - f.root->Width() * 0.75) < 0.5);
        QVERIFY(qAbs(m.captured(2).toDouble() - f.root->Height() * 0.75) < 0.5);
        const std::optional<QString> text = PdfText(Path("seite.pdf"));
        if (!text) QSKIP("pdftotext is not installed");
        // pdftotext sets the blanks by its own measure.
        auto bare = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        for (const QString& t : texts) QVERIFY2(bare(*text).contains(bare(t)), qPrintable(*text));
        QVERIFY(!text->contains(QStringLiteral("Ovra - Kastenplaner")));
    }

    void pdfPagesArePrintedPages() {
        test::DiagramFixture f;
        for (int i = 0; i < 150; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", f.root->Block, 0, 0, 100, 20);
            e->TextWindow->SetText(QByteArrayLiteral("Schritt ") + QByteArray::number(i));
            test::Append(f.root->Block, e);
        }
        f.root->LayoutRoot();
        FlushPostQueue();
        DiagramPicture picture(*f.root, Tools(), 96);
        // File name and date are fixed values, so the page texts do not depend on the clock.
        QCOMPARE(picture.WritePdfPages(Path("seiten.pdf"), DiagramPicture::DefaultPageLayout(),
                                       TextsOfPage(QStringLiteral("plan.stg"), QString(),
                                                   QDateTime(QDate(1998, 1, 5), QTime(9, 7))),
                                       QFont(QStringLiteral("Arial"), 10)),
                 QString());
        const std::optional<QString> text = PdfText(Path("seiten.pdf"));
        if (!text) QSKIP("pdftotext is not installed");
        // pdftotext puts a form feed after each page, the last included; skipping empty parts
        // keeps that one from counting as another page.
        const QStringList pages = text->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 3);
        QVERIFY(text->contains(PageNumberText(1, int(pages.size()))));
        // Counting starts at 0, so this is the last of the 150 statements: nothing was cut off at
        // the end.
        QVERIFY(text->contains(QStringLiteral("Schritt 149")));
        QCOMPARE(
            text->count(QStringLiteral("\"plan.stg\"")) + text->count(QStringLiteral("plan.stg")),
            pages.size());
    }

    void fileThatCannotBeWrittenIsAnError_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("svg") << QStringLiteral("svg");
        QTest::newRow("png") << QStringLiteral("png");
        QTest::newRow("pdf page") << QStringLiteral("pdf");
        QTest::newRow("pdf pages") << QStringLiteral("pages");
    }
    void fileThatCannotBeWrittenIsAnError() {
        QFETCH(QString, format);
        test::DiagramFixture f;
        FillTexts(f);
        DiagramPicture picture(*f.root, Tools(), 96);
        // The directory "fehlt" is not created, so no format can open its file there.
        const QString name = dir_.filePath(QStringLiteral("fehlt/bild.") + format);
        QString error;
        if (format == u"svg") error = picture.WriteSvg(name);
        if (format == u"png") error = picture.WritePng(name, 100, false);
        if (format == u"pdf") error = picture.WritePdfPage(name);
        if (format == u"pages")
            error = picture.WritePdfPages(name, DiagramPicture::DefaultPageLayout(),
                                          TextsOfPage(QString(), QString(), QDateTime()),
                                          QFont(QStringLiteral("Arial"), 10));
        // The message must name the full path. An unknown format would leave `error` empty and
        // fail here as well.
        QCOMPARE(error, QStringLiteral("Kann Datei %1 nicht erstellen").arg(name));
        QVERIFY(!QFile::exists(name));
    }
};

// Supplies main() with an application object. The .moc file has to be included below because
// classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(TestDiagramPicture)
#include "tst_diagrampicture.moc"
