/*
 * Exercises the block, the element that holds a chain of child elements in a diagram: its layout
 * and drawing, inserting, cutting and deleting children, and its colour. Most tests build a
 * DiagramFixture, append test elements to the root's block, send it messages and then read the
 * chain, the bounds or the log of a RecordingSurface. Tests that paste or cut install a
 * ListClipboard as the global clipboard. Edits sent through the root take effect once the post
 * queue is flushed, so FlushPostQueue comes before their results are read.
 */
#include <QMap>
#include <QPointer>
#include <QTest>

#include "elements/elementclipboard.h"
#include "platform/postqueue.h"
#include "support/recordingsurface.h"
#include "support/testelements.h"
#include "support/testsupport.h"

using namespace kp;
using namespace kp::test;

namespace {

// A clipboard of plain statement elements, with separate lists for what waits to be pasted and
// what was cut, so that a cut element is not handed out again. It deletes nothing: whatever is
// still in either list when a test ends belongs to the test.
class ListClipboard : public ElementClipboard {
public:
    bool FirstIsBranch() const override { return false; }
    OT_STGRELEM* TakeElement(ControlItem* owner) override {
        // Null tells the taker that nothing is left to paste.
        if (list.isEmpty()) return nullptr;
        OT_STGRELEM* e = list.takeFirst();
        e->SetOwner(owner);
        return e;
    }
    OT_STGRELEM* TakeBranch(ControlItem*) override { return nullptr; }
    void AddElement(OT_STGRELEM* e) override {
        // Taken from its owner, the element no longer goes down with the block, so the test has to
        // delete it.
        e->SetOwner(nullptr);
        cut.append(e);
    }
    void AddCopy(const DiagramNode&) override {}
    QList<OT_STGRELEM*> list;
    QList<OT_STGRELEM*> cut;
};

}  // namespace

