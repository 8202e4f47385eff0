/*
 * Tests the two steps that turn pasted text into diagram nodes: guessing its language and
 * importing it in a given language. GuessLanguage reports through its return value whether it
 * could decide and hands the language back through a pointer. ImportSnippet returns nodes,
 * warnings and an optional error together; the tests compare the nodes as an indented text
 * outline.
 */
#include <QTest>

#include "codeimport/diagramoutline.h"
#include "codeimport/snippetimport.h"

using namespace kp;

// Needed for the SourceLanguage columns of both test tables.
Q_DECLARE_METATYPE(kp::SourceLanguage)

/// Pieces of code as the clipboard brings them: their language guessed, statements alone read
/// as a routine's body.
class TestSnippetImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guessesTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("known");
        QTest::addColumn<SourceLanguage>("language");
        using L = SourceLanguage;
        QTest::newRow("python") << QStringLiteral("for i in range(3):\n    print(i)\n") << true
                                << L::Python;
        QTest::newRow("python def")
            << QStringLiteral("def f(x):\n    return x\n") << true << L::Python;
        QTest::newRow("c") << QStringLiteral("#include <stdio.h>\nint main() { printf(\"x\"); }\n")
                           << true << L::C;
        // The include and printf also occur in C, but std::cout has to outweigh them.
        QTest::newRow("c++ over c")
            << QStringLiteral("#include <stdio.h>\nstd::cout << x;\nprintf(\"\");\n") << true
            << L::Cpp;
        QTest::newRow("java") << QStringLiteral("System.out.println(x);\n") << true << L::Java;
        QTest::newRow("c#") << QStringLiteral("Console.WriteLine(x);\n") << true << L::CSharp;
        QTest::newRow("javascript")
            << QStringLiteral("let x = 1;\nconsole.log(x);\n") << true << L::JavaScript;
        // With known false the language column is only a filler; the test does not compare it.
        QTest::newRow("too little") << QStringLiteral("x = 1;\n") << false << L::Python;
        // Marks of two languages, Java and C#, must leave the guess undecided instead of letting
        // one win.
        QTest::newRow("two at once")
            << QStringLiteral("System.out.println(x);\nConsole.WriteLine(x);\n") << false
            << L::Python;
    }
    void guessesTheLanguage() {
        QFETCH(QString, code);
        QFETCH(bool, known);
        QFETCH(SourceLanguage, language);
        SourceLanguage guessed = SourceLanguage::Python;
        QCOMPARE(GuessLanguage(code, &guessed), known);
        // The guess counts only when GuessLanguage said it had one.
        if (known) QCOMPARE(guessed, language);
    }

    void readsStatementsAlone_data() {
        QTest::addColumn<SourceLanguage>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("outline");
        using L = SourceLanguage;
        // In the outline A stands for a statement and W for a loop, with two spaces of indent per
        // level. The row also shows the rewriting: s++ comes out as s := s + 1.
        QTest::newRow("c statements")
            << L::C << QStringLiteral("int s = 0;\nwhile (s < 3) s++;\n")
            << QStringLiteral("A s := 0\nW solange s < 3\n  A s := s + 1");
        QTest::newRow("c# statements")
            << L::CSharp << QStringLiteral("foreach (int z in a) Console.WriteLine(z);\n")
            << QStringLiteral("W für jedes z in a\n  A Ausgabe z");
        // Neither the class nor the head of main leaves a trace in the nodes, only the statement
        // inside.
        QTest::newRow("a whole java program: its main")
            << L::Java
            << QStringLiteral(
                   "class A { public static void main(String[] a) { System.out.println(1); } }\n")
            << QStringLiteral("A Ausgabe 1");
        QTest::newRow("a routine alone: its body")
            << L::JavaScript << QStringLiteral("function f(a) { return a + 1; }\n")
            << QStringLiteral("A zurück a + 1");
    }
    void readsStatementsAlone() {
        QFETCH(SourceLanguage, language);
        QFETCH(QString, code);
        QFETCH(QString, outline);
        const SnippetResult r = ImportSnippet(code, language);
        QVERIFY(!r.error);
        // front() must not be called on an empty list, so the message falls back to an empty
        // string.
        QVERIFY2(r.warnings.empty(),
                 qPrintable(r.warnings.empty() ? QString() : r.warnings.front().ToString()));
        QStringList lines;
        test::OutlineInto(r.nodes, 0, lines);
        QCOMPARE(lines.join(u'\n'), outline);
    }

    // Lines count from 1, and the unclosed parenthesis stands on the second. The valid first
    // statement is dropped as well: an error leaves no nodes.
    void errorsKeepTheirLines() {
        const SnippetResult r =
            ImportSnippet(QStringLiteral("int x = 1;\nwhile (x { }\n"), SourceLanguage::C);
        QVERIFY(r.error);
        QCOMPARE(r.error->line, 2);
        QVERIFY(r.nodes.empty());
    }
};

QTEST_GUILESS_MAIN(TestSnippetImport)
#include "tst_snippetimport.moc"
