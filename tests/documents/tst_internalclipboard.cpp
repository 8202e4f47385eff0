/*
 * Checks the clipboard for diagram elements, which keeps two lists in two diagrams: the copy/paste
 * list under PasteRoot and the pending template under TempRoot. Elements come in when an edit code
 * is sent along a diagram's selection, when a template is chosen or when a record is read from a
 * stream. They leave when a block or a multi-way branch gets SGM_INSERTHERE, or when a test calls
 * TakeElement or TakeBranch itself; the insert mode decides which list TakeElement draws from. A
 * recorder stands in as the global main window receiver and logs the reported kinds. Reports are
 * posted, so the queue has to be flushed before they are counted.
 */
#include <QBuffer>
#include <QGraphicsView>
#include <QPointer>
#include <QTest>

#include "core/codepage1252.h"
#include "core/valuewriter.h"
#include "documents/internalclipboard.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "platform/postqueue.h"
#include "shell/insertmode.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

// Gives an empty text for a null element and for one without a text window, so callers need not
// test for either.
QByteArray TextOf(const OT_STGROBJ* e) {
    return e && e->TextWindow ? e->TextWindow->GetText() : QByteArray();
}

/// Stands in for the main window: keeps every message it gets.
class MainRecorder : public QObject, public MessageReceiver {
public:
    // Keeps the message number and wParam, in order of arrival; lParam is dropped, as no check
    // here needs it.
    void WndProc(Message& m) override { log.append({m.msg, m.wParam}); }
    QObject* ReceiverObject() override { return this; }
    // The kinds reported, oldest first. Comparing the whole list checks the values and also that
    // there was no report too many.
    QList<int> KindsReported() const {
        QList<int> out;
        for (const auto& [msg, w] : log)
            if (msg == SGM_CLIPBOARDKIND) out.append(w);
        return out;
    }
    int Count(quint16 msg) const {
        int n = 0;
        for (const auto& e : log) n += e.first == msg ? 1 : 0;
        return n;
    }
    // Tests clear this after their preparations, so that a later count covers the step under test
    // alone.
    QList<QPair<quint16, quint16>> log;
};

/// Stands in for a document window: counts the modification notices that reach it.
class DocRecorder : public QObject, public MessageReceiver {
public:
    void WndProc(Message& m) override {
        // Other notices and other messages pass uncounted, so the number is that of the
        // modification notices alone.
        if (m.msg == SGM_NOTIFYDOC && m.wParam == 1) ++modified;
    }
    QObject* ReceiverObject() override { return this; }
    int modified = 0;
};

// Builds an element owned by `block` and links it in as the last child. Its size is a starting
// value; tests that need real positions call LayoutRoot afterwards. A class without a text window
// must be added without `text`, since the pointer is used directly.
template <class T>
T* Add(OT_STGRGRP* block, const char* text = nullptr) {
    auto* e = new T(block, 0, 0, 100, 20);
    if (text) e->TextWindow->SetText(QByteArray(text));
    Append(block, e);
    return e;
}

/// What a document window's edit commands do: clear the list first or not, then walk the
/// selection with the command's code.
void Edit(OT_STGRBASE* root, int code, bool clearFirst) {
    // Clearing has to come before the walk, or it would drop what the walk has just put in. The
    // codes used in these tests are 1 to delete, 2 to cut and 3 to copy.
    if (clearFirst) Clipboard()->ClearPasteList();
    root->ForwardToChain(SGM_EDITSEL, quint16(code), 0);
    // Reports and notices are posted, so they reach the recorders here, before the caller looks.
    FlushPostQueue();
}

/// Pastes the copy/paste list into `block` (empty or not: after its last child).
void PasteInto(OT_STGRBASE* root, OT_STGRGRP* block) {
    // The mode is set first, so that the diagram finds Paste in force when it is told that
    // inserting starts.
    SetInsertMode(InsertMode::Paste);
    Perform(root, SGM_STARTINSERT);
    // The chain of children hangs on the block's own Next. The walk starts at the block, so an
    // empty block ends up naming itself as the place to insert after.
    OT_STGRELEM* last = block;
    while (last->Next) last = last->Next;
    Perform(block, SGM_INSERTHERE, InsertWhere::After, ObjectRef(last));
    FlushPostQueue();
}

