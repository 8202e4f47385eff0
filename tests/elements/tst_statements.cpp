/*
 * Puts the statement classes OT_STGRSEQ and OT_STGRSUB through creation by name, layout, drawing
 * and record storage. Each test builds its own diagram fixture and adds elements to the root
 * block, so no element state passes from one test to the next; what they share is the class
 * registration done once at the start. Where text size matters, the measure is replaced by a fixed
 * one, which makes the expected widths and heights plain arithmetic.
 */
#include <QBuffer>
#include <QTest>

#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/statements.h"
#include "support/recorddata.h"
#include "support/recordingsurface.h"
#include "support/testsupport.h"
#include "texts/textmeasure.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Creation and appending are two steps: the block is passed as owner, then takes the element as a
// child. The result is null, and nothing is appended, when the name yields no element or one that
// is not an OT_STGRSEQ.
OT_STGRSEQ* AddElement(OT_STGRGRP* block, const QByteArray& className) {
    auto* e = qobject_cast<OT_STGRSEQ*>(CreateElementByName(className, block, 0, 0, 100, 20));
    if (e) block->AppendChild(e);
    return e;
}

void UseFixedMetrics(OT_STGROBJ* e) {
    e->TextWindow->SetMeasure(std::make_shared<FixedMeasure>(8, 14));
}

}  // namespace

class TestStatements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test; CreateElementByName finds its classes through this
    // registration.
    void initTestCase() { RegisterStandardElements(); }
    void newElement_data();
    void newElement();
    void registeredByName_data();
    void registeredByName();
    void textWindowFillsTheElement();
    void subroutineBars();
    void minimalSizeFollowsTheText();
    void tallerTextMovesTheSiblingsBelow();
    void recordIsTheText_data();
    void recordIsTheText();
};

void TestStatements::newElement_data() {
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("sideMargin");
    // The subroutine's wider margin keeps the text off its bars: with width 100, a margin of 5
    // leaves columns 0..4 and 95..99 free, and the bars stand in columns 2 and 97.
    QTest::newRow("statement") << QByteArray("OT_STGRSEQ") << QByteArray("Anweisung") << 2;
    QTest::newRow("subroutine") << QByteArray("OT_STGRSUB") << QByteArray("Subroutine") << 5;
}

void TestStatements::newElement() {
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, text);
    QFETCH(int, sideMargin);
    test::DiagramFixture f;
    OT_STGRSEQ* e = AddElement(f.root->Block, className);
    QVERIFY(e);
    QCOMPARE(e->ClassName(), className);
    QCOMPARE(e->TextWindow->GetText(), text);
    QCOMPARE(e->TextWindow->TopMargin, 2);
    QCOMPARE(e->TextWindow->MinTopMargin, 2);
    QCOMPARE(e->TextWindow->BottomMargin, 2);
    QCOMPARE(e->TextWindow->SideMargin, sideMargin);
    // CreateAt takes position and width; the height is 20 until the first layout.
    QCOMPARE(e->BoundsRect(), QRect(0, 0, 100, 20));
    QCOMPARE(e->Root, f.root);
    // The text shows the margins in the minimal width.
    UseFixedMetrics(e);
    // "Anweisung" has 9 characters, so 8 * 9 + 2 * 2 = 76; "Subroutine" has 10, so 8 * 10 + 2 * 5
    // = 90.
    QCOMPARE(e->MinWidth(), 8 * int(text.size()) + 2 * sideMargin);
}

// An empty className means that the name must create nothing. The two rows in other letter cases
// show that the lookup ignores case while ClassName() still gives the registered spelling.
void TestStatements::registeredByName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("statement") << QByteArray("OT_STGRSEQ") << QByteArray("OT_STGRSEQ");
    QTest::newRow("subroutine") << QByteArray("OT_STGRSUB") << QByteArray("OT_STGRSUB");
    QTest::newRow("lower case") << QByteArray("ot_stgrseq") << QByteArray("OT_STGRSEQ");
    QTest::newRow("mixed case") << QByteArray("Ot_StgrSub") << QByteArray("OT_STGRSUB");
    QTest::newRow("base class") << QByteArray("OT_STGRRTXT") << QByteArray();
    QTest::newRow("block end") << QByteArray("GRPEND") << QByteArray();
}

void TestStatements::registeredByName() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, className);
    test::DiagramFixture f;
    OT_STGRELEM* e = CreateElementByName(name, f.root->Block, 0, 0, 100, 20);
    QCOMPARE(e ? e->ClassName() : QByteArray(), className);
    // A subroutine is a statement to every test of the statement class.
    if (e) QVERIFY(qobject_cast<OT_STGRSEQ*>(e));
    // The element was never appended to the block, so the test deletes it itself; in the rows that
    // create nothing, e is null and delete does nothing.
    delete e;
}

// The window's bounds are relative to the element, so the offset 3, 4 must not show up in them.
// The second, smaller size proves that the window follows when shrinking as well as when growing.
void TestStatements::textWindowFillsTheElement() {
    test::DiagramFixture f;
    OT_STGRSEQ* e = AddElement(f.root->Block, "OT_STGRSUB");
    e->SetElementBounds(3, 4, 130, 57);
    QCOMPARE(e->TextWindow->BoundsRect(), QRect(0, 0, 130, 57));
    e->SetElementBounds(0, 0, 90, 21);
    QCOMPARE(e->TextWindow->BoundsRect(), QRect(0, 0, 90, 21));
}

