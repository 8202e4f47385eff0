/*
 * Tests that DocumentHistory takes a diagram back and forth between states exactly, judged by the
 * bytes saving would write and by the places of the scene's items. HistoryFixture owns a small
 * diagram and its history, and serves that history as the subject it reads from and restores to.
 * The usual path is to take Bytes(), edit through Do or the fixture's helpers, call NoteChange,
 * run FlushPostQueue so that the step is recorded, then undo, redo and compare. Later tests cover
 * the grouping of reports, step names, the clean state, unreported changes, the byte difference
 * behind a step and the memory a step takes.
 */
#include <QBuffer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QUndoStack>

#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "documents/documenthistory.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/elementchain.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "platform/diagramfont.h"
#include "platform/postqueue.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

/// A diagram with a history, as a document holds them: the head is the panel's font and
/// placement, the body the root record.
struct HistoryFixture : DocumentHistory::Subject {
    // The order matters: the diagram is filled and laid out before Reset, so the history starts
    // from the finished diagram. Building it therefore leaves no step, and the first edit of a
    // test is step 1.
    HistoryFixture() : history(*this) {
        Fill();
        diagram.root->LayoutRoot();
        history.Reset();
    }

    // Writes the font with its colour first, then left, top, inner width and inner height.
    // ReadHead takes the values back in this same order, so a change to one method needs the
    // matching change in the other.
    void WriteHead(ValueWriter& writer) override {
        FontRecordOf(diagram.panel->Font(), diagram.panel->FontColor()).Write(writer);
        OT_EXPANEL* p = diagram.panel;
        RecordRect{p->Left(), p->Top(), p->InnerWidth(), p->InnerHeight()}.Write(writer);
    }
    // Counterpart of WriteHead, reading the font record and then four integers. The record is
    // applied onto the panel's present font, not onto a default one.
    void ReadHead(ValueReader& reader) override {
        FontRecord record;
        record.Read(reader);
        QFont font = diagram.panel->Font();
        ApplyFontRecord(record, font);
        diagram.panel->SetFont(font, record.color);
        OT_EXPANEL* p = diagram.panel;
        const int left = reader.GetInteger();
        const int top = reader.GetInteger();
        const int width = reader.GetInteger();
        const int height = reader.GetInteger();
        // The record holds the inner size, not the outer one. SetBounds therefore moves the panel
        // with its present outer size, and the two calls after it bring the recorded inner width
        // and height.
        p->SetBounds(left, top, p->Width(), p->Height());
        p->SetInnerWidth(width);
        p->SetInnerHeight(height);
    }
    OT_STGRBASE* DiagramRoot() const override { return diagram.root; }
    void Restored() override { diagram.root->LayoutRoot(); }

    /// What saving would write of the diagram, head and body.
    QByteArray Bytes() {
        // The head holds the panel's size, which a layout can change, as with a text that widens
        // the panel. Laying out first makes two calls on the same state comparable.
        diagram.root->LayoutRoot();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ValueWriter writer(&buffer);
        WriteHead(writer);
        DiagramDocument document;
        document.tree = diagram.root->ToTree();
        document.settings = diagram.root->Settings;
        DiagramCodec::WriteRoot(writer, FormatVersions::Current, document);
        // The writer has to be flushed before the array is returned, or bytes it still holds back
        // would be absent from the result.
        writer.Flush();
        return bytes;
    }

    /// Where every item of the scene stands after the diagram's layout, in the scene's order.
    QList<QRectF> Places() {
        // Lays out only what is marked as changed, so a place left wrong by an undo stays wrong
        // here and shows up against FreshPlaces.
        diagram.root->LayoutRoot();
        QList<QRectF> rects;
        const QList<QGraphicsItem*> items = diagram.scene.items(Qt::AscendingOrder);
        for (QGraphicsItem* item : items) rects << item->sceneBoundingRect();
        return rects;
    }
    /// The same after a layout of everything anew.
    QList<QRectF> FreshPlaces() {
        // Marks the whole diagram as changed, so the layout in Places can keep nothing from
        // before. A test that wants the places as an undo left them must call Places first.
        diagram.root->LayoutChangedEverywhere();
        return Places();
    }

