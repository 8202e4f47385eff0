/*
 * Exercises the two-way branch, which splits its width between a left and a right block, and the
 * multi-way branch, whose columns are case branches with a text and a body each. AddToRoot puts a
 * statement into a fixture's root block at a known size; the tests then check widths, drawn lines,
 * editing messages and the stored record. Case branches travel through the clipboard separately
 * from statements, so a BranchClipboard stands in as the global clipboard wherever one is pasted
 * or cut. Edits sent through the root, and a request for a new layout, are followed by
 * FlushPostQueue before the outcome is read.
 */
#include <QBuffer>
#include <QTest>

#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/elementclipboard.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/recorddata.h"
#include "support/recordingsurface.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textmeasure.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

/// Hands out pending case branches, and keeps what is cut.
class BranchClipboard : public ElementClipboard {
public:
    // The kind of the first entry decides for the whole clipboard which of the two takers gets
    // anything.
    bool FirstIsBranch() const override {
        return !list.isEmpty() && qobject_cast<OT_STGRTAG*>(list.first());
    }
    OT_STGRELEM* TakeElement(ControlItem* owner) override {
        // A statement behind a case branch is not handed out either; the list is taken strictly
        // from the front.
        if (list.isEmpty() || FirstIsBranch()) return nullptr;
        OT_STGRELEM* e = list.takeFirst();
        e->SetOwner(owner);
        return e;
    }
    OT_STGRELEM* TakeBranch(ControlItem* owner) override {
        if (!FirstIsBranch()) return nullptr;
        OT_STGRELEM* e = list.takeFirst();
        e->SetOwner(owner);
        return e;
    }
    void AddElement(OT_STGRELEM* e) override {
        e->SetOwner(nullptr);
        // Cut elements join the list that pastes are served from, so a test can cut and paste in
        // turn. They have no owner, and what stays in the list is the test's to delete.
        list.append(e);
    }
    void AddCopy(const DiagramNode&) override {}
    QList<OT_STGRELEM*> list;
};

// Gives a new statement the root block as owner, links it into the chain and sends it the message
// by which elements join the diagram. The bounds are set last, so that the tests can count on
// exactly this width and height.
template <class T>
T* AddToRoot(DiagramFixture& f, int width, int height) {
    auto* e = new T(f.root->Block, 0, 0, width, height);
    f.root->Block->AppendChild(e);
    Perform(e, SGM_REATTACH);
    e->SetElementBounds(0, 0, width, height);
    return e;
}

QList<QByteArray> Labels(OT_STGRCASE* c) {
    QList<QByteArray> out;
    for (OT_STGRTAG* b : c->Branches()) out.append(b->TextWindow->GetText());
    return out;
}

}  // namespace

