// A document and its file on the disk: another program that rewrites or replaces the file, a
// read-only file.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include "documents/documentwindow.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "texts/textwindow.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ReadAll;
using kp::test::Str;
using kp::test::WriteAll;

namespace {

/// A file with one statement of the text `text`.
QByteArray FileWith(const QByteArray& text) {
    // The bytes depend on `text` alone, so a later ReadAll compared with FileWith of the same text
    // tells exactly whether the file is still, or again, as it was written.
    return Str("VODO-V01") + Hex("020A 0214 03AC01 03F000") + Str("Arial") +
           Hex("02F3 0200 0200 0200") + Hex("020A 0205 03C800 0264") + Str("Procedure") +
           Hex("0214") + Str("OT_STGRSEQ") + Str(text) + Str("GRPEND") +
           Hex("09 02F0 04FFFFFF00 0200 0400FFFF00 04FF00FF00");
}

// Reads the diagram in memory, not the disk, so a test can tell what the window holds from what
// the file holds. Every child of the root's block needs a text window, since the pointer is used
// directly.
QStringList Texts(TMDIChild* doc) {
    QStringList out;
    for (OT_STGRELEM* e : doc->Root()->Block->Children())
        out << QString::fromLatin1(e->TextWindow->GetText());
    return out;
}

// The whole wording is compared, file name included, so a change of the program's message has to
// be made here as well.
QString ChangedQuestion(const QString& name) {
    return QStringLiteral(
               "Die Datei %1 wurde außerhalb des Kastenplaners geändert. Trotzdem speichern?")
        .arg(name);
}

// Differs from ChangedQuestion in its last sentence alone; comparing the full text tells the offer
// to reload from the question before a save.
QString ReloadQuestion(const QString& name) {
    return QStringLiteral("Die Datei %1 wurde außerhalb des Kastenplaners geändert. Neu laden?")
        .arg(name);
}

/// Lets the file's modification time move on, so that a rewrite shows even where the file
/// system keeps whole seconds only.
void NextTick() {
    QThread::msleep(20);
}

}  // namespace

