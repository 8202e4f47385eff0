/*
 * Checks the two loop elements: where condition, bar, body and width handle are placed, how
 * dragging the handle changes the bar, what deletion removes and how a loop is stored. The loops
 * are built by AddLoop with a fixed text measure, so the expected pixels do not depend on
 * installed fonts. Changes are sent as messages, and part of their effect is posted, so the tests
 * flush the queue before they look at the result.
 */
#include <QBuffer>
#include <QTest>

#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/loops.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/messagerecorder.h"
#include "support/recorddata.h"
#include "support/recordingsurface.h"
#include "support/testsupport.h"
#include "texts/textmeasure.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

/// Line height 14: a one-line condition with margins 2 is 18 high.
std::shared_ptr<const TextMeasure> Fixed() {
    return std::make_shared<FixedMeasure>(7, 14);
}

// Puts a loop into the fixture's top block. The measure is set before the bounds, because the
// layout takes the height of the condition from it; with the default measure the expected
// rectangles would vary.
template <class Loop>
Loop* AddLoop(DiagramFixture& f, int width, int height) {
    auto* loop = new Loop(f.root->Block, 0, 0, width, height);
    loop->TextWindow->SetMeasure(Fixed());
    f.root->Block->AppendChild(loop);
    Perform(loop, SGM_REATTACH);
    loop->SetElementBounds(0, 0, width, height);
    return loop;
}

}  // namespace

