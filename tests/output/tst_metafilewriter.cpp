/*
 * Checks a drawing surface that records Windows metafiles, together with the functions that build
 * the placeable header, the picture extent and the pen, brush and font parameters. A typical test
 * draws into a writer for a small picture, takes the finished bytes, and either compares them with
 * hand-written hex or parses them into records. Parsed records can be played back, which gives a
 * log of drawing operations and, under the same index, the tools and text state each operation was
 * drawn with. The record lists show which tool changes were written, while the playback shows
 * whether the picture still comes out right. The last test draws a whole diagram both to a plain
 * recording surface and to the writer and expects equal logs.
 */
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTest>

#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "output/metafileparser.h"
#include "output/metafilewriter.h"
#include "support/bytes.h"
#include "support/recordingsurface.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ParseMetafile;
using kp::test::Play;

namespace {

// The size is set in pixels, not points, so the recorded height is -13 whatever the resolution of
// the writer.
QFont Arial13() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    return f;
}

/// A writer for a 200 x 100 picture at 96 units per inch.
struct Recording {
    // Bounds and resolution are fixed here because several expectations rest on them: the window
    // extent and the clip box without a clip are both the full 200 x 100.
    MetafileWriter writer{QRect(0, 0, 200, 100), 96};
    // Needs no Close() beforehand: the bytes that Metafile() returns already end with the end
    // record, as the tests that never close the writer show.
    test::ParsedMetafile Parsed() { return ParseMetafile(writer.Metafile()); }
};

/// The i-th 16-bit word of creation parameters.
qint16 WordOf(const QByteArray& params, int i) {
    // Wraps the raw bytes in a record with the dummy function 0 just to reuse its Word(). The
    // index counts words, not bytes, so i = 4 reads bytes 8 and 9.
    return test::ParsedRecord{0, params}.Word(i);
}

/// Functions of the records, the end record left off.
QList<quint16> Drawn(const test::ParsedMetafile& m) {
    // Only a trailing end record is removed. If it is absent the list stays whole, so a comparison
    // with expected functions fails visibly instead of losing a real record.
    QList<quint16> f = m.Functions();
    if (!f.isEmpty() && f.last() == MetaRecord::Eof) f.removeLast();
    return f;
}

}  // namespace

