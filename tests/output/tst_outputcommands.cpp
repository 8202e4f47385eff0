/*
 * Drives the picture exports, printing and the print preview of a document window as a user would,
 * mostly by triggering menu items. A scripted prompter answers the dialogs: a test sets the file
 * names, options and buttons first, triggers the command, then reads back what each dialog was
 * asked and which messages were shown. Every test function or data row gets a new main window
 * fixture, so documents and remembered choices do not carry over. The files written are then
 * examined as images, as raw bytes or, for PDF, through an external text extractor, without which
 * those checks are skipped.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "output/outputcommands.h"
#include "output/printing.h"
#include "platform/postqueue.h"
#include "shell/insertmode.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"

using namespace kp;

namespace {

// Menu texts carry the shortcut after a tab; only the part before it is the caption. A text
// without a tab comes back whole.
QString Caption(const QAction* a) {
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

/// The letter after the "&" of a caption, in lower case; none without one.
QChar Mnemonic(const QString& caption) {
    // "Export to PD&F..." gives 'f'. An "&" at the very end has no letter after it and counts as
    // none, which the size check catches before at() is called out of range.
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

// Returns an empty array both for an empty file and for one that cannot be opened, so callers
// compare with content they expect rather than test for success.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The pages of a PDF as pdftotext reads them; none when the tool is not there.
std::optional<QStringList> PdfPages(const QString& pdf) {
    // Two kinds of failure are kept apart. A missing tool gives no value, which callers turn into
    // a skipped test; a tool that hangs or fails gives an empty list, so the checks on the pages
    // fail.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringList();
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Every page ends with a form feed, so splitting "a\fb\f" gives "a", "b" and an empty piece.
    // That piece is dropped, or the page count would be one too high.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Numbering starts at 1, so the last text carries n itself. Tests look for that last number to see
// that nothing was cut off at the end.
QList<QByteArray> ManyTexts(int n) {
    QList<QByteArray> texts;
    for (int i = 1; i <= n; ++i) texts << QByteArrayLiteral("Schritt ") + QByteArray::number(i);
    return texts;
}

}  // namespace

class TestOutputCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Path(const char* name) const { return f_->Path(name); }
    // The post queue is flushed so that work put off while the document was created is done before
    // a test acts on it, and does not fall in the middle of the steps being checked.
    TMDIChild* NewDocument(const QList<QByteArray>& texts) {
        TMDIChild* doc = f_->NewDocumentWithStatements(texts);
        FlushPostQueue();
        return doc;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The output commands have
    // to be asked for in the fixture's options, and Ok is set as the prompter's standing answer to
    // messages.
    void init() {
        f_ = std::make_unique<test::MainWindowFixture>(
            test::MainWindowFixture::Options{.outputCommands = true});
        Ask().button = QMessageBox::Ok;
    }
    // Destroys the window after each run, also after a failed one, so the next init() starts
    // without its documents and settings.
    void cleanup() { f_.reset(); }

    // --- the items ---------------------------------------------------------------------------

    void itemsStandBelowTheirNeighbours_data() {
        // The rows depend on each other: PDF stands below the metafile item, SVG below PDF and PNG
        // below SVG. Putting a new item between two of them changes the expected neighbour in one
        // row.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("hint");
        QTest::newRow("PDF") << QStringLiteral("Export to PD&F...")
                             << QStringLiteral("Export to &Metafile...")
                             << QStringLiteral("Aktuelles Struktogramm als .PDF-Datei exportieren");
        QTest::newRow("SVG") << QStringLiteral("Export to S&VG...")
                             << QStringLiteral("Export to PD&F...")
                             << QStringLiteral("Aktuelles Struktogramm als .SVG-Datei exportieren");
        QTest::newRow("PNG") << QStringLiteral("Export to PN&G...")
                             << QStringLiteral("Export to S&VG...")
                             << QStringLiteral("Aktuelles Struktogramm als .PNG-Datei exportieren");
        QTest::newRow("program code")
            << QStringLiteral("Export als &Programmcode...") << QStringLiteral("Export als &NSD...")
            << QStringLiteral("Aktuelles Struktogramm als Programm oder LaTeX exportieren");
        QTest::newRow("preview") << QStringLiteral("Seiten&ansicht...")
                                 << QStringLiteral("&Drucken...")
                                 << QStringLiteral(
                                        "Seitenansicht des aktuellen Struktogramms zeigen");
    }
    void itemsStandBelowTheirNeighbours() {
        QFETCH(QString, caption);
        QFETCH(QString, below);
        QFETCH(QString, hint);
        TMDIChild* doc = NewDocument({"a"});
        const QList<QAction*> items = doc->Commands().Datei1()->actions();
        qsizetype at = -1;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (Caption(items[i]) == caption) at = i;
        // Position 0 is refused as well as -1, because the next line reads the item above.
        QVERIFY2(at > 0, qPrintable(caption));
        QCOMPARE(Caption(items[at - 1]), below);
        QCOMPARE(items[at]->statusTip(), hint);
        QVERIFY(items[at]->isEnabled());
        // Its mnemonic is its own in the menu.
        for (qsizetype i = 0; i < items.size(); ++i)
            if (i != at && !items[i]->isSeparator())
                QVERIFY2(Mnemonic(Caption(items[i])) != Mnemonic(caption),
                         qPrintable(Caption(items[i])));
    }

    // --- the picture exports -------------------------------------------------------------------

    void dialogsProposeTheDiagramsNameOrTheLastExport_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("options");
        // The option labels listed here must match the dialog's in number and order; SVG offers
        // none. The plain "pdf" goes into a QString column because Qt Test converts a character
        // literal to QString.
        QTest::newRow("PDF") << int(PictureFormat::Pdf)
                             << QStringLiteral("Als PDF-Datei exportieren") << "pdf"
                             << QStringList{QStringLiteral("&Seiten:")};
        QTest::newRow("SVG") << int(PictureFormat::Svg)
                             << QStringLiteral("Als SVG-Datei exportieren") << "svg"
                             << QStringList{};
        QTest::newRow("PNG") << int(PictureFormat::Png)
                             << QStringLiteral("Als PNG-Datei exportieren") << "png"
                             << QStringList{QStringLiteral("&Größe:"),
                                            QStringLiteral("&Hintergrund:")};
    }
    void dialogsProposeTheDiagramsNameOrTheLastExport() {
        QFETCH(int, format);
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(QStringList, options);
        TMDIChild* doc = NewDocument({"a"});
        OutputCommands* commands = OutputCommands::Of(*doc);
        QVERIFY(commands);
        // Five exports follow, and the order is the point: untitled with nothing exported,
        // untitled with a name chosen, untitled after that export, then two under different
        // document names. Each adds one request to the prompter's list, so the indexes below
        // follow this order.
        const auto f = PictureFormat(format);
        // Untitled: the first time nothing, then the name of the last export.
        commands->ExportPictureClick(f);
        Ask().pictureName = Path("erstes.") + extension;
        commands->ExportPictureClick(f);
        Ask().pictureName.clear();
        commands->ExportPictureClick(f);
        doc->SetFileName(QStringLiteral("/home/ute/plan.stg"));
        commands->ExportPictureClick(f);
        doc->SetFileName(QStringLiteral("/home/ute/Bubble.STG"));
        commands->ExportPictureClick(f);
        const auto asked = Ask().Asked(QStringLiteral("picture"));
        QCOMPARE(asked.size(), 5);
        QCOMPARE(asked[0].fileName, QString());
        QCOMPARE(asked[2].fileName, Path("erstes.") + extension);
        // Once the document has a file name, that name wins over the last export. Only the
        // extension is replaced, and Bubble.STG shows that an upper-case one is recognised too.
        QCOMPARE(asked[3].fileName, QStringLiteral("/home/ute/plan.") + extension);
        QCOMPARE(asked[4].fileName, QStringLiteral("/home/ute/Bubble.") + extension);
        QCOMPARE(asked[0].title, title);
        QCOMPARE(asked[0].defaultExt, extension);
        // One filter of the format, then every file; the choices are options of the dialog.
        QCOMPARE(asked[0].filters.size(), 2);
        // For PDF the first filter has to end in "[*.PDF] (*.pdf)": the extension in capitals in
        // the visible part, in small letters in the pattern.
        QVERIFY2(asked[0].filters[0].endsWith(
                     QStringLiteral("[*.%1] (*.%2)").arg(extension.toUpper(), extension)),
                 qPrintable(asked[0].filters[0]));
        QCOMPARE(asked[0].filters.last(), QStringLiteral("Alle Files [*.*] (*)"));
        QStringList labels;
        for (const DialogOption& option : asked[0].options) {
            labels << option.label;
            QVERIFY(option.items.size() >= 2);
        }
        QCOMPARE(labels, options);
        QVERIFY(QFile::exists(Path("erstes.") + extension));
        QVERIFY(Ask().MessageTexts().isEmpty());
    }

    void pngOptionsChooseScaleAndBackground_data() {
        // The list holds one index per dialog option, first size, then background: {2, 1} is 300 %
        // and transparent. An empty list leaves the dialog at its presets, which must give the
        // same picture as {0, 0}.
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("100 %, white") << QList<int>{0, 0} << 1 << false;
        QTest::newRow("200 %, white") << QList<int>{1, 0} << 2 << false;
        QTest::newRow("300 %, white") << QList<int>{2, 0} << 3 << false;
        QTest::newRow("100 %, transparent") << QList<int>{0, 1} << 1 << true;
        QTest::newRow("300 %, transparent") << QList<int>{2, 1} << 3 << true;
        QTest::newRow("as preset: 100 %, white") << QList<int>{} << 1 << false;
    }
    void pngOptionsChooseScaleAndBackground() {
        QFETCH(QList<int>, chosen);
        QFETCH(int, scale);
        QFETCH(bool, transparent);
        TMDIChild* doc = NewDocument({"Eingabe", "Ausgabe"});
        Ask().pictureName = Path("bild.png");
        Ask().pictureOptions = chosen;
        doc->Commands().ExportPngItem()->trigger();
        QImage image;
        QVERIFY(image.load(Path("bild.png")));
        const OT_STGRBASE* root = doc->Root();
        // Scaling applies to both sides, so at 300 % a diagram of 100 x 50 would give a picture of
        // 300 x 150.
        QCOMPARE(image.size(), QSize(root->Width() * scale, root->Height() * scale));
        // A transparent background makes a picture with an alpha channel.
        QCOMPARE(image.hasAlphaChannel(), transparent);
        // The top left pixel is opaque in the transparent pictures too, so the drawing itself
        // covers the corner. Only the background is left out.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
        // The choice is offered again at the next export of this document.
        Ask().pictureOptions.clear();
        // The prompter no longer chooses anything, so the indexes in this second request can only
        // come from what the document kept of the first export.
        doc->Commands().ExportPngItem()->trigger();
        QCOMPARE(Ask().Asked(QStringLiteral("picture")).last().chosen, chosen);
    }

    void pdfOptionChoosesPagesOrOnePageOfTheDiagramsSize_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("pages");
        QTest::newRow("printed pages") << 0 << true;
        QTest::newRow("one page of the diagram's size") << 1 << false;
    }
    // Index 0 lays the diagram out on printed pages, index 1 makes one page as large as the
    // diagram. The 150 statements are there to need more than one printed page; with a few, both
    // choices would give a single page.
    void pdfOptionChoosesPagesOrOnePageOfTheDiagramsSize() {
        QFETCH(int, option);
        QFETCH(bool, pages);
        Main().SetUserName(QStringLiteral("Ute"));
        TMDIChild* doc = NewDocument(ManyTexts(150));
        Ask().pictureName = Path("plan.pdf");
        Ask().pictureOptions = {option};
        doc->Commands().ExportPdfItem()->trigger();
        QVERIFY(Ask().MessageTexts().isEmpty());
        const QByteArray pdf = ReadAll(Path("plan.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        const std::optional<QStringList> text = PdfPages(Path("plan.pdf"));
        // The skip comes after the checks on the messages and on the start of the file, so the
        // export itself is tested even where the tool is missing.
        if (!text) QSKIP("pdftotext is not installed");
        const QString all = text->join(QLatin1Char('\n'));
        // The line break after the 1 matters: without it "Schritt 10" or "Schritt 150" would
        // satisfy the check even if the first statement were lost.
        QVERIFY(all.contains(QStringLiteral("Schritt 1\n")));
        QVERIFY(all.contains(QStringLiteral("Schritt 150")));
        QCOMPARE(text->size() > 1, pages);
        // The program title, the user name and the page numbers belong to the printed page, not to
        // the diagram. They must therefore be missing when the page has the diagram's size. The
        // statements contain none of them, so a match can only come from the page's own texts.
        QCOMPARE(all.contains(QStringLiteral("Ovra - Kastenplaner")), pages);
        QCOMPARE(all.contains(QStringLiteral("Ute")), pages);
        if (pages) QVERIFY(all.contains(PageNumberText(2, int(text->size()))));
    }

    void svgExportHoldsTheTexts() {
        TMDIChild* doc = NewDocument({"Eingabe lesen", "Ausgabe"});
        Ask().pictureName = Path("bild.svg");
        doc->Commands().ExportSvgItem()->trigger();
        const QByteArray svg = ReadAll(Path("bild.svg"));
        // Including the tags in the search shows that the words are stored as text that ends with
        // its element. Letters drawn as outlines, or a statement split over two elements, would
        // not match.
        QVERIFY(svg.contains(">Eingabe lesen</text>"));
        QVERIFY(svg.contains(">Ausgabe</text>"));
    }

    void exportThatCannotBeWrittenIsShown() {
        TMDIChild* doc = NewDocument({"a"});
        // The folder "fehlt" is never created, so opening the file for writing fails. Comparing
        // the whole list of messages also makes sure the failure is reported once and not followed
        // by a second message.
        const QString name = Path("fehlt/bild.svg");
        Ask().pictureName = name;
        doc->Commands().ExportSvgItem()->trigger();
        QCOMPARE(Ask().MessageTexts(),
                 QStringList{QStringLiteral("Kann Datei %1 nicht erstellen.").arg(name)});
    }

    // A read-only picture is replaced only when the user says so, as a diagram's file is.
    void exportOverAReadOnlyFileAsks_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("svg, replaced") << "bild.svg" << QMessageBox::Yes;
        QTest::newRow("svg, kept") << "bild.svg" << QMessageBox::No;
        QTest::newRow("metafile, kept") << "bild.wmf" << QMessageBox::No;
    }
    void exportOverAReadOnlyFileAsks() {
        QFETCH(QString, file);
        QFETCH(QMessageBox::StandardButton, answer);
        TMDIChild* doc = NewDocument({"a"});
        const QString name = f_->Path(file);
        QVERIFY(test::WriteAll(name, "fest"));
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup));
        // The metafile export takes its file name from a different dialog than the other pictures,
        // so both answers are set and the rows can share the code.
        Ask().pictureName = name;
        Ask().metafileName = name;
        Ask().buttons = {answer};
        if (file.endsWith(QStringLiteral(".svg")))
            doc->Commands().ExportSvgItem()->trigger();
        else
            doc->Commands().ExportMetaItem()->trigger();
        QCOMPARE(
            Ask().MessageTexts(),
            QStringList{QStringLiteral("Die Datei %1 ist schreibgeschützt. Trotzdem speichern?")
                            .arg(name)});
        // Two conditions in one: after No the old content must still be there, and after Yes it
        // must have gone. A file that merely could not be written would fail the second.
        QCOMPARE(ReadAll(name) == "fest", answer == QMessageBox::No);
    }

    void exportEndsTheInsertModeAndTheSelection() {
        TMDIChild* doc = NewDocument({"a", "b"});
        Main().InsertSequenz()->trigger();
        // Makes sure the insert mode was really on. Otherwise the 0 expected after the export
        // would prove nothing.
        QCOMPARE(CurrentInsertMode(), 101);
        doc->Root()->Block->Children().value(0)->SetState(ElementState::Selected);
        Ask().pictureName = Path("sel.png");
        doc->Commands().ExportPngItem()->trigger();
        // Anything the export has posted is run first, so the mode and the selection are checked
        // in their final state.
        FlushPostQueue();
        QCOMPARE(CurrentInsertMode(), 0);
        QVERIFY(!doc->Root()->HasSelection());
    }

    // --- printing and its preview ----------------------------------------------------------------

    void shrinkingOntoOnePageIsChosenInThePrintDialogAndKept() {
        // Three prints in a row: one as proposed, one with shrinking chosen, one with no choice
        // made. What is recorded is the setting each dialog opened with, so the second still shows
        // false and the choice shows up only in the third.
        TMDIChild* doc = NewDocument(ManyTexts(150));
        Ask().printTo = Path("lang.pdf");
        doc->Commands().PrintItem()->trigger();
        Ask().printTo = Path("eine.pdf");
        Ask().fitOnOnePage = true;
        doc->Commands().PrintItem()->trigger();
        Ask().fitOnOnePage.reset();
        Ask().printTo.clear();
        doc->Commands().PrintItem()->trigger();
        const auto asked = Ask().Asked(QStringLiteral("print"));
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].fitOnOnePage, false);
        QCOMPARE(asked[1].fitOnOnePage, false);
        QCOMPARE(asked[2].fitOnOnePage, true);  // the last choice of this document
        // Another document starts without it.
        TMDIChild* other = NewDocument({"x"});
        // The setting is kept per document, so a new one must open the dialog with false although
        // the first was left at true.
        other->Commands().PrintItem()->trigger();
        QCOMPARE(Ask().Asked(QStringLiteral("print")).last().fitOnOnePage, false);

        const std::optional<QStringList> several = PdfPages(Path("lang.pdf"));
        if (!several) QSKIP("pdftotext is not installed");
        QVERIFY(several->size() > 1);
        const std::optional<QStringList> one = PdfPages(Path("eine.pdf"));
        // The tool was found for the first file, so a value is certain here. The size is compared
        // before first() is called, as a failed comparison leaves the function and an empty list
        // is never read.
        QCOMPARE(one->size(), 1);
        QVERIFY(one->first().contains(QStringLiteral("Schritt 150")));
    }

    void previewShowsWhatPrintingGives_data() {
        QTest::addColumn<bool>("fit");
        QTest::newRow("on the pages it needs") << false;
        QTest::newRow("shrunk onto one page") << true;
    }
    void previewShowsWhatPrintingGives() {
        QFETCH(bool, fit);
        Main().SetUserName(QStringLiteral("Ute"));
        TMDIChild* doc = NewDocument(ManyTexts(120));
        // The selection is made on purpose: the preview has to clear it, or its marks could end up
        // in the output.
        doc->Root()->Block->Children().value(3)->SetState(ElementState::Selected);
        Ask().previewTo = Path("ansicht.pdf");
        if (fit) Ask().fitOnOnePage = true;
        doc->Commands().PreviewItem()->trigger();
        QCOMPARE(Ask().Asked(QStringLiteral("preview")).size(), 1);
        QVERIFY(!doc->Root()->HasSelection());
        Ask().printTo = Path("druck.pdf");
        // With the choice withdrawn, the print dialog can only show what the preview left behind.
        // That also makes both files use the same setting, which the page comparison below depends
        // on.
        Ask().fitOnOnePage.reset();
        doc->Commands().PrintItem()->trigger();
        // The print dialog takes over the preview's last choice.
        QCOMPARE(Ask().Asked(QStringLiteral("print")).last().fitOnOnePage, fit);
        const std::optional<QStringList> preview = PdfPages(Path("ansicht.pdf"));
        if (!preview) QSKIP("pdftotext is not installed");
        const std::optional<QStringList> printed = PdfPages(Path("druck.pdf"));
        // Compares page by page, so a statement that moved to another page counts as a difference
        // even if no text is missing. The next check then needs the 120 statements to fill more
        // than one page unless they are shrunk.
        QCOMPARE(*preview, *printed);
        QCOMPARE(preview->size() == 1, fit);
    }
};

// Supplies main() and the application object that the windows and menus need. As the Q_OBJECT
// class is defined in this source file, its generated code has to be included at the end.
QTEST_MAIN(TestOutputCommands)
#include "tst_outputcommands.moc"
