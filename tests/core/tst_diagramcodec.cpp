/*
 * Tests reading and writing of diagram files, both the tagged format and the older one without a
 * tag. Golden files are read, compared with known trees and written back, while short files put
 * together from byte pieces show where reading stops and what it keeps. A tagged file is built as
 * tag, document record, root head, top block and, depending on the version, settings. Trees are
 * mostly compared through Shape, which turns them into one line of text. The last tests check the
 * table of element kinds that the format's class names and codes rely on.
 */
#include <QBuffer>
#include <QDir>
#include <QSet>
#include <QTest>

#include "core/diagramcodec.h"
#include "core/elementkinds.h"
#include "core/oldformatreader.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "support/bytes.h"
#include "support/oldfilebytes.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ReadAll;
using kp::test::Str;
using Status = LoadOutcome::Status;

namespace {

// Thirteen values in 34 bytes. recordValuesSayHowFarReadingCame cuts the file at the end of each,
// so a change of length here, even a longer font name, shifts its offsets.
const QByteArray kDocumentRecord = Hex("0200 0200 03AB01 03D500") + Str("Arial") +
                                   Hex("02F3 0200 0200 0200 020A 020A 03C800 0264");
const QByteArray kRootHead = Str("Procedure") + Hex("0214");
// Closes a block. Its case matters, unlike that of class names: the errors test has "grpend"
// refused as an unknown class but "ot_stgrseq" accepted.
const QByteArray kBlockEnd = Str("GRPEND");
// Also the settings a freshly made DiagramDocument writes, which settingsBlockFollowsTheVersion
// relies on.
const QByteArray kSettings = Hex("09 02F0 04FFFFFF00 0200 0400FFFF00 04FF00FF00");
const QByteArray kHalf = Hex("05 0000000000000080 FE3F");

// Without an argument it gives an empty block, which is just the end mark.
QByteArray Block(const QByteArray& records = QByteArray()) {
    return records + kBlockEnd;
}

/// A current file whose top block holds `records`.
QByteArray FileWith(const QByteArray& records) {
    // The order is that of the format. The caller's records must not bring the end mark of the top
    // block, since Block adds it.
    return Str("VODO-V01") + kDocumentRecord + kRootHead + Block(records) + kSettings;
}

QString Golden(const QString& name) {
    return QFINDTESTDATA(QStringLiteral("../core/golden/") + name);
}

// Finds the folder through one file known to be in it, so anweisung-v01.stg has to stay there.
// Sorting by name keeps the order of the rows stable.
QStringList GoldenNames(const QString& pattern) {
    return QDir(QFileInfo(Golden(QStringLiteral("anweisung-v01.stg"))).absolutePath())
        .entryList({pattern}, QDir::Files, QDir::Name);
}

// Reads from memory what ReadFile would read from disk. The document is the caller's, so a test
// can look at what was filled in before an error.
LoadOutcome ReadBytes(const QByteArray& bytes, DiagramDocument& document) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DiagramCodec::Read(buffer, document);
}

