/*
 * Draws through PainterSurface onto small raster images and judges the result by reading the
 * pixels back. In the drawing tests a white image gets a QPainter and a surface inside an inner
 * block, and the pixels are examined after that block has ended the painter. The colour tests draw
 * nothing: they call the conversion functions directly and compare with fixed colours or with the
 * application's palette.
 */
#include <QImage>
#include <QTest>
#include <limits>

#include "platform/paintersurface.h"

using namespace kp;

namespace {

/// A white 40 x 30 picture to draw on.
struct Canvas {
    // This format carries no transparency, so pixel() reports full opacity and the exact
    // comparison with qRgb() in Black() holds.
    QImage image{40, 30, QImage::Format_RGB32};
    Canvas() { image.fill(Qt::white); }
    // Only pure black counts, not a grey from smoothing. Coordinates must lie inside the image;
    // outside it pixel() gives no meaningful colour, and a negated check would prove nothing.
    bool Black(int x, int y) const { return image.pixel(x, y) == qRgb(0, 0, 0); }
    int BlackCount() const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += Black(x, y);
        return n;
    }
};

}  // namespace

class TestPainterSurface : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The end point is not part of the line, so the expected count equals the distance: from (2,
    // 5) to (12, 5) the columns 2 to 11 are black, ten pixels, the last one at (11, 5).
    void lineCoversItsStartAndStopsShortOfItsEnd_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<int>("pixels");
        QTest::newRow("right") << QPoint(2, 5) << QPoint(12, 5) << QPoint(11, 5) << 10;
        // Direction matters: running left, column 12 is the start and is drawn, while column 2 is
        // the end and stays white, so the last black pixel is at 3.
        QTest::newRow("left") << QPoint(12, 5) << QPoint(2, 5) << QPoint(3, 5) << 10;
        QTest::newRow("down") << QPoint(4, 1) << QPoint(4, 21) << QPoint(4, 20) << 20;
        QTest::newRow("one pixel") << QPoint(4, 4) << QPoint(5, 4) << QPoint(4, 4) << 1;
        QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(10, 10) << QPoint(9, 9) << 10;
    }
    void lineCoversItsStartAndStopsShortOfItsEnd() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, last);
        QFETCH(int, pixels);
        Canvas c;
        {
            // The painter is declared before the surface that holds its address, so it is
            // destroyed after it. No pen is set; the test expects the surface to begin with a
            // black one that is one pixel wide.
            QPainter p(&c.image);
            PainterSurface s(&p, c.image.rect());
            s.Line(from.x(), from.y(), to.x(), to.y());
        }
        QVERIFY(c.Black(from.x(), from.y()));
        QVERIFY(c.Black(last.x(), last.y()));
        QVERIFY(!c.Black(to.x(), to.y()));
        // The total catches stray pixels that the three probes above would miss.
        QCOMPARE(c.BlackCount(), pixels);
    }

    void rectangleCoversLeftTopToRightBottomLessOne() {
        Canvas c;
        {
            QPainter p(&c.image);
            PainterSurface s(&p, c.image.rect());
            s.SetBrush(Brush{BrushStyle::Clear, clWhite});
            s.Rectangle(2, 3, 12, 8);
        }
        QVERIFY(c.Black(2, 3));
        QVERIFY(c.Black(11, 7));
        QVERIFY(!c.Black(12, 7));
        QVERIFY(!c.Black(11, 8));
        QVERIFY(!c.Black(5, 5));  // clear brush: the inside stays
        // Columns 2 to 11 and rows 3 to 7 are covered: the top and bottom edges have 10 pixels
        // each, and the two sides add rows 4 to 6, which makes 26.
        QCOMPARE(c.BlackCount(), 2 * 10 + 2 * 3);
    }

    void everyLineStaysVisibleWhenScaledDown_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("kind");
        for (const double scale : {0.75, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25})
            for (const char* kind : {"across", "down", "dotted", "rectangle"})
                QTest::addRow("%d %% %s", qRound(scale * 100), kind)
                    << scale << QString::fromLatin1(kind);
    }
    // Twelve places are enough for every scale here: the way whole units fall between device
    // pixels repeats after 4 units at 0.75 and 0.25, after 3 at the thirds and after 2 at 0.5, and
    // 12 is a multiple of them all.
    void everyLineStaysVisibleWhenScaledDown() {
        QFETCH(double, scale);
        QFETCH(QString, kind);
        // Each line alone, at every place of the diagram's grid: none may vanish between the
        // device's pixels.
        for (int at = 0; at < 12; ++at) {
            Canvas c;
            {
                QPainter p(&c.image);
                p.scale(scale, scale);
                // The bounds are in units before scaling: at the smallest scale, 0.25, 160 x 120
                // units shrink to exactly the 40 x 30 pixels of the canvas.
                PainterSurface s(&p, QRect(0, 0, 160, 120));
                if (kind == QLatin1String("across")) {
                    s.Line(4, at + 2, 60, at + 2);
                } else if (kind == QLatin1String("down")) {
                    s.Line(at + 2, 4, at + 2, 60);
                } else if (kind == QLatin1String("dotted")) {
                    s.SetPen(Pen{PenStyle::Dotted, clBlack, 1});
                    s.Line(4, at + 2, 60, at + 2);
                } else {
                    s.SetBrush(Brush{BrushStyle::Clear, clWhite});
                    s.Rectangle(at + 2, at + 2, at + 30, at + 30);
                }
            }
            // A loose lower bound that leaves room for the gaps of the dotted pen and for the
            // image's edge. At 0.25 it asks for 5 pixels, while a solid line of 56 units covers
            // about 14.
            QVERIFY2(c.BlackCount() >= int(20 * scale), qPrintable(QString::number(at)));
        }
    }

    void invertingTwiceRestores() {
        Canvas c;
        {
            QPainter p(&c.image);
            PainterSurface s(&p, c.image.rect());
            s.Line(0, 1, 40, 1);
            // Rows 0 to 3 are inverted, so the black line in row 1 turns white and the white rows
            // around it turn black.
            s.InvertRect(QRect(0, 0, 40, 4));
        }
        QVERIFY(!c.Black(3, 1));
        QVERIFY(c.Black(3, 0));
        {
            QPainter p(&c.image);
            PainterSurface s(&p, c.image.rect());
            s.InvertRect(QRect(0, 0, 40, 4));
        }
        QVERIFY(c.Black(3, 1));
        // Exactly the 40 pixels of the line remain, so the other inverted rows are white again
        // too.
        QCOMPARE(c.BlackCount(), 40);
    }

    void clipPolygonLimitsDrawingUntilCleared() {
        Canvas c;
        {
            QPainter p(&c.image);
            PainterSurface s(&p, c.image.rect());
            // QPolygon places the far corners at x + width and y + height, here (10, 30), and the
            // clip box must still come back as 10 x 30 and not one larger.
            s.SetClipPolygon(QPolygon(QRect(0, 0, 10, 30)));
            QCOMPARE(s.ClipBox(), QRect(0, 0, 10, 30));
            s.Line(0, 5, 40, 5);
            s.ClearClip();
            // Same surface, same length as the clipped line: only the removed clip explains that
            // column 20 is reached now.
            s.Line(0, 9, 40, 9);
        }
        QVERIFY(c.Black(5, 5));
        QVERIFY(!c.Black(20, 5));
        QVERIFY(c.Black(20, 9));
    }

    void textAlignmentPlacesTheReferencePoint() {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        const QFontMetrics fm(font);
        // Returns the smallest rectangle around the dark pixels. Smoothed glyph edges are grey,
        // hence the threshold instead of pure black. If nothing were drawn the box would stay null
        // with left() at 0, and the first check below would fail.
        auto inkBox = [&](int align) {
            QImage image(200, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                PainterSurface s(&p, image.rect());
                s.SetFont(font);
                s.SetTextAlign(align);
                // Capital H has upright stems and no descender, so its ink lies near the sides of
                // the text and ends at the baseline.
                s.TextOut(100, 30, QStringLiteral("HHHH"));
            }
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect leftTop = inkBox(TextAlign::Left | TextAlign::Top);
        const QRect centreBottom = inkBox(TextAlign::Center | TextAlign::Bottom);
        // Two pixels are allowed for the blank margin a glyph has beside its stem.
        QVERIFY(qAbs(leftTop.left() - 100) <= 2);
        QVERIFY(leftTop.top() > 30);  // the text hangs below its reference point
        QVERIFY(qAbs(centreBottom.center().x() - 100) <= 2);
        QVERIFY(centreBottom.bottom() < 30);  // and stands on it
    }

    void systemColoursResolveWhenDrawn() {
        QCOMPARE(ResolveColor(Rgb(255, 0, 0)), QColor(255, 0, 0));
        QCOMPARE(ResolveColor(0x00FF0000), QColor(0, 0, 255));  // 0x00BBGGRR
        QCOMPARE(clBtnFace, -16);
        // The expected value is asked from the palette and not written out, so the test holds
        // under any desktop theme.
        QCOMPARE(ResolveColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
        QCOMPARE(ToColorValue(QColor(1, 2, 3)), Rgb(1, 2, 3));
    }

    // Any colour field of a file may hold the smallest 32-bit value; it names a system colour
    // the program does not know, drawn in the window colour like every other unknown one.
    void unknownSystemColoursDrawInTheWindowColour_data() {
        QTest::addColumn<qint32>("value");
        // This value has no positive counterpart in 32 bits, so negating it to get an index would
        // overflow. Its neighbour in the next row can still be negated, to 2147483647.
        QTest::newRow("smallest value") << std::numeric_limits<qint32>::min();
        QTest::newRow("one above it") << std::numeric_limits<qint32>::min() + 1;
        QTest::newRow("system colour 40") << SystemColor(40);
    }
    void unknownSystemColoursDrawInTheWindowColour() {
        QFETCH(qint32, value);
        QCOMPARE(ResolveColor(value), QGuiApplication::palette().color(QPalette::Window));
    }
};

QTEST_MAIN(TestPainterSurface)
#include "tst_paintersurface.moc"
