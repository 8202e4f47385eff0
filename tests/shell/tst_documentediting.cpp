/*
 * Tests editing as a user does it: keys and mouse events go to a real main window, and the
 * resulting diagram is read back. Outline() turns a diagram into one line of text, so that a
 * structure can be compared as a string. Key() finds the widget that would receive a key, and
 * ChooseKind() and EditSelected() build on it to insert and fill elements. Posted work is flushed
 * after input, and the layout is brought up to date before points are taken from elements. The
 * tests cover zooming, the mini editor, moving and dragging, undo steps, accessible names and
 * building a whole algorithm from the keyboard.
 */
#include <QAccessible>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "core/codepage1252.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/widgets/diagramdrag.h"
#include "documents/widgets/menuaction.h"
#include "documents/widgets/viewzoom.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementtree.h"
#include "elements/loops.h"
#include "elements/twowaybranch.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "shell/toolbox.h"
#include "texts/editordriver.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

/// The diagram below `e` as one line: texts, blocks in brackets, the sides of a two-way
/// branch as "J[...] N[...]".
QString Outline(OT_STGROBJ* e) {
    // Recursive: an element gives its own text, then what it holds. A diagram titled "Procedure"
    // with two statements becomes "Procedure[eins; zwei]", and an empty block becomes "[]".
    QString out;
    if (e->TextWindow) out = cp1252::ToUnicode(e->TextWindow->GetText());
    // The left branch is written as the J side and the right one as the N side. An empty side
    // still shows its brackets, so "J[x] N[]" tells which side holds the x.
    if (auto* branch = qobject_cast<OT_STGRIF*>(e))
        return out + QStringLiteral(" J") + Outline(branch->LeftBranch) + QStringLiteral(" N") +
               Outline(branch->RightBranch);
    if (auto* loop = qobject_cast<OT_STGRLOOP*>(e)) return out + Outline(loop->Body);
    if (auto* root = qobject_cast<OT_STGRBASE*>(e)) return out + Outline(root->Block);
    // Blocks are walked by their Next links, so the outline shows the order of the elements as the
    // diagram holds it.
    if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
        QStringList parts;
        for (OT_STGRELEM* c = block->First(); c; c = c->Next) parts << Outline(c);
        return QStringLiteral("[") + parts.join(QStringLiteral("; ")) + QStringLiteral("]");
    }
    // An element that holds nothing is just its text. Its kind does not appear, so a subroutine
    // and a plain statement look alike here.
    return out;
}

}  // namespace

