/*
 * Sends key strokes to a diagram view and checks which element is selected afterwards and how the
 * diagram has changed. KeyRouter filters the view's events and offers each key press to
 * DiagramKeyboard::HandleKey together with the diagram's root. Press turns a written sequence into
 * such strokes, and the table in keySequences_data pairs a start selection and a sequence with the
 * expected selection and layout. The later tests cover the chosen insert kind, the text editor and
 * scrolling, which need checks of their own.
 */
#include <QKeyEvent>
#include <QTest>

#include "documents/widgets/diagramkeyboard.h"
#include "elements/elementtree.h"
#include "elements/insertmodes.h"
#include "platform/postqueue.h"
#include "support/documentdouble.h"
#include "support/smalldiagram.h"
#include "texts/editordriver.h"

using namespace kp;
using namespace kp::test;

namespace {

/// Hands the view's keys to the keyboard editing first, as the document window does.
class KeyRouter : public QObject {
public:
    // Works for as long as the router lives. The tests declare it after the diagram, so it is
    // destroyed first and its pointers never outlast the view and the root.
    KeyRouter(QGraphicsView* view, OT_STGRBASE* root) : view_(view), root_(root) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        // A true result stops the event here; with false the view handles the key itself, as it
        // does for events other than key presses.
        return DiagramKeyboard::HandleKey(static_cast<QKeyEvent*>(e), root_, view_);
    }

private:
    QGraphicsView* view_;
    OT_STGRBASE* root_;
};

/// Presses keys written as "alt+down", "alt+shift+up", "return", "insert", "alt+right", ...
void Press(QWidget* w, const QString& keys) {
    static const QHash<QString, Qt::Key> names{
        {QStringLiteral("up"), Qt::Key_Up},         {QStringLiteral("down"), Qt::Key_Down},
        {QStringLiteral("left"), Qt::Key_Left},     {QStringLiteral("right"), Qt::Key_Right},
        {QStringLiteral("return"), Qt::Key_Return}, {QStringLiteral("insert"), Qt::Key_Insert}};
    // Strokes are separated by spaces, and the last part of each is the key: "alt+shift+down"
    // gives Alt and Shift with Key_Down. An unknown modifier is skipped without an error. The
    // queue is emptied after each stroke, so the next one meets the finished result of the one
    // before.
    for (const QString& stroke : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers mods;
        const QStringList parts = stroke.split(QLatin1Char('+'));
        for (const QString& p : parts.mid(0, parts.size() - 1)) {
            if (p == QLatin1String("alt")) mods |= Qt::AltModifier;
            if (p == QLatin1String("shift")) mods |= Qt::ShiftModifier;
            if (p == QLatin1String("ctrl")) mods |= Qt::ControlModifier;
        }
        QTest::keyClick(w, names.value(parts.last()), mods);
        FlushPostQueue();
    }
}

/// Every element of the diagram.
QList<OT_STGROBJ*> AllElements(OT_STGROBJ* e) {
    // The element itself comes first, then each child with all that lies below it.
    QList<OT_STGROBJ*> out{e};
    for (OT_STGROBJ* c : e->ChildElements()) out += AllElements(c);
    return out;
}

// Reads the blocks through the element pointers, so a bracket stays with its element when that
// moves within its block.
QString Layout(const SmallDiagram& g) {
    return QStringLiteral("top[%1] w[%2] yes[%3] no[%4] r[%5]")
        .arg(SmallDiagram::Texts(g.root->Block), SmallDiagram::Texts(g.w->Body),
             SmallDiagram::Texts(g.f->LeftBranch), SmallDiagram::Texts(g.f->RightBranch),
             SmallDiagram::Texts(g.r->Body));
}

}  // namespace

class TestDiagramKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        // The stored kind outlives the diagram of a test. Without this reset a kind left by
        // insertTakesTheChosenKind would be inserted by later tests, where the rows expect the
        // plain statement "Anweisung".
        StoreInsertMode(InsertMode::None);
        FlushPostQueue();
    }

    void keySequences_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("layout");

        // For rows that only move the selection. In the start column "-" stands for no selection;
        // in the selected column "new" stands for an element that was not there before the keys.
        const QString same = QStringLiteral(
            "top[n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] no[] "
            "r[]");
        QTest::newRow("nothing selected: the first element") << "-"
                                                             << "alt+down"
                                                             << "a" << same;
        QTest::newRow("down the top block") << "a"
                                            << "alt+down alt+down"
                                            << "f" << same;
        QTest::newRow("into a loop and on") << "w"
                                            << "alt+right alt+down"
                                            << "c" << same;
        QTest::newRow("out of a loop") << "c"
                                       << "alt+left"
                                       << "w" << same;
        // The first stroke enters the yes side and the second goes on to the no side, which can be
        // selected although it is empty.
        QTest::newRow("to the no side of a branch") << "f"
                                                    << "alt+right alt+down"
                                                    << "no" << same;
        QTest::newRow("to the root and back in") << "a"
                                                 << "alt+left alt+right"
                                                 << "a" << same;
        QTest::newRow("stays at the end") << "r"
                                          << "alt+down"
                                          << "r" << same;
        QTest::newRow("plain arrows leave the selection alone") << "a"
                                                                << "down right"
                                                                << "a" << same;
        // The element steps over its neighbours and not into them: past the loop with the first
        // stroke, past the branch with the second.
        QTest::newRow("move down twice")
            << "a"
            << "alt+shift+down alt+shift+down"
            << "a"
            << "top[solange i < n|x > 0|n := 10|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] "
               "no[] r[]";
        QTest::newRow("move up within a loop")
            << "c"
            << "alt+shift+up"
            << "c"
            << "top[n := 10|solange i < n|x > 0|k|bis fertig] w[Tausche|i := i + 1] yes[y := 1] "
               "no[] r[]";
        QTest::newRow("insert a statement behind the selection")
            << "b"
            << "insert"
            << "new"
            << "top[n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Anweisung|Tausche] "
               "yes[y := 1] no[] r[]";
        QTest::newRow("insert into an empty side")
            << "f"
            << "alt+right alt+down insert"
            << "new"
            << "top[n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] "
               "no[Anweisung] r[]";
        // With no selection the first statement goes to the end of the top block and is selected,
        // so the second lands behind it.
        QTest::newRow("insert with nothing selected: at the end")
            << "-"
            << "insert insert"
            << "new"
            << "top[n := 10|solange i < n|x > 0|k|bis fertig|Anweisung|Anweisung] w[i := i + 1|"
               "Tausche] yes[y := 1] no[] r[]";
        QTest::newRow("insert, then move the new one up")
            << "a"
            << "insert alt+shift+up"
            << "new"
            << "top[Anweisung|n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche] "
               "yes[y := 1] no[] r[]";
    }
    void keySequences() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, selected);
        QFETCH(QString, layout);
        SmallDiagram g;
        DocumentDouble document(g.root);
        g.panel->SetOwnerWindow(&document);
        KeyRouter router(g.view.get(), g.root);
        g.Show();
        // ByName has to give null for "-", which leaves the diagram without a selection.
        if (OT_STGROBJ* e = g.ByName(start)) ElementTree::Select(g.root, e);
        const QList<OT_STGROBJ*> before = AllElements(g.root);
        Press(g.view.get(), keys);
        QCOMPARE(Layout(g), layout);
        OT_STGROBJ* current = ElementTree::Current(g.root);
        // Compared by pointer with the elements listed before the keys, since a new statement has
        // no name in the fixture.
        const QString name =
            current && !before.contains(current) ? QStringLiteral("new") : g.NameOf(current);
        QCOMPARE(name, selected);
        // The selected element alone is selected, with what it encloses.
        for (OT_STGROBJ* e : AllElements(g.root))
            QCOMPARE(e->State == ElementState::Selected,
                     current && ElementTree::Encloses(current, e));
    }

    void insertTakesTheChosenKind() {
        SmallDiagram g;
        DocumentDouble document(g.root);
        g.panel->SetOwnerWindow(&document);
        KeyRouter router(g.view.get(), g.root);
        g.Show();
        ElementTree::Select(g.root, g.a);
        // Choosing a kind starts the insert mode, which clears the selection.
        StoreInsertMode(InsertMode::WhileLoop);
        Perform(g.root, SGM_STARTINSERT, 0, 0);
        QVERIFY(!g.root->HasSelection());
        // The selection is gone, yet the loop goes behind the element that was selected last. That
        // differs from the row with nothing selected, where the statement goes to the end.
        Press(g.view.get(), QStringLiteral("insert"));
        auto* loop = qobject_cast<OT_STGRWHILE*>(g.a->Next);
        QVERIFY(loop);
        QCOMPARE(ElementTree::Current(g.root), loop);
        QCOMPARE(document.changes, 1);
        // Moving on from the keyboard keeps the insert mode: the kind still comes next.
        Perform(g.root, SGM_STARTINSERT, 0, 0);
        // The new loop was current, so one step down reaches g.w, and the insert mode started just
        // before must still be on. The next insert therefore gives a second while loop, behind
        // g.w.
        Press(g.view.get(), QStringLiteral("alt+down"));
        QCOMPARE(g.root->InsertMode, quint8(1));
        QCOMPARE(ElementTree::Current(g.root), g.w);
        Press(g.view.get(), QStringLiteral("insert"));
        QVERIFY(qobject_cast<OT_STGRWHILE*>(g.w->Next));
        QCOMPARE(document.changes, 2);
        // A case branch goes behind the selected case branch.
        StoreInsertMode(InsertMode::CaseBranch);
        ElementTree::Select(g.root, g.m->FirstBranch);
        Press(g.view.get(), QStringLiteral("insert"));
        // Three branches become four. The first one, at index 0, was selected, so the new one
        // stands at index 1.
        QCOMPARE(g.m->Branches().size(), 4);
        QCOMPARE(ElementTree::Current(g.root), g.m->Branches().at(1));
    }

    void returnEditsTheSelectedText() {
        SmallDiagram g;
        DocumentDouble document(g.root);
        g.panel->SetOwnerWindow(&document);
        KeyRouter router(g.view.get(), g.root);
        g.Show();
        ElementTree::Select(g.root, g.b);
        QPoint field;
        // Runs while the editor is open, so the position of its field has to be kept here for the
        // comparison after it has closed.
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            field = dlg->Textfeld->mapToGlobal(QPoint(0, 0));
            kp::test::TypeText(dlg->Textfeld, QStringLiteral("i ← i + 2"));
            QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
        });
        Press(g.view.get(), QStringLiteral("return"));
        QVERIFY(driver.Opened());
        // The arrow is typed as one character and stored as "<-", in a byte array.
        QCOMPARE(g.b->TextWindow->GetText(), QByteArrayLiteral("i <- i + 2"));
        // Opened over the text, wherever the pointer is; the selection stays.
        const QPoint text =
            g.view->viewport()->mapToGlobal(g.ViewPoint(g.b->TextWindow, QPoint(0, 0)));
        // The distances across and down are added: one pixel each way still passes, two across and
        // one down do not.
        QVERIFY2((field - text).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                                       .arg(field.x())
                                                                       .arg(field.y())
                                                                       .arg(text.x())
                                                                       .arg(text.y())));
        QCOMPARE(document.changes, 1);
        QCOMPARE(ElementTree::Current(g.root), g.b);
    }

    void returnWithoutSelectionDoesNothing() {
        SmallDiagram g;
        KeyRouter router(g.view.get(), g.root);
        g.Show();
        // Should an editor open against expectation, it is closed at once, so the test fails at
        // the check below and does not wait for an answer.
        EditorDriver driver([](TMiniEditDlg* dlg) { dlg->reject(); });
        Press(g.view.get(), QStringLiteral("return"));
        QTest::qWait(50);
        QVERIFY(!driver.Opened());
    }

    void viewFollowsTheSelection() {
        SmallDiagram g;
        KeyRouter router(g.view.get(), g.root);
        // Made small before it is shown, so that the last element of the top block should start
        // out of sight and the view has to scroll to it.
        g.view->resize(120, 80);
        g.Show();
        ElementTree::Select(g.root, g.a);
        Press(g.view.get(), QStringLiteral("alt+down alt+down alt+down alt+down"));
        QCOMPARE(ElementTree::Current(g.root), g.r);
        QTest::qWait(20);
        const QRect shown = g.view->viewport()->rect();
        // Looks at a point just inside the element's upper left corner; the rest of it may reach
        // beyond the small view.
        QVERIFY(shown.contains(g.ViewPoint(g.r, QPoint(2, 2))));
    }
};

QTEST_MAIN(TestDiagramKeyboard)
#include "tst_diagramkeyboard.moc"
