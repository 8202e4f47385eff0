/*
 * Drives a complete main window through the insert modes and the clipboard commands, using menu
 * actions, tool box buttons, keys and mouse events on the diagram view. A test opens documents
 * with NewDocument(), aims at elements with At() and ClickAt(), and then compares the diagram, the
 * clipboard, the tool box, the checked items and the cursor with each other. Part of the program's
 * reaction is posted, so FlushPostQueue() has to run between an action and the checks that depend
 * on it. The fixture is built anew for each test, while the insert mode and the override cursor
 * belong to the process.
 */
#include <QAction>
#include <QBitmap>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/menuaction.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/statements.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/insertmode.h"
#include "shell/mainwindow.h"
#include "shell/toolbox.h"
#include "support/mainwindowfixture.h"
#include "texts/editordriver.h"
#include "texts/minieditdialog.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Without a cursor the result is a null image, so a missing override cursor fails the comparison
// and is not dereferenced.
QImage Picture(const QCursor* c) {
    return c ? c->bitmap().toImage() : QImage();
}

QImage Picture(int mode) {
    return InsertCursor(mode).bitmap().toImage();
}

/// Viewport coordinates of a point of `item` in the document's view.
QPoint At(TMDIChild* doc, const QGraphicsItem* item, QPoint local) {
    // Adding half a unit aims at the middle of the item's pixel: local (30, 1) is mapped as (30.5,
    // 1.5), away from the border to the neighbouring row or column.
    return doc->View()->mapFromScene(item->mapToScene(QPointF(local) + QPointF(0.5, 0.5)));
}

}  // namespace

class TestInsertModes : public QObject {
    Q_OBJECT

    // The clipboard is there before the main window and outlives it, as in the program.
    std::unique_ptr<test::MainWindowFixture> f_;

    // Usable only between init() and cleanup(), as f_ is empty outside them. Pointers taken from
    // the window must not be kept beyond a test either.
    TMainForm& Main() { return f_->Main(); }
    TToolForm& Box() { return *Main().ToolBox(); }

    // The order is a contract with the "item" column of elementItemChoosesItsMode_data(): index 2
    // is the while loop and index 4 the two-way branch. It does not follow the mode numbers, which
    // are 105 and 103 for these two.
    QList<QAction*> ElementItems() {
        return {Main().InsertSequenz(),    Main().InsertSubroutine(),    Main().InsertWhileLoop(),
                Main().InsertRepeatLoop(), Main().InsertIfVerzweigung(), Main().InsertCaseVerzweigung(),
                Main().InsertTagGroup()};
    }
    // Gives a list and not just one action, so that a second item left checked by mistake shows up
    // in the comparison.
    QList<QAction*> CheckedItems() {
        QList<QAction*> out;
        for (QAction* a : ElementItems())
            if (a->isChecked()) out.append(a);
        return out;
    }

    TMDIChild* NewDocument() {
        Main().FileNewItem()->trigger();
        // Relies on a new document being added at the end of the list.
        TMDIChild* doc = Main().Documents().last();
        Main().Area()->setActiveSubWindow(doc->Frame());
        // The callers compute their click points from Width() and Height() of the elements, so a
        // layout has to be done before the document is handed out.
        doc->Root()->LayoutRoot();
        FlushPostQueue();
        QCoreApplication::processEvents();
        return doc;
    }