void TestStatements::subroutineBars() {
    test::DiagramFixture f;
    OT_STGRSEQ* e = AddElement(f.root->Block, "OT_STGRSUB");
    e->SetElementBounds(0, 0, 100, 30);
    test::RecordingSurface surface;
    // The origin 10, 10 shifts the whole drawing: the bars land at x = 10 + 2 = 12 and 10 + 97 =
    // 107, and run from y = 10 - 1 = 9 to 10 + 30 = 40, with row 39 the last one painted.
    e->DrawShape(surface, QPoint(10, 10));
    // Columns 2 and W - 3, from the block's separator row above the element to its bottom edge
    // (a line stops one pixel short of its end).
    QCOMPARE(surface.log,
             QStringList({QStringLiteral("line 12,9 12,40"), QStringLiteral("line 107,9 107,40")}));

    // A statement draws nothing of its own; the block and the owner draw its outline.
    OT_STGRSEQ* s = AddElement(f.root->Block, "OT_STGRSEQ");
    s->SetElementBounds(0, 0, 100, 30);
    test::RecordingSurface plain;
    s->DrawShape(plain, QPoint(10, 10));
    QVERIFY(plain.log.isEmpty());
}

void TestStatements::minimalSizeFollowsTheText() {
    test::DiagramFixture f;
    OT_STGRSEQ* e = AddElement(f.root->Block, "OT_STGRSEQ");
    UseFixedMetrics(e);
    e->TextWindow->SetText("eins");
    // "eins" is 32 wide and fits into 200, so this is the height of a single line and the base for
    // the comparisons below.
    const int one = e->MinHeight(200);
    QCOMPARE(one, e->TextWindow->HeightForWidth(200));
    // The pair \r\n counts as one line break: two lines add 14 once, three lines add it twice.
    e->TextWindow->SetText("eins\r\nzwei");
    QCOMPARE(e->MinHeight(200), one + 14);
    e->TextWindow->SetText("eins\r\nzwei\r\ndrei");
    QCOMPARE(e->MinHeight(200), one + 28);
    // A narrow element breaks the words onto lines of their own.
    e->TextWindow->SetText("eins zwei drei");
    QCOMPARE(e->MinHeight(200), one);
    // Three lines here mean that the minimal width is too small for two words side by side, which
    // would need 9 * 8 + 2 * 2 = 76. At 200 the whole text, 14 * 8 + 4 = 116, stays on one line.
    QCOMPARE(e->MinHeight(e->MinWidth()), one + 28);
}

void TestStatements::tallerTextMovesTheSiblingsBelow() {
    test::DiagramFixture f;
    OT_STGRSEQ* first = AddElement(f.root->Block, "OT_STGRSEQ");
    OT_STGRSEQ* second = AddElement(f.root->Block, "OT_STGRSUB");
    // Both elements get the fixed measure before the first layout, so that the two layouts differ
    // by the added line alone.
    UseFixedMetrics(first);
    UseFixedMetrics(second);
    f.root->LayoutRoot();
    const int top = second->Top();
    // One pixel row separates neighbours in a block, hence the + 1.
    QCOMPARE(top, first->Height() + 1);
    first->TextWindow->SetText("eins\r\nzwei");
    f.root->LayoutRoot();
    QCOMPARE(second->Top(), top + 14);
    // The first element gets exactly the height its text needs and none of the block's spare
    // height.
    QCOMPARE(first->Height(), first->MinHeight(first->Width()));
}

void TestStatements::recordIsTheText_data() {
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("statement") << QByteArray("OT_STGRSEQ") << QByteArray("x := x + 1");
    // The text is held as single bytes, \xF6 being one of them, so size() is both the character
    // count and the stored length. The escape ends before the "s", which is not a hex digit.
    QTest::newRow("subroutine") << QByteArray("OT_STGRSUB") << QByteArray("Drucke(L\xF6sung)");
    // A new element starts with a default text, so this row also proves that reading an empty
    // record clears it.
    QTest::newRow("empty text") << QByteArray("OT_STGRSEQ") << QByteArray();
}

void TestStatements::recordIsTheText() {
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, text);
    test::DiagramFixture f;
    OT_STGRSEQ* e = AddElement(f.root->Block, className);
    e->TextWindow->SetText(text);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        ValueWriter writer(&buffer);
        test::WriteRecordData(writer, e);
    }
    // The record is the byte 6, one length byte and the text itself: "x := x + 1" gives 6, 10 and
    // then its ten characters, the empty text just 6 and 0. The writer's scope has ended by now,
    // so the buffer is compared only after the writer is gone.
    QCOMPARE(buffer.data(), QByteArray("\x06") + char(text.size()) + text);
    OT_STGRSEQ* copy = AddElement(f.root->Block, className);
    // Writing left the position at the end of the buffer; without going back the reader would find
    // no data.
    buffer.seek(0);
    {
        ValueReader reader(&buffer);
        test::ReadRecordData(reader, copy);
    }
    QCOMPARE(copy->TextWindow->GetText(), text);
    // The reader must consume the record to its last byte, since leftover bytes would be taken for
    // the start of whatever follows.
    QCOMPARE(buffer.pos(), buffer.size());
}

QTEST_MAIN(TestStatements)
#include "tst_statements.moc"
