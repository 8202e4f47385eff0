/*
 * Runs the same diagrams before and after a trip through the NSD format and expects the same
 * printed output from both. A data row holds a tree, its input lines and its output; ThroughNsd
 * writes and reads the tree, and RunTrees interprets it with a StringHost in place of a console. A
 * last test sends several routines through separate files and lets them call one another.
 */
#include <QTest>

#include "codegen/nsdwriter.h"
#include "codeimport/nodeoutline.h"
#include "codeimport/nsdreader.h"
#include "language/diagrambuilder.h"
#include "language/interpreter.h"

using namespace kp;
using namespace kp::build;
using namespace kp::lang;

using Tree = std::shared_ptr<const DiagramTree>;
// Lets a shared tree be a column of the test table. The tree is const, so the copies in the table
// can share it.
Q_DECLARE_METATYPE(Tree)

namespace {

/// Input from a list of lines, output into a string.
class StringHost final : public RunHost {
public:
    explicit StringHost(QStringList lines) : lines_(std::move(lines)) {}
    std::optional<QString> ReadLine(const QString&) override {
        if (lines_.isEmpty()) return std::nullopt;
        return lines_.takeFirst();
    }
    void Write(const QString& text) override { output += text; }
    QString output;

private:
    QStringList lines_;
};

/// What a run printed, and its message when it did not finish.
QString RunTrees(const QList<Tree>& trees, const QString& input) {
    RoutineLibrary library;
    const RoutineLibrary::Routine* main = nullptr;
    for (const Tree& t : trees) {
        const auto& routine = library.Add(t);
        // The pointer is kept while further routines are added, so this relies on the library
        // leaving its routines in place.
        if (!main) main = &routine;
    }
    // Splitting an empty string would give one empty line; a program without input must get none.
    StringHost host(input.isEmpty() ? QStringList() : input.split(QLatin1Char('\n')));
    Interpreter interpreter(library, host);
    RunOutcome outcome;
    // The lambda fills outcome by reference, and the result is read right after the call, so the
    // run has to be over when RunWithDeepStack returns.
    Interpreter::RunWithDeepStack([&] { outcome = interpreter.Run(*main); });
    if (outcome.status != RunOutcome::Status::Finished)
        return host.output + QStringLiteral("[") + outcome.message + QStringLiteral("]");
    return host.output;
}

/// The diagram written as an .nsd file and read back.
Tree ThroughNsd(const Tree& tree, QStringList* warnings = nullptr) {
    QString error;
    std::optional<NsdImport> read = NsdReader::Read(NsdWriter::Write(*tree), error);
    if (!read) {
        qWarning().noquote() << error;
        return nullptr;
    }
    if (warnings) *warnings = read->warnings;
    return std::make_shared<DiagramTree>(std::move(read->tree));
}

}  // namespace

/// The diagrams the language's tests run, written as .nsd files and read back: the same kinds
/// and nesting, and the same output when they run.
class TestNsdRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void diagramsRunTheSameAfterTheRoundTrip_data();
    void diagramsRunTheSameAfterTheRoundTrip();
    void routinesCallEachOtherAfterTheRoundTrip();
};

