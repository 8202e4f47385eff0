// Recovery copies of unsaved changes: written in the background, gone when the document is
// saved or closed, written at once when the program is made to end, offered at the next
// start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "documents/documentwindow.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/mainwindow.h"
#include "shell/recoverykeeper.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::ReadAll;
using kp::test::WriteAll;

namespace {

QStringList Texts(TMDIChild* doc) {
    QStringList out;
    for (OT_STGRELEM* e : doc->Root()->Block->Children())
        out << QString::fromLatin1(e->TextWindow->GetText());
    return out;
}

/// Changes the text of the document's first statement, as an edit does.
void Edit(TMDIChild* doc, const QByteArray& text) {
    doc->Root()->Block->First()->TextWindow->SetText(text);
    doc->SetModified(true);
    FlushPostQueue();
}

}  // namespace

class TestRecoveryKeeper : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;
    std::unique_ptr<RecoveryKeeper> keeper_;
    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Folder() const { return RecoveryKeeper::FolderIn(f_->dir.path()); }
    QStringList Copies() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    void StartKeeper() {
        keeper_ = std::make_unique<RecoveryKeeper>(Main(), Folder());
        keeper_->SetInterval(20);
    }

    /// The program ends as a signal ends it: copies written, the windows gone without a
    /// question; then it starts again.
    void KilledAndStartedAgain() {
        keeper_->WriteEmergencyCopies(true);
        keeper_.reset();
        f_->Close(true);
        f_->Open();
        StartKeeper();
    }

    /// Saves a document with the statement "a" under `name`, then changes it to `text`.
    TMDIChild* SavedAndChanged(const char* name, const QByteArray& text) {
        TMDIChild* doc = f_->NewDocumentWithStatements({"a"});
        Ask().saveName = f_->Path(name);
        doc->FileSaveAsItemClick();
        Edit(doc, text);
        return doc;
    }