// The slots share no fields, so each can run alone. A slot with a partner ending in _data runs
// once per row of that table, and the names and types given to QFETCH must match the columns added
// there.
class TestMetafileWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The last word of each header is the XOR of the ten words before it. For the first row the
    // two key words give CDD7 ^ 9AC6 = 5711, and the words C8, 64 and 60 turn that into 57DD,
    // stored low byte first as DD57. Changing the size or resolution of a row therefore means
    // working out its last word again.
    void placeableHeader_data() {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("200x100 at 96")
            << QRect(0, 0, 200, 100) << 96
            << Hex("D7CDC69A 0000 0000 0000 C800 6400 6000 00000000 DD57");
        QTest::newRow("empty at 96") << QRect(0, 0, 0, 0) << 96
                                     << Hex("D7CDC69A 0000 0000 0000 0000 0000 6000 00000000 7157");
        QTest::newRow("300x32767 at 120")
            << QRect(0, 0, 300, 32767) << 120
            << Hex("D7CDC69A 0000 0000 0000 2C01 FF7F 7800 00000000 BA29");
    }
    void placeableHeader() {
        QFETCH(QRect, bounds);
        QFETCH(int, ppi);
        QFETCH(QByteArray, bytes);
        // Both sides are turned into spaced hex so that a failure prints readable bytes. The other
        // byte-for-byte tests do the same.
        QCOMPARE(PlaceableHeader(bounds, ppi).toHex(' '), bytes.toHex(' '));
    }

    // The extent is pixels * 2540 / ppi, rounded to the nearest whole number: 200 * 2540 / 96 =
    // 5291.67 gives 5292.
    void pictureExtentInHundredthsOfAMillimetre_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QSize>("extent");
        QTest::newRow("200x100 at 96") << QSize(200, 100) << 96 << QSize(5292, 2646);
        QTest::newRow("one inch") << QSize(96, 120) << 96 << QSize(2540, 3175);
        // Exact halves go to the even neighbour: 1 * 2540 / 40 = 63.5 becomes 64, while 3 * 2540 /
        // 40 = 190.5 becomes 190. Plain rounding up would give 191 for the second.
        QTest::newRow("halves to the even neighbour") << QSize(1, 3) << 40 << QSize(64, 190);
        QTest::newRow("largest picture") << QSize(32767, 32767) << 96 << QSize(866960, 866960);
    }
    void pictureExtentInHundredthsOfAMillimetre() {
        QFETCH(QSize, size);
        QFETCH(int, ppi);
        QFETCH(QSize, extent);
        QCOMPARE(MetafilePictureExtent(size.width(), size.height(), ppi), extent);
    }

    // Covers the two ways of choosing a tool. SelectBrush and SelectPen write their records at
    // once, while the surface's own pen is written only when Line needs it. That is why a third
    // object, a pen of width 1, appears although a black pen of width 0 is already selected.
    void lineAfterTheStartRecordsByteForByte() {
        Recording r;
        r.writer.SetMapMode(MetaValue::MapAnisotropic);
        r.writer.SelectBrush(Brush{BrushStyle::Clear, clBlack});
        r.writer.SelectPen(Pen{PenStyle::Solid, clBlack, 0});
        r.writer.SetWindowExt(QSize(200, 100));
        r.writer.Line(1, 2, 30, 2);
        // Record sizes count 16-bit words and include the size and function fields. The header's 9
        // words and the records' 4 + 7 + 4 + 8 + 4 + 5 + 8 + 4 + 5 + 5 + 3 add up to 66, or 42 in
        // hex. The 8 after the object count is the longest record, so a changed record can alter
        // the header in two places.
        const QByteArray expected =
            Hex("0100 0900 0003 42000000 0300 08000000 0000"  // header: 66 words, 3 objects
                "04000000 0301 0800"                          // mapping mode anisotropic
                "07000000 FC02 0100 00000000 0000"            // hollow brush, slot 0
                "04000000 2D01 0000"                          // selected
                "08000000 FA02 0000 0000 0000 00000000"       // black pen of width 0, slot 1
                "04000000 2D01 0100"                          // selected
                "05000000 0C02 6400 C800"                     // window extent: y, then x
                "08000000 FA02 0000 0100 0000 00000000"       // the surface's pen (width 1), slot 2
                "04000000 2D01 0200"                          //
                "05000000 1402 0200 0100"                     // move to (1, 2)
                "05000000 1302 0200 1E00"                     // line to (30, 2)
                "03000000 0000");                             // end
        QCOMPARE(r.writer.Metafile().toHex(' '), expected.toHex(' '));
    }

    void textByteForByte() {
        Recording r;
        r.writer.SetFont(Arial13());
        r.writer.SetTextColor(Rgb(0, 0, 255));
        r.writer.SetTextAlign(TextAlign::Bottom | TextAlign::Center);
        r.writer.SetBackgroundTransparent(true);
        r.writer.TextOut(10, 20, QStringLiteral("Jäh"));
        // The font record is the longest at 28 words: 3 for size and function, 9 for the metrics
        // and flags, 16 for the 32-byte face name. Three characters of text take four bytes
        // because a string is padded to a whole word, and the count before it stays 3.
        const QByteArray expected =
            Hex("0100 0900 0003 41000000 0100 1C000000 0000"  // 65 words, 1 object
                "1C000000 FB02 F3FF 0000 0000 0000 9001"      // height -13, weight 400
                "00 00 00 00 00 00 00 00"                     // no effects, ANSI, defaults
                "417269616C 000000000000000000000000000000000000000000000000000000"
                "04000000 2D01 0000"                     // font selected
                "05000000 0902 0000FF00"                 // text colour blue
                "04000000 2E01 0E00"                     // bottom | centre
                "04000000 0201 0100"                     // transparent
                "08000000 2105 0300 4AE46800 1400 0A00"  // "Jäh" padded, y, x
                "03000000 0000");
        QCOMPARE(r.writer.Metafile().toHex(' '), expected.toHex(' '));
    }

    // Looks at the records for what is left out and at the playback for what must still be right.
    // An unchanged pen gives no record, and a pen used earlier is selected again without being
    // created a second time.
    void toolsAreSelectedOnlyWhenTheyChange() {
        Recording r;
        const Pen blue{PenStyle::Solid, Rgb(0, 0, 255), 1};
        const Pen red{PenStyle::Solid, Rgb(255, 0, 0), 1};
        r.writer.SetPen(blue);
        r.writer.Line(0, 0, 10, 0);
        r.writer.SetPen(blue);
        r.writer.LineTo(10, 10);  // goes on from (10, 0): no move
        r.writer.SetPen(red);
        r.writer.Line(0, 5, 10, 5);
        r.writer.SetPen(blue);  // the blue pen is still in the table
        r.writer.Line(0, 7, 10, 7);
        const test::ParsedMetafile m = r.Parsed();
        QCOMPARE(m.error, QString());
        using namespace MetaRecord;
        QCOMPARE(Drawn(m), (QList<quint16>{CreatePenIndirect, SelectObject, MoveTo, LineTo, LineTo,
                                           CreatePenIndirect, SelectObject, MoveTo, LineTo,
                                           SelectObject, MoveTo, LineTo}));
        // Records 5 and 6 create and select the red pen and 7 and 8 draw its line, so record 9 is
        // the selection for the last line. Its word 0 is the slot of the object, here the 0 given
        // to the blue pen at the start.
        QCOMPARE(m.records[9].Word(0), 0);  // the blue pen's slot again
        QCOMPARE(m.objects, 2);
        const test::Playback p = Play(m);
        QCOMPARE(p.error, QString());
        QCOMPARE(p.log,
                 (QStringList{QStringLiteral("line 0,0 10,0"), QStringLiteral("line 10,0 10,10"),
                              QStringLiteral("line 0,5 10,5"), QStringLiteral("line 0,7 10,7")}));
        // Playback keeps one entry per logged operation, not per pen made. Blue thus appears for
        // both of the first two lines although it was created and selected once.
        QCOMPARE(p.pens, (QList<QByteArray>{PenParams(blue), PenParams(blue), PenParams(red),
                                            PenParams(blue)}));
    }

    // The writer has to tell the surface's position from the one a player of the metafile would
    // have. After a polyline they differ, so the next LineTo needs a move record first. Without it
    // the second line would start at the old position instead of (20, 20).
    void lineAfterAPolylineStartsWhereTheSurfaceIs() {
        // A polyline leaves the recording's position alone but moves the surface's.
        Recording r;
        r.writer.MoveTo(3, 3);
        r.writer.Polyline(QPolygon({QPoint(0, 0), QPoint(20, 0), QPoint(20, 20)}));
        r.writer.LineTo(0, 20);
        r.writer.Polyline(QPolygon({QPoint(5, 5)}));  // one point: nothing drawn, but a move
        r.writer.LineTo(9, 5);
        const test::Playback p = Play(r.Parsed());
        QCOMPARE(p.error, QString());
        QCOMPARE(p.log,
                 (QStringList{QStringLiteral("polyline 0,0 20,0 20,20"),
                              QStringLiteral("line 20,20 0,20"), QStringLiteral("line 5,5 9,5")}));
    }

    void textBytesAreCodePage1252AndStatesAreKept() {
        Recording r;
        r.writer.SetFont(Arial13());
        r.writer.TextOut(1, 2, QStringLiteral("Größe: 5 €"));
        // An empty string leaves no entry in the playback, so index 1 of the lists below belongs
        // to the text "N".
        r.writer.TextOut(1, 20, QString());  // nothing to draw
        QFont bold = Arial13();
        bold.setBold(true);
        bold.setItalic(true);
        bold.setUnderline(true);
        r.writer.SetFont(bold);
        r.writer.SetTextAlign(TextAlign::Right);
        r.writer.TextOut(90, 2, QStringLiteral("N"));
        const test::ParsedMetafile m = r.Parsed();
        QCOMPARE(m.error, QString());
        const test::Playback p = Play(m);
        QCOMPARE(p.log, (QStringList{QStringLiteral("text 1,2 Größe: 5 €"),
                                     QStringLiteral("text 90,2 N")}));
        const auto text = std::find_if(m.records.begin(), m.records.end(), [](const auto& rec) {
            return rec.function == MetaRecord::TextOut;
        });
        // The parameters start with the 2-byte length, so the text begins at byte 2. Its ten
        // characters take ten bytes, the euro sign being 80 in code page 1252. The literal is
        // split after DF because a hex escape would otherwise take the following "e" as another
        // digit.
        QCOMPARE(text->params.mid(2, 10), QByteArray("Gr\xF6\xDF"
                                                     "e: 5 \x80"));
        // The first text was drawn before any alignment was set, so this also fixes the starting
        // values: alignment 0 and an opaque background.
        QCOMPARE(p.textAligns, (QList<int>{0, TextAlign::Right}));
        QCOMPARE(p.bkModes, (QList<int>{MetaValue::BkOpaque, MetaValue::BkOpaque}));
        QCOMPARE(p.fonts[1], FontParams(bold, 96));
        // Words 0 to 3 of the font parameters are height, width and two angles, so word 4 is the
        // weight, 700 for bold. The bytes from 10 on are italic, underline and strikeout, hence 01
        // 01 00.
        QCOMPARE(WordOf(p.fonts[1], 4), qint16(700));
        QCOMPARE(p.fonts[1].mid(10, 3), QByteArray::fromHex("010100"));
    }

    // Heights are negative, which in a Windows font record means character height rather than cell
    // height. Points are converted as points * ppi / 72 and rounded: 10 at 96 is 13.33 and gives
    // -13, 10 at 120 is 16.67 and gives -17, 20 at 96 is 26.67 and gives -27. A pixel size is
    // taken as it stands.
    void fontHeightIsTheCharacterHeightInUnits_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("height");
        QFont points(QStringLiteral("Arial"));
        points.setPointSize(10);
        QTest::newRow("13 pixels") << Arial13() << 96 << -13;
        QTest::newRow("10 points at 96") << points << 96 << -13;
        QTest::newRow("10 points at 120") << points << 120 << -17;
        QFont twenty = points;
        twenty.setPointSize(20);
        QTest::newRow("20 points at 96") << twenty << 96 << -27;
    }
    void fontHeightIsTheCharacterHeightInUnits() {
        QFETCH(QFont, font);
        QFETCH(int, ppi);
        QFETCH(int, height);
        const QByteArray params = FontParams(font, ppi);
        QCOMPARE(params.size(), 18 + MetaValue::FaceNameBytes);
        QCOMPARE(int(WordOf(params, 0)), height);
    }

    // The face name field holds 32 bytes including its end mark, so 31 of the 40 characters fit.
    // The last byte must be zero even for a cut name, or a reader would run on past the field.
    void longFaceNameIsCutAndEnded() {
        QFont f(QStringLiteral("A Font Family Name Of Forty Characters!!"));
        f.setPixelSize(10);
        const QByteArray face = FontParams(f, 96).mid(18);
        QCOMPARE(face.size(), 32);
        QCOMPARE(face.left(31), QByteArray("A Font Family Name Of Forty Cha"));
        QCOMPARE(face.at(31), '\0');
    }

    // The writer must keep a system colour as such in its brush and pen and look it up at each
    // drawing call. The same brush therefore gives (10, 20, 30) for the first rectangle and (200,
    // 100, 50) for the second, with no SetBrush in between.
    void systemColoursAreResolvedWhenDrawn() {
        const QPalette saved = QGuiApplication::palette();
        QPalette pal = saved;
        pal.setColor(QPalette::Button, QColor(10, 20, 30));
        QGuiApplication::setPalette(pal);
        Recording r;
        r.writer.SetBrush(Brush{BrushStyle::Solid, clBtnFace});
        r.writer.SetPen(Pen{PenStyle::Solid, SystemColor(SysColor::ButtonFace), 1});
        r.writer.Rectangle(0, 0, 10, 10);
        pal.setColor(QPalette::Button, QColor(200, 100, 50));
        QGuiApplication::setPalette(pal);
        r.writer.Rectangle(0, 0, 20, 20);
        r.writer.SetTextColor(clBtnFace);
        r.writer.TextOut(0, 0, QStringLiteral("x"));
        // The palette belongs to the whole application. It is put back before the first check
        // because a failing QCOMPARE leaves the function at once, and the changed palette would
        // then reach later tests.
        QGuiApplication::setPalette(saved);

        const test::Playback p = Play(r.Parsed());
        QCOMPARE(p.error, QString());
        QCOMPARE(p.brushes[0], test::SolidBrush(Rgb(10, 20, 30)));
        QCOMPARE(p.pens[0], test::SolidPen(Rgb(10, 20, 30)));
        QCOMPARE(p.brushes[1], test::SolidBrush(Rgb(200, 100, 50)));
        QCOMPARE(p.textColors[2], quint32(Rgb(200, 100, 50)));
    }

    // FillRect takes a brush of its own for one call and must not disturb the one set on the
    // surface. A clear brush fills nothing, so the second FillRect leaves no trace in the log.
    void fillsAndInversionsArePatternCopies() {
        Recording r;
        r.writer.SetBrush(Brush{BrushStyle::Clear, clWhite});
        r.writer.FillRect(QRect(2, 3, 10, 5), Brush{BrushStyle::Solid, Rgb(255, 0, 255)});
        r.writer.FillRect(QRect(2, 3, 10, 5), Brush{BrushStyle::Clear, Rgb(255, 0, 255)});
        r.writer.InvertRect(QRect(0, 0, 4, 100));
        r.writer.Rectangle(0, 0, 50, 40);  // with the surface's own, clear brush again
        r.writer.Rectangle(5, 5, 5, 40);   // empty: nothing
        const test::Playback p = Play(r.Parsed());
        QCOMPARE(p.error, QString());
        QCOMPARE(p.log,
                 (QStringList{QStringLiteral("fill 2,3 10x5"), QStringLiteral("invert 0,0 4x100"),
                              QStringLiteral("rect 0,0 50,40")}));
        QCOMPARE(p.brushes[0], test::SolidBrush(Rgb(255, 0, 255)));
        // The brush set above is clear and white, yet its parameters equal those of a clear black
        // one: the colour of a clear brush is not recorded.
        QCOMPARE(p.brushes[2], BrushParams(Brush{BrushStyle::Clear, clBlack}));
    }

    // Setting a clip saves the state and clearing it restores that state, since a restore is how
    // the recording gets rid of a clip region. A restore also brings back the tools selected at
    // the save, so the writer has to know again which pen the player holds.
    void clipRegionLivesInASavedState() {
        Recording r;
        const Pen blue{PenStyle::Solid, Rgb(0, 0, 255), 1};
        const Pen red{PenStyle::Solid, Rgb(255, 0, 0), 1};
        r.writer.SetPen(blue);
        r.writer.Line(0, 0, 10, 0);
        const QPolygon triangle({QPoint(0, 0), QPoint(40, 0), QPoint(0, 40)});
        r.writer.SetClipPolygon(triangle);
        QCOMPARE(r.writer.ClipBox(), QRegion(triangle, Qt::WindingFill).boundingRect());
        r.writer.SetPen(red);
        r.writer.Line(0, 1, 10, 1);
        r.writer.ClearClip();
        QCOMPARE(r.writer.ClipBox(), QRect(0, 0, 200, 100));
        r.writer.Line(0, 2, 10, 2);  // red: the restored state has blue selected

        const test::ParsedMetafile m = r.Parsed();
        QCOMPARE(m.error, QString());
        using namespace MetaRecord;
        // The region object is deleted straight after it is selected, because the clip keeps its
        // own copy, and its slot becomes free. The red pen is created once inside the saved state;
        // after RestoreDC the player is back at blue, so a bare SelectObject must come before the
        // last line.
        QCOMPARE(Drawn(m), (QList<quint16>{CreatePenIndirect, SelectObject, MoveTo, LineTo, SaveDC,
                                           CreateRegion, SelectClipRegion, DeleteObject,
                                           CreatePenIndirect, SelectObject, MoveTo, LineTo,
                                           RestoreDC, SelectObject, MoveTo, LineTo}));
        const test::Playback p = Play(m);
        QCOMPARE(p.error, QString());
        QCOMPARE(p.pens, (QList<QByteArray>{PenParams(blue), PenParams(red), PenParams(red)}));

        // The region: its header, then one scan per band of equal top and bottom.
        const test::ParsedRecord& region = m.records[5];
        const QRegion expected(triangle, Qt::WindingFill);
        QCOMPARE(region.Word(1), qint16(MetaValue::RegionType));
        // Word 4 gives the size of the region in bytes, so it has to equal the length of the
        // parameters, not half of it.
        QCOMPARE(int(region.Word(4)), int(region.params.size()));
        QCOMPARE(int(region.Word(5)), int(expected.rectCount()));  // every rect its own band here
        const QRect bounds = expected.boundingRect();
        // The recorded right and bottom edges lie just outside the region, whereas a QRect built
        // from two points includes both. Hence the - 1 on each.
        QCOMPARE(QRect(QPoint(region.Word(7), region.Word(8)),
                       QPoint(region.Word(9) - 1, region.Word(10) - 1)),
                 bounds);
        // Scans begin after the 11 header words. Each takes 6 words here: the count 2, top,
        // bottom, left, right and the count again, so a region of one band would be 17 words or 34
        // bytes. The check after the loop makes sure nothing follows the last scan.
        int w = 11;
        for (const QRect& band : expected) {
            QCOMPARE(region.Word(w), qint16(2));
            QCOMPARE(region.Word(w + 1), qint16(band.top()));
            QCOMPARE(region.Word(w + 2), qint16(band.top() + band.height()));
            QCOMPARE(region.Word(w + 3), qint16(band.left()));
            QCOMPARE(region.Word(w + 4), qint16(band.left() + band.width()));
            QCOMPARE(region.Word(w + 5), qint16(2));
            w += 6;
        }
        QCOMPARE(w * 2, int(region.params.size()));
    }

    // A metafile must not end inside a saved state. The writer closes the open one itself, so the
    // next to last record is RestoreDC, followed by the end record.
    void clipStillSetAtTheEndIsRestoredBeforeTheEndRecord() {
        Recording r;
        r.writer.SetClipPolygon(QPolygon(QRect(0, 0, 10, 10)));
        const test::ParsedMetafile m = r.Parsed();
        QCOMPARE(m.error, QString());
        QCOMPARE(m.records[m.records.size() - 2].function, MetaRecord::RestoreDC);
        QCOMPARE(Play(m).error, QString());
    }

    // Two hundred different brushes are more than the table may hold, so the writer must delete
    // old objects and reuse their slots. The victim has to be one not used lately: dropping the
    // font would still draw correctly but would create it again, which the last check rules out.
    void objectTableStaysBoundedWithManyColours() {
        Recording r;
        r.writer.SetPen(Pen{PenStyle::Solid, clBlack, 1});
        r.writer.SetFont(Arial13());
        for (int i = 0; i < 200; ++i) {
            r.writer.SetBrush(Brush{BrushStyle::Solid, Rgb(i, 255 - i, i / 2)});
            r.writer.Rectangle(i, 0, i + 10, 10);
            // The font, made first, keeps being used, so it is never the one to go.
            r.writer.TextOut(i, 20, QStringLiteral("t"));
        }
        const test::ParsedMetafile m = r.Parsed();
        QCOMPARE(m.error, QString());
        QCOMPARE(int(m.objects), MetafileWriter::ObjectLimit);
        const test::Playback p = Play(m);
        QCOMPARE(p.error, QString());
        QCOMPARE(p.log.size(), 400);
        // Every pass logs a rectangle and then a text, so the rectangle of pass i has index 2 * i
        // and the log has 400 entries. This shows that a reused slot never leaves a rectangle with
        // an older colour.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(p.brushes[2 * i], test::SolidBrush(Rgb(i, 255 - i, i / 2)));
        QCOMPARE(m.Functions().count(MetaRecord::CreateFontIndirect), 1);
    }

    // Calls after Close() are accepted and ignored, both drawing and direct selection of a tool.
    // Asking for the bytes twice must give the same result, so no second end record may be added.
    void nothingIsRecordedAfterClosing() {
        Recording r;
        r.writer.Line(0, 0, 5, 5);
        r.writer.Close();
        QVERIFY(r.writer.IsClosed());
        r.writer.Line(0, 0, 9, 9);
        r.writer.SelectPen(Pen{PenStyle::Dotted, clBlack, 1});
        const QByteArray first = r.writer.Metafile();
        QCOMPARE(r.writer.Metafile(), first);
        const test::ParsedMetafile m = ParseMetafile(first);
        QCOMPARE(m.error, QString());
        QCOMPARE(Play(m).log, QStringList{QStringLiteral("line 0,0 5,5")});
    }

    void dottedLinesAndTextFollowTheBackgroundMode() {
        Recording r;
        r.writer.SetPen(Pen{PenStyle::Dotted, clBlack, 1});
        r.writer.SetBackgroundTransparent(true);
        r.writer.Line(0, 0, 10, 0);
        r.writer.SetBackgroundTransparent(false);
        r.writer.TextOut(0, 5, QStringLiteral("a"));
        const test::Playback p = Play(r.Parsed());
        // One entry per operation: the dotted line was drawn transparent, the text opaque. The
        // mode matters for the line too, since Windows fills the gaps of a dotted pen in opaque
        // mode.
        QCOMPARE(p.bkModes, (QList<int>{MetaValue::BkTransparent, MetaValue::BkOpaque}));
        QCOMPARE(WordOf(p.pens[0], 0), qint16(MetaValue::PenDot));
    }

    // Metafile coordinates are signed 16-bit words. Cutting off the high bits would turn 40000
    // into -25536 and send the line the wrong way, so values are held at -32768 and 32767 instead.
    void coordinatesBeyondSixteenBitsAreClamped() {
        Recording r;
        r.writer.Line(-40000, 5, 40000, 5);
        QCOMPARE(Play(r.Parsed()).log, QStringList{QStringLiteral("line -32768,5 32767,5")});
    }

    void diagramPlaysBackAsItWasDrawn_data() {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("transparent") << true;
        QTest::newRow("coloured") << false;
    }
    void diagramPlaysBackAsItWasDrawn() {
        // Everything a diagram draws reaches the metafile in the same order and places, with
        // the tools it was drawn with.
        QFETCH(bool, transparent);
        test::DiagramFixture f;
        DiagramSettings settings;
        settings.Transparent = transparent;
        settings.Titelrahmen = Rgb(200, 200, 0);
        settings.Hintergrund = Rgb(0, 128, 255);
        settings.Stift = Rgb(128, 0, 0);
        settings.Text = Rgb(0, 0, 128);
        f.root->ApplySettings(settings);
        OT_STGRGRP* block = f.root->Block;
        for (const char* kind :
             {"OT_STGRSEQ", "OT_STGRWHILE", "OT_STGRIF", "OT_STGRCASE", "OT_STGRSUB"}) {
            // The five kinds of element are there to bring different drawing operations into the
            // picture. Creation is checked at once because a name the registry does not know would
            // otherwise go unnoticed until the element is used.
            OT_STGRELEM* e = CreateElementByName(kind, block, 0, 0, 100, 20);
            QVERIFY(e);
            test::Append(block, e);
        }
        f.root->TextWindow->SetText(
            "Sortieren\tmit Gr\xF6\xDF"
            "e");
        // The layout has to be finished before Width() and Height() are read for the writer's
        // bounds, and both surfaces must be given the same layout for their logs to agree.
        f.root->LayoutRoot();

        test::RecordingSurface expected;
        f.root->DrawTo(expected, QPoint(0, 0));
        MetafileWriter writer(QRect(0, 0, f.root->Width(), f.root->Height()), 96);
        f.root->DrawTo(writer, QPoint(0, 0));
        const test::ParsedMetafile m = ParseMetafile(writer.Metafile());
        QCOMPARE(m.error, QString());
        const test::Playback p = Play(m);
        QCOMPARE(p.error, QString());
        // Guards the comparison that follows: two empty or nearly empty logs would agree as well.
        QVERIFY(expected.log.size() > 20);
        QCOMPARE(p.log, expected.log);
        QVERIFY(p.log.contains(QStringLiteral("text 67,3 mit Größe")));
        QCOMPARE(p.pens.first(), test::SolidPen(Rgb(128, 0, 0)));
        QCOMPARE(p.brushes.first(), transparent ? BrushParams(Brush{BrushStyle::Clear, clBlack})
                                                : test::SolidBrush(Rgb(200, 200, 0)));
        // With a regular expression indexOf looks for an entry that matches as a whole, hence the
        // ".*". It returns -1 when there is none, which is what a transparent diagram must give,
        // as it paints no background.
        const qsizetype fill = p.log.indexOf(QRegularExpression(QStringLiteral("fill .*")));
        QCOMPARE(fill >= 0, !transparent);
        if (!transparent) QCOMPARE(p.brushes[fill], test::SolidBrush(Rgb(0, 128, 255)));
        for (qsizetype i = 0; i < p.log.size(); ++i)
            if (p.log[i].startsWith(QStringLiteral("text ")))
                QCOMPARE(p.textColors[i], quint32(transparent ? clBlack : Rgb(0, 0, 128)));
    }
};

// Supplies main() with an application object, which the fonts and the palette used above need. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestMetafileWriter)
#include "tst_metafilewriter.moc"
