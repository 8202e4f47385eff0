#include "core/documentfile.h"

#include <signal.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "core/fileoperations.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"

namespace kp {

namespace {

const QByteArray kTagPrefix = QByteArrayLiteral("VODO-V");
constexpr qsizetype kSignificantTagLength = 8;

bool IsDecimalNumber(const QByteArray& s) {
    qsizetype i = s.startsWith('-') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

}  // namespace

QByteArray CurrentFormatTag() {
    return QByteArrayLiteral("VODO-V01");
}

QByteArray EarlierFormatTag(qint16 version) {
    const int v = version;
    return kTagPrefix + (v < 0 ? "-" : "") + QByteArray::number(std::abs(v)).rightJustified(2, '0');
}

FormatTagInfo ParseFormatTag(const QByteArray& tag) {
    FormatTagInfo info;
    const QByteArray kept = tag.left(kSignificantTagLength);
    if (!kept.startsWith(kTagPrefix)) return info;
    const QByteArray number = kept.mid(kTagPrefix.size());
    if (!IsDecimalNumber(number)) return info;
    info.valid = true;
    info.version = qint16(number.toInt());
    info.earlier = kept != CurrentFormatTag();
    return info;
}

DiagramFileKind RecognizeDiagramFile(QIODevice& file) {
    const qint64 start = file.pos();
    const QByteArray head = file.read(2);
    if (head.size() < 2) return DiagramFileKind::Bad;
    if (head[0] == char(0x06)) {
        file.seek(start);
        return DiagramFileKind::Tagged;
    }
    if (head[0] == char(0xF2) && head[1] == char(0x03)) return DiagramFileKind::Old;
    return DiagramFileKind::Bad;
}

QString BackupFileName(const QString& fileName) {
    const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? fileName.left(dot) : fileName;
    return stem + QStringLiteral(".BAK");
}

bool FiledDocument::ReadOldDocument(QIODevice&) {
    return false;
}

QString BadFormatText() {
    return QStringLiteral("Falsches oder fehlerhaftes Dateiformat!");
}

QString CannotOpenText(const QString& fileName) {
    return QStringLiteral("Kann Datei %1 nicht öffnen").arg(fileName);
}

QString CannotCreateText(const QString& fileName) {
    return QStringLiteral("Kann Datei %1 nicht erstellen").arg(fileName);
}

QString WriteErrorText() {
    return QStringLiteral("Stream-Write-Fehler ");
}

QString LoadOutcome::Message() const {
    switch (status) {
        case Status::Loaded:
        case Status::LoadedOld:
            return QString();
        case Status::BadFormat:
            return BadFormatText();
        case Status::CannotOpen:
        case Status::ReadError:
            return errorText + QLatin1Char('.');
    }
    return QString();
}

LoadOutcome LoadDiagramFrom(QIODevice& file, FiledDocument& document) {
    LoadOutcome out;
    try {
        switch (RecognizeDiagramFile(file)) {
            case DiagramFileKind::Tagged: {
                ValueReader reader(&file);
                const FormatTagInfo tag = ParseFormatTag(reader.GetString());
                if (!tag.valid) {
                    out.status = LoadOutcome::Status::BadFormat;
                    return out;
                }
                out.formatVersion = tag.version;
                out.oldFormat = tag.earlier;
                document.ReadDocument(reader, tag.version);
                out.status = LoadOutcome::Status::Loaded;
                return out;
            }
            case DiagramFileKind::Old: {
                out.formatVersion = kOldFormatDocument;
                out.oldFormat = true;
                const bool error = document.ReadOldDocument(file);
                out.status =
                    error ? LoadOutcome::Status::BadFormat : LoadOutcome::Status::LoadedOld;
                return out;
            }
            case DiagramFileKind::Bad:
                out.status = LoadOutcome::Status::BadFormat;
                return out;
        }
    } catch (const StreamError& e) {
        out.status = LoadOutcome::Status::ReadError;
        out.errorText = e.Text();
    }
    return out;
}

namespace {

/// A file read through another device that tells its LoadProgress of every piece read; once
/// the progress says stop, every further read fails, which ends the reading as a read error.
class WatchedFile final : public QIODevice {
public:
    WatchedFile(QIODevice& file, const LoadProgress& progress) : file_(file), progress_(progress) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool Stopped() const { return stopped_; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_.seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!stopped_ && !progress_(file_.pos(), file_.size())) stopped_ = true;
        if (stopped_) return -1;
        return file_.read(data, maxSize);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& file_;
    const LoadProgress& progress_;
    bool stopped_ = false;
};

}  // namespace

LoadOutcome LoadDiagramFile(const QString& fileName, FiledDocument& document,
                            const LoadProgress& progress) {
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        LoadOutcome out;
        out.status = LoadOutcome::Status::CannotOpen;
        out.errorText = CannotOpenText(fileName);
        return out;
    }
    if (!progress) return LoadDiagramFrom(file, document);
    WatchedFile watched(file, progress);
    LoadOutcome out = LoadDiagramFrom(watched, document);
    out.cancelled = watched.Stopped();
    return out;
}

bool WriteDiagramTo(QIODevice& device, bool earlierFormat, qint16 formatVersion,
                    FiledDocument& document) {
    ValueWriter writer(&device);
    const qint16 version = earlierFormat ? formatVersion : FormatVersions::Current;
    writer.PutString(earlierFormat ? EarlierFormatTag(formatVersion) : CurrentFormatTag());
    document.WriteDocument(writer, version);
    return writer.Flush();
}

namespace {

/// The part of the temporary names that tells which document they belong to: a short digest
/// of the document's name, so that the temporary names stay short beside the longest names
/// the file system allows.
QString TemporaryPrefix(const QString& target) {
    const QByteArray digest =
        QCryptographicHash::hash(QFileInfo(target).fileName().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    return QStringLiteral(".kastenplaner-") + QString::fromLatin1(digest) + QLatin1Char('-');
}

/// A temporary name beside `target` that nothing carries yet: hidden, short, naming the
/// program, the document and the process that writes it.
QString TemporaryBeside(const QString& target) {
    const QDir folder = QFileInfo(target).absoluteDir();
    for (;;) {
        const QString candidate = folder.filePath(
            TemporaryPrefix(target) + QString::number(QCoreApplication::applicationPid()) +
            QLatin1Char('-') +
            QString::number(QRandomGenerator::global()->bounded(0x100000, 0x1000000), 16) +
            QStringLiteral(".tmp"));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

/// Whether the process `pid` of this computer is still running.
bool ProcessRuns(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

/// Whether `name` holds the beginning of a diagram file, or nothing at all.
bool HoldsDiagramOrNothing(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(8);
    return head.isEmpty() || head.startsWith(QByteArrayLiteral("\x06\x08VODO-V")) ||
           head.startsWith(QByteArrayLiteral("\xF2\x03"));
}

/// Removes what saves of the same document left behind when they were stopped half way: the
/// temporary files of processes that no longer run (or of this one, whose saves do not
/// overlap), and those of the earlier naming (the name or the backup's name, a dot and six
/// hexadecimal digits) that hold a diagram or nothing.
void RemoveLeftovers(FileOperations& ops, const QString& target, const QString& backup) {
    const QDir folder = QFileInfo(target).absoluteDir();
    const QString prefix = TemporaryPrefix(target);
    const QStringList ours = folder.entryList({prefix + QStringLiteral("*.tmp")},
                                              QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : ours) {
        const QString pid = entry.mid(prefix.size()).section(QLatin1Char('-'), 0, 0);
        bool ok = false;
        const qint64 number = pid.toLongLong(&ok);
        if (!ok) continue;
        if (number == QCoreApplication::applicationPid() || !ProcessRuns(number))
            ops.Remove(folder.filePath(entry));
    }
    static const QRegularExpression earlier(QStringLiteral("^\\.[0-9a-f]{6}$"));
    for (const QString& name : {QFileInfo(target).fileName(), QFileInfo(backup).fileName()}) {
        const QStringList found =
            folder.entryList({QDir::fromNativeSeparators(name) + QStringLiteral(".??????")},
                             QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& entry : found) {
            const QString path = folder.filePath(entry);
            if (entry.startsWith(name) && earlier.match(entry.mid(name.size())).hasMatch() &&
                !QFileInfo(path).isSymLink() && HoldsDiagramOrNothing(path))
                ops.Remove(path);
        }
    }
}

/// Follows `fileName` through its links to the file they name, which need not exist yet (a
/// link that points nowhere is written through).
QString ThroughLinks(const QString& fileName) {
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink()) return path;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) return path;
        path = next;
    }
    return path;
}

enum class Written { Done, CannotCreate, WriteFailed };

/// Writes `bytes` into the open file `handle` from its start, flushed to the disk, and
/// closes it. The room is reserved first, so that a full disk is found before anything is
/// written.
bool WriteAndClose(FileOperations& ops, int handle, const QByteArray& bytes, int& error) {
    bool ok = ops.Reserve(handle, bytes.size()) && ops.Write(handle, bytes) &&
              ops.Truncate(handle, bytes.size()) && ops.Sync(handle);
    if (!ok) error = ops.LastError();
    if (!ops.Close(handle) && ok) {
        ok = false;
        error = ops.LastError();
    }
    return ok;
}

/// Creates `name` and writes `bytes` into it, flushed to the disk; with `ownerOf`, the file
/// gets that file's owner and group first (or is not written). An incomplete file is removed
/// again.
Written WriteWholeFile(FileOperations& ops, const QString& name, const QByteArray& bytes,
                       const QString& permissionsOf, int& error) {
    const int handle = ops.CreateNew(name, permissionsOf);
    if (handle < 0) {
        error = ops.LastError();
        return Written::CannotCreate;
    }
    if (!WriteAndClose(ops, handle, bytes, error)) {
        ops.Remove(name);
        return Written::WriteFailed;
    }
    return Written::Done;
}

/// Makes `backup` the previous file `target` without taking that off its name: a second name
/// for the same file (unless `copy`), or a copy where the file system has no such names. The
/// backup changes in one step, so it is always the previous file or the one before.
bool MakeBackup(FileOperations& ops, const QString& target, const QString& backup, bool copy) {
    const QString beside = TemporaryBeside(target);
    if (copy || !ops.Link(target, beside)) {
        QFile previous(target);
        if (!previous.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = previous.readAll();
        if (previous.error() != QFileDevice::NoError) return false;
        int error = 0;
        if (WriteWholeFile(ops, beside, bytes, target, error) != Written::Done) return false;
    }
    if (!ops.Rename(beside, backup)) {
        ops.Remove(beside);
        return false;
    }
    // Renaming a name onto another name of the same file leaves both.
    if (QFileInfo::exists(beside)) ops.Remove(beside);
    return true;
}

struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};

FileIdentity IdentityOf(const QString& name) {
    FileIdentity id;
    struct stat st {};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.links = st.st_nlink;
    return id;
}

/// Whether the file `target` has names besides its own and its backup's (hard links), which
/// must see the new contents too.
bool HasOtherNames(const FileIdentity& file, const QString& backup) {
    if (file.links <= 1) return false;
    const FileIdentity b = IdentityOf(backup);
    const bool backupIsIt = b.exists && b.device == file.device && b.inode == file.inode;
    return file.links > (backupIsIt ? 2u : 1u);
}

/// An error that ended the save, with what the system said about it.
void Failed(SaveOutcome& out, const QString& text, int error, bool previousKept) {
    out.errorText = text;
    out.reasonText = SaveFailureReason(error);
    if (previousKept) {
        if (!out.reasonText.isEmpty()) out.reasonText += QLatin1Char(' ');
        out.reasonText += QStringLiteral("Die bisherige Datei ist unverändert.");
    }
}

/// Writes the new contents into the file itself, after a copy of it has become the backup
/// (where the folder allows one): for a file that cannot be replaced by another one (a folder
/// closed to new files, an owner that cannot be given, other names of the file).
SaveOutcome SaveInPlace(FileOperations& ops, const QString& fileName, const QString& target,
                        const QString& backup, const QByteArray& bytes) {
    SaveOutcome out;
    const bool backedUp = backup != target && MakeBackup(ops, target, backup, true);
    if (backup != target && !backedUp) out.warningText = BackupFailedText(backup);
    const int handle = ops.OpenExisting(target);
    if (handle < 0) {
        Failed(out, CannotCreateText(fileName), ops.LastError(), true);
        out.warningText.clear();
        return out;
    }
    if (!ops.Reserve(handle, bytes.size())) {
        const int error = ops.LastError();
        ops.Close(handle);
        Failed(out, WriteErrorText(), error, true);
        out.warningText.clear();
        return out;
    }
    int error = 0;
    if (!WriteAndClose(ops, handle, bytes, error)) {
        Failed(out, WriteErrorText(), error, false);
        if (backedUp) {
            if (!out.reasonText.isEmpty()) out.reasonText += QLatin1Char(' ');
            out.reasonText += QStringLiteral("Die bisherige Datei liegt in %1.")
                                  .arg(QDir::toNativeSeparators(backup));
        }
        out.warningText.clear();
        return out;
    }
    ops.SyncFolder(QFileInfo(target).absolutePath());
    return out;
}

}  // namespace

QString BackupFailedText(const QString& backupName) {
    return QStringLiteral(
               "Kann Sicherungsdatei %1 nicht erstellen. Das Struktogramm wurde ohne "
               "Sicherungsdatei gespeichert.")
        .arg(backupName);
}

QString SaveFailureReason(int error) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("Kein Platz auf dem Datenträger.");
        case EDQUOT:
            return QStringLiteral("Kein Platz auf dem Datenträger: Das Kontingent ist erschöpft.");
        case EFBIG:
            return QStringLiteral("Die Datei wird zu groß für den Datenträger.");
        case EROFS:
            return QStringLiteral("Der Datenträger ist schreibgeschützt.");
        case EACCES:
        case EPERM:
            return QStringLiteral("Keine Berechtigung zum Schreiben.");
        case EIO:
            return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers.");
        default:
            return QString();
    }
}