// Keeps the order of the elements, so one comparison checks both texts and sequence.
QList<QByteArray> Texts(const QList<OT_STGRELEM*>& elements) {
    QList<QByteArray> out;
    for (OT_STGRELEM* e : elements) out.append(TextOf(e));
    return out;
}

}  // namespace

class TestInternalClipboard : public QObject {
    Q_OBJECT

    std::unique_ptr<TSTGRCLIPBOARD> clipboard_;
    std::unique_ptr<MainRecorder> main_;

private Q_SLOTS:
    void init() {
        // Templates and records name their elements by class, so the classes must be known before
        // either is used.
        RegisterStandardElements();
        main_ = std::make_unique<MainRecorder>();
        // Installed before the clipboard is made, so that the recorder is there for whatever the
        // clipboard reports from its first moment.
        SetMainWindowReceiver(main_.get());
        clipboard_ = std::make_unique<TSTGRCLIPBOARD>();
    }
    void cleanup() {
        // The insert mode is global and would carry over into the next test. The queue is then run
        // while clipboard and recorder both still exist, and the receiver is unset before the
        // recorder goes, so the global pointer is not left dangling.
        SetInsertMode(InsertMode::None);
        FlushPostQueue();
        clipboard_.reset();
        SetMainWindowReceiver(nullptr);
        main_.reset();
        // Destroying the clipboard must also take back the global pointer to it.
        QVERIFY(!TheClipboard());
    }

    void isOneHiddenWindowWithTwoDiagrams() {
        // Two ways to the same object: Clipboard gives the concrete class, TheClipboard the
        // ElementClipboard interface.
        QCOMPARE(Clipboard(), clipboard_.get());
        QCOMPARE(TheClipboard(), static_cast<ElementClipboard*>(clipboard_.get()));
        QCOMPARE(clipboard_->windowTitle(), QStringLiteral("Vodo-Clipboard"));
        QCOMPARE(clipboard_->size(), QSize(435, 300));
        QVERIFY(clipboard_->isHidden());
        QVERIFY(!clipboard_->parentWidget());
        // Without this attribute Qt leaves the window out when it decides whether the last window
        // has closed, so the clipboard cannot keep the program running.
        QVERIFY(!clipboard_->testAttribute(Qt::WA_QuitOnClose));
        // Texts are held as bytes in code page 1252, so the umlaut has to be converted before the
        // comparison.
        QCOMPARE(TextOf(clipboard_->TempRoot),
                 cp1252::FromUnicode(QStringLiteral("Temporär-Clipboard")));
        QCOMPARE(TextOf(clipboard_->PasteRoot), QByteArray("Copy/Paste-Clipboard"));
        QVERIFY(!clipboard_->HasContent());
        QVERIFY(clipboard_->TemplateList().isEmpty());
    }

    void copyIsDeepAndLeavesTheOriginal() {
        DiagramFixture doc;
        auto* loop = Add<OT_STGRWHILE>(doc.root->Block, "i < 10");
        // A width set by hand shows that the copy carries the loop's own fields along, not just
        // its text and children.
        loop->BarWidth = 33;
        Add<OT_STGRSEQ>(loop->Body, "a");
        Add<OT_STGRSUB>(loop->Body, "b()");
        Add<OT_STGRSEQ>(loop->Body, "c");
        doc.root->LayoutRoot();
        // The loop alone is selected; its body has to come along without being selected itself.
        loop->SetState(ElementState::Selected);

        Edit(doc.root, 3, true);

        QCOMPARE(clipboard_->PasteList().size(), 1);
        auto* copy = qobject_cast<OT_STGRWHILE*>(clipboard_->PasteList().first());
        QVERIFY(copy);
        QVERIFY(copy != loop);
        QCOMPARE(TextOf(copy), QByteArray("i < 10"));
        QCOMPARE(copy->BarWidth, 33);
        QCOMPARE(Texts(copy->Body->Children()), (QList<QByteArray>{"a", "b()", "c"}));
        QVERIFY(qobject_cast<OT_STGRSUB*>(copy->Body->Children()[1]));
        // Fresh: unselected, in the clipboard's diagram.
        QCOMPARE(copy->State, ElementState::Normal);
        QCOMPARE(copy->Body->Children()[0]->State, ElementState::Normal);
        // Root is checked on the copy and on a nested child, as both must point into the
        // clipboard's diagram and not back into the source document.
        QCOMPARE(copy->Root, clipboard_->PasteRoot);
        QCOMPARE(copy->Body->Children()[2]->Root, clipboard_->PasteRoot);
        QCOMPARE(copy->Owner(), static_cast<ControlItem*>(clipboard_->PasteRoot->Block));
        // The original is untouched.
        QCOMPARE(doc.root->Block->Children(), QList<OT_STGRELEM*>{loop});
        QCOMPARE(Texts(loop->Body->Children()), (QList<QByteArray>{"a", "b()", "c"}));
        QCOMPARE(loop->BarWidth, 33);
        QCOMPARE(loop->State, ElementState::Selected);
    }

