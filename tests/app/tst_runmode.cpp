/*
 * Starts the built kastenplaner program as a child process and compares its standard output,
 * standard error and exit code with exact texts. initTestCase turns node trees into the elements
 * of a real document window and writes them as .stg files into one temporary folder. That folder
 * is also the child's working directory, so the rows of the data table name files without a path.
 * The files are written once and shared by the rows, so they must exist before the first row runs
 * and a row must leave them as they are.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/converter.h"
#include "app/runmode.h"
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

// Decodes the bytes as UTF-8, which the umlauts, the » « marks and the euro sign in the expected
// texts need.
QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// The code stays -1 when the program crashed or did not finish in time. No row expects -1, so
// neither case can pass.
struct Ran {
    int code = -1;
    QString out;
    QString err;
};

// Gives the class name under which AddElements creates the element for a node. Kinds without a
// case give nullptr, so a test diagram with a multi-way branch would need a case here and its
// branches filled in AddElements.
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
    for (const auto& n : nodes) {
        // The elements start with the same numbers, because Save calls LayoutRoot once the whole
        // tree is in place.
        OT_STGRELEM* e = CreateElementByName(ClassOf(n->kind), block, 0, 0, 100, 20);
        e->TextWindow->SetText(n->text);
        block->AppendChild(e);
        // The casts go by the class that was created, so an element that is neither loop nor
        // branch ends the recursion.
        if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e)) AddElements(loop->Body, n->body);
        if (auto* branch = dynamic_cast<OT_STGRIF*>(e)) {
            AddElements(branch->LeftBranch, n->yes);
            AddElements(branch->RightBranch, n->no);
        }
    }
}

}  // namespace

/// The command line's run mode, run as the program itself with files the editor saved.
class TestRunMode : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<TSTGRCLIPBOARD> clipboard_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    /// Saves a diagram as the editor saves it.
    QString Save(const QString& name, const std::shared_ptr<const DiagramTree>& tree) {
        // The window lives just for this call; what remains is the file. An empty result means
        // that writing failed, and initTestCase checks for it.
        TMDIChild document(nullptr, QString(), 1, nullptr, TColorsDlg::BuiltInDefaults());
        document.Root()->TextWindow->SetText(tree->title);
        AddElements(document.Root()->Block, tree->block);
        document.Root()->LayoutRoot();
        const QString path = Path(name);
        if (!document.WriteVodoFile(path).isEmpty()) return QString();
        document.SetModified(false);
        // Empties the queue while the window still exists, since the window is destroyed on
        // return.
        FlushPostQueue();
        return path;
    }

    /// Runs the program itself, with no platform named and no display.
    Ran Run(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The caller's environment may choose a platform plugin or offer an X11 or Wayland
        // display. Without these three variables the program has to manage on its own, as it would
        // on a server.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        // The program is looked up beside the test executable, so both must be built into the same
        // directory.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kastenplaner"),
                arguments);
        // Closing the channel after the input is what the program sees as end of input. Without it
        // the "end of input" row would wait for a line until the time runs out.
        p.write(input);
        p.closeWriteChannel();
        Ran r;
        // After two minutes the result goes back with code -1 and empty texts, and the QProcess
        // destructor kills the child.
        if (!p.waitForFinished(120000)) return r;
        // exitCode has a meaning just after a normal exit, so a crash is turned into -1.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Must come before the first Save, which creates its elements by class name.
        RegisterStandardElements();
        clipboard_ = std::make_unique<TSTGRCLIPBOARD>();
        QVERIFY(!Save(QStringLiteral("summe.stg"),
                      Diagram("summe", Block(S("Eingabe n; s := 0"),
                                             While("für i := 1 bis n", Block(S("s := s + i"))),
                                             S("Ausgabe \"Summe: \", s"))))
                     .isEmpty());
        QVERIFY(!Save(QStringLiteral("grüße.stg"),
                      Diagram("grüße",
                              Block(S("Eingabe name"), S("Ausgabe \"Grüße, \", name, \" – 5 €\""))))
                     .isEmpty());
        // The failing division stands between two outputs: "vorher" has to arrive although the run
        // fails, and "nachher" must not.
        QVERIFY(!Save(QStringLiteral("teilen.stg"),
                      Diagram("teilen", Block(S("Ausgabe \"vorher\""), S("x := 1 div 0"),
                                              S("Ausgabe \"nachher\""))))
                     .isEmpty());
        // The second statement is plain prose. The diagram still starts and prints 1, and the
        // error comes when the run reaches the prose.
        QVERIFY(!Save(QStringLiteral("prosa.stg"),
                      Diagram("prosa", Block(S("Ausgabe 1"), S("Kaffee kochen"))))
                     .isEmpty());
        // The condition stays true, so a run of this diagram needs a step limit to end.
        QVERIFY(!Save(QStringLiteral("endlos.stg"),
                      Diagram("endlos", Block(S("i := 0"), While("wahr", Block(S("i := i + 1"))))))
                     .isEmpty());
        QVERIFY(!Save(QStringLiteral("ruft.stg"), Diagram("ruft", Block(Sub("gibtsnicht(1)"))))
                     .isEmpty());
        // A call across files: quadrat.stg is named on the command line, Hoch3.STG is found
        // beside the caller by the name of the call.
        QVERIFY(!Save(QStringLiteral("haupt.stg"),
                      Diagram("haupt",
                              Block(S("Ausgabe quadrat(7), \" \", hoch3(2), \" \", fakultät(10)"))))
                     .isEmpty());
        QVERIFY(
            !Save(QStringLiteral("quadrat.stg"), Diagram("quadrat(x)", Block(S("zurück x * x"))))
                 .isEmpty());
        // The file name differs in case from the call hoch3, and so does its ending, so the lookup
        // has to succeed on case-sensitive file systems too. Its own call of quadrat leads to the
        // file given on the command line.
        QVERIFY(!Save(QStringLiteral("Hoch3.STG"),
                      Diagram("hoch3(x)", Block(S("zurück x * quadrat(x)"))))
                     .isEmpty());
        // Calls itself, and is found beside the caller although its file name holds an umlaut and
        // is not on the command line.
        QVERIFY(!Save(QStringLiteral("fakultät.stg"),
                      Diagram("fakultät(n)", Block(If("n <= 1", Block(S("zurück 1")),
                                                       Block(S("zurück n * fakultät(n - 1)"))))))
                     .isEmpty());
    }
    void cleanupTestCase() {
        FlushPostQueue();
        clipboard_.reset();
    }

    void runsWithStandardInputAndOutput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("program ends")
            << QStringList{Q("--run"), Q("summe.stg")} << QByteArray("100\n") << 0
            << Q("Summe: 5050\n") << QString();
        // The file comes before the options, and the input "3" has no line end, so a last line
        // without one must count as well: 1 + 2 + 3 = 6.
        QTest::newRow("options in any order")
            << QStringList{Q("summe.stg"), Q("--max-steps"), Q("1000"), Q("--run")}
            << QByteArray("3") << 0 << Q("Summe: 6\n") << QString();
        QTest::newRow("utf-8 both ways")
            << QStringList{Q("--run"), Q("grüße.stg")} << QByteArray("Jörg\n") << 0
            << Q("Grüße, Jörg – 5 €\n") << QString();
        // 7 * 7 = 49, then 2 * quadrat(2) = 2 * 4 = 8, then 10! = 3628800, printed as one line by
        // one statement.
        QTest::newRow("call across files")
            << QStringList{Q("--run"), Q("haupt.stg"), Q("quadrat.stg")} << QByteArray() << 0
            << Q("49 8 3628800\n") << QString();
        QTest::newRow("runtime error after the output before it")
            << QStringList{Q("--run"), Q("teilen.stg")} << QByteArray() << 1 << Q("vorher\n")
            << Q("Fehler in teilen.stg, Anweisung 2 »x := 1 div 0«: Division durch 0\n");
        QTest::newRow("prose reached")
            << QStringList{Q("--run"), Q("prosa.stg")} << QByteArray() << 1 << Q("1\n")
            << Q("Fehler in prosa.stg, Anweisung 2 »Kaffee kochen«: Nicht verstanden: »Kaffee "
                 "kochen«\n");
        // With no input at all, the first statement fails before anything is printed, and the
        // message names the variable that got no value.
        QTest::newRow("end of input")
            << QStringList{Q("--run"), Q("summe.stg")} << QByteArray() << 1 << QString()
            << Q("Fehler in summe.stg, Anweisung 1 »Eingabe n; s := 0«: Die Eingabe ist zu Ende: n "
                 "bekommt keinen Wert\n");
        // Reading accepts "viele" as a text. The run fails where the loop needs a number as its
        // bound, so the message names the loop and not the input statement.
        QTest::newRow("text where a number is needed")
            << QStringList{Q("--run"), Q("summe.stg")} << QByteArray("viele\n") << 1 << QString()
            << Q("Fehler in summe.stg, Schleife 2 »für i := 1 bis n«: \"viele\" ist keine ganze "
                 "Zahl\n");
        // The value is joined with "=" here, while the message writes the option with a space. The
        // position is a path: statement 1 inside loop 2. The message begins with "Halt" instead of
        // "Fehler", but the code is 1 as well.
        QTest::newRow("step limit")
            << QStringList{Q("--run"), Q("endlos.stg"), Q("--max-steps=500")} << QByteArray() << 1
            << QString()
            << Q("Halt in endlos.stg, Schleife 2 › Anweisung 1 »i := i + 1«: Nach 500 Schritten angehalten "
                 "(--max-steps 500)\n");
        QTest::newRow("routine missing")
            << QStringList{Q("--run"), Q("ruft.stg")} << QByteArray() << 1 << QString()
            << Q("Fehler in ruft.stg, Unterprogramm 1 »gibtsnicht(1)«: Das Unterprogramm "
                 "»gibtsnicht« gibt es nicht\n");
        QTest::newRow("missing file")
            << QStringList{Q("--run"), Q("fehlt.stg")} << QByteArray() << 1 << QString()
            << Q("fehlt.stg: Die Datei gibt es nicht.\n");
        // Mistakes in the command line end with code 2 and this hint; errors in reading or running
        // a diagram give code 1 without it.
        const QString usage = Q("\nMehr mit: kastenplaner --help\n");
        QTest::newRow("no file")
            << QStringList{Q("--run")} << QByteArray() << 2 << QString()
            << Q("kastenplaner: --run braucht ein Struktogramm, das Hauptprogramm") + usage;
        QTest::newRow("unknown option")
            << QStringList{Q("--run"), Q("summe.stg"), Q("--schnell")} << QByteArray() << 2
            << QString() << Q("kastenplaner: Unbekannte Option --schnell (bei --run)") + usage;
        // Zero is refused, so the smallest limit is 1.
        QTest::newRow("bad step count")
            << QStringList{Q("--run"), Q("summe.stg"), Q("--max-steps"), Q("0")} << QByteArray()
            << 2 << QString()
            << Q("kastenplaner: --max-steps erwartet eine ganze Zahl größer als 0") + usage;
        QTest::newRow("step count missing")
            << QStringList{Q("--run"), Q("summe.stg"), Q("--max-steps")} << QByteArray() << 2
            << QString() << Q("kastenplaner: --max-steps erwartet einen Wert") + usage;
    }
    void runsWithStandardInputAndOutput() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Ran r = Run(arguments, input);
        // The texts are compared before the code, because the first mismatch ends the test and a
        // wrong text says more than a wrong number.
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
        QCOMPARE(r.code, code);
    }

    void helpNamesTheRunMode() {
        // Help wins over the run mode: no diagram is given, yet the code is 0 and not 2. The text
        // must equal the one linked into this test.
        const Ran r = Run({Q("--run"), Q("--help")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, Converter::HelpText());
        QVERIFY(r.out.contains(Q("--run HAUPT.stg")));
        QVERIFY(r.out.contains(Q("--max-steps N")));
    }
};

// The test process needs an application object of its own, because Save builds document windows.
QTEST_MAIN(TestRunMode)
#include "tst_runmode.moc"
