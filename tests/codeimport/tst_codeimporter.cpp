/*
 * Feeds short programs in Python, Java, C, C++, C# and JavaScript to ImportCode and checks the
 * diagrams, warnings and errors that come back. The table rows pair a source with the expected
 * outline and the lines of its warnings, and mapsConstructs runs them. A second table pairs broken
 * sources with the place of the reported error. The remaining slots build their input by hand for
 * what a single outline does not show: text limits, deep nesting, the split into main code and
 * routines, the names of export helpers, and the suggested width. The slots share no state.
 */
#include <QTest>

#include "codeimport/codeimporter.h"
#include "codeimport/diagramoutline.h"
#include "codeimport/diagramwidth.h"

using namespace kp;

// The test columns carry their values in a QVariant, so the enum has to be known as a metatype for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(kp::SourceLanguage)

namespace {

using L = SourceLanguage;

// One argument per outline line, joined without a newline at the end. The literals are read as
// UTF-8 because the expected texts hold umlauts, as in "für" and "länge".
QString Lines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out.join(u'\n');
}

/// Every diagram of the result in outline, the main one first.
QString Outlines(const ImportResult& r) {
    QStringList out;
    // The diagrams are joined in the order of the result, so comparing the whole text also checks
    // the order of the routines.
    for (const ImportedDiagram& d : r.diagrams) out << test::Outline(d.diagram);
    return out.join(u'\n');
}

// Used for the failure message only; the comparison itself goes by the line numbers of the
// warnings.
QString Warnings(const ImportResult& r) {
    QStringList out;
    for (const ImportMessage& m : r.warnings) out << m.ToString();
    return out.join(u'\n');
}

}  // namespace

/// The mapping of each language's constructs to diagram elements, the warnings for what has
/// no counterpart, syntax errors, and the limits of the file format.
class TestCodeImporter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the table slot of the same name plus _data and runs it once per
    // row. Renaming one without the other separates the test from its rows.
    void mapsConstructs_data();
    void mapsConstructs();
    void syntaxErrorsNameLineAndColumn_data();
    void syntaxErrorsNameLineAndColumn();
    void textsFitTheFile();
    void deepNestingStaysText();
    void routinesAndMainCode();
    void helperNamesAreTheExportsOnlyInItsPrograms();
    void widthFitsTheTexts();
};

