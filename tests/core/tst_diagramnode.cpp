/*
 * Checks that a node's text is limited to 255 code page bytes, that a cloned tree shares no nodes
 * with its source, and that the number of blocks depends on the node kind. Qt Test runs each slot
 * once per row of the _data slot of the same name, so the names and types in QFETCH must match the
 * columns.
 */
#include <QTest>

#include "core/diagramtree.h"

using namespace kp;

class TestDiagramNode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textIsCutAtTheFileLimitInCodePageBytes_data();
    void textIsCutAtTheFileLimitInCodePageBytes();
    void cloneIsDeepAndEqual();
    void blocksFollowTheKind_data();
    void blocksFollowTheKind();
};

void TestDiagramNode::textIsCutAtTheFileLimitInCodePageBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("short text stays") << QStringLiteral("x := 1") << 6;
    // The limit counts code page bytes: 300 euro signs are cut to 255 characters, although each
    // would take three bytes in UTF-8.
    QTest::newRow("euro sign is one byte") << QString(300, QChar(0x20AC)) << 255;
    QTest::newRow("umlauts are one byte each") << QString(256, QChar(0xE4)) << 255;
}

void TestDiagramNode::textIsCutAtTheFileLimitInCodePageBytes() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    DiagramNode n(NodeKind::Statement);
    n.SetText(text);
    QCOMPARE(n.text.size(), bytes);
    QCOMPARE(n.Text(), text.left(bytes));
}

void TestDiagramNode::cloneIsDeepAndEqual() {
    DiagramTree tree;
    // Each node is filled before it is moved into its parent, because the local pointer must not
    // be used after the move.
    auto loop = MakeNode(NodeKind::WhileLoop, QStringLiteral("solange i < 3"));
    loop->barWidth = 33;
    auto branch = MakeNode(NodeKind::TwoWayBranch, QStringLiteral("i = 1?"));
    branch->splitRatio = 0.25;
    branch->no.push_back(MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe i")));
    loop->body.push_back(std::move(branch));
    tree.block.push_back(std::move(loop));

    DiagramTree copy = tree.Clone();
    QVERIFY(copy == tree);
    // The change is made at the deepest level, so a clone that shared inner nodes would alter the
    // source too.
    copy.block[0]->body[0]->no[0]->SetText(QStringLiteral("Ausgabe j"));
    QVERIFY(!(copy == tree));
    QCOMPARE(tree.block[0]->body[0]->no[0]->Text(), QStringLiteral("Ausgabe i"));
}

void TestDiagramNode::blocksFollowTheKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("blocks");
    QTest::newRow("statement") << int(NodeKind::Statement) << 0;
    QTest::newRow("subroutine") << int(NodeKind::Subroutine) << 0;
    QTest::newRow("while loop") << int(NodeKind::WhileLoop) << 1;
    QTest::newRow("repeat loop") << int(NodeKind::RepeatLoop) << 1;
    QTest::newRow("two-way branch") << int(NodeKind::TwoWayBranch) << 2;
    // Blocks() is empty here, while each case branch has one block of its own.
    QTest::newRow("multi-way branch holds branches, not blocks")
        << int(NodeKind::MultiWayBranch) << 0;
    QTest::newRow("case branch") << int(NodeKind::CaseBranch) << 1;
}

void TestDiagramNode::blocksFollowTheKind() {
    QFETCH(int, kind);
    QFETCH(int, blocks);
    const DiagramNode n{NodeKind(kind)};
    QCOMPARE(int(n.Blocks().size()), blocks);
}

QTEST_GUILESS_MAIN(TestDiagramNode)
#include "tst_diagramnode.moc"