    void copyThenPasteEmptiesTheList() {
        DiagramFixture from;
        DiagramFixture to;
        Add<OT_STGRSEQ>(from.root->Block, "x")->SetState(ElementState::Selected);
        Add<OT_STGRSEQ>(from.root->Block, "y")->SetState(ElementState::Selected);
        Edit(from.root, 3, true);
        QVERIFY(clipboard_->HasContent());
        // Drops the report of the copy, so that what follows counts the paste alone.
        main_->log.clear();

        PasteInto(to.root, to.root->Block);

        QCOMPARE(Texts(to.root->Block->Children()), (QList<QByteArray>{"x", "y"}));
        QCOMPARE(to.root->Block->Children()[0]->Root, to.root);
        QVERIFY(!clipboard_->HasContent());
        // One report for the paste, however many elements it took: the list is empty.
        QCOMPARE(main_->KindsReported(), QList<int>{ElementKind::None});
        // The main window hears once that inserting is over, although two elements were pasted.
        QCOMPARE(main_->Count(SGM_ENDINSERT), 1);
        QCOMPARE(Texts(from.root->Block->Children()), (QList<QByteArray>{"x", "y"}));
    }

    void copyReplacesAndCopyAddAppends() {
        DiagramFixture doc;
        auto* a = Add<OT_STGRSEQ>(doc.root->Block, "a");
        auto* b = Add<OT_STGRSEQ>(doc.root->Block, "b");
        auto* c = Add<OT_STGRSEQ>(doc.root->Block, "c");
        a->SetState(ElementState::Selected);
        Edit(doc.root, 3, true);
        // A copy leaves its source selected, so without this "a" would be copied again together
        // with the next two.
        doc.root->DeselectAll();
        b->SetState(ElementState::Selected);
        c->SetState(ElementState::Selected);
        Edit(doc.root, 3, true);
        QCOMPARE(Texts(clipboard_->PasteList()), (QList<QByteArray>{"b", "c"}));

        doc.root->DeselectAll();
        a->SetState(ElementState::Selected);
        Edit(doc.root, 3, false);
        // Appended in the order of the copying: "a" stands last although it comes first in the
        // document.
        QCOMPARE(Texts(clipboard_->PasteList()), (QList<QByteArray>{"b", "c", "a"}));
    }