    /// "a := 1"; while "i < 10" { "b" }; if "x" { "c" } { }; case "k" with its branches;
    /// "d".
    void Fill() {
        // The top block gets five elements, which the tests address by index: 0 is "a := 1", 1 the
        // loop, 2 the if, 3 the case and 4 "d". Adding or reordering elements here shifts the
        // indices used in Do and in the data tables.
        OT_STGRGRP* top = diagram.root->Block;
        Append(top, Statement(top, "a := 1"));
        loop = new OT_STGRWHILE(top, 0, 0, 100, 20);
        loop->TextWindow->SetText("i < 10");
        Append(top, loop);
        Append(loop->Body, Statement(loop->Body, "b"));
        branch = new OT_STGRIF(top, 0, 0, 100, 20);
        branch->TextWindow->SetText("x");
        Append(top, branch);
        // Only the left branch gets a statement. The right one stays empty because
        // InsertIntoEmptyBlock needs a block without children.
        Append(branch->LeftBranch, Statement(branch->LeftBranch, "c"));
        cases = new OT_STGRCASE(top, 0, 0, 100, 20);
        cases->TextWindow->SetText("k");
        Append(top, cases);
        Append(top, Statement(top, "d"));
        Perform(diagram.root, SGM_REATTACH, 0, 0);
    }

    // Makes the element with the block as its owner but does not link it into the block's chain.
    // The caller does that next, through Append, InsertAfter or ElementChain::LinkBehind.
    static OT_STGRELEM* Statement(OT_STGRGRP* block, const char* text) {
        auto* s = new OT_STGRSEQ(block, 0, 0, 100, 20);
        s->TextWindow->SetText(QByteArray(text));
        return s;
    }
    // Links the element as the block's last child. The reattach message follows the linking, so
    // that the element handles it in its final place, as in InsertAfter.
    static void Append(OT_STGRGRP* block, OT_STGRELEM* e) {
        block->AppendChild(e);
        Perform(e, SGM_REATTACH, 0, 0);
    }
    // The chain is taken from the new element's owner, so the element must have been made for the
    // block it goes into. Passing the block itself as the place puts the element at the head:
    // InsertAfter(top, Statement(top, "neu")) makes "neu" element 0.
    static void InsertAfter(OT_STGRELEM* place, OT_STGRELEM* e) {
        ElementChain::LinkBehind(static_cast<OT_STGRELEM*>(e->Owner()), place, e);
        Perform(e, SGM_REATTACH, 0, 0);
    }
    // Unlinks before deleting, so that the chain never points to a freed element. The caller's
    // pointer dangles afterwards, while the fixture's QPointers to a deleted element become null.
    static void Remove(OT_STGRGRP* block, OT_STGRELEM* e) {
        ElementChain::Unlink(block, e);
        delete e;
    }
    // Walks the chain from the first child and returns null when the index lies past the end. In
    // the filled diagram At(top, 2) takes two steps and gives the if, and At(top, 5) gives null.
    static OT_STGRELEM* At(OT_STGRGRP* block, int index) {
        OT_STGRELEM* e = block->First();
        while (e && index-- > 0) e = e->Next;
        return e;
    }
    OT_STGRGRP* Top() const { return diagram.root->Block; }

    // Declared before the history, so it is built first and destroyed last. The history works on
    // this diagram through the fixture and must not outlive it.
    test::DiagramFixture diagram;
    DocumentHistory history;
    // These three are set by Fill alone. They become null when their element is deleted, and an
    // undo that brings the element back does not set them again.
    QPointer<OT_STGRWHILE> loop;
    QPointer<OT_STGRIF> branch;
    QPointer<OT_STGRCASE> cases;
};

// The kinds of change Do can make. They are meant for a freshly filled fixture: several rely on
// five elements in the top block, or on the loop, the if and the case still being there.
enum class Edit {
    LongerText,
    EmptiedText,
    Title,
    LoopCondition,
    CaseLabel,
    WideText,
    InsertFirst,
    InsertLast,
    InsertIntoEmptyBlock,
    InsertIntoLoop,
    DeleteFirst,
    DeleteLast,
    DeleteLoopWithBody,
    DeleteThree,
    DeleteNested,
    MoveLastToTop,
    BarWidth,
    SplitRatio,
    FrameWidth,
    Colours,
    Font,
    PanelMoved,
    PanelResized,
};