QString SaveOutcome::ErrorMessage() const {
    if (errorText.isEmpty()) return QString();
    QString message = errorText + QLatin1Char('.');
    if (!reasonText.isEmpty()) message += QLatin1Char('\n') + reasonText;
    return message;
}

QString SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                        FiledDocument& document) {
    FileOperations disk;
    return SaveDiagramFile(fileName, earlierFormat, formatVersion, document, disk).errorText;
}

SaveOutcome SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                            FiledDocument& document, FileOperations& ops) {
    SaveOutcome out;
    // A link stays a link: the file it points to is the one written and backed up, and a
    // link that points to no file yet gets one there.
    const QString target = ThroughLinks(fileName);
    if (QFileInfo(target).isDir()) {
        out.errorText = CannotCreateText(fileName);
        return out;
    }

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!WriteDiagramTo(buffer, earlierFormat, formatVersion, document)) {
            out.errorText = WriteErrorText();
            return out;
        }
    }

    const QString backup = BackupFileName(target);
    RemoveLeftovers(ops, target, backup);
    const FileIdentity previous = IdentityOf(target);
    // A file with other names is written in place, so that every name shows the new diagram.
    if (previous.exists && HasOtherNames(previous, backup))
        return SaveInPlace(ops, fileName, target, backup, bytes);

    // 1. The new file, complete and on the disk, beside the previous one, with its owner,
    //    group and permissions.
    const QString fresh = TemporaryBeside(target);
    const int handle = ops.CreateNew(fresh, previous.exists ? target : QString());
    if (handle < 0) {
        const int error = ops.LastError();
        // A folder closed to new files still lets its files be written.
        if (previous.exists && (error == EACCES || error == EPERM || error == EROFS))
            return SaveInPlace(ops, fileName, target, backup, bytes);
        Failed(out, CannotCreateText(fileName), error, previous.exists);
        return out;
    }
    if (previous.exists && !ops.TakeOwner(handle, target)) {
        // Only the owner of the previous file (or an administrator) could give the new one
        // that file's owner: the file is written in place and keeps its own.
        ops.Close(handle);
        ops.Remove(fresh);
        return SaveInPlace(ops, fileName, target, backup, bytes);
    }
    int error = 0;
    if (!WriteAndClose(ops, handle, bytes, error)) {
        ops.Remove(fresh);
        Failed(out, WriteErrorText(), error, previous.exists);
        return out;
    }

    // 2. The backup, while the previous file keeps its name.
    const bool hasPrevious = QFileInfo(target).isFile();
    if (backup != target && hasPrevious && !MakeBackup(ops, target, backup, false))
        out.warningText = BackupFailedText(backup);

    // 3. The new file takes the name in one step.
    if (!ops.Rename(fresh, target)) {
        const int renameError = ops.LastError();
        ops.Remove(fresh);
        Failed(out, WriteErrorText(), renameError, hasPrevious);
        out.warningText.clear();
        return out;
    }
    // A backup without its previous file goes, as it would have been replaced.
    if (backup != target && !hasPrevious && QFileInfo(backup).isFile()) ops.Remove(backup);

    // 4. The names themselves on the disk.
    ops.SyncFolder(QFileInfo(target).absolutePath());
    return out;
}

}  // namespace kp
