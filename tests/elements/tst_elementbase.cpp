/*
 * Exercises the behaviour diagram elements share: selection and its counter, state messages handed
 * down to owned elements, insert markers and the zones that set them, edit commands over a
 * selection, and notices climbing to the document. A test builds a small tree in a DiagramFixture,
 * drives it with mouse events through the view or with messages performed directly on an element,
 * then reads back states, counts or the chain. Posted work has to be delivered by FlushPostQueue
 * or the event loop before its effects can be checked. Recorder plays the document window, and
 * FakeClipboard supplies and receives elements. The clipboard pointer is global, so it is reset
 * after a test.
 */
#include <QSignalSpy>
#include <QTest>

#include "elements/elementchain.h"
#include "elements/elementclipboard.h"
#include "elements/loops.h"
#include "elements/statements.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/testelements.h"
#include "support/testsupport.h"

using namespace kp;
using namespace kp::test;

namespace {

/// Records the messages a receiver got, in order.
class Recorder : public QObject, public MessageReceiver {
public:
    // The log belongs to the test and may be shared by several recorders, which makes the order
    // across receivers visible. It has to outlive them.
    explicit Recorder(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
    void WndProc(Message& m) override {
        // The code is written in hexadecimal and wParam in decimal: code 0x700 with wParam 3,
        // received by "doc", becomes "doc:700:3".
        log_->append(QStringLiteral("%1:%2:%3").arg(name_).arg(m.msg, 0, 16).arg(m.wParam));
    }
    QObject* ReceiverObject() override { return this; }

private:
    QString name_;
    QStringList* log_;
};

/// A clipboard whose pending element is a fresh test element.
class FakeClipboard : public ElementClipboard {
public:
    bool FirstIsBranch() const override { return branchPending; }
    // Hands out as many elements as `pending` says, made for the owner passed in, then null.
    // Ownership goes to the caller; `taken` keeps the pointers so that a test can look for the
    // inserted element in a chain.
    OT_STGRELEM* TakeElement(ControlItem* owner) override {
        if (pending <= 0) return nullptr;
        --pending;
        auto* e = new TestElement(owner);
        taken.append(e);
        return e;
    }
    OT_STGRELEM* TakeBranch(ControlItem*) override { return nullptr; }
    // Takes the element over and frees it at once. The pointers kept in `cut` can be counted or
    // compared but must not be followed.
    void AddElement(OT_STGRELEM* e) override {
        cut.append(e);
        delete e;
    }
    void AddCopy(const DiagramNode&) override { ++copies; }
    bool branchPending = false;
    int pending = 0;
    int copies = 0;
    QList<OT_STGRELEM*> taken;
    QList<OT_STGRELEM*> cut;
};

}  // namespace

// Tests create their recorders and clipboards before the fixture. Locals are destroyed in reverse
// order, so the panel's owner window and the global clipboard are still alive while the diagram is
// taken down. Keep that order in new tests.
class TestElementBase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after a test function has returned, when its local clipboard is already gone: the
    // global pointer would otherwise dangle into the next test. Flushing keeps messages posted by
    // one test from running in another.
    void cleanup() {
        SetTheClipboard(nullptr);
        FlushPostQueue();
    }