// Answers are scripted through `buttons` before the step that asks, and MessageTexts gathers the
// questions over the whole test. A later check therefore compares the total so far: an unchanged
// count means that the last step asked nothing.
class TestFilesOnDisk : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;
    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    QString Path(const char* name) const { return f_->Path(name); }

    /// Opens `name` (written with a statement "a" first) and changes the diagram.
    TMDIChild* OpenAndChange(const QString& name) {
        // A file that is already there is left as it stands; the statement "a" is written for a
        // missing one.
        if (!QFile::exists(name)) WriteAll(name, FileWith("a"));
        TMDIChild* doc = Main().OpenDocument(name);
        doc->Root()->Block->First()->TextWindow->SetText("geaendert");
        // Marks the change explicitly, so the tests do not depend on the text window reporting it.
        doc->SetModified(true);
        return doc;
    }

    /// Activates `other`, then `doc`, as the user does by clicking the windows, and lets the
    /// event loop run.
    void ComeBackTo(TMDIChild* doc, TMDIChild* other) {
        // The detour matters when `doc` is already the active window: activating it again would be
        // no change of activation, and nothing would look at the file.
        Main().Area()->setActiveSubWindow(other->Frame());
        Main().Area()->setActiveSubWindow(doc->Frame());
        // Qt's events come first and the post queue second, so that messages posted while the
        // activation is handled are run too before the caller checks anything.
        QCoreApplication::processEvents();
        FlushPostQueue();
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, so no window, scripted answer or
    // recorded question passes from one row to the next.
    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }
    void cleanup() { f_.reset(); }

    // Four rows cross the two ways a file can change with the two answers. A rewrite goes through
    // the existing name, while a replacement puts a different file under it; both have to be
    // noticed.
    void saveAsksWhenAnotherProgramChangedTheFile_data() {
        QTest::addColumn<bool>("replaced");  // a new file under the name, else rewritten
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("rewritten, saved all the same") << false << QMessageBox::Yes;
        QTest::newRow("rewritten, not saved") << false << QMessageBox::No;
        QTest::newRow("replaced, saved all the same") << true << QMessageBox::Yes;
        QTest::newRow("replaced, not saved") << true << QMessageBox::No;
    }
    void saveAsksWhenAnotherProgramChangedTheFile() {
        QFETCH(bool, replaced);
        QFETCH(QMessageBox::StandardButton, answer);
        const QString name = Path("PLAN.stg");
        TMDIChild* doc = OpenAndChange(name);
        NextTick();
        // Three texts are in play: "a" as opened, "geaendert" in the window and "von anderen" on
        // the disk. The bytes found afterwards therefore show whose version won.
        const QByteArray theirs = FileWith("von anderen");
        if (replaced) {
            QVERIFY(WriteAll(Path("neu.stg"), theirs));
            // QFile::rename does not overwrite an existing file, so the old one has to go first.
            QVERIFY(QFile::remove(name));
            QVERIFY(QFile::rename(Path("neu.stg"), name));
        } else {
            QVERIFY(WriteAll(name, theirs));
        }
        Ask().buttons = {answer};
        doc->FileSaveItemClick();
        QCOMPARE(Ask().MessageTexts(), QStringList{ChangedQuestion(name)});
        // One comparison serves both answers: after No the file still holds their bytes and the
        // document stays modified, after Yes both are the other way round.
        QCOMPARE(ReadAll(name) == theirs, answer == QMessageBox::No);
        QCOMPARE(doc->Modified(), answer == QMessageBox::No);
        if (answer == QMessageBox::No) return;
        // Their version is the backup now; the next save asks nothing.
        QCOMPARE(ReadAll(Path("PLAN.BAK")), theirs);
        doc->SetModified(true);
        doc->FileSaveItemClick();
        // The one question counted here is that of the first save; a second would mean that the
        // document had not taken note of the file it wrote itself.
        QCOMPARE(Ask().MessageTexts().size(), 1);
        QVERIFY(!doc->Modified());
    }

    // Saves of the document itself, a file that went or that only got touched, ask nothing.
    void ownSavesAskNothing() {
        const QString name = Path("PLAN.stg");
        TMDIChild* doc = OpenAndChange(name);
        // This save changes the file on the disk. The next one would ask if the document went on
        // comparing with the state it found when opening.
        doc->FileSaveItemClick();
        doc->SetModified(true);
        doc->FileSaveItemClick();
        // With the file gone there is no foreign version to overwrite, so the save creates it
        // again without asking.
        QVERIFY(QFile::remove(name));
        doc->SetModified(true);
        doc->FileSaveItemClick();
        QVERIFY(QFile::exists(name));
        QCOMPARE(Ask().MessageTexts(), QStringList());
        QVERIFY(!doc->Modified());
    }

    // Comes back to the window four times: with the file unchanged, changed and declined, still
    // the declined version, and changed once more and accepted.
    void activatingOffersToReadTheChangedFile() {
        const QString name = Path("PLAN.stg");
        QVERIFY(WriteAll(name, FileWith("a")));
        TMDIChild* doc = Main().OpenDocument(name);
        // A second window without a file; it is there to take the activation away from `doc`.
        TMDIChild* other = Main().OpenDocument(QString());
        ComeBackTo(doc, other);
        QCOMPARE(Ask().MessageTexts(), QStringList());  // nothing changed yet
        NextTick();
        QVERIFY(WriteAll(name, FileWith("b")));
        Ask().buttons = {QMessageBox::No};
        ComeBackTo(doc, other);
        QCOMPARE(Ask().MessageTexts(), QStringList{ReloadQuestion(name)});
        // Declined, the window keeps "a" although the disk holds "b" by now.
        QCOMPARE(Texts(doc), QStringList{QStringLiteral("a")});
        // The same version is not offered again; a newer one is.
        ComeBackTo(doc, other);
        QCOMPARE(Ask().MessageTexts().size(), 1);
        NextTick();
        QVERIFY(WriteAll(name, FileWith("c")));
        Ask().buttons = {QMessageBox::Yes};
        ComeBackTo(doc, other);
        QCOMPARE(Ask().MessageTexts().size(), 2);
        QCOMPARE(Texts(doc), QStringList{QStringLiteral("c")});
        QVERIFY(!doc->Modified());
        // Reading the file anew is no editing step: the history is empty, so undo cannot bring
        // back a statement from before the reload.
        QVERIFY(!doc->History().CanUndo());
        // Read anew, the document saves without a question and as the file was.
        doc->SetModified(true);
        doc->FileSaveItemClick();
        // Still the two reload questions: the save measures the file against the version read
        // last, not the one first opened.
        QCOMPARE(Ask().MessageTexts().size(), 2);
        QCOMPARE(ReadAll(name), FileWith("c"));
    }

    // A document with changes of its own is not offered the file: its save asks instead.
    void changedDocumentIsNotOfferedTheFile() {
        const QString name = Path("PLAN.stg");
        TMDIChild* doc = OpenAndChange(name);
        TMDIChild* other = Main().OpenDocument(QString());
        NextTick();
        QVERIFY(WriteAll(name, FileWith("b")));
        ComeBackTo(doc, other);
        QCOMPARE(Ask().MessageTexts(), QStringList());
        // Reading the file would have thrown the user's text away, so it must still be in the
        // window.
        QCOMPARE(Texts(doc), QStringList{QStringLiteral("geaendert")});
    }

    // The rows get harder to recognise: the same text, a path to be normalised, a symbolic link to
    // be resolved and a hard link. The last has a path of its own, so just the identity of the
    // file on the disk gives it away.
    void theSameFileTwiceShowsTheWindowThatHasIt_data() {
        QTest::addColumn<QString>("again");  // how the file is named the second time
        QTest::newRow("the same name") << "PLAN.stg";
        QTest::newRow("a roundabout path") << "unter/../PLAN.stg";
        QTest::newRow("a link to it") << "VERWEIS.stg";
        QTest::newRow("a second name of it") << "ZWEITNAME.stg";
    }
    void theSameFileTwiceShowsTheWindowThatHasIt() {
        QFETCH(QString, again);
        const QString name = Path("PLAN.stg");
        QVERIFY(WriteAll(name, FileWith("a")));
        // The folder must exist, because the system resolves "unter/.." through the real
        // directory.
        QVERIFY(QDir(f_->dir.path()).mkdir(QStringLiteral("unter")));
        QVERIFY(QFile::link(name, Path("VERWEIS.stg")));
        // QFile::link makes a symbolic link on Unix; a hard link needs the system call, with the
        // names encoded as the file system expects them.
        QVERIFY(::link(QFile::encodeName(name).constData(),
                       QFile::encodeName(Path("ZWEITNAME.stg")).constData()) == 0);
        TMDIChild* doc = Main().OpenDocument(name);
        // Makes another window active, so that the second opening has to bring `doc` back visibly.
        // The file need not exist for this.
        TMDIChild* other = Main().OpenDocument(Path("ANDERS.stg"));
        QCOMPARE(Main().ActiveDocument(), other);
        QCOMPARE(Main().OpenDocument(f_->dir.filePath(again)), doc);
        QCOMPARE(Main().Documents().size(), 2);
        QCOMPARE(Main().ActiveDocument(), doc);
        // The document keeps the name it was first opened under, whichever name was used the
        // second time.
        QCOMPARE(doc->FileName(), name);
    }

    void readOnlyFileAsksBeforeItIsReplaced_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("saved all the same") << QMessageBox::Yes;
        QTest::newRow("not saved") << QMessageBox::No;
    }
    void readOnlyFileAsksBeforeItIsReplaced() {
        QFETCH(QMessageBox::StandardButton, answer);
        const QString name = Path("PLAN.stg");
        // The file is opened while it can still be written and turns read-only afterwards, so the
        // save has to look at the permissions it finds then.
        TMDIChild* doc = OpenAndChange(name);
        QVERIFY(
            QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        Ask().buttons = {answer};
        doc->FileSaveItemClick();
        QCOMPARE(
            Ask().MessageTexts(),
            QStringList{QStringLiteral("Die Datei %1 ist schreibgeschützt. Trotzdem speichern?")
                            .arg(name)});
        QCOMPARE(ReadAll(name) == FileWith("a"), answer == QMessageBox::No);
        QCOMPARE(doc->Modified(), answer == QMessageBox::No);
        // Replaced, the file stays read-only.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
        // The mask drops the file type bits. 0444 is what was set above, read for owner, group and
        // others, and it has to hold after either answer.
        QCOMPARE(st.st_mode & 0777, 0444u);
    }

    // "Speichern unter..." onto a read-only file asks too.
    void saveAsOntoAReadOnlyFileAsks() {
        const QString name = Path("FEST.stg");
        QVERIFY(WriteAll(name, FileWith("fest")));
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner));
        TMDIChild* doc = f_->NewDocumentWithStatements({"neu"});
        // The name the scripted file dialog hands back.
        Ask().saveName = name;
        Ask().buttons = {QMessageBox::No};
        doc->FileSaveAsItemClick();
        QCOMPARE(
            Ask().MessageTexts(),
            QStringList{QStringLiteral("Die Datei %1 ist schreibgeschützt. Trotzdem speichern?")
                            .arg(name)});
        QCOMPARE(ReadAll(name), FileWith("fest"));
        // A refused name is not taken over, so the document still belongs to no file.
        QVERIFY(doc->FileName().isEmpty());
    }
};

QTEST_MAIN(TestFilesOnDisk)
#include "tst_filesondisk.moc"
