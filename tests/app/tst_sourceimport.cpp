/*
 * Feeds small Python, C and JavaScript sources to the converter's command line inside the test
 * process and checks the exit code, the messages and the .stg files it writes. Written diagrams
 * are read back and executed by RunMode, so an import is judged by what the diagram prints and not
 * by its structure. Both entry points work on text streams, which the helpers tie to local strings
 * and flush before the strings are read. Each test that writes files has a temporary folder of its
 * own.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "app/converter.h"
#include "app/runmode.h"
#include "app/sourceimport.h"
#include "core/diagramcodec.h"

using namespace kp;

namespace {

// A failed QVERIFY leaves just this helper: the test is marked as failed but the caller goes on.
// The file is closed on return, so its content is complete before the converter opens it.
void WriteText(const QString& path, const char* text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The reader that RunMode::Run is given for its files. A null result comes with a text in error.
std::shared_ptr<const DiagramTree> ReadDiagram(const QString& path, QString& error) {
    DiagramDocument document;
    const LoadOutcome outcome = DiagramCodec::ReadFile(path, document);
    if (outcome.status != LoadOutcome::Status::Loaded) {
        error = QStringLiteral("cannot read ") + path;
        return nullptr;
    }
    // The document is local, so the caller gets a clone of its tree.
    return std::make_shared<const DiagramTree>(document.tree.Clone());
}

/// Runs a written main diagram as `kastenplaner --run` does; the routines it calls are found
/// as files beside it.
QString RunFile(const QString& path, const QString& input) {
    RunMode::Request request;
    request.files = QStringList{path};
    // The added line end makes the input one complete line.
    QString in = input + u'\n';
    QString out;
    QString errors;
    QTextStream inStream(&in);
    QTextStream outStream(&out);
    QTextStream errorStream(&errors);
    const int code = RunMode::Run(request, inStream, outStream, errorStream, ReadDiagram);
    outStream.flush();
    errorStream.flush();
    // A failed run returns the messages behind the output, so the comparison in the test shows why
    // it failed.
    return code == RunMode::Success ? out : out + errors;
}

struct Ran {
    int code;
    QString errors;
};

Ran Export(const QStringList& arguments) {
    QString errors;
    QTextStream stream(&errors);
    QString out;
    QTextStream outStream(&out);
    // The messages are copied after the flush, when what was written has surely reached the
    // string. Standard output is collected but not handed back.
    Ran ran{Converter::Main(arguments, outStream, stream), QString()};
    stream.flush();
    ran.errors = errors;
    return ran;
}

}  // namespace

/// The command line of the code import: which files it writes, that they run, and what it
/// says when it cannot.
class TestSourceImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportDirWritesOneDiagramPerRoutine() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("fib.py"));
        WriteText(source,
                  "def fib(n):\n"
                  "    if n < 2:\n"
                  "        return n\n"
                  "    return fib(n - 1) + fib(n - 2)\n"
                  "\n"
                  "n = int(input())\n"
                  "print(\"fib\", n, \"=\", fib(n))\n");
        // The folder does not exist yet; the export has to create it.
        const QString out = dir.filePath(QStringLiteral("diagramme"));
        const Ran ran = Export({QStringLiteral("--export-dir"), out, QStringLiteral("--format"),
                                QStringLiteral("stg"), source});
        QCOMPARE(ran.errors, QString());
        QCOMPARE(ran.code, 0);
        // The main diagram gives way to the routine fib, which callers find as fib.stg.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("fib.stg"), QStringLiteral("fib_haupt.stg")}));
        // The main diagram calls fib, which the run must find as fib.stg in the same folder. The
        // input 10 gives fib(10) = 55.
        QCOMPARE(RunFile(QDir(out).filePath(QStringLiteral("fib_haupt.stg")), QStringLiteral("10")),
                 QStringLiteral("fib 10 = 55\n"));
    }

    void exportWritesTheOneDiagram() {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("summe.c"));
        WriteText(source,
                  "#include <stdio.h>\n"
                  "int main(void) {\n"
                  "    int n, s = 0;\n"
                  "    scanf(\"%d\", &n);\n"
                  "    for (int i = 1; i <= n; i++) s += i;\n"
                  "    printf(\"Summe: %d\\n\", s);\n"
                  "    return 0;\n"
                  "}\n");
        const QString out = dir.filePath(QStringLiteral("summe.stg"));
        // No --format here: the ending of the target file is enough to ask for a diagram.
        const Ran ran = Export({QStringLiteral("--export"), out, source});
        QCOMPARE(ran.errors, QString());
        QCOMPARE(ran.code, 0);
        // The input 4 gives 1 + 2 + 3 + 4 = 10.
        QCOMPARE(RunFile(out, QStringLiteral("4")), QStringLiteral("Summe: 10\n"));
    }

    void failuresAreReported_data() {
        // The message is a fragment that the errors must contain. toFolder selects --export-dir
        // instead of --export.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("toFolder");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax error")
            << QStringLiteral("kaputt.py") << QByteArray("x = 1\nwhile x <\n    x = 2\n") << false
            << 1 << QStringLiteral("kaputt.py: Zeile 2, Spalte");
        // Two functions become two diagrams, and --export has room for one.
        QTest::newRow("two routines into one file")
            << QStringLiteral("zwei.js")
            << QByteArray("function a() { return 1; }\nfunction b() { return 2; }\n") << false << 1
            << QStringLiteral("enthält 2 Diagramme");
        QTest::newRow("unknown language") << QStringLiteral("text.txt") << QByteArray("x") << true
                                          << 2 << QStringLiteral("unbekannte Sprache");
        // A warning does not stop the export: the code is 0 and the file is written.
        QTest::newRow("warning with its line")
            << QStringLiteral("w.py") << QByteArray("x = 1\nx = lambda y: y\n") << false << 0
            << QStringLiteral("w.py: Zeile 2: ");
    }
    void failuresAreReported() {
        QFETCH(QString, name);
        QFETCH(QByteArray, source);
        QFETCH(bool, toFolder);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        WriteText(path, source.constData());
        const QString out = dir.filePath(QStringLiteral("out.stg"));
        // x.py is named but not created. The row still expects code 2 and the complaint about the
        // language of text.txt.
        const Ran ran =
            toFolder ? Export({QStringLiteral("--export-dir"), dir.filePath(QStringLiteral("d")),
                               QStringLiteral("--format=stg"), dir.filePath(QStringLiteral("x.py")),
                               path})
                     : Export({QStringLiteral("--export"), out, path});
        QVERIFY2(ran.errors.contains(message), qPrintable(ran.errors));
        QCOMPARE(ran.code, code);
        // A target file may exist just after success. With toFolder nothing is written under this
        // name, which fits the code 2 of that row.
        QCOMPARE(QFile::exists(out), code == 0);
    }

    void helpNamesTheCodeImport() {
        QVERIFY(Converter::HelpText().contains(
            QStringLiteral("--export-dir ORDNER --format stg QUELLE")));
        // The ending is matched without regard to case, so .STG counts as a diagram.
        QVERIFY(SourceImport::Wanted(
            {QStringLiteral("--export"), QStringLiteral("a.STG"), QStringLiteral("a.py")}));
        // A diagram turned into a PDF is ordinary conversion and must not be taken for a code
        // import.
        QVERIFY(!SourceImport::Wanted(
            {QStringLiteral("--export"), QStringLiteral("a.pdf"), QStringLiteral("a.stg")}));
    }
};

QTEST_MAIN(TestSourceImport)
#include "tst_sourceimport.moc"
