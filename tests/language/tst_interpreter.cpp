/*
 * Runs small diagrams through the interpreter and compares what they write, or the error they
 * report, with expected texts. A diagram is built in code, added to a RoutineLibrary, and run by
 * an Interpreter that asks a host for input lines, hands it output and tells it of elements as
 * they are reached. The two table-driven tests cover the language and its errors row by row. The
 * others use their own hosts, limits or file loader to look at a run from outside. Library and
 * host are created before the interpreter that refers to them and outlive it.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "language/diagrambuilder.h"
#include "language/interpreter.h"

using namespace kp;
using namespace kp::build;
using namespace kp::lang;

using Tree = std::shared_ptr<const DiagramTree>;
// QTest keeps table cells as QVariant, so the shared tree pointer must be a known metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Tree)

namespace {

/// Input from a list of lines, output into a string; remembers the elements it was told of.
class StringHost final : public RunHost {
public:
    explicit StringHost(QStringList lines) : lines_(std::move(lines)) {}
    // An exhausted list gives nullopt, which is different from an empty line; the "end of input"
    // row relies on it. The prompt is recorded even then.
    std::optional<QString> ReadLine(const QString& prompt) override {
        prompts << prompt;
        if (lines_.isEmpty()) return std::nullopt;
        return lines_.takeFirst();
    }
    // Text is appended unchanged, so the line ends in the expected outputs come from the
    // interpreter itself.
    void Write(const QString& text) override { output += text; }
    // The path holds positions, so it needs the tree of the routine it belongs to before it can be
    // put into words, such as "Schleife 4".
    bool AtElement(const ElementPlace& place) override {
        places << place.path->Text(*place.routine->tree);
        return true;
    }
    QString output;
    QStringList prompts;
    QStringList places;

private:
    QStringList lines_;
};

// The host ends with RunTree, so its output is copied out next to the outcome.
struct Ran {
    RunOutcome outcome;
    QString output;
};

// Runs one tree as the main program in a library of its own, with no file loader. Empty input must
// become an empty list: splitting an empty string would give one empty line, and a read would then
// succeed instead of meeting the end of input.
Ran RunTree(const Tree& tree, const QString& input = {}, RunLimits limits = {}) {
    RoutineLibrary library;
    const auto& main = library.Add(tree);
    StringHost host(input.isEmpty() ? QStringList() : input.split(QLatin1Char('\n')));
    Interpreter interpreter(library, host, limits);
    Ran ran;
    // The lambda fills a local by reference, and the result is used right after, so the call has
    // to return after the run is over. Tests with deep recursion need this entry; some shallow
    // ones below call Run directly.
    Interpreter::RunWithDeepStack([&] { ran.outcome = interpreter.Run(main); });
    ran.output = host.output;
    return ran;
}

}  // namespace

/// Diagrams with their input and the output they make: every statement form, every loop
/// reading and every operator rule.
class TestInterpreter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the plain name
    // once for each row.
    void runsDiagrams_data();
    void runsDiagrams();
    void runtimeErrorsNameTheElement_data();
    void runtimeErrorsNameTheElement();
    void stepLimitStopsAnEndlessLoop();
    void stopFromTheHookEndsTheRun();
    void hookSeesEveryElementAndEachLoopTest();
    void variablesOfTheRunningRoutine();
    void routinesAreFoundAmongDiagramsThenAsFilesBesideTheCaller();
    void deepRecursionWithinTheLimitRuns();
    void arraysHoldingThemselvesAreFreed();
};

void TestInterpreter::runsDiagrams_data() {
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // The texts hold umlauts and the euro sign as UTF-8 bytes, hence the explicit conversion for
    // input and output.
    auto row = [](const char* name, Tree tree, const char* input, const char* output) {
        QTest::newRow(name) << tree << QString::fromUtf8(input) << QString::fromUtf8(output);
    };
    // Values are written with nothing between them and one line end after the last, which is why
    // many later rows print " " between theirs.
    row("output without separator", Diagram("p", Block(S("Ausgabe 1, \"a\", 2.5"))), "", "1a2.5\n");
    row("assignments",
        Diagram("p",
                Block(S("x := 1\r\ny <- x + 1; z := y * 10\r\nAusgabe x, \" \", y, \" \", z"))),
        "", "1 2 20\n");
    // Division cuts toward zero and the remainder takes the sign of the left operand: -7 div 2 is
    // -3, not -4, and -3 * 2 + -1 gives -7 again.
    row("div and mod of negatives",
        Diagram("p", Block(S("Ausgabe -7 div 2, \" \", -7 mod 2, \" \", 7 div -2, \" \", 7 mod -2, "
                             "\" \", -7 % 2"))),
        "", "-3 -1 -3 1 -1\n");
    // The slash gives a real even when the division comes out even, so 8 / 2 is shown as 4.0.
    row("slash gives a real", Diagram("p", Block(S("Ausgabe 7 / 2, \" \", 8 / 2, \" \", 1 / 3"))),
        "", "3.5 4.0 0.3333333333333333\n");
    // A real is written with as few digits as read back to the same value, so 0.1 + 0.2 shows its
    // rounding error. The .0 marks a whole real, but a number with an exponent goes without it.
    row("reals written shortest with .0",
        Diagram(
            "p",
            Block(S(
                "Ausgabe 2.0, \" \", 0.1 + 0.2, \" \", 2 * 1.5, \" \", 1.0 * 100000000000000000"))),
        "", "2.0 0.30000000000000004 3.0 1e+17\n");
    // One real operand makes the result real: 3 - 1.0 is 2.0, not 2.
    row("mixed arithmetic", Diagram("p", Block(S("Ausgabe 1 + 0.5, \" \", 3 - 1.0, \" \", -2.5"))),
        "", "1.5 2.0 -2.5\n");
    // 3 * 4 and 10 div 3 come first, giving 2 + 12 - 3 = 11.
    row("precedence", Diagram("p", Block(S("Ausgabe 2 + 3 * 4 - 10 div 3, \" \", (2 + 3) * 4"))),
        "", "11 20\n");
    // Truth values are read in German or English and in any case, but are written as wahr and
    // falsch.
    row("booleans",
        Diagram("p", Block(S("Ausgabe wahr, \" \", FALSE, \" \", 1 < 2, \" \", nicht (1 = 1)"))),
        "", "wahr falsch wahr falsch\n");
    row("logic",
        Diagram("p", Block(S("Ausgabe wahr und falsch oder wahr, \" \", true && !false, \" \", "
                             "falsch || falsch"))),
        "", "wahr wahr falsch\n");
    // Both right sides would fail if evaluated, one by dividing by zero and one because y has no
    // value. That the run ends normally is the proof that they are skipped.
    row("and does not evaluate its right side",
        Diagram("p", Block(S("Ausgabe falsch und 1 div 0 = 1, \" \", wahr oder y"))), "",
        "falsch wahr\n");
    // An integer and a real compare by value, so 1 = 1.0 holds. A number and a text are unequal
    // rather than an error, so 1 = "1" is falsch.
    row("comparisons",
        Diagram("p", Block(S("Ausgabe 1 = 1.0, 2 <> 3, 2 != 2, 2 == 2, 1 <= 1, 2 >= 3, \"a\" < "
                             "\"b\", 1 = \"1\""))),
        "", "wahrwahrfalschwahrwahrfalschwahrfalsch\n");
    // Joining goes from left to right: "x = " + 4 is already text when 0.5 arrives, so the result
    // holds 40.5 and not 4.5.
    row("text joins with numbers",
        Diagram("p", Block(S("t := \"x = \" + 4 + 0.5\r\nAusgabe t + wahr"))), "",
        "x = 40.5wahr\n");
    // Length counts characters, not bytes: the text has 10 characters but takes 14 bytes in UTF-8.
    row("umlauts and euro",
        Diagram("p", Block(S("Größe := \"Grüße, 5 €\"\r\nAusgabe Größe, \" \", länge(Größe)"))), "",
        "Grüße, 5 € 10\n");
    // abs keeps the kind of its argument, while the root is a real even for 16. Length takes
    // arrays as well as texts.
    row("builtins",
        Diagram("p", Block(S("Ausgabe abs(-3), \" \", ABS(-2.5), \" \", sqrt(16), \" \", "
                             "Wurzel(2), \" \", Length({1, 2})"))),
        "", "3 2.5 4.0 1.4142135623730951 2\n");
    // Assigning an array shares it instead of copying, so the write through b shows in a, and a[0]
    // + a[2] is 9 + 3 = 12.
    row("arrays by reference",
        Diagram("p", Block(S("a := {1, 2, 3}; b := a; b[0] := 9\r\nAusgabe a, \" \", a[0] + a[2], "
                             "\" \", länge([])"))),
        "", "{9, 2, 3} 12 0\n");
    // Inside an array texts are shown with quotes, although a text written on its own has none.
    row("array of texts shown", Diagram("p", Block(S("Ausgabe {\"a\", 1.5, {wahr}}"))), "",
        "{\"a\", 1.5, {wahr}}\n");
    // Indexes start at 0, so t[1] is the second letter and t[4] the last of five.
    row("text indexing", Diagram("p", Block(S("t := \"Hallo\"; Ausgabe t[1], t[4]"))), "", "ao\n");
    // Each read takes one line. A line that looks like a number counts as one, so 41 + 1 is 42,
    // while abc stays text and + joins it to abc1. The blanks around -3 are dropped.
    row("input numbers and texts",
        Diagram("p", Block(S("Eingabe a; lies b; input c; read d\r\nAusgabe a + 1, \" \", b + 1, "
                             "\" \", c + 1, \" \", d"))),
        "41\n2.5\nabc\n -3 ", "42 3.5 abc1 -3\n");
    // A text before the target is the prompt, and the target may be an array element, which must
    // exist already: a gets its two places first.
    row("input with prompt into an element",
        Diagram("p", Block(S("a := {0, 0}\r\nEingabe \"Zahl?\", a[1]\r\nAusgabe a"))), "7",
        "{0, 7}\n");
    // Without values the output statement still writes its line end, hence the empty last line.
    row("output forms", Diagram("p", Block(S("schreibe 1; output 2; print 3\r\nAusgabe"))), "",
        "1\n2\n3\n\n");
    row("while loop",
        Diagram("p", Block(S("i := 0"), While("solange i < 3", Block(S("Ausgabe i; i := i + 1"))))),
        "", "0\n1\n2\n");
    // The first loop counts i down to 0 and the second up to 2, so the final 2 shows that both
    // forms of the condition ran.
    row("while bare and english",
        Diagram("p", Block(S("i := 3"), While("while i > 0 do", Block(S("i := i - 1"))),
                           While("i < 2", Block(S("i := i + 1"))), S("Ausgabe i"))),
        "", "2\n");
    row("while that never runs",
        Diagram("p", Block(While("falsch", Block(S("Ausgabe 1"))), S("Ausgabe 2"))), "", "2\n");
    // The end value belongs to the range, and afterwards the variable stands one step beyond it,
    // here at 4.
    row("counting loop inclusive",
        Diagram("p", Block(While("für i := 1 bis 3", Block(S("Ausgabe i"))),
                           S("Ausgabe \"danach \", i"))),
        "", "1\n2\n3\ndanach 4\n");
    // With a negative step the loop goes on while the variable is not below the end: 10, 7 and 4
    // run, and 1 does not.
    row("counting loop step down",
        Diagram("p", Block(While("for i <- 10 to 4 step -3", Block(S("Ausgabe i"))))), "",
        "10\n7\n4\n");
    row("counting loop Schritt",
        Diagram("p", Block(While("Für k := 0 bis 7 Schritt 4", Block(S("Ausgabe k"))))), "",
        "0\n4\n");
    // A start beyond the end is no error; the body is skipped. The direction comes from the step
    // and not from comparing the bounds.
    row("counting loop empty range",
        Diagram("p",
                Block(While("für i := 5 bis 1", Block(S("Ausgabe i"))), S("Ausgabe \"leer\""))),
        "", "leer\n");
    // The end is fixed at 3 before the first pass, so three passes take n from 3 to 6. Reading n
    // again each time would make the loop endless.
    row("counting bounds read once",
        Diagram("p", Block(S("n := 3"), While("für i := 1 bis n", Block(S("n := n + 1"))),
                           S("Ausgabe n"))),
        "", "6\n");
    row("for each",
        Diagram("p", Block(While("für jedes x in {3, 1, 2}", Block(S("Ausgabe x * 2"))))), "",
        "6\n2\n4\n");
    // A text is walked by character, so the umlaut comes out whole.
    row("for each english over text",
        Diagram("p", Block(While("for each c in \"äb\"", Block(S("Ausgabe c"))))), "", "ä\nb\n");
    row("repeat until",
        Diagram("p",
                Block(S("i := 0"), Repeat("bis i >= 3", Block(S("i := i + 1"))), S("Ausgabe i"))),
        "", "3\n");
    // The test comes after the body, so 10 is written once although the condition holds from the
    // start.
    row("repeat runs once",
        Diagram("p", Block(S("i := 10"), Repeat("until wahr", Block(S("Ausgabe i"))))), "", "10\n");
    row("repeat while",
        Diagram("p",
                Block(S("i := 0"), Repeat("solange i < 2", Block(S("Ausgabe i; i := i + 1"))))),
        "", "0\n1\n");
    // A bare condition ends this kind of loop when it becomes true. In a While it is the other way
    // round: there a bare condition keeps the loop going.
    row("repeat bare is until",
        Diagram("p", Block(S("i := 0"), Repeat("i = 2", Block(S("i := i + 1"))), S("Ausgabe i"))),
        "", "2\n");
    // A question mark at the end of the condition is accepted and has no effect.
    row("two-way branch",
        Diagram("p",
                Block(While("für i := 1 bis 2", Block(If("wenn i = 1?", Block(S("Ausgabe \"J\"")),
                                                         Block(S("Ausgabe \"N\""))))))),
        "", "J\nN\n");
    row("branch forms",
        Diagram("p", Block(If("falls 1 < 2", Block(S("Ausgabe 1"))),
                           If("IF 1 > 2 then", Block(), Block(S("Ausgabe 2"))))),
        "", "1\n2\n");
    // One branch may list several labels. The values 0 and 4 match none and go to the default
    // branch.
    row("multi-way branch",
        Diagram("p", Block(While(
                         "für i := 0 bis 4",
                         Block(Case("i", Block(Branch("1, 2", Block(S("Ausgabe \"klein\""))),
                                               Branch("3", Block(S("Ausgabe \"drei\""))),
                                               Branch("sonst", Block(S("Ausgabe \"sonst\""))))))))),
        "", "sonst\nklein\nklein\ndrei\nsonst\n");
    // With neither a match nor a default branch, the run goes on after the element without an
    // error.
    row("multi-way without match runs nothing",
        Diagram("p", Block(Case("\"b\"", Block(Branch("\"a\"", Block(S("Ausgabe 1"))))),
                           S("Ausgabe 2"))),
        "", "2\n");
    // The default branch stands first on purpose: a matching label wins wherever the default is.
    // The selector is the real -2.0 and still matches the integer label -2.
    row("case labels negative and real",
        Diagram("p", Block(Case("-2 * 1.0", Block(Branch("default", Block(S("Ausgabe 0"))),
                                                  Branch("-2", Block(S("Ausgabe 1"))))))),
        "", "1\n");
    // Return skips the rest of its own element as well as the elements after it, and the run still
    // counts as ended normally.
    row("return ends the main program",
        Diagram("p", Block(S("Ausgabe 1; zurück\r\nAusgabe 2"), S("Ausgabe 3"))), "", "1\n");
    {
        // The longest text a file holds: 255 bytes of code page 1252.
        QString digits;
        for (int i = 0; i < 240; ++i) digits += QChar(u'0' + i % 10);
        const QString text = QString::fromUtf8("€äöüß") + digits;
        // The tree is filled while it is not yet const and becomes a Tree when it goes into the
        // row.
        auto tree = std::make_shared<DiagramTree>();
        tree->block.push_back(
            MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe \"") + text + QLatin1Char('"')));
        // Makes sure the row really tests the limit: 8 for the word and its blank, 2 quotes, 5
        // special characters and 240 digits make 255.
        QCOMPARE(tree->block[0]->text.size(), 255);
        QTest::newRow("text of 255 bytes") << Tree(tree) << QString() << text + QLatin1Char('\n');
    }
}

void TestInterpreter::runsDiagrams() {
    QFETCH(Tree, tree);
    QFETCH(QString, input);
    QFETCH(QString, output);
    const Ran ran = RunTree(tree, input);
    // The outcome is checked before the output so that a failed run shows its report instead of a
    // mere difference in text.
    QVERIFY2(ran.outcome.Ended(), qPrintable(ran.outcome.Report()));
    QCOMPARE(ran.output, output);
}

void TestInterpreter::runtimeErrorsNameTheElement_data() {
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("report");
    // The report column is a part to be found in the full report, so a row may give just the
    // message where the place does not matter. The output column holds what was written before the
    // failure.
    auto row = [](const char* name, Tree tree, const char* input, const char* output,
                  const char* report) {
        QTest::newRow(name) << tree << QString::fromUtf8(input) << QString::fromUtf8(output)
                            << QString::fromUtf8(report);
    };
    // The first pass computes 1 div -1 and succeeds; the second has i = 2 and fails. Elements are
    // numbered within their block across all kinds, so the loop is number 2 because a statement
    // precedes it.
    row("division by zero",
        Diagram("p",
                Block(S("Ausgabe 1"), While("für i := 1 bis 2", Block(S("x := 1 div (i - 2)"))))),
        "", "1\n",
        "Fehler in »p«, Schleife 2 › Anweisung 1 »x := 1 div (i - 2)«: Division durch 0");
    // Reals fail here too instead of giving infinity.
    row("real division by zero", Diagram("p", Block(S("x := 1.5 / 0"))), "", "",
        "Fehler in »p«, Anweisung 1 »x := 1.5 / 0«: Division durch 0");
    row("mod by zero", Diagram("p", Block(S("x := 5 mod 0"))), "", "", "Division durch 0");
    // A line break in the element's text is shown as "; " so that the report stays on one line.
    row("name without a value", Diagram("p", Block(S("x := 1\r\nAusgabe y"))), "", "",
        "Fehler in »p«, Anweisung 1 »x := 1; Ausgabe y«: y hat noch keinen Wert");
    // The condition a[0] = 1 holds and the yes branch is empty, so the same statement inside the
    // no branch is not reached. The report must name number 4, which also shows that branches are
    // counted.
    row("index outside",
        Diagram("p", Block(S("a := {1, 2, 3}"), If("wahr", Block(), Block()),
                           If("a[0] = 1", Block(), Block(S("x := a[3]"))), S("x := a[3]"))),
        "", "",
        "Fehler in »p«, Anweisung 4 »x := a[3]«: Der Index 3 liegt außerhalb des Feldes (Länge 3)");
    // A negative index does not count from the end of the array.
    row("index negative in a branch",
        Diagram("p", Block(If("wahr", Block(S("a := {1}"), S("a[-1] := 0"))))), "", "",
        "Verzweigung 1 › Ja-Zweig › Anweisung 2 »a[-1] := 0«: Der Index -1 liegt außerhalb des "
        "Feldes (Länge 1)");
    // Reading accepts any text; the failure comes where a number is needed, so the report names
    // the second element and not the input.
    row("input not a number", Diagram("p", Block(S("Eingabe x"), S("Ausgabe x * 2"))), "zwei", "",
        "Anweisung 2 »Ausgabe x * 2«: \"zwei\" ist keine Zahl");
    row("end of input", Diagram("p", Block(S("Eingabe x; Eingabe y"))), "1", "",
        "Die Eingabe ist zu Ende: y bekommt keinen Wert");
    // Text that is no code is an error when the run reaches it, so the output of the element
    // before it is kept.
    row("prose reached", Diagram("p", Block(S("Ausgabe 1"), S("Kaffee kochen"))), "", "1\n",
        "Fehler in »p«, Anweisung 2 »Kaffee kochen«: Nicht verstanden: »Kaffee kochen«");
    row("unbalanced bracket reached", Diagram("p", Block(S("x := (1"))), "", "",
        "Die Klammer »(« wird nicht geschlossen");
    // The first label matches, yet the run fails at the second: a label that cannot be read is not
    // passed over.
    row("prose in a case label",
        Diagram("p", Block(Case("1", Block(Branch("1", Block()), Branch("viele", Block()))))), "",
        "", "Mehrfachverzweigung 1 › Fall 2 »viele«: Nicht verstanden");
    // Numbers do not stand in for truth values.
    row("condition not boolean", Diagram("p", Block(While("1", Block()))), "", "",
        "Schleife 1 »1«: 1 ist kein Wahrheitswert");
    row("div of reals", Diagram("p", Block(S("x := 2.5 div 2"))), "", "",
        "2.5 ist keine ganze Zahl");
    row("ordering booleans", Diagram("p", Block(S("b := wahr < falsch"))), "", "",
        "wahr und falsch lassen sich nicht der Größe nach vergleichen");
    // The left operand is the largest signed 64-bit integer; going beyond it is reported and does
    // not wrap round to a negative number.
    row("integer overflow", Diagram("p", Block(S("x := 9223372036854775807 + 1"))), "", "",
        "Zahlenüberlauf");
    row("routine not found", Diagram("p", Block(Sub("sortiere(a)"))), "", "",
        "Unterprogramm 1 »sortiere(a)«: Das Unterprogramm »sortiere« gibt es nicht");
    row("root of a negative number", Diagram("p", Block(S("x := sqrt(-4)"))), "", "",
        "Die Wurzel aus -4 gibt es nicht");
    row("length of a number", Diagram("p", Block(S("x := länge(4)"))), "", "",
        "4 ist weder Text noch Feld");
    row("for each over a number", Diagram("p", Block(While("für jedes x in 5", Block()))), "", "",
        "5 ist kein Feld");
    row("counting loop over reals", Diagram("p", Block(While("für i := 1 bis 2.5", Block()))), "",
        "", "2.5 ist keine ganze Zahl");
    // This routine has a parameter, so the test starts it from a separate main program.
    row("recursion too deep", Diagram("endlos(n)", Block(S("zurück endlos(n + 1)"))), "", "",
        "Rekursion tiefer als 10000 Aufrufe");
}

void TestInterpreter::runtimeErrorsNameTheElement() {
    QFETCH(Tree, tree);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, report);
    RoutineLibrary library;
    const auto& main = library.Add(tree);
    StringHost host(input.isEmpty() ? QStringList() : input.split(QLatin1Char('\n')));
    Interpreter interpreter(library, host);
    RunOutcome outcome;
    Interpreter::RunWithDeepStack([&] {
        // A routine with parameters is called from a main program, as a user would.
        if (main.title->routine.parameters.isEmpty()) {
            outcome = interpreter.Run(main);
        } else {
            // The call is fixed to endlos with one value, so a row whose main diagram has
            // parameters must use that name and a single parameter.
            const auto& caller = library.Add(Diagram("haupt", Block(S("x := endlos(1)"))));
            outcome = interpreter.Run(caller);
        }
    });
    QCOMPARE(outcome.status, RunOutcome::Status::Failed);
    QVERIFY2(outcome.Report().contains(report), qPrintable(outcome.Report()));
    QCOMPARE(host.output, output);
}

void TestInterpreter::stepLimitStopsAnEndlessLoop() {
    // The loop would not end by itself. The first limit, 1000 steps, stops it, and the report
    // begins with "Halt" and not with "Fehler" as for a failure.
    const Ran ran = RunTree(Diagram("p", Block(S("i := 0"), While("wahr", Block(S("i := i + 1"))))),
                            {}, RunLimits{1000, 10000});
    QCOMPARE(ran.outcome.status, RunOutcome::Status::StepLimit);
    QVERIFY2(ran.outcome.Report().contains(QStringLiteral("Nach 1000 Schritten angehalten")),
             qPrintable(ran.outcome.Report()));
    QVERIFY(ran.outcome.Report().startsWith(QStringLiteral("Halt in »p«, ")));
}

void TestInterpreter::stopFromTheHookEndsTheRun() {
    struct StoppingHost final : RunHost {
        // Set after construction, because the interpreter needs the host first.
        Interpreter* interpreter = nullptr;
        int seen = 0;
        std::optional<QString> ReadLine(const QString&) override { return std::nullopt; }
        void Write(const QString&) override {}
        bool AtElement(const ElementPlace&) override {
            // Another thread would ask the same way: a flag read at the next element.
            if (++seen == 50) interpreter->RequestStop();
            // The hook itself does not object, so the end of the run can come from the request
            // alone.
            return true;
        }
    } host;
    RoutineLibrary library;
    // The body is empty on purpose: the loop's own test must be enough to notice the request.
    const auto& main = library.Add(Diagram("p", Block(While("wahr", Block()))));
    Interpreter interpreter(library, host);
    host.interpreter = &interpreter;
    const RunOutcome outcome = interpreter.Run(main);
    QCOMPARE(outcome.status, RunOutcome::Status::Stopped);
    // No element after the fiftieth may be announced, so the request takes effect before the next
    // one.
    QCOMPARE(host.seen, 50);
    QCOMPARE(outcome.message, QStringLiteral("Abgebrochen"));
}

void TestInterpreter::hookSeesEveryElementAndEachLoopTest() {
    RoutineLibrary library;
    const auto& main =
        library.Add(Diagram("p", Block(S("i := 0"), Repeat("bis i = 2", Block(S("i := i + 1"))),
                                       If("i = 2", Block(), Block(S("Ausgabe 0"))),
                                       While("für k := 1 bis 2", Block()))));
    StringHost host({});
    Interpreter interpreter(library, host);
    QVERIFY(interpreter.Run(main).Ended());
    // The repeat loop is announced after its body, at its test, and runs twice until i is 2. The
    // branch takes its empty side and adds nothing more. The counting loop is tested three times,
    // for 1, for 2 and for the 3 that ends it.
    const QStringList expected = {
        QStringLiteral("Anweisung 1"),
        QStringLiteral("Schleife mit Endabfrage 2 › Anweisung 1"),
        QStringLiteral("Schleife mit Endabfrage 2"),
        QStringLiteral("Schleife mit Endabfrage 2 › Anweisung 1"),
        QStringLiteral("Schleife mit Endabfrage 2"),
        QStringLiteral("Verzweigung 3"),
        QStringLiteral("Schleife 4"),
        QStringLiteral("Schleife 4"),
        QStringLiteral("Schleife 4"),
    };
    QCOMPARE(host.places, expected);
    // The step count and the calls of the hook agree, nine each.
    QCOMPARE(interpreter.Steps(), qint64(expected.size()));
}

void TestInterpreter::variablesOfTheRunningRoutine() {
    struct WatchingHost final : RunHost {
        Interpreter* interpreter = nullptr;
        QStringList seen;
        std::optional<QString> ReadLine(const QString&) override { return std::nullopt; }
        void Write(const QString&) override {}
        bool AtElement(const ElementPlace& place) override {
            QStringList vars;
            // The variables are read while the run stands at the element, before it has done
            // anything.
            for (const auto& v : interpreter->Variables())
                vars << v.name + QLatin1Char('=') + ShownText(v.value);
            seen << QString::number(place.depth) + QLatin1Char(' ') + vars.join(QLatin1Char(' '));
            return true;
        }
    } host;
    RoutineLibrary library;
    const auto& main = library.Add(
        Diagram("p", Block(S("a := {1, 2}; t := \"x\""), S("b := verdopple(3)"), S("Ausgabe b"))));
    // Added after the diagram that calls it; the call still finds it when it runs.
    library.Add(Diagram("verdopple(n)", Block(S("zurück n * 2"))));
    Interpreter interpreter(library, host);
    host.interpreter = &interpreter;
    QVERIFY(interpreter.Run(main).Ended());
    // The first entry has no variables yet and keeps the blank after the depth. At depth 2 the
    // caller's a and t are not visible. Back in the caller they are there again, and b = 6 comes
    // last, in the order of first assignment.
    const QStringList expected = {
        QStringLiteral("1 "),
        QStringLiteral("1 a={1, 2} t=\"x\""),
        QStringLiteral("2 n=3"),
        QStringLiteral("1 a={1, 2} t=\"x\" b=6"),
    };
    QCOMPARE(host.seen, expected);
}

void TestInterpreter::routinesAreFoundAmongDiagramsThenAsFilesBesideTheCaller() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Files the loader reads; their content is the loader's business.
    const QString caller = folder.filePath(QStringLiteral("haupt.stg"));
    // The files stay empty: what matters is that they exist under these names beside the caller.
    // The call quadrat must find Quadrat.STG in spite of the different case.
    for (const char* name : {"haupt.stg", "Quadrat.STG", "kaputt.stg"}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList loaded;
    // Stands in for reading a file: it notes each name it is asked for, and reports a failure by
    // filling error and returning null.
    RoutineLibrary library([&](const QString& file, QString& error) -> Tree {
        loaded << QFileInfo(file).fileName();
        if (file.endsWith(QStringLiteral("kaputt.stg"))) {
            error = QStringLiteral("Die Datei ist beschädigt");
            return nullptr;
        }
        return Diagram("quadrat(x)", Block(S("zurück x * x")));
    });
    // An open diagram wins over a file of the same name.
    library.Add(Diagram("plus(a, b)", Block(S("zurück a + b"))));
    const auto& main = library.Add(
        Diagram("haupt", Block(S("Ausgabe plus(1, 2), \" \", quadrat(5), \" \", quadrat(6)"),
                               Sub("kaputt"))),
        caller);
    StringHost host({});
    Interpreter interpreter(library, host);
    const RunOutcome outcome = interpreter.Run(main);
    // The results of the first element, 3, 25 and 36, are written before the second element fails
    // to load its routine.
    QCOMPARE(host.output, QStringLiteral("3 25 36\n"));
    // Each file is read once.
    QCOMPARE(loaded, QStringList({QStringLiteral("Quadrat.STG"), QStringLiteral("kaputt.stg")}));
    QCOMPARE(outcome.message,
             QStringLiteral("Das Unterprogramm »kaputt« lässt sich nicht aus kaputt.stg lesen: "
                            "Die Datei ist beschädigt"));
    // A diagram with a file is named by its file in the report, not by its title as in the rows
    // above.
    QVERIFY(outcome.Report().startsWith(
        QStringLiteral("Fehler in haupt.stg, Unterprogramm 2 »kaputt«")));

    // The wrong number of arguments names the call.
    RoutineLibrary other;
    other.Add(Diagram("plus(a, b)", Block(S("zurück a + b"))));
    const auto& wrong = other.Add(Diagram("p", Block(Sub("x := plus(1)"))));
    // The same interpreter runs two main programs in turn, so a failed run must not hinder the
    // next one.
    Interpreter second(other, host);
    QCOMPARE(second.Run(wrong).message,
             QStringLiteral("»plus« erwartet 2 Werte, der Aufruf gibt 1"));
    const auto& noValue = other.Add(Diagram("q", Block(S("x := nichts()"))));
    // The routine runs to its end without a return. That is an error here because the caller
    // assigns the result.
    other.Add(Diagram("nichts", Block(S("Ausgabe 0"))));
    QCOMPARE(second.Run(noValue).message, QStringLiteral("»nichts« gibt keinen Wert zurück"));
}

void TestInterpreter::deepRecursionWithinTheLimitRuns() {
    RoutineLibrary library;
    library.Add(Diagram(
        "summe(n)", Block(If("n = 0", Block(S("zurück 0")), Block(S("zurück n + summe(n - 1)"))))));
    library.Add(Diagram("fakultät(n)", Block(If("n <= 1", Block(S("zurück 1")),
                                                Block(S("zurück n * fakultät(n - 1)"))))));
    const auto& main =
        library.Add(Diagram("p", Block(S("Ausgabe summe(9998), \" \", fakultät(20)"))));
    StringHost host({});
    Interpreter interpreter(library, host);
    RunOutcome outcome;
    Interpreter::RunWithDeepStack([&] { outcome = interpreter.Run(main); });
    QVERIFY2(outcome.Ended(), qPrintable(outcome.Report()));
    QCOMPARE(host.output, QStringLiteral("49985001 2432902008176640000\n"));
}

void TestInterpreter::arraysHoldingThemselvesAreFreed() {
    // The leak check of the sanitizer build sees a ring of arrays left behind.
    const Ran ran =
        RunTree(Diagram("p", Block(S("a := {0}; b := {a}; a[0] := b\r\nAusgabe länge(a[0][0])"))));
    QVERIFY(ran.outcome.Ended());
    QCOMPARE(ran.output, QStringLiteral("1\n"));
}

// No window system is needed. The class is declared in this source file, so the moc output has to
// be included after it.
QTEST_GUILESS_MAIN(TestInterpreter)
#include "tst_interpreter.moc"