    void cutMovesTheSameObjectsIntoAnotherDocument() {
        // Held by pointer so that this document can be destroyed in the middle of the test.
        auto first = std::make_unique<DiagramFixture>();
        DiagramFixture second;
        auto* a = Add<OT_STGRSEQ>(first->root->Block, "a");
        auto* b = Add<OT_STGRSEQ>(first->root->Block, "b");
        auto* loop = Add<OT_STGRWHILE>(first->root->Block, "loop");
        Add<OT_STGRSEQ>(loop->Body, "inner");
        first->root->LayoutRoot();
        a->SetState(ElementState::Selected);
        loop->SetState(ElementState::Selected);

        Edit(first->root, 2, true);

        QCOMPARE(first->root->Block->Children(), QList<OT_STGRELEM*>{b});
        // Compares pointers: a cut moves the elements themselves, where a copy makes new ones.
        QCOMPARE(clipboard_->PasteList(), (QList<OT_STGRELEM*>{a, loop}));
        QCOMPARE(a->Owner(), static_cast<ControlItem*>(clipboard_->PasteRoot->Block));
        QCOMPARE(loop->Body->Children()[0]->Root, clipboard_->PasteRoot);
        // The kind is that of the list's head, here the statement `a`, and not of the loop behind
        // it.
        QCOMPARE(main_->KindsReported().last(), int(ElementKind::Statement));

        // The list outlives the document the elements came from.
        QPointer<OT_STGRELEM> guardA(a), guardLoop(loop);
        first.reset();
        QVERIFY(guardA && guardLoop);

        PasteInto(second.root, second.root->Block);
        QCOMPARE(second.root->Block->Children(), (QList<OT_STGRELEM*>{a, loop}));
        QCOMPARE(a->Root, second.root);
        // Moving an element has to set the new Root throughout its body, not just on the element
        // itself.
        QCOMPARE(loop->Body->Children()[0]->Root, second.root);
        QCOMPARE(a->scene(), &second.scene);
        QCOMPARE(TextOf(loop->Body->Children()[0]), QByteArray("inner"));
        QVERIFY(!clipboard_->HasContent());
    }

    void theWindowsSceneHoldsTheListsWhileItShows() {
        DiagramFixture doc;
        auto* a = Add<OT_STGRSEQ>(doc.root->Block, "a");
        auto* b = Add<OT_STGRSEQ>(doc.root->Block, "b");
        doc.root->LayoutRoot();
        a->SetState(ElementState::Selected);
        Edit(doc.root, 2, true);
        // Hidden, the lists are in no scene: the cut element left the document's for none.
        QCOMPARE(a->scene(), nullptr);
        QCOMPARE(clipboard_->PasteRoot->scene(), nullptr);

        clipboard_->show();
        QVERIFY(QTest::qWaitForWindowExposed(clipboard_.get()));
        auto* view = clipboard_->findChild<QGraphicsView*>();
        QVERIFY(view);
        QVERIFY(view->scene());
        QCOMPARE(a->scene(), view->scene());
        QCOMPARE(clipboard_->TempRoot->scene(), view->scene());
        // Shown, the list is laid out and painted: the element stands in its diagram.
        QTRY_VERIFY(a->Width() > 20);
        // A point just inside the element is taken through the scene into the view, where the
        // element must be among the items found.
        QVERIFY(view->items(view->mapFromScene(a->mapToScene(QPointF(4, 4)))).contains(a));

        clipboard_->hide();
        QCOMPARE(a->scene(), nullptr);
        PasteInto(doc.root, doc.root->Block);
        // The paste goes after the last child, so the element cut from before `b` comes back
        // behind it.
        QCOMPARE(doc.root->Block->Children(), (QList<OT_STGRELEM*>{b, a}));
        QCOMPARE(a->scene(), &doc.scene);
        QCOMPARE(TextOf(a), QByteArray("a"));
    }

    void cutAddKeepsWhatTheListHolds() {
        DiagramFixture doc;
        auto* a = Add<OT_STGRSEQ>(doc.root->Block, "a");
        auto* b = Add<OT_STGRSEQ>(doc.root->Block, "b");
        a->SetState(ElementState::Selected);
        Edit(doc.root, 2, true);
        // No DeselectAll is needed in between: the cut took `a` out of the document along with its
        // selection.
        b->SetState(ElementState::Selected);
        Edit(doc.root, 2, false);
        QCOMPARE(clipboard_->PasteList(), (QList<OT_STGRELEM*>{a, b}));
        QVERIFY(doc.root->Block->Children().isEmpty());
    }

