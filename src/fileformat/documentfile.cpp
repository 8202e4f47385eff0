/*
 * Loads and saves diagram files around a DiagramDocument, which reads and writes the content
 * itself. Loading looks at the first two bytes, then either checks the format tag and hands a
 * ValueReader to the document, or passes it the bare device for the old format; the result comes
 * back as a LoadOutcome. Saving writes tag and content to a temporary file, and only after a
 * complete write moves the previous file to its .BAK name and puts the new one in place.
 */
#include "fileformat/documentfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdlib>

#include "fileformat/valuereader.h"
#include "fileformat/valuewriter.h"

namespace kp {

namespace {

const QByteArray kTagPrefix = QByteArrayLiteral("VODO-V");
// Six characters of prefix and two for the number; ParseFormatTag ignores what follows them.
constexpr qsizetype kSignificantTagLength = 8;

// Takes an optional minus and at least one digit, so an empty string and a lone "-" are refused
// before toInt sees them.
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

// "VODO-V03" gives version 3 and earlier = true; "VODO-V01" with more text behind it still counts
// as the current format. With at most two characters left for the number, the cast to qint16 loses
// nothing.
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
        // The tag is read as a whole value, lead byte included, so the position goes back. For the
        // old format it stays behind the two bytes, and ReadOldDocument starts there.
        file.seek(start);
        return DiagramFileKind::Tagged;
    }
    // The casts matter where char is signed: a negative char would never equal the int 0xF2.
    if (head[0] == char(0xF2) && head[1] == char(0x03)) return DiagramFileKind::Old;
    return DiagramFileKind::Bad;
}

// A dot counts only within the last path part: "a.b/plan" becomes "a.b/plan.BAK", "dir/plan.x"
// becomes "dir/plan.BAK". A name already ending in ".BAK" comes back unchanged, which
// SaveDiagramFile has to check for.
QString BackupFileName(const QString& fileName) {
    const qsizetype nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? fileName.left(dot) : fileName;
    return stem + QStringLiteral(".BAK");
}

// The result is an error flag: LoadDiagramFrom turns true into BadFormat and false into LoadedOld.
bool DiagramDocument::ReadOldDocument(QIODevice&) {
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

LoadOutcome LoadDiagramFrom(QIODevice& file, DiagramDocument& document) {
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
                // Stored before the content is read, so the outcome still tells the version when
                // ReadDocument throws.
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
        // Nothing here undoes what the document took in before the error; a caller must not use it
        // as loaded.
        out.status = LoadOutcome::Status::ReadError;
        out.errorText = e.Text();
    }
    return out;
}

LoadOutcome LoadDiagramFile(const QString& fileName, DiagramDocument& document) {
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        LoadOutcome out;
        out.status = LoadOutcome::Status::CannotOpen;
        out.errorText = CannotOpenText(fileName);
        return out;
    }
    return LoadDiagramFrom(file, document);
}

QString SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                        DiagramDocument& document) {
    // A link stays a link: the file it points to is the one replaced and backed up.
    const QFileInfo info(fileName);
    // A link whose target is gone has no canonical path, so it keeps the given name.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return CannotCreateText(fileName);
    bool written = false;
    {
        ValueWriter writer(&file);
        const qint16 version = earlierFormat ? formatVersion : FormatVersions::Current;
        writer.PutString(earlierFormat ? EarlierFormatTag(formatVersion) : CurrentFormatTag());
        document.WriteDocument(writer, version);
        written = writer.Flush();
    }
    // All three checks come before the backup step: on a failed write the previous file has not
    // been touched yet.
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return WriteErrorText();
    }

    // Only now, with the new file complete beside it, does the previous one become the backup.
    const QString backup = BackupFileName(target);
    bool backedUp = false;
    if (backup != target) {
        // QFile::rename does not overwrite, so an older backup has to go first.
        QFile::remove(backup);
        backedUp = QFile::exists(target) && QFile::rename(target, backup);
    }
    if (!file.commit()) {
        // The previous file was already moved away, so it gets its name back when the new one
        // cannot take its place.
        if (backedUp) QFile::rename(backup, target);
        return WriteErrorText();
    }
    return QString();
}

}  // namespace kp
