/*
 * Plays mouse gestures on diagram views and checks where a dragged element ends up, which markers
 * and cursor show on the way, and how many changes the document counts. DragDiagram attaches its
 * view to DiagramDrag, At turns an element and a place name into a viewport point, and Drag sends
 * press, moves and release between two such points. Layout then writes the blocks as one string to
 * compare with an expected text or with kStart. DiagramDrag is asked without an object, so a test
 * that begins a drag also has to end it.
 */
#include <QApplication>
#include <QCursor>
#include <QTest>

#include "documents/widgets/diagramdrag.h"
#include "elements/elementtree.h"
#include "platform/postqueue.h"
#include "support/documentdouble.h"
#include "support/smalldiagram.h"
#include "texts/editordriver.h"

using namespace kp;
using namespace kp::test;

namespace {

// Reads the blocks through the element pointers and not by position, so "w[...]" describes the
// same element wherever it stands. An empty block shows as "no[]". Blocks other than these five do
// not appear.
QString Layout(const SmallDiagram& g) {
    return QStringLiteral("top[%1] w[%2] yes[%3] no[%4] r[%5]")
        .arg(SmallDiagram::Texts(g.root->Block), SmallDiagram::Texts(g.w->Body),
             SmallDiagram::Texts(g.f->LeftBranch), SmallDiagram::Texts(g.f->RightBranch),
             SmallDiagram::Texts(g.r->Body));
}

// The untouched diagram as Layout writes it, compared with wherever nothing may move. Moving "n :=
// 10" in front of "bis fertig" takes it from first to fourth place in top[...] and leaves the
// other brackets as they are.
const QString kStart = QStringLiteral(
    "top[n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] no[] r[]");

/// A diagram shown in a view of its own that takes part in dragging, with a document above it.
struct DragDiagram : SmallDiagram {
    // The base is built before the member `document`, so root exists when it is passed on. The
    // owner is set before the view is shown.
    explicit DragDiagram(QPoint at = QPoint(0, 0)) : document(root) {
        panel->SetOwnerWindow(&document);
        DiagramDrag::Attach(view.get());
        view->move(at);
        Show();
    }
    /// Viewport point of a place inside an element: the "top" and "bottom" rows, the "middle",
    /// or the "grip" (the first line of its text, which belongs to the element itself).
    QPoint At(const OT_STGROBJ* e, const QString& where) const {
        // Halfway across the element; only the height varies. In an element 40 high, "top" is row
        // 1, "grip" row 7, "bottom" row 38 and "middle" row 20. An unknown word also gives the
        // middle, without an error.
        const int x = e->Width() / 2;
        const int y = where == QLatin1String("top")      ? 1
                      : where == QLatin1String("grip")   ? 7
                      : where == QLatin1String("bottom") ? e->Height() - 2
                                                         : e->Height() / 2;
        return ViewPoint(e, QPoint(x, y));
    }
    DocumentDouble document;
};

/// Drags with real mouse events from `from` in `source` to `to` in `target`, in steps.
void Drag(QGraphicsView* source, QPoint from, QGraphicsView* target, QPoint to,
          Qt::KeyboardModifiers mods = {}, bool release = true) {
    // No modifier here: `mods` reaches only the release. A test that needs Ctrl from the press on
    // sends its own events.
    QTest::mousePress(source->viewport(), Qt::LeftButton, {}, from);
    // Two pixels more than Qt's drag distance, so this first move is already too long for an
    // unsteady click. With a distance of 10 it goes 12 pixels to the right.
    const QPoint start = from + QPoint(QApplication::startDragDistance() + 2, 0);
    QTest::mouseMove(source->viewport(), start);
    // Four equal steps, the last exactly on the goal: from x = 12 to x = 112 the pointer stops at
    // 37, 62, 87 and 112.
    for (int i = 1; i <= 4; ++i) {
        if (target == source) {
            QTest::mouseMove(source->viewport(), start + (to - start) * i / 4);
        } else {
            // Two views share no viewport coordinates, so the path is worked out on the screen and
            // each point mapped back into the widget that gets the event. The source viewport gets
            // the first three moves, the target viewport the last.
            const QPoint global = source->viewport()->mapToGlobal(start);
            const QPoint end = target->viewport()->mapToGlobal(to);
            const QPoint g = global + (end - global) * i / 4;
            QWidget* over = i < 4 ? source->viewport() : target->viewport();
            QTest::mouseMove(over, over->mapFromGlobal(g));
        }
    }
    // Ctrl is held while the button goes up.
    if (release) QTest::mouseRelease(target->viewport(), Qt::LeftButton, mods, to);
    // Queued work has to run before the caller looks at the diagram. With `release` false the drag
    // is still going on afterwards.
    FlushPostQueue();
}

}  // namespace