/// The nodes of a list as "kind:text" with their blocks in brackets, for comparing shapes.
QString Shape(const NodeList& list) {
    // Recursive: a loop holding one statement gives "OT_STGRWHILE:solange[OT_STGRSEQ:eins]", an
    // empty block gives "[]", and the branches of a multi-way branch stand in braces. Bar widths
    // and split ratios do not show, so tests that care about them compare them separately.
    QStringList parts;
    for (const auto& n : list) {
        QString s = QString::fromLatin1(KindInfo(n->kind).className) + QLatin1Char(':') +
                    QString::fromLatin1(n->text);
        for (const NodeList* b : n->Blocks()) s += QLatin1Char('[') + Shape(*b) + QLatin1Char(']');
        if (!n->branches.empty()) s += QLatin1Char('{') + Shape(n->branches) + QLatin1Char('}');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

class TestDiagramCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goldenFilesReadAndWriteBackByteForByte_data() {
        QTest::addColumn<QString>("name");
        QStringList names;
        for (const char* pattern : {"*-v00.stg", "*-v01.stg", "*-v02.stg", "*-alt-saved.stg"})
            names += GoldenNames(QString::fromLatin1(pattern));
        names << QStringLiteral("statement.stg") << QStringLiteral("while-loop.stg");
        // A missing or half-filled folder fails here instead of quietly testing fewer files.
        QVERIFY(names.size() >= 30);
        for (const QString& n : names) QTest::newRow(qPrintable(n)) << n;
    }

    void goldenFilesReadAndWriteBackByteForByte() {
        QFETCH(QString, name);
        const QByteArray bytes = ReadAll(Golden(name));
        QVERIFY(!bytes.isEmpty());
        DiagramDocument doc;
        const LoadOutcome out = DiagramCodec::ReadFile(Golden(name), doc);
        QCOMPARE(out.status, Status::Loaded);
        QCOMPARE(doc.origin, DiagramDocument::Origin::Tagged);
        QCOMPARE(doc.recordValues, DiagramDocument::RecordValueCount);
        // Files of version 00 end with the top block, so no settings can have been read from them.
        const bool v00 = name.endsWith(QStringLiteral("-v00.stg"));
        QCOMPARE(doc.settingsRead, !v00);
        // By file name, versions 00 and 02 count as earlier formats, while version 01, the saved
        // conversions and the two files without a version in their name do not.
        QCOMPARE(doc.earlierFormat, name.contains(QStringLiteral("-v0")) &&
                                        !name.endsWith(QStringLiteral("-v01.stg")));
        // Compared as spaced hex so that a failure shows readable bytes. It holds only if reading
        // loses nothing, including the version the file came with.
        QCOMPARE(DiagramCodec::Bytes(doc).toHex(' '), bytes.toHex(' '));
    }

    void goldenFileHoldsTheTree() {
        DiagramDocument doc;
        QCOMPARE(DiagramCodec::ReadFile(Golden(QStringLiteral("alle-arten-v01.stg")), doc).status,
                 Status::Loaded);
        QCOMPARE(doc.tree.title, QByteArray("Alles"));
        QCOMPARE(doc.tree.frameWidth, 30);
        // The literals are split after \xdc and \xdf because the letters that follow, b and e, are
        // hex digits and would otherwise be taken into the escape. The node texts are Latin-1
        // bytes, which Shape decodes.
        QCOMPARE(Shape(doc.tree.block),
                 QStringLiteral("OT_STGRSEQ:Anfang OT_STGRWHILE:solange offen[OT_STGRREPEAT:bis "
                                "gelesen[OT_STGRIF:Zeile leer?[OT_STGRSUB:\xdc"
                                "berspringe][OT_STGRCASE:Art{OT_STGRTAG:A[OT_STGRSEQ:a] "
                                "OT_STGRTAG:B[OT_STGRWHILE:innen[OT_STGRSEQ:tief]] "
                                "OT_STGRTAG:C[]}]]] OT_STGRSUB:Schlie\xdf"
                                "e OT_STGRSEQ:Ende"));
        // Index 1 is the loop after the statement "Anfang". The values checked from here on are
        // those Shape leaves out.
        const DiagramNode& loop = *doc.tree.block[1];
        QCOMPARE(loop.barWidth, 22);
        QCOMPARE(loop.body[0]->barWidth, 18);
        QCOMPARE(loop.body[0]->body[0]->splitRatio, 0.375);
        QCOMPARE(doc.record.font.name, QByteArray("Courier New"));
        QCOMPARE(doc.record.font.style, 3);
        QCOMPARE(doc.record.panel, (RecordRect{10, 10, 700, 500}));
        QVERIFY(!doc.settings.Transparent);
        QCOMPARE(doc.settings.Titelrahmen, Rgb(192, 192, 192));
    }

    void oldFilesGiveTheTreeTheirConversionHolds_data() {
        QTest::addColumn<QString>("name");
        const QStringList names = GoldenNames(QStringLiteral("*-alt.stg"));
        QVERIFY(names.size() >= 7);
        for (const QString& n : names) QTest::newRow(qPrintable(n)) << n;
    }

    // Each old file has a partner holding the same diagram in the tagged format, and both must
    // give the same tree.
    void oldFilesGiveTheTreeTheirConversionHolds() {
        QFETCH(QString, name);
        DiagramDocument old;
        const LoadOutcome out = DiagramCodec::ReadFile(Golden(name), old);
        QCOMPARE(out.status, Status::LoadedOld);
        // Old files carry no version tag, which is reported as -1.
        QCOMPARE(out.formatVersion, qint16(-1));
        QCOMPARE(old.origin, DiagramDocument::Origin::Old);
        QVERIFY(old.earlierFormat);
        // Turns "x-alt.stg" into "x-alt-saved.stg"; an old file without such a partner fails at
        // the next read.
        QString savedName = name;
        savedName.replace(QStringLiteral(".stg"), QStringLiteral("-saved.stg"));
        DiagramDocument saved;
        QCOMPARE(DiagramCodec::ReadFile(Golden(savedName), saved).status, Status::Loaded);
        // Compared before the trees themselves, because two texts show where they differ while the
        // comparison with == only says that they do.
        QCOMPARE(Shape(old.tree.block), Shape(saved.tree.block));
        QVERIFY(old.tree == saved.tree);
        // The old format's size has no record to go into, so it is kept in fields of its own; the
        // converted file holds the same size in its panel.
        QCOMPARE(old.oldWidth, saved.record.panel.width);
        QCOMPARE(old.oldHeight, saved.record.panel.height);
    }

    // Only the title, the statement and the font name are chosen here. The frame width, size, font
    // height and weight expected below come from the helpers in test::OldFile and
    // test::RootRecord.
    void oldFontAndSize() {
        const QByteArray file = test::OldFile(
            test::RootRecord("Alt", test::StatementRecord("erste"), 1), "Times New Roman");
        DiagramDocument doc;
        QCOMPARE(ReadBytes(file, doc).status, Status::LoadedOld);
        QCOMPARE(doc.tree.title, QByteArray("Alt"));
        QCOMPARE(doc.tree.frameWidth, 30);
        QCOMPARE(doc.oldWidth, 300);
        QCOMPARE(doc.oldHeight, 200);
        QCOMPARE(doc.oldFont.face, QByteArray("Times New Roman"));
        QCOMPARE(doc.oldFont.height, qint16(-16));
        QCOMPARE(doc.oldFont.weight, quint16(700));
        QCOMPARE(Shape(doc.tree.block), QStringLiteral("OT_STGRSEQ:erste"));
    }

    // The two bytes are enough to recognise an old file, so origin is already Old although nothing
    // follows them. The outcome is still BadFormat, not ReadError.
    void oldMarkerAloneIsDamaged() {
        DiagramDocument doc;
        const LoadOutcome out = ReadBytes(Hex("F203"), doc);
        QCOMPARE(out.status, Status::BadFormat);
        QCOMPARE(out.Message(), QStringLiteral("Falsches oder fehlerhaftes Dateiformat!"));
        QCOMPARE(doc.origin, DiagramDocument::Origin::Old);
        QVERIFY(doc.tree.block.empty());
    }

    // A file refused at its tag gives BadFormat. Once the tag is accepted, a failure gives
    // ReadError and the document keeps the elements read so far, which the shape column pins down.
    void errors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shape");  // what was read before the error
        const QString invalid = QStringLiteral("Ungültiger Wert der Eigenschaft.");
        const QString readError = QStringLiteral("Stream-Read-Fehler .");
        const QByteArray seq = Str("OT_STGRSEQ") + Str("eins");
        QTest::newRow("empty") << QByteArray() << Status::BadFormat
                               << QStringLiteral("Falsches oder fehlerhaftes Dateiformat!")
                               << QString();
        QTest::newRow("not a tag")
            << Str("ABCD-V01") << Status::BadFormat
            << QStringLiteral("Falsches oder fehlerhaftes Dateiformat!") << QString();
        QTest::newRow("tag with a letter")
            << Str("VODO-VX1") << Status::BadFormat
            << QStringLiteral("Falsches oder fehlerhaftes Dateiformat!") << QString();
        QTest::newRow("unknown class") << FileWith(seq + Str("OT_STGRXYZ")) << Status::ReadError
                                       << QStringLiteral("Klasse OT_STGRXYZ nicht gefunden.")
                                       << QStringLiteral("OT_STGRSEQ:eins");
        // The class exists, but only inside a multi-way branch; in an ordinary block it is treated
        // like an unknown one.
        QTest::newRow("case branch in a block")
            << FileWith(Str("OT_STGRTAG")) << Status::ReadError
            << QStringLiteral("Klasse OT_STGRTAG nicht gefunden.") << QString();
        QTest::newRow("lower case block end")
            << FileWith(seq + Str("grpend")) << Status::ReadError
            << QStringLiteral("Klasse grpend nicht gefunden.") << QStringLiteral("OT_STGRSEQ:eins");
        // The branch list opens and closes with nothing in it. That is an error, and the node is
        // left with a single branch "Fall".
        QTest::newRow("empty branch list")
            << FileWith(Str("OT_STGRCASE") + Str("Farbe") + Hex("01 00")) << Status::ReadError
            << invalid << QStringLiteral("OT_STGRCASE:Farbe{OT_STGRTAG:Fall[]}");
        // Neither the loop nor the top block is closed. The unfinished loop stays in the tree
        // together with the statement already read into it.
        QTest::newRow("ends inside a loop")
            << (Str("VODO-V01") + kDocumentRecord + kRootHead + seq + Str("OT_STGRWHILE") +
                Str("solange") + Hex("0214") + seq)
            << Status::ReadError << readError
            << QStringLiteral("OT_STGRSEQ:eins OT_STGRWHILE:solange[OT_STGRSEQ:eins]");
        // The file ends right after the class name, so the node shows the defaults it was made
        // with: the text "Bedingung" and three branches.
        QTest::newRow("ends at a case's text")
            << (Str("VODO-V01") + kDocumentRecord + kRootHead + Str("OT_STGRCASE"))
            << Status::ReadError << readError
            << QStringLiteral(
                   "OT_STGRCASE:Bedingung{OT_STGRTAG:Fall[] OT_STGRTAG:Fall[] OT_STGRTAG:Fall[]}");
        QTest::newRow("integer where a string belongs")
            << FileWith(Hex("0201")) << Status::ReadError << invalid << QString();
        // Class names are found in any case, and Shape shows the spelling of the kind table, not
        // that of the file.
        QTest::newRow("lower case class")
            << FileWith(Str("ot_stgrseq") + Str("x")) << Status::Loaded << QString()
            << QStringLiteral("OT_STGRSEQ:x");
    }

    void errors() {
        QFETCH(QByteArray, bytes);
        QFETCH(Status, status);
        QFETCH(QString, message);
        QFETCH(QString, shape);
        DiagramDocument doc;
        const LoadOutcome out = ReadBytes(bytes, doc);
        QCOMPARE(out.status, status);
        QCOMPARE(out.Message(), message);
        QCOMPARE(Shape(doc.tree.block), shape);
    }

    void recordValuesSayHowFarReadingCame() {
        const QByteArray whole = FileWith(QByteArray());
        // The tag is 10 bytes; each value of the record is cut in turn.
        const QList<int> valueEnds = {12, 14, 17, 20, 27, 29, 31, 33, 35, 37, 39, 42, 44};
        // Each round ends one byte before value i is complete, so exactly i values count as read.
        // For i = 4 the file is cut to 26 bytes, which leaves the font name without its last
        // letter and four values before it.
        for (int i = 0; i < valueEnds.size(); ++i) {
            DiagramDocument doc;
            const LoadOutcome out = ReadBytes(whole.left(valueEnds[i] - 1), doc);
            QCOMPARE(out.status, Status::ReadError);
            QCOMPARE(doc.recordValues, i);
        }
        DiagramDocument doc;
        QCOMPARE(ReadBytes(whole, doc).status, Status::Loaded);
        QCOMPARE(doc.recordValues, 13);
        QVERIFY(doc.settingsRead);
    }

    // While earlierFormat is set, the document is written in its own formatVersion, here 0 and
    // thus without settings. Clearing the flag is enough to get version 01 with settings, even
    // though formatVersion still says 0.
    void settingsBlockFollowsTheVersion() {
        DiagramDocument doc;
        doc.tree.block.push_back(MakeNode(NodeKind::Statement, QStringLiteral("x")));
        doc.earlierFormat = true;
        doc.formatVersion = 0;
        const QByteArray v00 = DiagramCodec::Bytes(doc);
        QVERIFY(v00.startsWith(Str("VODO-V00")));
        QVERIFY(v00.endsWith(kBlockEnd));
        doc.earlierFormat = false;
        const QByteArray v01 = DiagramCodec::Bytes(doc);
        QVERIFY(v01.startsWith(Str("VODO-V01")));
        QVERIFY(v01.endsWith(kSettings));
    }

    // The reader refuses an empty branch list, as the errors test shows, so the writer puts in one
    // branch "Fall" with an empty block. Without it the written file could not be read again.
    void multiWayBranchWithoutBranchesIsWrittenWithOne() {
        DiagramDocument doc;
        auto caseNode = MakeNode(NodeKind::MultiWayBranch, QStringLiteral("k"));
        doc.tree.block.push_back(std::move(caseNode));
        DiagramDocument back;
        QCOMPARE(ReadBytes(DiagramCodec::Bytes(doc), back).status, Status::Loaded);
        QCOMPARE(Shape(back.tree.block), QStringLiteral("OT_STGRCASE:k{OT_STGRTAG:Fall[]}"));
    }

    void elementRecords() {
        auto loop = MakeNode(NodeKind::RepeatLoop, QStringLiteral("bis"));
        loop->barWidth = 33;
        loop->body.push_back(MakeNode(NodeKind::Subroutine, QStringLiteral("tu")));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        {
            // The writer lives only in this scope and is gone before the buffer is examined.
            ValueWriter writer(&buffer);
            DiagramCodec::WriteElement(writer, *loop);
        }
        // A loop is written as class name, text, bar width, body and end mark; the width 33 is hex
        // 21. A subroutine has only its class name and text, so the one end mark belongs to the
        // loop.
        QCOMPARE(buffer.data(), Str("OT_STGRREPEAT") + Str("bis") + Hex("0221") +
                                    Str("OT_STGRSUB") + Str("tu") + kBlockEnd);
        // Writing left the position at the end, where the reader would find nothing.
        buffer.seek(0);
        ValueReader reader(&buffer);
        QVERIFY(*DiagramCodec::ReadElement(reader) == *loop);
    }

    void nestingIsBounded() {
        // A loop inside every loop, deeper than the reader allows.
        QByteArray records;
        // Derived from the reader's own limit, so the test still goes beyond it when the limit
        // changes.
        const int depth = ValueReader::MaxNesting + 5;
        for (int i = 0; i < depth; ++i) records += Str("OT_STGRWHILE") + Str("w") + Hex("0214");
        DiagramDocument doc;
        const LoadOutcome out = ReadBytes(FileWith(records), doc);
        QCOMPARE(out.status, Status::ReadError);
        QCOMPARE(out.Message(), QStringLiteral("Ungültiger Wert der Eigenschaft."));
    }

    // Every kind is known by several keys, and their orders differ: the case branch is number 5
    // but insert mode 107, while the while loop is number 7 but mode 105.
    void kindTableKeepsItsKeys_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<int>("insertMode");
        QTest::addColumn<int>("oldCode");
        QTest::newRow("statement") << 1 << QByteArray("OT_STGRSEQ") << 101 << 1002;
        QTest::newRow("subroutine") << 2 << QByteArray("OT_STGRSUB") << 102 << 1004;
        QTest::newRow("two-way") << 3 << QByteArray("OT_STGRIF") << 103 << 1007;
        QTest::newRow("multi-way") << 4 << QByteArray("OT_STGRCASE") << 104 << 1008;
        QTest::newRow("case branch") << 5 << QByteArray("OT_STGRTAG") << 107 << 1009;
        QTest::newRow("repeat") << 6 << QByteArray("OT_STGRREPEAT") << 106 << 1006;
        QTest::newRow("while") << 7 << QByteArray("OT_STGRWHILE") << 105 << 1005;
    }

    void kindTableKeepsItsKeys() {
        QFETCH(int, number);
        QFETCH(QByteArray, className);
        QFETCH(int, insertMode);
        QFETCH(int, oldCode);
        const ElementKindInfo* k = KindOfNumber(number);
        QVERIFY(k);
        // Compares pointers: each lookup has to return the very same table entry, not just an
        // equal one. The lower-case name shows that case is ignored.
        QCOMPARE(KindOfClassName(className.toLower()), k);
        QCOMPARE(KindOfInsertMode(insertMode), k);
        QCOMPARE(k->oldCode, quint16(oldCode));
        // A case branch stands only in a multi-way branch: no block holds its code.
        QCOMPARE(KindOfOldCode(quint16(oldCode)), k->standsInBlocks ? k : nullptr);
        QCOMPARE(&KindInfo(k->kind), k);
    }

    // The tool box, the cursors and the clipboard indicator tell the kinds apart by their
    // pictures; the stacked boxes are the paste mode's, no kind's.
    void everyKindHasAPictureOfItsOwn() {
        int count = 0;
        const ElementKindInfo* kinds = ElementKinds(&count);
        // A set drops duplicates, so two kinds sharing a picture would leave fewer glyphs than
        // kinds.
        QSet<int> glyphs;
        for (int i = 0; i < count; ++i) {
            QVERIFY(kinds[i].glyph != KindGlyph::StackedBoxes);
            glyphs.insert(int(kinds[i].glyph));
        }
        QCOMPARE(glyphs.size(), count);
    }
};

QTEST_GUILESS_MAIN(TestDiagramCodec)
#include "tst_diagramcodec.moc"