// In the expected outlines "# " opens a diagram, a capital letter gives the kind of an element,
// and two more blanks of indentation mean one level deeper. An empty N column is still listed.
void TestCodeImporter::mapsConstructs_data() {
    // Each row must stream its values in this order and with exactly these types, which is why the
    // rows spell out QByteArray and QList<int> even for an empty list.
    QTest::addColumn<SourceLanguage>("language");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("outline");
    // The lines of the warnings expected, in order; each warning names its line.
    QTest::addColumn<QList<int>>("warningLines");

    // A compound right-hand side needs brackets once the operator is written out: x *= a + b
    // without them would read x * a + b. The single value in i += 2 gets none.
    QTest::newRow("python augmented and bracketed")
        << L::Python << QByteArray("i += 2\nx *= a + b\ny -= 1 - z\n")
        << Lines({"# main", "A i := i + 2", "A x := x * (a + b)", "A y := y - (1 - z)"})
        << QList<int>{};
    // The middle operand is written twice, since the chain becomes two comparisons joined by
    // "und".
    QTest::newRow("python comparison chain")
        << L::Python << QByteArray("if 0 < x < 10:\n    f(x)\n")
        << Lines({"# main", "I 0 < x und x < 10", "J", "  U f(x)", "N"}) << QList<int>{};
    // Python leaves the end value out, the diagram's loop includes it. Counting up, n becomes n -
    // 1 and m + 1 shrinks to m; range(10, 0, -2) yields 10, 8, 6, 4, 2 and stops before 0, so the
    // bound is 0 + 1 = 1.
    QTest::newRow("python ranges")
        << L::Python
        << QByteArray(
               "for i in range(n):\n    print(i)\nfor j in range(10, 0, -2):\n    print(j)\nfor k "
               "in range(2, m + 1):\n    print(k)\n")
        << Lines({"# main", "W für i := 0 bis n - 1", "  A Ausgabe i",
                  "W für j := 10 bis 1 Schritt -2", "  A Ausgabe j", "W für k := 2 bis m",
                  "  A Ausgabe k"})
        << QList<int>{};
    // Assigning i in the body does not change which value Python's range delivers next, so this is
    // no plain counting loop. It stays source text in one element, its line breaks shown as \n in
    // the outline, with a warning on the line of the loop.
    QTest::newRow("python range variable set in the body is a for-each")
        << L::Python << QByteArray("for i in range(3):\n    i = 5\n")
        << Lines({"# main", "A for i in range(3):\\ni = 5"}) << QList<int>{1};
    // The else part runs only if the loop ends without break. The statement is kept whole as text,
    // with one warning for all of it.
    QTest::newRow("python for with else")
        << L::Python << QByteArray("for x in a:\n    f(x)\nelse:\n    g()\n")
        << Lines({"# main", "A for x in a:\\nf(x)\\nelse:\\ng()"}) << QList<int>{1};
    // The break sits in the middle of the body, so it cannot become the loop's end condition. It
    // stays as text inside the branch and is reported on its own line, 3, not on that of the loop.
    QTest::newRow("python while True without a final break")
        << L::Python << QByteArray("while True:\n    if x > 3:\n        break\n    x = x + 1\n")
        << Lines({"# main", "W solange wahr", "  I x > 3", "  J", "    A break", "  N",
                  "  A x := x + 1"})
        << QList<int>{3};
    // Each elif is a branch of its own inside the N column of the one before, so the second
    // condition and its columns stand one level deeper.
    QTest::newRow("python elif chain in the N column")
        << L::Python << QByteArray("if a:\n    x = 1\nelif b:\n    x = 2\nelse:\n    x = 3\n")
        << Lines({"# main", "I a", "J", "  A x := 1", "N", "  I b", "  J", "    A x := 2", "  N",
                  "    A x := 3"})
        << QList<int>{};
    // The prompt goes before the variable in the same input element. In Python "not" binds weaker
    // than "==", so not a == b negates the comparison and needs no brackets.
    QTest::newRow("python input with a prompt, division")
        << L::Python
        << QByteArray("name = input(\"Name: \")\nq = a // b\nr = a / b\nok = not a == b\n")
        << Lines({"# main", "A Eingabe \"Name: \", name", "A q := a div b", "A r := a / b",
                  "A ok := nicht a = b"})
        << QList<int>{};
    QTest::newRow("python print with sep and end")
        << L::Python << QByteArray("print(a, b, sep=\"-\")\nprint(\"x\", end=\"\")\nprint()\n")
        << Lines({"# main", "A Ausgabe a, \"-\", b", "A Ausgabe \"x\"", "A Ausgabe \"\""})
        << QList<int>{2};
    // All three keep their source wording and are reported. Only the assignment to the single name
    // f gets ":="; the tuple assignment keeps its "=".
    QTest::newRow("python lambda, tuple assignment, method call")
        << L::Python << QByteArray("f = lambda y: y\na, b = b, a\nzahlen.append(3)\n")
        << Lines({"# main", "A f := lambda y: y", "A a, b = b, a", "A zahlen.append(3)"})
        << QList<int>{1, 2, 3};
    // The declared types decide about "/": k is an int, so k / 2 becomes div, while d is a double
    // and keeps the slash. A declaration without a value, int x, leaves no element.
    QTest::newRow("java declarations, steps, division by kind")
        << L::Java
        << QByteArray(
               "class A { public static void main(String[] a) {\n int x;\n double d = 7;\n int k = "
               "7;\n"
               " x = k / 2;\n d = d / 2;\n k--;\n ++k;\n} }\n")
        << Lines({"# main", "A d := 7", "A k := 7", "A x := k div 2", "A d := d / 2",
                  "A k := k - 1", "A k := k + 1"})
        << QList<int>{};
    QTest::newRow("java unknown division kind")
        << L::Java
        << QByteArray("class A { public static void main(String[] a) {\n var q = f() / 2;\n} }\n")
        << Lines({"# main", "A q := f() / 2"}) << QList<int>{2};
    // Case 1 has no break, so Java would run on into g(). The diagram shows only f() under case 1
    // and the warning names the line of that case, 3. The break of case 2 just ends its branch and
    // leaves no element, and the arrow form does not fall through, so it brings no warning.
    QTest::newRow("java switch falling through, rule switch")
        << L::Java
        << QByteArray(
               "class A { public static void main(String[] a) {\n switch (n) {\n case 1:\n  f();\n "
               "case 2:\n  g();\n  break;\n }\n"
               " switch (n) { case 1 -> f(); default -> g(); }\n} }\n")
        << Lines({"# main", "M n", "C 1", "  U f()", "C 2", "  U g()", "M n", "C 1", "  U f()",
                  "C sonst", "  U g()"})
        << QList<int>{3};
    QTest::newRow("c printf forms")
        << L::C
        << QByteArray(
               "#include <stdio.h>\nint main() {\n printf(\"%5d|%s\\n\", x, t);\n printf(\"kein "
               "Ende\");\n"
               " printf(\"100%%\\n\");\n puts(\"Hallo\");\n return 0;\n}\n")
        << Lines({"# main", "A Ausgabe x, \"|\", t", "A Ausgabe \"kein Ende\"",
                  "A Ausgabe \"100%\"", "A Ausgabe \"Hallo\""})
        << QList<int>{3, 4};
    // The step k is no constant, so the loop becomes a while loop: the start value goes before it
    // and i := i + k to the end of its body. A loop without a condition runs on "wahr". Unlike
    // return 0, return 1 is kept as an element.
    QTest::newRow("c other for loops and break, continue, goto")
        << L::C
        << QByteArray(
               "int main() {\n for (i = 0; i < n; i += k) {\n  if (i == 3) continue;\n  if (i > 5) "
               "break;\n }\n"
               " for (;;) { goto x; }\n return 1;\n}\n")
        << Lines({"# main", "A i := 0", "W solange i < n", "  I i = 3", "  J", "    A continue;",
                  "  N", "  I i > 5", "  J", "    A break;", "  N", "  A i := i + k",
                  "W solange wahr", "  A goto x;", "A zurück 1"})
        << QList<int>{3, 4, 6};
    // i >= 1 already includes the bound, so it is taken over as it stands. The brackets after
    // "nicht" must stay, because the negation covers the whole comparison.
    QTest::newRow("c counting down, condition with not and or")
        << L::C
        << QByteArray(
               "int main() {\n for (int i = n; i >= 1; i--)\n  while (!(a < b) || c && d)\n   a = "
               "a - 1;\n}\n")
        << Lines({"# main", "W für i := n bis 1 Schritt -1",
                  "  W solange nicht (a < b) oder c und d", "    A a := a - 1"})
        << QList<int>{};
    QTest::newRow("cpp streams") << L::Cpp
                                 << QByteArray(
                                        "#include <iostream>\nusing namespace std;\nint main() {\n "
                                        "cin >> a >> b;\n cout << a << \" \" << b;\n"
                                        " std::cout << \"x\" << std::endl;\n}\n")
                                 << Lines({"# main", "A Eingabe a", "A Eingabe b",
                                           "A Ausgabe a, \" \", b", "A Ausgabe \"x\""})
                                 << QList<int>{5};
    QTest::newRow("csharp formats and Write")
        << L::CSharp
        << QByteArray(
               "class P { static void Main() {\n Console.WriteLine(\"{0} + {1}\", a, b);\n "
               "Console.Write(a);\n"
               " Console.WriteLine($\"Summe {s}\");\n} }\n")
        << Lines({"# main", "A Ausgabe a, \" + \", b", "A Ausgabe a", "A Ausgabe \"Summe \", s"})
        << QList<int>{3};
    QTest::newRow("javascript equality, for-in, declarations")
        << L::JavaScript
        << QByteArray("let x;\nif (a === b && c !== d) x = 1;\nfor (const k in o) f(k);\n")
        << Lines({"# main", "I a = b und c <> d", "J", "  A x := 1", "N",
                  "A for (const k in o) f(k);"})
        << QList<int>{3};

    // What the code export writes around a diagram: its helpers, the main wrapper, the
    // declarations of every variable at the top.
    QTest::newRow("python helpers and main wrapper")
        << L::Python
        << QByteArray(
               "# A\n# Aus dem Struktogramm „A“ erzeugt.\n\n"
               "import sys\n\ndef read_integer():\n    return int(read_text())\n\n"
               "def div(a, b):\n    q = abs(a) // abs(b)\n    return q if (a < 0) == (b < 0) "
               "else -q\n\ndef main():\n    sys.stdout.reconfigure(encoding=\"utf-8\")\n"
               "    n = read_integer()\n    print(div(n, 2), \" \", mod(n, 2), "
               "real_text(n / 2), sep=\"\")\n    print(\"n = \" + str(n))\n\nmain()\n")
        << Lines({"# main", "A Eingabe n", "A Ausgabe n div 2, \" \", n mod 2, n / 2",
                  "A Ausgabe \"n = \", n"})
        << QList<int>{};
    // The conversions to text are taken off and the joined parts become separate output items.
    // equals turns into "=", its negation into "<>" and compareTo(...) < 0 into "<". The return
    // inside the branch stays, since it leaves the routine early. There is no main method, so the
    // result holds the routine alone.
    QTest::newRow("java values as texts, comparisons of texts, bare return")
        << L::Java
        << QByteArray(
               "// A\n// Aus dem Struktogramm „A“ erzeugt.\n\n"
               "class A {\n static void f(long n, String t) {\n  if (n > 3) {\n   "
               "return;\n  }\n  OUT.println(bool_text(t.equals(\"x\")) + \" \" + "
               "Long.toString(n));\n"
               "  OUT.println(bool_text(!t.equals(\"x\")) + bool_text(t.compareTo(\"a\") "
               "< 0));\n }\n}\n")
        << Lines({"# f(n, t)", "I n > 3", "J", "  A zurück", "N", "A Ausgabe t = \"x\", \" \", n",
                  "A Ausgabe t <> \"x\", t < \"a\""})
        << QList<int>{};
    // Because of a.b the join is not split into items: it stays one expression with its plus
    // signs. Long.toString is still taken off, and the line appears once in the warnings although
    // several parts are affected.
    QTest::newRow("java join with a part kept as written, reported once")
        << L::Java
        << QByteArray(
               "class A { public static void main(String[] a) {\n System.out.println(\"x\" "
               "+ Long.toString(n) + a.b);\n} }\n")
        << Lines({"# main", "A Ausgabe \"x\" + n + a.b"}) << QList<int>{2};
    // The first values of n and r are never read: n is set to 5 and r inside the loop before
    // either is used, so those declarations vanish. s := 0 must stay, because s + r reads it on
    // the first pass.
    QTest::newRow("java declarations set anew before they are read")
        << L::Java
        << QByteArray(
               "class A { public static void main(String[] a) {\n long n = 0;\n long s = "
               "0;\n long r = 0;\n n = 5;\n while (n > 0) {\n  r = n % 2;\n  s = s + "
               "r;\n  n = n - 1;\n }\n} }\n")
        << Lines({"# main", "A s := 0", "A n := 5", "W solange n > 0", "  A r := n mod 2",
                  "  A s := s + r", "  A n := n - 1"})
        << QList<int>{};
    // konstant(true) is read as the plain value "wahr". The loop can only be left through return
    // n, so the return 0 behind it is never reached and is left out.
    QTest::newRow("java endless loop and the return after it")
        << L::Java
        << QByteArray(
               "// A\n// Aus dem Struktogramm „A“ erzeugt.\n\n"
               "class A {\n static long f(long n) {\n  while (konstant(true)) {\n   n = n "
               "+ 1;\n   if (n > 9) {\n    return n;\n   }\n  }\n  return 0;\n }\n}\n")
        << Lines({"# f(n)", "W solange wahr", "  A n := n + 1", "  I n > 9", "  J",
                  "    A zurück n", "  N"})
        << QList<int>{};
    // A chain that compares one name with constants becomes a multi-way branch. Two tests joined
    // by || share one branch, labelled "2, 3". strcmp(...) == 0 counts as such a comparison for
    // texts, and without a last else there is no "sonst" branch.
    QTest::newRow("c else-if chain testing one name")
        << L::C
        << QByteArray(
               "int main(void) {\n if (x == 1) f();\n else if (x == 2 || x == 3) g();\n "
               "else h();\n if (strcmp(t, \"a\") == 0) f();\n else if (strcmp(t, \"b\") "
               "== 0) g();\n return 0;\n}\n")
        << Lines({"# main", "M x", "C 1", "  U f()", "C 2, 3", "  U g()", "C sonst", "  U h()",
                  "M t", "C \"a\"", "  U f()", "C \"b\"", "  U g()"})
        << QList<int>{};
    // Three cases that must not turn into a multi-way branch: tests of different names (x, then
    // y), the same value 1 tested twice, which would give a duplicate label, and a single test
    // with nothing after it.
    QTest::newRow("c else-if chains that stay two-way branches")
        << L::C
        << QByteArray(
               "int main(void) {\n if (x == 1) f();\n else if (y == 2) g();\n "
               "if (x == 1) f();\n else if (x == 1) g();\n if (x == 1) f();\n}\n")
        << Lines({"# main", "I x = 1", "J", "  U f()", "N", "  I y = 2", "  J", "    U g()",
                  "  N",    "I x = 1", "J", "  U f()", "N", "  I x = 1", "  J", "    U g()",
                  "  N",    "I x = 1", "J", "  U f()", "N"})
        << QList<int>{};
    QTest::newRow("cpp casts, negative labels")
        << L::Cpp
        << QByteArray(
               "int main() {\n x = static_cast<long long>(v.size());\n y = "
               "static_cast<double>(a) / b;\n z = static_cast<int>(2.5);\n if (x == -1) "
               "f();\n else if (x == 2) g();\n}\n")
        << Lines({"# main", "A x := länge(v)", "A y := a / b", "A z := static_cast<int>(2.5)",
                  "M x", "C -1", "  U f()", "C 2", "  U g()"})
        << QList<int>{4};
    // Template head, reference marks and types leave no trace in the title, which lists the bare
    // parameter names. t is already a std::string, so its cast is dropped without a warning. The
    // main diagram comes first although pick stands before it in the source.
    QTest::newRow("cpp routine template, reference result, casts to the same kind")
        << L::Cpp
        << QByteArray(
               "template <class T>\nT& pick(T& a, T& b) { return a; }\nint main() {\n "
               "std::string t = \"a\";\n bool same = static_cast<std::string>(t) == t;\n "
               "std::cout << same << std::endl;\n}\n")
        << Lines({"# main", "A t := \"a\"", "A same := t = t", "A Ausgabe same", "# pick(a, b)",
                  "A zurück a"})
        << QList<int>{};
    // (long long){x} is a compound literal holding just x, so it is read as x itself.
    QTest::newRow("c single value of a plain type")
        << L::C
        << QByteArray(
               "int main(void) {\n long long x = 3;\n printf(\"%lld\\n\", (long long){x} + "
               "1);\n}\n")
        << Lines({"# main", "A x := 3", "A Ausgabe x + 1"}) << QList<int>{};
    // The first values of a and x are dropped, as both are set before they are read, and (void) x
    // leaves nothing. int_array(2, ...) yields just its items. The counting loop becomes a
    // for-each because its body starts by fetching a.items[position] into x; position does not
    // appear in the diagram.
    QTest::newRow("c arrays of the export and the loop over their items")
        << L::C
        << QByteArray(
               "// A\n// Aus dem Struktogramm „A“ erzeugt.\n\n"
               "int main(void) {\n IntArray a = (IntArray){0, NULL};\n long long x = 0;\n"
               " (void) x;\n a = int_array(2, (long long[]){4, 5});\n for (long long "
               "position = 0; position < a.length; position++) {\n  x = "
               "a.items[position];\n  printf(\"%lld\\n\", x);\n }\n a.items[0] = "
               "text_length(text_join(\"a\", int_text(a.length)));\n return 0;\n}\n")
        << Lines({"# main", "A a := {4, 5}", "W für jedes x in a", "  A Ausgabe x",
                  "A a[0] := länge(\"a\" + länge(a))"})
        << QList<int>{};
}

