/*
 * Checks that zooming changes the picture on the screen but not the diagram's own pixels, and that
 * the mouse still meets the same elements at any tested zoom. Most tests build a diagram, attach a
 * ViewZoom to its view, set a percentage and send mouse or wheel events to the viewport. ViewPoint
 * turns a place within an element into a place on the screen, so layout has to be done before it
 * is asked. The outcome is read from the elements or from a recording surface. Posted work is
 * flushed before the result of a drag is compared.
 */
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QWheelEvent>

#include "documents/widgets/viewzoom.h"
#include "elements/elementtree.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/recordingsurface.h"
#include "support/smalldiagram.h"
#include "support/testelements.h"

using namespace kp;
using namespace kp::test;

namespace {

/// Writes down the status line texts that reach the view's window.
class StatusRecorder : public QObject {
public:
    explicit StatusRecorder(QWidget* w) { w->installEventFilter(this); }
    QStringList tips;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StatusTip) tips << static_cast<QStatusTipEvent*>(e)->tip();
        // False lets the event travel on, so the recorder only listens and takes nothing away from
        // the view.
        return false;
    }
};

// Sends one wheel event straight to the viewport, and it has been handled when the call returns. A
// delta of 120 is one notch away from the user, -120 one notch back. The event carries both the
// local and the global position.
void Wheel(QWidget* viewport, QPoint at, int delta, Qt::KeyboardModifiers mods) {
    QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

}  // namespace