class TestBlock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row. The clipboards are locals of the tests and
    // already destroyed by then, so the global pointer is reset first; a message still in the
    // queue then cannot reach a dead clipboard, nor run during the next test.
    void cleanup() {
        SetTheClipboard(nullptr);
        FlushPostQueue();
    }

    void emptyBlockShowsItsMark() {
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        block->SetElementBounds(0, 0, 120, 60);
        RecordingSurface s;
        block->DrawShape(s, QPoint(0, 0));
        // The mark is a rising diagonal: from 20 right of the left edge and 10 above the bottom,
        // to 20 before the right edge and 10 below the top.
        QCOMPARE(s.log, QStringList{QStringLiteral("line 20,50 100,10")});
        QCOMPARE(block->MinHeight(120), 20);
        QCOMPARE(block->MinWidth(), 20);
    }

    void childrenGetMinimalHeightsAndTheLastTheRest() {
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        QList<TestElement*> es;
        for (int h : {20, 36, 20}) {
            es.append(new TestElement(block, h));
            Append(block, es.last());
        }
        // Each child but the last gets its minimal height, and one row between neighbours is left
        // for the separating line: tops at 0, 20 + 1 = 21 and 21 + 36 + 1 = 58. The last takes
        // what remains, 80 - 58 = 22.
        block->SetElementBounds(21, 20, 80, 80);
        QCOMPARE(es[0]->BoundsRect(), QRect(0, 0, 80, 20));
        QCOMPARE(es[1]->BoundsRect(), QRect(0, 21, 80, 36));
        QCOMPARE(es[2]->BoundsRect(), QRect(0, 58, 80, 22));
        // The minimum counts the last child at its own 20 as well: 20 + 36 + 20 and two lines make
        // 78.
        QCOMPARE(block->MinHeight(80), 78);

        RecordingSurface s;
        block->DrawShape(s, QPoint(0, 0));
        // The lines lie in the gaps, at y 20 and 57, and reach one pixel beyond the block on both
        // sides. There is none below the last child.
        QCOMPARE(s.log, (QStringList{QStringLiteral("line -1,20 80,20"),
                                     QStringLiteral("line -1,57 80,57")}));
    }

    void theScreenPaintDrawsOnlyTheRowsItExposes_data() {
        QTest::addColumn<QRect>("exposed");
        QTest::addColumn<QStringList>("lines");
        const QString first = QStringLiteral("line -1,20 80,20");
        const QString second = QStringLiteral("line -1,57 80,57");
        QTest::newRow("all") << QRect(0, 0, 80, 80) << QStringList{first, second};
        // The height of 21 matters: the rectangle covers y 0 to 20 and so just takes in the first
        // line, at y 20.
        QTest::newRow("the top") << QRect(0, 0, 80, 21) << QStringList{first};
        // Rows 30 to 49 lie wholly inside the second child, between the lines at 20 and 57.
        QTest::newRow("between") << QRect(0, 30, 80, 20) << QStringList{};
        QTest::newRow("the bottom") << QRect(0, 56, 80, 24) << QStringList{second};
    }
    void theScreenPaintDrawsOnlyTheRowsItExposes() {
        QFETCH(QRect, exposed);
        QFETCH(QStringList, lines);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        for (int h : {20, 36, 20}) Append(block, new TestElement(block, h));
        block->SetElementBounds(21, 20, 80, 80);
        RecordingSurface s;
        s.clip = exposed;
        block->Paint(s);
        QCOMPARE(s.Lines(), lines);
        // Pictures and pages draw every line, whatever the surface shows.
        RecordingSurface all;
        all.clip = exposed;
        block->DrawShape(all, QPoint(0, 0));
        QCOMPARE(all.Lines().size(), 2);
    }

    void minWidthIsTheWidestChild() {
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        auto* loop = new TestCompound(block);
        Append(block, loop);
        auto* inner = new TestCompound(loop->Body);
        Append(loop->Body, inner);
        QCOMPARE(block->MinWidth(), 40);  // two bars of 10 around an empty block of 20
    }

    void insertingAtEachPlace_data() {
        QTest::addColumn<int>("code");
        // A reference of -1 stands for the block because the chain starts at the block itself, so
        // inserting after it means becoming its first child.
        QTest::addColumn<int>("reference");     // index of the child; -1 the block itself
        QTest::addColumn<QList<int>>("order");  // 9 is the new element
        QTest::newRow("before the first") << 0 << 0 << QList<int>{9, 0, 1};
        QTest::newRow("before the second") << 0 << 1 << QList<int>{0, 9, 1};
        QTest::newRow("after the last") << 1 << 1 << QList<int>{0, 1, 9};
        QTest::newRow("after the block: at the head") << 1 << -1 << QList<int>{9, 0, 1};
        QTest::newRow("nowhere") << 2 << 0 << QList<int>{0, 1};
    }
    void insertingAtEachPlace() {
        QFETCH(int, code);
        QFETCH(int, reference);
        QFETCH(QList<int>, order);
        ListClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        QList<OT_STGRELEM*> es;
        for (int i = 0; i < 2; ++i) {
            es.append(new TestElement(block));
            Append(block, es.last());
        }
        auto* fresh = new TestElement(nullptr);
        clipboard.list.append(fresh);
        OT_STGRELEM* ref = reference < 0 ? block : es[reference];
        // The element comes from the clipboard; the message carries only the place and the
        // reference.
        Send(block, SGM_INSERTHERE, quint16(code), ObjectRef(ref));
        QList<OT_STGRELEM*> expected;
        for (int i : order) expected.append(i == 9 ? fresh : es[i]);
        // The chain must hold the same objects in the new order, not copies of them.
        QCOMPARE(block->Children(), expected);
        // Nothing was taken in this case, so the element is still without an owner and the test
        // deletes it. After an insertion the block owns it and the diagram's teardown must be left
        // to free it.
        if (code == 2) {
            QCOMPARE(clipboard.list.size(), 1);
            delete fresh;
        } else {
            QCOMPARE(fresh->Owner(), static_cast<ControlItem*>(block));
            QCOMPARE(fresh->Root, f.root);
        }
    }

    void pasteInsertsTheWholeListInOrder() {
        ListClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        for (int i = 0; i < 3; ++i) {
            auto* e = new TestElement(nullptr);
            e->State = ElementState::Selected;  // as they were when cut
            clipboard.list.append(e);
        }
        // Copied beforehand, since pasting empties the clipboard's own list.
        const QList<OT_STGRELEM*> pasted = clipboard.list;
        // The block shows its insert mark when the paste arrives, and the paste has to clear it.
        block->SetState(ElementState::InsertInto);
        Perform(block, SGM_INSERTHERE, InsertWhere::After, ObjectRef(block));
        QCOMPARE(block->Children(), pasted);
        QVERIFY(clipboard.list.isEmpty());
        QCOMPARE(block->State, ElementState::Normal);
        // Drawn unselected; the deselect-all after the modification resets the states.
        QCOMPARE(pasted[0]->Color(), block->Color());
        f.root->DeselectAll();
        QCOMPARE(pasted[0]->State, ElementState::Normal);
    }

    void insertIntoMarkerOnlyOnAnEmptyBlock() {
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        Perform(f.root, SGM_STARTINSERT);
        Message move{WM_MOUSEMOVE, 0, QPoint(30, 10), 0};
        Perform(block, move);
        QCOMPARE(block->State, ElementState::InsertInto);
        RecordingSurface s;
        s.clip = block->ClientRect();
        block->DrawInsertMark(s, ElementState::InsertInto);
        // The mark is an inversion of the whole block.
        QCOMPARE(s.log,
                 QStringList{
                     QStringLiteral("invert 0,0 %1x%2").arg(block->Width()).arg(block->Height())});
        Append(block, new TestElement(block));
        // The same mouse position no longer marks the block once it has a child: only an empty
        // block is itself a place to insert into.
        Perform(block, move);
        QCOMPARE(block->State, ElementState::Neutral);
    }

    void removingAndCuttingChildren() {
        ListClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        QList<OT_STGRELEM*> es;
        for (int i = 0; i < 3; ++i) {
            es.append(new TestElement(block));
            Append(block, es.last());
        }
        // A QPointer turns null when its object is destroyed, which shows that Delete frees the
        // element and does not merely unlink it.
        QPointer<QObject> deleted = es[0];
        Perform(block, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(es[0]));
        QVERIFY(deleted.isNull());
        Perform(block, SGM_REMOVECHILD, RemoveCode::Cut, ObjectRef(es[2]));
        // Cut unlinks as well but passes the living element to the clipboard.
        QCOMPARE(clipboard.cut, QList<OT_STGRELEM*>{es[2]});
        QCOMPARE(block->Children(), QList<OT_STGRELEM*>{es[1]});
        // An element that is not a child changes nothing.
        auto* stranger = new TestElement(nullptr);
        Perform(block, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(stranger));
        QCOMPARE(block->Children(), QList<OT_STGRELEM*>{es[1]});
        // The block left the stranger alive despite the Delete code, so the test still has to free
        // it, and likewise the element that was cut.
        delete stranger;
        delete es[2];
    }

    void chainStaysWholeThroughAppendsAndRemovals_data() {
        // A script of steps: "x" appends a new element x, "-x" removes x, "~x" cuts it to the
        // clipboard, "+x" links a new x at the end directly (as reading does), "/" clears.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("chain");
        QTest::newRow("appends") << QStringLiteral("a b c") << QStringLiteral("a b c");
        // If the block kept hold of the removed b as its end, c would be hung on a dead element
        // and lost from the chain.
        QTest::newRow("append after removing the last")
            << QStringLiteral("a b -b c") << QStringLiteral("a c");
        QTest::newRow("append after cutting the last")
            << QStringLiteral("a b ~b c") << QStringLiteral("a c");
        // The direct link goes past the block's own append, so the next append has to find x as
        // the new end; otherwise c would take the place of x behind b.
        QTest::newRow("append after a direct link")
            << QStringLiteral("a b +x c") << QStringLiteral("a b x c");
        QTest::newRow("append after clearing")
            << QStringLiteral("a b / c d") << QStringLiteral("c d");
        QTest::newRow("removals in chain order")
            << QStringLiteral("a b c d e -a -b -c") << QStringLiteral("d e");
        QTest::newRow("cuts in chain order")
            << QStringLiteral("a b c d e ~b ~c ~d") << QStringLiteral("a e");
        QTest::newRow("removals backwards")
            << QStringLiteral("a b c d -d -c -b") << QStringLiteral("a");
        QTest::newRow("removal before the last one")
            << QStringLiteral("a b c d e -c -d -b -a") << QStringLiteral("e");
        QTest::newRow("remove, append, remove")
            << QStringLiteral("a b c -b d -c -d e") << QStringLiteral("a e");
    }

    void chainStaysWholeThroughAppendsAndRemovals() {
        QFETCH(QString, script);
        QFETCH(QString, chain);
        ListClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        // Guarded pointers, because a script may destroy an element while its name stays in the
        // map.
        QMap<QString, QPointer<OT_STGRELEM>> made;
        // The new element already has the block as its owner but is not in the chain; the step
        // that asked for it links it in.
        auto create = [&](const QString& name) {
            auto* e = new TestElement(block);
            e->setObjectName(name);
            made[name] = e;
            return e;
        };
        for (const QString& step : script.split(QLatin1Char(' '))) {
            // The name without the sign. A plain append has no sign and uses the whole step below.
            const QString name = step.mid(1);
            if (step == QStringLiteral("/")) {
                block->Clear();
            } else if (step.startsWith(QLatin1Char('-'))) {
                Perform(block, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(made[name].data()));
            } else if (step.startsWith(QLatin1Char('~'))) {
                Perform(block, SGM_REMOVECHILD, RemoveCode::Cut, ObjectRef(made[name].data()));
            } else if (step.startsWith(QLatin1Char('+'))) {
                // The block is the head of its own chain, its Next being the first child, so this
                // walk also works for an empty block.
                OT_STGRELEM* last = block;
                while (last->Next) last = last->Next;
                last->Next = create(name);
            } else {
                Append(block, create(step));
            }
        }
        QStringList names;
        for (OT_STGRELEM* e : block->Children()) names << e->objectName();
        QCOMPARE(names.join(QLatin1Char(' ')), chain);
        // Compares the two ways a block holds its children, ownership and the chain.
        QCOMPARE(block->ChildElements().size(), names.size());  // none owned outside the chain
        qDeleteAll(clipboard.cut);
    }

    void removalsOfACutLayTheBlockOutAfterwards() {
        ListClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        QList<TestElement*> es;
        for (int i = 0; i < 5; ++i) {
            es.append(new TestElement(block, 20));
            Append(block, es.last());
        }
        block->SetElementBounds(0, 0, 80, 120);
        // A row and its line take 21, so the fifth row starts at 4 x 21 = 84.
        QCOMPARE(es[4]->Top(), 84);
        // Twice: a block that laid out once lays out again after the next cut.
        for (const QList<int>& cut : {QList<int>{0, 1}, QList<int>{2}}) {
            // The numbers index es, the elements as created, not the children that are left. After
            // the first round es[2] is the first child.
            for (int i : cut) es[i]->SetState(ElementState::Selected);
            // The cut is sent from the root and reaches the selected elements through the chain;
            // their removal and the new layout are complete only after the flush.
            f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Cut), 0);
            FlushPostQueue();
            const QList<OT_STGRELEM*> rest = block->Children();
            for (int i = 0; i < rest.size(); ++i) QCOMPARE(rest[i]->Top(), 21 * i);
            // The last row takes up the space that was freed: with three rows left it starts at 42
            // and is 78 high, with two at 21 and 99 high.
            QCOMPARE(rest.last()->Height(), 120 - rest.last()->Top());
        }
        QCOMPARE(block->Children().size(), 2);
        qDeleteAll(clipboard.cut);
    }

    void deletingASelectedBlockEmptiesIt() {
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        for (int i = 0; i < 2; ++i) Append(block, new TestElement(block));
        block->SetState(ElementState::Selected);
        f.root->ForwardToChain(SGM_EDITSEL, WParam(EditSel::Delete), 0);
        FlushPostQueue();
        QVERIFY(block->Children().isEmpty());
        QVERIFY(block->ChildElements().isEmpty());
        // Deleting stops at the children: the root's block is the base of the diagram and must
        // remain the same object.
        QVERIFY(f.root->Block == block);
    }

    // Rows of a long block changed one layout after another, one inside a compound among them:
    // every row stands where a layout of everything anew places it.
    void rowsChangedInTurnStandAsAFreshLayoutPlacesThem_data() {
        // The inner lists are the steps, each followed by one layout. A number is a row of the
        // outer block and -1 the first row inside the compound.
        QTest::addColumn<QList<QList<int>>>("steps");  // the rows changed before each layout
        QTest::addColumn<QString>("change");
        const QList<QPair<const char*, QList<QList<int>>>> orders = {
            {"one row", {{40}}},
            {"a later row, then an earlier one", {{60}, {10}}},
            {"an earlier row, then a later one", {{10}, {60}}},
            {"two rows before one layout", {{60, 10}}},
            {"the first and the last", {{0, 78}, {78}, {0}}},
            {"inside the compound, then above it", {{-1}, {20}, {-1}}},
        };
        for (const auto& [name, steps] : orders) {
            // Six orders times five kinds of change make 30 rows.
            for (const char* change :
                 {"grown", "shrunk", "inserted behind", "two pasted behind", "removed"}) {
                const QByteArray row = QByteArray(name) + ", " + change;
                QTest::newRow(row.constData()) << steps << QString::fromLatin1(change);
            }
        }
    }
    void rowsChangedInTurnStandAsAFreshLayoutPlacesThem() {
        QFETCH(QList<QList<int>>, steps);
        QFETCH(QString, change);
        ListClipboard clipboard;
        SetTheClipboard(&clipboard);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        TestCompound* compound = nullptr;
        for (int i = 0; i < 80; ++i) {
            // The compound stands at row 30, between the places changed in the outer block, so its
            // own position shifts when a row above it changes.
            if (i == 30) {
                compound = new TestCompound(block);
                block->AppendChild(compound);
                for (int j = 0; j < 3; ++j) {
                    auto* inner = new TestElement(compound->Body, 24);
                    compound->Body->AppendChild(inner);
                }
            } else {
                // Heights repeat as 20, 29 and 38, so a row placed by its neighbour's height would
                // show.
                block->AppendChild(new TestElement(block, 20 + 9 * (i % 3)));
            }
        }
        FlushPostQueue();
        // The changes have to meet a diagram that is already laid out; otherwise the first layout
        // would compute everything anyway and the comparison would prove little.
        f.root->LayoutRoot();
        for (const QList<int>& step : steps) {
            // Taken once per step, so that with two changes in a step both numbers mean rows as
            // they stood before it. Removing row 60 does not alter what 10 refers to.
            const QList<OT_STGRELEM*> rows = block->Children();
            for (int at : step) {
                OT_STGRGRP* in = at < 0 ? compound->Body : block;
                // Past the end: the last.
                OT_STGRELEM* row = at < 0 ? compound->Body->First()
                                          : rows[std::min<qsizetype>(at, rows.size() - 1)];
                // Null for a row that is no TestElement, which then keeps its height.
                auto* plain = dynamic_cast<TestElement*>(row);
                if (change == QLatin1String("grown") && plain) {
                    plain->SetMinHeight(plain->MinHeight(row->Width()) + 17);
                } else if (change == QLatin1String("shrunk") && plain) {
                    plain->SetMinHeight(11);
                } else if (change.endsWith(QLatin1String("behind"))) {
                    // The new rows are 27 and 31 high, unlike any row there at the start, so a
                    // wrong order of the two would shift what follows.
                    clipboard.list.append(new TestElement(nullptr, 27));
                    if (change.startsWith(QLatin1String("two")))
                        clipboard.list.append(new TestElement(nullptr, 31));
                    Send(in, SGM_INSERTHERE, InsertWhere::After, ObjectRef(row));
                } else if (change == QLatin1String("removed") && row != compound) {
                    Perform(in, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(row));
                }
            }
            FlushPostQueue();
            f.root->LayoutRoot();
        }
        // Walks the tree breadth first and records two things for each element: its bounds and the
        // position of its graphics item. The position is wrapped in a 1 x 1 rectangle so that both
        // fit one list. Comparing both also catches an item that was not moved along with its
        // bounds.
        auto places = [&] {
            QList<QRect> out;
            QList<OT_STGROBJ*> todo{f.root};
            while (!todo.isEmpty()) {
                OT_STGROBJ* e = todo.takeFirst();
                out << e->BoundsRect() << QRect(e->pos().toPoint(), QSize(1, 1));
                todo << e->ChildElements();
            }
            return out;
        };
        // The result of the step-by-step layouts is kept before everything is marked as changed
        // and laid out again. The second result is the reference; the tree is the same both times,
        // so the two lists match entry by entry.
        const QList<QRect> kept = places();
        f.root->LayoutChangedEverywhere();
        f.root->LayoutRoot();
        QCOMPARE(kept, places());
    }

    void blockColourFollowsTheSettings() {
        DiagramFixture f;
        DiagramSettings s;
        s.Transparent = false;
        s.Hintergrund = Rgb(1, 2, 3);
        f.root->ApplySettings(s);
        QCOMPARE(f.root->Block->Color(), Rgb(1, 2, 3));
        auto* e = new TestElement(f.root->Block);
        Append(f.root->Block, e);
        QCOMPARE(e->Color(), Rgb(1, 2, 3));  // unselected elements show their block's colour
        s.Transparent = true;
        f.root->ApplySettings(s);
        // A transparent diagram shows white, even though the background colour is still set.
        QCOMPARE(f.root->Block->Color(), clWhite);
    }

    void drawToDrawsTheWholeChain() {
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        for (int h : {20, 20}) Append(block, new TestElement(block, h));
        block->SetElementBounds(21, 20, 80, 41);
        RecordingSurface s;
        block->DrawTo(s, QPoint(100, 200));
        // The offset and the block's own place add up: x runs from 100 + 21 - 1 = 120 to 100 + 21
        // + 80 = 201, and y is 200 + 20 + 20 = 240. The two rows and the line between them fill
        // the height of 41 exactly.
        QCOMPARE(s.Lines(), QStringList{QStringLiteral("line 120,240 201,240")});
    }
};

QTEST_MAIN(TestBlock)
#include "tst_block.moc"