    void kindOfTheListHead_data() {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<int>("kind");
        // The numbers are written out instead of taken from ElementKind, so that a renumbering
        // shows up here.
        QTest::newRow("statement") << QByteArray("OT_STGRSEQ") << 1;
        QTest::newRow("subroutine is 2, not 1") << QByteArray("OT_STGRSUB") << 2;
        QTest::newRow("while loop") << QByteArray("OT_STGRWHILE") << 7;
        QTest::newRow("repeat loop") << QByteArray("OT_STGRREPEAT") << 6;
        QTest::newRow("two-way branch") << QByteArray("OT_STGRIF") << 3;
        QTest::newRow("multi-way branch") << QByteArray("OT_STGRCASE") << 4;
        QTest::newRow("case branch") << QByteArray("OT_STGRTAG") << 5;
        QTest::newRow("none of the kinds") << QByteArray("TESTELEMENT") << 0;
    }
    void kindOfTheListHead() {
        QFETCH(QByteArray, className);
        QFETCH(int, kind);
        // Registered under a name of its own, so that CreateElementByName builds it on the same
        // path as the standard classes. It stands for an element that has no kind.
        RegisterElementClass(
            QByteArrayLiteral("TESTELEMENT"),
            [](ControlItem* o, int, int, int, int) -> OT_STGRELEM* { return new TestElement(o); });
        DiagramFixture doc;
        OT_STGRELEM* e = CreateElementByName(className, doc.root->Block, 0, 0, 100, 20);
        Append(doc.root->Block, e);
        e->SetState(ElementState::Selected);
        Edit(doc.root, 3, true);
        // Clearing and copying are one action with one report: the copy's kind; an element of
        // none of the kinds has no node to copy, which leaves the list empty.
        QCOMPARE(main_->KindsReported(), QList<int>{kind});
        QCOMPARE(TSTGRCLIPBOARD::KindOf(e), kind);
        // Null gives 0, the same value that an empty list reports.
        QCOMPARE(TSTGRCLIPBOARD::KindOf(nullptr), 0);
    }

    void caseBranchAtTheHeadGoesOnlyToABranchTaker() {
        DiagramFixture doc;
        auto* multi = Add<OT_STGRCASE>(doc.root->Block);
        auto* seq = Add<OT_STGRSEQ>(doc.root->Block, "s");
        doc.root->LayoutRoot();
        // A fresh multi-way branch has three case branches; cutting this one leaves the two
        // counted below.
        OT_STGRTAG* tag = multi->Branches()[1];
        tag->SetState(ElementState::Selected);
        seq->SetState(ElementState::Selected);
        Edit(doc.root, 2, true);
        QCOMPARE(clipboard_->PasteList(),
                 (QList<OT_STGRELEM*>{static_cast<OT_STGRELEM*>(tag), seq}));
        QCOMPARE(multi->Branches().size(), 2);
        QCOMPARE(main_->KindsReported().last(), int(ElementKind::CaseBranch));

        DiagramFixture target;
        auto* targetMulti = Add<OT_STGRCASE>(target.root->Block);
        target.root->LayoutRoot();
        SetInsertMode(InsertMode::Paste);
        QVERIFY(clipboard_->FirstIsBranch());
        // Ordinary places show no marker for a pending case branch and take nothing.
        Perform(target.root, SGM_STARTINSERT);
        OT_STGRGRP* body = targetMulti->Branches()[0]->Body;
        // A move over the middle of an empty body, the place where a marker could be expected
        // during inserting.
        Message move{WM_MOUSEMOVE, 0, QPoint(body->Width() / 2, body->Height() / 2), 0};
        Perform(body, move);
        QCOMPARE(body->State, ElementState::Neutral);
        PasteInto(target.root, body);
        QVERIFY(body->Children().isEmpty());
        // Null is the answer while a case branch heads the list, and the list stays as it is.
        QVERIFY(!clipboard_->TakeElement(target.root->Block));
        QCOMPARE(clipboard_->PasteList(),
                 (QList<OT_STGRELEM*>{static_cast<OT_STGRELEM*>(tag), seq}));

        // A multi-way branch takes the branch alone; the statement stays.
        OT_STGRTAG* first = targetMulti->Branches()[0];
        // Inserted after the first branch, the cut one lands at index 1 and makes 3 + 1 = 4
        // branches.
        Perform(targetMulti, SGM_INSERTHERE, InsertWhere::After, ObjectRef(first));
        FlushPostQueue();
        QCOMPARE(targetMulti->Branches().size(), 4);
        QCOMPARE(targetMulti->Branches()[1], tag);
        QCOMPARE(tag->Root, target.root);
        QVERIFY(!clipboard_->FirstIsBranch());
        // The statement is now at the head, and a multi-way branch is refused it just as a block
        // was refused the case branch.
        QVERIFY(!clipboard_->TakeBranch(targetMulti));
        QCOMPARE(clipboard_->PasteList(), QList<OT_STGRELEM*>{seq});
    }

