/*
 * Gives element texts to the parser together with the kind of element they stand in, and compares
 * the reading with a compact prefix form. Readings that fail are compared by the sort of error and
 * its place, and by part of the message. Further tests cover diagram titles, the longest text a
 * file can hold, the rules for names, and the cache that keeps a reading for a text and kind.
 * Nothing is executed, so names need no value and calls no routine.
 */
#include <QTest>

#include "language/parser.h"

using namespace kp;
using namespace kp::lang;

// Lets the element kind be a column of the test tables.
Q_DECLARE_METATYPE(kp::NodeKind)

/// Element texts and what they are read as, in the compact form of Describe.
class TestParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEachKindsText_data();
    void readsEachKindsText();
    void proseAndBracketsAreFoundWithTheirColumn_data();
    void proseAndBracketsAreFoundWithTheirColumn();
    void readsTheTitle_data();
    void readsTheTitle();
    void longTextOfTheFileLimitIsRead();
    void cacheReadsATextOnceAndAChangedTextAnew();
    void namesAndReservedWords();
};

void TestParser::readsEachKindsText_data() {
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");
    const auto S = NodeKind::Statement;
    // In the expected form the operator comes before its operands, and statements follow each
    // other with a blank between. A real carries an r at the end, which tells 2.5r from an
    // integer.
    auto row = [](const char* name, NodeKind k, const QString& text, const char* reading) {
        QTest::newRow(name) << k << text << QString::fromUtf8(reading);
    };
    row("assign :=", S, QStringLiteral("x := 1"), "(:= x 1)");
    row("assign <-", S, QStringLiteral("x <- x + 1"), "(:= x (+ x 1))");
    row("assign arrow", S, QString::fromUtf8("x \u2190 2"), "(:= x 2)");
    row("assign to element", S, QStringLiteral("a[i + 1] := 0"), "(:= (index a (+ i 1)) 0)");
    // Operators of equal rank group from the left, so 4 div 2 mod 3 is (4 div 2) mod 3, and the
    // subtraction is done last.
    row("precedence", S, QStringLiteral("x := 1 + 2 * 3 - 4 div 2 mod 3"),
        "(:= x (- (+ 1 (* 2 3)) (mod (div 4 2) 3)))");
    row("percent is mod", S, QStringLiteral("r := a % b"), "(:= r (mod a b))");
    // The sign belongs to the 7 and not to the quotient; the neg stands inside the div.
    row("unary minus binds tightest", S, QStringLiteral("x := -7 div 2"), "(:= x (div (neg 7) 2))");
    // Comparison binds tighter than nicht, then come und and oder: the row reads as ((nicht (a =
    // 1)) und c) oder d.
    row("logic precedence", S, QStringLiteral("b := nicht a = 1 und c oder d"),
        "(:= b (or (and (not (= a 1)) c) d))");
    row("symbolic logic", S, QStringLiteral("b := !a && c || d"), "(:= b (or (and (not a) c) d))");
    // Both spellings of equal and of unequal end in one operator each, so later stages need not
    // tell them apart.
    row("comparisons", S, QStringLiteral("b := a <> 1; c := a != 1; d := a == 1"),
        "(:= b (<> a 1)) (:= c (<> a 1)) (:= d (= a 1))");
    row("ordering", S, QStringLiteral("b := a <= 1 oder a >= 2 or a < 0 OR a > 9"),
        "(:= b (or (or (or (<= a 1) (>= a 2)) (< a 0)) (> a 9)))");
    row("reals and booleans", S, QStringLiteral("x := 3.5; y := WAHR; z := false"),
        "(:= x 3.5r) (:= y true) (:= z false)");
    // Either quote may enclose a text and the other may then stand inside it. The compact form
    // prints double quotes around the text without escaping, hence the odd looking "c"d".
    row("texts in both quotes", S, QStringLiteral("t := \"a'b\" + 'c\"d'"),
        "(:= t (+ \"a'b\" \"c\"d\"))");
    // A doubled quote inside a text stands for a single one.
    row("doubled quote", S, QStringLiteral("t := \"sagt \"\"ja\"\"\""), "(:= t \"sagt \"ja\"\")");
    row("arrays in braces and brackets", S, QStringLiteral("a := {1, 2, 3}; b := []"),
        "(:= a (array 1 2 3)) (:= b (array))");
    row("nested index", S, QStringLiteral("x := m[i][j]"), "(:= x (index (index m i) j))");
    // The exclamation mark shows that the name was recognised as built in, in whatever case; the
    // spelling is kept as written. The call of f further down has no mark.
    row("builtins any case", S,
        QString::fromUtf8("n := Länge(t) + length(a) + ABS(x) + wurzel(y) + sqrt(z)"),
        "(:= n (+ (+ (+ (+ (call Länge! t) (call length! a)) (call ABS! x)) (call wurzel! y)) "
        "(call sqrt! z)))");
    row("call with value", S, QStringLiteral("x := f(a, b)"), "(:= x (call f a b))");
    row("call as statement", S, QStringLiteral("drucke(a)"), "(call drucke a)");
    row("names with umlauts", S, QString::fromUtf8("Größe_2 := straße"), "(:= Größe_2 straße)");
    // Line breaks and semicolons separate statements alike. A text before the target is kept as
    // the prompt.
    row("input forms", S,
        QString::fromUtf8("Eingabe x\r\nlies y; INPUT z; read a[0]\r\nEingabe \"Zahl?\", n"),
        "(input x) (input y) (input z) (input (index a 0)) (input \"Zahl?\" n)");
    row("output forms", S,
        QStringLiteral("Ausgabe \"x = \", x\r\nschreibe 1; output 2; PRINT 3, 4\r\nAusgabe"),
        "(output \"x = \" x) (output 1) (output 2) (output 3 4) (output)");
    row("return forms", S, QString::fromUtf8("zurück x + 1"), "(return (+ x 1))");
    row("return english", S, QStringLiteral("return"), "(return)");
    row("return Rückgabe", S, QString::fromUtf8("Rückgabe 0"), "(return 0)");
    // A word such as input starts a statement form unless an assignment sign follows it; then it
    // is an ordinary name. This does not hold for reserved words such as und.
    row("keyword as variable when assigned", S, QStringLiteral("input := 1"), "(:= input 1)");
    row("empty lines skipped", S, QStringLiteral("\r\nx := 1;;\r\n\r\n"), "(:= x 1)");
    // An empty statement element is valid and reads as no statements, while an empty condition is
    // an error.
    row("empty text", S, QString(), "");
    const auto U = NodeKind::Subroutine;
    row("subroutine call", U, QStringLiteral("sortiere(a, n)"), "(call sortiere a n)");
    row("subroutine with value", U, QStringLiteral("x := max(a, b)"), "(:= x (call max a b))");
    // In this kind of element a lone name is a call without values. The same text in a plain
    // statement would be prose.
    row("subroutine bare name", U, QStringLiteral("Initialisieren"), "(call Initialisieren)");
    const auto W = NodeKind::WhileLoop;
    row("while bare", W, QStringLiteral("i < 10"), "(while (< i 10))");
    row("while solange", W, QStringLiteral("solange i < 10"), "(while (< i 10))");
    row("while english", W, QStringLiteral("While i < 10 do"), "(while (< i 10))");
    // The step is filled in as 1 when the text gives none.
    row("counting", W, QString::fromUtf8("für i := 1 bis n"), "(for i 1 n step 1)");
    row("counting english with step", W, QStringLiteral("for i <- 10 to 0 step -2"),
        "(for i 10 0 step -2)");
    row("counting Schritt", W, QString::fromUtf8("Für k := a + 1 bis 2 * b Schritt 3"),
        "(for k (+ a 1) (* 2 b) step 3)");
    row("for each", W, QString::fromUtf8("für jedes x in a"), "(foreach x a)");
    row("for each english", W, QStringLiteral("for each x in {1, 2}"), "(foreach x (array 1 2))");
    const auto R = NodeKind::RepeatLoop;
    row("repeat bis", R, QStringLiteral("bis i > 3"), "(until (> i 3))");
    row("repeat until", R, QStringLiteral("UNTIL fertig"), "(until fertig)");
    row("repeat solange", R, QStringLiteral("solange i < 3"), "(while (< i 3))");
    row("repeat while", R, QStringLiteral("while i < 3"), "(while (< i 3))");
    // Without a keyword the condition is read as until, although a bare condition in a While
    // element is read as while.
    row("repeat bare is until", R, QStringLiteral("i >= 3"), "(until (>= i 3))");
    const auto I = NodeKind::TwoWayBranch;
    row("if bare", I, QStringLiteral("x > 0"), "(if (> x 0))");
    row("if question mark", I, QStringLiteral("x > 0?"), "(if (> x 0))");
    // The question mark is dropped with or without a blank before it.
    row("if wenn", I, QStringLiteral("wenn x = 0 ?"), "(if (= x 0))");
    row("if falls", I, QStringLiteral("falls a und b"), "(if (and a b))");
    row("if english", I, QStringLiteral("IF x then"), "(if x)");
    row("selector", NodeKind::MultiWayBranch, QStringLiteral("note"), "(case note)");
    row("selector question", NodeKind::MultiWayBranch, QStringLiteral("x mod 3?"),
        "(case (mod x 3))");
    const auto C = NodeKind::CaseBranch;
    // The minus sign becomes part of the constant: the label is -3 and not a neg applied to 3.
    row("labels", C, QStringLiteral("1, 2, -3"), "(labels 1 2 -3)");
    row("labels texts", C, QStringLiteral("\"a\", 'b', 2.5, wahr"),
        "(labels \"a\" \"b\" 2.5r true)");
    // A colon after the label is accepted and dropped.
    row("label with colon", C, QStringLiteral("7:"), "(labels 7)");
    row("default sonst", C, QStringLiteral("sonst"), "(default)");
    row("default andernfalls", C, QStringLiteral("Andernfalls"), "(default)");
    row("default english", C, QStringLiteral("default"), "(default)");
    row("default else", C, QStringLiteral("else:"), "(default)");
}

