// The end of the program that others ask for: the desktop's log-out and a termination signal.

#include <csignal>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "app/sessionend.h"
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

// Drives SessionEnd against a main window whose questions are answered by a script. Each test gets
// a fresh window, keeper and session end from init, so no document or recovery copy carries over.
class TestSessionEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;
    std::unique_ptr<RecoveryKeeper> keeper_;
    std::unique_ptr<SessionEnd> end_;
    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Folder() const { return RecoveryKeeper::FolderIn(f_->dir.path()); }

    /// A document saved as `name`, then changed.
    TMDIChild* Changed(const char* name) {
        TMDIChild* doc = f_->NewDocumentWithStatements({"a"});
        // The scripted prompter hands out this name when the save dialog would open, so it must be
        // set first.
        Ask().saveName = f_->Path(name);
        doc->FileSaveAsItemClick();
        // From here the file holds "a" and the window "b", so a saved file and a recovery copy can
        // be told apart.
        doc->Root()->Block->First()->TextWindow->SetText("b");
        doc->SetModified(true);
        FlushPostQueue();
        return doc;
    }

private Q_SLOTS:
    void init() {
        test::MainWindowFixture::Options options;
        options.settings = true;
        f_ = std::make_unique<test::MainWindowFixture>(options);
        keeper_ = std::make_unique<RecoveryKeeper>(Main(), Folder());
        end_ = std::make_unique<SessionEnd>(Main(), *keeper_);
    }
    void cleanup() {
        // Reverse order of init: SessionEnd was built from the window and the keeper, and the
        // keeper from the window.
        end_.reset();
        keeper_.reset();
        f_.reset();
    }

    void logOutAsksAsBeendenDoes_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("mayEnd");
        QTest::newRow("saved") << QMessageBox::Yes << true;
        QTest::newRow("dropped") << QMessageBox::No << true;
        QTest::newRow("the program stays") << QMessageBox::Cancel << false;
    }
    void logOutAsksAsBeendenDoes() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, mayEnd);
        TMDIChild* doc = Changed("PLAN.stg");
        Ask().buttons = {answer};
        QCOMPARE(end_->CommitData(true), mayEnd);
        QCOMPARE(Ask().MessageTexts(),
                 QStringList{QStringLiteral("Aenderungen von * PLAN.stg speichern ?")});
        // Just Yes saves and clears the mark. After No the document still counts as changed,
        // although its changes have been given up.
        QCOMPARE(doc->Modified(), answer != QMessageBox::Yes);
        // The windows stay until the desktop ends the program; then nothing the user dropped
        // comes back.
        QCOMPARE(Main().Documents().size(), 1);
        end_->Terminate(SIGTERM);
        // After Yes nothing is left to rescue, and after No the user has declined the changes.
        // Cancel settled nothing, so the termination that follows leaves a copy.
        QCOMPARE(QFileInfo::exists(f_->Path("PLAN.stg.rettung")), answer == QMessageBox::Cancel);
    }

    // Without leave to ask, the log-out saves nothing and asks nothing, but copies.
    void logOutWithoutQuestionsCopies() {
        TMDIChild* doc = Changed("PLAN.stg");
        QVERIFY(end_->CommitData(false));
        QCOMPARE(Ask().MessageTexts(), QStringList());
        QCOMPARE(ReadAll(f_->Path("PLAN.stg.rettung")), doc->DiagramBytes());
        QVERIFY(doc->Modified());
    }

    // SIGTERM ends the program without a question, with copies of what was not saved.
    void terminationSignalLeavesCopies() {
        TMDIChild* doc = Changed("PLAN.stg");
        // This document has no file to put a copy beside, so its copy goes into the recovery
        // folder.
        TMDIChild* untitled = f_->NewDocumentWithStatements({"neu"});
        untitled->SetModified(true);
        const QByteArray saved = ReadAll(f_->Path("PLAN.stg"));
        // Must come before the signal is raised: the default action of SIGTERM would end the test
        // process.
        end_->CatchSignals();
        QVERIFY(std::raise(SIGTERM) == 0);
        // The macro runs the event loop while it waits, so the copies may be written after raise
        // has returned.
        QTRY_VERIFY(QFileInfo::exists(f_->Path("PLAN.stg.rettung")));
        QCOMPARE(ReadAll(f_->Path("PLAN.stg.rettung")), doc->DiagramBytes());
        // The copy lies beside the document's own file, which must keep its last saved bytes.
        QCOMPARE(ReadAll(f_->Path("PLAN.stg")), saved);
        // One .stg file for the untitled document; PLAN.stg has its copy in its own folder.
        QCOMPARE(QDir(Folder()).entryList({QStringLiteral("*.stg")}, QDir::Files).size(), 1);
        QCOMPARE(Ask().MessageTexts(), QStringList());
        // The copies outlast the windows.
        keeper_.reset();
        QVERIFY(QFileInfo::exists(f_->Path("PLAN.stg.rettung")));
        // Two changed documents, two .ort files: the folder has an entry for the named document
        // too.
        QCOMPARE(QDir(Folder()).entryList({QStringLiteral("*.ort")}, QDir::Files).size(), 2);
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
