/*
 * Tests the export of a diagram as a Windows metafile, to a file and to the clipboard. The first
 * half builds pictures directly: the drawing goes to the picture's surface, and the resulting
 * bytes are parsed and checked record by record. The second half triggers the commands of a
 * document window in a main window fixture whose dialogs are answered by a script. There the
 * metafile is played back and compared with the diagram's own drawing on a recording surface.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/menuaction.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "output/export.h"
#include "output/metafileparser.h"
#include "output/outputcommands.h"
#include "output/outputunits.h"
#include "platform/postqueue.h"
#include "shell/insertmode.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "support/recordingsurface.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::ParseMetafile;
using kp::test::Play;
using kp::test::ReadAll;
using kp::test::WriteAll;

namespace {

// A size in pixels, not points, keeps the font the same at any screen resolution.
QFont Arial13() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    return f;
}

/// The tools a document window hands over, for pictures made in the test itself.
DrawingTools Tools() {
    return DrawingTools{Pen{PenStyle::Solid, clBlack, 1}, Brush{BrushStyle::Solid, clBtnFace},
                        Arial13()};
}

/// What the diagram draws, as the test's recording surface writes it down.
QStringList DrawingOf(OT_STGRBASE* root) {
    test::RecordingSurface s;
    root->DrawTo(s, QPoint(0, 0));
    return s.log;
}

}  // namespace

class TestExport : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Path(const char* name) const { return f_->Path(name); }
    /// The message boxes shown.
    QList<test::ScriptedPrompter::Question> Shown() const {
        return f_->ask.Asked(QStringLiteral("message"));
    }
    /// The names the metafile dialog was preset with.
    QStringList Presets() const {
        QStringList out;
        for (const auto& q : f_->ask.Asked(QStringLiteral("metafile"))) out << q.fileName;
        return out;
    }

    // Work posted while the document is made is run here, so a test starts with a settled window.
    TMDIChild* NewDocumentWithStatements(const QList<QByteArray>& texts) {
        TMDIChild* doc = f_->NewDocumentWithStatements(texts);
        FlushPostQueue();
        return doc;
    }

private Q_SLOTS:
    void init() {
        // Each test gets a main window and a directory of its own, so files written by one test
        // cannot show up in another.
        f_ = std::make_unique<test::MainWindowFixture>(
            test::MainWindowFixture::Options{.outputCommands = true});
        Ask().button = QMessageBox::Ok;
    }
    void cleanup() { f_.reset(); }

    // --- the picture ---------------------------------------------------------------------

    void pictureBeginsAsTheExportPreparesIt() {
        OT_WMF picture(200, 100, 96);
        picture.TakeOverTools(Tools());
        picture.Surface().Line(0, 5, 10, 5);
        const QByteArray bytes = picture.PlaceableMetafile();
        // Header words are little-endian: C800 is 200, 6400 is 100 and 6000 is 96 units per inch.
        // The last word is the XOR of the ten before it: CDD7 ^ 9AC6 = 5711, then ^ 00C8 ^ 0064 ^
        // 0060 = 57DD, stored as DD57.
        QCOMPARE(
            bytes.left(22).toHex(' '),
            QByteArray::fromHex("D7CDC69A 0000 0000 0000 C800 6400 6000 00000000 DD57").toHex(' '));
        const test::ParsedMetafile m = ParseMetafile(bytes);
        QCOMPARE(m.error, QString());
        QVERIFY(m.placeable && m.checksumOk);
        QCOMPARE(m.bounds, QRect(0, 0, 200, 100));
        using namespace MetaRecord;
        // A created object takes effect once it is selected, so each Create record is followed by
        // a SelectObject. The checks below find the Create records by index, at 1, 3, 6, 8 and 10,
        // and the extent at 5. A record added in between shifts the later ones, here and in the
        // command tests.
        QCOMPARE(
            m.Functions().mid(0, 12),
            (QList<quint16>{SetMapMode, CreateBrushIndirect, SelectObject, CreatePenIndirect,
                            SelectObject, SetWindowExt, CreateFontIndirect, SelectObject,
                            CreatePenIndirect, SelectObject, CreateBrushIndirect, SelectObject}));
        // 8 is MM_ANISOTROPIC, the map mode in which a reader may stretch the picture to any size.
        QCOMPARE(m.records[0].Word(0), qint16(8));
        QCOMPARE(m.records[1].params, BrushParams(Brush{BrushStyle::Clear, clBlack}));
        QCOMPARE(m.records[3].params, PenParams(Pen{PenStyle::Solid, clBlack, 0}));
        // The metafile format stores these parameters in reverse, height before width.
        QCOMPARE(m.records[5].Word(0), qint16(100));
        QCOMPARE(m.records[5].Word(1), qint16(200));
        QCOMPARE(m.records[6].params, FontParams(Arial13(), 96));
        QCOMPARE(m.records[8].params, PenParams(Tools().pen));
        QCOMPARE(m.records[10].params, BrushParams(Tools().brush));
        // The line is drawn with the pen taken over: nothing more to select.
        QCOMPARE(m.Functions().mid(12),
                 (QList<quint16>{MetaRecord::MoveTo, MetaRecord::LineTo, MetaRecord::Eof}));
    }

    void bigDiagramIsScaledToTheRecordsAndKeepsItsSize_data() {
        QTest::addColumn<int>("statements");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("300 statements fit as they are") << 300 << false;
        QTest::newRow("1,800 statements are taller than the records reach") << 1800 << true;
        QTest::newRow("6,000 statements") << 6000 << true;
    }
    void bigDiagramIsScaledToTheRecordsAndKeepsItsSize() {
        QFETCH(int, statements);
        QFETCH(bool, scaled);
        test::DiagramFixture f;
        for (int i = 0; i < statements; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", f.root->Block, 0, 0, 100, 20);
            e->TextWindow->SetText(QByteArrayLiteral("Zeile ") + QByteArray::number(i));
            test::Append(f.root->Block, e);
        }
        f.root->LayoutRoot();
        FlushPostQueue();
        const int w = f.root->Width(), h = f.root->Height();
        // Guards the table itself: if element heights changed so that a case no longer lay on its
        // side of 32,767, the largest signed 16-bit coordinate, the test would not check what the
        // case's name says.
        QCOMPARE(h > 32767, scaled);

        OT_WMF picture(w, h, 96);
        QVERIFY(picture.Fits());
        picture.TakeOverTools(Tools());
        f.root->DrawTo(picture.Surface(), QPoint(0, 0));
        const QString file = Path("gross.wmf");
        QCOMPARE(picture.WriteToFile(file), QString());
        const test::ParsedMetafile m = ParseMetafile(ReadAll(file));
        QCOMPARE(m.error, QString());
        QVERIFY(m.placeable && m.checksumOk);
        // The bounds fit the 16-bit coordinates and state the diagram's physical size.
        QVERIFY(m.bounds.height() <= 32767 && m.bounds.width() <= 32767);
        if (!scaled) {
            QCOMPARE(m.bounds, QRect(0, 0, w, h));
            QCOMPARE(m.unitsPerInch, 96);
        }
        // The size in inches must survive the scaling, to within one picture unit. A diagram
        // 36,000 rows high at 96 per inch measures 375 inches; at 87 units per inch that would be
        // 32,625 units, which fits.
        QVERIFY(qAbs(double(m.bounds.height()) / m.unitsPerInch - h / 96.0) < 1.0 / m.unitsPerInch);
        QVERIFY(qAbs(double(m.bounds.width()) / m.unitsPerInch - w / 96.0) < 1.0 / m.unitsPerInch);
        const auto ext = std::find_if(m.records.begin(), m.records.end(), [](const auto& r) {
            return r.function == MetaRecord::SetWindowExt;
        });
        QVERIFY(ext != m.records.end());
        // The window extent and the header must state the same size, or the drawing would not fill
        // the bounds.
        QCOMPARE(QSize(ext->Word(1), ext->Word(0)), m.bounds.size());

        // Every text has a place of its own inside the picture, top to bottom in order.
        QList<QPoint> places;
        for (const test::ParsedRecord& r : m.records) {
            if (r.function != MetaRecord::TextOut) continue;
            // A TextOut record holds the character count, the characters padded to whole words,
            // then y and x. For "Zeile 0" the count is 7 and the text takes 4 words, so y is word
            // 5 and x word 6.
            const int count = r.Word(0);
            const int at = 1 + (count + 1) / 2;
            places << QPoint(r.Word(at + 1), r.Word(at));
        }
        // One more than the statements, for the diagram's title.
        QCOMPARE(places.size(), statements + 1);
        for (qsizetype i = 0; i < places.size(); ++i) {
            QVERIFY(places[i].y() >= 0 && places[i].y() < m.bounds.height());
            // Strictly below the one before: 6,000 statements in at most 32,767 units have little
            // more than 5 units each, and rounding must not put two texts on one row.
            if (i > 0) QVERIFY2(places[i].y() > places[i - 1].y(), qPrintable(QString::number(i)));
        }
    }

    void pictureBeyondEveryScaleIsRefused() {
        // 4,000,000 rows at 96 per inch are about 41,667 inches, so even one unit per inch would
        // pass 32,767.
        OT_WMF picture(200, 4'000'000, 96);
        QVERIFY(!picture.Fits());
        const QString file = Path("riesig.wmf");
        // WriteToFile reports a failure through the text it returns; success gives an empty one. A
        // refused picture leaves no file behind.
        QCOMPARE(picture.WriteToFile(file),
                 QStringLiteral("Das Struktogramm ist zu groß für eine Windows-Metadatei"));
        QVERIFY(!QFile::exists(file));
    }

    void metafileNameReplacesTheExtension_data() {
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QString>("picture");
        QTest::newRow("drive path")
            << QStringLiteral("C:\\PROJ\\SORT.STG") << QStringLiteral("C:\\PROJ\\SORT.WMF");
        QTest::newRow("home path")
            << QStringLiteral("/home/ute/plan.stg") << QStringLiteral("/home/ute/plan.WMF");
        // What follows the last dot is the extension, so a.b.stg keeps its a.b.
        QTest::newRow("two dots") << QStringLiteral("/p/a.b.stg") << QStringLiteral("/p/a.b.WMF");
        QTest::newRow("no extension") << QStringLiteral("/p/plan") << QStringLiteral("/p/plan.WMF");
        // The dot counts only in the file name itself; cutting at the last dot of the whole path
        // would give /p.WMF.
        QTest::newRow("dot in the directory")
            << QStringLiteral("/p.d/plan") << QStringLiteral("/p.d/plan.WMF");
    }
    void metafileNameReplacesTheExtension() {
        QFETCH(QString, diagram);
        QFETCH(QString, picture);
        QCOMPARE(MetafileNameFor(diagram), picture);
    }

    void fileReplacesAnExistingOneWhole() {
        // The old file is longer than the new picture, so writing over it without cutting it off
        // would leave x bytes at the end.
        QVERIFY(WriteAll(Path("OLD.WMF"), QByteArray(5000, 'x')));
        OT_WMF picture(50, 40, 96);
        picture.Surface().Rectangle(0, 0, 50, 40);
        QCOMPARE(picture.WriteToFile(Path("OLD.WMF")), QString());
        const QByteArray bytes = ReadAll(Path("OLD.WMF"));
        const test::ParsedMetafile m = ParseMetafile(bytes);
        QCOMPARE(m.error, QString());
        QCOMPARE(m.bounds, QRect(0, 0, 50, 40));
        QCOMPARE(Play(m).log, QStringList{QStringLiteral("rect 0,0 50,40")});
        // The directory holds the one file, so no temporary or backup copy stays behind.
        QCOMPARE(QDir(f_->dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("OLD.WMF")});
    }

    void fileThatCannotBeCreatedIsAnError_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing directory") << QStringLiteral("no/such/dir/X.WMF");
        QTest::newRow("a directory") << QStringLiteral("sub");
    }
    void fileThatCannotBeCreatedIsAnError() {
        QFETCH(QString, name);
        QVERIFY(QDir(f_->dir.path()).mkdir(QStringLiteral("sub")));
        const QString path = f_->dir.filePath(name);
        OT_WMF picture(50, 40, 96);
        QCOMPARE(picture.WriteToFile(path),
                 QStringLiteral("Kann Datei %1 nicht erstellen").arg(path));
        // Asks isFile rather than exists, because in the second case the path is there as a
        // directory.
        QVERIFY(!QFileInfo(path).isFile());
    }

    void clipboardDataIsTheMetafileAndAnImageOfTheSameSize() {
        OT_WMF picture(200, 100, 96);
        picture.Surface().Rectangle(0, 0, 200, 100);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::unique_ptr<QMimeData> data(picture.ClipboardData(image));
        OT_WMF same(200, 100, 96);
        same.Surface().Rectangle(0, 0, 200, 100);
        // The expected bytes come from a second picture with the same call, so the one already
        // turned into clipboard data is not asked again.
        const QByteArray bytes = same.PlaceableMetafile();
        QCOMPARE(data->data(QStringLiteral("image/x-wmf")), bytes);
        QCOMPARE(data->data(QStringLiteral("image/wmf")), bytes);
        QVERIFY(data->hasImage());
        const QImage offered = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(offered.size(), QSize(200, 100));
        // 200 pixels are 52.92 mm wide, as the extent of the picture says.
        QCOMPARE(MetafilePictureExtent(200, 100, 96), QSize(5292, 2646));
        // The resolution follows from the rounded extent: 200 * 100000 / 5292 = 3779.3, so 3779.
        // Computing it from 96 per inch directly gives 3779.5, which would round to 3780.
        QCOMPARE(offered.dotsPerMeterX(), 3779);
        QCOMPARE(offered.dotsPerMeterY(), 3779);
    }

    // --- the commands ----------------------------------------------------------------------

    void outputItemsAreThere() {
        TMDIChild* doc = NewDocumentWithStatements({});
        QCOMPARE(ItemCaption(doc->Commands().ExportMetaItem()),
                 QStringLiteral("Export to &Metafile..."));
        QCOMPARE(doc->Commands().ExportMetaItem()->statusTip(),
                 QStringLiteral("Aktuelles Struktogramm als .WMF-Datei exportieren"));
        QCOMPARE(ItemCaption(doc->Commands().ExportClipItem()),
                 QStringLiteral("Export to &Clipboard"));
        QCOMPARE(ItemShortcutText(doc->Commands().ExportClipItem()), QStringLiteral("Alt+C"));
        QCOMPARE(doc->Commands().ExportClipItem()->statusTip(),
                 QStringLiteral("Aktuelles Struktogramm in Clipboard exportieren"));
        QCOMPARE(doc->Commands().ExportWMFBtn()->toolTip(), QStringLiteral("als WMF exportieren"));
        for (QAction* a : {doc->Commands().ExportMetaItem(), doc->Commands().ExportClipItem(),
                           doc->Commands().PrintItem(), doc->Commands().PrinterFont(),
                           doc->Commands().PrintSetupItem(), Main().PrintSetupItem()})
            QVERIFY2(a->isEnabled(), qPrintable(ItemCaption(a)));
        QVERIFY(doc->Commands().ExportWMFBtn()->isEnabled());
    }

    void exportToMetafileDrawsTheDiagramIntoTheFile() {
        TMDIChild* doc = NewDocumentWithStatements({"i := 0", "Drucke(i)"});
        // The script's answer to the file dialog; left empty, it stands for a cancelled dialog.
        Ask().metafileName = Path("PLAN.WMF");
        doc->Commands().ExportMetaItem()->trigger();
        QVERIFY(Shown().isEmpty());
        const test::ParsedMetafile m = ParseMetafile(ReadAll(Ask().metafileName));
        QCOMPARE(m.error, QString());
        OT_STGRBASE* root = doc->Root();
        QCOMPARE(m.bounds, QRect(0, 0, root->Width(), root->Height()));
        // The diagram is small enough not to be scaled, so the header keeps the screen's
        // resolution and the bounds are plain diagram units.
        QCOMPARE(m.unitsPerInch, ScreenPpi());
        QCOMPARE(m.records[5].Word(0), qint16(root->Height()));  // window extent
        QCOMPARE(m.records[5].Word(1), qint16(root->Width()));
        // The tools taken over: the diagram font, a black pen, the panel's colour.
        QCOMPARE(m.records[6].params, FontParams(doc->WindowFont(), ScreenPpi()));
        QCOMPARE(m.records[10].params,
                 BrushParams(Brush{BrushStyle::Solid, doc->Panel()->Color()}));
        const test::Playback p = Play(m);
        QCOMPARE(p.error, QString());
        // Played back, the records must give the same calls in the same order as the diagram drawn
        // straight onto a recording surface.
        QCOMPARE(p.log, DrawingOf(root));
        // A concrete call, so that two empty logs would not pass as equal.
        QVERIFY(p.log.contains(QStringLiteral("text 23,23 i := 0")));
        QVERIFY(!doc->Modified());
    }

    void buttonExportsLikeTheMenu() {
        TMDIChild* doc = NewDocumentWithStatements({"x"});
        Ask().metafileName = Path("BTN.WMF");
        QTest::mouseClick(doc->Commands().ExportWMFBtn(), Qt::LeftButton);
        QCOMPARE(Presets().size(), 1);
        QVERIFY(ParseMetafile(ReadAll(Ask().metafileName)).error.isEmpty());
    }

    void dialogProposesTheDiagramsNameOrTheLastExport() {
        TMDIChild* untitled = NewDocumentWithStatements({});
        TMDIChild* other = NewDocumentWithStatements({});

        untitled->Commands().ExportMetaItem()->trigger();  // cancelled
        Ask().metafileName = Path("FIRST.WMF");
        untitled->Commands().ExportMetaItem()->trigger();
        Ask().metafileName.clear();
        untitled->Commands().ExportMetaItem()->trigger();
        other->Commands().ExportMetaItem()->trigger();  // each window has its own dialog
        // The four entries are: cancelled with nothing exported yet, the export to FIRST.WMF, the
        // next dialog proposing that file, and the other window, which has not exported.
        QCOMPARE(Presets(), (QStringList{QString(), QString(), Path("FIRST.WMF"), QString()}));
        QVERIFY(QFile::exists(Path("FIRST.WMF")));
        QCOMPARE(QDir(f_->dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("FIRST.WMF")});

        // A diagram with a file proposes the file's name with the picture's extension.
        untitled->SetFileName(Path("SORT.STG"));
        untitled->Commands().ExportMetaItem()->trigger();
        // The name of the document wins over the remembered FIRST.WMF.
        QCOMPARE(Presets().last(), Path("SORT.WMF"));
        QVERIFY(Shown().isEmpty());
    }

    void exportEndsTheInsertModeAndTheSelection_data() {
        QTest::addColumn<bool>("toClipboard");
        QTest::newRow("metafile") << false;
        QTest::newRow("clipboard") << true;
    }
    void exportEndsTheInsertModeAndTheSelection() {
        QFETCH(bool, toClipboard);
        TMDIChild* doc = NewDocumentWithStatements({"a", "b"});
        TMDIChild* second = NewDocumentWithStatements({});
        OT_STGRELEM* first = doc->Root()->Block->Children().value(0);
        first->SetState(ElementState::Selected);
        QVERIFY(doc->Root()->HasSelection());
        // The expected drawing is recorded with the selection taken off for a moment, and the
        // selection is put back so that the export still finds it.
        const QStringList unselected = [&] {
            first->SetState(ElementState::Normal);
            QStringList log = DrawingOf(doc->Root());
            first->SetState(ElementState::Selected);
            return log;
        }();
        Main().InsertSequenz()->trigger();
        QCOMPARE(CurrentInsertMode(), 101);
        // Selected again, so that a selection and the insert mode are both on when the export
        // starts, whatever the insert command did to the selection.
        first->SetState(ElementState::Selected);

        Ask().metafileName = Path("SEL.WMF");
        if (toClipboard)
            doc->Commands().ExportClipItem()->trigger();
        else
            doc->Commands().ExportMetaItem()->trigger();
        FlushPostQueue();

        QVERIFY(!doc->Root()->HasSelection());
        QCOMPARE(first->State, ElementState::Normal);
        QCOMPARE(CurrentInsertMode(), 0);
        // The insert mode ends in both windows, not just in the exported one.
        for (TMDIChild* d : {doc, second}) QCOMPARE(d->Root()->InsertMode, quint8(0));
        const QByteArray bytes =
            toClipboard
                ? QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/x-wmf"))
                : ReadAll(Ask().metafileName);
        // Where a selection changes the drawing, it has to be ended before the picture is made,
        // not after.
        QCOMPARE(Play(ParseMetafile(bytes)).log, unselected);
    }

    void fileThatCannotBeCreatedIsShown() {
        TMDIChild* doc = NewDocumentWithStatements({});
        Ask().metafileName = Path("missing/X.WMF");
        doc->Commands().ExportMetaItem()->trigger();
        QCOMPARE(Shown().size(), 1);
        QCOMPARE(Shown()[0].icon, QMessageBox::Critical);
        // The box closes the sentence with a full stop, which the text returned by WriteToFile
        // does not have.
        QCOMPARE(Shown()[0].text,
                 QStringLiteral("Kann Datei %1 nicht erstellen.").arg(Ask().metafileName));
    }

    void exportToClipboardOffersTheMetafileAndAnImage() {
        TMDIChild* doc = NewDocumentWithStatements({"Anweisung"});
        // The clipboard outlives the fixture, so known text replaces whatever an earlier test put
        // there.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        doc->Commands().ExportClipItem()->trigger();
        QVERIFY(Shown().isEmpty());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const test::ParsedMetafile m = ParseMetafile(data->data(QStringLiteral("image/x-wmf")));
        QCOMPARE(m.error, QString());
        OT_STGRBASE* root = doc->Root();
        QCOMPARE(m.bounds, QRect(0, 0, root->Width(), root->Height()));
        QCOMPARE(Play(m).log, DrawingOf(root));
        // The clipboard export, too, hands the diagram font over.
        QCOMPARE(m.records[6].params, FontParams(doc->WindowFont(), ScreenPpi()));

        QVERIFY(data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.size(), QSize(root->Width(), root->Height()));
        // The frame's corner is drawn in the pen's colour; the title area shows the panel.
        QCOMPARE(QColor(image.pixel(0, 0)), ResolveColor(clBlack));
        QCOMPARE(QColor(image.pixel(root->Width() / 2, 1)), ResolveColor(doc->Panel()->Color()));
        const QSize extent = MetafilePictureExtent(root->Width(), root->Height(), ScreenPpi());
        // Pixels over the extent in hundredths of a millimetre, times 100,000 to get dots per
        // metre, as for the picture made directly above.
        QCOMPARE(image.dotsPerMeterX(),
                 int(std::lround(root->Width() * 100000.0 / extent.width())));
    }

    void altCExportsToTheClipboard() {
        TMDIChild* doc = NewDocumentWithStatements({"a"});
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        // Qt matches a shortcut against the active window, so the main window is activated and the
        // document focused before the key is sent.
        QApplication::setActiveWindow(&Main());
        doc->setFocus();
        QTest::keyClick(doc->View(), Qt::Key_C, Qt::AltModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasFormat(QStringLiteral("image/x-wmf")));
        QCOMPARE(Play(ParseMetafile(data->data(QStringLiteral("image/x-wmf")))).log,
                 DrawingOf(doc->Root()));
        // "Copy && Add" has its own keys by now and copies nothing.
        QVERIFY(f_->Clipboard().PasteList().isEmpty());
    }

    void clipboardHeldByAnotherProgramIsLeftAlone() {
        TMDIChild* doc = NewDocumentWithStatements({});
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        // The script pretends that another program holds the clipboard, so no second process is
        // needed.
        Ask().clipboardFree = false;
        doc->Commands().ExportClipItem()->trigger();
        QCOMPARE(Shown().size(), 1);
        QCOMPARE(Shown()[0].icon, QMessageBox::Information);
        QCOMPARE(Shown()[0].title, QStringLiteral("Information"));
        QCOMPARE(Shown()[0].text,
                 QStringLiteral("Das Clipboard wird von einer anderen Anwendung verwendet!"));
        // The test for a free clipboard has to come before anything is cleared or written, or the
        // old text would be gone.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