void TestCodeImporter::mapsConstructs() {
    QFETCH(SourceLanguage, language);
    QFETCH(QByteArray, source);
    QFETCH(QString, outline);
    QFETCH(QList<int>, warningLines);
    const ImportResult r = ImportCode(source, language, QStringLiteral("main"));
    // The message may be built even when the check holds, so it must not reach into an empty
    // error.
    QVERIFY2(!r.error, qPrintable(r.error ? r.error->ToString() : QString()));
    QCOMPARE(Outlines(r), outline);
    QList<int> lines;
    // Order and repetition count: a line reported twice would give two entries and fail the
    // comparison.
    for (const ImportMessage& m : r.warnings) lines << m.line;
    // A failure prints the texts of the warnings, which the bare line numbers would not show.
    QVERIFY2(lines == warningLines, qPrintable(Warnings(r)));
}

void TestCodeImporter::syntaxErrorsNameLineAndColumn_data() {
    QTest::addColumn<SourceLanguage>("language");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("line");
    // Where tree-sitter's recovery places the fault: at or just before it.
    QTest::addColumn<int>("column");
    QTest::newRow("python") << L::Python << QByteArray("x = 1\ny = (2 +\n") << 2 << 1;
    QTest::newRow("java missing brace")
        << L::Java << QByteArray("class A {\n void f() {\n  x = 1;\n}\n") << 4 << 2;
    // In "  x = 1" the value 1 stands in column 7, so the error names the last character before
    // the place where the semicolon is missing.
    QTest::newRow("c missing semicolon")
        << L::C << QByteArray("int main() {\n  x = 1\n  y = 2;\n}\n") << 2 << 7;
    QTest::newRow("cpp") << L::Cpp << QByteArray("int main() { if (x { } }\n") << 1 << 14;
    // Column 25 is the blank right after int, where a name should follow.
    QTest::newRow("csharp") << L::CSharp << QByteArray("class A { void F() { int = 3; } }\n") << 1
                            << 25;
    // The second line reads "let äöü =" up to the reported sign, which is character 9. Each umlaut
    // takes two bytes in UTF-8, so counting bytes would give 12.
    QTest::newRow("javascript column in characters")
        << L::JavaScript << QByteArray("let x = 1;\nlet äöü = = 2;\n") << 2 << 9;
}

