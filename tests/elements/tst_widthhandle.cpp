/*
 * Exercises OT_HMOVER, the draggable strip, through the messages and mouse events it receives and
 * the relayout requests it sends to its owner. HandleOwner stands in as that owner and records
 * what arrives, so a test can compare the handle's Position, Moved and Dragging with the number of
 * layouts requested. Most of the tests send messages straight to the handle with Perform; the drag
 * test instead goes through the view's viewport with real mouse events.
 */
#include <QImage>
#include <QPainter>
#include <QTest>

#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/testelements.h"
#include "support/testsupport.h"

using namespace kp;
using namespace kp::test;

namespace {

/// An element that owns a width handle and writes down the messages that reach it.
class HandleOwner : public TestElement {
public:
    // The bounds are set before the handle is created, because position -1 asks for the default,
    // which is computed from the owner's width.
    explicit HandleOwner(ControlItem* owner, int width) : TestElement(owner, 60) {
        SetBounds(0, 0, width, 60);
        Handle = new OT_HMOVER(this, -1);
    }
    // Messages are only noted here and then passed on, so the element behaves as it would without
    // the recording.
    void WndProc(Message& m) override {
        if (m.msg == SGM_RELAYOUT) ++relayouts;
        if (m.msg == WM_LBUTTONDOWN) downAt.append(m.Point());
        TestElement::WndProc(m);
    }
    OT_HMOVER* Handle;
    int relayouts = 0;
    // Points of left button presses, in this element's own coordinates.
    QList<QPoint> downAt;
};

}  // namespace

