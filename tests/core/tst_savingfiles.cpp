// Saving as the desktop expects of an editor: owners, groups and permissions kept, links
// written through, names at the file system's limit, nothing left behind by a stopped save,
// and errors that say what happened.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>

#include "core/documentfile.h"
#include "core/fileoperations.h"
#include "core/valuewriter.h"

using namespace kp;

namespace {

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList Listing(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct stat StatOf(const QString& name) {
    struct stat st {};
    ::stat(QFile::encodeName(name).constData(), &st);
    return st;
}

/// A document that writes one text as its record, enough to be a file of its own.
class TextDocument final : public FiledDocument {
public:
    QByteArray text = "Sortieren";
    void ReadDocument(ValueReader&, qint16) override {}
    void WriteDocument(ValueWriter& writer, qint16) override { writer.PutString(text); }
    QByteArray Bytes() const {
        return QByteArrayLiteral("\x06\x08VODO-V01\x06") + char(text.size()) + text;
    }
};

/// The disk's operations, with the calls a test names failing with an error number, or the
/// program killed at one of them.
class ScriptedOperations final : public FileOperations {
public:
    struct Killed {};
    /// Answers whether the call (by its name) on the file `name` fails.
    std::function<bool(const QString& call, const QString& name)> fails;
    /// Stops the save at the call of this number, or at a call `killWhen` names, as a kill
    /// would.
    int killAt = -1;
    std::function<bool(const QString& call)> killWhen;
    int error = EIO;
    QStringList calls;

    int CreateNew(const QString& name, const QString& likeFile) override {
        if (Fails("create", name)) return -1;
        return Opened(FileOperations::CreateNew(name, likeFile), name);
    }
    int OpenExisting(const QString& name) override {
        if (Fails("open", name)) return -1;
        return Opened(FileOperations::OpenExisting(name), name);
    }
    bool TakeOwner(int handle, const QString& likeFile) override {
        return !Fails("owner", likeFile) && FileOperations::TakeOwner(handle, likeFile);
    }
    bool Reserve(int handle, qint64 size) override {
        return !Fails("reserve", NameOf(handle)) && FileOperations::Reserve(handle, size);
    }
    bool Write(int handle, const QByteArray& bytes) override {
        if (Fails("write", NameOf(handle),
                  [&] { FileOperations::Write(handle, bytes.left(bytes.size() / 2)); }))
            return false;
        return FileOperations::Write(handle, bytes);
    }
    bool Truncate(int handle, qint64 size) override {
        return !Fails("truncate", NameOf(handle)) && FileOperations::Truncate(handle, size);
    }
    bool Sync(int handle) override {
        return !Fails("sync", NameOf(handle)) && FileOperations::Sync(handle);
    }
    bool Close(int handle) override {
        const QString name = NameOf(handle);
        names_.remove(handle);
        const bool closed = FileOperations::Close(handle);
        return !Fails("close", name) && closed;
    }
    bool Link(const QString& existing, const QString& newName) override {
        return !Fails("link", newName) && FileOperations::Link(existing, newName);
    }
    bool Rename(const QString& from, const QString& to) override {
        return !Fails("rename", to) && FileOperations::Rename(from, to);
    }
    bool Remove(const QString& name) override {
        return !Fails("remove", name) && FileOperations::Remove(name);
    }
    int LastError() const override { return failed_ ? error : FileOperations::LastError(); }
    ~ScriptedOperations() override {
        for (auto it = names_.cbegin(); it != names_.cend(); ++it) ::close(it.key());
    }

private:
    bool Fails(const char* call, const QString& name,
               const std::function<void()>& beforeKill = {}) {
        calls << QString::fromUtf8(call);
        if (calls.size() - 1 == killAt || (killWhen && killWhen(calls.last()))) {
            if (beforeKill) beforeKill();
            throw Killed{};
        }
        failed_ = fails && fails(QString::fromUtf8(call), name);
        return failed_;
    }
    int Opened(int handle, const QString& name) {
        if (handle >= 0) names_.insert(handle, name);
        return handle;
    }
    QString NameOf(int handle) const { return names_.value(handle); }
    QHash<int, QString> names_;
    bool failed_ = false;
};

/// Whether `name` is one of the save's temporary files.
bool IsTemporary(const QString& name) {
    return QFileInfo(name).fileName().startsWith(QStringLiteral(".kastenplaner-"));
}

}  // namespace

class TestSavingFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ownerGroupAndModeAreKept_data();
    void ownerGroupAndModeAreKept();
    void ownerThatCannotBeGivenIsKeptByWritingInPlace();
    void folderClosedToNewFilesIsWrittenInPlace();
    void otherNamesOfTheFileSeeTheNewDiagram();
    void killedInPlaceSaveKeepsTheBackup();
    void linksAreWrittenThrough_data();
    void linksAreWrittenThrough();
    void longNamesCanBeSaved_data();
    void longNamesCanBeSaved();
    void stoppedSavesLeaveNothingForLong();
    void failuresSayWhatHappened_data();
    void failuresSayWhatHappened();
};

