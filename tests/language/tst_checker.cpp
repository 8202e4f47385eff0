/*
 * Checks diagrams for mistakes and compares the findings with the German sentences shown to the
 * user. A table pairs small diagrams with their expected findings, an empty list meaning that the
 * diagram must pass. Two further tests look at a finding's kind and path and at the cost of deeply
 * nested loops. Each check runs against a RoutineLibrary that the test fills first, since calls
 * are resolved through it.
 */
#include <QTest>

#include "language/checker.h"
#include "language/diagrambuilder.h"

using namespace kp;
using namespace kp::build;
using namespace kp::lang;

using Tree = std::shared_ptr<const DiagramTree>;
// Lets the test table store a tree in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(Tree)

/// Diagrams and what the check finds in them, each finding as the user reads it.
class TestChecker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsProblems_data();
    void findsProblems();
    void findingsCarryKindAndPath();
    void loopsNestedDeepAreCheckedAtOnce();
};

void TestChecker::findsProblems_data() {
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QStringList>("findings");
    // The expected texts are written as UTF-8 and converted here; their order counts, because the
    // lists are compared whole.
    auto row = [](const char* name, Tree tree, std::initializer_list<const char*> findings) {
        QStringList list;
        for (const char* f : findings) list << QString::fromUtf8(f);
        QTest::newRow(name) << tree << list;
    };
    row("clean program",
        Diagram("p", Block(S("Eingabe n; s := 0"),
                           While("für i := 1 bis n", Block(S("s := s + i"))), S("Ausgabe s"))),
        {});
    // The number in a path is the place within the block, not a count per kind: the only loop is
    // "Schleife 2" because a statement precedes it. The column is where understanding stops, at
    // "kochen", not where the text begins.
    row("prose",
        Diagram("p", Block(S("x := 1"), While("solange x < 3", Block(S("Kaffee kochen"))))),
        {"Schleife 2 › Anweisung 1, Spalte 8: Nicht verstanden: »Kaffee kochen«"});
    row("prose title", Diagram("Mein Programm", Block()),
        {"Titel, Spalte 6: Nicht verstanden: »Mein Programm«"});
    // The line is named only for texts with more than one line; columns start again at 1 on each
    // line.
    row("unbalanced bracket", Diagram("p", Block(S("x := 1\r\ny := (x + 1"))),
        {"Anweisung 1, Zeile 2, Spalte 6: Die Klammer »(« wird nicht geschlossen"});
    row("read before assignment", Diagram("p", Block(S("x := y + 1"))),
        {"Anweisung 1, Spalte 6: »y« wird gelesen, bevor es einen Wert bekommt"});
    row("told once per name", Diagram("p", Block(S("Ausgabe y"), S("Ausgabe y"))),
        {"Anweisung 1, Spalte 9: »y« wird gelesen, bevor es einen Wert bekommt"});
    // A name counts as assigned once some path could have given it a value, so an assignment in
    // only one side of a branch is enough.
    row("assigned on one path is enough",
        Diagram("p", Block(S("Eingabe a"), If("a > 0", Block(S("x := 1"))), S("Ausgabe x"))), {});
    // The assignment to "last" stands after the read, but reaches it in the next round of the
    // loop.
    row("assigned later in the loop is enough",
        Diagram("p", Block(S("i := 0"), While("i < 3", Block(If("i > 0", Block(S("Ausgabe last"))),
                                                             S("last := i; i := i + 1"))))),
        {});
    row("read in a loop, never assigned",
        Diagram("p", Block(S("i := 0"), While("i < 3", Block(S("Ausgabe y; i := i + 1"))))),
        {"Schleife 2 › Anweisung 1, Spalte 9: »y« wird gelesen, bevor es einen Wert bekommt"});
    // The condition is read before the body has run even once, so the assignment inside comes too
    // late. In the repeat loop below, the body runs first and the same pattern passes.
    row("while test before the body",
        Diagram("p", Block(While("solange weiter", Block(S("weiter := falsch"))))),
        {"Schleife 1, Spalte 9: »weiter« wird gelesen, bevor es einen Wert bekommt"});
    row("repeat test after the body",
        Diagram("p", Block(Repeat("bis fertig", Block(S("fertig := wahr"))))), {});
    row("parameters have values", Diagram("f(a, b)", Block(S("zurück a + b"))), {});
    row("loop variable assigned in the body",
        Diagram("p", Block(While("für i := 1 bis 10", Block(If("i = 5", Block(S("i := 10"))))))),
        {"Schleife 1 › Verzweigung 1 › Ja-Zweig › Anweisung 1, Spalte 1: Die Zählvariable »i« wird "
         "in ihrer Schleife verändert"});
    row("loop variable read in the body is fine",
        Diagram("p", Block(While("for i <- 1 to 3", Block(S("Ausgabe i * i"))))), {});
    // The inner loop sets i as its own counter and thereby changes the outer one's. Column 5
    // counts characters, with "ü" as one, although it takes two bytes in UTF-8.
    row("loop variable taken by an inner loop",
        Diagram("p", Block(While("für i := 1 bis 3", Block(While("für i := 1 bis 2", Block()))))),
        {"Schleife 1 › Schleife 1, Spalte 5: Die Zählvariable »i« wird in ihrer Schleife "
         "verändert"});
    row("routine not found", Diagram("p", Block(Sub("sortiere(1)"))),
        {"Unterprogramm 1, Spalte 1: Das Unterprogramm »sortiere« gibt es nicht"});
    // "plus" is the routine with two parameters that findsProblems() adds to the library for each
    // row.
    row("wrong number of values", Diagram("p", Block(S("x := plus(1, 2, 3)"))),
        {"Anweisung 1, Spalte 6: »plus« erwartet 2 Werte, der Aufruf gibt 3"});
    // The finding stands at the later assignment: x became a number first, so the text is the odd
    // one out, even though it sits inside a branch.
    row("two kinds in one variable",
        Diagram("p", Block(S("x := 1"), If("x > 0", Block(S("x := \"viel\""))))),
        {"Verzweigung 2 › Ja-Zweig › Anweisung 1, Spalte 1: »x« bekommt hier einen Text, anderswo "
         "eine Zahl"});
    // Whole numbers and fractions are one kind, text + number gives text, and both a comparison
    // and "nicht" give a truth value; so no variable here changes its kind.
    row("kinds follow the operators",
        Diagram("p", Block(S("a := 1 + 2.5; a := -a; a := 7 div 2; t := \"x\" + a; b := a < 2; b "
                             ":= nicht b; c := {1}"))),
        {});
    row("text then boolean", Diagram("p", Block(S("t := \"ja\"; t := 1 = 1"))),
        {"Anweisung 1, Spalte 12: »t« bekommt hier einen Wahrheitswert, anderswo einen Text"});
    row("statements after return in the text", Diagram("f(n)", Block(S("zurück n\r\nAusgabe n"))),
        {"Anweisung 1, Zeile 2, Spalte 1: Nach »zurück« wird dies nie ausgeführt"});
    row("elements after return", Diagram("f(n)", Block(S("zurück n"), S("Ausgabe n"))),
        {"Anweisung 2, Spalte 1: Nach »zurück« wird dies nie ausgeführt"});
    // A branch ends the routine only if both of its sides return; with one open side, as in the
    // next row, what follows can still be reached.
    row("after a branch that returns on both sides",
        Diagram("f(n)",
                Block(If("n > 0", Block(S("zurück 1")), Block(S("zurück 0"))), S("Ausgabe n"))),
        {"Anweisung 2, Spalte 1: Nach »zurück« wird dies nie ausgeführt"});
    row("a branch returning on one side is fine",
        Diagram("f(n)", Block(If("n > 0", Block(S("zurück 1"))), S("zurück 0"))), {});
    // A label that is not understood does not stop the check: the body of that case is still
    // examined, and its finding follows the label's.
    row("prose in a case label and below",
        Diagram("p", Block(S("x := 1"), Case("x", Block(Branch("eins", Block(S("Ausgabe z"))),
                                                        Branch("sonst", Block()))))),
        {"Mehrfachverzweigung 2 › Fall 1, Spalte 1: Nicht verstanden: »eins« (ein Fall nennt "
         "Konstanten)",
         "Mehrfachverzweigung 2 › Fall 1 › Anweisung 1, Spalte 9: »z« wird gelesen, bevor es einen "
         "Wert bekommt"});
    // Findings come in reading order: the condition, then the yes side, then the no side.
    row("in order of the diagram",
        Diagram("p", Block(If("a", Block(S("Ausgabe b")), Block(S("Ausgabe c"))))),
        {"Verzweigung 1, Spalte 1: »a« wird gelesen, bevor es einen Wert bekommt",
         "Verzweigung 1 › Ja-Zweig › Anweisung 1, Spalte 9: »b« wird gelesen, bevor es einen Wert "
         "bekommt",
         "Verzweigung 1 › Nein-Zweig › Anweisung 1, Spalte 9: »c« wird gelesen, bevor es einen "
         "Wert bekommt"});
}