    void pasteStopsAtTheFirstCaseBranch() {
        DiagramFixture doc;
        auto* a = Add<OT_STGRSEQ>(doc.root->Block, "a");
        auto* multi = Add<OT_STGRCASE>(doc.root->Block);
        auto* b = Add<OT_STGRSEQ>(doc.root->Block, "b");
        doc.root->LayoutRoot();
        OT_STGRTAG* tag = multi->Branches()[0];
        // The casts bring three pointer types to one, as a braced list in a range loop needs. A
        // case branch is selected between two statements, so that the cut puts it in the middle of
        // the list.
        for (OT_STGRELEM* e : {static_cast<OT_STGRELEM*>(a), static_cast<OT_STGRELEM*>(tag),
                               static_cast<OT_STGRELEM*>(b)})
            e->SetState(ElementState::Selected);
        Edit(doc.root, 2, true);
        QCOMPARE(clipboard_->PasteList(), (QList<OT_STGRELEM*>{a, tag, b}));
        DiagramFixture target;
        PasteInto(target.root, target.root->Block);
        QCOMPARE(target.root->Block->Children(), QList<OT_STGRELEM*>{a});
        // The paste takes `a` and stops at the branch. `b` could be inserted but stays behind it,
        // so nothing overtakes the head of the list.
        QCOMPARE(clipboard_->PasteList(), (QList<OT_STGRELEM*>{tag, b}));
    }

    void sourceListFollowsTheInsertMode() {
        DiagramFixture doc;
        Add<OT_STGRSEQ>(doc.root->Block, "kept")->SetState(ElementState::Selected);
        Edit(doc.root, 3, true);
        clipboard_->SetInsertTemplate("OT_STGRWHILE");
        // value(0) gives null for an empty list, where an index would be out of range; the next
        // check catches that.
        OT_STGRELEM* pending = clipboard_->TemplateList().value(0);
        QVERIFY(qobject_cast<OT_STGRWHILE*>(pending));

        SetInsertMode(InsertMode::WhileLoop);
        // With a mode other than Paste the element comes from the template list, and the copied
        // "kept" is not touched.
        QCOMPARE(clipboard_->TakeElement(doc.root->Block), pending);
        QVERIFY(clipboard_->TemplateList().isEmpty());
        QVERIFY(!clipboard_->TakeElement(doc.root->Block));  // used up: nothing more
        QCOMPARE(Texts(clipboard_->PasteList()), QList<QByteArray>{"kept"});
        // Taken from the clipboard but never inserted by an SGM_INSERTHERE, so the test deletes it
        // itself.
        delete pending;

        SetInsertMode(InsertMode::Paste);
        OT_STGRELEM* copy = clipboard_->TakeElement(doc.root->Block);
        QCOMPARE(TextOf(copy), QByteArray("kept"));
        QVERIFY(!clipboard_->TakeElement(doc.root->Block));
        delete copy;
    }

    void choosingAKindTwiceGivesAFreshTemplate() {
        clipboard_->SetInsertTemplate("OT_STGRSEQ");
        // Null after the second choice, the QPointer shows that the old template was destroyed and
        // not just dropped from the list.
        QPointer<OT_STGRELEM> first = clipboard_->TemplateList().value(0);
        QVERIFY(first);
        clipboard_->SetInsertTemplate("OT_STGRSEQ");
        QVERIFY(!first);
        QCOMPARE(clipboard_->TemplateList().size(), 1);
        // A template belongs to the block of TempRoot, apart from the copied elements under
        // PasteRoot.
        QCOMPARE(clipboard_->TemplateList()[0]->Owner(),
                 static_cast<ControlItem*>(clipboard_->TempRoot->Block));
        // Replacing the template is no change of the copy/paste list.
        FlushPostQueue();
        QVERIFY(main_->KindsReported().isEmpty());
        // An unknown class leaves the template list empty.
        clipboard_->SetInsertTemplate("NOSUCHCLASS");
        QVERIFY(clipboard_->TemplateList().isEmpty());
    }

