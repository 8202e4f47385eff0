/*
 * Encodes small images with PngWriter, reads the bytes back through Qt's own PNG reader and
 * compares pixels, size and resolution. Each data row also names the colour type the writer must
 * choose, so an image that survives in a needlessly large form still fails. The last test covers
 * input that Encode turns down by returning an empty byte array.
 */
#include <QPainter>
#include <QTest>

#include "output/pngwriter.h"

using namespace kp;

class TestPngWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void imagesComeBackAsTheyWere_data() {
        QTest::addColumn<QImage>("image");
        // A PNG starts with 8 bytes of signature, 4 of chunk length, 4 of chunk name, 4 each of
        // width and height and 1 of bit depth, which puts the colour type at 8 + 4 + 4 + 4 + 4 + 1
        // = 25.
        QTest::addColumn<int>("colourType");  // byte 25 of the file
        QImage flat(37, 21, QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            QPainter p(&flat);
            p.fillRect(3, 4, 20, 1, Qt::black);
            p.fillRect(5, 9, 7, 7, QColor(12, 200, 99));
        }
        flat.setDotsPerMeterX(7559);
        flat.setDotsPerMeterY(3780);
        QTest::newRow("few colours: a palette") << flat << 3;

        QImage many(300, 4, QImage::Format_RGB32);
        // Columns 0 and 256 share red 0 but differ in green, 0 against 128, so the 300 * 4 pixels
        // have 1200 different colours.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 300; ++x) many.setPixel(x, y, qRgb(x % 256, x / 2, y * 40));
        QTest::newRow("more than 256 colours: RGB") << many << 2;

        QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        {
            QPainter p(&clear);
            p.fillRect(2, 2, 5, 5, Qt::red);
            p.fillRect(8, 8, 4, 4, QColor(0, 0, 255, 128));
        }
        QTest::newRow("transparent, few colours: a palette with its alpha") << clear << 3;

        QImage clearMany(300, 3, QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 300; ++x) clearMany.setPixel(x, y, qRgba(x % 256, 10, 20, x % 200));
        QTest::newRow("transparent, many colours: RGBA") << clearMany << 6;
        QTest::newRow("transparent, many colours, premultiplied: RGBA")
            << clearMany.convertToFormat(QImage::Format_ARGB32_Premultiplied) << 6;

        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::black);
        QTest::newRow("a single pixel") << one << 3;
    }
    void imagesComeBackAsTheyWere() {
        QFETCH(QImage, image);
        QFETCH(int, colourType);
        const QByteArray png = PngWriter::Encode(image);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(int(quint8(png.at(25))), colourType);
        QImage back;
        QVERIFY(back.loadFromData(png, "PNG"));
        QCOMPARE(back.size(), image.size());
        const bool alpha = image.hasAlphaChannel();
        // Compared premultiplied: a pixel without any cover has no colour.
        const QImage::Format f = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(f), image.convertToFormat(f));
        if (image.dotsPerMeterX() == 7559) {
            QCOMPARE(back.dotsPerMeterX(), 7559);
            QCOMPARE(back.dotsPerMeterY(), 3780);
        }
    }

    void imagesTooTallForTheirReadersAreRefused() {
        QCOMPARE(PngWriter::Encode(QImage()), QByteArray());
        // One bit per pixel keeps an image one row past SideLimit small in memory.
        QImage tall(1, PngWriter::SideLimit + 1, QImage::Format_Mono);
        QVERIFY(!tall.isNull());
        QCOMPARE(PngWriter::Encode(tall), QByteArray());
    }
};

QTEST_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
