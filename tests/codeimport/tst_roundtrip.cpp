/*
 * Checks that a program imported from source and exported to the same language still prints what
 * its diagrams print. Each data row names a language, a source file and the input to feed it. The
 * test first runs the imported diagrams to get the expected output, then imports the file again,
 * generates code from all its diagrams, and has the harness build and run that code. The row
 * passes when generating, building and running succeed and both outputs are equal.
 */
#include "codegen/exportharness.h"
#include "codeimport/teachingprograms.h"

using namespace kp;

// Lets the enum travel through the test table, whose cells are stored by meta type; addColumn and
// QFETCH need it.
Q_DECLARE_METATYPE(kp::SourceLanguage)

namespace {

// Has no default case, so a compiler that warns about switches can point out a language added to
// SourceLanguage but not here. The return after the switch serves only values outside the
// enumerators.
codegen::CodeLanguage CodeLanguageOf(SourceLanguage l) {
    switch (l) {
        case SourceLanguage::Python:
            return codegen::CodeLanguage::Python;
        case SourceLanguage::Java:
            return codegen::CodeLanguage::Java;
        case SourceLanguage::C:
            return codegen::CodeLanguage::C;
        case SourceLanguage::Cpp:
            return codegen::CodeLanguage::Cpp;
        case SourceLanguage::CSharp:
            return codegen::CodeLanguage::CSharp;
        case SourceLanguage::JavaScript:
            return codegen::CodeLanguage::JavaScript;
    }
    return codegen::CodeLanguage::Python;
}

}  // namespace

/// A source imported and exported to its own language again runs as the diagrams do (and so as
/// the source does, which the teaching program tests show).
class TestRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Crosses six languages with six programs into 36 rows, named like "python summe".
    void sourceBackToItsLanguage_data() {
        QTest::addColumn<SourceLanguage>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("input");
        const struct {
            SourceLanguage language;
            const char* folder;
            const char* extension;
        } languages[] = {
            {SourceLanguage::Python, "python", "py"},
            {SourceLanguage::Java, "java", "java"},
            {SourceLanguage::C, "c", "c"},
            {SourceLanguage::Cpp, "cpp", "cpp"},
            {SourceLanguage::CSharp, "csharp", "cs"},
            {SourceLanguage::JavaScript, "javascript", "js"},
        };
        const struct {
            const char* program;
            const char* input;
        } runs[] = {{"summe", "5"}, {"ggt", "12\n18"}, {"fakultaet", "6"},
                    {"noten", "3"}, {"fib", "10"},     {"mix", "5"}};
        for (const auto& l : languages) {
            const QDir dir(QFileInfo(QFINDTESTDATA(QStringLiteral("programs/") +
                                                   QString::fromLatin1(l.folder)))
                               .absoluteFilePath());
            for (const auto& r : runs) {
                QString name = QString::fromLatin1(r.program);
                // The Java sources are named after their class, so "summe" is looked up as
                // Summe.java. The test takes the program name from the file name, so the capital
                // reaches the generated code too.
                if (l.language == SourceLanguage::Java) name[0] = name[0].toUpper();
                QTest::addRow("%s %s", l.folder, r.program)
                    << l.language << dir.filePath(name + u'.' + QString::fromLatin1(l.extension))
                    << QString::fromLatin1(r.input);
            }
        }
    }
    void sourceBackToItsLanguage() {
        QFETCH(SourceLanguage, language);
        QFETCH(QString, file);
        QFETCH(QString, input);
        const QString expected = test::TeachingPrograms::RunImported(language, file, input);
        // A check that fails inside RunImported leaves only that function, so this test has to
        // stop by itself.
        if (QTest::currentTestFailed()) return;
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString name = QFileInfo(file).completeBaseName();
        const ImportResult imported = ImportCode(f.readAll(), language, name);
        // Holds pointers into imported.diagrams, so imported must stay alive and unchanged until
        // GenerateCode has returned.
        std::vector<const DiagramTree*> diagrams;
        for (const ImportedDiagram& d : imported.diagrams) diagrams.push_back(&d.diagram);
        codegen::CodeRequest request;
        request.language = CodeLanguageOf(language);
        request.programName = name;
        const codegen::CodeResult code = codegen::GenerateCode(diagrams, request);
        QStringList findings;
        for (const auto& finding : code.findings) findings << finding.Describe();
        // The input gets a closing line end here, so "12\n18" is fed as two complete lines.
        std::vector<harness::Program> programs{
            {name, code.code, input + u'\n', expected, {}, {}, false}};
        // BuildAndRun writes its results into the entries of programs. When generating failed
        // nothing is built, and the findings in the message below tell why.
        if (code.ok) harness::BuildAndRun(CodeLanguageOf(language), programs);
        const harness::Program& p = programs.front();
        const bool same = code.ok && p.ok && p.printed == expected;
        QVERIFY2(same,
                 qPrintable(findings.join(QStringLiteral("; ")) + p.built + QStringLiteral("\n") +
                            p.printed + QStringLiteral("\n(expected) ") + expected));
    }
};

// The Q_OBJECT class stands in a .cpp file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