void TestCodeImporter::syntaxErrorsNameLineAndColumn() {
    QFETCH(SourceLanguage, language);
    QFETCH(QByteArray, source);
    QFETCH(int, line);
    QFETCH(int, column);
    const ImportResult r = ImportCode(source, language, QStringLiteral("main"));
    // Must come before the lines below that reach into the error; a failed check leaves the slot
    // here.
    QVERIFY(r.error);
    // An import with a syntax error returns no partial result.
    QVERIFY(r.diagrams.empty());
    QVERIFY(r.error->text.startsWith(QStringLiteral("Syntaxfehler")));
    QCOMPARE(r.error->line, line);
    QCOMPARE(r.error->column, column);
}

void TestCodeImporter::textsFitTheFile() {
    // 300 characters in one output: split into statements of at most 255 bytes, reported.
    const QByteArray longText =
        "print(\"" + QByteArray(150, 'a') + "\", \"" + QByteArray(150, 'b') + "\")\n";
    // The two texts are merged into one with the blank that print puts between them: 9 characters
    // up to the opening quote, 150, the blank, 150 and the closing quote make 311, more than one
    // statement holds.
    ImportResult r = ImportCode(longText + "print(\"→ ≤ 😀\")\n", L::Python, QStringLiteral("main"));
    QVERIFY(!r.error);
    const NodeList& block = r.diagrams.front().diagram.block;
    QCOMPARE(block.size(), size_t(3));
    for (const auto& n : block) QVERIFY(n->text.size() <= DiagramNode::MaxTextBytes);
    // Cut at the blank between the two texts.
    QCOMPARE(block[0]->Text(), QStringLiteral("Ausgabe \"") + QString(150, u'a'));
    // The blank at the cut belongs to neither piece. The pieces have 159 and 151 characters, and
    // the quotes end up in different statements.
    QCOMPARE(block[1]->Text(), QString(150, u'b') + u'"');
    // The arrow and the sign for less or equal have a spelling in plain characters; the emoji has
    // none and becomes a single question mark, although it takes two UTF-16 units.
    QCOMPARE(block[2]->Text(), QStringLiteral("Ausgabe \"-> <= ?\""));
    QCOMPARE(r.warnings.size(), size_t(2));
    QCOMPARE(r.warnings[0].line, 1);
    QVERIFY(r.warnings[0].text.contains(QStringLiteral("geteilt")));
    QCOMPARE(r.warnings[1].line, 2);
    QVERIFY(r.warnings[1].text.contains(QStringLiteral("Codepage 1252")));
}