class TestBranches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and data row, when the test's local clipboard is already
    // gone. The pointer is reset before the flush so that queued messages find no dead clipboard.
    void cleanup() {
        SetTheClipboard(nullptr);
        FlushPostQueue();
    }

    // --- two-way branch ---

    void newTwoWayBranchSplitsInTheMiddle() {
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 100, 80);
        QCOMPARE(e->TextWindow->GetText(), QByteArrayLiteral("Bedingung"));
        // The ratio applies to the width less one column for the dividing line, and a half is
        // rounded to the even number.
        QCOMPARE(e->SplitAt(100), 50);  // 0.5 x 99 = 49.5, to the even 50
        QCOMPARE(e->LeftBranch->Width(), 50);
        QCOMPARE(e->RightBranch->Left(), 51);
        // What is left of the right branch: 100 - 50 - 1 = 49.
        QCOMPARE(e->RightBranch->Width(), 49);
        const int th = e->TextWindow->Height();
        QCOMPARE(e->LeftBranch->Top(), th);
        // The drag handle is 4 wide, starts 2 left of the split and reaches from below the head to
        // the bottom.
        QCOMPARE(e->SplitHandle->BoundsRect(), QRect(48, th, 4, 80 - th));
        QCOMPARE(e->TextWindow->ShapePos, 50);

        RecordingSurface s;
        e->DrawShape(s, QPoint(0, 0));
        // Two slanting lines meet at the split on the bottom of the head, followed by the line
        // below the head and the one between the branches.
        QCOMPARE(s.log.mid(0, 3),
                 (QStringList{QStringLiteral("polyline -1,-1 50,%1 100,-1").arg(th - 1),
                              QStringLiteral("line -1,%1 100,%1").arg(th - 1),
                              QStringLiteral("line 50,%1 50,80").arg(th - 1)}));
        QCOMPARE(s.Texts(), (QStringList{QStringLiteral("text 2,%1 J").arg(th - 1),
                                         QStringLiteral("text 97,%1 N").arg(th - 1)}));
    }

    void draggedSplitIsClampedToTheBranches_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("split");
        QTest::newRow("released at x 5") << 5 << 20;
        QTest::newRow("in between") << 120 << 120;
        // The right branch keeps at least 20 columns and the line takes one, so the split ends at
        // 200 - 21 = 179.
        QTest::newRow("beyond the right end: width - 21") << 400 << 179;
    }
    void draggedSplitIsClampedToTheBranches() {
        QFETCH(int, position);
        QFETCH(int, split);
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 200, 80);
        // Imitates a finished drag: the handle holds the new position and the flag, and the branch
        // picks them up when it is asked for a new layout.
        e->SplitHandle->Position = position;
        e->SplitHandle->Moved = true;
        Perform(e, SGM_RELAYOUT, RelayoutCode::Request);
        FlushPostQueue();
        QCOMPARE(e->SplitAt(e->Width()), split);
        QCOMPARE(e->LeftBranch->Width(), split);
        // The clamped split is stored, not the position of the mouse: 20 of the 199 columns that
        // the branches share.
        if (position == 5) QCOMPARE(e->SplitRatio, 20.0 / 199.0);
    }

    void aWiderBranchSharesTheWidthInProportion() {
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 200, 80);
        auto* wide = new TestCompound(e->LeftBranch);
        Append(e->LeftBranch, wide);
        auto* inner = new TestCompound(wide->Body);
        Append(wide->Body, inner);
        auto* deeper = new TestCompound(inner->Body);
        Append(inner->Body, deeper);
        // 0.1 x 199 gives a split of 20, which three nested compounds cannot fit into.
        e->SplitRatio = 0.1;  // far too narrow for the left branch
        e->Arrange();
        const int lmin = e->LeftBranch->MinWidth();
        const int rmin = e->RightBranch->MinWidth();
        // When the stored ratio leaves a branch too little, it is replaced by the proportion of
        // the two minimal widths, so the wider need gets the larger share. Minimal widths of 50
        // and 20, for example, would give 50 / 70, about 0.71.
        QCOMPARE(e->SplitRatio, double(lmin) / double(lmin + rmin));
    }

    void neverNarrowerThanThreeTimesItsHead() {
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 100, 80);
        e->TextWindow->SetText(QByteArrayLiteral("a long condition with many words in it"));
        const int minWidth = e->MinWidth();
        // The height of the text depends on the width it is wrapped at, so the rule has to hold at
        // the very width that is returned.
        QVERIFY(minWidth >= 3 * e->TextWindow->HeightForWidth(minWidth));
        // Below the head come the 20 rows of an empty branch and one row for the line.
        QCOMPARE(e->MinHeight(200), e->TextWindow->HeightForWidth(200) + 20 + 1);
    }

    // A two-way branch hands its right branch a width of -1 when it is asked at width 0, or
    // when a garbled file left a ratio above 1; a multi-way branch inside must survive that.
    void minimalHeightAtADegenerateWidth_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("width");
        // 0.5 x (0 - 1) = -0.5 rounds to 0, which leaves 0 - 0 - 1 = -1 for the right branch.
        QTest::newRow("width 0") << 0.5 << 0;
        // 1.01 x 99 = 99.99 rounds to 100, and 100 - 100 - 1 is again -1.
        QTest::newRow("ratio slightly above 1") << 1.01 << 100;
    }
    void minimalHeightAtADegenerateWidth() {
        QFETCH(double, ratio);
        QFETCH(int, width);
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 200, 80);
        auto* c = new OT_STGRCASE(e->RightBranch, 0, 0, 100, 20);
        e->RightBranch->AppendChild(c);
        e->SplitRatio = ratio;
        // Makes sure that the row really produces the width of -1 before the height is asked for.
        QCOMPARE(width - e->SplitAt(width) - 1, -1);
        QVERIFY(e->MinHeight(width) > e->TextWindow->HeightForWidth(width));
    }

    void selectedTwoWayBranchIsEditedAsAWhole() {
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 200, 80);
        auto* inner = new OT_STGRSEQ(e->RightBranch, 0, 0, 100, 20);
        e->RightBranch->AppendChild(inner);
        // With only the inner statement selected the two-way branch itself must survive; once
        // selected itself it goes together with both its branches.
        inner->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
        FlushPostQueue();
        QVERIFY(e->RightBranch->Children().isEmpty());
        e->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
        FlushPostQueue();
        QVERIFY(f.root->Block->Children().isEmpty());
    }

    void twoWayRecordRoundTrip() {
        DiagramFixture f;
        auto* e = AddToRoot<OT_STGRIF>(f, 200, 80);
        e->SplitRatio = 0.25;
        e->LeftBranch->AppendChild(new OT_STGRSEQ(e->LeftBranch, 0, 0, 100, 20));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        {
            ValueWriter w(&buffer);
            test::WriteRecordData(w, e);
        }
        // Checks the stored bytes as well, because a writer and a reader that changed alike would
        // still agree with each other.
        QVERIFY(buffer.data().contains(QByteArray::fromHex("050000000000000080fd3f")));
        // Writing left the buffer's position at the end.
        buffer.seek(0);
        // Owned by the block but never linked into its chain, so the test deletes it itself.
        auto* copy = new OT_STGRIF(f.root->Block, 0, 0, 100, 20);
        ValueReader r(&buffer);
        test::ReadRecordData(r, copy);
        QCOMPARE(copy->SplitRatio, 0.25);
        QCOMPARE(copy->LeftBranch->Children().size(), 1);
        QVERIFY(copy->RightBranch->Children().isEmpty());
        delete copy;
    }

    // --- multi-way branch and case branches ---

    void newMultiWayBranchHasThreeColumns() {
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 301, 120);
        QCOMPARE(Labels(c), (QList<QByteArray>{"Fall", "Fall", "Fall"}));
        QCOMPARE(c->TextWindow->ShapePos, 301);
        QVERIFY(!c->TextWindow->PointerEnabled());
        const QList<OT_STGRTAG*> b = c->Branches();
        const int m = b[0]->MinWidth();
        // The three branches have the same label and so the same minimal width m, and each needs
        // one more column for its line. The width is shared in proportion: if m were 40, 40 x 301
        // / 123 = 97.9 would give 98 columns.
        const int total = 3 * (m + 1);
        const int w0 = int(std::nearbyint(double(m) * 301 / total));
        QCOMPARE(b[0]->Width(), w0);
        QCOMPARE(b[1]->Left(), w0 + 1);
        QCOMPARE(b[1]->Width(), w0);
        QCOMPARE(b[2]->Left(), 2 * w0 + 2);
        // The last branch takes the rest, so rounding leaves no gap at the right; with columns of
        // 98 that would be 301 - 196 - 2 = 103.
        QCOMPARE(b[2]->Width(), 301 - 2 * w0 - 2);
        for (OT_STGRTAG* t : b) {
            // The tops of the branches follow the slanting line under the condition, so each
            // starts lower than the one to its left. Drop is how far the line falls across the
            // branch, and the label's window must be taller than that for the body to start below
            // the slope.
            QCOMPARE(t->Top(), c->DiagonalY(t->Left() + 1));
            QCOMPARE(t->Drop, c->DiagonalY(t->Left() + t->Width()) - t->Top());
            QVERIFY(t->TextWindow->Height() > t->Drop);
            QCOMPARE(t->Body->Top(), t->TextWindow->Height());
        }
    }

    void diagonalDoesNotWrapAround() {
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 301, 120);
        c->TextWindow->SetHeight(40);
        // The position is scaled by the height of the head over the width plus one, and rounded.
        QCOMPARE(c->DiagonalY(101), 13);  // 101 x 40 / 302 = 13.4
        c->SetBounds(0, 0, 500, 300);
        c->TextWindow->SetHeight(100);
        // 500 x 100 = 50000 is more than a signed 16-bit number holds, so the product has to be
        // formed in a wider type.
        QCOMPARE(c->DiagonalY(500), 100);  // 500 x 100 / 501 = 99.8
    }

    void separatorsStartAboveTheDiagonal() {
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 301, 120);
        RecordingSurface s;
        c->DrawShape(s, QPoint(0, 0));
        const QList<OT_STGRTAG*> b = c->Branches();
        QStringList expected;
        // Two lines for three branches: none follows the last. Each runs down the free column
        // between two branches, from one pixel above the slope to the bottom.
        for (int i = 0; i < 2; ++i) {
            const int d = b[i]->Left() + b[i]->Width();
            expected << QStringLiteral("line %1,%2 %1,120").arg(d).arg(c->DiagonalY(d + 1) - 1);
        }
        QCOMPARE(s.Lines(), expected);
    }

    void deletingTheOnlyBranchLeavesAFreshOne() {
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 200, 100);
        for (OT_STGRTAG* b : c->Branches())
            Perform(c, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(b));
        // A multi-way branch is never left without a case branch: removing the third makes it
        // create a new one with the default label, across the whole width.
        QCOMPARE(c->Branches().size(), 1);
        QCOMPARE(c->FirstBranch->TextWindow->GetText(), QByteArrayLiteral("Fall"));
        QCOMPARE(c->FirstBranch->Width(), 200);
    }

    void cutBranchesArePastedInTheirOrder() {
        BranchClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 300, 100);
        QList<OT_STGRTAG*> b = c->Branches();
        b[0]->TextWindow->SetText("a");
        b[1]->TextWindow->SetText("b");
        b[2]->TextWindow->SetText("c");
        b[0]->SetState(ElementState::Selected);
        b[1]->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Cut), 0);
        FlushPostQueue();
        QCOMPARE(Labels(c), QList<QByteArray>{"c"});
        QCOMPARE(clipboard.list.size(), 2);
        Send(c, SGM_INSERTHERE, InsertWhere::After, ObjectRef(c->FirstBranch));
        // Each pasted branch goes behind the one before it. Putting both directly behind the
        // reference would give c, b, a.
        QCOMPARE(Labels(c), (QList<QByteArray>{"c", "a", "b"}));
        QVERIFY(clipboard.list.isEmpty());
        QCOMPARE(c->Branches()[1]->Root, f.root);
    }

    void insertedBranchesAloneJoinTheDiagram() {
        // Counts the joining messages it hears.
        struct Listening : TestElement {
            using TestElement::TestElement;
            int joins = 0;
            void WndProc(Message& m) override {
                if (m.msg == SGM_REATTACH) ++joins;
                TestElement::WndProc(m);
            }
        };
        BranchClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 300, 100);
        // Stands in a branch that is already in the diagram, and must hear nothing when another
        // branch is inserted beside it.
        auto* staying = new Listening(c->FirstBranch->Body);
        c->FirstBranch->Body->AppendChild(staying);
        auto* fresh = new OT_STGRTAG(nullptr, 0, 0, 40, 20);
        auto* inside = new Listening(fresh->Body);
        fresh->Body->AppendChild(inside);
        clipboard.list.append(fresh);
        // Building the diagram may already have sent the message, so only the difference counts
        // for this element.
        const int before = staying->joins;
        Send(c, SGM_INSERTHERE, InsertWhere::After, ObjectRef(c->FirstBranch));
        QCOMPARE(c->Branches()[1], fresh);
        QCOMPARE(staying->joins, before);
        // Exactly one: none while its branch was still outside the diagram, and one, not several,
        // when the branch was inserted.
        QCOMPARE(inside->joins, 1);
        QCOMPARE(inside->Root, f.root);
        QCOMPARE(fresh->Root, f.root);
    }

    void insertBeforeTheFirstBranch() {
        BranchClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 300, 100);
        auto* fresh = new OT_STGRTAG(nullptr, 0, 0, 40, 20);
        fresh->TextWindow->SetText("neu");
        clipboard.list.append(fresh);
        Send(c, SGM_INSERTHERE, InsertWhere::Before, ObjectRef(c->FirstBranch));
        // The chain of branches starts at FirstBranch, so an insertion before it has to move that
        // pointer too.
        QCOMPARE(c->FirstBranch, fresh);
        QCOMPARE(c->Branches().size(), 4);
    }

    void aBlockNeverTakesACaseBranch() {
        BranchClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        clipboard.list.append(new OT_STGRTAG(nullptr, 0, 0, 40, 20));
        clipboard.list.append(new OT_STGRSEQ(nullptr, 0, 0, 40, 20));
        Perform(f.root->Block, SGM_INSERTHERE, InsertWhere::After, ObjectRef(f.root->Block));
        QVERIFY(f.root->Block->Children().isEmpty());
        // The statement waits behind the case branch and is not taken either; both are still in
        // the list, without an owner.
        QCOMPARE(clipboard.list.size(), 2);
        qDeleteAll(clipboard.list);
    }

    void caseBranchMarkersWithAPendingBranch_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("state");
        QTest::newRow("3 px from the left edge") << QPoint(3, 40) << 2;
        QTest::newRow("3 px from the right edge, below the drop") << QPoint(-4, 40) << 3;
        // A negative x counts from the right edge: -4 is the column at width - 4, with three
        // columns to its right.
        QTest::newRow("3 px from the right edge, above the drop") << QPoint(-4, 6) << 5;
        QTest::newRow("in the middle") << QPoint(30, 40) << 5;
    }
    void caseBranchMarkersWithAPendingBranch() {
        QFETCH(QPoint, point);
        QFETCH(int, state);
        BranchClipboard clipboard;
        SetTheClipboard(&clipboard);
        clipboard.list.append(new OT_STGRTAG(nullptr, 0, 0, 40, 20));
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 300, 140);
        // A long condition makes the head high and the slope steep. The bounds are set again so
        // that the branches are laid out under the new text.
        c->TextWindow->SetText("eine lange Bedingung mit vielen Worten darin");
        c->SetElementBounds(0, 0, 300, 140);
        OT_STGRTAG* b = c->Branches()[1];
        // The row at y 6 is meant to lie above the slope at the right edge, which is true only
        // while the drop is larger than 6.
        QVERIFY(b->Drop > 6);
        Perform(f.root, SGM_STARTINSERT);
        const QPoint p(point.x() < 0 ? b->Width() + point.x() : point.x(), point.y());
        Message move{WM_MOUSEMOVE, 0, p, 0};
        Perform(b, move);
        QCOMPARE(int(b->State), state);
        qDeleteAll(clipboard.list);
    }

    void pendingStatementGoesIntoTheBody() {
        BranchClipboard clipboard;
        SetTheClipboard(&clipboard);
        clipboard.list.append(new OT_STGRSEQ(nullptr, 0, 0, 40, 20));
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 300, 140);
        OT_STGRTAG* b = c->Branches()[1];
        Perform(f.root, SGM_STARTINSERT);
        // A place close to the left edge, where a pending case branch would be marked. With a
        // statement pending the case branch stays neutral, and only its body offers a place.
        Message move{WM_MOUSEMOVE, 0, QPoint(3, b->Height() / 2), 0};
        Perform(b, move);
        QCOMPARE(b->State, ElementState::Neutral);
        Message intoBody{WM_MOUSEMOVE, 0, QPoint(20, 10), 0};
        Perform(b->Body, intoBody);
        QCOMPARE(b->Body->State, ElementState::InsertInto);
        qDeleteAll(clipboard.list);
    }

    void caseBranchIsNoBlockElementInFiles() {
        DiagramFixture f;
        QBuffer buffer;
        // The literal is split before the label because a hex escape takes in every hex digit that
        // follows, and F and a would be read as part of the number.
        buffer.setData(
            QByteArrayLiteral("\x06\x0aOT_STGRTAG\x06\x04"
                              "Fall\x06\x06GRPEND"));
        buffer.open(QIODevice::ReadOnly);
        ValueReader r(&buffer);
        try {
            test::ReadRecordData(r, f.root->Block);
            // Reached only if reading does not throw.
            QFAIL("a case branch in a block list must be refused");
        } catch (const StreamError& e) {
            QCOMPARE(e.Text(), QStringLiteral("Klasse OT_STGRTAG nicht gefunden"));
        }
    }

    void multiWayRecordRoundTripAndAnEmptyListIsRefused() {
        DiagramFixture f;
        auto* c = AddToRoot<OT_STGRCASE>(f, 300, 100);
        c->Branches()[2]->TextWindow->SetText("sonst");
        c->Branches()[0]->Body->AppendChild(new OT_STGRSEQ(c->Branches()[0]->Body, 0, 0, 40, 20));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        {
            ValueWriter w(&buffer);
            test::WriteRecordData(w, c);
        }
        buffer.seek(0);
        auto* copy = new OT_STGRCASE(f.root->Block, 0, 0, 100, 20);
        {
            ValueReader r(&buffer);
            test::ReadRecordData(r, copy);
        }
        QCOMPARE(Labels(copy), (QList<QByteArray>{"Fall", "Fall", "sonst"}));
        QCOMPARE(copy->Branches()[0]->Body->Children().size(), 1);
        delete copy;

        QBuffer empty;
        // The length is given because the data ends in a zero byte, where the constructor would
        // otherwise stop and leave only four bytes.
        empty.setData(QByteArray("\x06\x01x\x01\x00", 5));
        empty.open(QIODevice::ReadOnly);
        auto* other = new OT_STGRCASE(f.root->Block, 0, 0, 100, 20);
        ValueReader r(&empty);
        // A multi-way branch always has at least one case branch, so a record without one is
        // refused and no default is filled in. The half-read object is still valid to delete.
        QVERIFY_THROWS_EXCEPTION(StreamError, test::ReadRecordData(r, other));
        delete other;
    }
};

QTEST_MAIN(TestBranches)
#include "tst_branches.moc"