void TestSavingFiles::ownerGroupAndModeAreKept_data() {
    QTest::addColumn<uint>("uid");
    QTest::addColumn<uint>("gid");
    QTest::addColumn<uint>("mode");
    QTest::newRow("a user's private file") << 1234u << 1234u << 0600u;
    QTest::newRow("shared with the group users") << 1234u << 100u << 0664u;
    QTest::newRow("read-only for everybody") << 1234u << 1234u << 0444u;
    QTest::newRow("set-group bit") << 1234u << 100u << 02664u;
}

// An administrator saving a user's file leaves it the user's, as it was.
void TestSavingFiles::ownerGroupAndModeAreKept() {
    if (::geteuid() != 0) QSKIP("giving files to other users needs an administrator");
    QFETCH(uint, uid);
    QFETCH(uint, gid);
    QFETCH(uint, mode);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
    QVERIFY(WriteAll(name, "previous"));
    QCOMPARE(::chown(QFile::encodeName(name).constData(), uid, gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(name).constData(), mode), 0);
    const ino_t before = StatOf(name).st_ino;
    TextDocument doc;
    FileOperations disk;
    const SaveOutcome out = SaveDiagramFile(name, false, 0, doc, disk);
    QCOMPARE(out.errorText, QString());
    QCOMPARE(ReadAll(name), doc.Bytes());
    const struct stat st = StatOf(name);
    QVERIFY(st.st_ino != before);  // replaced in one step, not written in place
    QCOMPARE(uint(st.st_uid), uid);
    QCOMPARE(uint(st.st_gid), gid);
    QCOMPARE(uint(st.st_mode & 07777), mode);
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("PLAN.BAK"))), QByteArray("previous"));
}

// Where the new file cannot be given the owner of the previous one, the previous file is
// written in place (and so keeps its owner), after a copy of it has become the backup.
void TestSavingFiles::ownerThatCannotBeGivenIsKeptByWritingInPlace() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
    QVERIFY(WriteAll(name, "the previous diagram, longer than the new one is"));
    const ino_t before = StatOf(name).st_ino;
    TextDocument doc;
    ScriptedOperations ops;
    ops.error = EPERM;
    ops.fails = [](const QString& call, const QString&) { return call == QStringLiteral("owner"); };
    const SaveOutcome out = SaveDiagramFile(name, false, 0, doc, ops);
    QCOMPARE(out.errorText, QString());
    QCOMPARE(out.warningText, QString());
    QCOMPARE(ReadAll(name), doc.Bytes());
    QCOMPARE(StatOf(name).st_ino, before);
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("PLAN.BAK"))),
             QByteArray("the previous diagram, longer than the new one is"));
    QCOMPARE(Listing(dir.path()),
             (QStringList{QStringLiteral("PLAN.BAK"), QStringLiteral("PLAN.stg")}));
}