// Changes the diagram without a word to the history, so the caller has to call NoteChange itself.
// That separation lets a test leave the report out on purpose.
void Do(HistoryFixture& f, Edit edit) {
    OT_STGRGRP* top = f.Top();
    switch (edit) {
        case Edit::LongerText:
            f.At(top, 0)->TextWindow->SetText("a := 12345");
            break;
        case Edit::EmptiedText:
            f.At(top, 4)->TextWindow->SetText(QByteArray());
            break;
        case Edit::Title:
            f.diagram.root->TextWindow->SetText("Haupt");
            break;
        case Edit::LoopCondition:
            f.loop->TextWindow->SetText("i < 20 und j > 3");
            break;
        case Edit::CaseLabel:
            f.cases->FirstBranch->TextWindow->SetText("sonst");
            break;
        case Edit::WideText:
            f.At(top, 0)->TextWindow->SetText(QByteArray(120, 'w'));
            break;
        case Edit::InsertFirst:
            // The block itself serves as the place, which puts the new statement in front of "a :=
            // 1".
            f.InsertAfter(top, f.Statement(top, "neu"));
            break;
        case Edit::InsertLast:
            f.Append(top, f.Statement(top, "neu"));
            break;
        case Edit::InsertIntoEmptyBlock:
            f.Append(f.branch->RightBranch, f.Statement(f.branch->RightBranch, "neu"));
            break;
        case Edit::InsertIntoLoop:
            f.InsertAfter(f.loop->Body->First(), f.Statement(f.loop->Body, "b2"));
            break;
        case Edit::DeleteFirst:
            f.Remove(top, f.At(top, 0));
            break;
        case Edit::DeleteLast:
            f.Remove(top, f.At(top, 4));
            break;
        case Edit::DeleteLoopWithBody:
            f.Remove(top, f.loop);
            break;
        case Edit::DeleteThree:
            // Index 0 each time, since the followers move up: this removes "a := 1", the loop and
            // the if, and leaves the case and "d".
            for (int i = 0; i < 3; ++i) f.Remove(top, f.At(top, 0));
            break;
        case Edit::DeleteNested:
            f.Remove(f.branch->LeftBranch, f.branch->LeftBranch->First());
            break;
        case Edit::MoveLastToTop: {
            OT_STGRELEM* last = f.At(top, 4);
            // The text is copied out before Remove deletes the element. The move is thus a
            // deletion and an insertion of a new element with the same text, yet the history is
            // expected to name it as a move.
            const QByteArray text = last->TextWindow->GetText();
            f.Remove(top, last);
            f.InsertAfter(top, f.Statement(top, text.constData()));
            break;
        }
        case Edit::BarWidth:
            // BarWidth is a plain field, so writing it tells nobody. LayoutChanged has to follow,
            // or the next layout could keep the old sizes; SplitRatio and FrameWidth below need
            // the same.
            f.loop->BarWidth = 35;
            f.loop->LayoutChanged();
            break;
        case Edit::SplitRatio:
            f.branch->SplitRatio = 0.25;
            f.branch->LayoutChanged();
            break;
        case Edit::FrameWidth:
            f.diagram.root->FrameWidth = 31;
            f.diagram.root->LayoutChanged();
            break;
        case Edit::Colours: {
            // Works on a copy of all settings and hands it over whole, so the settings not named
            // here keep their values.
            DiagramSettings s = f.diagram.root->Settings;
            s.Hintergrund = Rgb(255, 255, 200);
            s.Transparent = false;
            f.diagram.root->ApplySettings(s);
            break;
        }
        case Edit::Font: {
            QFont font = f.diagram.panel->Font();
            font.setPixelSize(17);
            f.diagram.panel->SetFont(font, Rgb(0, 0, 160));
            break;
        }
        case Edit::PanelMoved:
            // Only the position changes. The present width and height are passed along, which
            // keeps this edit apart from PanelResized.
            f.diagram.panel->SetBounds(40, 25, f.diagram.panel->Width(), f.diagram.panel->Height());
            break;
        case Edit::PanelResized:
            f.diagram.panel->SetInnerWidth(f.diagram.panel->InnerWidth() + 150);
            break;
    }
}

}  // namespace

