/*
 * Checks the picture converter at three levels: reading its arguments inside this process, running
 * the built executable for its exit codes and messages, and comparing converted pictures with
 * those a document window exports. All tests share one temporary folder that starts with plan.stg,
 * a diagram of thirty statements, and kaputt.stg, which is no diagram at all. Files made by one
 * test stay there for the later ones, so the tests that count on the contents of the folder bilder
 * delete it first. The runs of the executable go through one helper that returns code and texts
 * together.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "app/converter.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/colorsdialog.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "output/outputcommands.h"
#include "platform/postqueue.h"
#include "support/bytes.h"
#include "support/testelements.h"
#include "texts/textwindow.h"

using namespace kp;

// Lets the test tables carry the format as a column and QFETCH read it back.
Q_DECLARE_METATYPE(kp::PictureFormat)

namespace {

// Returns nothing both for a missing file and for an empty one, so comparisons of two files need a
// check of the size as well.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// What a run of the program gave.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

QStringList Args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list) out << S(a);
    return out;
}

/// Notes every document window that receives an event while it lives (its own children's
/// arrival is one: every document window makes some as it is built).
class DocumentWindowWatch final : public QObject {
public:
    // Installed on the application object, the filter sees the events of the objects in the main
    // thread, so a window created anywhere inside the watched calls is noticed without access to
    // it.
    DocumentWindowWatch() { qApp->installEventFilter(this); }
    ~DocumentWindowWatch() override { qApp->removeEventFilter(this); }
    // Counts events, not windows: one window raises it several times, so only zero or more than
    // zero is meaningful.
    int seen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The class is compared by name at the moment a child arrives. Children added by a base
        // class constructor are not counted, because the object does not yet report itself as a
        // document window then.
        if (event->type() == QEvent::ChildAdded && watched->inherits("kp::TMDIChild")) ++seen;
        // Returning false passes the event on, so watching does not change how the windows behave.
        return false;
    }
};

/// The parts of a PDF file that name the moment it was written.
QByteArray WithoutMoment(QByteArray pdf) {
    // Each pattern stops at the first closing bracket of its entry, so only the creation date and
    // the file identifier are cut out and the rest of the PDF stays comparable.
    static const QRegularExpression moment(
        QStringLiteral("/CreationDate \\(D:[^)]*\\)|/ID \\[[^\\]]*\\]"));
    // Latin-1 maps every byte to one character and back again, so compressed streams come through
    // the text replacement unchanged.
    QString text = QString::fromLatin1(pdf);
    text.replace(moment, QString());
    return text.toLatin1();
}

struct Ran {
    // Keeps -1 when the program does not finish in time or crashes, a value that no test expects.
    int code = -1;
    QString out;
    QString err;
};

}  // namespace

class TestConverter : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<TSTGRCLIPBOARD> clipboard_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    /// Saves a diagram of `statements` statements, "Schritt 1" to "Schritt n", as the editor
    /// saves it.
    QString SaveDiagram(const QString& name, int statements) {
        // Builds the diagram in a window without a parent that exists only during this call. An
        // empty return value means that the file could not be written.
        TMDIChild document(nullptr, QString(), 1, nullptr, TColorsDlg::BuiltInDefaults());
        for (int i = 1; i <= statements; ++i) {
            OT_STGRELEM* e =
                CreateElementByName("OT_STGRSEQ", document.Root()->Block, 0, 0, 100, 20);
            e->TextWindow->SetText(QByteArrayLiteral("Schritt ") + QByteArray::number(i));
            test::Append(document.Root()->Block, e);
        }
        // The elements are created with the same position and size, so the layout runs once after
        // the last one has been appended and before the diagram is saved.
        document.Root()->LayoutRoot();
        const QString path = Path(name);
        if (!document.WriteVodoFile(path).isEmpty()) return QString();
        // The window is marked unmodified and the post queue emptied while it still exists, since
        // it is destroyed on return.
        document.SetModified(false);
        FlushPostQueue();
        return path;
    }

    /// Runs the program itself, with no platform named and no display.
    Ran Run(const QStringList& arguments) {
        QProcess p;
        // Works on a copy of the environment, so the variables are missing only in the child and
        // the test process keeps its own display settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kastenplaner"),
                arguments);
        Ran r;
        // Allows two minutes; after that the caller gets code -1 with empty texts.
        if (!p.waitForFinished(120000)) return r;
        // After a crash the exit code means nothing, so it is replaced by -1.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // The texts are decoded in the local encoding, so comparing messages with umlauts relies
        // on the child and the test using the same one.
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

private Q_SLOTS:
    void initTestCase() {
        RegisterStandardElements();
        clipboard_ = std::make_unique<TSTGRCLIPBOARD>();
        QVERIFY(!SaveDiagram(QStringLiteral("plan.stg"), 30).isEmpty());
        // The file object closes when the function ends, so the text is on disk before the first
        // test reads it.
        QFile bad(Path(QStringLiteral("kaputt.stg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("Das ist kein Struktogramm.");
    }
    void cleanupTestCase() {
        // The queue is emptied before the clipboard goes, so entries still waiting run while it
        // exists.
        FlushPostQueue();
        clipboard_.reset();
    }

    // --- the command line --------------------------------------------------------------------

    void commandLineIsRead_data() {
        // Rows that expect an error stop before the last four columns are compared, so the values
        // given there have no effect.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::addColumn<PictureFormat>("format");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("onePage");
        QTest::addColumn<QString>("firstOutput");
        const QString none;
        QTest::newRow("pdf by its name") << Args({"--export", "a.pdf", "a.stg"}) << none
                                         << PictureFormat::Pdf << 100 << false << S("a.pdf");
        // The extension is recognised in any letter case here, while the output name stays exactly
        // as it was typed.
        QTest::newRow("png at 200 %") << Args({"--export", "B.PNG", "--scale", "200", "a.stg"})
                                      << none << PictureFormat::Png << 200 << false << S("B.PNG");
        QTest::newRow("options with an equals sign")
            << Args({"--export=a.png", "--scale=300", "a.stg"}) << none << PictureFormat::Png << 300
            << false << S("a.png");
        QTest::newRow("pdf of one page") << Args({"--one-page", "--export", "a.pdf", "a.stg"})
                                         << none << PictureFormat::Pdf << 100 << true << S("a.pdf");
        // The folder of the input is dropped and its extension replaced: x/a.stg becomes
        // bilder/a.svg.
        QTest::newRow("many files into a folder")
            << Args({"--export-dir", "bilder", "--format", "svg", "x/a.stg", "b.STG"}) << none
            << PictureFormat::Svg << 100 << false << S("bilder/a.svg");
        // Only the last extension is replaced, so a.b.stg keeps its inner dot. The format may be
        // given in capitals, yet the extension comes out in small letters.
        QTest::newRow("wmf into a folder")
            << Args({"--export-dir", "bilder", "--format", "WMF", "a.b.stg"}) << none
            << PictureFormat::Wmf << 100 << false << S("bilder/a.b.wmf");
        QTest::newRow("unknown extension")
            << Args({"--export", "a.doc", "a.stg"})
            << S("Das Format von a.doc ist unbekannt (.pdf, .svg, .png oder .wmf)")
            << PictureFormat::Pdf << 100 << false << none;
        QTest::newRow("folder without format")
            << Args({"--export-dir", "bilder", "a.stg"})
            << S("--export-dir braucht --format pdf, svg, png oder wmf") << PictureFormat::Pdf
            << 100 << false << none;
        QTest::newRow("no input") << Args({"--export", "a.pdf"})
                                  << S("Keine Struktogramm-Datei angegeben") << PictureFormat::Pdf
                                  << 100 << false << none;
        QTest::newRow("two inputs for one output")
            << Args({"--export", "a.pdf", "a.stg", "b.stg"})
            << S("--export schreibt eine Datei; für mehrere --export-dir angeben")
            << PictureFormat::Pdf << 100 << false << none;
        QTest::newRow("scale that is not offered")
            << Args({"--export", "a.png", "--scale", "150", "a.stg"})
            << S("--scale erwartet 100, 200 oder 300") << PictureFormat::Pdf << 100 << false
            << none;
        QTest::newRow("scale of a pdf")
            << Args({"--export", "a.pdf", "--scale", "200", "a.stg"})
            << S("--scale gilt nur für PNG") << PictureFormat::Pdf << 100 << false << none;
        QTest::newRow("one page of an svg")
            << Args({"--export", "a.svg", "--one-page", "a.stg"})
            << S("--one-page gilt nur für PDF") << PictureFormat::Pdf << 100 << false << none;
        // The option stands last, so nothing is left that could be its value; the input file
        // before it is not used instead.
        QTest::newRow("option without its value")
            << Args({"a.stg", "--export"}) << S("--export erwartet einen Wert")
            << PictureFormat::Pdf << 100 << false << none;
        QTest::newRow("unknown option")
            << Args({"--export", "a.pdf", "--farbig", "a.stg"}) << S("Unbekannte Option --farbig")
            << PictureFormat::Pdf << 100 << false << none;
        QTest::newRow("both outputs")
            << Args({"--export", "a.pdf", "--export-dir", "d", "a.stg"})
            << S("Entweder --export DATEI oder --export-dir ORDNER angeben") << PictureFormat::Pdf
            << 100 << false << none;
    }
    void commandLineIsRead() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(PictureFormat, format);
        QFETCH(int, percent);
        QFETCH(bool, onePage);
        QFETCH(QString, firstOutput);
        // Holds for the rows with errors as well: a faulty converter command line still goes to
        // the converter, which reports it, and does not open the editor.
        QVERIFY(Converter::Wanted(arguments));
        QString said;
        const std::optional<Converter::Request> r = Converter::Parse(arguments, said);
        // The message is compared first, so a failing row shows what the parser said. A result
        // must be present exactly when there is no message.
        QCOMPARE(said, error);
        QCOMPARE(r.has_value(), error.isEmpty());
        if (!r) return;
        QCOMPARE(r->choice.format, format);
        QCOMPARE(r->choice.percent, percent);
        QCOMPARE(r->choice.onePage, onePage);
        QCOMPARE(Converter::OutputFor(*r, r->inputs.first()), firstOutput);
    }

    void fileNamesAloneOpenTheEditor() {
        QVERIFY(!Converter::Wanted({QStringLiteral("plan.stg"), QStringLiteral("b.stg")}));
        QVERIFY(!Converter::Wanted({}));
        // Options of the converter are enough to select it, even without an output. Parsing
        // decides afterwards whether the command line is complete.
        QVERIFY(Converter::Wanted({QStringLiteral("--help")}));
        // Qt's own options stay the editor's.
        QVERIFY(!Converter::Wanted({QStringLiteral("-style"), QStringLiteral("fusion")}));
        QVERIFY(!Converter::Wanted({QStringLiteral("--platform=xcb"), QStringLiteral("a.stg")}));
        QVERIFY(Converter::Wanted({QStringLiteral("--transparent"), QStringLiteral("a.stg")}));
    }

    // --- the program -------------------------------------------------------------------------

    void goodFileIsConvertedSilently_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("options");
        // The first bytes of each file are compared, which shows that the content and not just the
        // extension has the requested format.
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("pdf") << S("plan.pdf") << QStringList() << QByteArray("%PDF");
        QTest::newRow("pdf of one page")
            << S("eine.pdf") << Args({"--one-page"}) << QByteArray("%PDF");
        QTest::newRow("svg") << S("plan.svg") << QStringList() << QByteArray("<?xml");
        QTest::newRow("png at 200 %")
            << S("plan.png") << Args({"--scale", "200"}) << QByteArray("\x89PNG");
        QTest::newRow("wmf") << S("plan.wmf") << QStringList() << QByteArray("\xD7\xCD\xC6\x9A");
    }
    void goodFileIsConvertedSilently() {
        QFETCH(QString, output);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, magic);
        const Ran r = Run(QStringList{QStringLiteral("--export"), output} + options +
                          QStringList{QStringLiteral("plan.stg")});
        // Success is silent on both streams, so a script can treat every line of output as a
        // problem.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString());
        QCOMPARE(r.code, 0);
        const QByteArray bytes = ReadAll(Path(output));
        QVERIFY(bytes.startsWith(magic));
        if (output.endsWith(u".svg")) {
            // The last of the thirty statements has to be there as readable text, so the picture
            // is complete and its letters were not turned into outlines. The reader then checks
            // that the root element can be parsed.
            QVERIFY(bytes.contains("Schritt 30"));
            QVERIFY(QXmlStreamReader(bytes).readNextStartElement());
        }
        if (output == u"plan.png") {
            QImage image;
            QVERIFY(image.loadFromData(bytes));
            // The lower limit for the height is 30 statements times 2 for the scale of 200 % times
            // 15 pixels, or 900. A picture drawn at 100 % or cut off after some statements is
            // likely to fall below it.
            QVERIFY(image.width() > 200 && image.height() > 30 * 2 * 15);
        }
    }

    void everyFileThatFailsIsToldAndTheOthersAreWritten() {
        // Earlier pictures are removed, so a file found afterwards was written by this run. The
        // converter has to create the folder again itself.
        QDir(Path(QStringLiteral("bilder"))).removeRecursively();
        // The good file comes last, so it is written only if the run goes on after both failures.
        // The exit code is still 1, because a single failed input is enough.
        const Ran r =
            Run({QStringLiteral("--export-dir"), QStringLiteral("bilder"),
                 QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("kaputt.stg"),
                 QStringLiteral("fehlt.stg"), QStringLiteral("plan.stg")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        // The messages must come in the order of the inputs. Skipping empty parts drops the piece
        // after the final line break.
        QCOMPARE(r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("kaputt.stg: Falsches oder fehlerhaftes Dateiformat!"),
                              QStringLiteral("fehlt.stg: Kann Datei fehlt.stg nicht öffnen.")}));
        QVERIFY(ReadAll(Path(QStringLiteral("bilder/plan.svg"))).contains("Schritt 1"));
        QVERIFY(!QFile::exists(Path(QStringLiteral("bilder/kaputt.svg"))));
        QVERIFY(!QFile::exists(Path(QStringLiteral("bilder/fehlt.svg"))));
    }

    // Inputs of the same base name from different folders, or in another letter case, would
    // write one picture: the first is written, each further one refused.
    void inputsOfOneBaseNameWriteOnePicture() {
        QDir(Path(QStringLiteral("bilder"))).removeRecursively();
        QVERIFY(QDir().mkpath(Path(QStringLiteral("b"))));
        QVERIFY(QFile::copy(Path(QStringLiteral("plan.stg")), Path(QStringLiteral("b/plan.stg"))));
        // QFile::copy does not overwrite, so this step needs a file system that tells plan.stg
        // from plan.STG.
        QVERIFY(QFile::copy(Path(QStringLiteral("plan.stg")), Path(QStringLiteral("plan.STG"))));
        // A first run with plan.stg alone gives the picture to compare with. Equality later shows
        // that the refused inputs did not touch what the first one wrote.
        const QByteArray alone = [this] {
            Run({QStringLiteral("--export-dir"), QStringLiteral("bilder"),
                 QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("plan.stg")});
            return ReadAll(Path(QStringLiteral("bilder/plan.svg")));
        }();
        // Without this the picture of the first run could pass for the result of the second.
        QVERIFY(QFile::remove(Path(QStringLiteral("bilder/plan.svg"))));
        const Ran r =
            Run({QStringLiteral("--export-dir"), QStringLiteral("bilder"),
                 QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("plan.stg"),
                 QStringLiteral("b/plan.stg"), QStringLiteral("plan.STG")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("b/plan.stg: Nicht umgewandelt: bilder/plan.svg ist "
                                             "schon das Bild von plan.stg."),
                              QStringLiteral("plan.STG: Nicht umgewandelt: bilder/plan.svg ist "
                                             "schon das Bild von plan.stg.")}));
        QCOMPARE(ReadAll(Path(QStringLiteral("bilder/plan.svg"))), alone);
        // Listing the folder also rules out a further picture under a changed name, such as one
        // with a number added.
        QCOMPARE(QDir(Path(QStringLiteral("bilder"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("plan.svg")});
    }

    // The editor asks before it replaces a read-only picture; the converter asks nobody and
    // leaves it.
    void readOnlyOutputIsLeftAlone() {
        const QString name = Path(QStringLiteral("fest.svg"));
        QVERIFY(test::WriteAll(name, "fest"));
        // Only reading is allowed from here on. The content is set to a short known word
        // beforehand, so any attempt to replace or empty the file shows in the last comparison.
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup));
        const Ran r = Run(
            {QStringLiteral("--export"), QStringLiteral("fest.svg"), QStringLiteral("plan.stg")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("plan.stg: Die Datei fest.svg ist schreibgeschützt.\n"));
        QCOMPARE(ReadAll(name), QByteArray("fest"));
    }

    void failuresAndTheirMessages_data() {
        QTest::addColumn<QStringList>("arguments");
        // Code 1 stands for a file that could not be read or written, code 2 for a wrong command
        // line, which alone gets the program's name in front and the hint at the help.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged file") << Args({"--export", "k.pdf", "kaputt.stg"}) << 1
                                      << S("kaputt.stg: Falsches oder fehlerhaftes Dateiformat!\n");
        QTest::newRow("missing file") << Args({"--export", "f.png", "fehlt.stg"}) << 1
                                      << S("fehlt.stg: Kann Datei fehlt.stg nicht öffnen.\n");
        // The folder nirgends does not exist. Unlike --export-dir, --export does not create a
        // missing folder.
        QTest::newRow("output that cannot be created")
            << Args({"--export", "nirgends/p.svg", "plan.stg"}) << 1
            << S("plan.stg: Kann Datei nirgends/p.svg nicht erstellen.\n");
        QTest::newRow("wrong command line")
            << Args({"--export", "p.gif", "plan.stg"}) << 2
            << S("kastenplaner: Das Format von p.gif ist unbekannt (.pdf, .svg, .png oder .wmf)\n"
                 "Mehr mit: kastenplaner --help\n");
        // Options of the converter without an output are a wrong command line too, and need
        // no display to say so.
        const QString noOutput =
            S("kastenplaner: Entweder --export DATEI oder --export-dir ORDNER angeben\n"
              "Mehr mit: kastenplaner --help\n");
        QTest::newRow("a format without an output")
            << Args({"--format", "svg", "plan.stg"}) << 2 << noOutput;
        QTest::newRow("a scale without an output")
            << Args({"plan.stg", "--scale=200"}) << 2 << noOutput;
        QTest::newRow("one page without an output")
            << Args({"--one-page", "plan.stg"}) << 2 << noOutput;
        QTest::newRow("an unknown option")
            << Args({"--bogus", "plan.stg"}) << 2
            << S("kastenplaner: Unbekannte Option --bogus\nMehr mit: kastenplaner --help\n");
    }
    void failuresAndTheirMessages() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Ran r = Run(arguments);
        // The whole error output is compared, including its line breaks, so an extra warning from
        // a library would fail the row too.
        QCOMPARE(r.err, message);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.code, code);
    }

    // The converter draws exactly the picture the window's export draws of the same file,
    // without a document window.
    void convertedPictureIsTheWindowsExport_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<PictureFormat>("format");
        // The golden files are found relative to the sources. If they are missing, the check for
        // existence at the start of the test fails instead of two empty pictures being compared.
        const QString golden =
            QFileInfo(QFINDTESTDATA("../core/golden/alle-arten-v01.stg")).absolutePath();
        const QString nsd =
            QFINDTESTDATA("../../fuzz/regressions/nsdfile/case-with-two-otherwise-labels.nsd");
        const QList<std::pair<const char*, QString>> inputs{
            {"saved by the editor", Path(QStringLiteral("plan.stg"))},
            {"every kind", QDir(golden).filePath(QStringLiteral("alle-arten-v01.stg"))},
            {"every kind, first tag", QDir(golden).filePath(QStringLiteral("alle-arten-v00.stg"))},
            {"every kind, old format", QDir(golden).filePath(QStringLiteral("alle-arten-alt.stg"))},
            {"nsd file", nsd}};
        const QList<std::pair<const char*, PictureFormat>> formats{{"svg", PictureFormat::Svg},
                                                                   {"png", PictureFormat::Png},
                                                                   {"wmf", PictureFormat::Wmf},
                                                                   {"pdf", PictureFormat::Pdf}};
        // Each of the five inputs is combined with each of the four formats, which gives twenty
        // rows named after both.
        for (const auto& [inputName, input] : inputs)
            for (const auto& [formatName, format] : formats)
                QTest::addRow("%s, %s", inputName, formatName) << input << format;
    }
    void convertedPictureIsTheWindowsExport() {
        QFETCH(QString, input);
        QFETCH(PictureFormat, format);
        QVERIFY(QFile::exists(input));
        ExportChoice choice;
        choice.format = format;
        // Set for every format, although the command line accepts --one-page for PDF only. The
        // choice is passed directly here and does not go through the parser.
        choice.onePage = true;
        const QString converted = Path(QStringLiteral("umgewandelt.") + ExtensionOf(format));
        const QString exported = Path(QStringLiteral("exportiert.") + ExtensionOf(format));
        {
            // The watch is limited to this block, so it covers the conversion alone and not the
            // window that is built further down.
            DocumentWindowWatch watch;
            QStringList warnings;
            QCOMPARE(Converter::Convert(input, converted, choice, &warnings), QString());
            QCOMPARE(watch.seen, 0);
        }
        {
            // Installed before the window is constructed, because the events it counts arise
            // during construction. This is the counter-check: it shows that the zero above comes
            // from the missing window and not from a blind filter.
            DocumentWindowWatch watch;
            TMDIChild document(nullptr, input, 1, nullptr, TColorsDlg::BuiltInDefaults());
            QCOMPARE(OutputCommands::ExportDiagram(ExportSource::Of(document), exported, choice,
                                                   QString(), QDateTime::currentDateTime()),
                     QString());
            document.SetModified(false);
            FlushPostQueue();
            // The watch sees a document window.
            QVERIFY(watch.seen > 0);
        }
        QByteArray a = ReadAll(converted);
        QByteArray b = ReadAll(exported);
        // Two files that were never written would both read as empty and count as equal; the
        // minimum size excludes that.
        QVERIFY(a.size() > 100);
        // Only PDF files contain the time of writing here; the other formats have to match byte
        // for byte as they are.
        if (format == PictureFormat::Pdf) {
            a = WithoutMoment(a);
            b = WithoutMoment(b);
        }
        // As hexadecimal text a difference can be read in the failure message, which raw picture
        // bytes would not allow.
        QCOMPARE(a.toHex(' '), b.toHex(' '));
    }

    void helpDescribesTheConverter() {
        const Ran r = Run({QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        // The program must print exactly the text that the converter holds, with nothing added
        // before or after it.
        QCOMPARE(r.out, Converter::HelpText());
        // The space after the first entry matters: without it, --export-dir alone would satisfy
        // the search for --export.
        for (const char* option :
             {"--export ", "--export-dir", "--format", "--scale", "--one-page", "--transparent"})
            QVERIFY2(r.out.contains(QLatin1String(option)), option);
    }
};

QTEST_MAIN(TestConverter)
#include "tst_converter.moc"