void TestNsdRoundTrip::diagramsRunTheSameAfterTheRoundTrip_data() {
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // The literals are UTF-8 and are decoded here, so umlauts can be written directly. Input lines
    // are separated by line ends.
    auto row = [](const char* name, Tree tree, const char* input, const char* output) {
        QTest::newRow(name) << tree << QString::fromUtf8(input) << QString::fromUtf8(output);
    };
    row("output without separator", Diagram("p", Block(S("Ausgabe 1, \"a\", 2.5"))), "", "1a2.5\n");
    row("assignments",
        Diagram("p",
                Block(S("x := 1\r\ny <- x + 1; z := y * 10\r\nAusgabe x, \" \", y, \" \", z"))),
        "", "1 2 20\n");
    // Division drops the fraction towards zero, so -7 div 2 is -3 and not -4. The remainder takes
    // the sign of the left operand: -7 mod 2 is -1 and 7 mod -2 is 1.
    row("div and mod of negatives",
        Diagram("p", Block(S("Ausgabe -7 div 2, \" \", -7 mod 2, \" \", 7 div -2, \" \", 7 mod -2, "
                             "\" \", -7 % 2"))),
        "", "-3 -1 -3 1 -1\n");
    // The slash gives a real even when it divides evenly, so 8 / 2 prints 4.0.
    row("slash gives a real", Diagram("p", Block(S("Ausgabe 7 / 2, \" \", 8 / 2, \" \", 1 / 3"))),
        "", "3.5 4.0 0.3333333333333333\n");
    row("reals written shortest with .0",
        Diagram(
            "p",
            Block(S(
                "Ausgabe 2.0, \" \", 0.1 + 0.2, \" \", 2 * 1.5, \" \", 1.0 * 100000000000000000"))),
        "", "2.0 0.30000000000000004 3.0 1e+17\n");
    row("mixed arithmetic", Diagram("p", Block(S("Ausgabe 1 + 0.5, \" \", 3 - 1.0, \" \", -2.5"))),
        "", "1.5 2.0 -2.5\n");
    row("precedence", Diagram("p", Block(S("Ausgabe 2 + 3 * 4 - 10 div 3, \" \", (2 + 3) * 4"))),
        "", "11 20\n");
    // Either language's spelling is accepted, but a truth value prints as "wahr" or "falsch".
    row("booleans",
        Diagram("p", Block(S("Ausgabe wahr, \" \", FALSE, \" \", 1 < 2, \" \", nicht (1 = 1)"))),
        "", "wahr falsch wahr falsch\n");
    row("logic",
        Diagram("p", Block(S("Ausgabe wahr und falsch oder wahr, \" \", true && !false, \" \", "
                             "falsch || falsch"))),
        "", "wahr wahr falsch\n");
    // Evaluating the right sides would fail: one divides by zero, the other reads y, which was
    // never assigned.
    row("and does not evaluate its right side",
        Diagram("p", Block(S("Ausgabe falsch und 1 div 0 = 1, \" \", wahr oder y"))), "",
        "falsch wahr\n");
    // Numbers compare by value across whole and real, so 1 = 1.0 holds, but the number 1 does not
    // equal the text "1".
    row("comparisons",
        Diagram("p", Block(S("Ausgabe 1 = 1.0, 2 <> 3, 2 != 2, 2 == 2, 1 <= 1, 2 >= 3, \"a\" < "
                             "\"b\", 1 = \"1\""))),
        "", "wahrwahrfalschwahrwahrfalschwahrfalsch\n");
    // The sum is taken from the left: the text first absorbs 4 and then 0.5, giving "x = 40.5" and
    // not "x = 4.5".
    row("text joins with numbers",
        Diagram("p", Block(S("t := \"x = \" + 4 + 0.5\r\nAusgabe t + wahr"))), "",
        "x = 40.5wahr\n");
    // Length counts characters, not UTF-8 bytes: "Grüße, 5 €" has 10.
    row("umlauts and euro",
        Diagram("p", Block(S("Größe := \"Grüße, 5 €\"\r\nAusgabe Größe, \" \", länge(Größe)"))), "",
        "Grüße, 5 € 10\n");
    row("builtins",
        Diagram("p", Block(S("Ausgabe abs(-3), \" \", ABS(-2.5), \" \", sqrt(16), \" \", "
                             "Wurzel(2), \" \", Length({1, 2})"))),
        "", "3 2.5 4.0 1.4142135623730951 2\n");
    // Both names refer to one array, so the write through b shows in a, and a[0] + a[2] is 9 + 3.
    row("arrays by reference",
        Diagram("p", Block(S("a := {1, 2, 3}; b := a; b[0] := 9\r\nAusgabe a, \" \", a[0] + a[2], "
                             "\" \", länge([])"))),
        "", "{9, 2, 3} 12 0\n");
    row("array of texts shown", Diagram("p", Block(S("Ausgabe {\"a\", 1.5, {wahr}}"))), "",
        "{\"a\", 1.5, {wahr}}\n");
    // Indices start at 0, so 1 and 4 pick the a and the o of "Hallo".
    row("text indexing", Diagram("p", Block(S("t := \"Hallo\"; Ausgabe t[1], t[4]"))), "", "ao\n");
    // Input that reads as a number becomes one, blanks around it included; "abc" stays text, so
    // adding 1 appends it.
    row("input numbers and texts",
        Diagram("p", Block(S("Eingabe a; lies b; input c; read d\r\nAusgabe a + 1, \" \", b + 1, "
                             "\" \", c + 1, \" \", d"))),
        "41\n2.5\nabc\n -3 ", "42 3.5 abc1 -3\n");
    row("input with prompt into an element",
        Diagram("p", Block(S("a := {0, 0}\r\nEingabe \"Zahl?\", a[1]\r\nAusgabe a"))), "7",
        "{0, 7}\n");
    row("output forms", Diagram("p", Block(S("schreibe 1; output 2; print 3\r\nAusgabe"))), "",
        "1\n2\n3\n\n");
    row("while loop",
        Diagram("p", Block(S("i := 0"), While("solange i < 3", Block(S("Ausgabe i; i := i + 1"))))),
        "", "0\n1\n2\n");
    row("while bare and english",
        Diagram("p", Block(S("i := 3"), While("while i > 0 do", Block(S("i := i - 1"))),
                           While("i < 2", Block(S("i := i + 1"))), S("Ausgabe i"))),
        "", "2\n");
    row("while that never runs",
        Diagram("p", Block(While("falsch", Block(S("Ausgabe 1"))), S("Ausgabe 2"))), "", "2\n");
    // The end value is included, and afterwards the counter stands one step beyond it.
    row("counting loop inclusive",
        Diagram("p", Block(While("für i := 1 bis 3", Block(S("Ausgabe i"))),
                           S("Ausgabe \"danach \", i"))),
        "", "1\n2\n3\ndanach 4\n");
    row("counting loop step down",
        Diagram("p", Block(While("for i <- 10 to 4 step -3", Block(S("Ausgabe i"))))), "",
        "10\n7\n4\n");
    row("counting loop Schritt",
        Diagram("p", Block(While("Für k := 0 bis 7 Schritt 4", Block(S("Ausgabe k"))))), "",
        "0\n4\n");
    row("counting loop empty range",
        Diagram("p",
                Block(While("für i := 5 bis 1", Block(S("Ausgabe i"))), S("Ausgabe \"leer\""))),
        "", "leer\n");
    // The body raises n from 3 to 6 in three rounds; if the bound were read again in each round,
    // the loop would never end.
    row("counting bounds read once",
        Diagram("p", Block(S("n := 3"), While("für i := 1 bis n", Block(S("n := n + 1"))),
                           S("Ausgabe n"))),
        "", "6\n");
    row("for each",
        Diagram("p", Block(While("für jedes x in {3, 1, 2}", Block(S("Ausgabe x * 2"))))), "",
        "6\n2\n4\n");
    row("for each english over text",
        Diagram("p", Block(While("for each c in \"äb\"", Block(S("Ausgabe c"))))), "", "ä\nb\n");
    row("repeat until",
        Diagram("p",
                Block(S("i := 0"), Repeat("bis i >= 3", Block(S("i := i + 1"))), S("Ausgabe i"))),
        "", "3\n");
    row("repeat runs once",
        Diagram("p", Block(S("i := 10"), Repeat("until wahr", Block(S("Ausgabe i"))))), "", "10\n");
    // In a repeat loop "solange" names the condition for going on. The file stores an exit
    // condition, so the round trip negates it and the output must not change.
    row("repeat while",
        Diagram("p",
                Block(S("i := 0"), Repeat("solange i < 2", Block(S("Ausgabe i; i := i + 1"))))),
        "", "0\n1\n");
    row("repeat bare is until",
        Diagram("p", Block(S("i := 0"), Repeat("i = 2", Block(S("i := i + 1"))), S("Ausgabe i"))),
        "", "2\n");
    row("two-way branch",
        Diagram("p",
                Block(While("für i := 1 bis 2", Block(If("wenn i = 1?", Block(S("Ausgabe \"J\"")),
                                                         Block(S("Ausgabe \"N\""))))))),
        "", "J\nN\n");
    row("branch forms",
        Diagram("p", Block(If("falls 1 < 2", Block(S("Ausgabe 1"))),
                           If("IF 1 > 2 then", Block(), Block(S("Ausgabe 2"))))),
        "", "1\n2\n");
    // The counter runs from 0 to 4, so the values on either side of the labels both fall to
    // "sonst".
    row("multi-way branch",
        Diagram("p", Block(While(
                         "für i := 0 bis 4",
                         Block(Case("i", Block(Branch("1, 2", Block(S("Ausgabe \"klein\""))),
                                               Branch("3", Block(S("Ausgabe \"drei\""))),
                                               Branch("sonst", Block(S("Ausgabe \"sonst\""))))))))),
        "", "sonst\nklein\nklein\ndrei\nsonst\n");
    row("multi-way without match runs nothing",
        Diagram("p", Block(Case("\"b\"", Block(Branch("\"a\"", Block(S("Ausgabe 1"))))),
                           S("Ausgabe 2"))),
        "", "2\n");
    // The selector is the real -2.0 and matches the label -2. The default stands first here but
    // must still give way to the matching label.
    row("case labels negative and real",
        Diagram("p", Block(Case("-2 * 1.0", Block(Branch("default", Block(S("Ausgabe 0"))),
                                                  Branch("-2", Block(S("Ausgabe 1"))))))),
        "", "1\n");
    // The return skips the next line of its own text as well as the following node, and the run
    // still counts as finished.
    row("return ends the main program",
        Diagram("p", Block(S("Ausgabe 1; zurück\r\nAusgabe 2"), S("Ausgabe 3"))), "", "1\n");
    {
        // The longest text a file holds: 255 bytes of code page 1252.
        QString digits;
        // "Ausgabe " takes 8 bytes, the quotes 2, the five special characters one byte each in
        // this code page and the digits 240, which makes 255. One byte more would be split on
        // reading and give a warning. The running digits make a lost or moved character visible.
        for (int i = 0; i < 240; ++i) digits += QChar(u'0' + i % 10);
        const QString text = QString::fromUtf8("€äöüß") + digits;
        auto tree = std::make_shared<DiagramTree>();
        tree->block.push_back(
            MakeNode(NodeKind::Statement, QStringLiteral("Ausgabe \"") + text + QLatin1Char('"')));
        QTest::newRow("text of 255 bytes") << Tree(tree) << QString() << text + QLatin1Char('\n');
    }
}

