/*
 * Checks the chains in which containers hold their elements, and the records written from them.
 * Blocks and multi-way branches are changed through ElementChain or through messages to the
 * container, and the order is then read back as texts or branch lists. Two tests free an element
 * that a container remembers as a starting point for its walks, then append and remove again. The
 * last test follows the changed marks: a recording clears them, an edit sets them up to the root,
 * and the next recording builds on the previous bytes and number.
 */
#include <QTest>

#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/elementchain.h"
#include "elements/elementrecord.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

// The statement gets its owner here but stands in no chain until it is linked; until then the test
// is responsible for it.
OT_STGRSEQ* Statement(ControlItem* owner, const char* text) {
    auto* e = new OT_STGRSEQ(owner, 0, 0, 100, 20);
    e->TextWindow->SetText(QByteArray(text));
    return e;
}

// Follows the Next links from the head and joins the texts with blanks. Nested chains are not
// entered: a loop contributes its own text, and an empty container gives an empty result.
QByteArray Texts(OT_STGRELEM* container) {
    QByteArray out;
    for (OT_STGRELEM* e = ElementChain::Head(container); e; e = e->Next) {
        if (!out.isEmpty()) out += ' ';
        out += e->TextWindow->GetText();
    }
    return out;
}

/// Records the diagram as the undo history does, so that every element is unmarked.
QByteArray Record(OT_STGRBASE* root, const QByteArray& before = {}, quint64 recording = 0) {
    QByteArray out;
    ElementRecord::WriteRoot(root, before, recording, recording + 1, out);
    return out;
}

}  // namespace

