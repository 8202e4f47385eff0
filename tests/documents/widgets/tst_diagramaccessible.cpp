/*
 * Checks what a screen reader gets from a diagram: a tree whose items stand for the diagram's
 * elements, with names, states, places and an edit action. Each test builds its own small diagram,
 * asks Qt for the accessible interface of the view or of an element, and then compares it with the
 * diagram after selecting, clicking or changing text. The interfaces are obtained through
 * QAccessible, so the diagram support has to be installed before the first query. A last test
 * covers the names that tool buttons take from their hints.
 */
#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include "documents/widgets/diagramaccessible.h"
#include "documents/widgets/diagramkeyboard.h"
#include "documents/widgets/menuaction.h"
#include "elements/elementtree.h"
#include "platform/postqueue.h"
#include "support/smalldiagram.h"
#include "texts/editordriver.h"

using namespace kp;
using namespace kp::test;

namespace {

/// The tree below `iface` as "name (role)" lines, indented by depth.
void Dump(QAccessibleInterface* iface, int depth, QStringList& out) {
    // Two blanks per level: a statement inside the loop is at depth 2 and starts with four. Names
    // alone go into the list; the role is checked below instead.
    out << QString(depth * 2, QLatin1Char(' ')) + iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // A failing check returns from this call of Dump only, not from the test. The callers
        // carry on, and the failure is still recorded.
        QVERIFY(child);
        // Going down and coming back up must agree: the child names this item as its parent, and
        // its index is the one it was fetched with.
        QCOMPARE(child->parent()->object(), iface->object());
        QCOMPARE(iface->indexOfChild(child), i);
        QCOMPARE(child->role(), QAccessible::TreeItem);
        Dump(child, depth + 1, out);
    }
}

}  // namespace

