/*
 * Checks how a diagram is walked, how its elements are named for speech and which of them counts
 * as the current one. The tables hold the short names of SmallDiagram; ByName turns a name into an
 * element and NameOf turns a result back, with "-" for no element. Children and the four steps are
 * tested separately, but they have to agree on the same structure. The tests of the current
 * element build on each other's state within one function, so the order of their steps matters.
 */
#include <QTest>

#include "elements/elementtree.h"
#include "platform/postqueue.h"
#include "support/smalldiagram.h"

using namespace kp;
using namespace kp::test;

class TestElementTree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each data row, when the row's local diagram is already destroyed.
    // Emptying the queue here keeps a posted message from being delivered during the next row.
    void cleanup() { FlushPostQueue(); }

    void children_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("children");
        QTest::newRow("root: the top block's elements") << "root"
                                                        << "a w f m r";
        QTest::newRow("while loop: its body's elements") << "w"
                                                         << "b c";
        QTest::newRow("two-way branch: both sides") << "f"
                                                    << "yes no";
        QTest::newRow("a side: its elements") << "yes"
                                              << "d";
        QTest::newRow("an empty side: none") << "no"
                                             << "";
        QTest::newRow("multi-way branch: its case branches") << "m"
                                                             << "m1 m2 m3";
        QTest::newRow("an empty body stands for itself") << "r"
                                                         << "rbody";
        QTest::newRow("the empty body itself") << "rbody"
                                               << "";
        QTest::newRow("statement") << "a"
                                   << "";
    }
    void children() {
        QFETCH(QString, element);
        QFETCH(QString, children);
        SmallDiagram g;
        // The order of the names counts as well, since the joined string is compared. The parent
        // is checked for each child on the way, so a change to Children that skips or adds a level
        // fails here unless Parent follows it.
        QStringList names;
        for (OT_STGROBJ* c : ElementTree::Children(g.ByName(element))) {
            names << g.NameOf(c);
            // Every child names its element as the enclosing one.
            QCOMPARE(g.NameOf(ElementTree::Parent(c)), element);
        }
        // An empty list joins to an empty string, which is what the rows without children expect.
        QCOMPARE(names.join(QLatin1Char(' ')), children);
    }

    void navigation_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("to");
        QTest::newRow("next in the top block") << "a"
                                               << "next"
                                               << "w";
        QTest::newRow("previous in the top block") << "f"
                                                   << "previous"
                                                   << "w";
        // Next and Previous stay within one list of siblings. At its end they give nothing and do
        // not climb to the enclosing element.
        QTest::newRow("no next at the end") << "r"
                                            << "next"
                                            << "-";
        QTest::newRow("no previous at the start") << "a"
                                                  << "previous"
                                                  << "-";
        QTest::newRow("into a loop") << "w"
                                     << "inside"
                                     << "b";
        QTest::newRow("next in a loop body") << "b"
                                             << "next"
                                             << "c";
        // The step out mirrors the step in: a filled body is skipped both ways, so b and c lead
        // straight to w. The sides of a two-way branch are stops of their own, so d leads to "yes"
        // first and only then to f.
        QTest::newRow("out of a loop, past its body") << "c"
                                                      << "parent"
                                                      << "w";
        QTest::newRow("into a two-way branch: its yes side") << "f"
                                                             << "inside"
                                                             << "yes";
        QTest::newRow("from the yes to the no side") << "yes"
                                                     << "next"
                                                     << "no";
        QTest::newRow("from the no to the yes side") << "no"
                                                     << "previous"
                                                     << "yes";
        QTest::newRow("into a side") << "yes"
                                     << "inside"
                                     << "d";
        QTest::newRow("nothing inside an empty side") << "no"
                                                      << "inside"
                                                      << "-";
        QTest::newRow("out of a side's element: the side") << "d"
                                                           << "parent"
                                                           << "yes";
        QTest::newRow("out of a side: the branch") << "yes"
                                                   << "parent"
                                                   << "f";
        QTest::newRow("into a multi-way branch") << "m"
                                                 << "inside"
                                                 << "m1";
        QTest::newRow("next case branch") << "m1"
                                          << "next"
                                          << "m2";
        QTest::newRow("into an empty loop: its body") << "r"
                                                      << "inside"
                                                      << "rbody";
        QTest::newRow("out of an empty body") << "rbody"
                                              << "parent"
                                              << "r";
        // The body of a loop is a single child, so there is nothing before it.
        QTest::newRow("a body has no neighbours") << "rbody"
                                                  << "previous"
                                                  << "-";
        QTest::newRow("into the diagram") << "root"
                                          << "inside"
                                          << "a";
        QTest::newRow("out to the root") << "a"
                                         << "parent"
                                         << "root";
        QTest::newRow("nothing encloses the root") << "root"
                                                   << "parent"
                                                   << "-";
        QTest::newRow("nothing inside a statement") << "a"
                                                    << "inside"
                                                    << "-";
    }
    void navigation() {
        QFETCH(QString, from);
        QFETCH(QString, step);
        QFETCH(QString, to);
        SmallDiagram g;
        OT_STGROBJ* e = g.ByName(from);
        // Stops the row before a null element is passed to one of the steps.
        QVERIFY(e);
        // A word other than the first three means FirstInside, so a new kind of step needs its own
        // arm here.
        OT_STGROBJ* got = step == QLatin1String("next")       ? ElementTree::Next(e)
                          : step == QLatin1String("previous") ? ElementTree::Previous(e)
                          : step == QLatin1String("parent")   ? ElementTree::Parent(e)
                                                              : ElementTree::FirstInside(e);
        QCOMPARE(g.NameOf(got), to);
    }

    // A name is the kind, a colon and the element's text. Sides and bodies have no text to add:
    // they give only their role, followed by ", leer" when nothing is in them. The repeat loop
    // does not get that suffix although its body is empty, because the body says so itself.
    void spokenNames_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("name");
        QTest::newRow("root") << "root" << QStringLiteral("Struktogramm: Sortieren");
        QTest::newRow("statement") << "a" << QStringLiteral("Anweisung: n := 10");
        QTest::newRow("while loop") << "w" << QStringLiteral("Schleife: solange i < n");
        QTest::newRow("subroutine") << "c" << QStringLiteral("Unterprogramm: Tausche");
        QTest::newRow("two-way branch") << "f" << QStringLiteral("Verzweigung: x > 0");
        QTest::newRow("yes side") << "yes" << QStringLiteral("Ja-Zweig");
        QTest::newRow("empty no side") << "no" << QStringLiteral("Nein-Zweig, leer");
        QTest::newRow("multi-way branch") << "m" << QStringLiteral("Mehrfachverzweigung: k");
        QTest::newRow("case branch") << "m1" << QStringLiteral("Fall: 1");
        QTest::newRow("repeat loop")
            << "r" << QStringLiteral("Schleife mit Endabfrage: bis fertig");
        QTest::newRow("empty body") << "rbody" << QStringLiteral("Block, leer");
    }
    void spokenNames() {
        QFETCH(QString, element);
        QFETCH(QString, name);
        SmallDiagram g;
        QCOMPARE(ElementTree::SpokenName(g.ByName(element)), name);
    }

    void spokenNameIsOneLine() {
        SmallDiagram g;
        // The line break and the tab after it come out as one blank, not as three.
        g.a->TextWindow->SetText(QByteArrayLiteral("a := 1\r\n\tb := 2"));
        QCOMPARE(ElementTree::SpokenName(g.a), QStringLiteral("Anweisung: a := 1 b := 2"));
        // The window holds single bytes in the Windows-1252 code page, where 0x80 is the euro
        // sign. Read as Latin-1 the same byte would be a control character, so this pair tells the
        // two apart.
        g.a->TextWindow->SetText(QByteArray("\xe4 \x80"));
        QCOMPARE(ElementTree::SpokenName(g.a), QStringLiteral("Anweisung: ä €"));
    }

    void currentElement() {
        SmallDiagram g;
        QCOMPARE(ElementTree::Current(g.root), nullptr);
        // A selected loop selects its body too; the loop is the element acted on.
        g.w->SetState(ElementState::Selected);
        QCOMPARE(ElementTree::Current(g.root), g.w);
        // Several selected: the first in display order.
        g.root->DeselectAll();
        // Selecting d before b shows that the time of selection does not count: b wins because its
        // loop w stands before the branch f that holds d.
        g.d->SetState(ElementState::Selected);
        g.b->SetState(ElementState::Selected);
        QCOMPARE(ElementTree::Current(g.root), g.b);
        // The keyboard's element while it is selected.
        g.root->KeyboardElement = g.d;
        QCOMPARE(ElementTree::Current(g.root), g.d);
        // Deselected: no longer.
        g.root->DeselectAll();
        QCOMPARE(ElementTree::Current(g.root), nullptr);
        // During an insert mode, which cleared the selection, it still is.
        Perform(g.root, SGM_STARTINSERT, 0, 0);
        // The element d is as unselected here as in the check before; the insert mode alone makes
        // the difference. Once the mode ends the usual rule holds again and there is no current
        // element.
        QCOMPARE(ElementTree::Current(g.root), g.d);
        Perform(g.root, SGM_ENDINSERT, 0, 0);
        QCOMPARE(ElementTree::Current(g.root), nullptr);
    }

    void selectSelectsAlone() {
        SmallDiagram g;
        g.a->SetState(ElementState::Selected);
        ElementTree::Select(g.root, g.f);
        QCOMPARE(g.a->State, ElementState::Normal);
        QCOMPARE(g.f->State, ElementState::Selected);
        // This element lies in the yes side of f and is selected along with it, although Select
        // was given only the branch.
        QCOMPARE(g.d->State, ElementState::Selected);
        QCOMPARE(g.root->KeyboardElement.data(), g.f);
        // Dropping the old selection must not leave the root believing that nothing is selected
        // once the new one is set.
        QVERIFY(g.root->HasSelection());
    }
};

QTEST_MAIN(TestElementTree)
#include "tst_elementtree.moc"
