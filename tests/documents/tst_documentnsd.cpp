/*
 * Checks how diagrams in the NSD format are opened, saved and exported, from the bytes on disk to
 * the window title. The tests trigger the commands of a main window while a scripted prompter
 * answers in place of the dialogs: answers are set beforehand, and what was asked is read
 * afterwards. An opened plan is a converted document that must leave its source untouched and
 * becomes an ordinary one once saved as STG. The fixture is made new for each test.
 */
#include <QFile>
#include <QMenu>
#include <QTest>

#include "app/programstart.h"
#include "codeimport/nsdreader.h"
#include "core/diagramcodec.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"

using namespace kp;

namespace {

// A file that can't be opened gives an empty array. Compared with kPlan, which is not empty, that
// fails the check instead of passing it.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if every byte was accepted, so a short write counts as a failure. The file is
// closed when f leaves scope, so the caller can open it at once.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// A loop over a branch, with one element the diagram has no kind for.
const QByteArray kPlan =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<root text=\"&#34;Zählen&#34;\"><children>\n"
    "<instruction text=\"&#34;INPUT n&#34;\"/>\n"
    "<while text=\"&#34;while n &gt; 0&#34;\"><qWhile>\n"
    "<alternative text=\"&#34;n mod 2 = 0&#34;\"><qTrue><instruction text=\"&#34;OUTPUT n&#34;\"/>"
    "</qTrue><qFalse/></alternative>\n"
    "<instruction text=\"&#34;n &lt;- n - 1&#34;\"/>\n"
    "</qWhile></while>\n"
    "<jump text=\"&#34;exit&#34;\"/>\n"
    "</children></root>\n";

}  // namespace

