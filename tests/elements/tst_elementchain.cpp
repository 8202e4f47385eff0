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

OT_STGRSEQ* Statement(ControlItem* owner, const char* text) {
    auto* e = new OT_STGRSEQ(owner, 0, 0, 100, 20);
    e->TextWindow->SetText(QByteArray(text));
    return e;
}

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
        ElementChain::LinkBehind(top, top, a);
        ElementChain::LinkBehind(top, a, b);
        QCOMPARE(Texts(top), QByteArray("a b Bedingung"));
        ElementChain::Unlink(top, b);
        QCOMPARE(Texts(top), QByteArray("a Bedingung"));
        QCOMPARE(b->Next, nullptr);
        QCOMPARE(b->Owner(), top);
        ElementChain::Append(loop->Body, b);
        QCOMPARE(b->Owner(), loop->Body);
        QCOMPARE(b->parentItem(), loop->Body);
        QCOMPARE(Texts(loop->Body), QByteArray("b"));
        QVERIFY(!ElementChain::Unlink(top, b));
        ElementChain::Relink(top, {loop, a});
        QCOMPARE(Texts(top), QByteArray("Bedingung a"));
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
        ElementChain::UnlinkRange(multi, multi, multi->Branches()[1]);
        QCOMPARE(multi->Branches(), QList<OT_STGRTAG*>{first});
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
        QCOMPARE(Record(f.root, second, 2), ElementRecord::WriteWhole(f.root));
    }
};

QTEST_MAIN(TestElementChain)
#include "tst_elementchain.moc"