// A walk that went 3000 levels down the syntax tree could exhaust the stack. The import has to
// come back without an error and say in its first warning that the nesting was too deep.
void TestCodeImporter::deepNestingStaysText() {
    QByteArray source = "int main() {\n";
    for (int i = 0; i < 3000; ++i) source += "if (x) {\n";
    source += "x = 1;\n";
    // The closing braces must match the opening ones exactly, or the source would be a syntax
    // error and the nesting would not be tested.
    for (int i = 0; i < 3000; ++i) source += "}\n";
    source += "}\n";
    const ImportResult r = ImportCode(source, L::C, QStringLiteral("main"));
    QVERIFY(!r.error);
    QVERIFY(!r.warnings.empty());
    QVERIFY(r.warnings.front().text.contains(QStringLiteral("verschachtelt")));
}

void TestCodeImporter::routinesAndMainCode() {
    // Routines in source order after the main diagram, titled with their parameters; the
    // scaffolding (imports, the class, the Scanner, return 0) left out.
    const ImportResult java = ImportCode(
        "import java.util.Scanner;\npublic class Rechner {\n  static int plus(int a, int b) { "
        "return a + b; }\n"
        "  public static void main(String[] args) {\n    Scanner sc = new Scanner(System.in);\n"
        "    int x = sc.nextInt();\n    System.out.println(plus(x, 1));\n  }\n  static void leer() "
        "{ return; }\n}\n",
        L::Java, QStringLiteral("Rechner"));
    // The main diagram takes its name from the last argument of ImportCode, not from the method
    // main. A bare return at the end of a routine has no effect, so leer() comes out without
    // elements.
    QCOMPARE(Outlines(java), Lines({"# Rechner", "A Eingabe x", "A Ausgabe plus(x, 1)",
                                    "# plus(a, b)", "A zurück a + b", "# leer()"}));
    QCOMPARE(java.diagrams[0].isMain, true);
    QCOMPARE(java.diagrams[1].name, QStringLiteral("plus"));
    // The line is that of the routine's definition: import on 1, the class on 2, plus on 3.
    QCOMPARE(java.diagrams[1].line, 3);
    // Only routines: no main diagram.
    const ImportResult js =
        ImportCode("function f(a) { return a * 2; }\n", L::JavaScript, QStringLiteral("f"));
    QCOMPARE(js.diagrams.size(), size_t(1));
    // The name passed in does not force a main diagram: without statements outside the routines
    // there is none.
    QCOMPARE(js.diagrams[0].isMain, false);
    // Python's guard around the main code, which only calls main(): main is the main code.
    const ImportResult py =
        ImportCode("def main():\n    print(1)\n\nif __name__ == \"__main__\":\n    main()\n",
                   L::Python, QStringLiteral("prog"));
    QCOMPARE(Outlines(py), Lines({"# prog", "A Ausgabe 1"}));
    // Main code that does more than call main() keeps main a routine.
    const ImportResult both = ImportCode("def main():\n    print(1)\n\nprint(0)\nmain()\n",
                                         L::Python, QStringLiteral("prog"));
    // print(0) belongs to the main code here, so the body of main cannot take its place. main
    // becomes a diagram of its own and its call a call element.
    QCOMPARE(Outlines(both),
             Lines({"# prog", "A Ausgabe 0", "U main()", "# main()", "A Ausgabe 1"}));
}