class TestLoops : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FlushPostQueue(); }

    void whileLoopLayout() {
        DiagramFixture f;
        auto* loop = AddLoop<OT_STGRWHILE>(f, 200, 60);
        QCOMPARE(loop->TextWindow->GetText(), QByteArrayLiteral("Bedingung"));
        QCOMPARE(loop->TextWindow->HeightForWidth(200), 18);
        // The bar is 20 wide, so the text's 18 are raised to 19. The dividing line takes y 19 and
        // the body starts at 20, which leaves 60 - 20 = 40 for it. The handle is 4 wide and starts
        // at 17, two pixels left of the line at x 19.
        QCOMPARE(loop->TextWindow->BoundsRect(), QRect(0, 0, 200, 19));  // raised to BarWidth - 1
        QCOMPARE(loop->WidthHandle->Position, 19);
        QCOMPARE(loop->WidthHandle->BoundsRect(), QRect(17, 19, 4, 41));
        QCOMPARE(loop->Body->BoundsRect(), QRect(20, 20, 180, 40));
        QCOMPARE(loop->MinHeight(200), 40);

        RecordingSurface s;
        loop->DrawShape(s, QPoint(0, 0));
        QCOMPARE(s.log, QStringList{QStringLiteral("polyline 200,19 19,19 19,60")});
    }

    void repeatLoopLayout() {
        DiagramFixture f;
        auto* loop = AddLoop<OT_STGRREPEAT>(f, 200, 60);
        // The while loop turned upside down: the body takes y 0 to 39, the line y 40, and the
        // condition the last 19 rows.
        QCOMPARE(loop->TextWindow->BoundsRect(), QRect(0, 41, 200, 19));
        QCOMPARE(loop->Body->BoundsRect(), QRect(20, 0, 180, 40));
        QCOMPARE(loop->WidthHandle->BoundsRect(), QRect(17, 0, 4, 40));

        RecordingSurface s;
        loop->DrawShape(s, QPoint(0, 0));
        QCOMPARE(s.log, QStringList{QStringLiteral("polyline 19,-1 19,40 200,40")});
    }

    // The bar is one wider than the handle's position, then held in range. Position 39 gives 40;
    // position 3 gives 4, raised to 5; position 190 gives 191, cut to 180 so that the body keeps
    // 20 of the loop's 200.
    void barWidthFollowsTheHandleWithinLimits_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("barWidth");
        QTest::newRow("wider") << 39 << 40;
        QTest::newRow("dragged to x 3: the floor of 5") << 3 << 5;
        QTest::newRow("beyond the body's minimal width") << 190 << 180;
    }
    void barWidthFollowsTheHandleWithinLimits() {
        QFETCH(int, position);
        QFETCH(int, barWidth);
        MessageRecorder doc;
        DiagramFixture f;
        // The recorder is in place before the loop is added, so the single Modified counted below
        // also shows that building the loop reports no change.
        f.panel->SetOwnerWindow(&doc);
        auto* loop = AddLoop<OT_STGRWHILE>(f, 200, 60);
        // Position and Moved are set by hand in place of a drag; the relayout request then takes
        // the new width from them.
        loop->WidthHandle->Position = position;
        loop->WidthHandle->Moved = true;
        Perform(loop, SGM_RELAYOUT, RelayoutCode::Request);
        QCOMPARE(loop->BarWidth, barWidth);
        FlushPostQueue();  // a loop that no longer fits has its parent lay it out
        QVERIFY(!loop->WidthHandle->Moved);
        QCOMPARE(loop->Body->Left(), barWidth);
        QCOMPARE(doc.Count(SGM_NOTIFYDOC, NotifyDoc::Modified), 1);
    }

    void handleIsDisabledInTheInsertStates() {
        DiagramFixture f;
        auto* loop = AddLoop<OT_STGRWHILE>(f, 200, 60);
        loop->SetState(ElementState::Neutral);
        QVERIFY(!loop->WidthHandle->PointerEnabled());
        loop->SetState(ElementState::Normal);
        QVERIFY(loop->WidthHandle->PointerEnabled());
    }

    void deletingASelectedLoopTakesItsBody() {
        DiagramFixture f;
        auto* loop = AddLoop<OT_STGRWHILE>(f, 200, 60);
        auto* inner = new OT_STGRSEQ(loop->Body, 0, 0, 100, 20);
        loop->Body->AppendChild(inner);
        auto* kept = new OT_STGRSEQ(loop->Body, 0, 0, 100, 20);
        loop->Body->AppendChild(kept);
        inner->SetState(ElementState::Selected);
        // The command goes to the whole chain, but the loop itself is not selected yet: it loses
        // only the selected statement and keeps the other one. The second round selects the loop
        // and takes the remaining statement with it.
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
        FlushPostQueue();
        QCOMPARE(loop->Body->Children(), QList<OT_STGRELEM*>{kept});
        loop->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
        FlushPostQueue();
        QVERIFY(f.root->Block->Children().isEmpty());
    }

    void recordRoundTrip() {
        DiagramFixture f;
        auto* loop = AddLoop<OT_STGRREPEAT>(f, 200, 60);
        loop->BarWidth = 33;
        loop->TextWindow->SetText(QByteArrayLiteral("i < 10"));
        auto* inner = new OT_STGRSUB(loop->Body, 0, 0, 100, 20);
        loop->Body->AppendChild(inner);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        {
            ValueWriter w(&buffer);
            test::WriteRecordData(w, loop);
        }
        // Each text is a 06, its length and its bytes; the bar width follows a 02 as hex 21, which
        // is 33. The inner element's text is its default, as none was set, and GRPEND closes the
        // body.
        QCOMPARE(buffer.data(),
                 QByteArrayLiteral("\x06\x06i < 10\x02\x21\x06\x0aOT_STGRSUB\x06\x0aSubroutine"
                                   "\x06\x06GRPEND"));
        buffer.seek(0);
        // Starts with another bar width and text than the stored ones. It is never appended to the
        // block, so the test deletes it.
        auto* copy = new OT_STGRREPEAT(f.root->Block, 0, 0, 100, 20);
        ValueReader r(&buffer);
        test::ReadRecordData(r, copy);
        QCOMPARE(copy->BarWidth, 33);
        QCOMPARE(copy->TextWindow->GetText(), QByteArrayLiteral("i < 10"));
        QCOMPARE(copy->Body->Children().size(), 1);
        QCOMPARE(copy->Body->First()->ClassName(), QByteArrayLiteral("OT_STGRSUB"));
        delete copy;
    }
};

QTEST_MAIN(TestLoops)
#include "tst_loops.moc"