    /// Moves the real pointer over `local` of `item` and clicks there.
    void ClickAt(TMDIChild* doc, const QGraphicsItem* item, QPoint local) {
        // The point is computed from the present layout. After a change to the diagram, call
        // LayoutRoot() first, or the click may go to where the element used to be.
        const QPoint p = At(doc, item, local);
        // The move has to precede the click: hovering is what puts an element into a state such as
        // InsertInto or InsertBefore.
        QTest::mouseMove(doc->View()->viewport(), p);
        QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, {}, p);
        // Runs the posted end of the insert mode, so callers see mode 0 after a click that has
        // inserted something.
        FlushPostQueue();
    }

    /// Moves the pointer off the diagram, so that a key that missed its shortcut cannot start
    /// an edit of the text under the pointer (and wait for a person).
    void AwayFromTexts(TMDIChild* doc) {
        QWidget* viewport = doc->View()->viewport();
        // Three pixels in from the lower right corner is still inside the viewport, so the view
        // gets the move and notices that the pointer has left the text.
        QTest::mouseMove(viewport, QPoint(viewport->width() - 3, viewport->height() - 3));
    }

    /// Inserts a new statement into the empty top block of `doc` with the menu and the mouse.
    OT_STGRELEM* InsertStatement(TMDIChild* doc) {
        Main().InsertSequenz()->trigger();
        OT_STGRGRP* block = doc->Root()->Block;
        ClickAt(doc, block, QPoint(block->Width() / 2, block->Height() / 2));
        // value(0) gives null for an empty list, so a click that inserted nothing is reported as
        // null. The block must be empty beforehand, or the first child may be an older element.
        return block->Children().value(0);
    }