void TestNsdRoundTrip::diagramsRunTheSameAfterTheRoundTrip() {
    QFETCH(Tree, tree);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QStringList warnings;
    const Tree back = ThroughNsd(tree, &warnings);
    // Must come before the comparisons, which dereference back.
    QVERIFY(back);
    QCOMPARE(warnings, QStringList());
    QCOMPARE(test::Shape(back->block), test::Shape(tree->block));
    // The original is run first, so a wrong expectation is not mistaken for damage done by the
    // round trip.
    QCOMPARE(RunTrees({tree}, input), output);
    QCOMPARE(RunTrees({back}, input), output);
}

// Main, a recursive function and a procedure with a parameter are each sent through a file of
// their own, so calls must find their targets by the titles read back. With input 5, fak
// multiplies 5 * 4 * 3 * 2 * 1 to 120, and zeige then prints its k.
void TestNsdRoundTrip::routinesCallEachOtherAfterTheRoundTrip() {
    const Tree main = Diagram("haupt", Block(S("Eingabe n"), S("Ausgabe fak(n)"), Sub("zeige(n)")));
    const Tree fak = Diagram(
        "fak(n)", Block(If("n <= 1", Block(S("zurück 1")), Block(S("zurück n * fak(n - 1)")))));
    const Tree zeige = Diagram("zeige(k)", Block(S("Ausgabe \"k = \", k")));
    QCOMPARE(RunTrees({main, fak, zeige}, QStringLiteral("5")), QStringLiteral("120\nk = 5\n"));
    QCOMPARE(RunTrees({ThroughNsd(main), ThroughNsd(fak), ThroughNsd(zeige)}, QStringLiteral("5")),
             QStringLiteral("120\nk = 5\n"));
    // The title has to keep its parameter list, since that is where the routine declares n.
    QCOMPARE(ThroughNsd(fak)->Title(), QStringLiteral("fak(n)"));
}

QTEST_GUILESS_MAIN(TestNsdRoundTrip)
#include "tst_nsdroundtrip.moc"