void TestCodeImporter::helperNamesAreTheExportsOnlyInItsPrograms() {
    // A program of its own that happens to name its routines like the export's helpers: they
    // stay routines, and a call of its `div` is not turned into the truncating operator.
    const QByteArray own =
        "def div(a, b):\n    return a / b\n\ndef read_integer():\n    return 7\n\n"
        "x = read_integer()\nprint(div(x, 2))\n";
    // Both definitions come back as diagrams, and x := read_integer() stays an assignment instead
    // of an input.
    QCOMPARE(Outlines(ImportCode(own, L::Python, QStringLiteral("prog"))),
             Lines({"# prog", "A x := read_integer()", "A Ausgabe div(x, 2)", "# div(a, b)",
                    "A zurück a / b", "# read_integer()", "A zurück 7"}));
    // The same names under the header the export writes are its helpers.
    const QByteArray exported = "# prog\n# Aus dem Struktogramm „prog“ erzeugt.\n\n" + own;
    // The same code now yields a single diagram: the two definitions disappear, read_integer()
    // becomes an input and div(x, 2) the operator.
    QCOMPARE(Outlines(ImportCode(exported, L::Python, QStringLiteral("prog"))),
             Lines({"# prog", "A Eingabe x", "A Ausgabe x div 2"}));
}