class TestDiagramAccessible : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the queries in all of them find the diagram support in
    // place.
    void initTestCase() { InstallDiagramAccessibility(); }
    // Runs after each test function, when that test's local diagram has already been destroyed.
    void cleanup() { FlushPostQueue(); }

    void treeReadsTheDiagramInOrder() {
        SmallDiagram g;
        g.Show();
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(g.view.get());
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::Tree);
        QCOMPARE(view->childCount(), 1);
        QStringList lines;
        Dump(view->child(0), 0, lines);
        // An empty branch says so in its own name and has no child, whereas an empty case or loop
        // body appears as a separate "Block, leer" item one level down. The order is that of the
        // diagram from top to bottom, with the contents of an element directly after it.
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("Struktogramm: Sortieren"),
                            QStringLiteral("  Anweisung: n := 10"),
                            QStringLiteral("  Schleife: solange i < n"),
                            QStringLiteral("    Anweisung: i := i + 1"),
                            QStringLiteral("    Unterprogramm: Tausche"),
                            QStringLiteral("  Verzweigung: x > 0"),
                            QStringLiteral("    Ja-Zweig"),
                            QStringLiteral("      Anweisung: y := 1"),
                            QStringLiteral("    Nein-Zweig, leer"),
                            QStringLiteral("  Mehrfachverzweigung: k"),
                            QStringLiteral("    Fall: 1"),
                            QStringLiteral("      Block, leer"),
                            QStringLiteral("    Fall: Fall"),
                            QStringLiteral("      Block, leer"),
                            QStringLiteral("    Fall: Fall"),
                            QStringLiteral("      Block, leer"),
                            QStringLiteral("  Schleife mit Endabfrage: bis fertig"),
                            QStringLiteral("    Block, leer"),
                        }));
        // The root's parent is the view.
        QCOMPARE(view->child(0)->parent()->object(), g.view.get());
    }

    void statesFollowTheSelectionAndTheKeyboard() {
        SmallDiagram g;
        g.Show();
        g.view->activateWindow();
        g.view->setFocus();
        // The window must be active before focus is checked, as a widget in an inactive window
        // doesn't have the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(g.view.get()));
        QAccessibleInterface* loop = QAccessible::queryAccessibleInterface(g.w);
        QAccessibleInterface* body = QAccessible::queryAccessibleInterface(g.b);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.a);
        QVERIFY(loop->state().selectable);
        QVERIFY(loop->state().focusable);
        QVERIFY(!loop->state().selected);
        QVERIFY(!loop->state().focused);
        // The loop can hold other elements and is expandable; the plain statement can't be opened.
        QVERIFY(loop->state().expandable);
        QVERIFY(!a->state().expandable);

        DiagramKeyboard::SelectAndShow(g.root, g.w, g.view.get());
        QVERIFY(loop->state().selected);
        QVERIFY(loop->state().focused);
        // What the loop encloses shows selected with it, but selected is the loop alone, and
        // the loop has the focus.
        QCOMPARE(g.b->State, ElementState::Selected);
        QVERIFY(!body->state().selected);
        QVERIFY(!body->state().focused);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(g.view.get());
        // Compares pointers, so the view has to hand out the very interface that Qt keeps for the
        // element, not a second one for the same object.
        QCOMPARE(view->focusChild(), loop);

        // A click selects too.
        QTest::mouseClick(g.view->viewport(), Qt::LeftButton, {}, g.ViewPoint(g.a, QPoint(20, 6)));
        QVERIFY(a->state().selected);
        QVERIFY(a->state().focused);
        QVERIFY(!loop->state().selected);
        QCOMPARE(view->focusChild(), a);

        // Without the focus nothing is focused.
        g.view->clearFocus();
        QVERIFY(!a->state().focused);
        QCOMPARE(view->focusChild(), nullptr);
    }

    void elementsHaveTheEditAction() {
        SmallDiagram g;
        g.Show();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.a);
        QAccessibleActionInterface* actions = a->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QStringLiteral("bearbeiten")});
        QCOMPARE(actions->keyBindingsForAction(QStringLiteral("bearbeiten")),
                 QStringList{QStringLiteral("Return")});
        QString shown;
        QString fieldName;
        // The driver is set up before the action is triggered, so it is ready when the editor
        // opens. The texts are copied out while the dialog exists and compared later; both strings
        // are declared before the driver because the callback writes to them by reference.
        // Rejecting closes the editor without accepting an edit.
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            shown = dlg->Textfeld->toPlainText();
            fieldName =
                QAccessible::queryAccessibleInterface(dlg->Textfeld)->text(QAccessible::Name);
            dlg->reject();
        });
        actions->doAction(QStringLiteral("bearbeiten"));
        // Keeps the event loop running while it waits, so the editor may also open after doAction
        // has returned.
        QTRY_VERIFY(driver.Opened());
        QCOMPARE(shown, QStringLiteral("n := 10"));
        QCOMPARE(fieldName, QStringLiteral("Text"));
    }

    void placesAndHits() {
        SmallDiagram g;
        g.Show();
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(g.view.get());
        QAccessibleInterface* c = QAccessible::queryAccessibleInterface(g.c);
        // Accessible rectangles are in screen coordinates, so the element's corner is mapped from
        // the viewport to the screen before comparing. The size must equal the element's own width
        // and height, without scaling.
        const QRect r = c->rect();
        const QPoint topLeft = g.view->viewport()->mapToGlobal(g.ViewPoint(g.c, QPoint(0, 0)));
        QCOMPARE(r.topLeft(), topLeft);
        QCOMPARE(r.size(), QSize(g.c->Width(), g.c->Height()));
        // childAt expects screen coordinates too, so the centre of the rectangle can be passed on
        // as it is.
        QAccessibleInterface* hit = view->childAt(r.center().x(), r.center().y());
        QVERIFY(hit);
        QCOMPARE(hit->object(), g.c);
        QCOMPARE(c->window(), g.view->windowHandle());
    }

    void namesFollowTheText() {
        SmallDiagram g;
        // The interface is fetched before the text changes, so the name must be worked out when
        // asked for and not kept from the start. The diagram is never shown here: names don't
        // depend on a visible view.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.a);
        g.a->TextWindow->SetText(QByteArrayLiteral("i <- 0"));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Anweisung: i <- 0"));
    }

    void buttonsAreNamedByTheirShortHint() {
        QToolButton button;
        // The part before the bar becomes the name: "Kopieren|Selektierte ..." gives "Kopieren". A
        // hint without a bar, as in the second call, is used whole, and the interface already
        // fetched must follow the change.
        SetHint(&button, QStringLiteral("Kopieren|Selektierte Struktogramm-Elemente kopieren"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Kopieren"));
        SetHint(&button, QStringLiteral("Disable Insert"));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Disable Insert"));
    }
};

// Item models and views aside, even the lone tool button above needs the QApplication that this
// main() creates.
QTEST_MAIN(TestDiagramAccessible)
#include "tst_diagramaccessible.moc"