void TestParser::readsEachKindsText() {
    QFETCH(NodeKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, reading);
    const ElementSyntax s = Parser::ParseElement(kind, text);
    // The description looks at the error just when there is one, because a good reading has none
    // to take a message from.
    QVERIFY2(!s.error, qPrintable(s.error ? s.error->message : QString()));
    QCOMPARE(Describe(s), reading);
}

void TestParser::proseAndBracketsAreFoundWithTheirColumn_data() {
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("message");
    const auto S = NodeKind::Statement;
    // The reading is "prose" or "bracket" with line and column, both counted from 0, and the
    // column starts anew on each line.
    auto row = [](const char* name, NodeKind k, const QString& text, const char* reading,
                  const char* message) {
        QTest::newRow(name) << k << text << QString::fromUtf8(reading)
                            << QString::fromUtf8(message);
    };
    // The column is where reading had to stop, here the second word at 7, while the message quotes
    // the whole statement.
    row("prose", S, QStringLiteral("Kaffee kochen"), "prose@0:7",
        "Nicht verstanden: »Kaffee kochen«");
    row("default statement text", S, QStringLiteral("Anweisung"), "prose@0:9", "»Anweisung«");
    row("prose on second line", S, QStringLiteral("x := 1\r\nWasser holen"), "prose@1:7",
        "»Wasser holen«");
    // The expression itself is fine; the error lies at its end, column 5, where an assignment
    // would have had to follow.
    row("a value is no statement", S, QStringLiteral("x + 1"), "prose@0:5", "");
    row("no target", S, QStringLiteral("1 := x"), "prose@0:0", "links von");
    row("unknown character", S, QStringLiteral("x := 1 # 2"), "prose@0:7", "»#«");
    row("name after a digit", S, QStringLiteral("x := 2a"), "prose@0:5", "»2a«");
    row("reserved word as name", S, QStringLiteral("und := 1"), "prose@0:0", "");
    // The number exceeds the signed 64-bit range and is refused while reading, not when it is
    // used.
    row("number too big", S, QStringLiteral("x := 99999999999999999999"), "prose@0:5", "zu groß");
    // An unclosed bracket is reported where it opens, at column 5, and not at the end of the line.
    row("open parenthesis", S, QStringLiteral("x := (1 + 2"), "bracket@0:5",
        "»(« wird nicht geschlossen");
    row("closing without opening", S, QStringLiteral("x := 1 + 2)"), "bracket@0:10", "»)«");
    // The square bracket at column 9 meets the round one still open, so the message names both.
    row("crossed brackets", S, QStringLiteral("x := a[(1])"), "bracket@0:9",
        "»]« schließt nicht »(«");
    // A bracket must close on its own line; the one at the start of the next line does not count.
    row("bracket open at line end", S, QStringLiteral("x := f(1\r\n)"), "bracket@0:6", "");
    row("open quote", S, QStringLiteral("Ausgabe \"Hallo"), "bracket@0:8", "nicht mit");
    // The column is that of the function's name, not of the extra value.
    row("builtin takes one value", S, QStringLiteral("x := abs(1, 2)"), "prose@0:5", "genau einen");
    row("subroutine is a call", NodeKind::Subroutine, QStringLiteral("x := 1"), "prose@0:0",
        "Aufruf");
    row("subroutine one call only", NodeKind::Subroutine, QStringLiteral("f()\r\ng()"), "prose@1:0",
        "");
    // With step 0 the loop would not move on. The column counts characters, so the umlaut in the
    // first word counts once and the step is at 25.
    row("step zero", NodeKind::WhileLoop, QString::fromUtf8("für i := 1 bis 3 Schritt 0"),
        "prose@0:25", "ungleich 0");
    // The step must be written as a number, so even a variable is refused.
    row("step not constant", NodeKind::WhileLoop, QString::fromUtf8("für i := 1 bis 3 Schritt n"),
        "prose@0:25", "");
    // The error is at column 10, just past the text, where the missing word was expected.
    row("counting without bis", NodeKind::WhileLoop, QString::fromUtf8("für i := 1"), "prose@0:10",
        "»bis«");
    row("while prose", NodeKind::WhileLoop, QStringLiteral("solange Kaffee da ist"), "prose@0:15",
        "");
    row("branch prose", NodeKind::TwoWayBranch, QStringLiteral("Ist es warm?"), "prose@0:4", "");
    row("empty condition", NodeKind::TwoWayBranch, QString(), "prose@0:0", "");
    row("label not constant", NodeKind::CaseBranch, QStringLiteral("x"), "prose@0:0", "Konstanten");
}

