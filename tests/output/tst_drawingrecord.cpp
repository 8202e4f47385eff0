/*
 * Tests that a recorded drawing can be replayed, whole or in part. The same diagram is drawn
 * directly and through a DrawingRecord onto images of equal size, and the pixels are compared. For
 * a part, the replayed calls are also looked up, in order, among those of a full drawing. The
 * diagram must be laid out before it is drawn, since the image size comes from its width and
 * height.
 */
#include <QPainter>
#include <QTest>

#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "output/drawingrecord.h"
#include "output/scaledsurface.h"
#include "platform/postqueue.h"
#include "support/recordingsurface.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

/// A diagram with every kind of drawing in it: statements, a loop with its bar, a two-way
/// branch with its triangle (drawn under a clipping polygon), a multi-way branch.
void FillMixed(test::DiagramFixture& f, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        for (const char* kind : {"OT_STGRSEQ", "OT_STGRWHILE", "OT_STGRIF", "OT_STGRCASE",
                                 "OT_STGRREPEAT", "OT_STGRSUB"}) {
            OT_STGRELEM* e = CreateElementByName(kind, f.root->Block, 0, 0, 100, 20);
            // An element may come without a text window. Kind and round number make the texts
            // differ, as in "OT_STGRSEQ 2", so their calls can be told apart.
            if (e->TextWindow)
                e->TextWindow->SetText(QByteArray(kind) + ' ' + QByteArray::number(r));
            test::Append(f.root->Block, e);
        }
    }
    Perform(f.root, SGM_REATTACH);
    f.root->LayoutRoot();
    FlushPostQueue();
}

QImage Drawn(QSize size, const std::function<void(DrawSurface&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Two pixels per diagram unit: a diagram of 300 by 400 units needs an image of 600 by 800, and
    // the surface gets the halved size back.
    painter.scale(2, 2);
    ScaledSurface surface(&painter, QRect(QPoint(0, 0), size / 2), 96);
    draw(surface);
    return image;
}

}  // namespace

class TestDrawingRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }

    void replayShowsWhatTheDiagramDraws() {
        test::DiagramFixture f;
        FillMixed(f, 3);
        DrawingRecord record;
        f.root->DrawTo(record, QPoint(0, 0));
        const QSize size(2 * f.root->Width(), 2 * f.root->Height());
        const QImage direct = Drawn(size, [&](DrawSurface& s) { f.root->DrawTo(s, {}); });
        const QImage replayed = Drawn(size, [&](DrawSurface& s) {
            record.Replay(s, QRect(0, 0, f.root->Width(), f.root->Height()));
        });
        QCOMPARE(replayed, direct);
    }

    void replayOfAPartDrawsWhatTouchesIt_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::newRow("the top") << 0 << 60;
        QTest::newRow("the middle") << 300 << 120;
        QTest::newRow("across two bands") << 230 << 60;
        QTest::newRow("the bottom rows") << -1 << 40;
    }
    void replayOfAPartDrawsWhatTouchesIt() {
        QFETCH(int, top);
        QFETCH(int, height);
        test::DiagramFixture f;
        FillMixed(f, 4);
        // A top of -1 asks for the end of the diagram, known only after layout: with a height of
        // 700, the last 40 rows start at 660.
        if (top < 0) top = f.root->Height() - height;
        DrawingRecord record;
        f.root->DrawTo(record, QPoint(0, 0));
        test::RecordingSurface all;
        f.root->DrawTo(all, QPoint(0, 0));
        const QRect part(0, top, f.root->Width(), height);
        test::RecordingSurface some;
        record.Replay(some, part);
        // Far less than everything, but each call the part shows, in the same order.
        QVERIFY(!some.log.isEmpty());
        QVERIFY(some.log.size() < all.log.size());
        // Searching on from the last match proves order as well as presence. Stepping past the
        // match keeps two equal calls from sharing one: A, A is found in A, B, A but not in A, B.
        qsizetype at = 0;
        for (const QString& call : some.log) {
            at = all.log.indexOf(call, at);
            QVERIFY2(at >= 0, qPrintable(call));
            ++at;
        }
        // And the part looks as it looks in the whole drawing.
        const QSize size(2 * f.root->Width(), 2 * f.root->Height());
        const QImage direct = Drawn(size, [&](DrawSurface& s) { f.root->DrawTo(s, {}); });
        const QImage replayed = Drawn(size, [&](DrawSurface& s) { record.Replay(s, part); });
        // Just the strip is compared, as the rest of the replayed image may be incomplete. Units
        // 300 to 419 are pixel rows 600 to 839.
        const QRect pixels(0, 2 * top, size.width(), 2 * height);
        QCOMPARE(replayed.copy(pixels), direct.copy(pixels));
    }
};

QTEST_MAIN(TestDrawingRecord)
#include "tst_drawingrecord.moc"
