/*
 * Builds small diagrams in memory, exports them to source code and compares the output and the
 * messages with expected pieces of text. Generate() asks for one language, either strictly or as a
 * skeleton, and Findings() flattens the refusal messages so that a failing check can print them.
 * The slots ending in _data fill the rows that the slot of the same name fetches. One test stays
 * outside this scheme: it hands two diagrams over together, because its finding arises between a
 * caller and the routine it calls.
 */
#include <QTest>

#include "codegen/codegenerator.h"
#include "samplediagrams.h"

using namespace kp;
using namespace kp::samples;
using codegen::CodeLanguage;

// Lets the enum travel through a QVariant, which the language column and QFETCH rely on. The macro
// has to stand outside any namespace and before the first use of the column.
Q_DECLARE_METATYPE(kp::codegen::CodeLanguage)

namespace {

codegen::CodeResult Generate(const DiagramTree& d, CodeLanguage l, bool skeleton = false) {
    codegen::CodeRequest request;
    request.language = l;
    request.skeleton = skeleton;
    return codegen::GenerateCode({&d}, request);
}

// Joins the messages with line breaks, so a result without findings gives an empty string and two
// findings differ from one in an exact comparison.
QString Findings(const codegen::CodeResult& r) {
    QStringList out;
    for (const auto& f : r.findings) out << f.Describe();
    return out.join(QLatin1Char('\n'));
}

}  // namespace