    void deletingNeverChangesTheClipboard() {
        DiagramFixture doc;
        DocRecorder docWindow;
        doc.panel->SetOwnerWindow(&docWindow);
        QList<OT_STGRSEQ*> es;
        for (const char* t : {"a", "b", "c", "d"}) es.append(Add<OT_STGRSEQ>(doc.root->Block, t));
        // "d" is copied and kept in the document, while the other three are deleted below; so the
        // clipboard has content that a deletion could disturb.
        es[3]->SetState(ElementState::Selected);
        Edit(doc.root, 3, true);
        const QList<OT_STGRELEM*> held = clipboard_->PasteList();
        doc.root->DeselectAll();
        for (int i = 0; i < 3; ++i) es[i]->SetState(ElementState::Selected);
        // Runs what the preparations posted and then resets both counters, so that just the
        // deletion is counted.
        FlushPostQueue();
        main_->log.clear();
        docWindow.modified = 0;

        Edit(doc.root, 1, false);

        // Three removals from one block, posted together: the document hears of them once.
        QCOMPARE(doc.root->Block->Children(), QList<OT_STGRELEM*>{es[3]});
        QCOMPARE(docWindow.modified, 1);
        QCOMPARE(clipboard_->PasteList(), held);
        QVERIFY(main_->KindsReported().isEmpty());
    }

    void everyChangeOfTheListIsReported() {
        DiagramFixture doc;
        auto* a = Add<OT_STGRSUB>(doc.root->Block, "a");
        a->SetState(ElementState::Selected);
        clipboard_->AddElement(nullptr);  // nothing to add, nothing to report
        // The copy leaves `a` selected, so the cut on the next line acts on the same element.
        Edit(doc.root, 3, false);         // copy
        Edit(doc.root, 2, false);         // cut
        // Two reports because Edit flushes the queue each time; changes made before one flush are
        // reported together. The copy still heads the list after the cut, and it is a subroutine
        // like the original, so both say 2.
        QCOMPARE(main_->KindsReported(), (QList<int>{2, 2}));
        clipboard_->ClearPasteList();
        FlushPostQueue();
        QCOMPARE(main_->KindsReported(), (QList<int>{2, 2, 0}));
        QVERIFY(!clipboard_->HasContent());
    }