void TestCodeImporter::widthFitsTheTexts() {
    auto width = [](const QByteArray& source) {
        // The imported result is a temporary. It lives until the end of the whole expression, so
        // the diagram is still valid while SuggestedWidth reads it.
        return SuggestedWidth(
            ImportCode(source, L::Python, QStringLiteral("m")).diagrams.front().diagram);
    };
    QCOMPARE(width("x = 1\n"), int(SuggestedWidthLimits::Least));
    // 400 digits ask for far more than is allowed, so the suggestion stops at the upper limit.
    QCOMPARE(width("x = " + QByteArray(400, '1') + "\n"), int(SuggestedWidthLimits::Most));
    // A long line inside a loop: the text and the loop's bar beside it.
    const int inLoop = width("while x:\n    y = " + QByteArray(60, '2') + "\n");
    // "y := " and 60 digits make 65 characters, so the lower bound is 65 * 7 = 455. Staying below
    // the upper limit shows that the value was computed and not just cut off there.
    QVERIFY2(inLoop > 65 * 7 && inLoop < SuggestedWidthLimits::Most,
             qPrintable(QString::number(inLoop)));
    // Two columns of a branch share the width: each gets room for its text.
    const int branched = width("if x:\n    y = " + QByteArray(40, '3') + "\nelse:\n    y = 0\n");
    // The left text has 5 + 40 = 45 characters and the right one only 6. As the columns are
    // equally wide, the whole needs twice the longer one, more than 2 * 45 * 7 = 630.
    QVERIFY2(branched > 2 * 45 * 7, qPrintable(QString::number(branched)));
}

// Runs without a QGuiApplication, so nothing tested here may depend on one, the width included.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCodeImporter)
#include "tst_codeimporter.moc"