    // Three clicks run in a row on one diagram: on a compound, on a plain statement, and on that
    // statement again. They show that a plain click replaces the selection, except on the sole
    // selected element, where it clears it.
    void clickSelectsTheElementWithItsSubtree() {
        DiagramFixture f;
        auto* a = new TestElement(f.root->Block);
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, a);
        Append(f.root->Block, loop);
        auto* inner1 = new TestElement(loop->Body);
        auto* inner2 = new TestElement(loop->Body);
        Append(loop->Body, inner1);
        Append(loop->Body, inner2);
        f.root->LayoutRoot();
        f.Show();

        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.ViewPoint(loop, {3, 3}));
        QCOMPARE(loop->State, ElementState::Selected);
        QCOMPARE(loop->Body->State, ElementState::Selected);
        QCOMPARE(inner1->State, ElementState::Selected);
        QCOMPARE(inner2->State, ElementState::Selected);
        QCOMPARE(a->State, ElementState::Normal);
        // The loop, its body and the two statements; the width handle is no element.
        QCOMPARE(f.root->SelectedCount, quint32(4));
        // Selected elements show the selected colours.
        QCOMPARE(inner1->Color(), f.root->Settings.SelHintergrund);
        QCOMPARE(inner1->CanvasPen().color, f.root->Settings.SelStift);

        // A plain click on another element selects it alone.
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.ViewPoint(a, {3, 3}));
        QCOMPARE(a->State, ElementState::Selected);
        QCOMPARE(loop->State, ElementState::Normal);
        QCOMPARE(inner2->State, ElementState::Normal);
        // Once deselected, the statement is back to the same colour as the block at the top.
        QCOMPARE(inner2->Color(), f.root->Block->Color());
        QCOMPARE(f.root->SelectedCount, quint32(1));

        // A plain click on the only selected element leaves nothing selected.
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.ViewPoint(a, {3, 3}));
        QCOMPARE(a->State, ElementState::Normal);
        QVERIFY(!f.root->HasSelection());
    }

    // A control click flips the element it hits and leaves the others alone. Here `a` is selected
    // plainly, `b` joins it, then `a` leaves, so the count runs 1, 2, 1.
    void controlClickTogglesAndKeepsTheRest() {
        DiagramFixture f;
        auto* a = new TestElement(f.root->Block);
        auto* b = new TestElement(f.root->Block);
        Append(f.root->Block, a);
        Append(f.root->Block, b);
        f.root->LayoutRoot();
        f.Show();
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.ViewPoint(a, {3, 3}));
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          f.ViewPoint(b, {3, 3}));
        QCOMPARE(a->State, ElementState::Selected);
        QCOMPARE(b->State, ElementState::Selected);
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          f.ViewPoint(a, {3, 3}));
        QCOMPARE(a->State, ElementState::Normal);
        QCOMPARE(b->State, ElementState::Selected);
        QCOMPARE(f.root->SelectedCount, quint32(1));
    }

    // The counter runs 1, 2, 1, 0. The steps 0 to 1 and 1 to 0 each send a notice with wParam 3,
    // while the steps between 1 and 2 send none, so four state changes give two log entries.
    void selectionChangesNotifyTheDocumentOnlyAtZero() {
        QStringList log;
        Recorder doc(QStringLiteral("doc"), &log);
        DiagramFixture f;
        f.panel->SetOwnerWindow(&doc);
        auto* a = new TestElement(f.root->Block);
        auto* b = new TestElement(f.root->Block);
        Append(f.root->Block, a);
        Append(f.root->Block, b);
        a->SetState(ElementState::Selected);
        b->SetState(ElementState::Selected);
        b->SetState(ElementState::Normal);
        a->SetState(ElementState::Normal);
        FlushPostQueue();
        // Two changes between zero and non-zero, each climbing to the document once.
        QCOMPARE(log, QStringList({QStringLiteral("doc:700:3"), QStringLiteral("doc:700:3")}));
        // The counter never goes below zero.
        a->SetState(ElementState::Normal);
        // A decrement at zero has to be ignored: the counter is unsigned and would wrap to
        // 4294967295.
        f.root->CountSelection(false);
        QCOMPARE(f.root->SelectedCount, quint32(0));
    }

    void aSelectionOfMoreThanSixtyFiveThousandElementsIsStillOne() {
        QStringList log;
        Recorder doc(QStringLiteral("doc"), &log);
        DiagramFixture f;
        f.panel->SetOwnerWindow(&doc);
        // 70000 does not fit into sixteen bits. Such a counter would read 4464 here and would have
        // passed through zero at 65536, with a false "nothing selected" on the way. The counter is
        // driven directly, so no elements are needed.
        for (int i = 0; i < 70000; ++i) f.root->CountSelection(true);
        QVERIFY(f.root->HasSelection());
        QCOMPARE(f.root->SelectedCount, quint32(70000));
        for (int i = 0; i < 69999; ++i) f.root->CountSelection(false);
        QVERIFY(f.root->HasSelection());
        f.root->CountSelection(false);
        QVERIFY(!f.root->HasSelection());
        FlushPostQueue();
        // Only the first selection and the last deselection reach the document.
        QCOMPARE(log, QStringList({QStringLiteral("doc:700:3"), QStringLiteral("doc:700:3")}));
    }

    void colourStatesAreBroadcastEvenWhenUnchanged_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << int(ElementState::Normal);
        QTest::newRow("selected") << int(ElementState::Selected);
        QTest::newRow("recolour") << int(ElementState::Recolour);
    }
    // Setting a state the loop already holds must still reach what it owns. An early return for an
    // unchanged state would leave the inner element behind.
    void colourStatesAreBroadcastEvenWhenUnchanged() {
        QFETCH(int, state);
        DiagramFixture f;
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, loop);
        auto* inner = new TestElement(loop->Body);
        Append(loop->Body, inner);
        loop->State = quint8(state);  // the parent already has the state
        // Neutral differs from the state in each row, so the inner element can reach the expected
        // state only by the broadcast. It also gives the "normal" row something to reset: with
        // nothing marked beneath the loop, normal is not handed down, as the next test shows.
        inner->SetState(ElementState::Neutral);
        loop->SetState(quint8(state));
        QCOMPARE(int(inner->State), state);
        QCOMPARE(int(loop->Body->State), state);
    }

    // Normal is handed down only where something is marked, which spares untouched subtrees the
    // walk. The inner element counts the state messages it hears, since its State alone could not
    // tell a skipped message from one that changed nothing.
    void normalGoesNowhereBeneathAnElementWithNothingMarked() {
        DiagramFixture f;
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, loop);
        // Counts the state messages it hears.
        struct Listening : TestElement {
            using TestElement::TestElement;
            int states = 0;
            void WndProc(Message& m) override {
                if (m.msg == SGM_SETSTATE) ++states;
                TestElement::WndProc(m);
            }
        };
        auto* inner = new Listening(loop->Body);
        Append(loop->Body, inner);
        auto* other = new TestElement(f.root->Block);
        Append(f.root->Block, other);
        // A selection beside the loop gives DeselectAll real work, while the loop and its contents
        // are normal already and have to be passed over.
        other->SetState(ElementState::Selected);
        loop->SetState(ElementState::Normal);
        f.root->DeselectAll();
        QCOMPARE(inner->states, 0);
        QCOMPARE(other->State, ElementState::Normal);
        // A selected owner hands normal on to what it owns when it is deselected.
        loop->SetState(ElementState::Selected);
        QCOMPARE(inner->State, ElementState::Selected);
        f.root->DeselectAll();
        QCOMPARE(inner->State, ElementState::Normal);
        QCOMPARE(loop->Body->State, ElementState::Normal);
        QCOMPARE(f.root->SelectedCount, quint32(0));
    }

    // An insert state marks one place in the diagram. If it spread like a selection, the body
    // would show a marker of its own.
    void insertStatesAreNotBroadcast() {
        DiagramFixture f;
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, loop);
        loop->SetState(ElementState::InsertBefore);
        QCOMPARE(loop->Body->State, ElementState::Normal);
    }

    // The marker of an insert state covers its element, follows its size, and belongs to it
    // alone: elements made after a marked one is freed show none until they are marked.
    void anInsertMarkerBelongsToItsElementAlone() {
        DiagramFixture f;
        // Finds the marker among the child items by two traits: it is no ControlItem, and its z
        // value is at least 1e6, which puts it above siblings with lower values.
        auto markers = [](OT_STGROBJ* e) {
            QList<QGraphicsItem*> out;
            const QList<QGraphicsItem*> children = e->childItems();
            for (QGraphicsItem* c : children)
                if (!ControlItem::Of(c) && c->zValue() >= 1e6) out << c;
            return out;
        };
        auto* marked = new TestElement(f.root->Block);
        Append(f.root->Block, marked);
        QVERIFY(markers(marked).isEmpty());
        // There is no marker until the element first takes an insert state.
        marked->SetState(ElementState::InsertBefore);
        QCOMPARE(markers(marked).size(), 1);
        QGraphicsItem* marker = markers(marked).first();
        QVERIFY(marker->isVisible());
        marked->SetBounds(0, 0, 130, 44);
        QCOMPARE(marker->boundingRect(), QRectF(0, 0, 130, 44));
        marked->SetState(ElementState::Normal);
        // Returning to normal hides the marker without destroying it; the next insert state shows
        // the same item again, so the list still holds the same pointer.
        QCOMPARE(markers(marked), QList<QGraphicsItem*>{marker});
        QVERIFY(!marker->isVisible());
        marked->SetState(ElementState::InsertAfter);
        QCOMPARE(markers(marked), QList<QGraphicsItem*>{marker});
        QVERIFY(marker->isVisible());

        // The element leaves the chain before it is freed, so the block keeps no link to it.
        ElementChain::Unlink(f.root->Block, marked);
        delete marked;
        // A new element may be given the address of the freed one. A marker remembered by address
        // would then turn up on an element that was never marked. The last of the twenty is marked
        // to show that a new marker takes the size of its own element.
        for (int i = 0; i < 20; ++i) {
            auto* later = new TestElement(f.root->Block);
            Append(f.root->Block, later);
            later->SetBounds(0, 0, 90, 30);
            QVERIFY(markers(later).isEmpty());
            if (i == 19) {
                later->SetState(ElementState::InsertInto);
                QCOMPARE(markers(later).size(), 1);
                QCOMPARE(markers(later).first()->boundingRect(), QRectF(0, 0, 90, 30));
            }
        }
    }

    // State 2 is insert before, 3 insert after and 5 neutral. In an element 20 pixels high, rows 0
    // to 4 mean before, 5 to 14 neutral and 15 to 19 after. With a width of 168, columns 0 to 4
    // and 163 to 167 belong to the enclosing compound, and columns 5 to 162 to the element itself.
    void insertZonesOfATwentyPixelElement_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("elementState");
        QTest::addColumn<int>("compoundState");
        // x inside the element: the element decides by the row.
        QTest::newRow("row 0") << QPoint(40, 0) << 2 << 5;
        QTest::newRow("row 4") << QPoint(40, 4) << 2 << 5;
        QTest::newRow("row 5") << QPoint(40, 5) << 5 << 5;
        QTest::newRow("row 14") << QPoint(40, 14) << 5 << 5;
        QTest::newRow("row 15") << QPoint(40, 15) << 3 << 5;
        QTest::newRow("row 19") << QPoint(40, 19) << 3 << 5;
        // Within 5 pixels of a side the enclosing compound is asked first and takes it.
        QTest::newRow("left edge, top") << QPoint(4, 0) << 5 << 2;
        QTest::newRow("right edge, bottom") << QPoint(163, 19) << 5 << 3;
        QTest::newRow("column w - 6 is inside") << QPoint(162, 19) << 3 << 5;
        QTest::newRow("column 5 is inside") << QPoint(5, 0) << 2 << 5;
        // In the side strip but away from top and bottom, the compound takes no marker either, so
        // both stay neutral.
        QTest::newRow("left edge, middle") << QPoint(0, 10) << 5 << 5;
    }
    // One move message decides the states of both the element and its compound, so both are
    // checked. No clipboard is set here: markers appear without one.
    void insertZonesOfATwentyPixelElement() {
        QFETCH(QPoint, point);
        QFETCH(int, elementState);
        QFETCH(int, compoundState);
        DiagramFixture f;
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, loop);
        auto* e = new TestElement(loop->Body);
        Append(loop->Body, e);
        Append(f.root->Block, new TestElement(f.root->Block));  // so the loop gets its minimum
        f.root->LayoutRoot();
        // The rows and columns in the table are counted for this exact size. A change in the
        // layout should fail here rather than in the zones.
        QCOMPARE(e->Height(), 20);
        QCOMPARE(e->Width(), 168);  // the root's block, less the compound's bar
        Perform(f.root, SGM_STARTINSERT);
        Message move{WM_MOUSEMOVE, 0, point, 0};
        // The message goes straight to the inner element, with the point in that element's own
        // coordinates, so no view has to be shown.
        Perform(e, move);
        QCOMPARE(int(e->State), elementState);
        QCOMPARE(int(loop->State), compoundState);
        QCOMPARE(loop->Body->State, ElementState::Neutral);
    }

    // A case branch can stand only in a multi-way branch, so while one is pending an ordinary
    // statement must not offer a place for it.
    void pendingCaseBranchLeavesOrdinaryElementsNeutral() {
        FakeClipboard clipboard;
        clipboard.branchPending = true;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block);
        Append(f.root->Block, e);
        f.root->LayoutRoot();
        Perform(f.root, SGM_STARTINSERT);
        // These are the top zone, the middle and the bottom zone. With an ordinary element
        // pending, the first row would give insert before and the last insert after.
        for (int y : {0, 10, e->Height() - 1}) {
            Message move{WM_MOUSEMOVE, 0, QPoint(40, y), 0};
            Perform(e, move);
            QCOMPARE(e->State, ElementState::Neutral);
        }
    }

    // The element under the pointer is not the one that carries the marker. The release has to
    // travel outward from the neutral inner element to the loop, which then inserts beside itself.
    void releaseOverANeutralElementReachesTheMarkedAncestor() {
        FakeClipboard clipboard;
        clipboard.pending = 1;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        auto* first = new TestElement(f.root->Block);
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, first);
        Append(f.root->Block, loop);
        auto* e = new TestElement(loop->Body);
        Append(loop->Body, e);
        f.root->LayoutRoot();
        f.Show();
        Perform(f.root, SGM_STARTINSERT);

        // Over the inner element's left edge, top row: the loop shows "insert before".
        const QPoint at = f.ViewPoint(e, {2, 1});
        QTest::mouseMove(f.view->viewport(), at);
        QCOMPARE(loop->State, ElementState::InsertBefore);
        QCOMPARE(e->State, ElementState::Neutral);
        // The click is a press and a release at the same point. The press does nothing in insert
        // mode; the release performs the insertion.
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, at);

        QCOMPARE(clipboard.taken.size(), 1);
        OT_STGRELEM* inserted = clipboard.taken.first();
        QCOMPARE(f.root->Block->Children(),
                 (QList<OT_STGRELEM*>{first, inserted, static_cast<OT_STGRELEM*>(loop)}));
        // The new element is owned by the block in which the loop stands, not by the loop's body,
        // over which the pointer was.
        QCOMPARE(inserted->Owner(), static_cast<ControlItem*>(f.root->Block));
        QCOMPARE(loop->Body->Children(), QList<OT_STGRELEM*>{e});
    }

    void releaseWithoutAnyMarkerInsertsNothing() {
        FakeClipboard clipboard;
        // One element is ready to be taken, so an empty `taken` at the end means that nobody asked
        // for it, not that there was none to give.
        clipboard.pending = 1;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block, 40);
        Append(f.root->Block, e);
        f.root->LayoutRoot();
        Perform(f.root, SGM_STARTINSERT);
        Message move{WM_MOUSEMOVE, 0, QPoint(40, 20), 0};
        Perform(e, move);
        QCOMPARE(e->State, ElementState::Neutral);
        Message up{WM_LBUTTONUP, 0, QPoint(40, 20), 0};
        Perform(e, up);
        QVERIFY(clipboard.taken.isEmpty());
        QCOMPARE(f.root->Block->Children().size(), 1);
    }

    // The position in the leave message decides, not the message alone. At (40, 1) the pointer is
    // still within the element and the marker stays; at (40, -3) it is above the element and the
    // state returns to normal.
    void mouseLeavingClearsTheMarker() {
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block);
        Append(f.root->Block, e);
        f.root->LayoutRoot();
        Perform(f.root, SGM_STARTINSERT);
        Message move{WM_MOUSEMOVE, 0, QPoint(40, 1), 0};
        Perform(e, move);
        QCOMPARE(e->State, ElementState::InsertBefore);
        Message inside{CM_MOUSELEAVE, 0, QPoint(40, 1), 0};
        Perform(e, inside);  // e.g. onto its own text window
        QCOMPARE(e->State, ElementState::InsertBefore);
        Message outside{CM_MOUSELEAVE, 0, QPoint(40, -3), 0};
        Perform(e, outside);
        QCOMPARE(e->State, ElementState::Normal);
    }

    // Outside an insert mode a press with its release selects. Here the state remains normal, so
    // the press neither selected the element nor set a marker.
    void buttonDownDuringAnInsertModeChangesNothing() {
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block);
        Append(f.root->Block, e);
        Perform(f.root, SGM_STARTINSERT);
        Message down{WM_LBUTTONDOWN, 0, QPoint(40, 10), 0};
        Perform(e, down);
        QCOMPARE(e->State, ElementState::Normal);
    }

    // Send delivers at once, ahead of the posts made before it, so 4 is logged first. The posts
    // follow in the order 1, 3, 5, across both receivers. Message 2 is dropped because its
    // receiver is deleted before delivery.
    void postedMessagesRunLaterInPostingOrder() {
        QStringList log;
        Recorder a(QStringLiteral("a"), &log);
        Recorder b(QStringLiteral("b"), &log);
        auto* gone = new Recorder(QStringLiteral("gone"), &log);
        Post(&a, SGM_RELAYOUT, 1);
        Post(gone, SGM_RELAYOUT, 2);
        Post(&b, SGM_NOTIFYDOC, 3);
        Send(&b, SGM_SELECT, 4);
        Post(&a, SGM_NOTIFYDOC, 5);
        QCOMPARE(log, QStringList{QStringLiteral("b:5400:4")});
        delete gone;
        QCoreApplication::processEvents();
        QCOMPARE(log, (QStringList{QStringLiteral("b:5400:4"), QStringLiteral("a:5406:1"),
                                   QStringLiteral("b:700:3"), QStringLiteral("a:700:5")}));
    }

    // Removing an element while the chain is being walked would take away the link the walk needs
    // to go on, so the delete command posts its removals. Two neighbours and the last element are
    // selected, leaving the third as the sole survivor.
    void editCommandsPostRemovalsAfterTheWalk() {
        DiagramFixture f;
        QList<TestElement*> es;
        for (int i = 0; i < 4; ++i) {
            es.append(new TestElement(f.root->Block));
            Append(f.root->Block, es.last());
        }
        f.root->LayoutRoot();
        es[0]->SetState(ElementState::Selected);
        es[1]->SetState(ElementState::Selected);
        es[3]->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
        // Nothing is unlinked while the walk runs.
        QCOMPARE(f.root->Block->Children().size(), 4);
        FlushPostQueue();
        QCOMPARE(f.root->Block->Children(), QList<OT_STGRELEM*>{es[2]});
        // Deleting does not lower the counter; the next deselect-all resets it.
        QCOMPARE(f.root->SelectedCount, quint32(3));
        // The elements that were counted have left the chain, so the counter cannot be brought
        // down by deselecting them one at a time; it has to be set to zero.
        f.root->DeselectAll();
        QCOMPARE(f.root->SelectedCount, quint32(0));
    }

    void selectedCompoundIsActedOnAsAWhole() {
        FakeClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        // Elements of the kinds, since a copy is made of the element's node.
        auto* loop = new OT_STGRWHILE(f.root->Block, 0, 0, 100, 20);
        Append(f.root->Block, loop);
        auto* inner = new OT_STGRSEQ(loop->Body, 0, 0, 100, 20);
        Append(loop->Body, inner);
        auto* after = new OT_STGRSEQ(f.root->Block, 0, 0, 100, 20);
        Append(f.root->Block, after);
        // Selecting the loop selects its body and the inner statement too. Without the rule tested
        // here, the inner statement would be copied a second time on its own.
        loop->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Copy), 0);
        // The loop itself is copied once; its body and children are not visited.
        QCOMPARE(clipboard.copies, 1);
        // An unselected compound is entered: its selected children are copied.
        f.root->DeselectAll();
        // With the loop itself normal, the command has to go through it to find the selected
        // statement. The count is cumulative: one copy from before and one now.
        inner->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Copy), 0);
        QCOMPARE(clipboard.copies, 2);
    }

    // An element does not call the document directly; it posts to its owner, which posts on in
    // turn. Code that waits for a notice must therefore allow for several rounds of the event
    // queue.
    void notifyDocClimbsOnePostPerOwner() {
        QStringList log;
        Recorder doc(QStringLiteral("doc"), &log);
        DiagramFixture f;
        f.panel->SetOwnerWindow(&doc);
        auto* loop = new TestCompound(f.root->Block);
        Append(f.root->Block, loop);
        auto* inner = new TestElement(loop->Body);
        Append(loop->Body, inner);
        Perform(inner, SGM_NOTIFYDOC, NotifyDoc::Modified);
        // inner -> body -> loop -> block -> root -> panel -> document: six hops.
        int hops = 0;
        // A message posted during a pass is delivered in the next one, so passes count hops. The
        // limit of 20 ends the loop if the notice gets lost.
        while (log.isEmpty() && hops < 20) {
            QCoreApplication::sendPostedEvents();
            ++hops;
        }
        QCOMPARE(log, QStringList{QStringLiteral("doc:700:1")});
        QCOMPARE(hops, 6);
    }

    // Covers a code without meaning, an edit command with the undefined value 9, and an insert
    // query with the value 3 sent to an ordinary statement.
    void unknownMessagesAreIgnored() {
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block);
        Append(f.root->Block, e);
        // A code in the program's range that names no message.
        constexpr quint16 kNoMessage = 0x5410;
        Perform(e, kNoMessage, 7, 0);
        Perform(e, SGM_EDITSEL, 9, 0);
        Perform(e, SGM_QUERYINSERT, 3, QPoint(1, 1));
        // A mishandled command might do no more than post its work, so the queue is emptied before
        // the chain is checked.
        FlushPostQueue();
        QCOMPARE(f.root->Block->Children().size(), 1);
        QCOMPARE(e->State, ElementState::Normal);
    }
};

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestElementBase)
#include "tst_elementbase.moc"