/// What the generators refuse, what a skeleton makes of it, and how names, keywords and
/// structure come out in each language.
class TestCodeGenerator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findingsRefuseWithTheChecksMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("prose") << QString::fromUtf8("Kaffee kochen")
                               << QString::fromUtf8("Kaffee kochen");
        // The expected piece is the position of the element rather than the fault: the text
        // becomes the sole statement of the diagram, hence "Anweisung 1".
        QTest::newRow("unbalanced bracket")
            << QString::fromUtf8("x := (1 + 2") << QString::fromUtf8("Anweisung 1");
        QTest::newRow("routine not found")
            << QString::fromUtf8("gibtsnicht(1)") << QString::fromUtf8("gibtsnicht");
        QTest::newRow("read before assignment")
            << QString::fromUtf8("Ausgabe y") << QString::fromUtf8("y");
        QTest::newRow("two kinds")
            << QString::fromUtf8("x := 1\r\nx := \"eins\"\r\nAusgabe x") << QString::fromUtf8("x");
    }
    void findingsRefuseWithTheChecksMessages() {
        QFETCH(QString, text);
        QFETCH(QString, said);
        DiagramTree d = Diagram("Fehler", Block());
        d.block.push_back(MakeNode(NodeKind::Statement, text));
        for (CodeLanguage l : {CodeLanguage::Python, CodeLanguage::C, CodeLanguage::Pascal}) {
            const codegen::CodeResult strict = Generate(d, l);
            QVERIFY(!strict.ok);
            QVERIFY(strict.code.isEmpty());
            QVERIFY2(Findings(strict).contains(said), qPrintable(Findings(strict)));
            // The same text that was refused a moment ago must pass as a skeleton, in the same
            // language.
            const codegen::CodeResult skeleton = Generate(d, l, true);
            QVERIFY2(skeleton.ok, qPrintable(Findings(skeleton)));
            // Looks for the first line of the text alone, since a text of several lines is spread
            // over the program. For "two kinds" the CRLF pairs become LF and the piece looked for
            // is "x := 1".
            QVERIFY(
                skeleton.code.contains(QString(text)
                                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                           .split(QLatin1Char('\n'))
                                           .first()));
        }
        // LaTeX draws any diagram.
        QVERIFY(Generate(d, CodeLanguage::Latex).ok);
    }

    void findingsOfTheExportNameTheElementAsTheCheckDoes() {
        // A parameter given a number here and a text there: only the export minds it.
        std::vector<DiagramTree> d;
        // The call f(1) stands in the yes branch and f("a") in the no branch. The second call is
        // still "Unterprogramm 1" in the message, so the numbers start again in each branch.
        d.push_back(Diagram("Haupt", Block(Repeat("bis wahr", Block(If("wahr", Block(Sub("f(1)")),
                                                                     Block(Sub("f(\"a\")"))))))));
        d.push_back(Diagram("f(x)", Block(S("Ausgabe x"))));
        codegen::CodeRequest request;
        request.language = CodeLanguage::Java;
        // The pointers are taken after the last push_back, because a growing vector would move the
        // diagrams and leave them dangling.
        const codegen::CodeResult r = codegen::GenerateCode({&d[0], &d[1]}, request);
        QVERIFY(!r.ok);
        // Compares the whole text, so a second finding would fail the test as well.
        QCOMPARE(Findings(r),
                 QString::fromUtf8("Schleife mit Endabfrage 1 › Verzweigung 1 › Nein-Zweig › "
                                   "Unterprogramm 1 »f(\"a\")«: Der Parameter x von f bekommt "
                                   "zwei Arten von Werten"));
    }

    void structureAndNamesInEachLanguage_data() {
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<QStringList>("shown");
        auto row = [](const char* name, CodeLanguage l, std::initializer_list<const char*> lines) {
            QStringList s;
            for (const char* line : lines) s << QString::fromUtf8(line);
            QTest::newRow(name) << l << s;
        };
        // The end of range() is exclusive, so "1 bis class" needs class_ + 1. Python has no loop
        // with its test at the end, so the repeat loop becomes "while True:" with an exit on "not
        // (i < 2)". Empty bodies need "pass".
        row("python", CodeLanguage::Python,
            {"class_ = 3", "for i in range(1, class_ + 1):", "while True:", "if not (i < 2):",
             "match größe:", "case 3 | 4:", "case _:", "pass", "div(class_, 2)",
             "Aus dem Struktogramm „Größen“ erzeugt."});
        // The case turns into comparisons joined by ||, as a traditional Java switch does not take
        // a long.
        row("java", CodeLanguage::Java,
            {"public class Programm {", "long class_ = 0;", "for (i = 1; i <= class_; i++) {",
             "} while (i < 2);", "if (größe == 3 || größe == 4) {", "class_ / 2"});
        // `class` is no keyword of C.
        row("c", CodeLanguage::C,
            {"long long class = 0;", "for (i = 1; i <= class; i++) {", "} while (i < 2);",
             "switch (größe) {", "case 3:", "case 4: {", "default: {", "printf(\"%lld\\n\", class / 2);"});
        row("cpp", CodeLanguage::Cpp,
            {"long long class_ = 0;", "switch (größe) {", "std::cout << "});
        row("csharp", CodeLanguage::CSharp, {"long class_ = 0;", "switch (größe) {", "case 4: {"});
        // Here the umlauts are spelled out, größe as groesse. The loop "solange i < 2" runs while
        // its condition holds but Pascal's "until" stops when it does, hence the "not".
        row("pascal", CodeLanguage::Pascal,
            {"program Programm;", "class_: Int64 = 0;", "groesse: Int64 = 0;",
             "for i := 1 to class_ do", "repeat", "until not (i < 2);", "case groesse of",
             "3, 4:", "else", "begin", "end;", "class_ div 2"});
        // Division in JavaScript keeps the fraction: 3 / 2 is 1.5, and Math.trunc makes it the 1
        // that "class div 2" means.
        row("javascript", CodeLanguage::JavaScript,
            {"let class_ = 0;", "for (i = 1; i <= class_; i++) {", "} while (i < 2);",
             "switch (größe) {", "Math.trunc(class_ / 2)"});
    }
    void structureAndNamesInEachLanguage() {
        QFETCH(CodeLanguage, language);
        QFETCH(QStringList, shown);
        // One diagram for the rows of all languages: a keyword and an umlaut as names, a counting
        // loop and an If with empty bodies, a repeat loop, and a case with two values in one
        // label.
        DiagramTree d = Diagram(
            "Größen", Block(S("class := 3\ngröße := 4"), While("für i := 1 bis class", Block()),
                            Repeat("solange i < 2", Block(S("i := i + 1"))),
                            Case("größe", Branch("3, 4", Block()),
                                 Branch("sonst", Block(S("Ausgabe class div 2")))),
                            If("i > 100", Block())));
        const codegen::CodeResult r = Generate(d, language);
        QVERIFY2(r.ok, qPrintable(Findings(r)));
        // Looks for pieces anywhere in the program, so their order and indentation are not checked
        // here.
        for (const QString& s : shown)
            QVERIFY2(r.code.contains(s), qPrintable(s + QStringLiteral(" in\n") + r.code));
        for (const char* never : {"???", "TODO", "FIXME"})
            QVERIFY(!r.code.contains(QLatin1String(never)));
    }
};

QTEST_GUILESS_MAIN(TestCodeGenerator)
#include "tst_codegenerator.moc"