// A writable file in a folder that takes no new files is saved in place; the backup cannot
// be made there, and the save says so.
void TestSavingFiles::folderClosedToNewFilesIsWrittenInPlace() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
    QVERIFY(WriteAll(name, "previous"));
    TextDocument doc;
    ScriptedOperations ops;
    ops.error = EACCES;
    ops.fails = [](const QString& call, const QString&) {
        return call == QStringLiteral("create") || call == QStringLiteral("link");
    };
    const SaveOutcome out = SaveDiagramFile(name, false, 0, doc, ops);
    QCOMPARE(out.errorText, QString());
    QCOMPARE(out.warningText, BackupFailedText(dir.filePath(QStringLiteral("PLAN.BAK"))));
    QCOMPARE(ReadAll(name), doc.Bytes());
    QCOMPARE(Listing(dir.path()), QStringList{QStringLiteral("PLAN.stg")});
    // A first save there has nothing to write in place.
    const QString fresh = dir.filePath(QStringLiteral("NEU.stg"));
    QCOMPARE(SaveDiagramFile(fresh, false, 0, doc, ops).ErrorMessage(),
             QStringLiteral("Kann Datei %1 nicht erstellen.\nKeine Berechtigung zum Schreiben.")
                 .arg(fresh));
}

// A file with a second name (a hard link) shows the new diagram under both names.
void TestSavingFiles::otherNamesOfTheFileSeeTheNewDiagram() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("projekt")));
    const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
    const QString other = dir.filePath(QStringLiteral("projekt/PLAN.stg"));
    QVERIFY(WriteAll(name, "previous"));
    QCOMPARE(::link(QFile::encodeName(name).constData(), QFile::encodeName(other).constData()), 0);
    TextDocument doc;
    FileOperations disk;
    QCOMPARE(SaveDiagramFile(name, false, 0, doc, disk).errorText, QString());
    QCOMPARE(ReadAll(name), doc.Bytes());
    QCOMPARE(ReadAll(other), doc.Bytes());
    // The backup is a copy: it keeps the previous diagram.
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("PLAN.BAK"))), QByteArray("previous"));
    QCOMPARE(StatOf(dir.filePath(QStringLiteral("PLAN.BAK"))).st_nlink, nlink_t(1));
    // Saved again, still one file of two names.
    doc.text = "Suchen";
    QCOMPARE(SaveDiagramFile(name, false, 0, doc, disk).errorText, QString());
    QCOMPARE(ReadAll(other), doc.Bytes());
    QCOMPARE(StatOf(name).st_ino, StatOf(other).st_ino);
    QCOMPARE(Listing(dir.path()),
             (QStringList{QStringLiteral("PLAN.BAK"), QStringLiteral("PLAN.stg")}));
}

// Written in place, a file may be half written when the program is killed: the backup then
// holds the previous diagram.
void TestSavingFiles::killedInPlaceSaveKeepsTheBackup() {
    for (int killAt = 0;; ++killAt) {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
        const QString other = dir.filePath(QStringLiteral("ANDERS.stg"));
        const QString backup = dir.filePath(QStringLiteral("PLAN.BAK"));
        QVERIFY(WriteAll(name, "previous"));
        QVERIFY(WriteAll(backup, "older"));
        QCOMPARE(::link(QFile::encodeName(name).constData(), QFile::encodeName(other).constData()),
                 0);
        TextDocument doc;
        doc.text = QByteArray(200, 'x');
        ScriptedOperations ops;
        ops.killAt = killAt;
        try {
            QCOMPARE(SaveDiagramFile(name, false, 0, doc, ops).errorText, QString());
            QVERIFY(killAt > 3);
            return;  // every step has been killed once
        } catch (const ScriptedOperations::Killed&) {
        }
        const QByteArray underName = ReadAll(name);
        const QByteArray inBackup = ReadAll(backup);
        QVERIFY2(inBackup == "previous" || inBackup == "older", qPrintable(ops.calls.join(u' ')));
        if (underName != "previous" && underName != doc.Bytes())
            QVERIFY2(inBackup == "previous", qPrintable(ops.calls.join(u' ')));
    }
}