void TestParser::proseAndBracketsAreFoundWithTheirColumn() {
    QFETCH(NodeKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, reading);
    QFETCH(QString, message);
    const ElementSyntax s = Parser::ParseElement(kind, text);
    // Comparing the reading first also protects the next line: if there were no error, the test
    // would end here before the message is touched.
    QCOMPARE(Describe(s), reading);
    // An empty expected message is contained in every text, so those rows check the place alone.
    QVERIFY2(s.error->message.contains(message), qPrintable(s.error->message));
}

void TestParser::readsTheTitle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");
    QTest::newRow("name") << QStringLiteral("Procedure") << QStringLiteral("Procedure");
    QTest::newRow("parameters") << QStringLiteral("fakultät(n)") << QStringLiteral("(fakultät n)");
    QTest::newRow("two parameters") << QStringLiteral("ggT(a, b)") << QStringLiteral("(ggT a b)");
    // An empty list of parameters reads the same as none, so the brackets leave no trace.
    QTest::newRow("empty list") << QStringLiteral("start()") << QStringLiteral("start");
    QTest::newRow("prose title") << QStringLiteral("Mein Programm") << QStringLiteral("prose@0:5");
    // The second use of the name is at fault, so the column is 5 and not 2.
    QTest::newRow("parameter twice") << QStringLiteral("f(a, a)") << QStringLiteral("prose@0:5");
    QTest::newRow("parameter no name") << QStringLiteral("f(1)") << QStringLiteral("prose@0:2");
}

