/*
 * Checks the conversion between .stg diagrams and .nsd files from the command line to the written
 * result. Converter::Parse is tested on its own. The conversion tests go through RunConverter,
 * which calls Converter::Main inside the test process, and compare its exit code and its exact
 * error text. Only the run mode needs a child process, because it reads standard input. Written
 * diagrams are read back through ReadStg and compared as trees. All files lie in one temporary
 * folder shared by the tests, so a new test should choose file names that no other test uses.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "app/converter.h"
#include "app/diagramconversion.h"
#include "core/diagramcodec.h"

using namespace kp;

// The macro specializes a Qt template, so it stands outside any namespace and ahead of the first
// addColumn or QFETCH that moves this type through a data table.
Q_DECLARE_METATYPE(std::optional<kp::DiagramFormat>)

namespace {

QStringList Args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list) out << QString::fromUtf8(a);
    return out;
}

// A file that can't be opened gives the same empty array as an empty one. Callers therefore look
// for expected content, which fails in both cases.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held before. True means that every byte was accepted; the file is closed
// when f goes out of scope, so the converter finds it complete after the return.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Ran {
    int code = -1;
    QString err;
};

// Messages for standard output are collected in a local string and dropped, so a test can only
// check the error text and the code.
Ran RunConverter(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    Ran r;
    r.code = Converter::Main(arguments, outStream, errStream);
    errStream.flush();
    r.err = err;
    return r;
}

// A message from the codec is logged and doesn't fail the test. The document is returned in
// whatever state the codec left it, so a bad file shows up in the caller's comparisons.
DiagramDocument ReadStg(const QString& path) {
    DiagramDocument document;
    const LoadOutcome outcome = DiagramCodec::ReadFile(path, document);
    if (!outcome.Message().isEmpty()) qWarning().noquote() << path << outcome.Message();
    return document;
}

}  // namespace

class TestDiagramConversion : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Only builds the name and creates nothing. The folder and its contents go away with the test
    // object.
    QString Path(const QString& name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void commandLineNamesTheDiagramFormat_data();
    void commandLineNamesTheDiagramFormat();
    void stgToNsdAndBackKeepsTheDiagram_data();
    void stgToNsdAndBackKeepsTheDiagram();
    void nsdFilesConvertIntoAFolderWithTheirWarnings();
    void unreadableFilesFailWithTheirMessage();
    void nsdIsKnownByItsContentToo();
    void runModeRunsAnNsdFile();
    void picturesOfAnNsdFileWithItsWarnings();
};

// Rows with an error text end after that text has been compared, so their format and output are
// mere placeholders.
void TestDiagramConversion::commandLineNamesTheDiagramFormat_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<std::optional<DiagramFormat>>("format");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const std::optional<DiagramFormat> none;
    QTest::newRow("--export OUT.nsd IN.stg")
        << Args({"--export", "plan.nsd", "plan.stg"}) << std::optional(DiagramFormat::Nsd)
        << QStringLiteral("plan.nsd") << QString();
    // Also covers the option joined to its value by an equals sign. The output keeps the capital
    // letters as typed.
    QTest::newRow("--export OUT.STG IN.nsd, letter case ignored")
        << Args({"--export=Plan.STG", "plan.nsd"}) << std::optional(DiagramFormat::Stg)
        << QStringLiteral("Plan.STG") << QString();
    // The output takes the folder from the option and only the base name from the input:
    // "a/plan.nsd" becomes "out/plan.stg", without the "a".
    QTest::newRow("--export-dir DIR --format stg *.nsd")
        << Args({"--export-dir", "out", "--format", "stg", "a/plan.nsd", "b.nsd"})
        << std::optional(DiagramFormat::Stg) << QStringLiteral("out/plan.stg") << QString();
    // The option decides the format but leaves the output name alone, so "plan.xml" stays although
    // NSD is written.
    QTest::newRow("--format nsd over the name's extension")
        << Args({"--format", "NSD", "--export", "plan.xml", "plan.stg"})
        << std::optional(DiagramFormat::Nsd) << QStringLiteral("plan.xml") << QString();
    QTest::newRow("pictures stay pictures") << Args({"--export", "plan.svg", "plan.nsd"}) << none
                                            << QStringLiteral("plan.svg") << QString();
    QTest::newRow("no picture option for a diagram file")
        << Args({"--export", "plan.nsd", "--scale", "200", "plan.stg"}) << none << QString()
        << QStringLiteral("--scale gilt nur für PNG");
    // Here the diagram format comes from --format and not from an output name, and page options
    // must be refused all the same.
    QTest::newRow("no page option for a diagram file")
        << Args({"--export-dir", "o", "--format", "stg", "--one-page", "p.nsd"}) << none
        << QString() << QStringLiteral("--one-page gilt nur für PDF");
}

void TestDiagramConversion::commandLineNamesTheDiagramFormat() {
    QFETCH(QStringList, arguments);
    QFETCH(std::optional<DiagramFormat>, format);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QString said;
    const std::optional<Converter::Request> r = Converter::Parse(arguments, said);
    // Compared before the early return, so a row that should succeed also fails if the parser says
    // anything.
    QCOMPARE(said, error);
    if (!error.isEmpty()) return;
    // QVERIFY leaves the function on failure, which keeps the lines below from dereferencing an
    // empty optional.
    QVERIFY(r);
    QCOMPARE(r->diagramFormat, format);
    QCOMPARE(Converter::OutputFor(*r, r->inputs.first()), output);
}

void TestDiagramConversion::stgToNsdAndBackKeepsTheDiagram_data() {
    QTest::addColumn<QString>("golden");
    for (const char* name :
         {"alle-arten-v01.stg", "alle-arten-v00.stg", "alle-arten-alt.stg", "anweisung-v01.stg"})
        QTest::newRow(name) << QFINDTESTDATA(QStringLiteral("../core/golden/") +
                                             QString::fromLatin1(name));
}

// Each row writes the same two files, so the converter has to overwrite the results of the row
// before.
void TestDiagramConversion::stgToNsdAndBackKeepsTheDiagram() {
    QFETCH(QString, golden);
    QVERIFY(QFile::exists(golden));
    const QString nsd = Path(QStringLiteral("plan.nsd"));
    const QString stg = Path(QStringLiteral("zurueck.stg"));
    Ran r = RunConverter({QStringLiteral("--export"), nsd, golden});
    // The text is compared before the code so that a failure shows the converter's own message and
    // not just a number.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, Converter::Success);
    QVERIFY(ReadAll(nsd).startsWith("<?xml"));
    r = RunConverter({QStringLiteral("--export"), stg, nsd});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, Converter::Success);

    // The kinds and the nesting stay, and the statements' texts (prose here); conditions come
    // back in the language's forms ("solange c", "bis c", without "?"), widths and splits are
    // the new diagram's own.
    const DiagramDocument before = ReadStg(golden);
    const DiagramDocument after = ReadStg(stg);
    // Whichever format the golden file had, the file written back must not count as an earlier
    // one.
    QVERIFY(!after.earlierFormat);
    QCOMPARE(after.tree.title, before.tree.title);
    // A std::function, because the lambda has to call itself by name. A failing QCOMPARE leaves
    // only the current call: the test is marked as failed, but the outer loops go on.
    std::function<void(const NodeList&, const NodeList&)> same = [&](const NodeList& a,
                                                                     const NodeList& b) {
        // Must come before the loop, which uses the index of a for b as well; with unequal sizes
        // the return here prevents reading past the end of b.
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(int(a[i]->kind), int(b[i]->kind));
            if (a[i]->kind == NodeKind::Statement || a[i]->kind == NodeKind::Subroutine)
                QCOMPARE(a[i]->Text(), b[i]->Text());
            same(a[i]->body, b[i]->body);
            same(a[i]->yes, b[i]->yes);
            same(a[i]->no, b[i]->no);
            same(a[i]->branches, b[i]->branches);
        }
    };
    same(before.tree.block, after.tree.block);
}

void TestDiagramConversion::nsdFilesConvertIntoAFolderWithTheirWarnings() {
    const QString a = Path(QStringLiteral("a.nsd"));
    const QString b = Path(QStringLiteral("b.nsd"));
    // The entity &#34; is a quotation mark, so the attribute holds "x <- 1" within quotes. The
    // arrow has to come back as the assignment "x := 1".
    QVERIFY(WriteAll(a,
                     "<root text=\"&#34;a&#34;\"><children>"
                     "<instruction text=\"&#34;x &lt;- 1&#34;\"/></children></root>"));
    QVERIFY(WriteAll(b,
                     "<root text=\"&#34;b&#34;\"><children>\n"
                     "<jump text=\"&#34;leave&#34;\"/></children></root>"));
    // Nothing creates this folder beforehand, so the converter has to.
    const QString folder = Path(QStringLiteral("stg"));
    const Ran r = RunConverter({QStringLiteral("--export-dir"), folder, QStringLiteral("--format"),
                                QStringLiteral("stg"), a, b});
    QCOMPARE(r.code, Converter::Success);
    // The whole error text is this one line, so a.nsd must add nothing to it; a warning still
    // counts as success.
    QCOMPARE(r.err, b + QStringLiteral(": Warnung: Zeile 2: Sprung »leave« als Anweisung "
                                       "übernommen\n"));
    const DiagramDocument first = ReadStg(QDir(folder).filePath(QStringLiteral("a.stg")));
    QCOMPARE(first.tree.Title(), QStringLiteral("a"));
    QCOMPARE(first.tree.block.size(), size_t(1));
    QCOMPARE(first.tree.block[0]->Text(), QStringLiteral("x := 1"));
    QCOMPARE(ReadStg(QDir(folder).filePath(QStringLiteral("b.stg"))).tree.block[0]->Text(),
             QStringLiteral("leave"));
}

void TestDiagramConversion::unreadableFilesFailWithTheirMessage() {
    const QString damaged = Path(QStringLiteral("kaputt.nsd"));
    QVERIFY(WriteAll(damaged, "<root text=\"\">\n<children>\n<while text=\"x\">\n</root>\n"));
    const QString good = Path(QStringLiteral("gut.nsd"));
    QVERIFY(WriteAll(good, "<root text=\"\"><children/></root>"));
    const QString folder = Path(QStringLiteral("teils"));
    // The damaged file comes first, to show that the remaining files are still converted after a
    // failure.
    const Ran r = RunConverter({QStringLiteral("--export-dir"), folder, QStringLiteral("--format"),
                                QStringLiteral("stg"), damaged, good});
    QCOMPARE(r.code, Converter::FileFailed);
    QCOMPARE(r.err, damaged + QStringLiteral(": Die Datei ist keine lesbare NSD-Datei: das XML "
                                             "ist beschädigt, Zeile 4\n"));
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("kaputt.stg"))));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("gut.stg"))));
}

void TestDiagramConversion::nsdIsKnownByItsContentToo() {
    const QString named = Path(QStringLiteral("ohne-endung"));
    // The name has no extension, so the content has to decide, even with a byte order mark, blanks
    // and a line break ahead of the XML declaration.
    QVERIFY(WriteAll(named, "\xEF\xBB\xBF  \n<?xml version=\"1.0\"?><root/>"));
    QVERIFY(DiagramConversion::IsNsdFile(named));
    QVERIFY(!DiagramConversion::IsNsdFile(
        QFINDTESTDATA(QStringLiteral("../core/golden/anweisung-v01.stg"))));
    // This file was never written: the extension alone is enough, in any letter case.
    QVERIFY(DiagramConversion::IsNsdFile(Path(QStringLiteral("fehlt.NSD"))));
}

void TestDiagramConversion::runModeRunsAnNsdFile() {
    const QString plan = Path(QStringLiteral("summe.nsd"));
    QVERIFY(WriteAll(plan,
                     "<root text=\"&#34;summe&#34;\"><children>\n"
                     "<instruction text=\"&#34;INPUT n&#34;,&#34;s &lt;- 0&#34;\"/>\n"
                     "<for text=\"&#34;for i &lt;- n to 1 by -1&#34;\"><qFor>"
                     "<instruction text=\"&#34;s &lt;- s + i&#34;\"/></qFor></for>\n"
                     "<instruction text=\"&#34;OUTPUT &#34;&#34;Summe: &#34;&#34;, s&#34;\" "
                     "comment=\"&#34;am Ende&#34;\"/>\n"
                     "</children></root>\n"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets neither a chosen platform plugin nor an X display, so running a plan must not
    // depend on them.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kastenplaner"),
            {QStringLiteral("--run"), plan});
    p.write("4\n");
    // Ends the child's input, so a plan that asked for more than the one number would meet end of
    // file and not wait for the timeout.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(120000));
    // With n = 4 the loop adds 4 + 3 + 2 + 1 = 10. The exact comparison also shows that the
    // warning stays out of standard output.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Summe: 10\n"));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             plan + QStringLiteral(": Warnung: Zeile 4: Kommentare werden nicht übernommen\n"));
    QCOMPARE(p.exitCode(), 0);
}

void TestDiagramConversion::picturesOfAnNsdFileWithItsWarnings() {
    const QString plan = Path(QStringLiteral("bild.nsd"));
    QVERIFY(WriteAll(plan,
                     "<root text=\"&#34;b&#34;\"><children>\n"
                     "<jump text=\"&#34;leave&#34;\"/></children></root>"));
    const QString svg = Path(QStringLiteral("bild.svg"));
    const Ran r = RunConverter({QStringLiteral("--export"), svg, plan});
    // Exporting a picture gives the same warning as converting to a diagram file.
    QCOMPARE(r.err, plan + QStringLiteral(": Warnung: Zeile 2: Sprung »leave« als Anweisung "
                                          "übernommen\n"));
    QCOMPARE(r.code, Converter::Success);
    QVERIFY(ReadAll(svg).contains("<svg"));
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included after
// it.
QTEST_MAIN(TestDiagramConversion)
#include "tst_diagramconversion.moc"
