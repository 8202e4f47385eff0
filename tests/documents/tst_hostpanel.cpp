/*
 * Checks the panel that frames a diagram: how frame and inner size add up, which cursor and which
 * drag the parts of the frame give, how notices reach the owner window, and what becomes of a
 * hosted control when another takes its place. DiagramFixture supplies the panel, its root and,
 * after Show, a view. Tests either hand a message straight to the panel with Perform or send mouse
 * events through the view's viewport. Notices to the owner wait in the post queue, so they can be
 * counted after FlushPostQueue and not before.
 */
#include <QTest>

#include "platform/postqueue.h"
#include "support/messagerecorder.h"
#include "support/testsupport.h"

using namespace kp;
using namespace kp::test;

class TestHostPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs what is still queued once the test's local fixture is gone, so that nothing posted by
    // one test reaches the next.
    void cleanup() { FlushPostQueue(); }

    void frameOfThreePixelsAroundTheDiagram() {
        DiagramFixture f;
        QCOMPARE(f.panel->FrameThickness(), 3);
        f.panel->SetInnerWidth(200);
        f.panel->SetInnerHeight(100);
        // The frame counts on both sides: 200 + 2 * 3 = 206 and 100 + 2 * 3 = 106, with the
        // diagram starting at (3, 3).
        QCOMPARE(f.panel->Width(), 206);
        QCOMPARE(f.panel->Height(), 106);
        QCOMPARE(f.root->BoundsRect(), QRect(3, 3, 200, 100));
        f.panel->SetFrameWidth(1);  // never below 3
        QCOMPARE(f.panel->FrameWidthOf, 3);
        f.panel->SetFrameWidth(6);
        QCOMPARE(f.panel->FrameThickness(), 6);
    }

    void cursorFollowsTheFrameRegion_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("cursor");
        // Panel 206 x 106, f = 3: corner regions are 2f = 6 long.
        QTest::newRow("bottom edge") << QPoint(100, 104) << int(Qt::SizeVerCursor);
        // The corner begins at x = 206 - 6 = 200, so this point lies in its first column.
        QTest::newRow("bottom corner") << QPoint(200, 104) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top edge moves") << QPoint(100, 1) << int(Qt::SizeAllCursor);
        QTest::newRow("right edge") << QPoint(204, 50) << int(Qt::SizeHorCursor);
        // Likewise down the right edge: 106 - 6 = 100 is the first row of the corner.
        QTest::newRow("right corner") << QPoint(204, 100) << int(Qt::SizeFDiagCursor);
        // The left edge offers no sizing, so the plain arrow stays.
        QTest::newRow("left edge") << QPoint(1, 50) << int(Qt::ArrowCursor);
    }
    void cursorFollowsTheFrameRegion() {
        QFETCH(QPoint, point);
        QFETCH(int, cursor);
        DiagramFixture f;
        f.panel->SetBounds(10, 10, 206, 106);
        // The point is in the panel's own coordinates; sent directly, the message needs no shown
        // view.
        Message move{WM_MOUSEMOVE, 0, point, 0};
        Perform(f.panel, move);
        QCOMPARE(int(f.panel->cursor().shape()), cursor);
    }

    void frameCursorsStayOnTheFrame() {
        DiagramFixture f;
        f.panel->SetBounds(10, 10, 206, 106);
        f.Show();
        // QGraphicsView puts the cursor of the item under the mouse on its viewport, so that is
        // where it is checked.
        QWidget* vp = f.view->viewport();
        QTest::mouseMove(vp, f.ViewPoint(f.panel, QPoint(100, 104)));
        QCOMPARE(vp->cursor().shape(), Qt::SizeVerCursor);
        // Over the diagram itself the frame's cursor does not show.
        QTest::mouseMove(vp, f.ViewPoint(f.panel, QPoint(100, 60)));
        QCOMPARE(vp->cursor().shape(), Qt::ArrowCursor);
    }

    void draggingTheFrame_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("notified");
        // The height follows the y of the release, but not below 2 * 3 + 1 = 7, so y = 2 gives 7.
        QTest::newRow("bottom edge up to y = 2: floor 2f + 1")
            << QPoint(100, 104) << QPoint(100, 2) << QRect(10, 10, 206, 7) << true;
        QTest::newRow("bottom edge down")
            << QPoint(100, 104) << QPoint(100, 150) << QRect(10, 10, 206, 150) << true;
        // A press without a move still sets the width to 204, two less than before, and counts as
        // a change.
        QTest::newRow("right edge, no move: width = x of the press")
            << QPoint(204, 50) << QPoint(204, 50) << QRect(10, 10, 204, 106) << true;
        QTest::newRow("corner") << QPoint(203, 103) << QPoint(250, 130) << QRect(10, 10, 250, 130)
                                << true;
        // The shift is release minus press, (65 - 50, 11 - 1) = (15, 10), which takes the corner
        // from (10, 10) to (25, 20) and leaves the size alone.
        QTest::newRow("top edge moves by (+15, +10)")
            << QPoint(50, 1) << QPoint(65, 11) << QRect(25, 20, 206, 106) << true;
        QTest::newRow("left edge does nothing")
            << QPoint(1, 50) << QPoint(40, 60) << QRect(10, 10, 206, 106) << false;
    }
    void draggingTheFrame() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(QRect, bounds);
        QFETCH(bool, notified);
        // Declared before the fixture and so destroyed after it: the panel's owner window outlives
        // the panel.
        MessageRecorder doc;
        DiagramFixture f;
        f.panel->SetOwnerWindow(&doc);
        f.panel->SetBounds(10, 10, 206, 106);
        f.Show();
        QWidget* vp = f.view->viewport();
        QTest::mouseMove(vp, f.ViewPoint(f.panel, press));
        QTest::mousePress(vp, Qt::LeftButton, {}, f.ViewPoint(f.panel, press));
        QTest::mouseMove(vp, f.ViewPoint(f.panel, (press + release) / 2));
        QTest::mouseMove(vp, f.ViewPoint(f.panel, release));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.ViewPoint(f.panel, release));
        // Before the document lays the diagram out again.
        QCOMPARE(f.panel->BoundsRect(), bounds);
        FlushPostQueue();
        QCOMPARE(doc.Count(SGM_NOTIFYDOC, NotifyDoc::Modified), notified ? 1 : 0);
    }

    void notificationsArePostedToTheOwnerWindow() {
        MessageRecorder doc;
        DiagramFixture f;
        f.panel->SetOwnerWindow(&doc);
        Perform(f.panel, SGM_NOTIFYDOC, NotifyDoc::RelayToMain, WParam(NotifyMain::UpdateMenus));
        // Still empty right after the call: the panel posts the notice instead of calling the
        // owner directly.
        QVERIFY(doc.log.isEmpty());
        FlushPostQueue();
        QCOMPARE(doc.log, QStringList{QStringLiteral("700:3")});
    }

    void hostingReplacesAndFreesTheOldControl() {
        DiagramFixture f;
        // A QPointer turns null when its object is destroyed, which shows that the old control was
        // freed and not merely taken out.
        QPointer<QObject> old = f.root;
        auto* replacement = new OT_STGRBASE(f.panel);
        f.panel->HostControl(replacement);
        QVERIFY(old.isNull());
        QCOMPARE(f.panel->HostedControl(), static_cast<ControlItem*>(replacement));
        QCOMPARE(replacement->BoundsRect(),
                 QRect(3, 3, f.panel->InnerWidth(), f.panel->InnerHeight()));
        // The fixture's pointer still names the freed control, so it is moved to the new one
        // before the fixture is torn down.
        f.root = replacement;
    }
};

QTEST_MAIN(TestHostPanel)
#include "tst_hostpanel.moc"
