// Blocks stand inside each other only as deep as a file can be read back: insertions beyond
// that are refused with a message, and such a diagram is not saved.

#include <QTest>

#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementmover.h"
#include "elements/insertmodes.h"
#include "elements/loops.h"
#include "elements/nestinglimit.h"
#include "core/documentfile.h"
#include "core/valuereader.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "support/testelements.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ReadAll;
using kp::test::Str;
using kp::test::WriteAll;

namespace {

/// A file of `loops` while loops, each in the body of the one before.
QByteArray NestedLoops(int loops) {
    QByteArray bytes = Str("VODO-V01") + Hex("0200 0200 03AB01 03D500") + Str("Arial") +
                       Hex("02F3 0200 0200 0200 020A 020A 03C800 0264") + Str("Procedure") +
                       Hex("0214");
    for (int i = 0; i < loops; ++i) bytes += Str("OT_STGRWHILE") + Str("b") + Hex("0214");
    for (int i = 0; i <= loops; ++i) bytes += Str("GRPEND");
    return bytes + Hex("09 02F0 04FFFFFF00 0200 0400FFFF00 04FF00FF00");
}

/// The body of the innermost loop.
OT_STGRGRP* Innermost(TMDIChild* doc) {
    OT_STGRGRP* block = doc->Root()->Block;
    while (auto* loop = qobject_cast<OT_STGRLOOP*>(block->First())) block = loop->Body;
    return block;
}

const QString kTooDeep = QStringLiteral("Tiefer als 1000 Ebenen kann nicht geschachtelt werden!");

}  // namespace

class TestNestingLimit : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;
    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }

    /// The deepest diagram a file can hold: the innermost block at the last level.
    TMDIChild* Deepest() {
        const int loops = ValueReader::MaxNesting - 1;
        WriteAll(f_->Path("TIEF.stg"), NestedLoops(loops));
        TMDIChild* doc = Main().OpenDocument(f_->Path("TIEF.stg"));
        FlushPostQueue();
        return doc;
    }

    /// Inserts what the clipboard holds for `mode` into the empty block, as a click does.
    void InsertInto(OT_STGRGRP* block, int mode) {
        StoreInsertMode(mode);
        Perform(block, SGM_INSERTHERE, InsertWhere::After, ObjectRef(block));
        FlushPostQueue();
        StoreInsertMode(InsertMode::None);
    }

private Q_SLOTS:
    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }
    void cleanup() { f_.reset(); }

    void levelsAreCounted() {
        TMDIChild* doc = Deepest();
        QCOMPARE(NestingLimit::LevelOf(Innermost(doc)), 1000);
        QCOMPARE(NestingLimit::LevelsInside(doc->Root()), 1000);
        QCOMPARE(NestingLimit::LevelsInside(doc->Root()->Block->First()), 999);
        QCOMPARE(Ask().MessageTexts(), QStringList());
    }

    // A loop at the innermost level would put its body beyond the limit; a statement fits.
    void insertingGoesNoDeeperThanAFileHolds() {
        TMDIChild* doc = Deepest();
        OT_STGRGRP* innermost = Innermost(doc);
        f_->Clipboard().SetInsertTemplate("OT_STGRWHILE");
        InsertInto(innermost, InsertMode::WhileLoop);
        QCOMPARE(Ask().MessageTexts(), QStringList{kTooDeep});
        QVERIFY(!innermost->First());
        QVERIFY(!doc->Modified());

        f_->Clipboard().SetInsertTemplate("OT_STGRSEQ");
        InsertInto(innermost, InsertMode::Sequence);
        QVERIFY(innermost->First());
        QVERIFY(doc->Modified());
        QCOMPARE(Ask().MessageTexts().size(), 1);
        // What was made this way is saved and opens again whole.
        doc->FileSaveItemClick();
        QCOMPARE(Ask().MessageTexts().size(), 1);
        QVERIFY(!doc->Modified());
        Main().Area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TMDIChild* again = Main().OpenDocument(f_->Path("TIEF.stg"));
        QCOMPARE(Ask().MessageTexts().size(), 1);
        QVERIFY(Innermost(again)->First());
    }

    // A pasted element with blocks inside is refused as a whole and stays on the clipboard.
    void pastingGoesNoDeeperThanAFileHolds() {
        TMDIChild* doc = Deepest();
        OT_STGRGRP* innermost = Innermost(doc);
        // One level above the innermost, a statement fits and a loop does not.
        OT_STGRGRP* above = qobject_cast<OT_STGRGRP*>(innermost->ParentElement()->ParentElement());
        QVERIFY(above);
        auto* loop =
            CreateElementByName("OT_STGRWHILE", f_->Clipboard().PasteRoot->Block, 0, 0, 100, 20);
        f_->Clipboard().AddElement(loop);
        InsertInto(innermost, InsertMode::Paste);
        QCOMPARE(Ask().MessageTexts(), QStringList{kTooDeep});
        QCOMPARE(f_->Clipboard().PasteList(), QList<OT_STGRELEM*>{loop});
        QVERIFY(!doc->Modified());
        // The same loop fits one level higher, behind the loop that is there.
        StoreInsertMode(InsertMode::Paste);
        Perform(above, SGM_INSERTHERE, InsertWhere::After, ObjectRef(above->First()));
        FlushPostQueue();
        StoreInsertMode(InsertMode::None);
        QCOMPARE(above->Children().size(), 2);
        QCOMPARE(Ask().MessageTexts().size(), 1);
    }

    // Moving and copying by drag and drop or the keyboard refuse too; the element stays.
    void movingGoesNoDeeperThanAFileHolds() {
        TMDIChild* doc = Deepest();
        OT_STGRGRP* top = doc->Root()->Block;
        auto* loop = CreateElementByName("OT_STGRWHILE", top, 0, 0, 100, 20);
        test::Append(top, loop);
        OT_STGRGRP* innermost = Innermost(doc);
        const InsertPlace place{innermost, innermost};
        QVERIFY(!ElementMover::Move(loop, place));
        FlushPostQueue();
        QCOMPARE(Ask().MessageTexts(), QStringList{kTooDeep});
        QCOMPARE(top->Children().size(), 2);
        QCOMPARE(loop->ParentElement(), top);
        QVERIFY(!ElementMover::Copy(loop, place));
        FlushPostQueue();
        QCOMPARE(Ask().MessageTexts().size(), 2);
        QVERIFY(!innermost->First());
        auto* statement = CreateElementByName("OT_STGRSEQ", innermost, 0, 0, 100, 20);
        QCOMPARE(ElementMover::InsertAt({statement}, place), statement);
    }

    // A diagram that became too deep some other way is not saved: the file would not read
    // back.
    void tooDeepIsNotSaved() {
        TMDIChild* doc = Deepest();
        OT_STGRGRP* innermost = Innermost(doc);
        test::Append(innermost, CreateElementByName("OT_STGRWHILE", innermost, 0, 0, 100, 20));
        doc->SetModified(true);
        const QByteArray before = ReadAll(f_->Path("TIEF.stg"));
        doc->FileSaveItemClick();
        QCOMPARE(
            Ask().MessageTexts(),
            QStringList{kTooDeep + QStringLiteral(" Das Struktogramm wurde nicht gespeichert.")});
        QCOMPARE(ReadAll(f_->Path("TIEF.stg")), before);
        QVERIFY(doc->Modified());
    }
};

QTEST_MAIN(TestNestingLimit)
#include "tst_nestinglimit.moc"
