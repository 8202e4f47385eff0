/*
 * Drives the main window and its documents through saving, opening and closing in the fixture's
 * folder, and compares the files with byte sequences built by hand. A test first lays down the
 * answers for the coming dialogs in the scripted prompter, then triggers a menu item, button or
 * message, and afterwards reads what was asked through Shown, Dialogs and ShownTexts. The record
 * of questions grows until a test clears it, so counts and lists cover everything since the start
 * of the test or the last clear. Three file formats occur: the current one, the earlier one marked
 * [97.00] and the oldest one marked [old].
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/documentfile.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/widgets/savedialog.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "shell/recentfiles.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "support/oldfilebytes.h"
#include "support/standinowner.h"
#include "support/testelements.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ReadAll;
using kp::test::Str;
using kp::test::WriteAll;

namespace {

/// A file with `tag`, window bounds, font, panel placement and one statement "Anweisung".
QByteArray DiagramFile(const QByteArray& tag, bool withSettings,
                       const QByteArray& window = Hex("020A 0214 03AC01 03F000"),
                       const QByteArray& panel = Hex("020A 0205 03C800 0264")) {
    // Integers are tagged as 02 for one byte and 03 for two, low byte first: the default window is
    // 10, 20, 428 (03 AC 01) and 240, the default panel 10, 5, 200 and 100. The order of the parts
    // is the order in the file. Without settings the file ends at "GRPEND", as VODO-V00 files do.
    return Str(tag) + window + Str("Arial") + Hex("02F3 0200 0200 0200") + panel +
           Str("Procedure") + Hex("0214") + Str("OT_STGRSEQ") + Str("Anweisung") + Str("GRPEND") +
           (withSettings ? Hex("09 02F0 04FFFFFF00 0200 0400FFFF00 04FF00FF00") : QByteArray());
}

// Gives one line per element, such as "OT_STGRSEQ i := 0", so a single list comparison covers
// class, text and order.
QStringList Texts(const QList<OT_STGRELEM*>& elements) {
    QStringList out;
    for (OT_STGRELEM* e : elements)
        out << QString::fromLatin1(e->ClassName() + ' ' + e->TextWindow->GetText());
    return out;
}

}  // namespace

// init builds a new fixture before each test function and each table row, and cleanup destroys it,
// so no window, file, preset answer or recorded question passes from one run to the next. The
// small accessors below merely forward to that fixture.
class TestDocumentFiling : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Path(const char* name) const { return f_->Path(name); }
    /// The message boxes shown and the save dialogs run, as they were preset.
    QList<test::ScriptedPrompter::Question> Shown() const {
        return f_->ask.Asked(QStringLiteral("message"));
    }
    QList<test::ScriptedPrompter::Question> Dialogs() const {
        return f_->ask.Asked(QStringLiteral("save"));
    }

    // Marks the document as modified, so that a successful save shows in the flag and closing has
    // something to ask about.
    TMDIChild* NewDocumentWithStatements(const QList<QByteArray>& texts) {
        TMDIChild* doc = f_->NewDocumentWithStatements(texts);
        doc->SetModified(true);
        doc->Root()->LayoutRoot();
        return doc;
    }

    /// Closes the document's window; true when it went.
    bool Close(TMDIChild* doc) {
        // Closing may delete the frame, so it is held by a QPointer.
        QPointer<QWidget> frame = doc->Frame();
        const bool closed = frame->close();
        FlushPostQueue();
        // Objects given to deleteLater go when their DeferredDelete event is delivered, which the
        // test does by hand as it does not return to an event loop here. After a successful close
        // the caller must not touch `doc` any more.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }

    QStringList ShownTexts() const { return f_->ask.MessageTexts(); }

private Q_SLOTS:
    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }
    void cleanup() { f_.reset(); }

    // The full round trip: font, colour, panel and window bounds are set to values of their own,
    // saved, and compared after the file is opened in a new window. A second save has to reproduce
    // the file byte for byte.
    void saveCloseReopenAndSaveAgain() {
        TMDIChild* doc = NewDocumentWithStatements({"i := 0", "Drucke(i)"});
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(16);
        font.setBold(true);
        doc->SetWindowFont(font, Rgb(0, 0, 128));
        doc->Panel()->SetBounds(30, 40, 250, 160);
        doc->Root()->LayoutRoot();
        doc->View()->SyncScrollArea();
        doc->Frame()->setGeometry(15, 25, 420, 330);
        // Copied now, because the document is gone by the time the reopened one is compared.
        const QRect bounds = doc->Frame()->geometry();
        const QRect panel = doc->Panel()->BoundsRect();

        // An untitled document goes through the save dialog.
        Ask().saveName = Path("PLAN.STG");
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(Dialogs().size(), 1);
        QCOMPARE(Dialogs()[0].title, QStringLiteral("Struktogramm speichern"));
        QCOMPARE(Dialogs()[0].filter,
                 QStringLiteral("Struktogramme (*.stg)|*.stg|Struktogr. V00..02 (*.stg)|*.stg|"
                                "Alle Dateien (*.*)|*.*"));
        QCOMPARE(Dialogs()[0].defaultExt, QStringLiteral("stg"));
        QCOMPARE(Dialogs()[0].fileName, QString());
        // Filter numbers start at 1: the first stands for the current format, the second for the
        // earlier one.
        QCOMPARE(Dialogs()[0].filterIndex, 1);
        QVERIFY(Dialogs()[0].overwritePrompt);
        QVERIFY(Shown().isEmpty());
        QVERIFY(!doc->Modified());
        QCOMPARE(doc->FileName(), Path("PLAN.STG"));
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("PLAN.STG"));
        // The current format reports 32767, the earlier one 0 and the oldest -1.
        QCOMPARE(doc->FormatVersion(), qint16(32767));
        const QByteArray first = ReadAll(Path("PLAN.STG"));
        QVERIFY(first.startsWith(Str("VODO-V01")));
        QVERIFY(!QFile::exists(Path("PLAN.BAK")));  // a first save makes no backup

        QVERIFY(Close(doc));
        QVERIFY(Shown().isEmpty());  // nothing to ask: it is saved
        QVERIFY(Main().Documents().isEmpty());

        TMDIChild* again = Main().OpenDocument(Path("PLAN.STG"));
        QVERIFY(Shown().isEmpty());
        QVERIFY(!again->Modified());
        QVERIFY(!again->OldFormat());
        QCOMPARE(again->MarkedTitle(), QStringLiteral("PLAN.STG"));
        QCOMPARE(Texts(again->Root()->Block->Children()),
                 (QStringList{QStringLiteral("OT_STGRSEQ i := 0"),
                              QStringLiteral("OT_STGRSEQ Drucke(i)")}));
        QCOMPARE(again->WindowFont().family(), QStringLiteral("Courier New"));
        QCOMPARE(again->WindowFont().pixelSize(), 16);
        QVERIFY(again->WindowFont().bold());
        // The colour comes back in three places: the window font, the settings of the root and,
        // for the family name, the font list of the commands.
        QCOMPARE(again->WindowFontColor(), Rgb(0, 0, 128));
        QCOMPARE(again->Commands().FontList()->currentText(), QStringLiteral("Courier New"));
        QCOMPARE(again->Root()->Settings.Text, Rgb(0, 0, 128));
        QCOMPARE(again->Frame()->geometry(), bounds);
        QCOMPARE(again->Panel()->BoundsRect(), panel);

        // "&Speichern" writes the same bytes; the first file becomes the backup.
        again->Commands().SaveBtn()->click();
        QVERIFY(Shown().isEmpty());
        QCOMPARE(Dialogs().size(), 1);  // a titled document is not asked for a name
        QCOMPARE(ReadAll(Path("PLAN.STG")), first);
        QCOMPARE(ReadAll(Path("PLAN.BAK")), first);
    }

    // The file has to hold the panel's place in the document, not its place in the scrolled view.
    // Scrolled by 300 and 400, a panel at 600, 700 appears at 300, 300, and that must not be what
    // is saved.
    void panelPositionDoesNotDependOnScrolling() {
        TMDIChild* doc = NewDocumentWithStatements({"a"});
        doc->Panel()->SetBounds(600, 700, 200, 100);
        doc->Root()->LayoutRoot();
        doc->View()->SyncScrollArea();
        doc->View()->horizontalScrollBar()->setValue(300);
        doc->View()->verticalScrollBar()->setValue(400);
        // Makes sure the view really scrolled; otherwise the comparison below would prove nothing.
        QVERIFY(doc->ScrollPosition() != QPoint(0, 0));
        Ask().saveName = Path("scrolled.stg");
        doc->Commands().FileSaveAsItem()->trigger();
        TMDIChild* again = Main().OpenDocument(Path("scrolled.stg"));
        QCOMPARE(again->Panel()->Left(), 600);
        QCOMPARE(again->Panel()->Top(), 700);
        QCOMPARE(again->Panel()->InnerWidth(), doc->Panel()->InnerWidth());
        QCOMPARE(again->Panel()->InnerHeight(), doc->Panel()->InnerHeight());
    }

    // The window record holds -10 (F6) and -20 (EC), the panel record -5 (FB) and -128 (80).
    // Positions below zero become zero on opening, while the sizes 428 by 240 and the panel width
    // 200 are taken as they are.
    void negativePositionsAreRaisedToZero() {
        QVERIFY(
            WriteAll(Path("neg.stg"), DiagramFile("VODO-V01", true, Hex("02F6 02EC 03AC01 03F000"),
                                                  Hex("02FB 0280 03C800 0264"))));
        TMDIChild* doc = Main().OpenDocument(Path("neg.stg"));
        QVERIFY(Shown().isEmpty());
        QCOMPARE(doc->Frame()->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(doc->Frame()->geometry().size(), QSize(428, 240));
        QCOMPARE(doc->Panel()->BoundsRect().topLeft(), QPoint(0, 0));
        QCOMPARE(doc->Panel()->InnerWidth(), 200);
    }

    void saveAsWithTheSecondFilterWritesTheEarlierFormat() {
        TMDIChild* doc = NewDocumentWithStatements({"Anweisung"});
        Ask().saveName = Path("alt.stg");
        // The filter chosen in the dialog decides the format, not the file name, which ends in
        // .stg either way.
        Ask().saveFilter = 2;
        doc->Commands().FileSaveAsItem()->trigger();
        QVERIFY(doc->OldFormat());
        QCOMPARE(doc->FormatVersion(), qint16(0));
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("alt.stg [97.00]"));
        const QByteArray bytes = ReadAll(Path("alt.stg"));
        QVERIFY(bytes.startsWith(Str("VODO-V00")));
        QVERIFY(bytes.endsWith(Str("GRPEND")));  // no settings block
        // The first filter again: the current format, the marker goes.
        Ask().saveFilter = 1;
        doc->Commands().FileSaveAsItem()->trigger();
        // The dialog now starts with the document's full file name; for an untitled document it
        // was empty.
        QCOMPARE(Dialogs().last().fileName, Path("alt.stg"));
        QVERIFY(!doc->OldFormat());
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("alt.stg"));
        QVERIFY(ReadAll(Path("alt.stg")).startsWith(Str("VODO-V01")));
        // The backup holds what the file contained before this save, so it is still in the earlier
        // format.
        QVERIFY(ReadAll(Path("alt.BAK")).startsWith(Str("VODO-V00")));
    }

    // The expected title also tells whether the document still counts as modified: the leading
    // star stays after Cancel alone.
    void earlierFormatQuestion_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QByteArray>("written");  // the tag, or nothing
        QTest::addColumn<QString>("title");
        QTest::newRow("yes: current format")
            << QMessageBox::Yes << QByteArray("VODO-V01") << QStringLiteral("V00.STG");
        QTest::newRow("no: kept in its format")
            << QMessageBox::No << QByteArray("VODO-V00") << QStringLiteral("V00.STG [97.00]");
        QTest::newRow("cancel: nothing written")
            << QMessageBox::Cancel << QByteArray() << QStringLiteral("* V00.STG [97.00]");
    }

    void earlierFormatQuestion() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QByteArray, written);
        QFETCH(QString, title);
        // Written without a settings block, so that saving in the same format can give back
        // identical bytes.
        const QByteArray original = DiagramFile("VODO-V00", false);
        QVERIFY(WriteAll(Path("V00.STG"), original));
        TMDIChild* doc = Main().OpenDocument(Path("V00.STG"));
        QVERIFY(doc->OldFormat());
        QCOMPARE(doc->FormatVersion(), qint16(0));
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("V00.STG [97.00]"));
        // Nothing in the diagram itself changes; only the flag is set. The written file can
        // therefore be compared with the original.
        doc->SetModified(true);
        Ask().buttons = {answer};
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral(
                     "Wollen Sie die alte Datei mit dem neuen Format überschreiben?")});
        QCOMPARE(Shown()[0].title, QStringLiteral("Bestätigen"));
        QCOMPARE(Shown()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(doc->MarkedTitle(), title);
        // Cancel leaves the file alone and makes no backup. The checks further down need a written
        // file, so this row ends here.
        if (written.isEmpty()) {
            QCOMPARE(ReadAll(Path("V00.STG")), original);
            QVERIFY(!QFile::exists(Path("V00.BAK")));
            return;
        }
        const QByteArray bytes = ReadAll(Path("V00.STG"));
        QVERIFY(bytes.startsWith(Str(written)));
        // Kept in its format the file gets no settings block: it comes back as it was.
        if (written == "VODO-V00") QCOMPARE(bytes, original);
        QCOMPARE(ReadAll(Path("V00.BAK")), original);
    }

    // Opens the oldest format, built by the helpers for old files. The last argument of RootRecord
    // gives the number of statement records, two here.
    void oldFormatFileOpens() {
        const QByteArray file = test::OldFile(
            test::RootRecord("Alt",
                             test::StatementRecord("erste") + test::StatementRecord("zweite"), 2),
            "Times New Roman");
        QVERIFY(WriteAll(Path("ALT.STG"), file));
        TMDIChild* doc = Main().OpenDocument(Path("ALT.STG"));
        QVERIFY(Shown().isEmpty());
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("ALT.STG [old]"));
        QCOMPARE(
            Texts(doc->Root()->Block->Children()),
            (QStringList{QStringLiteral("OT_STGRSEQ erste"), QStringLiteral("OT_STGRSEQ zweite")}));
        // The name of the diagram is the text of the root element, not a statement, so it is
        // missing from the list above.
        QCOMPARE(doc->Root()->TextWindow->GetText(), QByteArrayLiteral("Alt"));
        QCOMPARE(doc->WindowFont().family(), QStringLiteral("Times New Roman"));
        QVERIFY(doc->WindowFont().bold());
        QCOMPARE(doc->WindowFont().pixelSize(), 16);
        QCOMPARE(doc->WindowFontColor(), clBlack);
        QCOMPARE(doc->Frame()->pos(), QPoint(0, 0));
        QVERIFY(!doc->Modified());
    }

    // The two bytes suffice to recognise the oldest format, hence [old] in the title, but no
    // content follows. The error is reported and the window stays open with an empty diagram.
    void oldFormatMarkerAloneIsADamagedFile() {
        QVERIFY(WriteAll(Path("ALT.STG"), Hex("F203")));
        TMDIChild* doc = Main().OpenDocument(Path("ALT.STG"));
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral("Falsches oder fehlerhaftes Dateiformat!")});
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("ALT.STG [old]"));
        QVERIFY(doc->Root()->Block->Children().isEmpty());
    }

    // The oldest format can be read but not written. Answering No to the conversion therefore
    // leads to a second box and leaves the file as it is, while Yes writes the current format and
    // keeps the old file as the backup.
    void oldFormatCannotBeSavedInItsOwnFormat() {
        const QByteArray old = test::OldFile(test::RootRecord("Alt", {}, 0));
        QVERIFY(WriteAll(Path("ALT.STG"), old));
        TMDIChild* doc = Main().OpenDocument(Path("ALT.STG"));
        QVERIFY(Shown().isEmpty());
        QVERIFY(doc->OldFormat());
        QCOMPARE(doc->FormatVersion(), qint16(-1));
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("ALT.STG [old]"));
        // Answers are used in the order of the boxes: No for the question, Ok for the information
        // after it.
        Ask().buttons = {QMessageBox::No, QMessageBox::Ok};
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(
            ShownTexts(),
            (QStringList{
                QStringLiteral("Wollen Sie die alte Datei mit dem neuen Format überschreiben?"),
                QStringLiteral("In diesem alten Format kann nicht gespeichert werden!")}));
        QCOMPARE(Shown()[1].icon, QMessageBox::Information);
        QCOMPARE(Shown()[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(ReadAll(Path("ALT.STG")), old);
        QVERIFY(!doc->Modified());  // as it was
        // Yes converts it.
        Ask().buttons = {QMessageBox::Yes};
        doc->Commands().FileSaveItem()->trigger();
        QVERIFY(ReadAll(Path("ALT.STG")).startsWith(Str("VODO-V01")));
        QCOMPARE(ReadAll(Path("ALT.BAK")), old);
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("ALT.STG"));
    }

    // An empty title column means that the row does not fix the title; the test then requires just
    // that there is one. The last column is the number of statements left in the diagram after the
    // error.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("elements");
        QTest::newRow("not a diagram")
            << QByteArray("Hallo Welt") << QStringLiteral("Falsches oder fehlerhaftes Dateiformat!")
            << QStringLiteral("Fehler") << 0;
        QTest::newRow("other tag") << Str("VODO-Vx") + QByteArray(40, '\0')
                                   << QStringLiteral("Falsches oder fehlerhaftes Dateiformat!")
                                   << QStringLiteral("Fehler") << 0;
        const QByteArray whole = DiagramFile("VODO-V01", true);
        // The last five bytes are one whole integer, its tag 04 and four bytes, so the file ends
        // where the next tag should stand. The statement was read before that and stays, hence one
        // element. The message shows the blank of the read error text before the stop.
        QTest::newRow("cut short") << whole.left(whole.size() - 5)
                                   << QStringLiteral("Stream-Read-Fehler .") << QString() << 1;
        QByteArray unknown = whole;
        // The replacement is as long as the name it replaces, so the length byte in front still
        // fits and the error comes from the unknown class, not from shifted bytes.
        unknown.replace(QByteArray("OT_STGRSEQ"), QByteArray("OT_STGRXYZ"));
        QTest::newRow("unknown class")
            << unknown << QStringLiteral("Klasse OT_STGRXYZ nicht gefunden.") << QString() << 0;
    }

    void badFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, elements);
        QVERIFY(WriteAll(Path("BAD.STG"), bytes));
        TMDIChild* doc = Main().OpenDocument(Path("BAD.STG"));
        QCOMPARE(ShownTexts(), QStringList{message});
        QCOMPARE(Shown()[0].icon, QMessageBox::Critical);
        QCOMPARE(Shown()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Rows with a fixed title compare it; the next line covers the others.
        if (!title.isEmpty()) QCOMPARE(Shown()[0].title, title);
        QVERIFY(!Shown()[0].title.isEmpty());
        // The window stays, with the file's name and what was read, unchanged.
        QCOMPARE(Main().Documents().size(), 1);
        QCOMPARE(doc->FileName(), Path("BAD.STG"));
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("BAD.STG"));
        QVERIFY(!doc->Modified());
        QCOMPARE(doc->Root()->Block->Children().size(), elements);
    }

    // The file does not exist, so opening reports an error, yet the window takes the name. A later
    // save then creates the file without a dialog.
    void fileThatCannotBeOpenedStillNamesTheWindow() {
        const QString name = Path("FEHLT.STG");
        TMDIChild* doc = Main().OpenDocument(name);
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral("Kann Datei %1 nicht öffnen.").arg(name)});
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("FEHLT.STG"));
        QVERIFY(!doc->Modified());
        // "&Speichern" writes to that name without asking for one.
        doc->Commands().FileSaveItem()->trigger();
        QVERIFY(Dialogs().isEmpty());
        QVERIFY(ReadAll(name).startsWith(Str("VODO-V01")));
    }

    void failedSaveKeepsTheDocumentModified() {
        // A plain file stands where the path needs a folder, so creating PLAN.STG below it fails
        // whatever the rights of the user.
        QVERIFY(WriteAll(Path("notes.txt"), "x"));
        const QString name = Path("notes.txt") + QStringLiteral("/PLAN.STG");
        TMDIChild* doc = NewDocumentWithStatements({"a"});
        Ask().saveName = name;
        doc->Commands().FileSaveAsItem()->trigger();
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral("Kann Datei %1 nicht erstellen.").arg(name)});
        QCOMPARE(Shown()[0].icon, QMessageBox::Critical);
        QVERIFY(doc->Modified());
        // A failed "Speichern unter" leaves the window untitled.
        const QString untitled = doc->MarkedTitle();
        QVERIFY(doc->FileName().isEmpty());
        QVERIFY(!untitled.contains(QStringLiteral("PLAN.STG")));

        // Closing with Yes tries the save again; it fails, so the window stays.
        Ask().asked.clear();
        // The save name set above is still in place, so the dialog opened by Yes leads to the same
        // failure. Ok then answers the error box.
        Ask().buttons = {QMessageBox::Yes, QMessageBox::Ok};
        QVERIFY(!Close(doc));
        QCOMPARE(ShownTexts(),
                 (QStringList{QStringLiteral("Aenderungen von %1 speichern ?").arg(untitled),
                              QStringLiteral("Kann Datei %1 nicht erstellen.").arg(name)}));
        QCOMPARE(Main().Documents().size(), 1);
        QVERIFY(doc->FileName().isEmpty());
    }

    // "Speichern unter" that fails takes neither the new name nor the new format: the caption,
    // the format and what closing hands to the recent files stay as they were.
    void failedSaveAsChangesNothing_data() {
        // The table covers untitled and titled documents, and for the titled ones a change of
        // format in both directions, since name and format have to be kept independently of each
        // other.
        QTest::addColumn<QString>("before");  // empty: untitled
        QTest::addColumn<int>("filter");
        QTest::newRow("untitled, current format") << QString() << 1;
        QTest::newRow("untitled, earlier format") << QString() << 2;
        QTest::newRow("titled earlier format, current format") << "V00.STG" << 1;
        QTest::newRow("titled current format, earlier format") << "V01.STG" << 2;
    }
    void failedSaveAsChangesNothing() {
        QFETCH(QString, before);
        QFETCH(int, filter);
        TMDIChild* doc = nullptr;
        if (before.isEmpty()) {
            doc = NewDocumentWithStatements({"a"});
        } else {
            const QByteArray tag =
                before.startsWith(QLatin1String("V00")) ? "VODO-V00" : "VODO-V01";
            // The settings block is added for VODO-V01 only; files of the earlier format have
            // none.
            QVERIFY(WriteAll(f_->Path(before), DiagramFile(tag, tag == "VODO-V01")));
            doc = Main().OpenDocument(f_->Path(before));
            doc->SetModified(true);
        }
        // Name, title, format flag and version are taken before the failing save and compared one
        // by one after it.
        const QString name = doc->FileName();
        const QString title = doc->MarkedTitle();
        const bool oldFormat = doc->OldFormat();
        const qint16 version = doc->FormatVersion();
        QVERIFY(WriteAll(Path("notes.txt"), "x"));
        const QString nowhere = Path("notes.txt") + QStringLiteral("/NEU.STG");
        Ask().saveName = nowhere;
        Ask().saveFilter = filter;
        doc->Commands().FileSaveAsItem()->trigger();
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral("Kann Datei %1 nicht erstellen.").arg(nowhere)});
        QCOMPARE(doc->FileName(), name);
        QCOMPARE(doc->MarkedTitle(), title);
        QCOMPARE(doc->OldFormat(), oldFormat);
        QCOMPARE(doc->FormatVersion(), version);
        QVERIFY(doc->Modified());
        // Closing without saving hands the old name to the recent files, not the new one.
        Ask().buttons = {QMessageBox::No};
        QVERIFY(Close(doc));
        QVERIFY(!Main().History()->Entries().contains(nowhere));
        // A document that had a name puts it first in the recent files when it closes. An untitled
        // one has no name to hand over.
        if (!name.isEmpty()) QCOMPARE(Main().History()->Entry(0), name);
    }

    // A backup that cannot be made (a folder under its name) does not stop the save, and the
    // user is told afterwards.
    void backupThatCannotBeMadeIsReported() {
        QVERIFY(WriteAll(Path("PLAN.STG"), DiagramFile("VODO-V01", true)));
        // The folder takes the name the backup would need, so no file can be created there.
        QVERIFY(QDir(f_->dir.path()).mkdir(QStringLiteral("PLAN.BAK")));
        TMDIChild* doc = Main().OpenDocument(Path("PLAN.STG"));
        doc->SetModified(true);
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral("Kann Sicherungsdatei %1 nicht erstellen. Das "
                                            "Struktogramm wurde ohne Sicherungsdatei gespeichert.")
                                 .arg(Path("PLAN.BAK"))});
        QCOMPARE(Shown()[0].icon, QMessageBox::Warning);
        QCOMPARE(Shown()[0].title, QStringLiteral("Warnung"));
        QCOMPARE(Shown()[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The save itself succeeded, so the document counts as unmodified in spite of the warning.
        QVERIFY(!doc->Modified());
        QVERIFY(ReadAll(Path("PLAN.STG")).startsWith(Str("VODO-V01")));
        QVERIFY(QFileInfo(Path("PLAN.BAK")).isDir());
    }

    // An old file whose multi-way branch holds no case branch opens, saves in the current
    // format and opens again without a word.
    void oldMultiWayBranchWithoutBranchesSavesAndReopens_data() {
        // `count` is the number written into the record and `entries` the bytes that follow it.
        // The second row has one entry, the head, which is no case branch.
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<int>("count");
        QTest::newRow("count 0") << QByteArray() << 0;
        QTest::newRow("only the head")
            << test::OldBytes().Word(1202).TextWindow("Farbe").Word(9).bytes << 1;
        // 256 is 0x0100, so its low byte is 0. No entries follow, and the file still has to open
        // without an error, so the high byte must not be taken as a call for more entries.
        QTest::newRow("low byte of the count 0") << QByteArray() << 256;
    }
    void oldMultiWayBranchWithoutBranchesSavesAndReopens() {
        QFETCH(QByteArray, entries);
        QFETCH(int, count);
        test::OldBytes multi;
        // The record is put together in file order: its number, five zero bytes, the count, the
        // entries and 32 zero bytes at the end. The root record around it announces one element.
        multi.Word(1008).Zeros(5).Word(count);
        multi.bytes += entries;
        multi.Zeros(32);
        QVERIFY(WriteAll(Path("ALT.STG"), test::OldFile(test::RootRecord("Alt", multi.bytes, 1))));
        TMDIChild* doc = Main().OpenDocument(Path("ALT.STG"));
        QVERIFY(ShownTexts().isEmpty());
        // Yes converts the file, so the second opening goes through the reader for the current
        // format.
        Ask().buttons = {QMessageBox::Yes};
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(ShownTexts(),
                 QStringList{QStringLiteral(
                     "Wollen Sie die alte Datei mit dem neuen Format überschreiben?")});
        QVERIFY(!doc->Modified());
        QVERIFY(Close(doc));
        // The conversion question has to leave the record, or the check for a silent second
        // opening would find it.
        Ask().asked.clear();
        TMDIChild* again = Main().OpenDocument(Path("ALT.STG"));
        QVERIFY2(ShownTexts().isEmpty(), qPrintable(ShownTexts().join(QLatin1Char('|'))));
        QCOMPARE(again->Root()->Block->Children().size(), 1);
        // The branch element survives both the conversion and the second reading, even without
        // case branches.
        QCOMPARE(again->Root()->Block->Children()[0]->ClassName(), QByteArray("OT_STGRCASE"));
    }

    // A cell height (positive) in the font record is written back as read.
    void cellFontHeightIsWrittenBackAsRead() {
        QByteArray file = DiagramFile("VODO-V01", true);
        // 02 F3 is -13, a character height; 02 14 is +20, a cell height. The search includes the
        // font name, so the same bytes elsewhere in the file stay untouched.
        file.replace(Str("Arial") + Hex("02F3"), Str("Arial") + Hex("0214"));  // height 20
        QVERIFY(WriteAll(Path("ZELLE.STG"), file));
        TMDIChild* doc = Main().OpenDocument(Path("ZELLE.STG"));
        QVERIFY(ShownTexts().isEmpty());
        // The save message writes straight to the document's own file. That file is in the current
        // format, so neither a dialog nor a question comes up.
        Send(doc, SGM_SAVE, SaveCode::Save);
        QCOMPARE(ReadAll(Path("ZELLE.STG")).toHex(' '), file.toHex(' '));
        // A font of another size goes as its character height.
        QFont bigger = doc->WindowFont();
        // The size has to differ from the one read, so that the height from the file no longer
        // applies. A font of 20 pixels, for example, would be written as 02 EC, which is -20.
        bigger.setPixelSize(bigger.pixelSize() + 4);
        doc->SetWindowFont(bigger, doc->WindowFontColor());
        Send(doc, SGM_SAVE, SaveCode::Save);
        QVERIFY(ReadAll(Path("ZELLE.STG"))
                    .contains(Str("Arial") + Hex("02") + char(-bigger.pixelSize())));
    }

    // Window bounds from a file that lie beyond the document area (saved maximised in a big
    // window, or damaged) keep the title bar and its buttons in the area.
    void documentBoundsStayInTheArea_data() {
        // The four numbers are left, top, width and height. The first row is 0, 0, 1920, 1080, the
        // second starts at 8000, 8000, and in the third left plus width is 65534, more than a
        // signed 16-bit number can hold.
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("saved maximised in a big window") << Hex("0200 0200 038007 033804");
        QTest::newRow("far to the right and below") << Hex("03401F 03401F 03AC01 03F000");
        QTest::newRow("16-bit extremes") << Hex("03FF7F 03FF7F 03FF7F 03FF7F");
    }
    void documentBoundsStayInTheArea() {
        QFETCH(QByteArray, window);
        QVERIFY(WriteAll(Path("WEIT.STG"), DiagramFile("VODO-V01", true, window)));
        TMDIChild* doc = Main().OpenDocument(Path("WEIT.STG"));
        QVERIFY(ShownTexts().isEmpty());
        // The parent widget of the frame is the document area, so both rectangles use the same
        // coordinates.
        const QRect area = doc->Frame()->parentWidget()->rect();
        const QRect frame = doc->Frame()->geometry();
        // QRect::right() is the last column inside the rectangle, so an equal value still lies
        // within the area. The message prints both edges, as the row name alone would not show how
        // far off they are.
        QVERIFY2(frame.left() >= 0 && frame.right() <= area.right(),
                 qPrintable(QStringLiteral("%1 %2").arg(frame.left()).arg(frame.right())));
        QVERIFY(frame.top() >= 0);
        // Below, just the top 20 pixels have to fit, enough to grab the window by its title; the
        // rest may hang over the lower edge.
        QVERIFY(frame.top() + 20 <= area.bottom());
    }

    // `closes` and `written` are separate because they do not go together: No closes the window
    // without a file, and a cancelled save dialog keeps it open although the answer was Yes.
    void closeQuestion_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("dialogName");  // empty: the save dialog is cancelled
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel stays") << QMessageBox::Cancel << QString() << false << false;
        QTest::newRow("no closes without writing") << QMessageBox::No << QString() << true << false;
        QTest::newRow("yes, dialog cancelled, stays")
            << QMessageBox::Yes << QString() << false << false;
        QTest::newRow("yes, saved, closes") << QMessageBox::Yes << "ZU.STG" << true << true;
    }

    void closeQuestion() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, dialogName);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        TMDIChild* doc = NewDocumentWithStatements({"a"});
        const QString caption = doc->Caption();
        QCOMPARE(caption, QStringLiteral("\"Struktogramm\"-1"));
        // With no name preset, the scripted save dialog acts as cancelled.
        if (!dialogName.isEmpty()) Ask().saveName = f_->Path(dialogName);
        Ask().buttons = {answer};
        // Tells whether the document still exists without reading through a pointer that may have
        // been deleted.
        QPointer<TMDIChild> guard(doc);
        QCOMPARE(Close(doc), closes);
        QCOMPARE(Shown().size(), 1);
        // The question uses the marked title, so the star of a modified document appears in front
        // of the caption.
        QCOMPARE(Shown()[0].text, QStringLiteral("Aenderungen von * %1 speichern ?").arg(caption));
        QCOMPARE(Shown()[0].title, QStringLiteral("Bestätigen"));
        QCOMPARE(Shown()[0].icon, QMessageBox::Question);
        QCOMPARE(Shown()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(Main().Documents().isEmpty(), closes);
        // The folder was empty at the start, so any file in it comes from this save.
        QCOMPARE(QDir(f_->dir.path()).entryList(QDir::Files).isEmpty(), !written);
        if (!closes) {
            QVERIFY(guard);
            QVERIFY(doc->Modified());
            QCOMPARE(doc->FileName(), QString());
        }
    }

    void closingTellsTheOwner() {
        test::StandInOwner owner;
        auto* doc = new TMDIChild(&owner, QString(), 1, nullptr, DiagramSettings());
        QPointer<QWidget> frame = doc->Frame();
        doc->SetModified(true);
        owner.ask.buttons = {QMessageBox::Cancel};
        QVERIFY(!frame->close());
        QVERIFY(owner.closing.isEmpty());  // only a window that may close tells
        owner.ask.buttons = {QMessageBox::No};
        QVERIFY(frame->close());
        QCOMPARE(owner.closing.size(), 1);
        QCOMPARE(owner.closing[0].first, quint16(0));
        QCOMPARE(owner.closing[0].second, doc);
        // No main window cleans up here, so the test deletes the frame itself. Had closing already
        // deleted it, the QPointer would be null, and deleting null does nothing.
        delete frame;
    }

    void f2Saves() {
        TMDIChild* doc = NewDocumentWithStatements({"a"});
        Ask().saveName = Path("F2.STG");
        // A shortcut fires only in the active window, so the main window is activated and the
        // document focused before the key is sent.
        QApplication::setActiveWindow(&Main());
        doc->setFocus();
        QTest::keyClick(&Main(), Qt::Key_F2);
        QCOMPARE(Dialogs().size(), 1);
        QVERIFY(ReadAll(Path("F2.STG")).startsWith(Str("VODO-V01")));
        QVERIFY(!doc->Modified());
        QCOMPARE(doc->Commands().FileSaveItem()->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(doc->Commands().SaveBtn()->isEnabled());
        QVERIFY(doc->Commands().FileSaveAsItem()->isEnabled());
    }

    void saveMessage() {
        TMDIChild* doc = NewDocumentWithStatements({"a"});
        Ask().saveName = Path("MSG.STG");
        doc->Commands().FileSaveAsItem()->trigger();
        // Changes the file behind the document's back. It serves both steps: the unchanged text
        // shows that the first message did not save, and the foreign change makes the second one
        // ask.
        QVERIFY(WriteAll(Path("MSG.STG"), "replaced"));
        doc->SetModified(true);
        Send(doc, SGM_SAVE, 2, 0);  // only wParam 1 saves
        QCOMPARE(ReadAll(Path("MSG.STG")), QByteArray("replaced"));
        // The file was written by someone else meanwhile: the save asks before it goes on.
        Ask().buttons = {QMessageBox::Yes};
        Send(doc, SGM_SAVE, SaveCode::Save);
        // The record was not cleared in this test, so only the latest message is compared.
        QCOMPARE(Ask().MessageTexts().last(),
                 QStringLiteral("Die Datei %1 wurde außerhalb des Kastenplaners geändert. "
                                "Trotzdem speichern?")
                     .arg(Path("MSG.STG")));
        QVERIFY(ReadAll(Path("MSG.STG")).startsWith(Str("VODO-V01")));
        QVERIFY(!doc->Modified());
    }
};

// The tests create windows and send key presses, so they need the full QApplication that this
// macro sets up.
QTEST_MAIN(TestDocumentFiling)
#include "tst_documentfiling.moc"
