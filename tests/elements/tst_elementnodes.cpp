/*
 * Turns one sample diagram from live elements into a DiagramTree and compares the nodes with the
 * elements they were made from. ElementNodes::Tree fills the origins map in the same call, with
 * the addresses of the new nodes as keys, so the tree has to outlive every lookup. A node found
 * through an ElementPath is looked up in that map too, which ties path addressing to the elements.
 */
#include <QTest>

#include "elements/elementnodes.h"
#include "language/elementpath.h"
#include "support/smalldiagram.h"

using namespace kp;
using namespace kp::test;

/// The window's diagram as plain nodes: every kind, its texts and blocks, and the element
/// each node came from.
class TestElementNodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }

    void nodesFollowTheElements() {
        SmallDiagram d;
        ElementNodes::Origins origins;
        const DiagramTree tree = ElementNodes::Tree(*d.root, &origins);
        QCOMPARE(tree.Title(), QStringLiteral("Sortieren"));
        QCOMPARE(tree.frameWidth, d.root->FrameWidth);
        // QCOMPARE leaves the test on a mismatch, so the indexing below stays in range.
        QCOMPARE(tree.block.size(), size_t(5));
        const std::vector<NodeKind> kinds = {NodeKind::Statement, NodeKind::WhileLoop,
                                             NodeKind::TwoWayBranch, NodeKind::MultiWayBranch,
                                             NodeKind::RepeatLoop};
        for (size_t i = 0; i < kinds.size(); ++i) QCOMPARE(tree.block[i]->kind, kinds[i]);
        const DiagramNode& loop = *tree.block[1];
        QCOMPARE(loop.Text(), QStringLiteral("solange i < n"));
        QCOMPARE(loop.body.size(), size_t(2));
        QCOMPARE(loop.body[1]->kind, NodeKind::Subroutine);
        QCOMPARE(loop.body[1]->Text(), QStringLiteral("Tausche"));
        const DiagramNode& branch = *tree.block[2];
        QCOMPARE(branch.yes.size(), size_t(1));
        // A side without elements is an empty list, not a placeholder node.
        QCOMPARE(branch.no.size(), size_t(0));
        const DiagramNode& cases = *tree.block[3];
        QCOMPARE(cases.branches.size(), size_t(d.m->Branches().size()));
        QCOMPARE(cases.branches[0]->kind, NodeKind::CaseBranch);
        QCOMPARE(cases.branches[0]->Text(), QStringLiteral("1"));

        // Each node leads back to its element, also through a path.
        QCOMPARE(origins.value(tree.block[0].get()), static_cast<OT_STGROBJ*>(d.a));
        QCOMPARE(origins.value(loop.body[1].get()), static_cast<OT_STGROBJ*>(d.c));
        QCOMPARE(origins.value(branch.yes[0].get()), static_cast<OT_STGROBJ*>(d.d));
        QCOMPARE(origins.value(cases.branches[0].get()),
                 static_cast<OT_STGROBJ*>(d.m->Branches().first()));
        lang::ElementPath path;
        // In a step the second number is an index from 0: 2 picks the branch in the top block,
        // then 0 picks the first element of its first list, the yes side. The spoken path counts
        // from 1, hence "Verzweigung 3" and "Anweisung 1".
        path.steps = {{0, 2}, {0, 0}};
        QCOMPARE(origins.value(path.Resolve(tree)), static_cast<OT_STGROBJ*>(d.d));
        QCOMPARE(path.Text(tree), QString::fromUtf8("Verzweigung 3 › Ja-Zweig › Anweisung 1"));
    }
};

QTEST_MAIN(TestElementNodes)
#include "tst_elementnodes.moc"