void TestChecker::findsProblems() {
    QFETCH(Tree, tree);
    QFETCH(QStringList, findings);
    RoutineLibrary library;
    library.Add(Diagram("plus(a, b)", Block(S("zurück a + b"))));
    // Both routines are added before the check, so that calls to "plus" can be resolved. The
    // result is a reference, so the library has to live as long as it is used.
    const auto& routine = library.Add(tree);
    QStringList found;
    for (const Finding& f : Checker::Check(library, routine)) found << f.Text();
    QCOMPARE(found, findings);
}

void TestChecker::findingsCarryKindAndPath() {
    RoutineLibrary library;
    // Both statements in the loop are faulty in different ways, which shows that one finding does
    // not keep the next element from being checked.
    const auto& routine = library.Add(
        Diagram("p", Block(S("x := 1"), While("x < 2", Block(S("x := (1"), S("Rasen mähen"))))));
    const auto findings = Checker::Check(library, routine);
    // The size is compared first, because the lines below index into the findings.
    QCOMPARE(findings.size(), size_t(2));
    QCOMPARE(findings[0].kind, Finding::Kind::UnbalancedBracket);
    QCOMPARE(findings[1].kind, Finding::Kind::Prose);
    // The path leads back to the element, for selecting it.
    const ElementPath& path = findings[1].path;
    QCOMPARE(path.Resolve(*routine.tree)->Text(), QString::fromUtf8("Rasen mähen"));
    QCOMPARE(path.Text(*routine.tree), QString::fromUtf8("Schleife 2 › Anweisung 2"));
}

