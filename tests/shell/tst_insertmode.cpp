/*
 * Checks the process-wide insert mode: how mode numbers map to element kinds and class names,
 * which override cursor a mode shows, and which pictures stand for the elements. The mapping tests
 * run from data tables; the picture tests look at single pixels and compare whole images with each
 * other. The mode and Qt's override cursor outlive a test function, so cleanup() sets the mode
 * back before the next one starts.
 */
#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include "platform/messages.h"
#include "shell/elementpictures.h"
#include "shell/insertmode.h"

using namespace kp;

namespace {

// A set bit of a QBitmap turns black in its image, so a dark pixel counts as set.
bool IsSet(const QImage& plane, int x, int y) {
    return qGray(plane.pixel(x, y)) < 128;
}

QImage Bits(const QCursor& c) {
    return c.bitmap().toImage();
}
QImage Mask(const QCursor& c) {
    return c.mask().toImage();
}

}  // namespace

class TestInsertMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row as well. A failed check returns from its test at once, so the reset
    // has to stand here and not at the end of the tests.
    void cleanup() {
        SetInsertMode(InsertMode::None);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void modesAndKinds_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("none") << 0 << 0 << QByteArray();
        QTest::newRow("paste") << 100 << 0 << QByteArray();
        QTest::newRow("statement") << 101 << 1 << QByteArray("OT_STGRSEQ");
        QTest::newRow("subroutine") << 102 << 2 << QByteArray("OT_STGRSUB");
        QTest::newRow("two-way branch") << 103 << 3 << QByteArray("OT_STGRIF");
        QTest::newRow("multi-way branch") << 104 << 4 << QByteArray("OT_STGRCASE");
        QTest::newRow("while loop") << 105 << 7 << QByteArray("OT_STGRWHILE");
        QTest::newRow("repeat loop") << 106 << 6 << QByteArray("OT_STGRREPEAT");
        QTest::newRow("case branch") << 107 << 5 << QByteArray("OT_STGRTAG");
        // 108 is one past the last mode and must give the same empty answers as 0.
        QTest::newRow("no such mode") << 108 << 0 << QByteArray();
    }
    void modesAndKinds() {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QByteArray, className);
        QCOMPARE(KindForMode(mode), kind);
        QCOMPARE(ClassForMode(mode), className);
        // Modes 0, 100 and 108 share kind 0, so only a real kind leads back to one mode: 105 gives
        // 7, and 7 gives 105.
        if (kind != 0) QCOMPARE(ModeForKind(kind), mode);
    }

    void modeIsReadBackAndShownOverTheProgram_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ownCursor");
        QTest::newRow("none") << 0 << false;
        for (int m = 100; m <= 107; ++m) QTest::newRow(qPrintable(QString::number(m))) << m << true;
    }
    void modeIsReadBackAndShownOverTheProgram() {
        QFETCH(int, mode);
        QFETCH(bool, ownCursor);
        SetInsertMode(mode);
        QCOMPARE(CurrentInsertMode(), mode);
        const QCursor* shown = QGuiApplication::overrideCursor();
        QCOMPARE(shown != nullptr, ownCursor);
        if (!shown) return;
        QCOMPARE(shown->shape(), Qt::BitmapCursor);
        QCOMPARE(shown->hotSpot(), QPoint(1, 14));
        QCOMPARE(shown->bitmap().size(), QSize(32, 32));
        QCOMPARE(Bits(*shown), Bits(InsertCursor(mode)));
    }

    void changingModesKeepsOneCursorOnTheStack() {
        // A cursor somebody else pushed stays where it was.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Three calls in a row may leave only one cursor above the wait cursor: a change replaces
        // the program's own entry, and repeating a mode adds none.
        SetInsertMode(InsertMode::Sequence);
        SetInsertMode(InsertMode::WhileLoop);
        SetInsertMode(InsertMode::WhileLoop);
        QCOMPARE(Bits(*QGuiApplication::overrideCursor()), Bits(InsertCursor(105)));
        SetInsertMode(InsertMode::None);
        // The second None finds no cursor of its own left. If it popped the stack anyway, it would
        // take the wait cursor.
        SetInsertMode(InsertMode::None);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(CurrentInsertMode(), 0);
    }

    void cursorsShareTheArrowAndDifferInTheirPictures() {
        QList<QImage> pictures;
        for (int m = 100; m <= 107; ++m) {
            const QCursor c = InsertCursor(m);
            const QImage bits = Bits(c);
            const QImage mask = Mask(c);
            // The tip of the arrow is the hot spot; the corners are transparent.
            QVERIFY2(IsSet(mask, 1, 14), qPrintable(QString::number(m)));
            QVERIFY(IsSet(bits, 3, 14));
            QVERIFY(!IsSet(mask, 0, 0));
            QVERIFY(!IsSet(mask, 31, 0));
            // Something of the element picture stands in the lower right quarter.
            int shown = 0;
            for (int y = 16; y < 32; ++y)
                for (int x = 16; x < 32; ++x) shown += IsSet(mask, x, y) ? 1 : 0;
            // The quarter has 16 x 16 = 256 pixels; more than 20 set ones rule out a stray line or
            // the tail of the arrow.
            QVERIFY(shown > 20);
            QVERIFY2(!pictures.contains(bits), qPrintable(QString::number(m)));
            pictures.append(bits);
        }
        QCOMPARE(InsertCursor(0).shape(), Qt::ArrowCursor);
    }

    void clipboardIndicatorPictures() {
        QVERIFY(ElementPicture(ElementKind::None).isNull());
        // Kinds run from 1 to 7, so 8 is the first value past the end and gives a null pixmap, as
        // None does.
        QVERIFY(ElementPicture(8).isNull());
        QList<QImage> seen;
        for (int kind = 1; kind <= 7; ++kind) {
            const QPixmap p = ElementPicture(kind);
            QCOMPARE(p.size(), QSize(32, 32));
            const QImage img = p.toImage();
            QVERIFY(!seen.contains(img));
            seen.append(img);
        }
    }
};

QTEST_MAIN(TestInsertMode)
#include "tst_insertmode.moc"