private Q_SLOTS:
    void init() {
        test::MainWindowFixture::Options options;
        options.settings = true;
        f_ = std::make_unique<test::MainWindowFixture>(options);
        StartKeeper();
    }
    void cleanup() {
        keeper_.reset();
        f_.reset();
    }

    void copiesFollowTheChanges() {
        TMDIChild* doc = SavedAndChanged("PLAN.stg", "b");
        QVERIFY(Copies().isEmpty());  // not before the interval has passed
        QTRY_COMPARE(Copies().size(), 2);
        const QString copy =
            QDir(Folder()).filePath(Copies().filter(QStringLiteral(".stg")).first());
        QCOMPARE(ReadAll(copy), doc->DiagramBytes());
        const QString note = QString::fromUtf8(
            ReadAll(QDir(Folder()).filePath(Copies().filter(QStringLiteral(".ort")).first())));
        QVERIFY(note.startsWith(QStringLiteral("Datei=%1\n").arg(f_->Path("PLAN.stg"))));
        // A later change reaches the copy at the next turn.
        Edit(doc, "c");
        QTRY_COMPARE(ReadAll(copy), doc->DiagramBytes());
        // Saved, the copy goes; changed again, it comes back; closed without saving, it goes.
        doc->FileSaveItemClick();
        QCOMPARE(Copies(), QStringList());
        Edit(doc, "d");
        QTRY_COMPARE(Copies().size(), 2);
        Ask().buttons = {QMessageBox::No};
        QVERIFY(doc->Frame()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Copies(), QStringList());
        // Nothing to copy for a document that has no changes.
        f_->NewDocumentWithStatements({"x"});
        QTest::qWait(60);
        QCOMPARE(Copies(), QStringList());
    }

    // Undone to the saved state, a document has nothing to recover.
    void undoToTheSavedStateRemovesTheCopy() {
        TMDIChild* doc = SavedAndChanged("PLAN.stg", "b");
        QTRY_COMPARE(Copies().size(), 2);
        doc->History().Undo();
        QVERIFY(!doc->Modified());
        QCOMPARE(Copies(), QStringList());
    }

    void emergencyCopiesAreOfferedAtTheNextStart_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("restored") << QMessageBox::RestoreDefaults;
        QTest::newRow("discarded") << QMessageBox::Discard;
        QTest::newRow("asked again next time") << QMessageBox::Cancel;
    }
    void emergencyCopiesAreOfferedAtTheNextStart() {
        QFETCH(QMessageBox::StandardButton, answer);
        SavedAndChanged("PLAN.stg", "gerettet");
        TMDIChild* untitled = f_->NewDocumentWithStatements({"neu"});
        untitled->SetModified(true);
        SavedAndChanged("SICHER.stg", "b")->FileSaveItemClick();
        const QByteArray saved = ReadAll(f_->Path("PLAN.stg"));
        KilledAndStartedAgain();
        // The copy of a named document lies beside it, that of a new one in the folder.
        QVERIFY(QFileInfo::exists(f_->Path("PLAN.stg.rettung")));
        QCOMPARE(ReadAll(f_->Path("PLAN.stg")), saved);
        QCOMPARE(Copies().filter(QStringLiteral(".ort")).size(), 2);
        QCOMPARE(Copies().filter(QStringLiteral(".stg")).size(), 1);

        Ask().buttons = {answer};
        const QList<TMDIChild*> opened = keeper_->OfferRestore();
        QCOMPARE(Ask().Asked(QStringLiteral("message")).size(), 1);
        const test::ScriptedPrompter::Question q = Ask().Asked(QStringLiteral("message")).first();
        QCOMPARE(q.buttons,
                 QMessageBox::RestoreDefaults | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(q.text.contains(f_->Path("PLAN.stg")));
        QVERIFY(q.text.contains(QStringLiteral("Neues Struktogramm ohne Namen")));
        QVERIFY(!q.text.contains(QStringLiteral("SICHER")));
        if (answer == QMessageBox::Cancel) {
            QVERIFY(opened.isEmpty());
            QCOMPARE(keeper_->FoundCopies().size(), 2);
            return;
        }
        if (answer == QMessageBox::Discard) {
            QVERIFY(opened.isEmpty());
            QVERIFY(Main().Documents().isEmpty());
            QCOMPARE(Copies(), QStringList());
            QVERIFY(!QFileInfo::exists(f_->Path("PLAN.stg.rettung")));
            return;
        }
        QCOMPARE(opened.size(), 2);
        TMDIChild* plan = opened[0]->FileName().isEmpty() ? opened[1] : opened[0];
        TMDIChild* fresh = opened[0]->FileName().isEmpty() ? opened[0] : opened[1];
        QCOMPARE(plan->FileName(), f_->Path("PLAN.stg"));
        QCOMPARE(Texts(plan), QStringList{QStringLiteral("gerettet")});
        QVERIFY(plan->Modified());
        QVERIFY(plan->MarkedTitle().contains(QStringLiteral("PLAN.stg")));
        QVERIFY(fresh->FileName().isEmpty());
        QCOMPARE(Texts(fresh), QStringList{QStringLiteral("neu")});
        QVERIFY(fresh->Modified());
        // Saved, the restored document writes its file, and its copies go.
        plan->FileSaveItemClick();
        QVERIFY(!plan->Modified());
        QCOMPARE(ReadAll(f_->Path("PLAN.stg")), plan->DiagramBytes());
        QVERIFY(!QFileInfo::exists(f_->Path("PLAN.stg.rettung")));
        QCOMPARE(Ask().MessageTexts().size(), 1);
        // Not offered twice.
        QVERIFY(keeper_->FoundCopies().isEmpty());
    }

    // The background copies of a crash are offered too; those of a program still running are
    // not.
    void copiesOfARunningProgramAreLeftAlone() {
        SavedAndChanged("PLAN.stg", "b");
        QTRY_COMPARE(Copies().size(), 2);
        // Another program (this test's own process stands in) keeps its copies.
        const QString note =
            QDir(Folder()).filePath(Copies().filter(QStringLiteral(".ort")).first());
        QByteArray text = ReadAll(note);
        QVERIFY(WriteAll(
            note, text.replace("Prozess=" + QByteArray::number(QCoreApplication::applicationPid()),
                               "Prozess=1")));
        const QString copy = QDir(Folder()).filePath(QStringLiteral("fremd.stg"));
        QVERIFY(QFile::copy(note.chopped(4) + QStringLiteral(".stg"), copy));
        QVERIFY(QFile::rename(note, QDir(Folder()).filePath(QStringLiteral("fremd.ort"))));
        keeper_.reset();
        f_->Close(true);
        f_->Open();
        StartKeeper();
        QVERIFY(keeper_->FoundCopies().isEmpty());
        QVERIFY(keeper_->OfferRestore().isEmpty());
        QCOMPARE(Ask().MessageTexts(), QStringList());
        QVERIFY(QFileInfo::exists(copy));
    }

    // A program that ends by its own "&Beenden" leaves no copies: every change was asked about.
    void regularEndLeavesNoCopies() {
        SavedAndChanged("PLAN.stg", "b");
        QTRY_COMPARE(Copies().size(), 2);
        keeper_.reset();
        QCOMPARE(Copies(), QStringList());
    }
};

QTEST_MAIN(TestRecoveryKeeper)
#include "tst_recoverykeeper.moc"