class TestDocumentNsd : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;
    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Path(const char* name) const { return f_->Path(name); }

    // Opening the plan records the conversion warning, so a test that counts later messages must
    // clear the prompter's list first. Null means that the write or the opening failed.
    TMDIChild* OpenPlan() {
        if (!WriteAll(Path("plan.nsd"), kPlan)) return nullptr;
        return Main().OpenDocument(Path("plan.nsd"));
    }

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }
    // References got from Main() or Ask() are good for one test only, because cleanup destroys the
    // fixture behind them.
    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }
    void cleanup() { f_.reset(); }

    void opensAsAConvertedDiagramWithItsWarning() {
        TMDIChild* doc = OpenPlan();
        QVERIFY(doc);
        QVERIFY(doc->FromNsd());
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("plan.nsd [NSD]"));
        QVERIFY(!doc->Modified());
        const DiagramTree tree = doc->Root()->ToTree();
        QCOMPARE(tree.Title(), QStringLiteral("Zählen"));
        QCOMPARE(tree.block.size(), size_t(3));
        // The import translates keywords too: INPUT n becomes Eingabe n, and further down while
        // becomes solange and OUTPUT becomes Ausgabe.
        QCOMPARE(tree.block[0]->Text(), QStringLiteral("Eingabe n"));
        QCOMPARE(tree.block[1]->kind, NodeKind::WhileLoop);
        QCOMPARE(tree.block[1]->Text(), QStringLiteral("solange n > 0"));
        QCOMPARE(tree.block[1]->body[0]->kind, NodeKind::TwoWayBranch);
        QCOMPARE(tree.block[1]->body[0]->yes[0]->Text(), QStringLiteral("Ausgabe n"));
        QCOMPARE(tree.block[2]->Text(), QStringLiteral("exit"));
        const auto shown = Ask().Asked(QStringLiteral("message"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Warning);
        QCOMPARE(shown[0].text, QStringLiteral("plan.nsd wurde umgewandelt; dabei wurde "
                                               "angepasst:\n\nZeile 8: Sprung »exit« als "
                                               "Anweisung übernommen"));
    }

    void damagedFileGivesItsMessageAndNoWindow() {
        QVERIFY(WriteAll(Path("kaputt.nsd"), "<root text=\"\">\n<children>\n<for>\n</root>"));
        QVERIFY(!Main().OpenDocument(Path("kaputt.nsd")));
        QVERIFY(Main().Documents().isEmpty());
        QCOMPARE(Ask().MessageTexts(),
                 QStringList{QStringLiteral(
                     "Die Datei ist keine lesbare NSD-Datei: das XML ist beschädigt, Zeile 4")});
    }

    void saveAsksForTheStgBesideAndNeverOverwritesTheNsd() {
        TMDIChild* doc = OpenPlan();
        QVERIFY(doc);
        Ask().asked.clear();
        Ask().button = QMessageBox::No;
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(Ask().Asked(QStringLiteral("message")).size(), 1);
        QCOMPARE(Ask().Asked(QStringLiteral("message"))[0].text,
                 QStringLiteral("plan.nsd ist eine NSD-Datei und wird nicht überschrieben. Als "
                                "Struktogramm plan.stg daneben speichern?"));
        QVERIFY(!QFile::exists(Path("plan.stg")));

        Ask().button = QMessageBox::Yes;
        doc->Commands().FileSaveItem()->trigger();
        QCOMPARE(ReadAll(Path("plan.nsd")), kPlan);
        QVERIFY(QFile::exists(Path("plan.stg")));
        QVERIFY(!doc->FromNsd());
        QCOMPARE(doc->FileName(), Path("plan.stg"));
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("plan.stg"));
        DiagramDocument saved;
        QVERIFY(DiagramCodec::ReadFile(Path("plan.stg"), saved).Message().isEmpty());
        // The saved file is decoded again and compared with the live tree, so the test shows that
        // the content survived and not only that a file appeared.
        QVERIFY(saved.tree == doc->Root()->ToTree());

        // From now on it is a diagram of its own: saving asks nothing.
        Ask().asked.clear();
        doc->Commands().FileSaveItem()->trigger();
        QVERIFY(Ask().Asked(QStringLiteral("message")).isEmpty());
        QCOMPARE(ReadAll(Path("plan.nsd")), kPlan);
    }

    void saveAsOffersTheStgAndRefusesTheNsd() {
        TMDIChild* doc = OpenPlan();
        QVERIFY(doc);
        Ask().asked.clear();
        Ask().saveName = Path("plan.nsd");
        doc->Commands().FileSaveAsItem()->trigger();
        // value(0) gives a default entry if no dialog was asked, so the comparison fails without
        // an index out of range.
        QCOMPARE(Ask().Asked(QStringLiteral("save")).value(0).fileName, Path("plan.stg"));
        QCOMPARE(ReadAll(Path("plan.nsd")), kPlan);
        QVERIFY(doc->FromNsd());
        QCOMPARE(Ask().MessageTexts().size(), 1);

        Ask().saveName = Path("anders.stg");
        doc->Commands().FileSaveAsItem()->trigger();
        QVERIFY(QFile::exists(Path("anders.stg")));
        QVERIFY(!doc->FromNsd());
        QCOMPARE(doc->MarkedTitle(), QStringLiteral("anders.stg"));
    }

    void exportWritesAnNsdFileThatReadsBack() {
        TMDIChild* doc = f_->NewDocumentWithStatements({"x := 1", "Ausgabe x"});
        // Building the document may have marked it as changed. Clearing the mark makes the last
        // check of this test tell about the export alone.
        doc->SetModified(false);
        QCOMPARE(doc->Commands().ExportNsdItem()->text(), QStringLiteral("Export als &NSD..."));
        Ask().pictureName = Path("export.nsd");
        doc->Commands().ExportNsdItem()->trigger();
        const auto dialog = Ask().Asked(QStringLiteral("picture")).value(0);
        QCOMPARE(dialog.title, QStringLiteral("Als NSD-Datei exportieren"));
        QCOMPARE(dialog.filters.value(0), QStringLiteral("Struktogramme im NSD-Format (*.nsd)"));
        QCOMPARE(dialog.defaultExt, QStringLiteral("nsd"));
        QString error;
        const std::optional<NsdImport> read = NsdReader::Read(ReadAll(Path("export.nsd")), error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->tree.block.size(), size_t(2));
        QCOMPARE(read->tree.block[0]->Text(), QStringLiteral("x := 1"));
        QCOMPARE(read->tree.block[1]->Text(), QStringLiteral("Ausgabe x"));
        // An export changes nothing of the document.
        QVERIFY(!doc->Modified());
    }

    void commandLineOpensNsdFiles() {
        QStringList opened;
        // Only the first name gets through: the suffix is matched without regard to case, while
        // the argument with leading dashes and the txt name are skipped.
        OpenCommandLineFiles({Path("a.NSD"), QStringLiteral("--irgendwas"), Path("b.txt")},
                             [&](const QString& name) { opened << name; });
        QCOMPARE(opened, QStringList{Path("a.NSD")});
    }
};

QTEST_MAIN(TestDocumentNsd)
#include "tst_documentnsd.moc"