class TestElementChain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Linking makes the container the owner and item parent; unlinking keeps the owner.
    void linkingKeepsTheOwnerInStep() {
        DiagramFixture f;
        OT_STGRGRP* top = f.root->Block;
        auto* loop = new OT_STGRWHILE(top, 0, 0, 100, 20);
        ElementChain::Append(top, loop);
        OT_STGRSEQ* a = Statement(top, "a");
        OT_STGRSEQ* b = Statement(top, "b");
        // Naming the container as predecessor means the head of the chain. The chain goes from the
        // loop alone to "a, loop" and then to "a, b, loop"; "Bedingung" is the text a new while
        // loop starts with.
        ElementChain::LinkBehind(top, top, a);
        ElementChain::LinkBehind(top, a, b);
        QCOMPARE(Texts(top), QByteArray("a b Bedingung"));
        ElementChain::Unlink(top, b);
        QCOMPARE(Texts(top), QByteArray("a Bedingung"));
        // The Next link is cleared, so the element does not lead back into the chain it left,
        // while its owner stays until it is linked elsewhere.
        QCOMPARE(b->Next, nullptr);
        QCOMPARE(b->Owner(), top);
        ElementChain::Append(loop->Body, b);
        QCOMPARE(b->Owner(), loop->Body);
        QCOMPARE(b->parentItem(), loop->Body);
        QCOMPARE(Texts(loop->Body), QByteArray("b"));
        // Unlinking from a chain in which the element does not stand is refused with false and
        // changes nothing.
        QVERIFY(!ElementChain::Unlink(top, b));
        ElementChain::Relink(top, {loop, a});
        QCOMPARE(Texts(top), QByteArray("Bedingung a"));
        // LinkBefore answers with the container itself for the first element. This is the same
        // convention LinkBehind takes, so its result can be used as a predecessor.
        QCOMPARE(ElementChain::LinkBefore(top, a), loop);
        QCOMPARE(ElementChain::LinkBefore(top, loop), top);
        QCOMPARE(ElementChain::Last(top), a);
    }

    void caseBranchesAreAChainOfTheirMultiWayBranch() {
        DiagramFixture f;
        auto* multi = new OT_STGRCASE(f.root->Block, 0, 0, 300, 60);
        ElementChain::Append(f.root->Block, multi);
        QVERIFY(ElementChain::IsContainer(multi));
        QCOMPARE(multi->Branches().size(), 3);
        OT_STGRTAG* first = multi->FirstBranch;
        ElementChain::Unlink(multi, first);
        QCOMPARE(multi->Branches().size(), 2);
        ElementChain::Append(multi, first);
        QCOMPARE(multi->Branches().last(), first);
        // The range excludes its start and includes its end. Starting at the container, it takes
        // out the two branches ahead of `first`, which the append had moved to the end.
        ElementChain::UnlinkRange(multi, multi, multi->Branches()[1]);
        QCOMPARE(multi->Branches(), QList<OT_STGRTAG*>{first});
    }

    // A block's walks start at the element appended or removed behind last. However that
    // element leaves the chain and is freed, the next append and removal still find their
    // places (a hint left to a freed element is a use after free, which the sanitizer build
    // reports).
    void theWalkHintsLeaveWithTheirElement_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("unlinked") << QStringLiteral("unlink") << QByteArray("a b");
        QTest::newRow("unlinked with the one before") << QStringLiteral("range") << QByteArray("a");
        QTest::newRow("left out of a new order") << QStringLiteral("relink") << QByteArray("b a");
        QTest::newRow("the chain emptied") << QStringLiteral("detach") << QByteArray("");
        QTest::newRow("deleted by its block") << QStringLiteral("delete") << QByteArray("a b");
        QTest::newRow("cut by its block") << QStringLiteral("cut") << QByteArray("a b");
    }
    // Sets the hints, takes `c` out in the way the row names, frees it, and then appends and
    // removes once more. The texts alone could still look right with a stale hint, so it is the
    // steps after the freeing that matter.
    void theWalkHintsLeaveWithTheirElement() {
        QFETCH(QString, way);
        QFETCH(QByteArray, left);
        DiagramFixture f;
        OT_STGRGRP* top = f.root->Block;
        QList<OT_STGRELEM*> made;
        for (const char* text : {"a", "b", "c"}) {
            made << Statement(top, text);
            top->AppendChild(made.last());
        }
        OT_STGRELEM* a = made[0];
        OT_STGRELEM* b = made[1];
        OT_STGRELEM* c = made[2];
        // The removal of `b` leaves a hint to `a`, the appends one to `c`.
        Perform(top, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(b));
        // The block has freed the old `b`, so the variable has to be given a new statement before
        // it is used again.
        b = Statement(top, "b");
        ElementChain::LinkBehind(top, a, b);
        QCOMPARE(Texts(top), QByteArray("a b c"));

        // Lists what the test itself has to free. It is emptied for the two ways that go through
        // the block, because deleting `c` here as well would free it twice.
        QList<OT_STGRELEM*> freed{c};
        if (way == QLatin1String("unlink")) {
            QVERIFY(ElementChain::Unlink(top, c));
        } else if (way == QLatin1String("range")) {
            ElementChain::UnlinkRange(top, a, c);
            freed << b;
        } else if (way == QLatin1String("relink")) {
            ElementChain::Relink(top, {b, a});
        } else if (way == QLatin1String("detach")) {
            ElementChain::Detach(top);
            freed = {a, b, c};
        } else {
            freed.clear();
            const RemoveCode code =
                way == QLatin1String("cut") ? RemoveCode::Cut : RemoveCode::Delete;
            // The block frees it, or the clipboard takes it.
            Perform(top, SGM_REMOVECHILD, code, ObjectRef(c));
        }
        QCOMPARE(Texts(top), left);
        qDeleteAll(freed);

        OT_STGRSEQ* d = Statement(top, "d");
        top->AppendChild(d);
        QCOMPARE(Texts(top), left.isEmpty() ? QByteArray("d") : left + " d");
        QCOMPARE(ElementChain::Last(top), d);
        // In the emptied chain `d` is the first element and there is nothing more to remove.
        // Otherwise the second element goes: "a b d" becomes "a d", and the last element's
        // predecessor is `a`; "a d" becomes "a", whose predecessor is the container.
        if (OT_STGRELEM* first = top->First(); first != d) {
            Perform(top, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(first->Next));
            QCOMPARE(ElementChain::LinkBefore(top, ElementChain::Last(top)),
                     first->Next ? first : static_cast<OT_STGRELEM*>(top));
        }
    }

    void aMultiWayBranchsAppendHintLeavesWithItsBranch_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("unlinked") << QStringLiteral("unlink");
        QTest::newRow("unlinked with the one before") << QStringLiteral("range");
        QTest::newRow("the chain emptied") << QStringLiteral("detach");
        QTest::newRow("deleted by its branch") << QStringLiteral("delete");
    }
    // The same rule for AppendBranch: after the remembered third branch is freed, a new branch
    // must still find the end of the chain.
    void aMultiWayBranchsAppendHintLeavesWithItsBranch() {
        QFETCH(QString, way);
        DiagramFixture f;
        auto* multi = new OT_STGRCASE(f.root->Block, 0, 0, 300, 60);
        ElementChain::Append(f.root->Block, multi);
        // The constructor appended three branches: the hint stands at the third.
        QList<OT_STGRTAG*> branches = multi->Branches();
        QCOMPARE(branches.size(), 3);
        QList<OT_STGRTAG*> freed{branches[2]};
        if (way == QLatin1String("unlink")) {
            QVERIFY(ElementChain::Unlink(multi, branches[2]));
        } else if (way == QLatin1String("range")) {
            // The first branch is the excluded start, so the second and third leave the chain and
            // both have to be freed by the test.
            ElementChain::UnlinkRange(multi, branches[0], branches[2]);
            freed << branches[1];
        } else if (way == QLatin1String("detach")) {
            ElementChain::Detach(multi);
            freed = branches;
        } else {
            freed.clear();
            Perform(multi, SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(branches[2]));
        }
        qDeleteAll(freed);
        auto* added = new OT_STGRTAG(multi, 0, 0, 100, 60);
        multi->AppendBranch(added);
        QCOMPARE(multi->Branches().last(), added);
        QCOMPARE(ElementChain::Last(multi), added);
    }

    // A change marks its element and every element around it, and nothing beside them.
    void aChangeMarksItsRecordUpToTheRoot() {
        DiagramFixture f;
        OT_STGRGRP* top = f.root->Block;
        auto* loop = new OT_STGRWHILE(top, 0, 0, 100, 20);
        ElementChain::Append(top, loop);
        OT_STGRSEQ* inner = Statement(loop->Body, "innen");
        ElementChain::Append(loop->Body, inner);
        OT_STGRSEQ* beside = Statement(top, "daneben");
        ElementChain::Append(top, beside);
        // Writing the record clears the changed marks, which gives the test a clean starting point
        // for the edit.
        const QByteArray first = Record(f.root);
        for (OT_STGROBJ* e : QList<OT_STGROBJ*>{f.root, top, loop, loop->Body, inner, beside})
            QVERIFY(!e->Place().changed);

        inner->TextWindow->SetText("anders");
        for (OT_STGROBJ* e : QList<OT_STGROBJ*>{f.root, top, loop, loop->Body, inner})
            QVERIFY(e->Place().changed);
        QVERIFY(!beside->Place().changed);
        // Writing again copies what was not marked and gives what a whole writing gives.
        const QByteArray second = Record(f.root, first, 1);
        QCOMPARE(second, ElementRecord::WriteWhole(f.root));
        QVERIFY(second.contains("anders"));

        // An element that left its chain has no place; linked elsewhere it is written anew.
        ElementChain::Unlink(top, beside);
        QVERIFY(beside->Place().changed);
        ElementChain::LinkBehind(loop->Body, loop->Body, beside);
        // The statement's old bytes belong to its place in the top block. Now it stands in the
        // loop's body, and both the place it left and the one it joined have to come out right.
        QCOMPARE(Record(f.root, second, 2), ElementRecord::WriteWhole(f.root));
    }
};

QTEST_MAIN(TestElementChain)
#include "tst_elementchain.moc"
