/*
 * Feeds hand-built byte records of the old file format to the reader and checks the elements that
 * result. Bytes are first read into plain nodes by OldFormatReader and then turned into elements,
 * which the three helpers below do for a root, a block and a single element. Many records end with
 * the word 4711 as a marker: reading it back proves that exactly the right number of bytes was
 * consumed. Damage is reported through ErrorFlag on the reader and not by an exception, so the
 * tests ask for the flag after reading.
 */
#include <QBuffer>
#include <QTest>

#include "core/diagramcodec.h"
#include "core/elementkinds.h"
#include "core/oldfilereader.h"
#include "core/oldformatreader.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/elementrecord.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "elements/widthhandle.h"
#include "platform/diagramfont.h"
#include "support/oldfilebytes.h"
#include "support/testsupport.h"
#include "texts/shapedtextwindows.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

// Keeps the bytes, the device and the reader together. The reader works on the address of the
// buffer, so the buffer is declared first and is therefore destroyed last.
struct Reading {
    QBuffer buffer;
    std::unique_ptr<OT_OLDFREADER> reader;
    explicit Reading(const QByteArray& bytes) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader = std::make_unique<OT_OLDFREADER>(&buffer);
    }
};

/// Reads an old root record into the fixture's diagram as opening an old file does: into
/// nodes, then the elements, the panel's size and the widths held inside it.
void ReadOldRoot(DiagramFixture& f, OT_OLDFREADER& reader) {
    DiagramDocument document;
    OldFormatReader::ReadRoot(reader, document);
    f.root->FromTree(document.tree);
    // A damaged file can hold a negative size, which becomes 0 here.
    f.panel->SetInnerWidth(std::max(document.oldWidth, 0));
    f.panel->SetInnerHeight(std::max(document.oldHeight, 0));
    // Needs the panel's width from the lines above, since a bar wider than the diagram is cut to
    // it, and has to come before the layout, which uses the widths.
    f.root->HoldReadWidths();
    f.root->LayoutChangedEverywhere();
}

// The stream must stand behind the block's own code word, at the five bytes before the count.
void ReadOldBlock(OT_STGRGRP* block, OT_OLDFREADER& reader) {
    NodeList nodes;
    OldFormatReader::ReadBlock(reader, nodes);
    block->FromNodes(nodes);
}

// The kind of node comes from the element passed in, not from the stream, so the record must start
// behind its code word. The result of KindOfClassName is used unchecked: the element's class has
// to be a known one.
void ReadOldElement(OT_STGRELEM* e, OT_OLDFREADER& reader) {
    DiagramNode node(KindOfClassName(e->ClassName())->kind);
    OldFormatReader::ReadElement(reader, node);
    e->FromNode(node);
}

}  // namespace

class TestOldFileReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first byte is the exponent, offset by 129; the last byte holds the sign in its top bit
    // and the highest bits of the fraction, with a leading 1 implied. So 80 gives 2^-1 = 0.5, and
    // 40 in the last byte adds half of that, 0.75. With 7f and the sign bit the value is -(2^-2) =
    // -0.25.
    void reals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("value");
        QTest::newRow("0.5") << QByteArray::fromHex("800000000000") << 0.5;
        QTest::newRow("1") << QByteArray::fromHex("810000000000") << 1.0;
        QTest::newRow("-0.25") << QByteArray::fromHex("7f0000000080") << -0.25;
        QTest::newRow("0.75") << QByteArray::fromHex("800000000040") << 0.75;
        QTest::newRow("exponent 0 is zero") << QByteArray::fromHex("00ffffffffff") << 0.0;
    }
    void reals() {
        QFETCH(QByteArray, bytes);
        QFETCH(double, value);
        QCOMPARE(DecodeReal48(reinterpret_cast<const unsigned char*>(bytes.constData())), value);
    }

    void longTextsKeep255BytesAndReadOn() {
        OldBytes b;
        b.Text(QByteArray(300, 'x')).Word(4711);
        Reading r(b.bytes);
        // The 45 bytes beyond the limit are dropped but still consumed. If they stayed in the
        // stream, the next word would be made of two of them and not be 4711.
        QCOMPARE(r.reader->ReadText(), QByteArray(255, 'x'));
        QCOMPARE(r.reader->ReadWord(), 4711);
        QVERIFY(!r.reader->ErrorFlag);
    }

    void shortReadsSetTheErrorFlag() {
        Reading r(QByteArray("\x01", 1));
        // Words are stored low byte first, so the one byte present is the low one.
        QCOMPARE(r.reader->ReadWord(), 1);  // the missing byte reads as 0
        QVERIFY(r.reader->ErrorFlag);
    }

    void fontFields_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QByteArray>("face");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("family");
        QTest::newRow("600 is not bold")
            << 600 << QByteArray("Arial\0", 6) << false << QStringLiteral("Arial");
        QTest::newRow("601 is bold")
            << 601 << QByteArray("Arial\0", 6) << true << QStringLiteral("Arial");
        // A name that fills its field without a zero loses its last byte, while all 32 bytes are
        // consumed.
        QTest::newRow("32 bytes without a zero: 31 kept")
            << 400 << QByteArray(32, 'F') << false << QString(31, QLatin1Char('F'));
    }
    void fontFields() {
        QFETCH(int, weight);
        QFETCH(QByteArray, face);
        QFETCH(bool, bold);
        QFETCH(QString, family);
        OldBytes b;
        // The height is stored as a negative 16-bit number, and -13 becomes a pixel size of 13.
        // After six unused bytes come the weight, then one byte each for italic, underline and
        // strikeout, then five more unused bytes. Underline alone is 0, so a mix-up of the three
        // flags shows.
        b.Word(-13 & 0xFFFF).Zeros(6).Word(weight).Byte(1).Byte(0).Byte(1).Zeros(5);
        b.bytes.append(face);
        // Follows the name directly: reading has to stop at the name's zero byte and not go on to
        // a full 32.
        b.Word(4711);
        Reading r(b.bytes);
        const QFont font = ReadOldFont(*r.reader, QFont());
        QCOMPARE(font.bold(), bold);
        QVERIFY(font.italic());
        QVERIFY(!font.underline());
        QVERIFY(font.strikeOut());
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(r.reader->ReadWord(), 4711);  // nothing more was read
    }

    void wholeDiagram() {
        DiagramFixture f;
        OldBytes entries;
        entries.bytes.append(StatementRecord("erste"));
        // The code 1004 in place of the default makes this statement a subroutine call, checked
        // below as OT_STGRSUB.
        entries.bytes.append(StatementRecord("aufruf()", 1004));
        entries.bytes.append(WhileRecord("solange", 25, StatementRecord("innen"), 1));
        // A two-way branch: condition with apex, handle, J side with one statement, N side empty.
        OldBytes ifRec;
        ifRec.Word(1007).Zeros(7);
        ifRec.Word(1202).TextWindow("wenn").Word(40);
        ifRec.Handle(50);
        ifRec.Block(1, StatementRecord("ja"));
        ifRec.Block(0, {});
        // The split ratio lies between two runs of bytes that are not used; exponent 7f stands for
        // 2^-2.
        ifRec.Zeros(28).Real(QByteArray::fromHex("7f0000000000")).Zeros(8);  // 0.25
        entries.bytes.append(ifRec.bytes);
        // A multi-way branch: its head and two case branches.
        OldBytes caseRec;
        // The head counts as an entry of its own, so three entries make two case branches.
        caseRec.Word(1008).Zeros(5).Word(3);
        caseRec.Word(1202).TextWindow("wahl").Word(100);
        // Each case branch carries its label under code 1203, unlike the head with 1202, and an
        // empty block of its own.
        for (const char* label : {"eins", "zwei"}) {
            caseRec.Word(1009).Zeros(7).Word(1203).TextWindow(label).Word(7);
            caseRec.Block(0, {});
            caseRec.Zeros(28 + 4);
        }
        caseRec.Zeros(28 + 4);
        entries.bytes.append(caseRec.bytes);
        Reading r(RootRecord("Alt", entries.bytes, 5));
        ReadOldRoot(f, *r.reader);
        QVERIFY(!r.reader->ErrorFlag);

        QCOMPARE(f.root->TextWindow->GetText(), QByteArrayLiteral("Alt"));
        QCOMPARE(f.root->FrameWidth, 30);
        QCOMPARE(f.panel->InnerWidth(), 300);
        QCOMPARE(f.panel->InnerHeight(), 200);
        const QList<OT_STGRELEM*> top = f.root->Block->Children();
        QCOMPARE(top.size(), 5);
        QCOMPARE(top[0]->ClassName(), QByteArrayLiteral("OT_STGRSEQ"));
        QCOMPARE(top[0]->TextWindow->GetText(), QByteArrayLiteral("erste"));
        QCOMPARE(top[1]->ClassName(), QByteArrayLiteral("OT_STGRSUB"));
        auto* loop = qobject_cast<OT_STGRWHILE*>(top[2]);
        QVERIFY(loop);
        QCOMPARE(loop->BarWidth, 25);
        QCOMPARE(loop->TextWindow->GetText(), QByteArrayLiteral("solange"));
        QCOMPARE(loop->Body->First()->TextWindow->GetText(), QByteArrayLiteral("innen"));
        auto* branch = qobject_cast<OT_STGRIF*>(top[3]);
        QVERIFY(branch);
        QCOMPARE(branch->SplitRatio, 0.25);
        // The J side, first in the record, becomes the left branch.
        QCOMPARE(branch->LeftBranch->Children().size(), 1);
        QVERIFY(branch->RightBranch->Children().isEmpty());
        auto* multi = qobject_cast<OT_STGRCASE*>(top[4]);
        QVERIFY(multi);
        QCOMPARE(multi->TextWindow->GetText(), QByteArrayLiteral("wahl"));
        QCOMPARE(multi->Branches().size(), 2);
        QCOMPARE(multi->Branches()[1]->TextWindow->GetText(), QByteArrayLiteral("zwei"));
        // What was read lays out; a split fitted anew in the first layout asks for the next.
        f.root->LayoutRoot();
        f.root->LayoutRoot();
        QVERIFY(f.root->Height() >= f.root->MinHeight(f.root->Width()));
    }

    void unknownCodesInABlockArePassedOver() {
        DiagramFixture f;
        // Count 2: the first entry's code is 1003 (nothing is read for it), then a statement.
        OldBytes entries;
        // This entry uses up one of the two counts and no bytes beyond its code. A reader that
        // skipped a record for it would swallow the statement behind it.
        entries.Word(1003);
        entries.bytes.append(StatementRecord("danach"));
        // Block writes its code word first; the two bytes are cut off because ReadOldBlock starts
        // behind them.
        Reading r(OldBytes().Block(2, entries.bytes).bytes.mid(2));
        ReadOldBlock(f.root->Block, *r.reader);
        QVERIFY(!r.reader->ErrorFlag);
        QCOMPARE(f.root->Block->Children().size(), 1);
        QCOMPARE(f.root->Block->First()->TextWindow->GetText(), QByteArrayLiteral("danach"));
    }

    void multiWayCountUsesOnlyTheLowByte() {
        DiagramFixture f;
        auto* multi = new OT_STGRCASE(f.root->Block, 0, 0, 200, 60);
        OldBytes rec;
        // 257 is hex 0101, so its low byte announces one entry. Taken as a whole word it would
        // make the reader look for 256 more and run past the marker.
        rec.Zeros(5).Word(257);
        rec.Word(1009).Zeros(7).Word(1203).TextWindow("nur").Word(3).Block(0, {}).Zeros(32);
        rec.Zeros(32).Word(4711);
        Reading r(rec.bytes);
        ReadOldElement(multi, *r.reader);
        QVERIFY(!r.reader->ErrorFlag);
        QCOMPARE(multi->Branches().size(), 1);
        QCOMPARE(r.reader->ReadWord(), 4711);
    }

    void unexpectedSubRecordCodeSetsTheFlag() {
        DiagramFixture f;
        // A root's title window has the code 1201; 1202 belongs to the text of a branch.
        Reading r(OldBytes().Word(1202).TextWindow("falsch").Word(0).bytes);
        ReadOldRoot(f, *r.reader);
        QVERIFY(r.reader->ErrorFlag);
    }

    void damagedFilesEndQuickly() {
        DiagramFixture f;
        const QByteArray whole =
            RootRecord("Alt", WhileRecord("w", 20, StatementRecord("s"), 1), 1);
        // The last 6 bytes are skipped, never read: cutting them off is no error.
        for (int n = 0; n < whole.size() - 6; ++n) {
            DiagramFixture g;
            Reading r(whole.left(n));
            ReadOldRoot(g, *r.reader);
            QVERIFY2(r.reader->ErrorFlag, qPrintable(QString::number(n)));
        }
        // A block announcing 65535 entries of an empty file creates nothing.
        Reading r(OldBytes().Zeros(5).Word(65535).bytes);
        ReadOldBlock(f.root->Block, *r.reader);
        // Rules out that the announced count drives the loop after the data has run out.
        QVERIFY(f.root->Block->Children().size() <= 1);
    }

    // A record whose entries hold no case branch leaves the multi-way branch with one, and
    // what is written of it reads back.
    void multiWayBranchKeepsABranch_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("count 0") << OldBytes().Zeros(5).Word(0).Zeros(32).Word(4711).bytes;
        QTest::newRow("only the head") << OldBytes()
                                              .Zeros(5)
                                              .Word(1)
                                              .Word(1202)
                                              .TextWindow("kopf")
                                              .Word(9)
                                              .Zeros(32)
                                              .Word(4711)
                                              .bytes;
        // 256 is hex 0100: the low byte is 0, so no entry is read, as with count 0.
        QTest::newRow("low byte of the count 0")
            << OldBytes().Zeros(5).Word(256).Zeros(32).Word(4711).bytes;
    }
    void multiWayBranchKeepsABranch() {
        QFETCH(QByteArray, record);
        DiagramFixture f;
        auto* multi = new OT_STGRCASE(f.root->Block, 0, 0, 200, 60);
        Reading r(record);
        ReadOldElement(multi, *r.reader);
        QVERIFY(!r.reader->ErrorFlag);
        QCOMPARE(r.reader->ReadWord(), 4711);
        QCOMPARE(multi->Branches().size(), 1);
        // A branch that was filled in and not read has to lay out like the others.
        f.root->LayoutRoot();

        QBuffer copy;
        copy.open(QIODevice::ReadWrite);
        {
            ValueWriter writer(&copy);
            // The element is turned back into a node and stored in the current format, then read
            // and built again from there.
            DiagramCodec::WriteElement(writer, *ElementRecord::NodeOf(multi));
        }
        QVERIFY(!copy.data().contains(QByteArray("\x01\x00", 2)));
        copy.seek(0);
        OT_STGRCASE* again = nullptr;
        try {
            ValueReader reader(&copy);
            // The cast is unchecked, as the stream holds just the multi-way branch written above.
            // The variable is declared outside the try block because the checks after it use it.
            again = static_cast<OT_STGRCASE*>(
                ElementRecord::Build(*DiagramCodec::ReadAnyElement(reader), f.root->Block));
        } catch (const StreamError& e) {
            // Turns a stream error into a test failure that shows the error's own text.
            QFAIL(qPrintable(e.Text()));
        }
        QVERIFY(again);
        QCOMPARE(again->Branches().size(), 1);
    }

    // An unexpected code costs only its own pair: the records after it are read.
    void readingGoesOnAfterAnUnexpectedCode() {
        DiagramFixture f;
        OldBytes loop;
        // The word 4711 stands where the loop's 1201 is expected. Only these two bytes are passed
        // over, and the 1201 behind them is then accepted.
        loop.Word(1005).Zeros(7).Word(4711).Word(1201).TextWindow("w").Block(0, {});
        loop.Zeros(28).Word(24).Zeros(6);
        OldBytes root;
        // The same fault at the top level: a stray 1202 in front of the title's 1201.
        root.Word(1202).Word(1201).TextWindow("Titel");
        root.Block(2, loop.bytes + StatementRecord("danach"));
        // Behind the block come an unused text, the size, the frame width of 30 and the six bytes
        // at the end.
        root.Text("unused").Zeros(12).Word(300 + 8).Word(200 + 27).Zeros(8).Word(30).Zeros(6);
        Reading r(root.bytes);
        ReadOldRoot(f, *r.reader);
        QVERIFY(r.reader->ErrorFlag);
        // A short read sets ErrorFlag as well. That the end was not passed shows that the flag
        // stems from the stray codes and that the reader stayed in step with the records.
        QVERIFY(!r.reader->PastEnd());
        QCOMPARE(f.root->TextWindow->GetText(), QByteArrayLiteral("Titel"));
        QCOMPARE(f.root->FrameWidth, 30);
        const QList<OT_STGRELEM*> top = f.root->Block->Children();
        QCOMPARE(top.size(), 2);
        auto* w = qobject_cast<OT_STGRWHILE*>(top[0]);
        QVERIFY(w);
        QCOMPARE(w->TextWindow->GetText(), QByteArrayLiteral("w"));
        QCOMPARE(w->BarWidth, 24);
        QCOMPARE(top[1]->TextWindow->GetText(), QByteArrayLiteral("danach"));
    }

    // Bar widths and split ratios of damaged files are held in their ranges as they are read.
    void readValuesAreHeld_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<QByteArray>("ratio");
        QTest::addColumn<int>("heldBar");
        QTest::addColumn<double>("heldRatio");
        const QByteArray half = QByteArray::fromHex("800000000000");
        QTest::newRow("as stored") << 24 << half << 24 << 0.5;
        // Also checks the sign: read as unsigned, -300 would be 65236 and end up at the upper
        // limit of 300, not at the floor of 5.
        QTest::newRow("negative bar") << -300 << half << 5 << 0.5;
        QTest::newRow("bar wider than the diagram") << 30000 << half << 300 << 0.5;
        // Exponent 81 with the sign bit is -1, held at 0. In the next row exponent 88 is 2^7 =
        // 128, held at 1.
        QTest::newRow("negative ratio") << 24 << QByteArray::fromHex("810000000080") << 24 << 0.0;
        QTest::newRow("ratio above 1") << 24 << QByteArray::fromHex("880000000000") << 24 << 1.0;
    }
    void readValuesAreHeld() {
        QFETCH(int, bar);
        QFETCH(QByteArray, ratio);
        QFETCH(int, heldBar);
        QFETCH(double, heldRatio);
        DiagramFixture f;
        OldBytes branch;
        // The loop and the branch share one file, so a single reading checks both limits.
        branch.Word(1007).Zeros(7).Word(1202).TextWindow("b").Word(0).Handle(10);
        branch.Block(0, {}).Block(0, {}).Zeros(28).Real(ratio).Zeros(8);
        Reading r(RootRecord("Alt", WhileRecord("w", bar, {}, 0) + branch.bytes, 2));
        ReadOldRoot(f, *r.reader);
        QVERIFY(!r.reader->ErrorFlag);
        const QList<OT_STGRELEM*> top = f.root->Block->Children();
        QCOMPARE(top.size(), 2);
        QCOMPARE(qobject_cast<OT_STGRWHILE*>(top[0])->BarWidth, heldBar);
        QCOMPARE(qobject_cast<OT_STGRIF*>(top[1])->SplitRatio, heldRatio);
    }

    void deepNestingIsRefusedWithoutCrashing() {
        DiagramFixture f;
        QByteArray inner = StatementRecord("tief");
        // Each pass wraps what exists so far in another loop, so the statement ends up 2000 loops
        // deep.
        for (int i = 0; i < 2000; ++i) inner = WhileRecord("w", 20, inner, 1);
        Reading r(OldBytes().Zeros(5).Word(1).bytes + inner + QByteArray(28, '\0'));
        ReadOldBlock(f.root->Block, *r.reader);
        // The bytes are all there, so the flag reports the depth. A reader that followed the
        // nesting without a limit could exhaust the stack.
        QVERIFY(r.reader->ErrorFlag);
    }
};

QTEST_MAIN(TestOldFileReader)
#include "tst_oldfilereader.moc"