void TestParser::readsTheTitle() {
    QFETCH(QString, text);
    QFETCH(QString, reading);
    QCOMPARE(Describe(Parser::ParseTitle(text)), reading);
}

void TestParser::longTextOfTheFileLimitIsRead() {
    // 255 bytes of code page 1252: the longest text a file holds, with umlauts and the euro sign.
    QString text = QString::fromUtf8("Ausgabe \"äöü€");
    while (text.size() < 254) text += QLatin1Char('x');
    text += QLatin1Char('"');
    DiagramNode node(NodeKind::Statement);
    node.SetText(text);
    QCOMPARE(node.text.size(), 255);
    SyntaxCache cache;
    auto s = cache.Of(node);
    QVERIFY(!s->error);
    // Of the 255 characters, 8 belong to the word and its blank and 2 to the quotes, which leaves
    // 245 for the text.
    QCOMPARE(s->statements.at(0).values.at(0)->text.size(), 245);
    QVERIFY(s->statements.at(0).values.at(0)->text.startsWith(QString::fromUtf8("äöü€x")));
}

void TestParser::cacheReadsATextOnceAndAChangedTextAnew() {
    SyntaxCache cache;
    DiagramNode node(NodeKind::Statement);
    node.SetText(QStringLiteral("x := 1"));
    // Held until the end of the test, so that a later reading cannot reuse its address and make
    // the comparison of pointers meaningless.
    auto first = cache.Of(node);
    QCOMPARE(cache.Of(node).get(), first.get());
    // The same bytes read as another kind are another reading.
    auto asBranch = cache.Of(NodeKind::TwoWayBranch, node.text);
    QVERIFY(asBranch.get() != first.get());
    // An assignment is no condition. The error is part of the reading that comes back, so a caller
    // has to check it.
    QVERIFY(asBranch->error);
    node.SetText(QStringLiteral("x := 2"));
    // Nobody tells the cache of the change; the new text alone must lead to a new reading.
    auto second = cache.Of(node);
    QVERIFY(second.get() != first.get());
    QCOMPARE(Describe(*second), QStringLiteral("(:= x 2)"));
}

void TestParser::namesAndReservedWords() {
    QVERIFY(Parser::IsName(QString::fromUtf8("Größe")));
    QVERIFY(Parser::IsName(QStringLiteral("_a1")));
    QVERIFY(!Parser::IsName(QStringLiteral("1a")));
    QVERIFY(!Parser::IsName(QStringLiteral("a-b")));
    // A word that is an operator cannot be a name, in whatever case it is written.
    QVERIFY(!Parser::IsName(QStringLiteral("MOD")));
    QVERIFY(Parser::IsReservedWord(QStringLiteral("Wahr")));
    // The word has a meaning inside a counting loop, but it is not reserved.
    QVERIFY(!Parser::IsReservedWord(QStringLiteral("bis")));
}

// Runs without a window system. The moc output must follow, since the class with Q_OBJECT is
// declared in this source file.
QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