class TestViewZoom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so work posted by one row
    // does not run during the next.
    void cleanup() { FlushPostQueue(); }

    // A value between two steps goes to its neighbours, so 110 gives 125 and 100 rather than 135
    // and 85. At 400 and 25 the outward step stays where it is.
    void steps_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        QTest::newRow("100") << 100 << 125 << 75;
        QTest::newRow("at the top") << 400 << 400 << 300;
        QTest::newRow("at the bottom") << 25 << 33 << 25;
        QTest::newRow("between steps") << 110 << 125 << 100;
    }
    void steps() {
        QFETCH(int, percent);
        QFETCH(int, up);
        QFETCH(int, down);
        QCOMPARE(ViewZoom::StepUp(percent), up);
        QCOMPARE(ViewZoom::StepDown(percent), down);
    }

    // Below 100 % the band is 5 divided by the scale, rounded up: 5 / 0.33 is 15.2 and gives 16, 5
    // / 0.67 is 7.5 and gives 8. From 100 % on it stays 5 diagram pixels.
    void insertBands_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("band");
        QTest::newRow("25 %: 5 screen pixels") << 0.25 << 20;
        QTest::newRow("33 %") << 0.33 << 16;
        QTest::newRow("50 %") << 0.5 << 10;
        QTest::newRow("67 %") << 0.67 << 8;
        QTest::newRow("100 %") << 1.0 << 5;
        QTest::newRow("200 %: grows with the picture") << 2.0 << 5;
        QTest::newRow("400 %") << 4.0 << 5;
    }
    void insertBands() {
        QFETCH(double, scale);
        QFETCH(int, band);
        QCOMPARE(OT_STGRBASE::InsertBandForScale(scale), band);
        // Never below 5 screen pixels.
        QVERIFY(band * scale >= 4.95);
    }

    // The stripe keeps 4 screen pixels below 100 %, so it is 4 / 0.25 = 16 diagram pixels thick at
    // 25 % and 8 at 50 %. From 100 % on it stays 4. The mark after an element ends at its lower
    // edge: 60 - 16 = 44 at 25 %. On a case branch the stripe stands upright at the left.
    void markerStripesStayVisible_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("caseBefore");
        // A 100 x 60 statement; a case branch 50 wide.
        QTest::newRow("25 %") << 25 << "invert 0,0 100x16"
                              << "invert 0,44 100x16"
                              << "invert 0,0 16x60";
        QTest::newRow("50 %") << 50 << "invert 0,0 100x8"
                              << "invert 0,52 100x8"
                              << "invert 0,0 8x60";
        QTest::newRow("100 %: the stripe of 4") << 100 << "invert 0,0 100x4"
                                                << "invert 0,56 100x4"
                                                << "invert 0,0 4x60";
        QTest::newRow("200 %") << 200 << "invert 0,0 100x4"
                               << "invert 0,56 100x4"
                               << "invert 0,0 4x60";
    }
    void markerStripesStayVisible() {
        QFETCH(int, percent);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, caseBefore);
        SmallDiagram g;
        ViewZoom zoom(g.view.get());
        zoom.SetPercent(percent);
        for (auto [state, expected] : {std::pair{ElementState::InsertBefore, before},
                                       std::pair{ElementState::InsertAfter, after}}) {
            // A new surface for each state, so its log holds just the one stripe. The clip is the
            // element's own area.
            RecordingSurface s;
            s.clip = QRect(0, 0, 100, 60);
            g.a->DrawInsertMark(s, state);
            QCOMPARE(s.log, QStringList{expected});
        }
        RecordingSurface s;
        s.clip = QRect(0, 0, 50, 60);
        g.m->FirstBranch->DrawInsertMark(s, ElementState::InsertBefore);
        QCOMPARE(s.log, QStringList{caseBefore});
    }

    // The points are given in the element's own diagram pixels and stay the same for all three
    // percentages; only their place on the screen changes. Three percentages with five places each
    // make 15 rows.
    void clicksHitTheSameElements_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QPoint>("local");
        for (int percent : {50, 100, 200}) {
            const QByteArray p = QByteArray::number(percent) + " %: ";
            QTest::newRow(p + "statement") << percent << "a" << QPoint(30, 8);
            QTest::newRow(p + "loop bar") << percent << "w" << QPoint(5, 30);
            QTest::newRow(p + "statement in a loop") << percent << "c" << QPoint(40, 6);
            QTest::newRow(p + "empty side") << percent << "no" << QPoint(6, 6);
            QTest::newRow(p + "case branch label") << percent << "m1" << QPoint(3, 12);
        }
    }
    void clicksHitTheSameElements() {
        QFETCH(int, percent);
        QFETCH(QString, element);
        QFETCH(QPoint, local);
        SmallDiagram g;
        ViewZoom zoom(g.view.get());
        g.Show();
        zoom.SetPercent(percent, QPoint(0, 0));
        // The layout must be up to date before ViewPoint is asked, since the click is aimed at
        // where the element lies then.
        LayoutRootsOf(&g.scene);
        OT_STGROBJ* e = g.ByName(element);
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.ViewPoint(e, local));
        QCOMPARE(g.NameOf(ElementTree::Current(g.root)), element);
    }

    // Rows become diagram pixels by the scale and are compared with the insert band. At 25 % row 4
    // is 16, within the band of 20, and row 6 is 24, beyond it. At 200 % row 191 is 95.5, which
    // leaves 4.5 to the bottom, within the band of 5. The states expected are 2 for before, 3 for
    // after and 5 for neutral.
    void insertPositions_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("screenRow");
        QTest::addColumn<int>("state");
        // A 100 pixel high element, rows counted on the screen from its top.
        QTest::newRow("25 %: row 4 of the screen inserts before") << 25 << 4 << 2;
        QTest::newRow("25 %: row 6 is neutral") << 25 << 6 << 5;
        QTest::newRow("50 %: row 4 inserts before") << 50 << 4 << 2;
        QTest::newRow("50 %: row 6 is neutral") << 50 << 6 << 5;
        QTest::newRow("100 %: row 4 inserts before") << 100 << 4 << 2;
        QTest::newRow("100 %: row 6 is neutral") << 100 << 6 << 5;
        QTest::newRow("200 %: row 8 inserts before") << 200 << 8 << 2;
        QTest::newRow("200 %: row 11 is neutral") << 200 << 11 << 5;
        QTest::newRow("50 %: 4 rows above the bottom inserts after") << 50 << 46 << 3;
        QTest::newRow("200 %: 9 rows above the bottom inserts after") << 200 << 191 << 3;
    }
    void insertPositions() {
        QFETCH(int, percent);
        QFETCH(int, screenRow);
        QFETCH(int, state);
        DiagramFixture f;
        auto* tall = new TestElement(f.root->Block, 100);
        Append(f.root->Block, tall);
        Append(f.root->Block, new TestElement(f.root->Block));
        f.panel->SetBounds(0, 0, 300, 300);
        ViewZoom zoom(f.view.get());
        f.Show();
        zoom.SetPercent(percent, QPoint(0, 0));
        f.root->LayoutRoot();
        // The rows in the table count on this height, so it is checked before the pointer is
        // moved.
        QCOMPARE(tall->Height(), 100);
        // Insertion has to be started first; the moves that follow then set the State that is
        // compared.
        Perform(f.root, SGM_STARTINSERT, 0, 0);
        const QPoint top = f.ViewPoint(tall, QPoint(50, 0));
        // Pointer places are offsets from here in screen pixels, while the 50 is in diagram
        // pixels.
        QTest::mouseMove(f.view->viewport(), top + QPoint(0, 40));
        // The first move goes elsewhere, so this one is a real change of place. At 25 % the
        // element is only 25 rows high, and row 40 lies below it.
        QTest::mouseMove(f.view->viewport(), top + QPoint(0, screenRow));
        QCOMPARE(int(tall->State), state);
    }

    // The expected move is the sum of grip and drag divided by the scale: (1 + 19) / 2 = 10 at 200
    // %, and (1 + 5) * 4 = 24 at 25 %.
    void handleDrags_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("screenGrip");
        QTest::addColumn<int>("screenDrag");
        QTest::addColumn<int>("moved");
        // Screen pixels from the strip's middle to the press and from the press to the release;
        // the edge moves by what the release lies beside the middle, in diagram pixels.
        QTest::newRow("50 %") << 50 << 0 << 10 << 20;
        QTest::newRow("100 %") << 100 << 0 << 10 << 10;
        QTest::newRow("200 %") << 200 << 0 << 20 << 10;
        QTest::newRow("200 %, pressed beside the middle") << 200 << 1 << 19 << 10;
        QTest::newRow("25 %: the strip is still 4 screen pixels wide") << 25 << 1 << 5 << 24;
    }
    void handleDrags() {
        QFETCH(int, percent);
        QFETCH(int, screenGrip);
        QFETCH(int, screenDrag);
        QFETCH(int, moved);
        SmallDiagram g;
        ViewZoom zoom(g.view.get());
        g.view->resize(1100, 900);
        g.Show();
        zoom.SetPercent(percent, QPoint(0, 0));
        LayoutRootsOf(&g.scene);
        OT_HMOVER* h = g.w->WidthHandle;
        const int start = g.w->BarWidth;
        // The strip's middle is taken in diagram pixels, the grip is added in screen pixels
        // afterwards; added before, it would be scaled as well.
        const QPoint grip = g.ViewPoint(h, QPoint(2, 10)) + QPoint(screenGrip, 0);
        QTest::mousePress(g.view->viewport(), Qt::LeftButton, {}, grip);
        // Makes sure that the press took hold of the strip, so a miss is reported here and not as
        // a wrong width.
        QVERIFY(h->Dragging);
        QTest::mouseMove(g.view->viewport(), grip + QPoint(screenDrag / 2, 0));
        QTest::mouseMove(g.view->viewport(), grip + QPoint(screenDrag, 0));
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {}, grip + QPoint(screenDrag, 0));
        // Posted work runs first and the layout after it, so BarWidth is read only when both are
        // done.
        FlushPostQueue();
        LayoutRootsOf(&g.scene);
        // Below 100 % a screen pixel covers several diagram pixels: the edge lands within them.
        const int slack = std::max(0, 100 / percent - 1);
        // The slack is 3 diagram pixels at 25 %, 1 at 50 % and none from 100 % on.
        QVERIFY2(std::abs(g.w->BarWidth - (start + moved)) <= slack,
                 qPrintable(
                     QStringLiteral("bar %1, expected %2").arg(g.w->BarWidth).arg(start + moved)));
    }

    // Offsets are in screen pixels, negative inside the panel. At 200 % an offset of -4 is 2
    // diagram pixels inside the frame. At 50 % an offset of 1 already lies 2 diagram pixels
    // outside, yet must still take it; at 25 % an offset of 5 is 20 outside and must not.
    void frameDrags_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("takes");
        // Screen pixels from the panel's right edge to the press; the frame is 3 pixels.
        QTest::newRow("100 %: inside the frame") << 100 << -2 << true;
        QTest::newRow("100 %: outside it nothing") << 100 << 1 << false;
        QTest::newRow("200 %: inside the frame") << 200 << -4 << true;
        QTest::newRow("50 %: just outside still takes it") << 50 << 1 << true;
        QTest::newRow("25 %: just outside still takes it") << 25 << 1 << true;
        QTest::newRow("25 %: not far outside") << 25 << 5 << false;
    }
    void frameDrags() {
        QFETCH(int, percent);
        QFETCH(int, offset);
        QFETCH(bool, takes);
        DiagramFixture f;
        f.panel->SetBounds(20, 20, 300, 200);
        f.root->LayoutRoot();
        ViewZoom zoom(f.view.get());
        f.Show();
        zoom.SetPercent(percent, QPoint(0, 0));
        const int width = f.panel->Width();
        const QPoint edge = f.ViewPoint(f.panel, QPoint(width, 100));
        const QPoint press = edge + QPoint(offset, 0);
        QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(f.view->viewport(), press + QPoint(20, 0));
        QTest::mouseMove(f.view->viewport(), press + QPoint(40, 0));
        QTest::mouseRelease(f.view->viewport(), Qt::LeftButton, {}, press + QPoint(40, 0));
        FlushPostQueue();
        // The whole drag has been made by now, so an unchanged width shows that the press outside
        // did not take the frame.
        if (!takes) {
            QCOMPARE(f.panel->Width(), width);
            return;
        }
        // The edge must end up under the pointer, so the offset of the press counts too. With a
        // width of 300 an offset of 1 at 50 % gives 300 + 41 * 2 = 382. The slack is one screen
        // pixel in diagram pixels, and at least 1.
        const int expected = width + (offset + 40) * 100 / percent;
        const int slack = std::max(1, 100 / percent);
        QVERIFY2(std::abs(f.panel->Width() - expected) <= slack,
                 qPrintable(QStringLiteral("%1, expected %2").arg(f.panel->Width()).arg(expected)));
    }

    void ctrlWheelZoomsAroundThePointer() {
        SmallDiagram g;
        ViewZoom zoom(g.view.get());
        StatusRecorder status(g.view.get());
        // A view this small leaves the diagram room to scroll, which the last check needs.
        g.view->resize(300, 200);
        g.Show();
        const QPoint at(150, 120);
        // The place in the scene under the pointer. It must still lie there after both steps,
        // within 2 units, as scroll bars move by whole pixels.
        const QPointF before = g.view->mapToScene(at);
        Wheel(g.view->viewport(), at, 120, Qt::ControlModifier);
        QCOMPARE(zoom.Percent(), 125);
        Wheel(g.view->viewport(), at, 120, Qt::ControlModifier);
        QCOMPARE(zoom.Percent(), 150);
        const QPointF after = g.view->mapToScene(at);
        QVERIFY2((after - before).manhattanLength() < 2.0,
                 qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));
        // One text for each step, so a message sent twice or left out would fail here.
        QCOMPARE(status.tips, (QStringList{QStringLiteral("Vergrößerung: 125 %"),
                                           QStringLiteral("Vergrößerung: 150 %")}));
        QCOMPARE(g.root->InsertBand, 5);
        // Three notches back lead from 150 over 125 and 100 to 75. There the band is 5 / 0.75 =
        // 6.7, rounded up to 7.
        Wheel(g.view->viewport(), at, -120, Qt::ControlModifier);
        Wheel(g.view->viewport(), at, -120, Qt::ControlModifier);
        Wheel(g.view->viewport(), at, -120, Qt::ControlModifier);
        QCOMPARE(zoom.Percent(), 75);
        QCOMPARE(g.root->InsertBand, 7);
        // Without Ctrl the wheel scrolls, as always.
        const int scroll = g.view->verticalScrollBar()->value();
        Wheel(g.view->viewport(), at, -120, Qt::NoModifier);
        QCOMPARE(zoom.Percent(), 75);
        QVERIFY(g.view->verticalScrollBar()->value() > scroll);
    }

    void diagramPixelsStay() {
        SmallDiagram g;
        ViewZoom zoom(g.view.get());
        g.Show();
        // The bounds of an element and of the panel are noted before zooming and must be the same
        // at 400 %, even after a new layout.
        const QRect before = g.w->BoundsRect();
        const QRect panel = g.panel->BoundsRect();
        zoom.SetPercent(400);
        LayoutRootsOf(&g.scene);
        QCOMPARE(g.w->BoundsRect(), before);
        QCOMPARE(g.panel->BoundsRect(), panel);
        // Percentages outside 25 to 400 are brought to the nearer end: 10 becomes 25 and 1000
        // becomes 400.
        zoom.SetPercent(10);
        QCOMPARE(zoom.Percent(), 25);
        zoom.SetPercent(1000);
        QCOMPARE(zoom.Percent(), 400);
        zoom.Reset();
        // Starting from 400 %, Reset must leave the view without any scaling.
        QCOMPARE(g.view->transform(), QTransform());
    }
};

QTEST_MAIN(TestViewZoom)
#include "tst_viewzoom.moc"