// Lets a QVariant carry the enum, as addColumn<Edit> and QFETCH need for the data tables. The
// macro specialises a Qt template and so stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestDocumentHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each data row as well as after each plain test. Work still posted is
    // done here, so that none of it runs in the middle of the next test.
    void cleanup() { FlushPostQueue(); }

    void editUndoesAndRedoesToTheSameBytes_data() {
        QTest::addColumn<Edit>("edit");
        // The undo text the step should get. No row sets a name through NameAction, so the history
        // has to find it from the change itself: a moved statement and a moved panel both come out
        // as "Verschieben".
        QTest::addColumn<QString>("name");
        const QString text = QStringLiteral("Text ändern");
        const QString insert = QStringLiteral("Einfügen");
        const QString remove = QStringLiteral("Löschen");
        const QString width = QStringLiteral("Breite ändern");
        QTest::newRow("longer text") << Edit::LongerText << text;
        QTest::newRow("text emptied") << Edit::EmptiedText << text;
        QTest::newRow("diagram title") << Edit::Title << text;
        QTest::newRow("loop condition over a body") << Edit::LoopCondition << text;
        QTest::newRow("case label inside the branch list") << Edit::CaseLabel << text;
        QTest::newRow("text that widens the panel") << Edit::WideText << text;
        QTest::newRow("insert at the top") << Edit::InsertFirst << insert;
        QTest::newRow("insert at the end") << Edit::InsertLast << insert;
        QTest::newRow("insert into an empty block") << Edit::InsertIntoEmptyBlock << insert;
        QTest::newRow("insert into a loop") << Edit::InsertIntoLoop << insert;
        QTest::newRow("delete the first") << Edit::DeleteFirst << remove;
        QTest::newRow("delete the last") << Edit::DeleteLast << remove;
        QTest::newRow("delete a loop with its body") << Edit::DeleteLoopWithBody << remove;
        QTest::newRow("delete three at once") << Edit::DeleteThree << remove;
        QTest::newRow("delete inside a branch") << Edit::DeleteNested << remove;
        QTest::newRow("move the last to the top")
            << Edit::MoveLastToTop << QStringLiteral("Verschieben");
        QTest::newRow("loop bar width") << Edit::BarWidth << width;
        QTest::newRow("branch split") << Edit::SplitRatio << width;
        QTest::newRow("frame width") << Edit::FrameWidth << width;
        QTest::newRow("colours") << Edit::Colours << QStringLiteral("Farben");
        QTest::newRow("font") << Edit::Font << QStringLiteral("Schrift");
        QTest::newRow("panel moved") << Edit::PanelMoved << QStringLiteral("Verschieben");
        QTest::newRow("panel resized") << Edit::PanelResized << QStringLiteral("Grösse ändern");
    }
    void editUndoesAndRedoesToTheSameBytes() {
        QFETCH(Edit, edit);
        QFETCH(QString, name);
        HistoryFixture f;
        const QByteArray before = f.Bytes();
        Do(f, edit);
        // NoteChange only announces the change; the step is recorded when the post queue runs.
        // Without the flush the count below would be read too early.
        f.history.NoteChange();
        FlushPostQueue();
        const QByteArray after = f.Bytes();
        // Guards the test itself: an edit that changed no bytes would make the comparisons after
        // the undo and redo pass without showing anything.
        QVERIFY(after != before);
        QCOMPARE(f.history.Stack()->count(), 1);
        QCOMPARE(f.history.Stack()->undoText(), name);

        f.history.Undo();
        QCOMPARE(f.Bytes(), before);
        QVERIFY(f.history.CanRedo());
        f.history.Redo();
        QCOMPARE(f.Bytes(), after);
        // A second undo shows that the redo left the document and the stack fit to step back
        // again, not merely with the right bytes.
        f.history.Undo();
        QCOMPARE(f.Bytes(), before);
        // Every one of these is rebuilt in place, from the records that differ.
        QCOMPARE(f.history.FullRebuilds(), 0);
    }

    // Undo and redo measure only what they rebuilt; the diagram stands as a layout of
    // everything anew would place it.
    void anUndoLaysOutAsAFreshLayoutDoes_data() { editUndoesAndRedoesToTheSameBytes_data(); }
    void anUndoLaysOutAsAFreshLayoutDoes() {
        QFETCH(Edit, edit);
        HistoryFixture f;
        Do(f, edit);
        f.history.NoteChange();
        FlushPostQueue();
        for (int round = 0; round < 2; ++round) {
            if (round == 0)
                f.history.Undo();
            else
                f.history.Redo();
            // The places must be taken before FreshPlaces runs, since that lays everything out
            // again and would wipe out the very difference looked for.
            const QList<QRectF> kept = f.Places();
            QCOMPARE(f.FreshPlaces(), kept);
        }
    }

    // A statement's text undone and redone: the statement takes the text where it stands (its
    // rows and items stay), a selected one comes back unselected as after every undo, and the
    // bytes and the layout are those of the state undone to.
    void anUndoneTextOfAStatement_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("row");  // in the top block; -1: the statement in the loop
        QTest::newRow("first, unselected") << false << 0;
        QTest::newRow("last, unselected") << false << 4;
        QTest::newRow("in the loop, unselected") << false << -1;
        QTest::newRow("first, selected") << true << 0;
        QTest::newRow("in the loop, selected") << true << -1;
    }
    void anUndoneTextOfAStatement() {
        QFETCH(bool, selected);
        QFETCH(int, row);
        HistoryFixture f;
        // Looks the statement up again at each use instead of keeping a pointer, so the checks
        // after an undo see the element that stands in the diagram then.
        const auto statement = [&] { return row < 0 ? f.loop->Body->First() : f.At(f.Top(), row); };
        const QByteArray before = f.Bytes();
        statement()->TextWindow->SetText("viel länger als vorher, über mehrere Zeilen hinweg");
        f.history.NoteChange();
        FlushPostQueue();
        const QByteArray after = f.Bytes();
        QVERIFY(after != before);
        if (selected) {
            // Selecting happens after the step was recorded, so the selection is no part of it. It
            // only changes the state in which the undo finds the statement.
            Send(statement(), SGM_SELECT, SelectCode::Select, 0);
            FlushPostQueue();
        }
        QCOMPARE(statement()->State, selected ? ElementState::Selected : ElementState::Normal);
        // Remembers the element object itself. After the undo it must still be the one in the
        // diagram; had it been deleted and rebuilt, the QPointer would be null and the comparison
        // would fail.
        QPointer<OT_STGRELEM> edited = statement();
        f.history.Undo();
        QCOMPARE(f.Bytes(), before);
        QCOMPARE(statement()->State, ElementState::Normal);
        QCOMPARE(edited.data(), statement());
        const QList<QRectF> kept = f.Places();
        QCOMPARE(f.FreshPlaces(), kept);
        f.history.Redo();
        QCOMPARE(f.Bytes(), after);
        QCOMPARE(f.history.FullRebuilds(), 0);
    }

    // Neighbours removed from the top block and brought back by an undo, then removed again by
    // the redo: the rows stand as a layout of everything anew places them.
    void neighboursRemovedAndBroughtBackLayOutAsAFreshLayoutDoes_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("the first") << 0 << 1;
        QTest::newRow("two at the head") << 0 << 2;
        QTest::newRow("two in the middle") << 2 << 2;
        QTest::newRow("three behind the first") << 1 << 3;
        QTest::newRow("the last") << 4 << 1;
    }
    void neighboursRemovedAndBroughtBackLayOutAsAFreshLayoutDoes() {
        QFETCH(int, first);
        QFETCH(int, count);
        HistoryFixture f;
        const QByteArray before = f.Bytes();
        // The index stays the same while the followers move up. With first 2 and count 2 this
        // removes the if and then the case, leaving "a := 1", the loop and "d".
        for (int i = 0; i < count; ++i) f.Remove(f.Top(), f.At(f.Top(), first));
        f.history.NoteChange();
        FlushPostQueue();
        const QByteArray after = f.Bytes();
        for (int round = 0; round < 2; ++round) {
            if (round == 0)
                f.history.Undo();
            else
                f.history.Redo();
            QCOMPARE(f.Bytes(), round == 0 ? before : after);
            const QList<QRectF> kept = f.Places();
            QCOMPARE(f.FreshPlaces(), kept);
        }
        QCOMPARE(f.history.FullRebuilds(), 0);
    }

    void untouchedElementsSurviveAnUndo() {
        HistoryFixture f;
        // QPointers become null when their object is deleted, so they show whether undo and redo
        // kept the elements they had no reason to touch. Equal bytes alone could not tell a kept
        // element from a rebuilt one.
        QPointer<OT_STGRELEM> last = f.At(f.Top(), 4);
        QPointer<OT_TEXTWIND> inLoop = f.loop->Body->First()->TextWindow;
        f.At(f.Top(), 0)->TextWindow->SetText("geändert");
        f.history.NoteChange();
        FlushPostQueue();
        f.history.Undo();
        f.history.Redo();
        QVERIFY(last && inLoop && f.loop && f.branch && f.cases);
        QCOMPARE(f.At(f.Top(), 4), last.data());
        QCOMPARE(f.At(f.Top(), 0)->TextWindow->GetText(), QByteArrayLiteral("geändert"));
    }

    void anySequenceOfEditsUndoesAndRedoesExactly() {
        // Random edits, undos and redos against a model of the states each step leads to.
        HistoryFixture f;
        // A fixed seed makes every run take the same course, so a failing sequence can be
        // repeated.
        QRandomGenerator random(12);
        // The model: states[i] holds the bytes the document must have at stack index i, and index
        // is where the document stands now. The list starts with the unedited diagram at 0.
        QList<QByteArray> states{f.Bytes()};
        int index = 0;
        const Edit repeatable[] = {Edit::LongerText,     Edit::InsertFirst, Edit::InsertLast,
                                   Edit::InsertIntoLoop, Edit::DeleteFirst, Edit::BarWidth,
                                   Edit::MoveLastToTop,  Edit::Font,        Edit::WideText};
        for (int round = 0; round < 120; ++round) {
            const int choice = int(random.bounded(10));
            // Of the ten choices 0 and 1 ask for an undo, 2 and 3 for a redo, and the rest for an
            // edit. A choice that is not possible falls through: 1 with nothing to undo becomes a
            // redo if there is one, otherwise an edit.
            if (choice < 2 && f.history.CanUndo()) {
                f.history.Undo();
                --index;
            } else if (choice < 4 && f.history.CanRedo()) {
                f.history.Redo();
                ++index;
            } else {
                Edit edit = repeatable[random.bounded(int(std::size(repeatable)))];
                // The edits drawn above need the loop or up to five elements in the top block.
                // When either is lacking, an insertion at the end takes their place, which works
                // on a block of any length.
                const bool enough = f.At(f.Top(), 4) && f.loop;
                if (!enough) edit = Edit::InsertLast;
                if (edit == Edit::BarWidth) {
                    // A random width from 20 to 49, where Do would set 35 each time and change
                    // nothing from the second time on. LongerText uses the round number for the
                    // same reason.
                    f.loop->BarWidth = 20 + int(random.bounded(30));
                    f.loop->LayoutChanged();
                }
                if (edit == Edit::LongerText)
                    f.At(f.Top(), 0)->TextWindow->SetText(QByteArray::number(round));
                else if (edit != Edit::BarWidth)
                    Do(f, edit);
                f.history.NoteChange();
                FlushPostQueue();
                const QByteArray now = f.Bytes();
                // Some edits repeat what is already there, such as setting the same font twice.
                // They must leave no step, so the model keeps its index and also the states that
                // can still be redone.
                if (now == states[index]) continue;
                // An edit after an undo drops the steps that could have been redone. With five
                // states and index 2 the list is cut to three, the new state is appended as
                // states[3], and index becomes 3.
                states.resize(index + 1);
                states.append(now);
                ++index;
            }
            QCOMPARE(f.history.Stack()->index(), index);
            QCOMPARE(f.Bytes(), states[index]);
        }
        while (f.history.CanUndo()) f.history.Undo();
        QCOMPARE(f.Bytes(), states.first());
        while (f.history.CanRedo()) f.history.Redo();
        QCOMPARE(f.Bytes(), states.last());
        QCOMPARE(f.history.FullRebuilds(), 0);
    }

    void oneActionIsOneStep() {
        // A removal of three elements that reports itself three times, each report a few
        // posted hops later than the one before.
        HistoryFixture f;
        const QByteArray before = f.Bytes();
        QObject hop;
        // Posts itself again until no hops are left, then reports. The posted calls hold a
        // reference to this local function, so the queue has to be drained before the test
        // returns.
        std::function<void(int)> report = [&](int hops) {
            if (hops == 0) {
                f.history.NoteChange();
                return;
            }
            PostToQueue(&hop, [&report, hops](QObject*) { report(hops - 1); });
        };
        for (int i = 0; i < 3; ++i) {
            PostToQueue(&hop, [&f, &report, i](QObject*) {
                f.Remove(f.Top(), f.At(f.Top(), 0));
                // The three removals report after 1, 3 and 5 hops. The history has to wait for the
                // late ones too, or the one action would fall into several steps.
                report(1 + 2 * i);
            });
        }
        FlushPostQueue();
        QCOMPARE(f.history.Stack()->count(), 1);
        // A single undo has to bring back all three elements, which shows that the one step holds
        // the whole removal and not just its last part.
        f.history.Undo();
        QCOMPARE(f.Bytes(), before);
    }

    void reportsWithoutAChangeLeaveNoStep() {
        HistoryFixture f;
        // The report comes without an edit before it. The history has to find that the state is
        // the same as before and record nothing.
        f.history.NoteChange();
        FlushPostQueue();
        QCOMPARE(f.history.Stack()->count(), 0);
        QVERIFY(!f.history.CanUndo());
    }

    void theActionsNameWins() {
        HistoryFixture f;
        // Named before the removal, the step must carry this text and not "Löschen", which the
        // history would find from the change by itself.
        f.history.NameAction(QStringLiteral("Ausschneiden"));
        f.Remove(f.Top(), f.At(f.Top(), 0));
        f.history.NoteChange();
        FlushPostQueue();
        QCOMPARE(f.history.Stack()->undoText(), QStringLiteral("Ausschneiden"));
        // The name is used once.
        f.Remove(f.Top(), f.At(f.Top(), 0));
        f.history.NoteChange();
        FlushPostQueue();
        QCOMPARE(f.history.Stack()->undoText(), QStringLiteral("Löschen"));
    }

    void theSavedStateIsTheCleanOne() {
        HistoryFixture f;
        QVERIFY(f.history.Stack()->isClean());
        Do(f, Edit::LongerText);
        f.history.NoteChange();
        FlushPostQueue();
        QVERIFY(!f.history.Stack()->isClean());
        // Marks the state after step 1 as saved. Undoing to step 0 makes the stack unclean, and
        // redoing to step 1 makes it clean again without another save.
        f.history.MarkSaved();
        QVERIFY(f.history.Stack()->isClean());
        f.history.Undo();
        QVERIFY(!f.history.Stack()->isClean());
        f.history.Redo();
        QVERIFY(f.history.Stack()->isClean());
        // Saving with a change still on its way records it first.
        Do(f, Edit::InsertLast);
        f.history.NoteChange();
        // No flush stands between the report and MarkSaved. The count of 2 below thus shows that
        // MarkSaved itself recorded the pending insertion before it set the clean mark.
        f.history.MarkSaved();
        QCOMPARE(f.history.Stack()->count(), 2);
        QVERIFY(f.history.Stack()->isClean());
    }

    void aChangeThatNeverReportedItselfIsNotLost() {
        HistoryFixture f;
        Do(f, Edit::InsertLast);
        f.history.NoteChange();
        FlushPostQueue();
        const QByteArray reported = f.Bytes();
        Do(f, Edit::PanelMoved);  // no report
        const QByteArray unreported = f.Bytes();
        // The undo has to notice the moved panel and record it as a step of its own first. It then
        // goes back to the reported state, not past it to the state before the insertion, and the
        // redo can bring the move back.
        f.history.Undo();
        QCOMPARE(f.Bytes(), reported);
        f.history.Redo();
        QCOMPARE(f.Bytes(), unreported);
    }

    void aStaleDocumentIsReadAnewByADirectUndo() {
        // Stepping the stack itself, past the history's own commands, still ends in the
        // bytes of the step.
        HistoryFixture f;
        const QByteArray before = f.Bytes();
        Do(f, Edit::DeleteLoopWithBody);
        f.history.NoteChange();
        FlushPostQueue();
        // This change is not reported and lies outside the deleted loop, so the recorded step
        // knows nothing of it. Putting back the loop alone would leave this text standing and the
        // bytes would differ.
        f.At(f.Top(), 0)->TextWindow->SetText("unbemerkt");
        f.history.Stack()->undo();
        QCOMPARE(f.Bytes(), before);
    }

    void historiesAreSeparate() {
        HistoryFixture one;
        HistoryFixture two;
        Do(one, Edit::DeleteFirst);
        one.history.NoteChange();
        Do(two, Edit::Title);
        two.history.NoteChange();
        // One flush records the pending changes of both histories, since their reports wait in the
        // same queue. Each must still end up with its own change only.
        FlushPostQueue();
        const QByteArray twoAfter = two.Bytes();
        one.history.Undo();
        QCOMPARE(two.Bytes(), twoAfter);
        QVERIFY(two.history.CanUndo());
        QVERIFY(!one.history.CanUndo());
    }

    void differenceIsTheDifferingMiddle_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        // Start and end are offsets in the new bytes, the end exclusive, and the shift is the new
        // offset less the old one. For "xy" becoming "xyz" the tail runs from 703 to 1603 in the
        // new bytes and began at 702 in the old, hence a shift of 1.
        QTest::addColumn<QList<qint64>>("copied");  // start, end, shift of each stretch
        // The length of the common prefix, where the differing middle starts. For equal inputs it
        // is the whole length, 1600 in the first row, and both middles are empty.
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray head(700, 'h');
        const QByteArray tail(900, 't');
        const qint64 h = head.size();
        QTest::newRow("same") << head + tail << head + tail << QList<qint64>{} << qint64(h + 900)
                              << QByteArray() << QByteArray();
        QTest::newRow("at the start") << "a" + head << "bc" + head << QList<qint64>{} << qint64(0)
                                      << QByteArray("a") << QByteArray("bc");
        QTest::newRow("at the end") << head + "a" << head + "bc" << QList<qint64>{} << h
                                    << QByteArray("a") << QByteArray("bc");
        QTest::newRow("longer middle, copied around it")
            << head + "xy" + tail << head + "xyz" + tail
            << QList<qint64>{0, h, 0, h + 3, h + 903, 1} << qint64(h + 2) << QByteArray()
            << QByteArray("z");
        QTest::newRow("shorter middle, copied around it")
            << head + "xyz" + tail << head + "q" + tail
            << QList<qint64>{0, h, 0, h + 1, h + 901, -2} << h << QByteArray("xyz")
            << QByteArray("q");
        // A stretch copied to another place is read: its bytes may differ where they land.
        QTest::newRow("copied elsewhere is read")
            << head + "ab" + tail << head + "ba" + tail << QList<qint64>{h, h + 1, -1} << h
            << QByteArray("ab") << QByteArray("ba");
        // Bytes written anew inside the copied stretches' gaps are read, however alike.
        QTest::newRow("written anew between copies")
            << head + "1" + head + "2" + tail << head + "1" + head + "3" + tail
            << QList<qint64>{0, h, 0, 2 * h + 2, 2 * h + 902, 0} << qint64(2 * h + 1)
            << QByteArray("2") << QByteArray("3");
        // The prefix and the suffix share no byte, also where a repeat lets both reach it.
        QTest::newRow("repeated byte inserted")
            << head + tail << head + "h" + tail << QList<qint64>{0, h, 0, h + 1, h + 901, 1} << h
            << QByteArray() << QByteArray("h");
        QTest::newRow("everything replaced")
            << QByteArray("abc") << QByteArray("xyz") << QList<qint64>{} << qint64(0)
            << QByteArray("abc") << QByteArray("xyz");
    }
    void differenceIsTheDifferingMiddle() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QList<qint64>, copied);
        std::vector<ElementRecord::Copied> same;
        // Turns the flat list into stretches, three numbers each. An empty list gives an empty
        // vector, which is still passed, so the call is also tried with no stretches known.
        for (qsizetype i = 0; i + 2 < copied.size(); i += 3)
            same.push_back({copied[i], copied[i + 1], copied[i + 2]});
        // The difference is taken twice, once from the bytes alone and once with the copied
        // stretches. The stretches may save reading but must not alter the result, so both have to
        // agree.
        const DocumentHistory::Change read = DocumentHistory::Difference(from, to);
        const DocumentHistory::Change passed = DocumentHistory::Difference(from, to, &same);
        QTEST(read.at, "at");
        QTEST(read.before, "before");
        QTEST(read.after, "after");
        QCOMPARE(passed.at, read.at);
        QCOMPARE(passed.before, read.before);
        QCOMPARE(passed.after, read.after);
    }

    /// Edits at the start, in the middle and at the end of a body long enough that most of
    /// it is copied from the state before: each step gives back exactly the bytes it left.
    void editsAnywhereInALongBodyUndoExactly_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");  // 0 longer text, 1 shorter text, 2 insert, 3 delete
        // Indices among the 300 added statements, not in the top block: 299 is the last of them.
        // Three places with four kinds make twelve rows.
        const struct {
            const char* name;
            int index;
        } places[] = {{"first", 0}, {"middle", 150}, {"last", 299}};
        const char* kinds[] = {"longer text", "shorter text", "insert", "delete"};
        for (const auto& place : places)
            for (int kind = 0; kind < 4; ++kind)
                QTest::addRow("%s, %s", kinds[kind], place.name) << place.index << kind;
    }
    void editsAnywhereInALongBodyUndoExactly() {
        QFETCH(int, index);
        QFETCH(int, kind);
        HistoryFixture f;
        // The fixture's five elements, then three hundred statements behind them.
        OT_STGRELEM* last = f.At(f.Top(), 4);
        for (int i = 0; i < 300; ++i) {
            const QByteArray text = "x := " + QByteArray::number(i);
            OT_STGRELEM* e = f.Statement(f.Top(), text.constData());
            ElementChain::LinkBehind(f.Top(), last, e);
            Perform(e, SGM_REATTACH, 0, 0);
            last = e;
        }
        // Makes the long body the starting state. The additions were never reported, and without
        // this they would count as part of the first edit.
        f.history.Reset();
        const QByteArray before = f.Bytes();
        // Skips the fixture's own five elements: index 0 is element 5, holding "x := 0", and index
        // 299 is element 304, the last one.
        OT_STGRELEM* e = f.At(f.Top(), 5 + index);
        switch (kind) {
            case 0:
                e->TextWindow->SetText("x := " + QByteArray(40, '7'));
                break;
            case 1:
                e->TextWindow->SetText("x");
                break;
            case 2:
                f.InsertAfter(e, f.Statement(f.Top(), "neu := 1"));
                break;
            default:
                f.Remove(f.Top(), e);
                break;
        }
        f.history.NoteChange();
        FlushPostQueue();
        const QByteArray after = f.Bytes();
        QVERIFY(after != before);
        QCOMPARE(f.history.Stack()->count(), 1);
        // The step holds the change, not the body.
        QVERIFY2(f.history.StepBytes() < 1000, qPrintable(QString::number(f.history.StepBytes())));
        for (int round = 0; round < 2; ++round) {
            f.history.Undo();
            QCOMPARE(f.Bytes(), before);
            f.history.Redo();
            QCOMPARE(f.Bytes(), after);
        }
        QCOMPARE(f.history.FullRebuilds(), 0);
    }

    void aTextEditStepHoldsOnlyTheText() {
        HistoryFixture f;
        for (int i = 0; i < 400; ++i) f.Append(f.Top(), f.Statement(f.Top(), "x := x + 1"));
        f.history.Reset();
        // What the history holds with no step on its stack. Subtracting it below leaves the cost
        // of the one step.
        const qint64 empty = f.history.MemoryBytes();
        // The new text is as long as the old one and differs only in its first and sixth
        // characters, so there is very little for the step to hold.
        f.At(f.Top(), 200)->TextWindow->SetText("y := y + 1");
        f.history.NoteChange();
        FlushPostQueue();
        QCOMPARE(f.history.Stack()->count(), 1);
        QVERIFY2(f.history.MemoryBytes() - empty < 1000,
                 qPrintable(QString::number(f.history.MemoryBytes() - empty)));
        // Shows that the limit above means something: the document is more than eight times as
        // large as the step may be.
        QVERIFY(f.Bytes().size() > 8000);
    }
};

// Sets up the application object before the tests run, which fonts and the graphics scene need.
// The moc file is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestDocumentHistory)
#include "tst_documenthistory.moc"