    void unreadableRecordsLeaveNothingBehind_data() {
        QTest::addColumn<QByteArray>("record");
        // Runs `write` on a writer over a buffer in memory and returns the bytes, so a row can
        // spell out a record value by value.
        auto record = [](auto write) {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            {
                // The writer is gone before the bytes are read, so they include whatever it still
                // puts out at its end.
                ValueWriter w(&buffer);
                write(w);
            }
            return buffer.data();
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a value") << QByteArray("\xFF\xFF\xFF", 3);
        QTest::newRow("unknown class") << record([](ValueWriter& w) {
            w.PutString("NOSUCHCLASS");
            w.PutString("x");
        });
        // The loop is complete up to its bar width, but the record ends right after the class name
        // of its first child.
        QTest::newRow("cut short") << record([](ValueWriter& w) {
            w.PutString("OT_STGRWHILE");
            w.PutString("text");
            w.PutInteger(20);
            w.PutString("OT_STGRSEQ");
        });
        // Here the loop itself can be read and its child cannot. The failure comes when part of
        // the element may already be built, and the whole of it must be dropped.
        QTest::newRow("unknown class inside") << record([](ValueWriter& w) {
            w.PutString("OT_STGRWHILE");
            w.PutString("text");
            w.PutInteger(20);
            w.PutString("NOSUCHCLASS");
        });
    }
    void unreadableRecordsLeaveNothingBehind() {
        QFETCH(QByteArray, record);
        QBuffer stream(&record);
        stream.open(QIODevice::ReadOnly);
        clipboard_->AddFromStream(&stream);
        QVERIFY(!clipboard_->HasContent());
        // The block is looked at besides the list, so that a half-read element left in it would
        // show.
        QVERIFY(clipboard_->PasteRoot->Block->ChildElements().isEmpty());
        FlushPostQueue();
        // A record that cannot be read changes nothing, so the main window must not hear of a
        // change either.
        QVERIFY(main_->KindsReported().isEmpty());
    }

    void shownWindowLaysOutItsDiagrams() {
        DiagramFixture doc;
        for (const char* t : {"a", "b", "c"})
            Add<OT_STGRSEQ>(doc.root->Block, t)->SetState(ElementState::Selected);
        Edit(doc.root, 3, true);
        clipboard_->show();
        QVERIFY(QTest::qWaitForWindowExposed(clipboard_.get()));
        const QList<OT_STGRELEM*> list = clipboard_->PasteList();
        // Waits for the layout after showing: an element has to fill the full width of its block.
        QTRY_COMPARE(list[0]->Width(), clipboard_->PasteRoot->Block->Width());
        QCOMPARE(list[0]->Top(), 0);
        // One row stays free between two elements: with a height of 20 the first covers rows 0 to
        // 19, and the next starts at 21.
        QCOMPARE(list[1]->Top(), list[0]->Height() + 1);
        QCOMPARE(list[2]->Top(), list[1]->Top() + list[1]->Height() + 1);
        QVERIFY(clipboard_->PasteRoot->Block->Width() >= list[0]->MinWidth());
        // Both diagrams can be seen: the panels do not overlap.
        auto* tempPanel = clipboard_->TempRoot->Owner();
        auto* pastePanel = clipboard_->PasteRoot->Owner();
        QVERIFY(!tempPanel->BoundsRect().intersects(pastePanel->BoundsRect()));
        clipboard_->hide();
    }

    void insertsTheTemplateWithTheMouse() {
        DiagramFixture doc;
        auto* existing = Add<OT_STGRSEQ>(doc.root->Block, "first");
        doc.root->LayoutRoot();
        doc.Show();
        // The template has to be pending and the mode set before the diagram is told to start, as
        // the click further down takes its element from there.
        clipboard_->SetInsertTemplate("OT_STGRSEQ");
        OT_STGRELEM* pending = clipboard_->TemplateList().value(0);
        SetInsertMode(InsertMode::Sequence);
        Perform(doc.root, SGM_STARTINSERT);

        // The top rows of the statement mark "insert before", the middle nothing.
        QTest::mouseMove(doc.view->viewport(), doc.ViewPoint(existing, {30, 10}));
        QTRY_COMPARE(existing->State, ElementState::Neutral);
        QTest::mouseMove(doc.view->viewport(), doc.ViewPoint(existing, {30, 2}));
        QTRY_COMPARE(existing->State, ElementState::InsertBefore);
        // Clicked at the point whose marker was just checked, so the element must go where the
        // marker promised.
        QTest::mouseClick(doc.view->viewport(), Qt::LeftButton, {},
                          doc.ViewPoint(existing, {30, 2}));
        FlushPostQueue();

        // Compares pointers: the pending template itself is now in the document, in front of the
        // statement, and not a copy of it.
        QCOMPARE(doc.root->Block->Children(),
                 (QList<OT_STGRELEM*>{pending, static_cast<OT_STGRELEM*>(existing)}));
        QCOMPARE(pending->Root, doc.root);
        // The marker is gone once inserting is over, although the mouse still rests at the same
        // point of the view.
        QCOMPARE(existing->State, ElementState::Normal);
        QVERIFY(clipboard_->TemplateList().isEmpty());
        QCOMPARE(main_->Count(SGM_ENDINSERT), 1);
    }
};

QTEST_MAIN(TestInternalClipboard)
#include "tst_internalclipboard.moc"