private Q_SLOTS:
    // Runs once, before the first init(). CreateElementByName() and the check for a registered
    // class later in these tests go by class name and need the registration.
    void initTestCase() { RegisterStandardElements(); }

    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }

    void cleanup() {
        // The window is destroyed first and the checks come after it. Some tests, such as
        // elementItemChoosesItsMode(), finish with a mode still on, so taking down the window must
        // itself remove the cursor and set the mode to 0.
        f_.reset();
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(CurrentInsertMode(), 0);
    }

    void withoutDocumentsOnlyDisableInsertWorks() {
        Box().show();
        // Mouse events are sent to the buttons below, so the box has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&Box()));
        QVERIFY(!Main().VoDoElement()->menuAction()->isVisible());
        for (QToolButton* b : {Box().SeqBtn, Box().SubBtn, Box().WhileBtn, Box().RepeatBtn,
                               Box().IfBtn, Box().CaseBtn, Box().TagBtn})
            QVERIFY(!b->isEnabled());
        QVERIFY(Box().SelectBtn->isEnabled());
        // Ending a mode when none is active must change nothing: no cursor is popped, and the
        // button stays down.
        QTest::mouseClick(Box().SelectBtn, Qt::LeftButton);
        QCOMPARE(CurrentInsertMode(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(Box().DownButton(), Box().SelectBtn);

        // The first document makes them usable.
        NewDocument();
        QVERIFY(Box().SeqBtn->isEnabled());
        QVERIFY(Main().VoDoElement()->menuAction()->isVisible());
    }

    void elementItemChoosesItsMode_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("pending");
        QTest::addColumn<QString>("hint");
        // The row name is also test data: the test reads it back with currentDataTag() and expects
        // it as the caption of the item, ampersand included. Renaming a row therefore changes what
        // is checked.
        QTest::newRow("Insert-Se&quenz")
            << 0 << 101 << QStringLiteral("SeqBtn") << QByteArray("OT_STGRSEQ")
            << QStringLiteral("Ein Sequenz-Element einfügen");
        QTest::newRow("Insert-&Subroutine")
            << 1 << 102 << QStringLiteral("SubBtn") << QByteArray("OT_STGRSUB")
            << QStringLiteral("Ein Subroutinen-Element einfügen");
        QTest::newRow("Insert-&While-Loop")
            << 2 << 105 << QStringLiteral("WhileBtn") << QByteArray("OT_STGRWHILE")
            << QStringLiteral("Schlaufen-Element mit Vorabfrage einfügen");
        QTest::newRow("Insert-&Repeat-Loop")
            << 3 << 106 << QStringLiteral("RepeatBtn") << QByteArray("OT_STGRREPEAT")
            << QStringLiteral("Schlaufen-Element mit Endabfrage einfügen");
        QTest::newRow("Insert-&If-Verzweigung")
            << 4 << 103 << QStringLiteral("IfBtn") << QByteArray("OT_STGRIF")
            << QStringLiteral("Zweifachverzweigung einfügen");
        QTest::newRow("Insert-&Case-Verzweigung")
            << 5 << 104 << QStringLiteral("CaseBtn") << QByteArray("OT_STGRCASE")
            << QStringLiteral("Mehrfachverzweigung einfügen");
        QTest::newRow("Insert-&Tag-Group")
            << 6 << 107 << QStringLiteral("TagBtn") << QByteArray("OT_STGRTAG")
            << QStringLiteral("Ein Zweig-Element einer Mehrfachverzweigung einfügen");
    }
    void elementItemChoosesItsMode() {
        QFETCH(int, item);
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QByteArray, pending);
        QFETCH(QString, hint);
        // Two documents are open because a mode applies to the whole program: the flag must be set
        // in the inactive document too.
        TMDIChild* first = NewDocument();
        TMDIChild* second = NewDocument();
        QAction* action = ElementItems()[item];
        QCOMPARE(ItemCaption(action), QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(action->statusTip(), hint);

        action->trigger();

        QCOMPARE(CheckedItems(), QList<QAction*>{action});
        const QHash<QString, QToolButton*> buttons{{QStringLiteral("SeqBtn"), Box().SeqBtn},
                                                   {QStringLiteral("SubBtn"), Box().SubBtn},
                                                   {QStringLiteral("WhileBtn"), Box().WhileBtn},
                                                   {QStringLiteral("RepeatBtn"), Box().RepeatBtn},
                                                   {QStringLiteral("IfBtn"), Box().IfBtn},
                                                   {QStringLiteral("CaseBtn"), Box().CaseBtn},
                                                   {QStringLiteral("TagBtn"), Box().TagBtn}};
        // An unknown name in the "button" column gives a null pointer here and fails the
        // comparison.
        QCOMPARE(Box().DownButton(), buttons.value(button));
        QCOMPARE(CurrentInsertMode(), mode);
        QCOMPARE(Picture(QGuiApplication::overrideCursor()), Picture(mode));
        for (TMDIChild* doc : {first, second}) QCOMPARE(doc->Root()->InsertMode, quint8(1));
        // The pending element is a fresh one of the kind, where the kind exists yet.
        const QList<OT_STGRELEM*> pendingList = f_->Clipboard().TemplateList();
        // For a class that is not registered, the mode, the cursor and the button are still
        // checked, but the content of the template list is left open.
        if (IsElementClassRegistered(pending)) {
            QCOMPARE(pendingList.size(), 1);
            QCOMPARE(pendingList[0]->ClassName(), pending);
        }
    }

    void anotherToolReplacesTheMode() {
        NewDocument();
        Main().InsertWhileLoop()->trigger();
        // The QPointer becomes null when the element is destroyed. That is how the test sees that
        // changing the tool deletes the unused template and does not merely drop it from the list.
        QPointer<OT_STGRELEM> loop = f_->Clipboard().TemplateList().value(0);
        QVERIFY(loop);
        Box().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Box()));
        QTest::mouseClick(Box().RepeatBtn, Qt::LeftButton);
        QCOMPARE(CheckedItems(), QList<QAction*>{Main().InsertRepeatLoop()});
        QCOMPARE(Box().DownButton(), Box().RepeatBtn);
        QCOMPARE(CurrentInsertMode(), 106);
        QVERIFY(!loop);
        // The same kind again: a fresh template, the mode goes on.
        QPointer<OT_STGRELEM> repeat = f_->Clipboard().TemplateList().value(0);
        // Choosing the active tool again does not switch it off. The old template is deleted and
        // exactly one new one takes its place, while the mode stays 106.
        QTest::mouseClick(Box().RepeatBtn, Qt::LeftButton);
        QVERIFY(!repeat);
        QCOMPARE(f_->Clipboard().TemplateList().size(), 1);
        QCOMPARE(CurrentInsertMode(), 106);
        // Esc in the tool box ends any mode.
        Box().activateWindow();
        QTest::keyClick(&Box(), Qt::Key_Escape);
        QCOMPARE(CurrentInsertMode(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(CheckedItems().isEmpty());
        QCOMPARE(Box().DownButton(), Box().SelectBtn);
        QCOMPARE(Main().Documents()[0]->Root()->InsertMode, quint8(0));
    }

    void insertWithTheMouseThenTheModeEndsByItself() {
        TMDIChild* doc = NewDocument();
        TMDIChild* other = NewDocument();
        // The document opened last is the active one, so the first has to be activated again
        // before it is used.
        Main().Area()->setActiveSubWindow(doc->Frame());
        Main().InsertSequenz()->trigger();
        OT_STGRGRP* block = doc->Root()->Block;
        const QPoint middle(block->Width() / 2, block->Height() / 2);

        QTest::mouseMove(doc->View()->viewport(), At(doc, block, middle));
        // The marker follows the hover and may need the event loop to run, so the test waits for
        // it before clicking.
        QTRY_COMPARE(block->State, ElementState::InsertInto);
        // ClickAt() is not used here because it flushes the queue; the mode would already be 0,
        // and the check that it is still 101 right after the click could not be made.
        QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, {}, At(doc, block, middle));
        QCOMPARE(block->Children().size(), 1);
        // The end of the mode is posted: it comes after the click has been handled.
        QCOMPARE(CurrentInsertMode(), 101);
        FlushPostQueue();
        QCOMPARE(CurrentInsertMode(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(CheckedItems().isEmpty());
        QCOMPARE(Box().DownButton(), Box().SelectBtn);
        // The end of the mode must reach the second document as well, although nothing was
        // inserted there.
        for (TMDIChild* d : {doc, other}) QCOMPARE(d->Root()->InsertMode, quint8(0));
        QVERIFY(doc->Modified());
        QVERIFY(doc->MarkedTitle().startsWith(QStringLiteral("* ")));
        OT_STGRELEM* statement = block->Children()[0];
        QVERIFY(qobject_cast<OT_STGRSEQ*>(statement));
        QCOMPARE(statement->Root, doc->Root());
        // The template has become the child of the block and must no longer be in the clipboard;
        // otherwise the same element would have two holders.
        QVERIFY(f_->Clipboard().TemplateList().isEmpty());

        // A second statement before the first, from the top rows of the first.
        Main().InsertSubroutine()->trigger();
        // The first statement has just been added, so its height is only reliable after a new
        // layout.
        doc->Root()->LayoutRoot();
        // Half the height is tried first: there the statement is Neutral, meaning the pointer is
        // over it but at no insert position. Moving up to row 1 then shows that the upper edge
        // switches it to InsertBefore.
        QTest::mouseMove(doc->View()->viewport(),
                         At(doc, statement, {30, statement->Height() / 2}));
        QTRY_COMPARE(statement->State, ElementState::Neutral);
        QTest::mouseMove(doc->View()->viewport(), At(doc, statement, {30, 1}));
        QTRY_COMPARE(statement->State, ElementState::InsertBefore);
        QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, {}, At(doc, statement, {30, 1}));
        FlushPostQueue();
        // The new subroutine takes index 0 and the older statement moves to index 1, still the
        // same object.
        QCOMPARE(block->Children().size(), 2);
        QVERIFY(qobject_cast<OT_STGRSUB*>(block->Children()[0]));
        QCOMPARE(block->Children()[1], statement);
        QCOMPARE(CurrentInsertMode(), 0);
    }

    void aUserInsertsTypesCutsAndPastesIntoAnotherDocument() {
        TMDIChild* first = NewDocument();
        Box().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Box()));
        QTest::mouseClick(Box().SeqBtn, Qt::LeftButton);
        QCOMPARE(CurrentInsertMode(), 101);
        // Going back to the diagram makes the main window active again, as a click there
        // would: its shortcuts work from then on.
        QApplication::setActiveWindow(&Main());

        // The marker follows the pointer; the click inserts, and the mode ends by itself.
        OT_STGRGRP* block = first->Root()->Block;
        const QPoint middle(block->Width() / 2, block->Height() / 2);
        QTest::mouseMove(first->View()->viewport(), At(first, block, middle));
        QTRY_COMPARE(block->State, ElementState::InsertInto);
        // The offset is added after the mapping, so it is 200 viewport pixels below the middle of
        // the block. That is outside the block, and the marker must disappear again.
        QTest::mouseMove(first->View()->viewport(), At(first, block, middle) + QPoint(0, 200));
        QTRY_COMPARE(block->State, ElementState::Normal);
        ClickAt(first, block, middle);
        QCOMPARE(block->Children().size(), 1);
        OT_STGRELEM* statement = block->Children()[0];
        QCOMPARE(CurrentInsertMode(), 0);

        // Typing over the statement opens the editor with the typed character.
        first->Root()->LayoutRoot();
        QCoreApplication::processEvents();
        // The pointer decides which text a typed key goes to, so it has to rest on the statement
        // before the key is pressed.
        QTest::mouseMove(first->View()->viewport(), At(first, statement, {20, 8}));
        // The driver must exist before the key press. The editor opens and closes within
        // keyClick(), so the typing has to be arranged beforehand, and the result can be checked
        // straight after it.
        test::EditorDriver driver([](TMiniEditDlg* dlg) {
            test::TypeText(dlg->Textfeld, QStringLiteral(" := 2"));
            QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
        });
        QTest::keyClick(first->View(), Qt::Key_Y);
        QVERIFY(driver.Opened());
        QVERIFY(!driver.LeftOpen());
        // The key that opened the editor gives the "y", and the driver types " := 2" after it. The
        // full text shows that the first character is neither lost nor overwritten by the rest.
        QCOMPARE(statement->TextWindow->GetText(), QByteArray("y := 2"));
        FlushPostQueue();
        // With the editor gone the window system gives the main window the keyboard back.
        QApplication::setActiveWindow(&Main());

        // Select it, cut it, paste it into a new document.
        first->Root()->LayoutRoot();
        ClickAt(first, statement, {20, 8});
        QCOMPARE(statement->State, ElementState::Selected);
        AwayFromTexts(first);
        // Ctrl+X goes through the shortcut of the menu command, which needs the main window active
        // and a selected element.
        QTest::keyClick(first->View(), Qt::Key_X, Qt::ControlModifier);
        FlushPostQueue();
        QVERIFY(block->Children().isEmpty());
        QCOMPARE(Main().ClipboardKind(), int(ElementKind::Statement));

        TMDIChild* second = NewDocument();
        // Pasting takes two steps: the shortcut only starts mode 100, and the click then chooses
        // the place.
        QTest::keyClick(second->View(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(CurrentInsertMode(), 100);
        OT_STGRGRP* target = second->Root()->Block;
        ClickAt(second, target, QPoint(target->Width() / 2, target->Height() / 2));
        // The lists are compared by pointer: cutting moves the very same element into the other
        // document, together with its text.
        QCOMPARE(target->Children(), QList<OT_STGRELEM*>{statement});
        QCOMPARE(statement->TextWindow->GetText(), QByteArray("y := 2"));
        QCOMPARE(CurrentInsertMode(), 0);
        QCOMPARE(Main().ClipboardKind(), 0);
    }

    void editCommandsFollowSelectionAndClipboard() {
        TMDIChild* doc = NewDocument();
        OT_STGRELEM* statement = InsertStatement(doc);
        QVERIFY(statement);
        doc->Root()->LayoutRoot();
        // These commands need a selection, while "&Einfügen" and the paste button need content in
        // the clipboard. The two groups are therefore checked apart: a click on the statement
        // enables the first, a copy the second.
        const QList<QAction*> selectionCommands = {
            doc->Commands().CutElem(), doc->Commands().CopyElem(), doc->Commands().DeleteElem(),
            doc->Commands().CutAdd(), doc->Commands().CopyAdd()};
        for (QAction* a : selectionCommands) QVERIFY(!a->isEnabled());
        QVERIFY(!doc->Commands().InsertElem()->isEnabled());
        QVERIFY(!doc->Commands().PasteBtn()->isEnabled());
        QCOMPARE(Main().ClipboardKind(), 0);

        ClickAt(doc, statement, {10, 5});
        QCOMPARE(statement->State, ElementState::Selected);
        for (QAction* a : selectionCommands) QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY(doc->Commands().CutBtn()->isEnabled() && doc->Commands().CopyBtn()->isEnabled());

        doc->Commands().CopyElem()->trigger();
        FlushPostQueue();
        QVERIFY(doc->Commands().InsertElem()->isEnabled());
        QVERIFY(doc->Commands().PasteBtn()->isEnabled());
        QCOMPARE(Main().ClipboardKind(), int(ElementKind::Statement));
        QVERIFY(!Main().ClpboardImage()->pixmap().isNull());
        QCOMPARE(f_->Clipboard().PasteList().size(), 1);
        // Copying puts a new object in the list, unlike cutting, which hands over the element
        // itself.
        QVERIFY(f_->Clipboard().PasteList()[0] != statement);

        // "&Einfügen": the paste mode, no item checked, "Disable Insert" down.
        Main().InsertWhileLoop()->trigger();
        // The while loop mode is on at this point, so starting the paste has a checked item and a
        // pressed button to clear.
        doc->Commands().InsertElem()->trigger();
        QCOMPARE(CurrentInsertMode(), 100);
        QVERIFY(CheckedItems().isEmpty());
        QCOMPARE(Box().DownButton(), Box().SelectBtn);
        QCOMPARE(Picture(QGuiApplication::overrideCursor()), Picture(100));
        QCOMPARE(doc->Root()->InsertMode, quint8(1));

        // The paste empties the list; the next menu update disables "&Einfügen".
        OT_STGRELEM* copy = f_->Clipboard().PasteList()[0];
        // The pointer to the copy is taken before the click, since the paste empties the list it
        // is read from.
        doc->Root()->LayoutRoot();
        // Two rows above the lower edge is the place for inserting after the statement: the result
        // is {statement, copy}. A click on row 1 would put the copy in front.
        ClickAt(doc, statement, {30, statement->Height() - 2});
        QCOMPARE(doc->Root()->Block->Children(), (QList<OT_STGRELEM*>{statement, copy}));
        QVERIFY(!f_->Clipboard().HasContent());
        QVERIFY(!doc->Commands().InsertElem()->isEnabled());
        QVERIFY(!doc->Commands().PasteBtn()->isEnabled());
        QCOMPARE(Main().ClipboardKind(), 0);
        QVERIFY(Main().ClpboardImage()->pixmap().isNull());
        QCOMPARE(CurrentInsertMode(), 0);
        // With an empty list "&Einfügen" starts nothing.
        doc->InsertElemClick();
        QCOMPARE(CurrentInsertMode(), 0);
    }

    void cutInOneDocumentPasteInAnother() {
        TMDIChild* first = NewDocument();
        OT_STGRELEM* statement = InsertStatement(first);
        QVERIFY(statement);
        statement->TextWindow->SetText(QByteArrayLiteral("x := 1"));
        first->Root()->LayoutRoot();
        ClickAt(first, statement, {10, 5});
        QVERIFY(first->Root()->HasSelection());
        AwayFromTexts(first);
        QTest::keyClick(first->View(), Qt::Key_X, Qt::ControlModifier);
        FlushPostQueue();
        QVERIFY(first->Root()->Block->Children().isEmpty());
        // The list must hold the cut element itself, not a copy, because the test goes on to
        // follow this one object into another document.
        QCOMPARE(f_->Clipboard().PasteList(), QList<OT_STGRELEM*>{statement});

        // The cut element outlives the document it came from.
        QPointer<OT_STGRELEM> guard(statement);
        first->SetModified(false);
        QVERIFY(first->Frame()->close());
        // Closing the frame need not take the document off the list at once, so the event loop
        // gets time for it before guard is checked.
        QTRY_VERIFY(Main().Documents().isEmpty());
        FlushPostQueue();
        QVERIFY(guard);

        TMDIChild* second = NewDocument();
        // The clipboard was filled before this document existed, so its commands must start from
        // the present content and not wait for the next cut or copy.
        QVERIFY(second->Commands().InsertElem()->isEnabled());
        QTest::keyClick(second->View(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(CurrentInsertMode(), 100);
        OT_STGRGRP* block = second->Root()->Block;
        ClickAt(second, block, QPoint(block->Width() / 2, block->Height() / 2));
        QCOMPARE(block->Children(), QList<OT_STGRELEM*>{statement});
        // The element came from a document that is gone, so its Root must have been changed to the
        // new one; the old pointer would lead to a destroyed object.
        QCOMPARE(statement->Root, second->Root());
        QCOMPARE(statement->TextWindow->GetText(), QByteArray("x := 1"));
        // The pasted element arrives selected as it was cut; the deselect-all of the change
        // clears it.
        QCOMPARE(statement->State, ElementState::Normal);
        QVERIFY(!f_->Clipboard().HasContent());
        QCOMPARE(CurrentInsertMode(), 0);
    }

    void editCommandsKeepOrAddToTheList_data() {
        QTest::addColumn<QString>("firstCommand");
        QTest::addColumn<QString>("secondCommand");
        QTest::addColumn<QByteArray>("expected");  // texts of the list, in order
        QTest::addColumn<QByteArray>("left");      // texts left in the diagram
        // The first command takes "a" and the second takes "b" and "c". A plain copy replaces the
        // list, which leaves "bc", and the diagram keeps "abc".
        QTest::newRow("copy twice keeps the second")
            << QStringLiteral("&Kopieren") << QStringLiteral("&Kopieren") << QByteArray("bc")
            << QByteArray("abc");
        QTest::newRow("copy then copy and add keeps both")
            << QStringLiteral("&Kopieren") << QStringLiteral("Copy && Add") << QByteArray("abc")
            << QByteArray("abc");
        QTest::newRow("cut twice keeps the second")
            << QStringLiteral("&Ausschneiden") << QStringLiteral("&Ausschneiden")
            << QByteArray("bc") << QByteArray("");
        // Here the first cut leaves "a" in the list and the second appends "b" and "c", giving
        // "abc" in diagram order. Nothing stays behind in the diagram.
        QTest::newRow("cut then cut and add keeps both")
            << QStringLiteral("&Ausschneiden") << QStringLiteral("Cut && Add") << QByteArray("abc")
            << QByteArray("");
    }
    void editCommandsKeepOrAddToTheList() {
        QFETCH(QString, firstCommand);
        QFETCH(QString, secondCommand);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, left);
        TMDIChild* doc = NewDocument();
        OT_STGRGRP* block = doc->Root()->Block;
        QList<OT_STGRELEM*> es;
        // The statements are created directly, without mode or mouse, and get one letter each.
        // Joining the texts later shows both which elements are in a list and their order.
        for (char c : {'a', 'b', 'c'}) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", block, 0, 0, 100, 20);
            e->TextWindow->SetText(QByteArray(1, c));
            block->AppendChild(e);
            es.append(e);
        }
        Perform(block, SGM_REATTACH);
        doc->Root()->LayoutRoot();
        // Finds a command by its caption, so the data table can name it. Both return statements
        // must have the same type for the lambda's return type to be deduced, hence the cast of
        // nullptr.
        auto command = [&](const QString& caption) {
            for (QAction* a : doc->Commands().Bearbeiten1()->actions())
                if (ItemCaption(a) == caption) return a;
            return static_cast<QAction*>(nullptr);
        };
        // A caption that matches no command ends the test here, before the null pointer is
        // triggered.
        QVERIFY(command(firstCommand) && command(secondCommand));

        es[0]->SetState(ElementState::Selected);
        // What the change of state has posted must run before the command is triggered, since the
        // commands follow the selection.
        FlushPostQueue();
        command(firstCommand)->trigger();
        FlushPostQueue();
        // In the copy rows "a" is still selected after the first command. Without this call the
        // second copy would take it along, and "copy twice" would give "abc" and not "bc".
        doc->Root()->DeselectAll();
        es[1]->SetState(ElementState::Selected);
        es[2]->SetState(ElementState::Selected);
        FlushPostQueue();
        command(secondCommand)->trigger();
        FlushPostQueue();

        QByteArray inList, inDiagram;
        for (OT_STGRELEM* e : f_->Clipboard().PasteList()) inList += e->TextWindow->GetText();
        for (OT_STGRELEM* e : block->Children()) inDiagram += e->TextWindow->GetText();
        QCOMPARE(inList, expected);
        QCOMPARE(inDiagram, left);
    }

    void deleteLeavesTheClipboardAlone() {
        TMDIChild* doc = NewDocument();
        OT_STGRELEM* statement = InsertStatement(doc);
        doc->Root()->LayoutRoot();
        ClickAt(doc, statement, {10, 5});
        doc->Commands().CopyElem()->trigger();
        FlushPostQueue();
        // Keeps the pointers, not the texts: the comparison after the deletion shows that the list
        // still holds the same copy and has not been filled with the deleted element.
        const QList<OT_STGRELEM*> held = f_->Clipboard().PasteList();
        QCOMPARE(statement->State, ElementState::Selected);  // copying changes nothing
        QVERIFY(doc->Commands().DeleteElem()->isEnabled());
        doc->Commands().DeleteElem()->trigger();
        FlushPostQueue();
        QVERIFY(doc->Root()->Block->Children().isEmpty());
        QCOMPARE(f_->Clipboard().PasteList(), held);
        QVERIFY(doc->Commands().InsertElem()->isEnabled());
    }

    void elementToolboxShowsAndHidesTheBox() {
        QVERIFY(Box().isHidden());
        Main().ElementToolbox()->trigger();
        QVERIFY(Box().isVisible());
        QVERIFY(Main().ElementToolbox()->isChecked());
        QVERIFY(QTest::qWaitForWindowExposed(&Box()));
        // Its close button hides it; the check mark follows at the next menu update.
        QTest::mouseClick(Box().SpeedButton1, Qt::LeftButton);
        QVERIFY(Box().isHidden());
        // Hiding the box by its own button does not go through the menu item, so the test asks for
        // the update itself and does not wait for it.
        Main().UpdateMenuItems();
        QVERIFY(!Main().ElementToolbox()->isChecked());
        // Showing and hiding through the same item must also work after the box was closed by its
        // button: the next trigger shows it again, and the one after that hides it.
        Main().ElementToolbox()->trigger();
        QVERIFY(Box().isVisible());
        Main().ElementToolbox()->trigger();
        QVERIFY(Box().isHidden());
        QVERIFY(!Main().ElementToolbox()->isChecked());
    }

    void toolBoxDefaultPlaceIsBelowTheSpeedBarAtTheRight() {
        Main().PlaceToolBoxAtDefault();
        const QWidget* client = Main().centralWidget();
        const QPoint topRight = client->mapToGlobal(QPoint(client->width(), 0));
        // QRect::right() is the last column inside the rectangle, not the one after it. If the
        // client area ends at x = 1000, the box has right() = 999, and adding 1 gives the edge.
        QCOMPARE(Box().geometry().right() + 1, topRight.x());
        // The 30 is the height of the speed bar, which the last check confirms. If the bar changes
        // its height, both numbers have to change together.
        QCOMPARE(Box().geometry().top(), topRight.y() + 30);
        QCOMPARE(Main().SpeedPanel()->height(), 30);
    }
};

QTEST_MAIN(TestInsertModes)
#include "tst_insertmodes.moc"