// Runs each test in a main window of its own, with input sent to whatever has the focus. Tests
// give the focus to a document's view before typing, because Key() would otherwise send the key
// elsewhere.
class TestDocumentEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> main_;
    // Valid from init() until cleanup() resets the window.
    TMainForm& Main() { return *main_; }

    /// Presses a key where the keyboard focus is, as the user would.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        // A closed dialog gives the activation back to the main window, as the window system
        // does.
        if (!QApplication::activePopupWidget() && !QApplication::activeWindow())
            QApplication::setActiveWindow(main_.get());
        // An open menu takes keys before the focused widget does, so it is asked first; the main
        // window is the last resort.
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::focusWidget();
        if (!target) target = main_.get();
        QTest::keyClick(target, key, mods);
        // Work that the key caused to be posted is finished here, so callers can check the result
        // right away.
        FlushPostQueue();
    }
    /// Chooses an item of "VoDo-&Element" by its mnemonic, from the keyboard.
    void ChooseKind(Qt::Key mnemonic) {
        // Alt+E opens the menu. The wait for the popup matters, because the mnemonic would
        // otherwise go to the diagram.
        Key(Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        Key(mnemonic);
        // The menu must be closed again, or the next Key() would go to it and not to the diagram.
        QVERIFY(!QApplication::activePopupWidget());
    }
    /// Return opens the mini editor on the selected element; types `text` and confirms.
    void EditSelected(const QString& text) {
        // Set up before Return is pressed, because its callback has to be in place when the editor
        // opens. It selects the old text first, so that typing replaces it.
        EditorDriver driver([text](TMiniEditDlg* dlg) {
            QTest::keyClick(dlg->Textfeld, Qt::Key_A, Qt::ControlModifier);
            TypeText(dlg->Textfeld, text);
            QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
        });
        Key(Qt::Key_Return);
        // Both are checked after the key: that the editor did open, and that it did not stay open.
        QVERIFY(driver.Opened());
        QVERIFY(!driver.LeftOpen());
    }

private Q_SLOTS:
    // Registers the element classes once for the whole run, before init() makes the first window.
    void initTestCase() { RegisterStandardElements(); }

    void init() {
        main_ = std::make_unique<TMainForm>();
        main_->resize(1000, 800);
        main_->show();
        // The window must be on screen and active before keys are sent, as Qt gives keyboard focus
        // to widgets of the active window. If this check fails, Qt does not run the test itself.
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        QApplication::setActiveWindow(main_.get());
    }

    void cleanup() {
        // Flushed on both sides of the reset: first the work that may still need the window, then
        // what its destruction may have posted.
        FlushPostQueue();
        main_.reset();
        FlushPostQueue();
    }

    // Without a document the three zoom items are disabled; opening one enables them.
    void zoomFromTheViewMenu() {
        for (QAction* a : {Main().ZoomInItem(), Main().ZoomOutItem(), Main().ZoomResetItem()})
            QVERIFY(!a->isEnabled());
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        for (QAction* a : {Main().ZoomInItem(), Main().ZoomOutItem(), Main().ZoomResetItem()})
            QVERIFY(a->isEnabled());
        // One step is 25 points here: 100 to 125 to 150, back to 125, and Ctrl+0 returns to 100.
        Key(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(doc->Zoom().Percent(), 125);
        QCOMPARE(Main().StatusText(), QStringLiteral("Vergrößerung: 125 %"));
        Key(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(doc->Zoom().Percent(), 150);
        // m11 is the horizontal scale of the view's transform, so 150 % must appear as 1.5 and not
        // just as a number kept beside it.
        QCOMPARE(doc->View()->transform().m11(), 1.5);
        Key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(doc->Zoom().Percent(), 125);
        Key(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(doc->Zoom().Percent(), 100);
        QCOMPARE(Main().StatusText(), QStringLiteral("Vergrößerung: 100 %"));
        // Each document has its own.
        TMDIChild* second = Main().OpenDocument(QString());
        second->View()->setFocus();
        Key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(second->Zoom().Percent(), 75);
        QCOMPARE(doc->Zoom().Percent(), 100);
    }

    void zoomItemsStopAtTheLimits() {
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        // Pressed repeatedly to run into the lower limit: the zoom must rest at 25 %, and the item
        // must be disabled there.
        for (int i = 0; i < 10; ++i) Key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(doc->Zoom().Percent(), 25);
        QVERIFY(!Main().ZoomOutItem()->isEnabled());
        QVERIFY(Main().ZoomInItem()->isEnabled());
        // One step away from the limit must enable the item again.
        Key(Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(Main().ZoomOutItem()->isEnabled());
        // The same at the upper end, where 400 % is the limit and zooming out stays possible.
        for (int i = 0; i < 12; ++i) Key(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(doc->Zoom().Percent(), 400);
        QVERIFY(!Main().ZoomInItem()->isEnabled());
        QVERIFY(Main().ZoomOutItem()->isEnabled());
        // Each document by its own zoom: another one at 100 % can go both ways.
        TMDIChild* second = Main().OpenDocument(QString());
        second->View()->setFocus();
        FlushPostQueue();
        QVERIFY(Main().ZoomInItem()->isEnabled());
        QVERIFY(Main().ZoomOutItem()->isEnabled());
        // Back to the document at 400 %: the items must follow the newly active document, though
        // no zoom has changed.
        Main().Area()->setActiveSubWindow(doc->Frame());
        FlushPostQueue();
        QVERIFY(!Main().ZoomInItem()->isEnabled());
        // The reset is always there.
        QVERIFY(Main().ZoomResetItem()->isEnabled());
    }

    // The window system gives the editor the keyboard only a moment after it opened: keys
    // typed meanwhile still go to the main window, and reach the editor all the same.
    void keysTypedWhileTheEditorOpensReachIt() {
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        Key(Qt::Key_Insert);
        OT_STGRELEM* first = doc->Root()->Block->First();
        // The layout must be current before the statement's position is turned into a viewport
        // point.
        LayoutRootsOf(doc->Scene());
        QTest::mouseMove(doc->View()->viewport(),
                         doc->View()->mapFromScene(first->TextWindow->mapToScene(QPointF(10, 6))));
        // Keys sent to the QWindow enter at the level where the window system delivers them, so
        // the application has to route them on to the editor itself.
        QWindow* mainWindow = Main().windowHandle();
        QString shown;
        // The callback runs while the editor is open and sends "b" and "c" to the main window, as
        // if the editor did not have the keyboard yet.
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            QTest::keyClick(mainWindow, 'b');
            QTest::keyClick(mainWindow, 'c');
            // A click into the diagram meanwhile changes nothing.
            QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, {},
                              doc->View()->mapFromScene(QPointF(2, 2)));
            // Read before Return closes the editor. The Return is sent to the main window as well,
            // so confirming is covered too.
            shown = dlg->Textfeld->toPlainText();
            QTest::keyClick(mainWindow, Qt::Key_Return);
        });
        // This first key is what opens the editor, and it must not get lost: together with the two
        // typed meanwhile it makes "abc".
        QTest::keyClick(mainWindow, 'a');
        FlushPostQueue();
        QVERIFY(driver.Opened());
        QVERIFY(!driver.LeftOpen());
        QCOMPARE(shown, QStringLiteral("abc"));
        QCOMPARE(first->TextWindow->GetText(), QByteArrayLiteral("abc"));
    }

    void typeOverAndCtrlEAtEveryZoom_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("ctrlE");
        // Three zooms with two ways to open the editor give six rows.
        for (int percent : {50, 100, 200}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %: typed").arg(percent)))
                << percent << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 %: Ctrl+E").arg(percent)))
                << percent << true;
        }
    }
    void typeOverAndCtrlEAtEveryZoom() {
        QFETCH(int, percent);
        QFETCH(bool, ctrlE);
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->Frame()->resize(600, 500);
        doc->View()->setFocus();
        Key(Qt::Key_Insert);
        Key(Qt::Key_Insert);
        OT_STGRELEM* second = doc->Root()->Block->First()->Next;
        // A text known beforehand, so the editor's content shows whether it was kept or typed
        // over.
        second->TextWindow->SetText(QByteArrayLiteral("zwei"));
        doc->Zoom().SetPercent(percent, QPoint(0, 0));
        // Run after the zoom and the new text, both of which come before the point is taken.
        LayoutRootsOf(doc->Scene());
        // The offset is in diagram units: (10, 6) is 5 by 3 pixels from the text's corner at 50 %
        // and 20 by 12 at 200 %.
        const QPoint over =
            doc->View()->mapFromScene(second->TextWindow->mapToScene(QPointF(10, 6)));
        QTest::mouseMove(doc->View()->viewport(), over);
        QString shown;
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            shown = dlg->Textfeld->toPlainText();
            // Cancelled, since the test needs just the text the editor opened with.
            dlg->reject();
        });
        if (ctrlE)
            Key(Qt::Key_E, Qt::ControlModifier);
        else
            QTest::keyClicks(doc->View(), QStringLiteral("x"));
        QVERIFY(driver.Opened());
        // Ctrl+E opens with the existing text, while a typed character replaces it.
        QCOMPARE(shown, ctrlE ? QStringLiteral("zwei") : QStringLiteral("x"));
    }

    void aDoubleClickEditsASelectedElement_data() {
        QTest::addColumn<bool>("selectedBefore");
        QTest::addColumn<int>("percent");
        QTest::newRow("not selected") << false << 100;
        QTest::newRow("selected by a click") << true << 100;
        QTest::newRow("selected, zoomed out") << true << 50;
    }
    void aDoubleClickEditsASelectedElement() {
        QFETCH(bool, selectedBefore);
        QFETCH(int, percent);
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->Frame()->resize(600, 500);
        doc->View()->setFocus();
        Key(Qt::Key_Insert);
        Key(Qt::Key_Insert);
        OT_STGRELEM* second = doc->Root()->Block->First()->Next;
        second->TextWindow->SetText(QByteArrayLiteral("zwei"));
        doc->Zoom().SetPercent(percent, QPoint(0, 0));
        LayoutRootsOf(doc->Scene());
        // Inserting leaves an element selected, so the selection is cleared to give the rows the
        // same start.
        doc->Root()->DeselectAll();
        FlushPostQueue();
        QWidget* viewport = doc->View()->viewport();
        const QPoint over =
            doc->View()->mapFromScene(second->TextWindow->mapToScene(QPointF(10, 6)));
        QTest::mouseMove(viewport, over);
        // A single click selects the element. Without the wait after it, the click and the next
        // press could together count as a double click.
        if (selectedBefore) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, over);
            FlushPostQueue();
            QCOMPARE(second->State, ElementState::Selected);
            // Later than a double click's interval.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        QString shown;
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            shown = dlg->Textfeld->toPlainText();
            dlg->reject();
        });
        // Through the window, as the window system delivers it: press, release, press, release,
        // and the second press reported as a double click.
        QWindow* window = Main().windowHandle();
        // The event goes to the window and not to the viewport, so the point is converted by way
        // of global coordinates.
        const QPoint inWindow = window->mapFromGlobal(viewport->mapToGlobal(over));
        QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow);
        FlushPostQueue();
        QVERIFY(driver.Opened());
        QCOMPARE(shown, QStringLiteral("zwei"));
        // The text window's double click leaves the selected state.
        QCOMPARE(second->State, ElementState::Normal);
        // Pressing on a selected element can begin a drag, so none may be left over after the
        // double click.
        QVERIFY(!DiagramDrag::Dragging());
    }

    void moveItemsOfTheEditMenu() {
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Insert);
        OT_STGRGRP* top = doc->Root()->Block;
        // This list keeps the order of creation, so made[0] remains the statement "a" wherever it
        // is moved later.
        const QList<OT_STGRELEM*> made = top->Children();
        // Gives the texts "a", "b" and "c", so that an order can be read as three letters.
        for (int i = 0; i < 3; ++i) made[i]->TextWindow->SetText(QByteArray(1, char('a' + i)));
        LayoutRootsOf(doc->Scene());
        QAction* up = doc->Commands().MoveUpItem();
        QAction* down = doc->Commands().MoveDownItem();
        QCOMPARE(ItemCaption(up), QStringLiteral("Nach &oben verschieben"));
        QCOMPARE(ItemCaption(down), QStringLiteral("Nach &unten verschieben"));
        QCOMPARE(up->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up));
        QCOMPARE(down->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down));
        QVERIFY(doc->Commands().Bearbeiten1()->actions().contains(up));
        // Reads the block anew at each call, unlike `made`, and so shows the current order.
        auto order = [top] {
            QString s;
            for (OT_STGRELEM* e = top->First(); e; e = e->Next)
                s += cp1252::ToUnicode(e->TextWindow->GetText());
            return s;
        };
        // The first one selected with the mouse: it can go down, not up.
        const QPoint first =
            doc->View()->mapFromScene(made[0]->mapToScene(QPointF(made[0]->Width() - 4, 3)));
        // The click lands near the right edge of the first element, away from its text.
        QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, {}, first);
        FlushPostQueue();
        QCOMPARE(made[0]->State, ElementState::Selected);
        // Chosen from the menu by its access keys.
        Key(Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Checked while the menu is open: the first element has nothing above it to move past.
        QVERIFY(!up->isEnabled());
        QVERIFY(down->isEnabled());
        // U is the access key of "Nach &unten verschieben": "abc" becomes "bac". Triggering the
        // action once more then gives "bca".
        Key(Qt::Key_U);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(order(), QStringLiteral("bac"));
        down->trigger();
        FlushPostQueue();
        QCOMPARE(order(), QStringLiteral("bca"));
        // At the end of its block it goes no further down.
        Key(Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(up->isEnabled());
        QVERIFY(!down->isEnabled());
        // O moves the element up again, from "bca" back to "bac".
        Key(Qt::Key_O);
        QCOMPARE(order(), QStringLiteral("bac"));
        // Without a selection neither can move.
        doc->Root()->DeselectAll();
        FlushPostQueue();
        // No menu is opened this time, so the update of the two items is asked for directly.
        doc->Commands().EnableMoveItems();
        QVERIFY(!up->isEnabled());
        QVERIFY(!down->isEnabled());
    }

    void everyButtonHasAnAccessibleName() {
        TMDIChild* doc = Main().OpenDocument(QString());
        // Collects the buttons of the speed panel and of the toolbox. A document is open, as the
        // search must also find the cut button that belongs to its commands.
        QList<QToolButton*> buttons = Main().SpeedPanel()->findChildren<QToolButton*>();
        buttons += Main().ToolBox()->findChildren<QToolButton*>();
        QVERIFY(buttons.contains(doc->Commands().CutBtn()));
        // At least 18 buttons must be found, otherwise the loop below could pass by checking too
        // few.
        QVERIFY(buttons.size() >= 3 + 6 + 8 + 1);
        for (QToolButton* b : buttons) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(b->objectName()));
            // A button with a hint is named by the hint's short part.
            if (!b->toolTip().isEmpty()) QCOMPARE(name, b->toolTip());
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(doc->Commands().SaveBtn())
                     ->text(QAccessible::Name),
                 QStringLiteral("Speichern"));
        QCOMPARE(QAccessible::queryAccessibleInterface(Main().ToolBox()->WhileBtn)
                     ->text(QAccessible::Name),
                 QStringLiteral("Insert While-Loop"));
        QCOMPARE(QAccessible::queryAccessibleInterface(Main().ToolBox())->text(QAccessible::Name),
                 QStringLiteral("Element-Toolbox"));
        // The caption stays the form's own.
        QCOMPARE(Main().ToolBox()->windowTitle(), QStringLiteral("ToolForm"));
    }

    void eachKeyboardMoveAndDropIsOneUndoStep() {
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Insert);
        OT_STGRGRP* block = doc->Root()->Block;
        const QList<QByteArray> names{"eins", "zwei", "drei"};
        OT_STGRELEM* e = block->First();
        for (const QByteArray& n : names) {
            e->TextWindow->SetText(n);
            e = e->Next;
        }
        // Done after the texts are set, so the preparation cannot be undone and the counts below
        // start from an empty stack.
        doc->History().Reset();
        QUndoStack* stack = doc->History().Stack();

        ElementTree::Select(doc->Root(), block->First());
        Key(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        // Settling comes before the stack is read, so that a step still being gathered is counted.
        doc->History().Settle();
        QCOMPARE(Outline(doc->Root()), QStringLiteral("Procedure[zwei; eins; drei]"));
        QCOMPARE(stack->count(), 1);

        // A drop: "drei" before "zwei".
        auto viewPoint = [doc](const QGraphicsItem* item, QPoint local) {
            return doc->View()->mapFromScene(item->mapToScene(QPointF(local)));
        };
        // The move changed the positions, so the layout is renewed before points are taken.
        LayoutRootsOf(doc->Scene());
        QWidget* vp = doc->View()->viewport();
        OT_STGRELEM* drei = block->First()->Next->Next;
        const QPoint from = viewPoint(drei, QPoint(20, 8));
        // One unit below the upper edge of the first element, which makes the drop go before it.
        const QPoint to = viewPoint(block->First(), QPoint(20, 1));
        // The click selects the element; the second press then takes hold of it for the drag.
        QTest::mouseClick(vp, Qt::LeftButton, {}, from);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // The first movement goes just past the distance at which a drag begins, the second on to
        // the target.
        QTest::mouseMove(vp, from + QPoint(0, -QApplication::startDragDistance() - 2));
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        FlushPostQueue();
        doc->History().Settle();
        QCOMPARE(Outline(doc->Root()), QStringLiteral("Procedure[drei; zwei; eins]"));
        QCOMPARE(stack->count(), 2);

        // Undo runs backwards through the states: first the drop, then the keyboard move.
        doc->History().Undo();
        QCOMPARE(Outline(doc->Root()), QStringLiteral("Procedure[zwei; eins; drei]"));
        doc->History().Undo();
        QCOMPARE(Outline(doc->Root()), QStringLiteral("Procedure[eins; zwei; drei]"));
        // With both steps undone the document is back at the state of the reset and counts as
        // unmodified.
        QVERIFY(!doc->Modified());
        doc->History().Redo();
        doc->History().Redo();
        QCOMPARE(Outline(doc->Root()), QStringLiteral("Procedure[drei; zwei; eins]"));
    }

    void zoomKeepsTheFileBytes() {
        QTemporaryDir dir;
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        Key(Qt::Key_Insert);
        Key(Qt::Key_Insert);
        QVERIFY(doc->SaveToFile(dir.filePath(QStringLiteral("a.stg"))));
        // The same diagram is saved before and after the zoom, at 100 % and at 300 %. The layout
        // runs in between, so sizes affected by the zoom would show up in the second file.
        doc->Zoom().SetPercent(300);
        LayoutRootsOf(doc->Scene());
        QVERIFY(doc->SaveToFile(dir.filePath(QStringLiteral("b.stg"))));
        QFile a(dir.filePath(QStringLiteral("a.stg")));
        QFile b(dir.filePath(QStringLiteral("b.stg")));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }

    void keysTheDocumentKeepsStillScroll() {
        TMDIChild* doc = Main().OpenDocument(QString());
        // A panel of 2000 by 2000 is larger than the view, so there is something to scroll. The
        // scroll area is synchronised because the bounds were set directly.
        doc->Panel()->SetBounds(0, 0, 2000, 2000);
        doc->View()->SyncScrollArea();
        doc->View()->setFocus();
        Key(Qt::Key_Insert);
        // The inserted element is the current one. It is kept to show that the arrows below do not
        // move the selection.
        OT_STGROBJ* selected = ElementTree::Current(doc->Root());
        QVERIFY(selected);
        // Plain and Ctrl arrows scroll and leave the selection alone.
        Key(Qt::Key_Down);
        // A plain arrow scrolls by one step, an arrow with Ctrl by half the client width.
        QCOMPARE(doc->ScrollPosition().y(), DiagramView::kStep);
        Key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(doc->ScrollPosition().x(), doc->ClientWidth() / 2);
        QCOMPARE(ElementTree::Current(doc->Root()), selected);
        // Esc still clears the selection.
        Key(Qt::Key_Escape);
        QVERIFY(!doc->Root()->HasSelection());
    }

    void bubbleSortFromTheKeyboardAlone() {
        TMDIChild* doc = Main().OpenDocument(QString());
        doc->View()->setFocus();
        QVERIFY(!doc->Root()->HasSelection());

        Key(Qt::Key_Insert);  // a statement at the end of the empty diagram
        // The arrow is not part of Windows-1252; the outline further down expects it as "<-".
        EditSelected(QStringLiteral("i ← 0"));
        ChooseKind(Qt::Key_W);  // "Insert-&While-Loop"
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("solange i < n - 1"));
        Key(Qt::Key_Right, Qt::AltModifier);  // into the empty body
        // The choice of the While loop held for one insertion: this one gives a plain statement,
        // as the expected outline shows "j <- 0" without a body.
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("j ← 0"));
        ChooseKind(Qt::Key_W);
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("solange j < n - i - 1"));
        Key(Qt::Key_Right, Qt::AltModifier);
        ChooseKind(Qt::Key_I);  // "Insert-&If-Verzweigung"
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("a[j] > a[j+1]"));
        Key(Qt::Key_Right, Qt::AltModifier);  // the yes side
        ChooseKind(Qt::Key_S);                // "Insert-&Subroutine"
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("Tausche(a[j], a[j+1])"));
        // From the subroutine one step left leads to the side that holds it, the next to the
        // branch. The following insertion thus goes after the branch and not into it.
        Key(Qt::Key_Left, Qt::AltModifier);  // the side
        Key(Qt::Key_Left, Qt::AltModifier);  // the branch
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("j ← j + 1"));
        Key(Qt::Key_Left, Qt::AltModifier);  // the inner loop
        Key(Qt::Key_Insert);
        EditSelected(QStringLiteral("i ← i + 1"));
        Key(Qt::Key_Left, Qt::AltModifier);  // the outer loop
        Key(Qt::Key_Left, Qt::AltModifier);  // the diagram
        // With the diagram itself selected, Return edits its title.
        EditSelected(QStringLiteral("BubbleSort"));

        // Read from outside in: the outer loop holds "j <- 0", the inner loop and "i <- i + 1";
        // the inner loop holds the branch and "j <- j + 1". The empty N side shows that nothing
        // was inserted there.
        const QString built = QStringLiteral(
            "BubbleSort[i <- 0; solange i < n - 1[j <- 0; solange j < n - i - 1[a[j] > a[j+1] "
            "J[Tausche(a[j], a[j+1])] N[]; j <- j + 1]; i <- i + 1]]");
        QCOMPARE(Outline(doc->Root()), built);
        QVERIFY(doc->Modified());

        // Rearranged: the first statement below the loop and back.
        QCOMPARE(ElementTree::Current(doc->Root()), doc->Root());
        // From the diagram, Alt+Right goes to its first statement, "i <- 0". The move down then
        // takes it past the whole loop in one step and not into its body.
        Key(Qt::Key_Right, Qt::AltModifier);
        Key(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        // The first bracket closes the outer loop, so "i <- 0" stands after it in the top block.
        QVERIFY(Outline(doc->Root()).endsWith(QStringLiteral("i <- i + 1]; i <- 0]")));
        Key(Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(Outline(doc->Root()), built);

        // The file holds what was built.
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("bubble.stg"));
        QVERIFY(doc->SaveToFile(name));
        // Opened as a second document, so the comparison is with what was read from the file and
        // not with the elements still in memory.
        TMDIChild* reread = Main().OpenDocument(name);
        QCOMPARE(Outline(reread->Root()), built);
    }

    void rearrangeByDragging() {
        TMDIChild* left = Main().OpenDocument(QString());
        left->View()->setFocus();
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Insert);
        OT_STGRGRP* block = left->Root()->Block;
        block->First()->TextWindow->SetText(QByteArrayLiteral("eins"));
        block->First()->Next->TextWindow->SetText(QByteArrayLiteral("zwei"));
        block->First()->Next->Next->TextWindow->SetText(QByteArrayLiteral("drei"));
        TMDIChild* right = Main().OpenDocument(QString());
        // Tiling puts both documents side by side, so the drag can reach the second view without
        // one covering the other.
        Main().WindowTileItem()->trigger();
        FlushPostQueue();
        LayoutRootsOf(left->Scene());
        LayoutRootsOf(right->Scene());
        // Clears the flags set by the preparation, so that Modified() below reports the drag.
        left->SetModified(false);
        right->SetModified(false);

        // Within the left document: "drei" before "eins".
        auto viewPoint = [](TMDIChild* doc, const QGraphicsItem* item, QPoint local) {
            return doc->View()->mapFromScene(item->mapToScene(QPointF(local)));
        };
        QWidget* source = left->View()->viewport();
        OT_STGRELEM* drei = block->First()->Next->Next;
        const QPoint from = viewPoint(left, drei, QPoint(20, 8));
        QTest::mouseClick(source, Qt::LeftButton, {}, from);
        QTest::mousePress(source, Qt::LeftButton, {}, from);
        QTest::mouseMove(source, from + QPoint(0, -QApplication::startDragDistance() - 2));
        const QPoint to = viewPoint(left, block->First(), QPoint(20, 1));
        QTest::mouseMove(source, to);
        QTest::mouseRelease(source, Qt::LeftButton, {}, to);
        FlushPostQueue();
        QCOMPARE(Outline(left->Root()), QStringLiteral("Procedure[drei; eins; zwei]"));
        QVERIFY(left->Modified());
        // The dropped element remains the selected one at its new place.
        QCOMPARE(ElementTree::Current(left->Root()), drei);

        // Into the other document: the pointer stays with the view it was pressed in, which
        // finds the view under it.
        OT_STGRELEM* zwei = block->First()->Next->Next;
        // Closes the step of the first drop, so that it is already in the count and not mistaken
        // for part of the second drag.
        left->History().Settle();
        const int leftSteps = left->History().Stack()->count();
        const int rightSteps = right->History().Stack()->count();
        const QPoint press = viewPoint(left, zwei, QPoint(20, 8));
        QTest::mouseClick(source, Qt::LeftButton, {}, press);
        QTest::mousePress(source, Qt::LeftButton, {}, press);
        QTest::mouseMove(source, press + QPoint(QApplication::startDragDistance() + 2, 0));
        // The target is taken as a global point and then expressed in the source viewport's
        // coordinates, where it may lie outside that viewport.
        const QPoint target = right->View()->viewport()->mapToGlobal(
            viewPoint(right, right->Root()->Block, QPoint(30, 10)));
        QTest::mouseMove(source, source->mapFromGlobal(target));
        // Checked before the release: the empty block in the other document must already show that
        // it would take the element.
        QCOMPARE(right->Root()->Block->State, ElementState::InsertInto);
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFromGlobal(target));
        FlushPostQueue();
        QCOMPARE(Outline(left->Root()), QStringLiteral("Procedure[drei; eins]"));
        QCOMPARE(Outline(right->Root()), QStringLiteral("Procedure[zwei]"));
        QVERIFY(right->Modified());
        // The very same object has moved: the pointer taken in the left document is now current in
        // the right one and belongs to its scene.
        QCOMPARE(ElementTree::Current(right->Root()), zwei);
        QCOMPARE(zwei->scene(), right->Scene());
        // One step in each document.
        left->History().Settle();
        right->History().Settle();
        // The move between documents leaves one step in each history: the removal on the left and
        // the insertion on the right.
        QCOMPARE(left->History().Stack()->count(), leftSteps + 1);
        QCOMPARE(right->History().Stack()->count(), rightSteps + 1);
    }
};

QTEST_MAIN(TestDocumentEditing)
#include "tst_documentediting.moc"