void TestSavingFiles::linksAreWrittenThrough_data() {
    QTest::addColumn<QString>("linkTo");  // relative to the link's folder
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file elsewhere") << "real/PLAN.stg" << true;
    QTest::newRow("link to no file yet") << "real/PLAN.stg" << false;
    QTest::newRow("link to a link to no file yet") << "zweiter.stg" << false;
}

// A link stays a link: the file it names gets the diagram, is created when it is missing, and
// has its backup beside it.
void TestSavingFiles::linksAreWrittenThrough() {
    QFETCH(QString, linkTo);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/PLAN.stg"));
    const QString link = dir.filePath(QStringLiteral("PLAN.stg"));
    if (targetExists) QVERIFY(WriteAll(target, "previous"));
    QVERIFY(
        QFile::link(QStringLiteral("real/PLAN.stg"), dir.filePath(QStringLiteral("zweiter.stg"))));
    if (linkTo != QStringLiteral("zweiter.stg"))
        QVERIFY(QFile::link(linkTo, link));
    else
        QVERIFY(QFile::link(QStringLiteral("zweiter.stg"), link));
    TextDocument doc;
    FileOperations disk;
    QCOMPARE(SaveDiagramFile(link, false, 0, doc, disk).errorText, QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadAll(target), doc.Bytes());
    QCOMPARE(ReadAll(link), doc.Bytes());
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("real/PLAN.BAK"))), targetExists);
    if (targetExists)
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("real/PLAN.BAK"))), QByteArray("previous"));
    QCOMPARE(Listing(dir.filePath(QStringLiteral("real"))).filter(QStringLiteral(".kastenplaner")),
             QStringList());
}

void TestSavingFiles::longNamesCanBeSaved_data() {
    QTest::addColumn<int>("bytes");
    QTest::newRow("250 bytes") << 250;
    QTest::newRow("255 bytes, the file system's limit") << 255;
    QTest::newRow("255 bytes with umlauts") << -255;
}

// The temporary names are short, so a name the file system takes can be saved, the backup
// (of the same length) included.
void TestSavingFiles::longNamesCanBeSaved() {
    QFETCH(int, bytes);
    QTemporaryDir dir;
    QString stem;
    if (bytes > 0) {
        stem = QString(bytes - 4, QLatin1Char('p'));
    } else {
        // "ä" takes two bytes.
        stem = QString((-bytes - 5) / 2, QChar(0xE4)) + QLatin1Char('p');
    }
    const QString name = dir.filePath(stem + QStringLiteral(".stg"));
    QCOMPARE(QFile::encodeName(QFileInfo(name).fileName()).size(), qsizetype(std::abs(bytes)));
    TextDocument doc;
    FileOperations disk;
    QCOMPARE(SaveDiagramFile(name, false, 0, doc, disk).errorText, QString());
    const QByteArray first = doc.Bytes();
    doc.text = "Suchen";
    const SaveOutcome again = SaveDiagramFile(name, false, 0, doc, disk);
    QCOMPARE(again.errorText, QString());
    QCOMPARE(again.warningText, QString());
    QCOMPARE(ReadAll(name), doc.Bytes());
    QCOMPARE(ReadAll(dir.filePath(stem + QStringLiteral(".BAK"))), first);
    QCOMPARE(Listing(dir.path()).size(), 2);
}