class TestWidthHandle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, so that messages still queued by one do not reach
    // the next.
    void cleanup() { FlushPostQueue(); }

    // The strip is 4 wide and starts 2 left of the position, but not below 0: 20 - 2 = 18, while 1
    // - 2 = -1 becomes 0.
    void stripIsCentredOnThePosition_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("left");
        QTest::newRow("at 20 it covers 18..21") << 20 << 18;
        QTest::newRow("at 1 it starts at 0") << 1 << 0;
        QTest::newRow("at 0") << 0 << 0;
    }
    void stripIsCentredOnThePosition() {
        QFETCH(int, position);
        QFETCH(int, left);
        DiagramFixture f;
        OT_HMOVER* h = f.root->WidthHandle;
        // Set beforehand so that the check below proves that SetPosition clears the flag.
        h->Moved = true;
        h->SetPosition(position, 5, 50);
        // The last argument of SetPosition is the bottom edge, not a height: 50 - 5 = 45. Position
        // keeps the given value even when the strip had to be held at the left edge.
        QCOMPARE(h->BoundsRect(), QRect(left, 5, 4, 45));
        QCOMPARE(h->Position, position);
        QVERIFY(!h->Moved);
        QVERIFY(h->zValue() > 0);  // in front of its siblings
    }

    // The middle is (width - 1) / 2, with halves rounded to the even neighbour: 99 / 2 = 49.5
    // gives 50, but 97 / 2 = 48.5 gives 48. Width 0 gives -0.5 and so 0.
    void defaultPositionIsTheMiddleRoundedToEven_data() {
        QTest::addColumn<int>("ownerWidth");
        QTest::addColumn<int>("middle");
        QTest::newRow("101 -> 50") << 101 << 50;
        QTest::newRow("100 -> 49.5 -> 50") << 100 << 50;
        QTest::newRow("98 -> 48.5 -> 48") << 98 << 48;
        QTest::newRow("0") << 0 << 0;
    }
    void defaultPositionIsTheMiddleRoundedToEven() {
        QFETCH(int, ownerWidth);
        QFETCH(int, middle);
        DiagramFixture f;
        auto* owner = new HandleOwner(f.root->Block, ownerWidth);
        Append(f.root->Block, owner);
        QCOMPARE(owner->Handle->Position, middle);
        // A middle click resets to the default and asks the owner for a layout.
        owner->Handle->Position = 7;
        Message middleDown{WM_MBUTTONDOWN, KeyState::MiddleButton, QPoint(1, 1), 0};
        Perform(owner->Handle, middleDown);
        QCOMPARE(owner->Handle->Position, middle);
        QVERIFY(owner->Handle->Moved);
        QCOMPARE(owner->relayouts, 1);
    }

    void dragMovesThePositionByTheOffset() {
        DiagramFixture f;
        auto* owner = new HandleOwner(f.root->Block, 160);
        Append(f.root->Block, owner);
        Append(f.root->Block, new TestElement(f.root->Block));  // the owner keeps its minimum
        f.Show();
        OT_HMOVER* h = owner->Handle;
        // The strip now covers columns 48..51, so x = 2 inside it is its centre, column 50.
        h->SetPosition(50, 0, 60);
        QWidget* vp = f.view->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, f.ViewPoint(h, {2, 20}));
        QVERIFY(h->Dragging);
        QTest::mouseMove(vp, f.ViewPoint(h, {12, 20}));
        // While the button is down, DragX follows the mouse in the strip's own coordinates;
        // Position is compared only after the release, as 48 + 12 = 60.
        QCOMPARE(h->DragX, 12);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.ViewPoint(h, {12, 20}));
        QCOMPARE(h->Position, 60);  // 10 pixels right of the strip's centre
        QVERIFY(h->Moved);
        QCOMPARE(owner->relayouts, 1);
    }

    void dottedLineRunsTheStripsFullHeight() {
        DiagramFixture f;
        auto* owner = new HandleOwner(f.root->Block, 160);
        Append(f.root->Block, owner);
        OT_HMOVER* h = owner->Handle;
        h->SetPosition(50, 0, 57);  // rows 0..56; the dots stand on the even rows
        // The dotted line belongs to a drag, so one has to be under way before the picture is
        // taken.
        Message down{WM_LBUTTONDOWN, KeyState::LeftButton, QPoint(2, 5), 0};
        Perform(h, down);
        // The image covers exactly the handle's client area, so DragX and the row numbers serve
        // directly as pixel coordinates.
        const QRectF source = h->mapRectToScene(QRectF(h->ClientRect()));
        QImage image(source.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            f.scene.render(&painter, QRectF(image.rect()), source);
        }
        // Compares with column 0 of the same row, so the test needs to know neither the background
        // nor the dot colour.
        auto dotted = [&](int row) { return image.pixel(h->DragX, row) != image.pixel(0, row); };
        QVERIFY(dotted(0));
        QVERIFY(!dotted(55));
        QVERIFY(dotted(56));
    }

    void middleClickCancelsADrag() {
        DiagramFixture f;
        auto* owner = new HandleOwner(f.root->Block, 160);
        Append(f.root->Block, owner);
        OT_HMOVER* h = owner->Handle;
        h->SetPosition(50, 0, 60);
        Message down{WM_LBUTTONDOWN, KeyState::LeftButton, QPoint(2, 5), 0};
        Perform(h, down);
        Message move{WM_MOUSEMOVE, KeyState::LeftButton, QPoint(30, 5), 0};
        Perform(h, move);
        // During a drag the middle button only cancels: Position stays 50 and does not jump to the
        // default, which is 80 for a width of 160. The owner is still asked for one layout.
        Message middle{WM_MBUTTONDOWN, KeyState::MiddleButton, QPoint(30, 5), 0};
        Perform(h, middle);
        QVERIFY(!h->Dragging);
        QCOMPARE(h->Position, 50);
        QCOMPARE(owner->relayouts, 1);
        // The left button's release after a cancel is ignored.
        Message up{WM_LBUTTONUP, 0, QPoint(30, 5), 0};
        // Were the release still taken as the end of a drag, Position would become 48 + 30 = 78.
        Perform(h, up);
        QCOMPARE(h->Position, 50);
        QCOMPARE(owner->relayouts, 1);
    }

    void duringAnInsertModeClicksGoToTheOwner() {
        DiagramFixture f;
        auto* owner = new HandleOwner(f.root->Block, 160);
        Append(f.root->Block, owner);
        OT_HMOVER* h = owner->Handle;
        h->SetPosition(50, 10, 60);
        Perform(f.root, SGM_STARTINSERT);
        Message down{WM_LBUTTONDOWN, KeyState::LeftButton, QPoint(1, 5), 0};
        Perform(h, down);
        QVERIFY(!h->Dragging);
        // The point arrives in the owner's coordinates: the strip starts at 48, 10, so 1, 5 inside
        // it becomes 49, 15.
        QCOMPARE(owner->downAt, QList<QPoint>{QPoint(49, 15)});
    }
};

QTEST_MAIN(TestWidthHandle)
#include "tst_widthhandle.moc"