void TestChecker::loopsNestedDeepAreCheckedAtOnce() {
    // Loops inside loops, each counting on, the innermost reading a name never given: each
    // loop's body is gone through twice, so a check that repeated inner loops per round would
    // go through the innermost 2^depth times.
    const int depth = 200;
    // Built from the inside out: each round wraps the body so far in one more loop, so the last
    // one, with d = 1, is the outermost.
    NodeList body = Block(S("i := i + 1"), S("Ausgabe z"));
    for (int d = depth; d > 0; --d) {
        const QByteArray condition = "solange i < " + QByteArray::number(d);
        NodeList outer;
        outer.push_back(While(condition.constData(), std::move(body)));
        body = std::move(outer);
    }
    // Gives i a value before the first condition reads it, leaving z as the only name without one.
    // It also makes the outermost loop the second element of its block, while every inner loop is
    // the first of its own.
    body.insert(body.begin(), S("i := 0"));
    RoutineLibrary library;
    const auto& routine = library.Add(Diagram("p", std::move(body)));
    const auto findings = Checker::Check(library, routine);
    // Although the bodies are gone through more than once, the read of z is reported a single
    // time.
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findings[0].kind, Finding::Kind::ReadBeforeAssignment);
    QVERIFY(findings[0].pathText.endsWith(QStringLiteral("Schleife 1 › Anweisung 2")));
}

// The checker needs no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChecker)
#include "tst_checker.moc"
