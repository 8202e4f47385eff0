#include "core/documentfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdlib>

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

/// A name beside `name` that nothing carries yet, for a file that gets `name` when complete.
QString UnusedNameBeside(const QString& name) {
    for (;;) {
        const QString candidate =
            name + QLatin1Char('.') +
            QString::number(QRandomGenerator::global()->bounded(0x100000, 0x1000000), 16);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

enum class Written { Done, CannotCreate, WriteFailed };

/// Creates `name` and writes `bytes` into it, flushed to the disk. An incomplete file is
/// removed again.
Written WriteWholeFile(FileOperations& ops, const QString& name, const QByteArray& bytes,
                       const QString& permissionsOf) {
    const int handle = ops.CreateNew(name, permissionsOf);
    if (handle < 0) return Written::CannotCreate;
    bool ok = ops.Write(handle, bytes) && ops.Sync(handle);
    ok = ops.Close(handle) && ok;
    if (!ok) {
        ops.Remove(name);
        return Written::WriteFailed;
    }
    return Written::Done;
}

/// Makes `backup` the previous file `target` without taking that off its name: a second name
/// for the same file, or a copy where the file system has no such names. The backup changes
/// in one step, so it is always the previous file or the one before.
bool MakeBackup(FileOperations& ops, const QString& target, const QString& backup) {
    const QString beside = UnusedNameBeside(backup);
    if (!ops.Link(target, beside)) {
        QFile previous(target);
        if (!previous.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = previous.readAll();
        if (previous.error() != QFileDevice::NoError) return false;
        if (WriteWholeFile(ops, beside, bytes, target) != Written::Done) return false;
    }
    if (!ops.Rename(beside, backup)) {
        ops.Remove(beside);
        return false;
    }
    // Renaming a name onto another name of the same file leaves both.
    if (QFileInfo::exists(beside)) ops.Remove(beside);
    return true;
}

}  // namespace

QString BackupFailedText(const QString& backupName) {
    return QStringLiteral(
               "Kann Sicherungsdatei %1 nicht erstellen. Das Struktogramm wurde ohne "
               "Sicherungsdatei gespeichert.")
        .arg(backupName);
}

QString SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                        FiledDocument& document) {
    FileOperations disk;
    return SaveDiagramFile(fileName, earlierFormat, formatVersion, document, disk).errorText;
}

SaveOutcome SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                            FiledDocument& document, FileOperations& ops) {
    SaveOutcome out;
    // A link stays a link: the file it points to is the one replaced and backed up.
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;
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

    // 1. The new file, complete and on the disk, beside the previous one.
    const QString fresh = UnusedNameBeside(target);
    switch (WriteWholeFile(ops, fresh, bytes, target)) {
        case Written::Done:
            break;
        case Written::CannotCreate:
            out.errorText = CannotCreateText(fileName);
            return out;
        case Written::WriteFailed:
            out.errorText = WriteErrorText();
            return out;
    }

    // 2. The backup, while the previous file keeps its name.
    const QString backup = BackupFileName(target);
    const bool hasPrevious = QFileInfo(target).isFile();
    if (backup != target && hasPrevious && !MakeBackup(ops, target, backup))
        out.warningText = BackupFailedText(backup);

    // 3. The new file takes the name in one step.
    if (!ops.Rename(fresh, target)) {
        ops.Remove(fresh);
        out.errorText = WriteErrorText();
        return out;
    }
    // A backup without its previous file goes, as it would have been replaced.
    if (backup != target && !hasPrevious && QFileInfo(backup).isFile()) ops.Remove(backup);

    // 4. The names themselves on the disk.
    ops.SyncFolder(QFileInfo(target).absolutePath());
    return out;
}

}  // namespace kp
