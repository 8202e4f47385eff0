/*
 * Saves small diagrams in a temporary folder, then starts the built executable on them as a child
 * process and checks its exit code, its output streams and the files it writes. The diagrams begin
 * as trees in memory, become elements of a document window and are written by that window. The
 * tests share the folder, so the diagrams saved at the start serve them all, and the successful
 * exports write to different names. One test also needs python3 on the search path, because it
 * runs the exported program.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/converter.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/colorsdialog.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/twowaybranch.h"
#include "language/diagrambuilder.h"
#include "platform/postqueue.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::build;

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

struct Ran {
    // Stays -1 when the program timed out or crashed, which keeps those cases apart from the exit
    // codes 0, 1 and 2 that the tests expect.
    int code = -1;
    QString out;
    QString err;
};

// Diagrams passed to AddElements must stay within these five kinds: it hands the name straight to
// CreateElementByName and then uses the element, and any other kind has no name here.
const char* ClassOf(NodeKind kind) {
    switch (kind) {
        case NodeKind::Statement:
            return "OT_STGRSEQ";
        case NodeKind::Subroutine:
            return "OT_STGRSUB";
        case NodeKind::WhileLoop:
            return "OT_STGRWHILE";
        case NodeKind::RepeatLoop:
            return "OT_STGRREPEAT";
        case NodeKind::TwoWayBranch:
            return "OT_STGRIF";
        default:
            return nullptr;
    }
}

/// The nodes as elements of a window's diagram (statements, loops and two-way branches).
void AddElements(OT_STGRGRP* block, const NodeList& nodes) {
    // Works depth first: each node becomes an element with its text, is appended in order, and
    // only then are its inner blocks filled. For haupt this appends the input statement and the
    // loop, then descends to put the output statement into the loop's body.
    for (const auto& n : nodes) {
        OT_STGRELEM* e = CreateElementByName(ClassOf(n->kind), block, 0, 0, 100, 20);
        e->TextWindow->SetText(n->text);
        block->AppendChild(e);
        // The casts give null for elements that are not containers, so a plain statement ends the
        // recursion. A loop has one inner block, a two-way branch has two.
        if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e)) AddElements(loop->Body, n->body);
        if (auto* branch = dynamic_cast<OT_STGRIF*>(e)) {
            AddElements(branch->LeftBranch, n->yes);
            AddElements(branch->RightBranch, n->no);
        }
    }
}

}  // namespace

/// The command line's code export, run as the program itself with files the editor saved:
/// what it writes runs and prints what --run prints; findings refuse, --skeleton does not.
class TestCodeExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<TSTGRCLIPBOARD> clipboard_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    /// Saves a diagram as the editor saves it.
    QString Save(const QString& name, const std::shared_ptr<const DiagramTree>& tree) {
        // The window has no parent and lives only for this call. Title and elements go in first,
        // then the layout runs once over the finished tree, then the file is written. An empty
        // return value means that writing failed, which initTestCase checks for each diagram.
        TMDIChild document(nullptr, QString(), 1, nullptr, TColorsDlg::BuiltInDefaults());
        document.Root()->TextWindow->SetText(tree->title);
        AddElements(document.Root()->Block, tree->block);
        document.Root()->LayoutRoot();
        const QString path = Path(name);
        if (!document.WriteVodoFile(path).isEmpty()) return QString();
        // Both steps happen while the window still exists: it leaves the function unmodified and
        // with the post queue already emptied.
        document.SetModified(false);
        FlushPostQueue();
        return path;
    }

    /// Runs the program itself, with no platform named and no display.
    Ran Run(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        // The executable is looked for beside the test binary, so both have to be built into the
        // same folder.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kastenplaner"),
                arguments);
        p.write(input);
        // Closing the channel gives the child an end of input, so a diagram that reads more than
        // it was given does not wait for further lines.
        p.closeWriteChannel();
        Ran r;
        // After two minutes the default result is returned, with code -1 and both texts empty.
        if (!p.waitForFinished(120000)) return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Registration comes before the first Save, which creates its elements by class name.
        RegisterStandardElements();
        clipboard_ = std::make_unique<TSTGRCLIPBOARD>();
        QVERIFY(!Save(QStringLiteral("haupt.stg"),
                      Diagram("haupt", Block(S("Eingabe n"),
                                             While("für i := 1 bis n",
                                                   Block(S("Ausgabe quadrat(i), \" \", i / 2"))))))
                     .isEmpty());
        QVERIFY(
            !Save(QStringLiteral("quadrat.stg"), Diagram("quadrat(x)", Block(S("zurück x * x"))))
                 .isEmpty());
        QVERIFY(!Save(QStringLiteral("prosa.stg"),
                      Diagram("prosa", Block(S("Kaffee kochen"), S("Ausgabe 1"))))
                     .isEmpty());
    }
    void cleanupTestCase() { clipboard_.reset(); }

    void exportedProgramPrintsWhatRunPrints() {
        const Ran run = Run({Q("--run"), Q("haupt.stg")}, "3\n");
        QCOMPARE(run.code, 0);
        // With the input 3 the loop runs for i = 1, 2 and 3 and prints the square and the half: 1
        // 0.5, 4 1.0, 9 1.5. The division keeps its fraction, so 2 / 2 appears as 1.0.
        QCOMPARE(run.out, Q("1 0.5\n4 1.0\n9 1.5\n"));
        // quadrat.stg is found beside the main program, as --run finds it.
        const Ran exported = Run({Q("--export"), Q("haupt.py"), Q("haupt.stg")});
        // Comparing the error text before the code makes a failing test show the program's own
        // message.
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.code, 0);
        QProcess python;
        python.setWorkingDirectory(dir_.path());
        // With -W error Python turns its warnings into errors, so even a warning about the
        // exported code ends up in the error output, which has to be empty.
        python.start(Q("python3"), {Q("-W"), Q("error"), Q("haupt.py")});
        python.write("3\n");
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), run.out);
    }

    void findingsRefuseAndWriteNothing() {
        const Ran r = Run({Q("--export"), Q("prosa.c"), Q("prosa.stg")});
        QCOMPARE(r.code, 1);
        // The finding has to quote the text it objects to and also say which statement it is, and
        // the refusal must leave no output file behind.
        QVERIFY2(r.err.contains(Q("Kaffee kochen")), qPrintable(r.err));
        QVERIFY(r.err.contains(Q("Anweisung 1")));
        QVERIFY(!QFile::exists(Path(Q("prosa.c"))));
    }

    void skeletonIsWrittenDespiteFindings() {
        const Ran r = Run({Q("--skeleton"), Q("--export"), Q("prosa.js"), Q("prosa.stg")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QFile f(Path(Q("prosa.js")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(f.readAll());
        // The sentence that is no statement is kept as a comment, while the statement after it is
        // still translated.
        QVERIFY(code.contains(Q("// Kaffee kochen")));
        QVERIFY(code.contains(Q("console.log(String(1))")));
    }

    void exportDirWritesOneFilePerDiagram() {
        // The folder aus is not created beforehand, so the program has to make it. Each output
        // takes the base name of its diagram, and the Java class is named likewise.
        const Ran r = Run({Q("--export-dir"), Q("aus"), Q("--format"), Q("java"), Q("haupt.stg"),
                           Q("quadrat.stg")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QVERIFY(QFile::exists(Path(Q("aus/haupt.java"))));
        QVERIFY(QFile::exists(Path(Q("aus/quadrat.java"))));
        QFile f(Path(Q("aus/haupt.java")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("public class haupt {"));
    }

    void latexWholeDocumentOrFragment() {
        QCOMPARE(Run({Q("--export"), Q("plan.tex"), Q("haupt.stg")}).code, 0);
        // The fragment is made from prosa.stg, which the export to C refuses: LaTeX output accepts
        // prose without --skeleton. It has to begin with the environment itself, with no preamble
        // before it.
        QCOMPARE(Run({Q("--export"), Q("teil.tex"), Q("--tex-fragment"), Q("prosa.stg")}).code, 0);
        QFile whole(Path(Q("plan.tex")));
        QFile part(Path(Q("teil.tex")));
        QVERIFY(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::ReadOnly));
        QVERIFY(whole.readAll().contains("\\usepackage[german]{struktex}"));
        const QByteArray fragment = part.readAll();
        QVERIFY(fragment.startsWith("\\begin{struktogramm}"));
        QVERIFY(fragment.contains("Kaffee kochen"));
    }

    void wrongCommandLinesAreUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("fragment of a program")
            << QStringList{Q("--export"), Q("a.py"), Q("--tex-fragment"), Q("haupt.stg")};
        QTest::newRow("no diagram") << QStringList{Q("--export"), Q("a.py")};
        QTest::newRow("unknown option")
            << QStringList{Q("--export"), Q("a.py"), Q("--gibts-nicht"), Q("haupt.stg")};
    }
    void wrongCommandLinesAreUsageErrors() {
        QFETCH(QStringList, arguments);
        const Ran r = Run(arguments);
        // Code 2 marks a wrong command line, as opposed to code 1 for findings in a diagram.
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(Q("kastenplaner --help")));
    }

    void helpNamesTheCodeExport() {
        const Ran r = Run({Q("--help")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(Q("--skeleton")));
        QVERIFY(r.out.contains(Q("--tex-fragment")));
        QVERIFY(r.out.contains(Q("PROGRAMM.py|java|c|cpp|cs|pas|js|tex")));
    }
};

QTEST_MAIN(TestCodeExport)
#include "tst_codeexport.moc"
