/*
 * Triggers the code export item of a document window and compares the file it writes with the one
 * CodeExport::Run writes for the same diagram. Each test gets a fresh main window fixture and
 * three saved diagrams: quadrat, haupt, which calls it, and prosa, which contains a sentence that
 * is no statement. The dialogs are answered by a scripted prompter, so a test sets the answers
 * first, triggers the item, and then reads the recorded questions, the messages and the file. The
 * answers must be in place before the trigger, because the export has finished when it returns.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

#include "app/codeexport.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "elements/diagramtexsizes.h"
#include "output/codeexportcommand.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"
#include "support/smalldiagram.h"

using namespace kp;
using namespace kp::test;
using kp::codegen::CodeLanguage;

Q_DECLARE_METATYPE(kp::codegen::CodeLanguage)

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so a caller that
// compares contents has to rule out emptiness separately.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

/// "Datei → Export als &Programmcode...": the save dialog (one filter per language, "Nur
/// Gerüst") and the file it writes, which is the command line's for the same diagrams.
class TestCodeExportWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture_;

    ScriptedPrompter& Ask() { return fixture_->ask; }
    TMainForm& Main() { return fixture_->Main(); }

    /// Saves a diagram of statements into the fixture's folder.
    QString Save(const char* name, const char* title, const QStringList& texts) {
        QList<QByteArray> bytes;
        // Element texts are held as Windows-1252 bytes. The euro sign in haupt.stg exists in that
        // code page and so survives the conversion.
        for (const QString& t : texts) bytes << cp1252::FromUnicode(t);
        TMDIChild* doc = fixture_->NewDocumentWithStatements(bytes);
        doc->Root()->TextWindow->SetText(cp1252::FromUnicode(QString::fromUtf8(title)));
        const QString path = fixture_->Path(name);
        if (!doc->WriteVodoFile(path).isEmpty()) return QString();
        doc->SetModified(false);
        FlushPostQueue();
        doc->close();
        // Deferred deletions otherwise wait for the event loop. Sending them here removes what
        // closing the window has scheduled before the next diagram is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return path;
    }
    /// What `kastenplaner --export OUT [--skeleton] MAIN` writes.
    QByteArray CommandLine(const QString& main, const QString& output, bool skeleton) {
        // Runs the export inside this process by filling in the request that the command line
        // would give. The diagram is named by its full path in the fixture's folder, where
        // quadrat.stg lies beside haupt.stg.
        CodeExport::Request request;
        request.inputs = {main};
        request.output = output;
        // The language is taken without a check, so the output name must carry a known extension.
        // The caller adds .c to the name without one before it comes here.
        request.language = *codegen::LanguageOfFile(output);
        request.skeleton = skeleton;
        QString errors;
        QTextStream stream(&errors);
        const int code = CodeExport::Run(request, stream);
        // A failure is only logged here; it then shows in the caller as a difference between the
        // two files.
        if (code != 0) qWarning("%s", qPrintable(errors));
        return ReadFile(output);
    }

private Q_SLOTS:
    void init() {
        MainWindowFixture::Options options;
        options.settings = true;
        fixture_ = std::make_unique<MainWindowFixture>(options);
        // Done for every new fixture, before any test triggers the export item.
        CodeExportCommand::AttachTo(Main(), &lang::RoutineLibrary::ReadFile);
        QVERIFY(!Save("quadrat.stg", "quadrat(x)", {QStringLiteral("zurück x * x")}).isEmpty());
        QVERIFY(!Save("haupt.stg", "haupt",
                      {QStringLiteral("Eingabe n"),
                       QStringLiteral("Ausgabe \"Quadrat: \", quadrat(n), \" €\"")})
                     .isEmpty());
        QVERIFY(!Save("prosa.stg", "prosa",
                      {QStringLiteral("Kaffee kochen"), QStringLiteral("Ausgabe 1")})
                     .isEmpty());
    }
    void cleanup() { fixture_.reset(); }

    void theDialogWritesWhatTheCommandLineWrites_data() {
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("filter");
        // Rows whose output name has an extension use -1. The name without one uses 2, which is C
        // when the filters are counted from zero.
        QTest::addColumn<bool>("skeleton");
        QTest::newRow("Python, a routine beside") << "haupt.stg"
                                                  << "haupt.py" << -1 << false;
        QTest::newRow("Java, the class after the file") << "haupt.stg"
                                                        << "Zahlen.java" << -1 << false;
        QTest::newRow("C, without an extension, by the filter") << "haupt.stg"
                                                                << "ohne" << 2 << false;
        QTest::newRow("Pascal skeleton of prose") << "prosa.stg"
                                                  << "prosa.pas" << -1 << true;
        QTest::newRow("LaTeX of prose") << "prosa.stg"
                                        << "prosa.tex" << -1 << false;
    }
    void theDialogWritesWhatTheCommandLineWrites() {
        QFETCH(QString, diagram);
        QFETCH(QString, output);
        QFETCH(int, filter);
        QFETCH(bool, skeleton);
        TMDIChild* doc = Main().OpenDocument(fixture_->Path(diagram));
        QVERIFY(doc);
        Ask().programName = fixture_->Path(output);
        Ask().programFilter = filter;
        Ask().programSkeleton = skeleton;
        doc->Commands().ExportCodeItem()->trigger();
        const QList<ScriptedPrompter::Question> asked = Ask().Asked(QStringLiteral("program"));
        // Exactly one save dialog may appear. What it was offered is checked apart from the
        // scripted answer, since the proposal must not depend on what the user then picks.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, QStringLiteral("Als Programmcode exportieren"));
        QCOMPARE(
            asked[0].filters,
            (QStringList{QStringLiteral("Python (*.py)"), QStringLiteral("Java (*.java)"),
                         QStringLiteral("C (*.c)"), QStringLiteral("C++ (*.cpp)"),
                         QStringLiteral("C# (*.cs)"), QStringLiteral("Pascal (*.pas)"),
                         QStringLiteral("JavaScript (*.js)"), QStringLiteral("LaTeX (*.tex)")}));
        // Proposed: the diagram's name in its folder, in the first language, not a skeleton.
        QCOMPARE(asked[0].fileName,
                 fixture_->Path(QFileInfo(diagram).completeBaseName() + QStringLiteral(".py")));
        QCOMPARE(asked[0].filterIndex, 0);
        QVERIFY(!asked[0].skeleton);
        // A successful export shows no message box, neither for findings nor for success.
        QCOMPARE(Ask().MessageTexts(), QStringList());

        QString written = fixture_->Path(output);
        // Only the row with the bare name ohne gets here with an empty suffix; the C filter makes
        // the export write ohne.c.
        if (QFileInfo(output).suffix().isEmpty()) written += QStringLiteral(".c");
        const QByteArray code = ReadFile(written);
        QVERIFY(!code.isEmpty());
        QDir().mkpath(fixture_->Path("cli"));
        // The second file goes into a subfolder under the same file name. The name has to match
        // because it can enter the code, as with the Java class that is called after the file.
        QCOMPARE(code,
                 CommandLine(fixture_->Path(diagram),
                             fixture_->Path(QStringLiteral("cli/") + QFileInfo(written).fileName()),
                             skeleton));
    }

    void theLastLanguageIsProposedAndKept() {
        TMDIChild* doc = Main().OpenDocument(fixture_->Path("haupt.stg"));
        Ask().programName = fixture_->Path("haupt.cs");
        Ask().programSkeleton = true;
        doc->Commands().ExportCodeItem()->trigger();
        // The remembered language follows the extension of the chosen name, here .cs, and is kept
        // as a word instead of a filter index.
        QCOMPARE(Main().CodeExportFormat(), QStringLiteral("csharp"));
        doc->Commands().ExportCodeItem()->trigger();
        const auto asked = Ask().Asked(QStringLiteral("program"));
        QCOMPARE(asked.size(), 2);
        // Counted from zero, C# is the fifth filter after Python, Java, C and C++. The proposed
        // extension and the skeleton choice follow the last export too.
        QCOMPARE(asked[1].filterIndex, 4);
        QCOMPARE(asked[1].fileName, fixture_->Path("haupt.cs"));
        QVERIFY(asked[1].skeleton);
        // The settings keep it for the next start.
        fixture_->Close();
        // Closing and reopening the fixture builds the main window anew, so the value can only
        // come from the stored settings, which init switched on.
        fixture_->Open();
        QCOMPARE(Main().CodeExportFormat(), QStringLiteral("csharp"));
    }

    void findingsRefuseTheExportAndWriteNothing() {
        TMDIChild* doc = Main().OpenDocument(fixture_->Path("prosa.stg"));
        Ask().programName = fixture_->Path("prosa.py");
        doc->Commands().ExportCodeItem()->trigger();
        const QStringList said = Ask().MessageTexts();
        // The findings arrive in a single message box that names the diagram file and the
        // statement's number.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].startsWith(QStringLiteral("Nicht exportiert, die Prüfung meldet:")),
                 qPrintable(said[0]));
        QVERIFY(said[0].contains(QStringLiteral("prosa.stg, Anweisung 1")));
        QVERIFY(!QFile::exists(fixture_->Path("prosa.py")));
    }

    void laTeXTakesItsSizesFromTheLayout() {
        TMDIChild* doc = Main().OpenDocument(fixture_->Path("haupt.stg"));
        QVERIFY(doc);
        // The expected sizes are read from the elements themselves, so the layout has to be up to
        // date before their heights are used.
        doc->Root()->LayoutRoot();
        const OT_STGRELEM* first = doc->Root()->Block->First();
        const OT_STGRELEM* second = first->Next;
        Ask().programName = fixture_->Path("haupt.tex");
        doc->Commands().ExportCodeItem()->trigger();
        const QString tex = QString::fromUtf8(ReadFile(fixture_->Path("haupt.tex")));
        // Captures width and height from the opening of the environment, written as
        // struktogramm}(width,height).
        const auto picture =
            QRegularExpression(QStringLiteral("struktogramm\\}\\((\\d+),(\\d+)\\)")).match(tex);
        QVERIFY2(picture.hasMatch(), qPrintable(tex));
        QCOMPARE(picture.captured(1).toInt(), DiagramTexSizes::Millimetres(doc->Root()->Width()));
        const int one = DiagramTexSizes::Millimetres(first->Height());
        const int two = DiagramTexSizes::Millimetres(second->Height());
        // The picture's height is the sum of the rounded heights, not the rounded sum. Two
        // statements of 5.4 mm would give 10 this way if each is rounded down, so the total always
        // matches the rows inside.
        QCOMPARE(picture.captured(2).toInt(), one + two);
        QVERIFY(tex.contains(QStringLiteral("\\assign[%1]{Eingabe n}").arg(one)));
        QVERIFY(tex.contains(QStringLiteral("\\assign[%1]{Ausgabe").arg(two)));
        // Pixels at 96 to the inch; never below a millimetre.
        QCOMPARE(DiagramTexSizes::Millimetres(96), 25);
        // The 96 pixels above are one inch, or 25.4 mm, and give the whole number 25. Zero and a
        // negative size are both raised to 1.
        QCOMPARE(DiagramTexSizes::Millimetres(0), 1);
        QCOMPARE(DiagramTexSizes::Millimetres(-14), 1);
    }

    void cancellingWritesNothing() {
        TMDIChild* doc = Main().OpenDocument(fixture_->Path("haupt.stg"));
        // No file name was scripted, which the prompter answers as a cancelled dialog. The
        // question is still recorded, but neither a file nor a remembered language may result.
        doc->Commands().ExportCodeItem()->trigger();
        QCOMPARE(Ask().Asked(QStringLiteral("program")).size(), 1);
        QVERIFY(!QFile::exists(fixture_->Path("haupt.py")));
        QCOMPARE(Main().CodeExportFormat(), QString());
    }
};

QTEST_MAIN(TestCodeExportWindow)
#include "tst_codeexportwindow.moc"