class TestDiagramDrag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, so work still queued does not run into
    // the next one.
    void cleanup() { FlushPostQueue(); }

    void dropWithinADiagram_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("changes");

        // "top" puts the element before the target, "bottom" behind it, and "middle" of an empty
        // block puts it inside. A move counts as one change, although it takes the element out of
        // one place and puts it into another.
        QTest::newRow("before the repeat loop")
            << "a"
            << "r"
            << "top" << false
            << "top[solange i < n|x > 0|k|n := 10|bis fertig] w[i := i + 1|Tausche] yes[y := 1] "
               "no[] r[]"
            << 1;
        QTest::newRow("after an element in a loop")
            << "a"
            << "c"
            << "bottom" << false
            << "top[solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche|n := 10] yes[y := 1] "
               "no[] r[]"
            << 1;
        // The target is the empty block itself, as it holds no element to go before or behind.
        QTest::newRow("into an empty side") << "b"
                                            << "no"
                                            << "middle" << false
                                            << "top[n := 10|solange i < n|x > 0|k|bis fertig] "
                                               "w[Tausche] yes[y := 1] no[i := i + 1] "
                                               "r[]"
                                            << 1;
        QTest::newRow("a copy with Ctrl")
            << "d"
            << "rbody"
            << "middle" << true
            << "top[n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] "
               "no[] r[y := 1]"
            << 1;
        QTest::newRow("where nothing can be inserted: nothing happens")
            << "a"
            << "b"
            << "middle" << false << kStart << 0;
        // The target lies in the body of the dragged loop. Accepting the drop would hang the loop
        // below itself, so layout and count must stay as they were.
        QTest::newRow("not into itself") << "w"
                                         << "b"
                                         << "bottom" << false << kStart << 0;
    }
    void dropWithinADiagram() {
        QFETCH(QString, element);
        QFETCH(QString, target);
        QFETCH(QString, where);
        QFETCH(bool, copy);
        QFETCH(QString, layout);
        QFETCH(int, changes);
        DragDiagram g;
        OT_STGROBJ* e = g.ByName(element);
        // Selects the element first, so that the drag starts from a selected one. The grip is used
        // because the middle of an element can lie on another that it encloses.
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.At(e, QStringLiteral("grip")));
        QCOMPARE(e->State, ElementState::Selected);
        Drag(g.view.get(), g.At(e, QStringLiteral("grip")), g.view.get(),
             g.At(g.ByName(target), where), copy ? Qt::ControlModifier : Qt::NoModifier);
        QVERIFY(!DiagramDrag::Dragging());
        QCOMPARE(Layout(g), layout);
        QCOMPARE(g.document.changes, changes);
        // No marker is left, and the element (or its copy) is selected.
        OT_STGROBJ* current = ElementTree::Current(g.root);
        QVERIFY(current);
        if (!copy) QCOMPARE(current, e);
        QCOMPARE(g.root->InsertMode, quint8(0));
    }

    void dragAnUnselectedElement() {
        DragDiagram g;
        // The press selects it, the drag takes it along.
        Drag(g.view.get(), g.At(g.c, QStringLiteral("grip")), g.view.get(),
             g.At(g.a, QStringLiteral("top")));
        QCOMPARE(SmallDiagram::Texts(g.root->Block),
                 QStringLiteral("Tausche|n := 10|solange i < n|x > 0|k|bis fertig"));
        QCOMPARE(ElementTree::Current(g.root), g.c);
    }

    // Leaves out the release to look at the markers during the drag. The old target has to return
    // to Normal when the next one is marked, and the drop has to clear that one too.
    void markersFollowThePointer() {
        DragDiagram g;
        Drag(g.view.get(), g.At(g.a, QStringLiteral("grip")), g.view.get(),
             g.At(g.r, QStringLiteral("top")), {}, false);
        QVERIFY(DiagramDrag::Dragging());
        QCOMPARE(g.r->State, ElementState::InsertBefore);
        QTest::mouseMove(g.view->viewport(), g.At(g.f->RightBranch, QStringLiteral("grip")));
        QCOMPARE(g.r->State, ElementState::Normal);
        QCOMPARE(g.f->RightBranch->State, ElementState::InsertInto);
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {},
                            g.At(g.f->RightBranch, QStringLiteral("grip")));
        FlushPostQueue();
        QCOMPARE(SmallDiagram::Texts(g.f->RightBranch), QStringLiteral("n := 10"));
        QCOMPARE(g.a->State, ElementState::Selected);
        QCOMPARE(g.f->RightBranch->State, ElementState::Normal);
    }

    void escapeCancels() {
        DragDiagram g;
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        Drag(g.view.get(), g.At(g.a, QStringLiteral("grip")), g.view.get(),
             g.At(g.r, QStringLiteral("top")), {}, false);
        QCOMPARE(g.r->State, ElementState::InsertBefore);
        QTest::keyClick(g.view.get(), Qt::Key_Escape);
        QVERIFY(!DiagramDrag::Dragging());
        QCOMPARE(g.r->State, ElementState::Normal);
        // The button is still down after Escape. Its release falls on a spot that was marked for a
        // drop and must no longer move anything.
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {},
                            g.At(g.r, QStringLiteral("top")));
        FlushPostQueue();
        QCOMPARE(Layout(g), kStart);
        QCOMPARE(g.document.changes, 0);
        QCOMPARE(ElementTree::Current(g.root), g.a);
    }

    void aReleaseThatNeverCameEndsTheDragAtTheNextPress() {
        DragDiagram g;
        Drag(g.view.get(), g.At(g.a, QStringLiteral("grip")), g.view.get(),
             g.At(g.r, QStringLiteral("top")), {}, false);
        QVERIFY(DiagramDrag::Dragging());
        // InsertMode is 1 while a target is marked. If it stayed at 1, the diagram would remain in
        // insert mode with no drag to end it.
        QCOMPARE(g.root->InsertMode, quint8(1));
        // The window lost the pointer: no release comes, the next press starts afresh.
        QTest::mousePress(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.c, QStringLiteral("grip")));
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {},
                            g.At(g.c, QStringLiteral("grip")));
        FlushPostQueue();
        QVERIFY(!DiagramDrag::Dragging());
        QCOMPARE(g.root->InsertMode, quint8(0));
        QCOMPARE(g.r->State, ElementState::Normal);
    }

    void outsideEveryDiagramNothingCanBeDropped() {
        DragDiagram g;
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        Drag(g.view.get(), g.At(g.a, QStringLiteral("grip")), g.view.get(),
             g.At(g.r, QStringLiteral("top")), {}, false);
        QCOMPARE(g.r->State, ElementState::InsertBefore);
        // overrideCursor returns null when no override is set, so reading the shape relies on the
        // drag having set one.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
        // Out over the window's grey background and beyond it: no view is under the pointer.
        const QPoint outside = QPoint(g.view->viewport()->width() + 300, -200);
        // The events still go to the view's viewport although the point is outside it, as they do
        // in Qt while a button pressed there is held.
        QTest::mouseMove(g.view->viewport(), outside);
        QTest::mouseMove(g.view->viewport(), outside + QPoint(40, 10));
        QVERIFY(DiagramDrag::Dragging());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QCOMPARE(g.r->State, ElementState::Normal);
        QCOMPARE(g.root->InsertMode, quint8(0));
        // Back over the diagram the markers come again; out again, and the release there
        // changes nothing.
        QTest::mouseMove(g.view->viewport(), g.At(g.r, QStringLiteral("top")));
        QCOMPARE(g.r->State, ElementState::InsertBefore);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
        QTest::mouseMove(g.view->viewport(), outside);
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {}, outside);
        FlushPostQueue();
        QVERIFY(!DiagramDrag::Dragging());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(Layout(g), kStart);
        QCOMPARE(g.document.changes, 0);
        QCOMPARE(ElementTree::Current(g.root), g.a);
        QCOMPARE(g.root->InsertMode, quint8(0));
    }

    void aClickOnASelectedElementStaysAClick() {
        DragDiagram g;
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        QCOMPARE(g.a->State, ElementState::Selected);
        // A small wobble is no drag.
        QTest::mousePress(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        // One pixel is below the usual drag distance, so the release ends a click, and that takes
        // the selection away from a selected element.
        QTest::mouseMove(g.view->viewport(), g.At(g.a, QStringLiteral("grip")) + QPoint(1, 0));
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, {},
                            g.At(g.a, QStringLiteral("grip")) + QPoint(1, 0));
        QCOMPARE(g.a->State, ElementState::Normal);
        QVERIFY(!g.root->HasSelection());
        QCOMPARE(Layout(g), kStart);
    }

    void ctrlHeldFromThePressCopies() {
        DragDiagram g;
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        const QPoint from = g.At(g.a, QStringLiteral("grip"));
        const QPoint to = g.At(g.r, QStringLiteral("top"));
        // Sent event by event, because Drag presses without a modifier. The same press could also
        // begin a toggling Ctrl+click, the case tested further down; the moves that follow make it
        // a copy.
        QTest::mousePress(g.view->viewport(), Qt::LeftButton, Qt::ControlModifier, from);
        QTest::mouseMove(g.view->viewport(),
                         from + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseMove(g.view->viewport(), to);
        QTest::mouseRelease(g.view->viewport(), Qt::LeftButton, Qt::ControlModifier, to);
        FlushPostQueue();
        QCOMPARE(SmallDiagram::Texts(g.root->Block),
                 QStringLiteral("n := 10|solange i < n|x > 0|k|n := 10|bis fertig"));
        // A Ctrl+click without a drag still toggles the element alone.
        g.root->DeselectAll();
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          g.At(g.c, QStringLiteral("grip")));
        QCOMPARE(g.a->State, ElementState::Selected);
        QCOMPARE(g.c->State, ElementState::Selected);
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          g.At(g.a, QStringLiteral("grip")));
        QCOMPARE(g.a->State, ElementState::Normal);
        QCOMPARE(g.c->State, ElementState::Selected);
    }

    void aDoubleClickOnASelectedElementEditsItsText() {
        DragDiagram g;
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {},
                          g.At(g.a, QStringLiteral("grip")));
        QCOMPARE(g.a->State, ElementState::Selected);
        QString shown;
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            shown = dlg->Textfeld->toPlainText();
            dlg->reject();
        });
        // A double click begins with an ordinary press and release. On a selected element these
        // alone would take the selection away, and they must not keep the editor from opening.
        QTest::mouseDClick(g.view->viewport(), Qt::LeftButton, {},
                           g.At(g.a, QStringLiteral("grip")));
        QVERIFY(driver.Opened());
        QCOMPARE(shown, QStringLiteral("n := 10"));
        QCOMPARE(Layout(g), kStart);
    }

    void dropIntoAnotherDocument() {
        DragDiagram from(QPoint(0, 0));
        DragDiagram to(QPoint(900, 0));
        QTest::mouseClick(from.view->viewport(), Qt::LeftButton, {},
                          from.At(from.w, QStringLiteral("grip")));
        Drag(from.view.get(), from.At(from.w, QStringLiteral("grip")), to.view.get(),
             to.At(to.r->Body, QStringLiteral("grip")));
        // Layout(from) would not do here: it reads through from.w, which by now hangs in the other
        // diagram. The top block shows that the loop has left.
        QCOMPARE(SmallDiagram::Texts(from.root->Block),
                 QStringLiteral("n := 10|x > 0|k|bis fertig"));
        QCOMPARE(SmallDiagram::Texts(to.r->Body), QStringLiteral("solange i < n"));
        // A move takes the object itself across, so the old pointer still names it, with the scene
        // and root of the target. Both documents count a change, one for the loss and one for the
        // gain.
        QCOMPARE(from.w->scene(), &to.scene);
        QCOMPARE(from.w->Root, to.root);
        QCOMPARE(from.document.changes, 1);
        QCOMPARE(to.document.changes, 1);
        QCOMPARE(ElementTree::Current(to.root), from.w);
        QVERIFY(!from.root->HasSelection());
        QCOMPARE(from.root->InsertMode, quint8(0));
        QCOMPARE(to.root->InsertMode, quint8(0));
    }

    void copyIntoAnotherDocument() {
        DragDiagram from(QPoint(0, 0));
        DragDiagram to(QPoint(900, 0));
        QTest::mouseClick(from.view->viewport(), Qt::LeftButton, {},
                          from.At(from.a, QStringLiteral("grip")));
        Drag(from.view.get(), from.At(from.a, QStringLiteral("grip")), to.view.get(),
             to.At(to.a, QStringLiteral("top")), Qt::ControlModifier);
        // A copy takes nothing from the source, so the target alone counts a change.
        QCOMPARE(Layout(from), kStart);
        QCOMPARE(SmallDiagram::Texts(to.root->Block),
                 QStringLiteral("n := 10|n := 10|solange i < n|x > 0|k|bis fertig"));
        QCOMPARE(from.document.changes, 0);
        QCOMPARE(to.document.changes, 1);
    }
};

QTEST_MAIN(TestDiagramDrag)
#include "tst_diagramdrag.moc"
