/*
 * Checks how diagram files are recognised, read, written and replaced on disk, from single fields
 * up to saves that break off. Most tests build a file from the byte constants below, load it
 * through TestDocument, which joins a document record and a fixture diagram, and often save it
 * again to compare the bytes. Input that does not read must end in an outcome with a message,
 * while the part already read stays in the diagram. The save tests put FaultyFileOperations
 * between the save and the disk, so that each step can fail or be the last one.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>

#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/fileoperations.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/loops.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "platform/diagramfont.h"
#include "support/bytes.h"
#include "support/oldfilebytes.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ReadAll;
using kp::test::Str;
using kp::test::WriteAll;

namespace {

// The same values stand in documentRecordBytes as plain numbers. An integer starts with its size
// tag, low byte first: 02 holds one signed byte, 03 two bytes, 04 four. So 427 is 03AB01, and 213
// needs two bytes because a signed byte ends at 127.
const QByteArray kDocumentRecord = Hex("0200 0200 03AB01 03D500") + Str("Arial") +
                                   Hex("02F3 0200 0200 0200 020A 020A 03C800 0264");
// The title and then the frame width 20, which tests with another width write themselves.
const QByteArray kRootHead = Str("Procedure") + Hex("0214");
// Each block ends with this string, read in the place where the next element's class name would
// stand.
const QByteArray kBlockEnd = Str("GRPEND");
// The flag comes first, 09 for transparent and 08 for not, then five colours. The text colour is
// not stored.
const QByteArray kSettings = Hex("09 02F0 04FFFFFF00 0200 0400FFFF00 04FF00FF00");

/// A block list of the given element records.
QByteArray Block(const QByteArray& records = QByteArray()) {
    return records + kBlockEnd;
}

// The split ratio 0.5 as a two-way branch stores it: a tag byte and an 80-bit extended number, low
// byte first.
const QByteArray kHalf = Hex("05 0000000000000080 FE3F");

/// A file whose top block holds `records`.
QByteArray FileWith(const QByteArray& records) {
    return Str("VODO-V01") + kDocumentRecord + kRootHead + Block(records) + kSettings;
}

/// One element of every kind, the compound ones with something inside.
QByteArray EveryKind() {
    // Six elements end up in the top block. A loop stores its text, bar width and block; the
    // two-way branch its text, ratio and two blocks; the case branch its text and, between 01 and
    // 00, pairs of label and block. The blocks are partly empty on purpose.
    const QByteArray seq = Str("OT_STGRSEQ") + Str("x := 1");
    const QByteArray sub = Str("OT_STGRSUB") + Str("Drucke(x)");
    return FileWith(seq + sub + Str("OT_STGRWHILE") + Str("x < 10") + Hex("0214") +
                    Block(seq + sub) + Str("OT_STGRREPEAT") + Str("bis fertig") + Hex("021E") +
                    Block() + Str("OT_STGRIF") + Str("a > b") + kHalf + Block(seq) + Block() +
                    Str("OT_STGRCASE") + Str("Farbe") + Hex("01") + Str("rot") + Block(seq) +
                    Str("gr\xFCn") + Block() + Str("sonst") + Block(sub + seq) + Hex("00"));
}

/// A file with `tag` and one statement "Anweisung" in the top block.
QByteArray StatementFile(const QByteArray& tag, bool withSettings = true) {
    // The settings can be left out because format version 0 ends right after the top block.
    return Str(tag) + kDocumentRecord + kRootHead + Str("OT_STGRSEQ") + Str("Anweisung") +
           kBlockEnd + (withSettings ? kSettings : QByteArray());
}

QStringList Names(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QString::fromUtf8(n);
    return out;
}

QStringList Listing(const QString& dir) {
    // Hidden files are listed too, so a temporary file left behind under a dot name shows up.
    // Folders are not listed, and the sorting by name fixes the order the tests expect.
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

/// A document as loading and saving see it: the document record and a diagram.
class TestDocument : public FiledDocument {
public:
    test::DiagramFixture f;
    DocumentRecord record;
    // A member of its own, so that a test can lower the bound and keep its files short.
    int maxNesting = ValueReader::MaxNesting;

    OT_STGRBASE* Root() const { return f.root; }
    QList<OT_STGRELEM*> TopElements() const { return f.root->Block->Children(); }

    // Called by the loader once the tag has been accepted. The order is that of the file: record
    // first, then the diagram, and the nesting bound must be set before either.
    void ReadDocument(ValueReader& reader, qint16 formatVersion) override {
        reader.SetMaxNesting(maxNesting);
        record.Read(reader);
        // What was read stays, also when the rest does not read.
        DiagramDocument read;
        // ReadRoot fills its argument as it goes, so after a throw it holds the elements before
        // the error. They are taken into the diagram, and the exception goes on to the loader,
        // which reports it.
        try {
            DiagramCodec::ReadRoot(reader, formatVersion, read);
        } catch (...) {
            Take(read);
            throw;
        }
        Take(read);
    }
    // Mirrors ReadDocument: the record must come before the root, or the file would not read back.
    void WriteDocument(ValueWriter& writer, qint16 formatVersion) override {
        record.Write(writer);
        DiagramDocument document;
        document.tree = f.root->ToTree();
        document.settings = f.root->Settings;
        DiagramCodec::WriteRoot(writer, formatVersion, document);
    }
    // The tree replaces the diagram's content before the read widths are limited, because the
    // limits are applied to the elements built from it.
    void Take(const DiagramDocument& read) {
        f.root->FromTree(read.tree);
        f.root->HoldReadWidths();
        // Without a settings block, or when reading stopped before it, the diagram keeps its
        // colours. WithStored also carries over what the file does not hold, such as the text
        // colour.
        if (read.settingsRead) {
            f.root->ApplySettings(f.root->Settings.WithStored(read.settings));
        }
    }

    /// Back to a new diagram, so one fixture serves many files.
    void Reset() {
        // The nesting bound stays as the test set it, and so does the size of the root, which a
        // layout does not shrink. Text, frame width, settings and record go back to their
        // defaults.
        f.root->Block->Clear();
        f.root->TextWindow->SetText("Procedure");
        f.root->FrameWidth = 20;
        f.root->ApplySettings(DiagramSettings());
        record = DocumentRecord();
    }

    // Reads from memory. The document is not reset first, so a test that loads several files into
    // one document calls Reset in between.
    LoadOutcome Load(const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return LoadDiagramFrom(buffer, *this);
    }

    // Goes through a real file in a folder of its own. If the save fails, the error text is
    // returned in place of the bytes, so the comparison in the test fails and shows the reason.
    QByteArray Saved(bool earlierFormat, qint16 version) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("out.stg"));
        const QString error = SaveDiagramFile(name, earlierFormat, version, *this);
        return error.isEmpty() ? ReadAll(name) : error.toUtf8();
    }
};

/// `levels` elements, each inside the one before: `head` is an element's record up to the
/// block that holds the next one, `tail` what closes the element behind that block.
QByteArray NestedFile(int levels, bool closed,
                      const QByteArray& head = Str("OT_STGRWHILE") + Str("") + Hex("0214"),
                      const QByteArray& tail = QByteArray()) {
    // When closed, one block end closes the innermost block, and each level then adds its tail and
    // the end of the block it stands in. One while loop gives head, GRPEND for its body, GRPEND
    // for the top block. When not closed, the bytes stop after the last head.
    QByteArray bytes = Str("VODO-V01") + kDocumentRecord + kRootHead;
    for (int i = 0; i < levels; ++i) bytes += head;
    if (closed) {
        bytes += kBlockEnd;
        for (int i = 0; i < levels; ++i) bytes += tail + kBlockEnd;
        bytes += kSettings;
    }
    return bytes;
}

/// The blocks directly inside an element, those of its case branches included.
QList<OT_STGRGRP*> InnerBlocks(OT_STGROBJ* e) {
    QList<OT_STGRGRP*> out;
    // A child that is no block, such as a case branch, is searched in turn, so its block appears
    // in the list as if it were a direct one.
    for (OT_STGROBJ* c : e->ChildElements()) {
        if (auto* b = qobject_cast<OT_STGRGRP*>(c))
            out << b;
        else
            out << InnerBlocks(c);
    }
    return out;
}

/// How many elements stand inside each other from `block` down.
int Depth(OT_STGRGRP* block) {
    // Follows the first element of each block. An element without inner blocks ends the count and
    // is not counted itself, while one with empty blocks still adds a level.
    int depth = 0;
    while (OT_STGRELEM* e = block->First()) {
        const QList<OT_STGRGRP*> inner = InnerBlocks(e);
        if (inner.isEmpty()) break;
        ++depth;
        // If all inner blocks are empty, the first one is taken and the loop ends there. Otherwise
        // the last one that holds something is followed, which finds the filled side of a two-way
        // branch.
        block = inner.first();
        for (OT_STGRGRP* b : inner)
            if (b->First()) block = b;
    }
    return depth;
}

/// Keeps the size of files this process writes below `bytes` while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // A write beyond the limit raises SIGXFSZ, which would end the test program. With the
        // signal ignored the write just fails with an error, the case the save has to handle. The
        // signal stays ignored afterwards.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

/// The disk's file operations, with one of them made to fail or to stop the save as if the
/// program were killed there (nothing after it happens; a write stops half way).
class FaultyFileOperations : public FileOperations {
public:
    enum class Fault { None, Fail, Crash };
    // A type of its own, so that the test can tell the simulated end from any other error. Being
    // thrown, it leaves the save at once and skips the steps that would follow.
    struct Killed {};

    Fault fault = Fault::None;
    // At -1 no call matches, and the object just records a normal save.
    int faultAt = -1;      ///< index of the call in `calls`
    bool noLinks = false;  ///< a file system without hard links
    QStringList calls;     ///< every call so far, by its name

    ~FaultyFileOperations() override {
        // A simulated kill leaves handles open that the end of a real program would close, so the
        // rest is closed here.
        for (int h : open_) ::close(h);
    }

    int CreateNew(const QString& name, const QString& likeFile) override {
        if (Hit("create")) return -1;
        const int h = FileOperations::CreateNew(name, likeFile);
        // Only handles that were really opened are remembered, as the destructor closes whatever
        // is still in the set.
        if (h >= 0) open_.insert(h);
        return h;
    }
    bool Write(int handle, const QByteArray& bytes) override {
        // When the save is to stop here, half of the bytes are written first, so a torn file is
        // left. When the call is only to fail, nothing is written.
        if (Hit("write", [&] { FileOperations::Write(handle, bytes.left(bytes.size() / 2)); }))
            return false;
        return FileOperations::Write(handle, bytes);
    }
    // The fault is asked first, so a failing sync does not reach the disk at all. The other
    // one-line operations below work in the same way.
    bool Sync(int handle) override { return !Hit("sync") && FileOperations::Sync(handle); }
    bool Close(int handle) override {
        // Taken out of the set before closing, or the destructor would close the same number a
        // second time.
        open_.remove(handle);
        // The handle is closed for real even when the call is to fail, so that no handle leaks.
        // Hit comes after it, and a kill at this step therefore finds the file already closed.
        const bool closed = FileOperations::Close(handle);
        return !Hit("close") && closed;
    }
    bool Link(const QString& existing, const QString& newName) override {
        // Hit runs first, so the call is counted even where links do not work and the step numbers
        // match what the save really tried.
        return !Hit("link") && !noLinks && FileOperations::Link(existing, newName);
    }
    bool Rename(const QString& from, const QString& to) override {
        return !Hit("rename") && FileOperations::Rename(from, to);
    }
    bool Remove(const QString& name) override {
        return !Hit("remove") && FileOperations::Remove(name);
    }
    bool SyncFolder(const QString& folder) override {
        return !Hit("sync folder") && FileOperations::SyncFolder(folder);
    }

private:
    // Every operation passes through here and is recorded before anything else, which makes its
    // index the new size minus one: with faultAt 2 the third call is hit. It returns true only for
    // a call that has to fail, and a kill leaves by the exception.
    bool Hit(const char* call, const std::function<void()>& beforeKill = {}) {
        calls << QString::fromUtf8(call);
        if (calls.size() - 1 != faultAt) return false;
        if (fault == Fault::Crash) {
            if (beforeKill) beforeKill();
            throw Killed{};
        }
        return fault == Fault::Fail;
    }
    QSet<int> open_;
};

using Status = LoadOutcome::Status;
// The blank at the end belongs to the text. Message adds a full stop behind it, which gives
// "Stream-Read-Fehler ." in the tests below.
const QString kReadError = QStringLiteral("Stream-Read-Fehler ");
const QString kInvalid = QStringLiteral("Ungültiger Wert der Eigenschaft");

}  // namespace

// Needed before the two enums can serve as columns of test data, and it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(LoadOutcome::Status)
Q_DECLARE_METATYPE(FaultyFileOperations::Fault)

class TestDocumentFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void earlierFormatTags_data();
    void earlierFormatTags();
    void formatTags_data();
    void formatTags();
    void recognizeFile_data();
    void recognizeFile();
    void backupNames_data();
    void backupNames();

    void documentRecordBytes();
    void fontNames_data();
    void fontNames();
    void fontHeights_data();
    void fontHeights();
    void fontStyleAndPitchRoundTrip_data();
    void fontStyleAndPitchRoundTrip();
    void cellHeightsAreMeasured();
    void rectangleFieldsKeepTheirLowBits_data();
    void rectangleFieldsKeepTheirLowBits();
    void cellHeightIsWrittenBackAsRead_data();
    void cellHeightIsWrittenBackAsRead();
    void readWidthsAreHeldInTheDiagram_data();
    void readWidthsAreHeldInTheDiagram();
    void readSplitRatiosAreHeld_data();
    void readSplitRatiosAreHeld();
    void rectanglesBeyondTheCoordinatesAreWrittenAtTheirLimit();

    void statementFileReadsAndWritesBackByteForByte();
    void whileLoopFileReadsAndWritesBackByteForByte();
    void richDiagramSurvivesSaveAndLoad();
    void tagVariants_data();
    void tagVariants();
    void fileWithoutSettingsKeepsTheDiagramsColours();
    void everyKindReadsAndWritesBackByteForByte();
    void branchListMustHoldABranch();
    void classNames_data();
    void classNames();
    void lenientTransparentFlag();
    void frameWidthTakesTheLowBits();
    void bytesAfterTheRootAreNotRead();
    void oldFormatIsRecognised();

    void everyTruncationEndsInAReadError_data();
    void everyTruncationEndsInAReadError();
    void truncationKeepsWhatWasRead();
    void flippedBytesNeverCrash();
    void deepNestingIsBounded_data();
    void deepNestingIsBounded();
    void nestingBoundOfTheProgram();
    void filesThatCannotBeOpened_data();
    void filesThatCannotBeOpened();
    void progressFollowsTheReading_data();
    void progressFollowsTheReading();
    void progressReadsOldFilesToo();

    void saveMakesTheBackup_data();
    void saveMakesTheBackup();
    void saveInEarlierFormat();
    void saveIntoAFolderThatCannotBeWritten();
    void failedWriteLeavesThePreviousFile();
    void saveThroughALink();
    void faultAtEveryStepKeepsCompleteFiles_data();
    void faultAtEveryStepKeepsCompleteFiles();
    void backupThatCannotBeMadeIsReported();
    void saveKeepsThePermissions();
};

void TestDocumentFile::initTestCase() {
    // Without this the reader and CreateElementByName know no class. Qt Test calls it before the
    // first data function, and some of those already create elements by name.
    RegisterStandardElements();
}

void TestDocumentFile::earlierFormatTags_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("tag");
    QTest::newRow("0") << 0 << QByteArray("VODO-V00");
    QTest::newRow("1") << 1 << QByteArray("VODO-V01");
    QTest::newRow("2") << 2 << QByteArray("VODO-V02");
    QTest::newRow("12") << 12 << QByteArray("VODO-V12");
    QTest::newRow("123") << 123 << QByteArray("VODO-V123");
    // The number is padded to two digits with the sign outside the padding: 2 gives V02, 123 stays
    // V123 and -1 becomes V-01.
    QTest::newRow("-1") << -1 << QByteArray("VODO-V-01");
}

void TestDocumentFile::earlierFormatTags() {
    QFETCH(int, version);
    QFETCH(QByteArray, tag);
    QCOMPARE(EarlierFormatTag(qint16(version)), tag);
    // The current tag equals the earlier tag for version 1.
    QCOMPARE(CurrentFormatTag(), QByteArray("VODO-V01"));
}

void TestDocumentFile::formatTags_data() {
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("earlier");
    QTest::newRow("current") << QByteArray("VODO-V01") << true << 1 << false;
    QTest::newRow("V00") << QByteArray("VODO-V00") << true << 0 << true;
    QTest::newRow("V02") << QByteArray("VODO-V02") << true << 2 << true;
    QTest::newRow("V99") << QByteArray("VODO-V99") << true << 99 << true;
    QTest::newRow("longer, current first") << QByteArray("VODO-V01 Beta 7") << true << 1 << false;
    // The current tag is compared with the beginning of the text first. VODO-V012 therefore counts
    // as the current version 1 with something behind it, not as version 12.
    QTest::newRow("longer digits") << QByteArray("VODO-V012") << true << 1 << false;
    // The number is 1 here too, but the text is not the current tag, so the file counts as an
    // earlier format.
    QTest::newRow("one digit") << QByteArray("VODO-V1") << true << 1 << true;
    QTest::newRow("negative") << QByteArray("VODO-V-1") << true << -1 << true;
    QTest::newRow("letter") << QByteArray("VODO-Vx") << false << 0 << false;
    QTest::newRow("digit and letter") << QByteArray("VODO-V0x") << false << 0 << false;
    // Only a sign and digits may follow the prefix; a blank that a lenient number parser would
    // skip makes the tag invalid.
    QTest::newRow("blank") << QByteArray("VODO-V 1") << false << 0 << false;
    QTest::newRow("no number") << QByteArray("VODO-V") << false << 0 << false;
    QTest::newRow("minus only") << QByteArray("VODO-V-") << false << 0 << false;
    QTest::newRow("other prefix") << QByteArray("STGR-V01") << false << 0 << false;
    QTest::newRow("lower case") << QByteArray("vodo-v01") << false << 0 << false;
    QTest::newRow("empty") << QByteArray() << false << 0 << false;
}

void TestDocumentFile::formatTags() {
    QFETCH(QByteArray, tag);
    QFETCH(bool, valid);
    QFETCH(int, version);
    QFETCH(bool, earlier);
    const FormatTagInfo info = ParseFormatTag(tag);
    QCOMPARE(info.valid, valid);
    // The version and the earlier flag of the rows with invalid tags are just fillers and are not
    // compared.
    if (!valid) return;
    QCOMPARE(int(info.version), version);
    QCOMPARE(info.earlier, earlier);
}

void TestDocumentFile::recognizeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("position");
    QTest::newRow("empty") << QByteArray() << int(DiagramFileKind::Bad) << qint64(0);
    // A single byte cannot decide the kind, even if it is the one a string starts with.
    QTest::newRow("one string byte") << Hex("06") << int(DiagramFileKind::Bad) << qint64(1);
    QTest::newRow("string") << Hex("0608") << int(DiagramFileKind::Tagged) << qint64(0);
    // The old format is known by its first two bytes in exactly this order; the next row has them
    // swapped and is refused.
    QTest::newRow("old word") << Hex("F203 0000") << int(DiagramFileKind::Old) << qint64(2);
    QTest::newRow("old word swapped") << Hex("03F2") << int(DiagramFileKind::Bad) << qint64(2);
    QTest::newRow("other word") << Hex("F204") << int(DiagramFileKind::Bad) << qint64(2);
    QTest::newRow("integer") << Hex("0214") << int(DiagramFileKind::Bad) << qint64(2);
    QTest::newRow("text file") << QByteArray("VODO-V01") << int(DiagramFileKind::Bad) << qint64(2);
}

void TestDocumentFile::recognizeFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(qint64, position);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(int(RecognizeDiagramFile(buffer)), kind);
    // A tagged file is wound back to 0, because the two bytes looked at belong to the tag string
    // that is read next. An old file stays at 2, where its content starts. For a bad file the
    // position is just what was consumed.
    QCOMPARE(buffer.pos(), position);
}

void TestDocumentFile::backupNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    QTest::newRow("extension replaced") << "/d/PLAN.STG"
                                        << "/d/PLAN.BAK";
    QTest::newRow("lower case extension") << "/d/plan.stg"
                                          << "/d/plan.BAK";
    QTest::newRow("no extension") << "/d/PLAN"
                                  << "/d/PLAN.BAK";
    QTest::newRow("last dot counts") << "/d/plan.v2.stg"
                                     << "/d/plan.v2.BAK";
    // The search for the extension must stop at the last slash, or the backup of this file would
    // end up as /d/x.BAK.
    QTest::newRow("dot in the folder only") << "/d/x.d/PLAN"
                                            << "/d/x.d/PLAN.BAK";
    QTest::newRow("relative") << "PLAN.STG"
                              << "PLAN.BAK";
    QTest::newRow("ends in a dot") << "/d/PLAN."
                                   << "/d/PLAN.BAK";
    // Name and backup name can be the same, so the save has to cope with a file that is its own
    // backup.
    QTest::newRow("backup itself") << "/d/PLAN.BAK"
                                   << "/d/PLAN.BAK";
}

void TestDocumentFile::backupNames() {
    QFETCH(QString, name);
    QFETCH(QString, backup);
    QCOMPARE(BackupFileName(name), backup);
}

void TestDocumentFile::documentRecordBytes() {
    DocumentRecord r;
    r.window = RecordRect{0, 0, 427, 213};
    r.font = FontRecord{"Arial", -13, clBlack, 0, 0};
    r.panel = RecordRect{10, 10, 200, 100};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The writer has a scope of its own, so its destructor has run before the buffer is looked
        // at.
        ValueWriter writer(&buffer);
        r.Write(writer);
    }
    // Compared as hex text, so a failure shows readable bytes.
    QCOMPARE(buffer.data().toHex(' '), kDocumentRecord.toHex(' '));
    buffer.seek(0);
    DocumentRecord read;
    // A name that differs from the default and from the file shows that reading replaces it.
    read.font.name = "other";
    {
        ValueReader reader(&buffer);
        read.Read(reader);
    }
    QCOMPARE(read, r);
}

void TestDocumentFile::fontNames_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("plain") << QByteArray("Courier New") << QByteArray("Courier New")
                           << QStringLiteral("Courier New");
    // The length has to be given, 5 + 2 + 4 = 11, because a zero byte would end a plain literal.
    // The name is cut at the first zero, whatever follows.
    QTest::newRow("ended by a zero byte")
        << QByteArray("Arial\0\0junk", 11) << QByteArray("Arial") << QStringLiteral("Arial");
    QTest::newRow("longer than 31")
        << QByteArray(40, 'F') << QByteArray(31, 'F') << QString(31, QLatin1Char('F'));
    QTest::newRow("code page 1252")
        << QByteArray("Sch\xF6n") << QByteArray("Sch\xF6n") << QStringLiteral("Schön");
    // A record without a name leaves the family of the font alone, here the Keeper that the test
    // starts with.
    QTest::newRow("empty keeps the name")
        << QByteArray() << QByteArray() << QStringLiteral("Keeper");
    QTest::newRow("zero first keeps the name")
        << QByteArray("\0Arial", 6) << QByteArray() << QStringLiteral("Keeper");
}

void TestDocumentFile::fontNames() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, name);
    QFETCH(QString, family);
    QBuffer buffer;
    // The four integers complete the font record: height -13, then colour, pitch and style as 0.
    buffer.setData(Str(stored) + Hex("02F3 0200 0200 0200"));
    buffer.open(QIODevice::ReadOnly);
    FontRecord r;
    {
        ValueReader reader(&buffer);
        r.Read(reader);
    }
    QCOMPARE(r.name, name);
    QFont font(QStringLiteral("Keeper"));
    ApplyFontRecord(r, font);
    QCOMPARE(font.family(), family);
    // Written back, a name never exceeds 31 characters.
    QFont wide(QString(40, QLatin1Char('W')));
    // The record is cut when written as well as when read, so a family of 40 characters is stored
    // with 31.
    QCOMPARE(FontRecordOf(wide, clBlack).name, QByteArray(31, 'W'));
}

void TestDocumentFile::fontHeights_data() {
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("pixelSize");
    // A negative height is the character height in pixels with its sign turned, so no measuring of
    // the font is needed.
    QTest::newRow("character height 13") << -13 << 13;
    QTest::newRow("character height 1") << -1 << 1;
    // The smallest 32-bit number has no positive counterpart, so it cannot simply be negated; the
    // size ends at the upper limit.
    QTest::newRow("damaged, huge")
        << std::numeric_limits<qint32>::min() << FontRecord::MaxPixelSize;
    // Zero says nothing about the size, and the font keeps the 21 pixels set before.
    QTest::newRow("zero keeps the size") << 0 << 21;
}

void TestDocumentFile::fontHeights() {
    QFETCH(qint32, height);
    QFETCH(int, pixelSize);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(21);
    FontRecord r = FontRecordOf(font, clBlack);
    QCOMPARE(r.height, -21);
    r.height = height;
    ApplyFontRecord(r, font);
    QCOMPARE(font.pixelSize(), pixelSize);
    // The way back gives the size with a minus again, so a record written from this font leads to
    // the same size.
    QCOMPARE(FontHeightOf(font), -pixelSize);
}

void TestDocumentFile::fontStyleAndPitchRoundTrip_data() {
    QTest::addColumn<qint32>("pitch");
    QTest::addColumn<qint32>("style");
    QTest::newRow("plain") << 0 << 0;
    QTest::newRow("bold") << 0 << 1;
    // The styles are single bits: 1 bold, 2 italic, 4 underline, 8 strike-out. So 6 is italic with
    // underline, and 15 is all four.
    QTest::newRow("italic underline") << 0 << 6;
    QTest::newRow("all styles") << 0 << 15;
    QTest::newRow("strike-out") << 0 << 8;
    QTest::newRow("variable pitch") << 1 << 0;
    QTest::newRow("fixed pitch, bold") << 2 << 1;
}

// What a file says about the font comes back unchanged when the document is saved again.
void TestDocumentFile::fontStyleAndPitchRoundTrip() {
    QFETCH(qint32, pitch);
    QFETCH(qint32, style);
    const FontRecord r{"Arial", -16, Rgb(1, 2, 3), pitch, style};
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);  // a read style replaces the font's style
    font.setItalic(true);
    font.setFixedPitch(true);
    ApplyFontRecord(r, font);
    QCOMPARE(font.bold(), (style & 1) != 0);
    QCOMPARE(font.italic(), (style & 2) != 0);
    QCOMPARE(font.underline(), (style & 4) != 0);
    QCOMPARE(font.strikeOut(), (style & 8) != 0);
    QCOMPARE(font.fixedPitch(), pitch == 2);
    // Pitch 0 and pitch 1 both leave fixedPitch false, yet each must come back as it was. The font
    // itself therefore has to carry the difference, as FontRecordOf gets nothing but the font and
    // the colour here.
    QCOMPARE(FontRecordOf(font, Rgb(1, 2, 3)), r);
}

// A cell height (positive, from other writers) counts the leading: the character is smaller.
void TestDocumentFile::cellHeightsAreMeasured() {
    QFont font(QStringLiteral("Arial"));
    // The exact result depends on the font that is installed, so the test checks only that the
    // characters are not higher than the cell.
    const int fromCell = PixelSizeForFontHeight(40, font);
    QVERIFY(fromCell > 0 && fromCell <= 40);
    QCOMPARE(PixelSizeForFontHeight(std::numeric_limits<qint32>::max(), font),
             FontRecord::MaxPixelSize);
}

// The window and panel fields are 16 bits wide: a wider value keeps its low 16 bits.
void TestDocumentFile::rectangleFieldsKeepTheirLowBits_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<qint32>("value");
    // 65936 is 65536 + 400, so 400 is left in the low 16 bits.
    QTest::newRow("65936 is 400") << Hex("0490010100") << 400;
    QTest::newRow("32768 is -32768") << Hex("0400800000") << -32768;
    QTest::newRow("largest is -1") << Hex("04FFFFFF7F") << -1;
    QTest::newRow("smallest is 0") << Hex("0400000080") << 0;
    // The low 16 bits of 100000 are 34464. Read as a signed number, that is 34464 - 65536 =
    // -31072.
    QTest::newRow("100000 is -31072") << Hex("04A0860100") << -31072;
    QTest::newRow("-1 stays") << Hex("02FF") << -1;
    QTest::newRow("16 bits stay") << Hex("03FF7F") << 32767;
}

void TestDocumentFile::rectangleFieldsKeepTheirLowBits() {
    QFETCH(QByteArray, stored);
    QFETCH(qint32, value);
    // The value in each of the four places, the others small.
    for (int place = 0; place < 4; ++place) {
        QByteArray bytes;
        // The small value 7 stands in the other places. If the reader took too many or too few
        // bytes for the wide value, the fields behind it would not be 7.
        for (int i = 0; i < 4; ++i) bytes += i == place ? stored : Hex("0207");
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        RecordRect r;
        {
            ValueReader reader(&buffer);
            r.Read(reader);
        }
        const qint32 fields[] = {r.left, r.top, r.width, r.height};
        for (int i = 0; i < 4; ++i) QCOMPARE(fields[i], i == place ? value : 7);
    }
}

// What a file says about the font's height goes back unchanged while the font keeps its size.
void TestDocumentFile::cellHeightIsWrittenBackAsRead_data() {
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("resizeBy");
    QTest::addColumn<bool>("asRead");
    // A positive height has to be turned into a character size for the font, and the record cannot
    // be worked out from that size alone. It is therefore kept beside the font.
    QTest::newRow("cell height, font unchanged") << 40 << 0 << true;
    QTest::newRow("small cell height, font unchanged") << 9 << 0 << true;
    QTest::newRow("character height, font unchanged") << -13 << 0 << true;
    QTest::newRow("cell height, font resized") << 40 << 5 << false;
    QTest::newRow("character height, font resized") << -13 << 5 << false;
}

void TestDocumentFile::cellHeightIsWrittenBackAsRead() {
    QFETCH(qint32, height);
    QFETCH(int, resizeBy);
    QFETCH(bool, asRead);
    const FontRecord read{"Arial", height, Rgb(1, 2, 3), 0, 1};
    QFont font(QStringLiteral("Arial"));
    ApplyFontRecord(read, font);
    if (resizeBy) font.setPixelSize(font.pixelSize() + resizeBy);
    // The third argument is the record as it was read. While the font still has the size this
    // record leads to, its height is written unchanged; otherwise the height is made from the
    // font. With -13 and a resize by 5 the font has 18 pixels and -18 is written.
    const FontRecord written = FontRecordOf(font, Rgb(1, 2, 3), read);
    if (asRead)
        QCOMPARE(written, read);
    else
        QCOMPARE(written.height, -font.pixelSize());
}

namespace {

// Uses the program's own writer, which picks the size of the integer by its value, so a row can
// hold any number without its bytes being spelled out.
QByteArray Int(qint32 v) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ValueWriter writer(&buffer);
        writer.PutInteger(v);
    }
    return buffer.data();
}

// The same for a ratio, including values such as infinity that are awkward to write by hand.
QByteArray Float(double v) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ValueWriter writer(&buffer);
        writer.PutFloat(v);
    }
    return buffer.data();
}

}  // namespace

// A damaged frame or loop bar width never puts a body outside its element, and never makes
// the diagram grow beyond the width it was stored with by more than its content needs.
void TestDocumentFile::readWidthsAreHeldInTheDiagram_data() {
    QTest::addColumn<qint32>("frame");
    QTest::addColumn<qint32>("bar");
    QTest::addColumn<int>("heldFrame");
    QTest::addColumn<int>("heldBar");
    QTest::newRow("as stored") << 20 << 30 << 20 << 30;
    QTest::newRow("narrow bar") << 20 << 5 << 20 << 5;
    // The bar has a floor of 5, which also catches negative values; 5 itself is kept.
    QTest::newRow("bar below 5") << 20 << 3 << 20 << 5;
    QTest::newRow("negative bar") << 20 << -300 << 20 << 5;
    // The value -1 in a held column stands for the width of the diagram, which the test knows only
    // when it runs.
    QTest::newRow("bar wider than the diagram") << 20 << 30000 << 20 << -1;
    QTest::newRow("frame wider than the diagram") << 30000 << 20 << -1 << 20;
}

void TestDocumentFile::readWidthsAreHeldInTheDiagram() {
    QFETCH(qint32, frame);
    QFETCH(qint32, bar);
    QFETCH(int, heldFrame);
    QFETCH(int, heldBar);
    TestDocument doc;
    // Taken before the load, as this is the width that the damaged values are limited to.
    const int diagramWidth = doc.Root()->Width();
    const QByteArray loop =
        Str("OT_STGRWHILE") + Str("x") + Int(bar) + Block(Str("OT_STGRSEQ") + Str("s"));
    // Built by hand instead of with FileWith, because the frame width in the root's head has to
    // vary.
    const QByteArray file =
        Str("VODO-V01") + kDocumentRecord + Str("Procedure") + Int(frame) + Block(loop) + kSettings;
    QCOMPARE(doc.Load(file).status, Status::Loaded);
    // Asking a list for value(0) gives a null pointer when it is empty, and so does the cast for
    // another class. The check below catches both.
    auto* whileLoop = qobject_cast<OT_STGRLOOP*>(doc.TopElements().value(0));
    QVERIFY(whileLoop);
    // Compared before any layout: the widths are already limited when the load is done, by
    // HoldReadWidths in Take.
    QCOMPARE(doc.Root()->FrameWidth, heldFrame < 0 ? diagramWidth : heldFrame);
    QCOMPARE(whileLoop->BarWidth, heldBar < 0 ? diagramWidth : heldBar);
    doc.Root()->LayoutRoot();
    // The lower limit of the bar is what keeps the body at least 5 from the loop's left edge.
    QVERIFY(whileLoop->Body->Left() >= 5);
    QVERIFY(whileLoop->Body->Left() + whileLoop->Body->Width() <= whileLoop->Width());
    // No held width is larger than the diagram itself, so three widths leave ample room for frame,
    // bar and content. A width of 30000 taken as stored would go far beyond.
    QVERIFY2(doc.Root()->Width() <= 3 * diagramWidth,
             qPrintable(QString::number(doc.Root()->Width())));
}

// A ratio outside 0 to 1 or no number at all would size the branches before the first
// layout repairs it; the root would grow and never shrink.
void TestDocumentFile::readSplitRatiosAreHeld_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("held");
    QTest::newRow("as stored") << 0.25 << 0.25;
    // Values outside the range move to its nearer end: -3 becomes 0, while 40 and infinity become
    // 1.
    QTest::newRow("negative") << -3.0 << 0.0;
    QTest::newRow("above 1") << 40.0 << 1.0;
    // This value compares false with both ends of the range, so clamping alone would let it
    // through. It gets the middle, 0.5.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.5;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
}

void TestDocumentFile::readSplitRatiosAreHeld() {
    QFETCH(double, stored);
    QFETCH(double, held);
    auto fileWith = [](const QByteArray& ratio) {
        const QByteArray seq = Str("OT_STGRSEQ") + Str("eine Anweisung");
        return FileWith(Str("OT_STGRIF") + Str("a > b") + ratio + Block(seq) + Block(seq));
    };
    TestDocument doc;
    QCOMPARE(doc.Load(fileWith(Float(stored))).status, Status::Loaded);
    auto* branch = qobject_cast<OT_STGRIF*>(doc.TopElements().value(0));
    QVERIFY(branch);
    // Checked before the layout, because the value must already be in range when the branches are
    // first sized.
    QCOMPARE(branch->SplitRatio, held);
    doc.Root()->LayoutRoot();
    const int height = doc.Root()->Height();
    // The same diagram with a sound ratio needs no more room.
    TestDocument sound;
    QCOMPARE(sound.Load(fileWith(Float(held))).status, Status::Loaded);
    sound.Root()->LayoutRoot();
    // The root does not shrink again, so a wild ratio used even once would leave it higher than
    // the root of the sound file.
    QCOMPARE(height, sound.Root()->Height());
}

// A diagram can outgrow the file's coordinates (a huge font makes the root grow); it is saved
// at their limit, so that the file reads back as it was written.
void TestDocumentFile::rectanglesBeyondTheCoordinatesAreWrittenAtTheirLimit() {
    // Three of the four values exceed 16 bits. Reading keeps only the low 16 bits, so 39126
    // written in full would come back as 39126 - 65536 = -26410; the writer therefore stops at
    // 32767 or -32768.
    const RecordRect big{39126, -40000, 32767, 100000};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ValueWriter writer(&buffer);
        big.Write(writer);
    }
    QCOMPARE(buffer.data(), Hex("03FF7F 030080 03FF7F 03FF7F"));
    // Closing and opening again puts the buffer back to its start for the reader.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    RecordRect back;
    {
        ValueReader reader(&buffer);
        back.Read(reader);
    }
    QCOMPARE(back, (RecordRect{32767, -32768, 32767, 32767}));
}

void TestDocumentFile::statementFileReadsAndWritesBackByteForByte() {
    const QString path = QFINDTESTDATA("../core/golden/statement.stg");
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = ReadAll(path);
    // Ties StatementFile to a real file on disk, so the tests that use the built bytes rest on the
    // same format.
    QCOMPARE(bytes, StatementFile("VODO-V01"));
    TestDocument doc;
    // The diagram starts with colours unlike those in the file, so a value that was not read would
    // show. Text is the fifth member and keeps its 4.
    doc.f.root->ApplySettings(DiagramSettings{false, 1, 2, 3, 4, 5, 6});
    const LoadOutcome out = LoadDiagramFile(path, doc);
    QCOMPARE(out.status, Status::Loaded);
    QCOMPARE(out.Message(), QString());
    QCOMPARE(out.formatVersion, qint16(1));
    // The current tag is not an old format, so a later save has no reason to use an earlier one.
    QVERIFY(!out.oldFormat);
    QCOMPARE(doc.record.window, (RecordRect{0, 0, 427, 213}));
    QCOMPARE(doc.record.font, (FontRecord{"Arial", -13, clBlack, 0, 0}));
    QCOMPARE(doc.record.panel, (RecordRect{10, 10, 200, 100}));
    QCOMPARE(doc.Root()->TextWindow->GetText(), QByteArray("Procedure"));
    QCOMPARE(doc.Root()->FrameWidth, 20);
    const QList<OT_STGRELEM*> top = doc.TopElements();
    QCOMPARE(top.size(), 1);
    QCOMPARE(top[0]->ClassName(), QByteArray("OT_STGRSEQ"));
    QCOMPARE(top[0]->TextWindow->GetText(), QByteArray("Anweisung"));
    const DiagramSettings s = doc.Root()->Settings;
    QVERIFY(s.Transparent);
    QCOMPARE(s.Titelrahmen, clBtnFace);
    QCOMPARE(s.Hintergrund, clWhite);
    QCOMPARE(s.Stift, clBlack);
    QCOMPARE(s.SelStift, clAqua);
    QCOMPARE(s.SelHintergrund, clFuchsia);
    QCOMPARE(s.Text, 4);  // the text colour is not in the file
    // The version from the load is handed to the save, but for the current format it has no effect
    // on the tag or the settings.
    QCOMPARE(doc.Saved(false, out.formatVersion).toHex(' '), bytes.toHex(' '));
}

void TestDocumentFile::whileLoopFileReadsAndWritesBackByteForByte() {
    const QString path = QFINDTESTDATA("../core/golden/while-loop.stg");
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes.size(), 120);
    // The tag as a string value: 06, the length 8 and the eight characters, ten bytes in all.
    QCOMPARE(bytes.left(10), Hex("0608 564F444F2D563031"));
    TestDocument doc;
    const LoadOutcome out = LoadDiagramFile(path, doc);
    QCOMPARE(out.status, Status::Loaded);
    QCOMPARE(doc.TopElements().size(), 1);
    QCOMPARE(doc.TopElements()[0]->ClassName(), QByteArray("OT_STGRWHILE"));
    QCOMPARE(doc.TopElements()[0]->TextWindow->GetText(), QByteArray("Bedingung"));
    QCOMPARE(doc.Saved(false, out.formatVersion).toHex(' '), bytes.toHex(' '));
}

void TestDocumentFile::richDiagramSurvivesSaveAndLoad() {
    TestDocument doc;
    // The panel height of 40000 does not fit the 16-bit field on purpose; the other numbers do,
    // the negative one included.
    doc.record = DocumentRecord{
        {5, 6, 640, 480}, {"Times New Roman", -16, Rgb(0, 0, 128), 2, 5}, {-20, 300, 1000, 40000}};
    doc.Root()->TextWindow->SetText("Sortiere(Feld)");
    doc.Root()->FrameWidth = 33;
    doc.Root()->ApplySettings(DiagramSettings{false, Rgb(1, 2, 3), -6, Rgb(9, 9, 9), clBlack,
                                              Rgb(0, 255, 0), Rgb(255, 0, 0)});
    // The texts cover a line break, an empty text, one longer than a stored string can be, and
    // characters outside ASCII, which must pass through as bytes.
    const QList<std::pair<QByteArray, QByteArray>> elements = {
        {"OT_STGRSEQ", "i := 1"},
        {"OT_STGRSUB", "Tausche(a[i],\r\na[i+1])"},
        {"OT_STGRSEQ", ""},
        {"OT_STGRSEQ", QByteArray(300, 'z')},
        {"OT_STGRSEQ",
         "Gr\xFC\xDF"
         "e \x80"},
    };
    for (const auto& [name, text] : elements) {
        OT_STGRELEM* e = CreateElementByName(name, doc.Root()->Block, 0, 0, 100, 20);
        e->TextWindow->SetText(text);
        test::Append(doc.Root()->Block, e);
    }
    const QByteArray first = doc.Saved(false, 0);
    // Version 0 was handed in, yet the tag is the current one, because the first argument decided
    // for the current format.
    QVERIFY(first.startsWith(Str("VODO-V01")));

    TestDocument again;
    const LoadOutcome out = again.Load(first);
    QCOMPARE(out.status, Status::Loaded);
    QCOMPARE(again.record.window, doc.record.window);
    QCOMPARE(again.record.font, doc.record.font);
    // Written at the limit of its 16-bit field, so it reads back as big as a file can say.
    QCOMPARE(again.record.panel, (RecordRect{-20, 300, 1000, 32767}));
    QCOMPARE(again.Root()->TextWindow->GetText(), QByteArray("Sortiere(Feld)"));
    QCOMPARE(again.Root()->FrameWidth, 33);
    QCOMPARE(again.Root()->Settings.Hintergrund, -6);
    QVERIFY(!again.Root()->Settings.Transparent);
    const QList<OT_STGRELEM*> top = again.TopElements();
    QCOMPARE(top.size(), elements.size());
    for (int i = 0; i < top.size(); ++i) {
        QCOMPARE(top[i]->ClassName(), elements[i].first);
        // The length of a stored string is a single byte, so the 300 characters come back as 255.
        QCOMPARE(top[i]->TextWindow->GetText(), elements[i].second.left(255));
    }
    // With 40000 put back, the writer limits the height again and the second save gives the same
    // bytes as the first. The shortened text is stable as well.
    again.record.panel.height = 40000;
    QCOMPARE(again.Saved(false, out.formatVersion), first);
}

void TestDocumentFile::tagVariants_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("oldFormat");
    QTest::newRow("current") << StatementFile("VODO-V01") << Status::Loaded << 1 << false;
    // Version 0 is the one format here without settings; the version 2 file in the next row has
    // them.
    QTest::newRow("V00 without settings")
        << StatementFile("VODO-V00", false) << Status::Loaded << 0 << true;
    QTest::newRow("V02 with settings") << StatementFile("VODO-V02") << Status::Loaded << 2 << true;
    QTest::newRow("long tag, current first")
        << StatementFile("VODO-V01-Entwurf") << Status::Loaded << 1 << false;
    // A tag of one digit is read as version 1 and marked old. Saved again, it is written with two
    // digits.
    QTest::newRow("one digit") << StatementFile("VODO-V1") << Status::Loaded << 1 << true;
    QTest::newRow("letter") << StatementFile("VODO-Vx") << Status::BadFormat << 0 << false;
    QTest::newRow("other prefix") << StatementFile("STGR-V01") << Status::BadFormat << 0 << false;
    QTest::newRow("empty tag") << StatementFile("") << Status::BadFormat << 0 << false;
}

void TestDocumentFile::tagVariants() {
    QFETCH(QByteArray, file);
    QFETCH(Status, status);
    QFETCH(int, version);
    QFETCH(bool, oldFormat);
    TestDocument doc;
    const LoadOutcome out = doc.Load(file);
    QCOMPARE(out.status, status);
    // A bad tag ends the load before ReadDocument is called, so neither the record nor the diagram
    // may have changed.
    if (status == Status::BadFormat) {
        QCOMPARE(out.Message(), QStringLiteral("Falsches oder fehlerhaftes Dateiformat!"));
        QVERIFY(doc.TopElements().isEmpty());  // nothing else is read
        QCOMPARE(doc.record, DocumentRecord());
        return;
    }
    QCOMPARE(int(out.formatVersion), version);
    QCOMPARE(out.oldFormat, oldFormat);
    QCOMPARE(doc.TopElements().size(), 1);
    // Saved again in the format it came in, the file keeps its bytes behind the tag.
    const QByteArray saved = doc.Saved(out.oldFormat, out.formatVersion);
    const QByteArray tag = out.oldFormat ? EarlierFormatTag(out.formatVersion) : CurrentFormatTag();
    // The first string is cut off: tag byte, length byte and as many characters as the length
    // says, 2 + 8 = 10 for VODO-V01. What follows must be equal, while the tag itself may be
    // written in another form.
    QCOMPARE(saved.toHex(' '), (Str(tag) + file.mid(2 + file.at(1))).toHex(' '));
}

void TestDocumentFile::fileWithoutSettingsKeepsTheDiagramsColours() {
    TestDocument doc;
    // Each member has a colour of its own, so a value that ended up in the wrong member would be
    // noticed.
    const DiagramSettings initial{false,        Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3),
                                  Rgb(4, 4, 4), Rgb(5, 5, 5), Rgb(6, 6, 6)};
    doc.Root()->ApplySettings(initial);
    const LoadOutcome out = doc.Load(StatementFile("VODO-V00", false));
    QCOMPARE(out.status, Status::Loaded);
    // No settings were read, so Take does not touch the colours.
    QCOMPARE(doc.Root()->Settings, initial);
    // Saved in that format there is no settings block either.
    QCOMPARE(doc.Saved(true, 0), StatementFile("VODO-V00", false));
    // The current format always writes it, with the colours the diagram has.
    QCOMPARE(doc.Saved(false, 0).toHex(' '),
             (StatementFile("VODO-V01", false) +
              Hex("08 0401010100 0402020200 0403030300 0405050500 0406060600"))
                 .toHex(' '));
}

void TestDocumentFile::everyKindReadsAndWritesBackByteForByte() {
    TestDocument doc;
    const QByteArray file = EveryKind();
    const LoadOutcome out = doc.Load(file);
    QCOMPARE(out.status, Status::Loaded);
    QCOMPARE(doc.TopElements().size(), 6);
    QCOMPARE(doc.Saved(false, 0).toHex(' '), file.toHex(' '));
    // Nothing is compared after this. The layout only has to get through all kinds of elements
    // side by side.
    doc.Root()->LayoutRoot();
}

void TestDocumentFile::branchListMustHoldABranch() {
    TestDocument doc;
    // The list opens with 01 and closes with 00 at once. It is well formed but holds no branch,
    // and a case branch without any is not accepted.
    const LoadOutcome out = doc.Load(FileWith(Str("OT_STGRCASE") + Str("Farbe") + Hex("01 00")));
    QCOMPARE(out.status, Status::ReadError);
    QCOMPARE(out.errorText, kInvalid);
    // A list that does not begin as one is refused too.
    doc.Reset();
    // Here the first label stands where the mark 01 should open the list.
    QCOMPARE(doc.Load(FileWith(Str("OT_STGRCASE") + Str("Farbe") + Str("rot") + Block())).errorText,
             kInvalid);
}

void TestDocumentFile::classNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("statement") << QByteArray("OT_STGRSEQ") << QString();
    QTest::newRow("lower case class") << QByteArray("ot_stgrseq") << QString();
    QTest::newRow("mixed case subroutine") << QByteArray("oT_sTgRsUb") << QString();
    // Class names are found in any case, but the end of a block must match exactly. In lower case
    // it is looked up as a class and not found.
    QTest::newRow("lower case block end")
        << QByteArray("grpend") << QStringLiteral("Klasse grpend nicht gefunden");
    QTest::newRow("unknown") << QByteArray("OT_STGRXYZ")
                             << QStringLiteral("Klasse OT_STGRXYZ nicht gefunden");
    // Classes that exist in the program but are not registered as elements are unknown to the
    // reader as well, such as a base class or the block.
    QTest::newRow("base class") << QByteArray("OT_STGRRTXT")
                                << QStringLiteral("Klasse OT_STGRRTXT nicht gefunden");
    QTest::newRow("block") << QByteArray("OT_STGRGRP")
                           << QStringLiteral("Klasse OT_STGRGRP nicht gefunden");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Klasse  nicht gefunden");
}

void TestDocumentFile::classNames() {
    QFETCH(QByteArray, name);
    QFETCH(QString, error);
    TestDocument doc;
    // A sound statement stands before the one with the tested name, so the test can see that an
    // error does not take away what was read earlier.
    const QByteArray file = Str("VODO-V01") + kDocumentRecord + kRootHead + Str("OT_STGRSEQ") +
                            Str("davor") + Str(name) + Str("Anweisung") + kBlockEnd + kSettings;
    const LoadOutcome out = doc.Load(file);
    if (error.isEmpty()) {
        QCOMPARE(out.status, Status::Loaded);
        QCOMPARE(doc.TopElements().size(), 2);
        // Whatever case the file used, the element reports its name in capitals, and so it would
        // be saved.
        QCOMPARE(doc.TopElements()[1]->ClassName(), name.toUpper());
        return;
    }
    QCOMPARE(out.status, Status::ReadError);
    QCOMPARE(out.errorText, error);
    QCOMPARE(out.Message(), error + QLatin1Char('.'));
    QCOMPARE(doc.TopElements().size(), 1);  // what came before the error stays
    QCOMPARE(doc.TopElements()[0]->TextWindow->GetText(), QByteArray("davor"));
}

void TestDocumentFile::lenientTransparentFlag() {
    TestDocument doc;
    QByteArray file = StatementFile("VODO-V01");
    QByteArray settings = kSettings;
    // Neither 08 nor 09: such a byte counts as not transparent, and just this one byte is
    // consumed, so the colours behind it still read correctly.
    settings[0] = 0x07;
    // The settings are the last bytes of the file, so the replacement starts at its size minus
    // theirs.
    file.replace(file.size() - kSettings.size(), kSettings.size(), settings);
    QCOMPARE(doc.Load(file).status, Status::Loaded);
    QVERIFY(!doc.Root()->Settings.Transparent);
    QCOMPARE(doc.Root()->Settings.Titelrahmen, clBtnFace);  // reading went on behind it
    QCOMPARE(doc.Root()->Settings.SelHintergrund, clFuchsia);
}

void TestDocumentFile::frameWidthTakesTheLowBits() {
    TestDocument doc;
    QByteArray file = StatementFile("VODO-V01");
    // The root's head is the title followed by the frame width, so adding the length of the title
    // string gives the first byte of the integer. Its two bytes are replaced by five.
    const qsizetype at = file.indexOf(kRootHead) + Str("Procedure").size();
    file.replace(at, 2, Hex("04 1E 00 01 00"));  // 0x1001E: 30 in the low 16 bits
    QCOMPARE(doc.Load(file).status, Status::Loaded);
    QCOMPARE(doc.Root()->FrameWidth, 30);
}

void TestDocumentFile::bytesAfterTheRootAreNotRead() {
    TestDocument doc;
    QBuffer buffer;
    // The bytes appended look like a string of 255 characters that is not there, so a reader that
    // went on past the settings would fail.
    buffer.setData(StatementFile("VODO-V01") + "\x06\xFFgarbage");
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(LoadDiagramFrom(buffer, doc).status, Status::Loaded);
    QCOMPARE(doc.TopElements().size(), 1);
}

void TestDocumentFile::oldFormatIsRecognised() {
    struct OldDocument : TestDocument {
        QByteArray seen;
        bool error = false;
        // The return value reports an error: true makes the load end as a bad format, false as a
        // loaded old file.
        bool ReadOldDocument(QIODevice& file) override {
            seen = file.readAll();
            return error;
        }
    } doc;
    LoadOutcome out = doc.Load(Hex("F203 0102 0304"));
    QCOMPARE(out.status, Status::LoadedOld);
    // An old file has no tag, and -1 stands for the missing version.
    QCOMPARE(out.formatVersion, qint16(-1));
    QVERIFY(out.oldFormat);
    QCOMPARE(doc.seen, Hex("0102 0304"));  // from the third byte on
    doc.error = true;
    out = doc.Load(Hex("F203"));
    QCOMPARE(out.status, Status::BadFormat);
    QCOMPARE(out.Message(), QStringLiteral("Falsches oder fehlerhaftes Dateiformat!"));
    // The file was recognised as old before its content turned out bad, and the outcome keeps both
    // facts.
    QVERIFY(out.oldFormat);
    // Until the old format is read, such a file is only recognised.
    TestDocument plain;
    // The inherited ReadOldDocument is used here; it reports no error and leaves the diagram
    // empty.
    QCOMPARE(plain.Load(Hex("F203 0102")).status, Status::LoadedOld);
    QVERIFY(plain.TopElements().isEmpty());
}

void TestDocumentFile::everyTruncationEndsInAReadError_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("statement file") << ReadAll(QFINDTESTDATA("../core/golden/statement.stg"));
    QTest::newRow("while loop file") << ReadAll(QFINDTESTDATA("../core/golden/while-loop.stg"));
    QTest::newRow("every kind") << EveryKind();
    TestDocument doc;
    for (const char* name : {"OT_STGRSUB", "OT_STGRSEQ", "OT_STGRSEQ"}) {
        OT_STGRELEM* e = CreateElementByName(name, doc.Root()->Block, 0, 0, 100, 20);
        e->TextWindow->SetText("x := f(y) +\r\nz");
        test::Append(doc.Root()->Block, e);
    }
    QTest::newRow("three elements") << doc.Saved(false, 0);
    doc.Reset();
    // The variable moves to the body of each new loop, so the five loops stand inside each other
    // and not side by side.
    OT_STGRGRP* block = doc.Root()->Block;
    for (int i = 0; i < 5; ++i) {
        auto* nest = new OT_STGRWHILE(block, 0, 0, 100, 20);
        test::Append(block, nest);
        block = nest->Body;
    }
    // The data function saves its last two files with the program itself, since their layout is
    // too long to write by hand.
    QTest::newRow("nested") << doc.Saved(false, 0);
}

void TestDocumentFile::everyTruncationEndsInAReadError() {
    QFETCH(QByteArray, file);
    QVERIFY(file.size() > 100);
    TestDocument doc;
    QCOMPARE(doc.Load(file).status, Status::Loaded);
    const QByteArray whole = doc.Saved(false, 0);
    // The whole file must load and save unchanged first, or the failures below could have a cause
    // other than the cut.
    QCOMPARE(whole, file);
    for (qsizetype n = 0; n < file.size(); ++n) {
        doc.Reset();
        const LoadOutcome out = doc.Load(file.left(n));
        // Two bytes are needed to tell what kind of file it is. With fewer the file is not
        // recognised; from two on it counts as tagged, and each missing byte is a read error.
        if (n < 2) {
            QCOMPARE(out.status, Status::BadFormat);
            continue;
        }
        QVERIFY2(out.status == Status::ReadError, qPrintable(QString::number(n)));
        QCOMPARE(out.errorText, kReadError);
        QCOMPARE(out.Message(), QStringLiteral("Stream-Read-Fehler ."));
        // The tree is incomplete by a different amount each time and must still be in a state that
        // can be laid out.
        doc.Root()->LayoutRoot();
    }
}

void TestDocumentFile::truncationKeepsWhatWasRead() {
    TestDocument doc;
    const QByteArray file = StatementFile("VODO-V01");
    // Cut in the middle of the block end behind the statement.
    const qsizetype cut = file.indexOf(kBlockEnd) + 4;
    // Values that cannot come from the file, so the last check can tell whether the settings were
    // touched.
    doc.f.root->ApplySettings(DiagramSettings{false, 1, 2, 3, 4, 5, 6});
    const LoadOutcome out = doc.Load(file.left(cut));
    QCOMPARE(out.status, Status::ReadError);
    QCOMPARE(out.formatVersion, qint16(1));
    QCOMPARE(doc.record.panel, (RecordRect{10, 10, 200, 100}));
    QCOMPARE(doc.TopElements().size(), 1);
    QCOMPARE(doc.TopElements()[0]->TextWindow->GetText(), QByteArray("Anweisung"));
    QCOMPARE(doc.Root()->Settings.Hintergrund, 2);  // the settings block was never reached
}

// Damaged files end in a message, never in a crash, a hang or a leak (the sanitisers watch).
void TestDocumentFile::flippedBytesNeverCrash() {
    const QByteArrayList originals = {ReadAll(QFINDTESTDATA("../core/golden/statement.stg")),
                                      ReadAll(QFINDTESTDATA("../core/golden/while-loop.stg")),
                                      EveryKind()};
    QVERIFY(!originals[0].isEmpty() && !originals[1].isEmpty());
    TestDocument doc;
    // The seed is fixed, so a failing round comes up again in the next run.
    QRandomGenerator random(20240611);
    const QStringList readErrors = {kReadError, kInvalid};
    int loaded = 0;
    for (int round = 0; round < 6000; ++round) {
        QByteArray file = originals[round % originals.size()];
        // One to three bytes are replaced; a new byte may happen to equal the old one.
        const int flips = 1 + int(random.bounded(3));
        for (int i = 0; i < flips; ++i)
            file[qsizetype(random.bounded(quint32(file.size())))] = char(random.bounded(256));
        // One document serves all rounds, which also shows that a broken load leaves nothing
        // behind that disturbs the next.
        doc.Reset();
        const LoadOutcome out = doc.Load(file);
        switch (out.status) {
            case Status::Loaded:
            case Status::LoadedOld:
                ++loaded;
                QVERIFY(out.Message().isEmpty());
                break;
            case Status::BadFormat:
                QCOMPARE(out.Message(), QStringLiteral("Falsches oder fehlerhaftes Dateiformat!"));
                break;
            case Status::ReadError:
                // A reader may fail in three ways: out of data, a value it does not accept, or an
                // unknown class, whose name may be any damaged text.
                QVERIFY2(readErrors.contains(out.errorText) ||
                             out.errorText.startsWith(QStringLiteral("Klasse ")),
                         qPrintable(out.errorText));
                break;
            case Status::CannotOpen:
                QFAIL("a buffer always opens");
        }
        // The record can hold any font name, height and style by now, so applying it is part of
        // the test.
        QFont font;
        ApplyFontRecord(doc.record.font, font);
        doc.Root()->LayoutRoot();
    }
    QVERIFY(loaded > 0);  // some flips only change texts or numbers
    // Random bytes of every length.
    for (int round = 0; round < 500; ++round) {
        QByteArray file(qsizetype(random.bounded(400)), Qt::Uninitialized);
        for (char& c : file) c = char(random.bounded(256));
        // Random bytes rarely begin like a tagged file. Setting the first one in every second
        // round gets these files past the recognition and into the tag.
        if (round % 2 == 0 && file.size() > 2) file[0] = 0x06;
        doc.Reset();
        const LoadOutcome out = doc.Load(file);
        QVERIFY(out.status != Status::Loaded || out.Message().isEmpty());
    }
}

void TestDocumentFile::deepNestingIsBounded_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("repeat loop") << Str("OT_STGRREPEAT") + Str("Bedingung") + Hex("0214")
                                 << QByteArray();
    QTest::newRow("while loop") << Str("OT_STGRWHILE") + Str("Bedingung") + Hex("0214")
                                << QByteArray();
    // The nesting goes through the left block. After it the right one still has to be closed, so
    // the tail is one more block end.
    QTest::newRow("two-way branch, left side") << Str("OT_STGRIF") + Str("a") + kHalf << kBlockEnd;
    // The list has one branch labelled 1 that holds the next level; the tail ends the list of
    // branches.
    QTest::newRow("case branch") << Str("OT_STGRCASE") + Str("k") + Hex("01") + Str("1")
                                 << Hex("00");
}

// Every kind that holds blocks reads them through the nesting bound; a small bound keeps the
// files short.
void TestDocumentFile::deepNestingIsBounded() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    TestDocument doc;
    doc.maxNesting = 40;
    // The top block is the first level.
    const int deepest = doc.maxNesting - 1;
    LoadOutcome out = doc.Load(NestedFile(deepest, true, head, tail));
    QCOMPARE(out.status, Status::Loaded);
    QCOMPARE(Depth(doc.Root()->Block), deepest);
    QCOMPARE(doc.Saved(false, 0), NestedFile(deepest, true, head, tail));
    doc.Root()->LayoutRoot();

    doc.Reset();
    out = doc.Load(NestedFile(deepest + 1, true, head, tail));
    QCOMPARE(out.status, Status::ReadError);
    QCOMPARE(out.errorText, kInvalid);
    // The levels read stay, down to the element whose block was one level too deep.
    QCOMPARE(Depth(doc.Root()->Block), deepest + 1);
    doc.Root()->LayoutRoot();

    // A hostile file that only opens levels stops at the bound, not at the end of the stack.
    doc.Reset();
    // None of the blocks is ever closed, so the reader has no way back before the bound stops it.
    out = doc.Load(NestedFile(200000, false, head, tail));
    QCOMPARE(out.status, Status::ReadError);
    QCOMPARE(out.errorText, kInvalid);
}

// The program's own bound, with real elements: all of its levels are read and laid out, none
// beyond it, and the stack holds.
void TestDocumentFile::nestingBoundOfTheProgram() {
    const QByteArray head = Str("OT_STGRWHILE") + Str("Bedingung") + Hex("0214");
    TestDocument doc;
    const int deepest = ValueReader::MaxNesting - 1;
    LoadOutcome out = doc.Load(NestedFile(deepest, true, head));
    QCOMPARE(out.status, Status::Loaded);
    // The depth is compared too, as a load that dropped levels without a message would also end as
    // Loaded.
    QCOMPARE(Depth(doc.Root()->Block), deepest);
    doc.Root()->LayoutRoot();

    doc.Reset();
    out = doc.Load(NestedFile(200000, false, head));
    QCOMPARE(out.status, Status::ReadError);
    QCOMPARE(out.errorText, kInvalid);
    // As with the small bound, the element whose block was refused is the last one kept.
    QCOMPARE(Depth(doc.Root()->Block), deepest + 1);
}

void TestDocumentFile::filesThatCannotBeOpened_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("below a file") << "below a file";
}

void TestDocumentFile::filesThatCannotBeOpened() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("plan.stg"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plan.stg")));
    // A pipe without a writer would block whoever opens it for reading.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    if (kind == QLatin1String("below a file")) {
        QVERIFY(WriteAll(name, "x"));
        // The path goes through an ordinary file, so there can be nothing at its end.
        name += QStringLiteral("/inner.stg");
    }
    TestDocument doc;
    const LoadOutcome out = LoadDiagramFile(name, doc);
    QCOMPARE(out.status, Status::CannotOpen);
    QCOMPARE(out.errorText, QStringLiteral("Kann Datei %1 nicht öffnen").arg(name));
    QCOMPARE(out.Message(), out.errorText + QLatin1Char('.'));
}

void TestDocumentFile::progressFollowsTheReading_data() {
    QTest::addColumn<int>("stopAt");  // the report that answers "stop"; -1 for none
    QTest::addColumn<Status>("status");
    QTest::newRow("read to the end") << -1 << Status::Loaded;
    // Stopping at the first report means that nothing is read at all. The recognition then has no
    // bytes, and the outcome is a bad format with the cancelled flag set.
    QTest::newRow("stopped before the tag") << 0 << Status::BadFormat;
    // By the fourth report the tag is long past, so the stop looks like the end of the data in the
    // middle of the elements.
    QTest::newRow("stopped half way") << 3 << Status::ReadError;
}

void TestDocumentFile::progressFollowsTheReading() {
    QFETCH(int, stopAt);
    QFETCH(Status, status);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.stg"));
    // A statement takes 12 bytes for its class name and 12 for its text, so the file has about
    // 48000 bytes against pieces of up to 4096.
    constexpr int kStatements = 2000;  // far more bytes than one piece the reader takes
    {
        TestDocument doc;
        for (int i = 0; i < kStatements; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", doc.Root()->Block, 0, 0, 100, 20);
            e->TextWindow->SetText("x := x + 1");
            test::Append(doc.Root()->Block, e);
        }
        QCOMPARE(SaveDiagramFile(name, false, 0, doc), QString());
    }
    const qint64 size = QFileInfo(name).size();

    QList<qint64> done;
    QList<qint64> totals;
    bool askedAfterStop = false;
    // Each report is counted, and the one with index stopAt answers false. With stopAt 3 the first
    // three return true while the list grows to 3, and the fourth makes it 4 and returns false. A
    // further call would find the list longer than stopAt and set the flag.
    const LoadProgress progress = [&](qint64 at, qint64 total) {
        if (stopAt >= 0 && done.size() > stopAt) askedAfterStop = true;
        done << at;
        totals << total;
        return stopAt < 0 || done.size() <= stopAt;
    };
    TestDocument doc;
    const LoadOutcome out = LoadDiagramFile(name, doc, progress);
    QCOMPARE(out.status, status);
    QCOMPARE(out.cancelled, stopAt >= 0);
    QVERIFY(!askedAfterStop);
    // The total must be the file's size in each report, also in the first.
    QCOMPARE(totals, QList<qint64>(done.size(), size));
    QVERIFY(done.size() > 1 || stopAt == 0);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    // The first report comes before the first byte is read, which lets a caller stop at once.
    QCOMPARE(done.first(), 0);
    if (stopAt < 0) {
        QCOMPARE(doc.TopElements().size(), kStatements);
        // The pieces cover the file: the last starts within its last piece.
        QVERIFY(done.last() < size && done.last() > size - 4096);
        QCOMPARE(doc.Saved(false, out.formatVersion), ReadAll(name));
    } else {
        // Stopped at the fourth report, the reader has had at most four pieces, 16384 bytes with
        // pieces of 4096. That is room for about 680 statements, below the 1000 checked here.
        QVERIFY(doc.TopElements().size() < kStatements / 2);
    }
}

void TestDocumentFile::progressReadsOldFilesToo() {
    const QByteArray bytes =
        test::OldFile(test::RootRecord("Titel", test::StatementRecord("alt"), 1));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("old.stg"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    struct OldDocument : TestDocument {
        QByteArray seen;
        // Takes everything from the current position on, which shows where the loader hands over
        // the device.
        bool ReadOldDocument(QIODevice& device) override {
            seen = device.readAll();
            return false;
        }
    } doc;
    int reports = 0;
    const LoadOutcome out = LoadDiagramFile(name, doc, [&](qint64, qint64) {
        ++reports;
        return true;
    });
    QCOMPARE(out.status, Status::LoadedOld);
    QVERIFY(!out.cancelled);
    // The reports come from the device underneath, so a subclass that reads the old format gets
    // them without doing anything for it.
    QVERIFY(reports > 0);
    QCOMPARE(doc.seen, bytes.mid(2));  // read through the watching device from the third byte
}

void TestDocumentFile::saveMakesTheBackup_data() {
    QTest::addColumn<QStringList>("before");  // name=content pairs
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");  // name=content, "new" for the saved document
    QTest::newRow("first save makes no backup")
        << Names({}) << "PLAN.STG" << Names({"PLAN.STG=new"});
    QTest::newRow("previous file becomes the backup")
        << Names({"PLAN.STG=old"}) << "PLAN.STG" << Names({"PLAN.BAK=old", "PLAN.STG=new"});
    QTest::newRow("old backup is replaced")
        << Names({"PLAN.BAK=older", "PLAN.STG=old"}) << "PLAN.STG"
        << Names({"PLAN.BAK=old", "PLAN.STG=new"});
    // A backup without its file is removed by the save, so a backup found beside a document is not
    // left over from something older.
    QTest::newRow("old backup goes without a previous file too")
        << Names({"PLAN.BAK=older"}) << "PLAN.STG" << Names({"PLAN.STG=new"});
    QTest::newRow("name without extension")
        << Names({"PLAN=old"}) << "PLAN" << Names({"PLAN=new", "PLAN.BAK=old"});
    QTest::newRow("last dot counts") << Names({"plan.v2.stg=old"}) << "plan.v2.stg"
                                     << Names({"plan.v2.BAK=old", "plan.v2.stg=new"});
    // The name equals its backup name, so the content is replaced and no copy of the old one
    // remains.
    QTest::newRow("saving the backup itself")
        << Names({"PLAN.BAK=old"}) << "PLAN.BAK" << Names({"PLAN.BAK=new"});
    QTest::newRow("other files untouched")
        << Names({"PLAN.STG=old", "PLAN.WMF=pic"}) << "PLAN.STG"
        << Names({"PLAN.BAK=old", "PLAN.STG=new", "PLAN.WMF=pic"});
}

void TestDocumentFile::saveMakesTheBackup() {
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    for (const QString& entry : before) {
        const QStringList parts = entry.split(QLatin1Char('='));
        QVERIFY(WriteAll(dir.filePath(parts[0]), parts[1].toLatin1()));
    }
    TestDocument doc;
    QCOMPARE(SaveDiagramFile(dir.filePath(name), false, 0, doc), QString());
    const QByteArray saved = ReadAll(dir.filePath(name));
    QVERIFY(saved.startsWith(Str("VODO-V01")));
    QStringList found;
    // The listing is sorted by name, so the rows have to name their files in that order, with BAK
    // before STG.
    for (const QString& file : Listing(dir.path())) {
        const QByteArray content = ReadAll(dir.filePath(file));
        // A file with the bytes of the saved document is shown as "new", so the rows need not
        // repeat those bytes.
        found << file + QLatin1Char('=') +
                     (content == saved ? QStringLiteral("new") : QString::fromLatin1(content));
    }
    QCOMPARE(found, after);
}

void TestDocumentFile::saveInEarlierFormat() {
    TestDocument doc;
    QCOMPARE(doc.Load(StatementFile("VODO-V01")).status, Status::Loaded);
    // Version 0 leaves out the settings although the diagram has them; version 2 writes them.
    QCOMPARE(doc.Saved(true, 0), StatementFile("VODO-V00", false));
    QCOMPARE(doc.Saved(true, 2), StatementFile("VODO-V02"));
    // The current format ignores the version handed in: the settings are always written.
    QCOMPARE(doc.Saved(false, 0), StatementFile("VODO-V01"));
}

void TestDocumentFile::saveIntoAFolderThatCannotBeWritten() {
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(WriteAll(notAFolder, "x"));
    const QString name = notAFolder + QStringLiteral("/PLAN.STG");
    TestDocument doc;
    // The error names the document the user asked for, not a temporary file.
    QCOMPARE(SaveDiagramFile(name, false, 0, doc),
             QStringLiteral("Kann Datei %1 nicht erstellen").arg(name));
    // The file that stood in the way must not be replaced or changed.
    QCOMPARE(ReadAll(notAFolder), QByteArray("x"));
    QCOMPARE(Listing(dir.path()), QStringList{QStringLiteral("notes.txt")});
}

// The previous file must survive a save that fails half way, under its own name.
void TestDocumentFile::failedWriteLeavesThePreviousFile() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.STG"));
    const QString backup = dir.filePath(QStringLiteral("PLAN.BAK"));
    QVERIFY(WriteAll(name, "previous"));
    QVERIFY(WriteAll(backup, "backup"));
    TestDocument doc;
    // Each statement writes at least its class name of 12 bytes, so the document is far larger
    // than the 64 bytes allowed below.
    for (int i = 0; i < 40; ++i) {
        OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", doc.Root()->Block, 0, 0, 100, 20);
        test::Append(doc.Root()->Block, e);
    }
    QString error;
    {
        // The limit applies to the whole process, so it has a scope of its own and ends before the
        // files are looked at or saved again.
        const FileSizeLimit limit(64);
        error = SaveDiagramFile(name, false, 0, doc);
    }
    QCOMPARE(error, QStringLiteral("Stream-Write-Fehler "));
    QCOMPARE(ReadAll(name), QByteArray("previous"));
    // The old backup is still there as well, so the new file has to be complete before the backup
    // is touched.
    QCOMPARE(ReadAll(backup), QByteArray("backup"));
    // The listing includes hidden files, so this also shows that the partly written file was
    // removed.
    QCOMPARE(Listing(dir.path()),
             (QStringList{QStringLiteral("PLAN.BAK"), QStringLiteral("PLAN.STG")}));
    // Without the limit the same save goes through.
    QCOMPARE(SaveDiagramFile(name, false, 0, doc), QString());
    // The successful save moved the previous content to the backup, over the older one.
    QCOMPARE(ReadAll(backup), QByteArray("previous"));
}

void TestDocumentFile::saveThroughALink() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/PLAN.STG"));
    const QString link = dir.filePath(QStringLiteral("PLAN.STG"));
    QVERIFY(WriteAll(target, "old"));
    QVERIFY(QFile::link(target, link));
    TestDocument doc;
    QCOMPARE(SaveDiagramFile(link, false, 0, doc), QString());
    // The link has to be resolved before the new file is put in place, or a plain file would
    // replace it and the real document would stay old.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadAll(target).startsWith(Str("VODO-V01")));
    // The backup belongs beside the real file, not beside the link.
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("real/PLAN.BAK"))), QByteArray("old"));
}

namespace {

// The state of the folder before a save. The contents are short words that no saved document can
// equal, so the test can tell which file it finds.
struct SaveScenario {
    const char* name;
    QByteArray previous;  ///< empty: no file under the name yet
    QByteArray backup;    ///< empty: no backup yet
    bool noLinks;
};

const SaveScenario kSaveScenarios[] = {
    {"previous and backup", "previous", "older", false},
    {"no hard links", "previous", "older", true},
    {"first save", "", "", false},
    {"backup without its file", "", "older", false},
};

/// A document of many statements, so that a save writes more than one buffer.
void FillWithStatements(TestDocument& doc, int count) {
    for (int i = 0; i < count; ++i)
        test::Append(doc.Root()->Block,
                     CreateElementByName("OT_STGRSEQ", doc.Root()->Block, 0, 0, 100, 20));
}

}  // namespace

// A fault at any step, or the program killed there, never leaves the name without a complete
// file, and the backup is always the previous file or the one before.
void TestDocumentFile::faultAtEveryStepKeepsCompleteFiles_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<FaultyFileOperations::Fault>("fault");
    QTest::addColumn<int>("faultAt");
    for (int i = 0; i < int(std::size(kSaveScenarios)); ++i) {
        const SaveScenario& sc = kSaveScenarios[i];
        // The steps of a save that goes through.
        QTemporaryDir dir;
        if (!sc.previous.isEmpty()) WriteAll(dir.filePath(QStringLiteral("PLAN.STG")), sc.previous);
        if (!sc.backup.isEmpty()) WriteAll(dir.filePath(QStringLiteral("PLAN.BAK")), sc.backup);
        TestDocument doc;
        FaultyFileOperations ops;
        ops.noLinks = sc.noLinks;
        // A save without a fault, run only to record its calls. Their number and names give the
        // rows below, so a change in the order of the steps needs no change here.
        SaveDiagramFile(dir.filePath(QStringLiteral("PLAN.STG")), false, 0, doc, ops);
        for (int k = 0; k < ops.calls.size(); ++k) {
            const QByteArray at = QByteArray::number(k) + ' ' + ops.calls[k].toUtf8();
            // Each step gets two rows, one in which the call fails and one in which the save ends
            // there.
            QTest::addRow("%s, %s fails", sc.name, at.constData())
                << i << FaultyFileOperations::Fault::Fail << k;
            QTest::addRow("%s, killed at %s", sc.name, at.constData())
                << i << FaultyFileOperations::Fault::Crash << k;
        }
    }
}

void TestDocumentFile::faultAtEveryStepKeepsCompleteFiles() {
    QFETCH(int, scenario);
    QFETCH(FaultyFileOperations::Fault, fault);
    QFETCH(int, faultAt);
    const SaveScenario& sc = kSaveScenarios[scenario];
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.STG"));
    const QString backup = dir.filePath(QStringLiteral("PLAN.BAK"));
    if (!sc.previous.isEmpty()) QVERIFY(WriteAll(name, sc.previous));
    if (!sc.backup.isEmpty()) QVERIFY(WriteAll(backup, sc.backup));
    TestDocument doc;
    FillWithStatements(doc, 600);
    // Saved in a folder of its own without any fault, as the pattern for a complete new file.
    const QByteArray fresh = doc.Saved(false, 0);
    QVERIFY(fresh.size() > 4096);

    FaultyFileOperations ops;
    ops.noLinks = sc.noLinks;
    ops.fault = fault;
    ops.faultAt = faultAt;
    SaveOutcome out;
    bool killed = false;
    // The exception stands for the end of the program: nothing of the save runs after it, and the
    // checks look at the folder as the next start would find it.
    try {
        out = SaveDiagramFile(name, false, 0, doc, ops);
    } catch (const FaultyFileOperations::Killed&) {
        killed = true;
    }
    // Also shows that the step was really reached in this run; otherwise the row would test
    // nothing.
    QCOMPARE(killed, fault == FaultyFileOperations::Fault::Crash);

    const bool hasName = QFileInfo::exists(name);
    const QByteArray underName = ReadAll(name);
    const QByteArray inBackup = ReadAll(backup);
    // The name: the previous file or the complete new one.
    if (!sc.previous.isEmpty()) QVERIFY(hasName);
    if (hasName) QVERIFY2(underName == sc.previous || underName == fresh, underName.left(40));
    // The backup: the previous file or the one before.
    if (QFileInfo::exists(backup)) {
        QVERIFY(!sc.backup.isEmpty() || !sc.previous.isEmpty());
        QVERIFY2(inBackup == sc.previous || inBackup == sc.backup, inBackup.left(40));
    } else {
        // In the scenarios with a previous file there was a backup too. One of these two has to
        // remain as the backup at any moment, so it may be missing only without a previous file.
        QVERIFY(sc.previous.isEmpty());
    }
    // A killed save cannot clean up, so a temporary file may remain. The checks below hold only
    // for a save that came to its end.
    if (killed) return;

    // A save that reports no error has put the new file in place; a failed one changed nothing
    // under the name and leaves nothing behind.
    if (out.errorText.isEmpty()) {
        QCOMPARE(underName, fresh);
        if (!sc.previous.isEmpty())
            QCOMPARE(inBackup, out.warningText.isEmpty() ? sc.previous : sc.backup);
        // A warning means that the document was saved without a new backup, so the older backup
        // must still be there unchanged.
        if (!out.warningText.isEmpty()) QCOMPARE(out.warningText, BackupFailedText(backup));
    } else {
        // Only a previous file can be backed up, so without one there is no reason for a warning
        // about the backup.
        QVERIFY(out.warningText.isEmpty() || !sc.previous.isEmpty());
        if (sc.previous.isEmpty())
            QVERIFY(!hasName);
        else
            QCOMPARE(underName, sc.previous);
    }
    // Built from the two names that exist, so a third file in the folder, such as a temporary one,
    // makes the comparison fail.
    QStringList expected;
    if (QFileInfo::exists(backup)) expected << QStringLiteral("PLAN.BAK");
    if (hasName) expected << QStringLiteral("PLAN.STG");
    QCOMPARE(Listing(dir.path()), expected);
}

// A folder named like the backup stands in the way: the save goes through and says so.
void TestDocumentFile::backupThatCannotBeMadeIsReported() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.STG"));
    const QString backup = dir.filePath(QStringLiteral("PLAN.BAK"));
    QVERIFY(WriteAll(name, "previous"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("PLAN.BAK")));
    // With something inside, the folder cannot be removed as an empty one, and its content shows
    // that it was left alone.
    QVERIFY(WriteAll(backup + QStringLiteral("/inside"), "kept"));
    TestDocument doc;
    FileOperations disk;
    const SaveOutcome out = SaveDiagramFile(name, false, 0, doc, disk);
    QCOMPARE(out.errorText, QString());
    QCOMPARE(out.warningText,
             QStringLiteral("Kann Sicherungsdatei %1 nicht erstellen. Das Struktogramm wurde "
                            "ohne Sicherungsdatei gespeichert.")
                 .arg(backup));
    QVERIFY(ReadAll(name).startsWith(Str("VODO-V01")));
    QVERIFY(QFileInfo(backup).isDir());
    QCOMPARE(ReadAll(backup + QStringLiteral("/inside")), QByteArray("kept"));
    // The folder itself does not appear here, since only files are listed. A leftover temporary
    // file would.
    QCOMPARE(Listing(dir.path()), QStringList{QStringLiteral("PLAN.STG")});
    // Without a previous file there is nothing to back up and nothing to report.
    QVERIFY(QFile::remove(name));
    // The folder still blocks the backup name, but nothing needs that name in this save.
    QCOMPARE(SaveDiagramFile(name, false, 0, doc, disk).warningText, QString());
    // A folder under the document's own name cannot be replaced by the file.
    const QString folder = dir.filePath(QStringLiteral("ORDNER.STG"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ORDNER.STG")));
    // A blocked backup gives only a warning, while a blocked document name is an error, because
    // then the diagram is not saved at all.
    QCOMPARE(SaveDiagramFile(folder, false, 0, doc, disk).errorText,
             QStringLiteral("Kann Datei %1 nicht erstellen").arg(folder));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestDocumentFile::saveKeepsThePermissions() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.STG"));
    QVERIFY(WriteAll(name, "previous"));
    // Read and write for the owner and read for the group, which differs from what a new file
    // usually gets.
    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    TestDocument doc;
    QCOMPARE(SaveDiagramFile(name, false, 0, doc), QString());
    // Qt reports the owner's rights twice, for the owner and for the current user. The mask drops
    // the owner bits and keeps those for user, group and others.
    QCOMPARE(QFile::permissions(name) & 0x0FFF,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("PLAN.BAK"))), QByteArray("previous"));
}

// The class with Q_OBJECT stands in a source file, so the generated code is included at the end,
// after the class it refers to.
QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