// What a killed save leaves beside the document goes at its next save; the files of a save
// still running elsewhere, of other documents and the user's own stay.
void TestSavingFiles::stoppedSavesLeaveNothingForLong() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
    QVERIFY(WriteAll(name, "previous"));
    TextDocument doc;
    doc.text = QByteArray(200, 'x');
    // Killed half way through writing the new file; then, at the next save, half way through
    // the copy that becomes the backup (on a file system without second names).
    for (int kill : {1, 2}) {
        ScriptedOperations ops;
        ops.fails = [](const QString& call, const QString&) {
            return call == QStringLiteral("link");
        };
        int writes = 0;
        ops.killWhen = [&](const QString& call) {
            return call == QStringLiteral("write") && ++writes == kill;
        };
        QVERIFY_THROWS_EXCEPTION(ScriptedOperations::Killed,
                                 SaveDiagramFile(name, false, 0, doc, ops));
        QCOMPARE(Listing(dir.path()).filter(QStringLiteral(".kastenplaner-")).size(), kill);
    }
    const QStringList left = Listing(dir.path()).filter(QStringLiteral(".kastenplaner-"));
    QCOMPARE(left.size(), 2);
    QVERIFY(left[0].endsWith(QStringLiteral(".tmp")));
    // The same document saved by a program that still runs, and by one of old.
    const QString prefix = left[0].section(QLatin1Char('-'), 0, 1) + QLatin1Char('-');
    const QString running = prefix + QStringLiteral("1-abcdef.tmp");
    const QString gone = prefix + QStringLiteral("1073741824-abcdef.tmp");
    QVERIFY(WriteAll(dir.filePath(running), "running"));
    QVERIFY(WriteAll(dir.filePath(gone), "gone"));
    // What saves of the earlier naming left, and what is the user's own.
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("PLAN.stg.a1b2c3")), doc.Bytes().left(40)));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("PLAN.BAK.0f0f0f")), QByteArray()));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("PLAN.stg.abcdef")), "notes of the user"));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("PLAN.stg.notice")), QByteArray()));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("ANDERS.stg.a1b2c3")), QByteArray()));

    FileOperations disk;
    QCOMPARE(SaveDiagramFile(name, false, 0, doc, disk).errorText, QString());
    QCOMPARE(Listing(dir.path()),
             (QStringList{running, QStringLiteral("ANDERS.stg.a1b2c3"), QStringLiteral("PLAN.BAK"),
                          QStringLiteral("PLAN.stg"), QStringLiteral("PLAN.stg.abcdef"),
                          QStringLiteral("PLAN.stg.notice")}));
}

void TestSavingFiles::failuresSayWhatHappened_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    const QString unchanged = QStringLiteral(" Die bisherige Datei ist unverändert.");
    QTest::newRow("disk full, found before writing")
        << "reserve" << ENOSPC
        << QStringLiteral("Stream-Write-Fehler .\nKein Platz auf dem Datenträger.") + unchanged;
    QTest::newRow("disk full while writing")
        << "write" << ENOSPC
        << QStringLiteral("Stream-Write-Fehler .\nKein Platz auf dem Datenträger.") + unchanged;
    QTest::newRow("quota used up")
        << "write" << EDQUOT
        << QStringLiteral(
               "Stream-Write-Fehler .\nKein Platz auf dem Datenträger: Das Kontingent ist "
               "erschöpft.") +
               unchanged;
    QTest::newRow("disk full when flushing")
        << "sync" << ENOSPC
        << QStringLiteral("Stream-Write-Fehler .\nKein Platz auf dem Datenträger.") + unchanged;
    QTest::newRow("no room for a new name")
        << "create" << ENOSPC
        << QStringLiteral("Kann Datei %1 nicht erstellen.\nKein Platz auf dem Datenträger.") +
               unchanged;
    QTest::newRow("an error without more to say")
        << "write" << EINVAL << QStringLiteral("Stream-Write-Fehler .\n") + unchanged.mid(1);
}

void TestSavingFiles::failuresSayWhatHappened() {
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("PLAN.stg"));
    QVERIFY(WriteAll(name, "previous"));
    TextDocument doc;
    ScriptedOperations ops;
    ops.error = error;
    ops.fails = [call](const QString& c, const QString& file) {
        return c == call && IsTemporary(file);
    };
    const SaveOutcome out = SaveDiagramFile(name, false, 0, doc, ops);
    QCOMPARE(out.ErrorMessage(), message.arg(name));
    QCOMPARE(ReadAll(name), QByteArray("previous"));
    QCOMPARE(Listing(dir.path()), QStringList{QStringLiteral("PLAN.stg")});
}

QTEST_GUILESS_MAIN(TestSavingFiles)
#include "tst_savingfiles.moc"
