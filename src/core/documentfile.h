#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

#include "core/formatversions.h"

namespace kp {

class FileOperations;
class ValueReader;
class ValueWriter;

/// The tag of the current format, "VODO-V01".
QByteArray CurrentFormatTag();
/// The tag of a save in the format of an earlier version: "VODO-V" and the version as at least
/// two decimal digits ("VODO-V00"; a minus sign in front of a negative number).
QByteArray EarlierFormatTag(qint16 version);

/// What a format tag says: whether it is one at all, the format version, and whether the
/// file comes from an earlier format (anything but exactly "VODO-V01"). Only the first eight
/// characters of the tag count.
struct FormatTagInfo {
    bool valid = false;
    qint16 version = 0;
    bool earlier = false;
};
FormatTagInfo ParseFormatTag(const QByteArray& tag);

enum class DiagramFileKind {
    Tagged,  ///< begins with a string value: the tagged format; the device is at the start
    Old,     ///< begins with the word 1010: the old format; the device is behind that word
    Bad,     ///< neither, or shorter than two bytes
};
/// Looks at the first two bytes of `file` (opened for reading, at its start).
DiagramFileKind RecognizeDiagramFile(QIODevice& file);

/// The name of the backup of `fileName`: its extension (from the last "." of the name part)
/// replaced by ".BAK", or ".BAK" appended to a name without one.
QString BackupFileName(const QString& fileName);

/// What loading and saving need of a document: its document record and root record, and the
/// reading of the old format.
class FiledDocument {
public:
    virtual ~FiledDocument() = default;
    /// The document record and the root record behind the format tag.
    virtual void ReadDocument(ValueReader& reader, qint16 formatVersion) = 0;
    virtual void WriteDocument(ValueWriter& writer, qint16 formatVersion) = 0;
    /// A file of the old format, from the third byte on; returns the reader's error flag.
    /// Until the old format is read, such a file is only recognised and nothing is read.
    virtual bool ReadOldDocument(QIODevice& file);
};

/// The result of loading a file. The document keeps whatever was read before an error.
struct LoadOutcome {
    enum class Status {
        Loaded,      ///< a tagged file, read completely
        LoadedOld,   ///< a file of the old format
        BadFormat,   ///< not a diagram file (or the old reader found an error)
        CannotOpen,  ///< the file could not be opened
        ReadError,   ///< reading ended at a faulty value
    };
    Status status = Status::BadFormat;
    /// The format version the elements were read with: the tag's number, or -1 for the
    /// old format. Set as soon as the tag is known, also when reading fails later.
    qint16 formatVersion = 0;
    /// The document is to be saved in an earlier format: its tag was not exactly "VODO-V01",
    /// or it is of the old format.
    bool oldFormat = false;
    /// The error text: the reader's ("Stream-Read-Fehler ", ...) or "Kann Datei %s nicht
    /// öffnen"; empty for the other states.
    QString errorText;
    /// Reading was stopped on request (LoadProgress answered false); the status is that of
    /// the reading cut short there.
    bool cancelled = false;

    /// What the user is told: "Falsches oder fehlerhaftes Dateiformat!" for a bad file, an
    /// error text followed by a full stop, or nothing.
    QString Message() const;
};

/// Reads a diagram file into `document`, from the start of `file` (opened for reading).
LoadOutcome LoadDiagramFrom(QIODevice& file, FiledDocument& document);
/// Hears how far reading has come (bytes read of all the file's bytes), often while a file is
/// read; answers false to stop reading there.
using LoadProgress = std::function<bool(qint64 done, qint64 total)>;

/// Opens and reads the file `fileName`; only regular files are opened (reading a pipe or a
/// device could block or never end). `progress`, if any, hears of every piece read.
LoadOutcome LoadDiagramFile(const QString& fileName, FiledDocument& document,
                            const LoadProgress& progress = {});

QString BadFormatText();                            ///< "Falsches oder fehlerhaftes Dateiformat!"
QString CannotOpenText(const QString& fileName);    ///< "Kann Datei %s nicht öffnen"
QString CannotCreateText(const QString& fileName);  ///< "Kann Datei %s nicht erstellen"
QString WriteErrorText();                           ///< "Stream-Write-Fehler "

/// Writes the format tag ("VODO-V01" and format version 32767 unless `earlierFormat`, else the
/// tag of `formatVersion`) and then the document onto `device`; false when a write failed.
bool WriteDiagramTo(QIODevice& device, bool earlierFormat, qint16 formatVersion,
                    FiledDocument& document);

/// What a save leaves to tell: an error that ended it ("Kann Datei %s nicht erstellen",
/// "Stream-Write-Fehler "), or, for a save that went through, a warning that the backup could
/// not be made. Both empty for a save without trouble.
struct SaveOutcome {
    QString errorText;
    QString warningText;
    /// What the system said about an error, in words ("Kein Platz auf dem Datenträger."),
    /// and whether the previous file is unchanged; may be empty.
    QString reasonText;
    /// The error box's text: the error followed by a full stop, the reason on a line below.
    QString ErrorMessage() const;
};

/// The reason of a failed save in words, by the system's error number; empty where there is
/// nothing more to say than the error itself.
QString SaveFailureReason(int error);

/// Writes `document` into `fileName`: the tag ("VODO-V01" and format version 32767 unless
/// `earlierFormat`, else the tag of `formatVersion`), then WriteDocument. At every moment a
/// complete file stands under the name, the previous or the new one, and the ".BAK" is the
/// previous file or the one before: the new file is written and flushed beside the target
/// under a short hidden temporary name, with the previous file's owner, group and
/// permissions; the previous file becomes the backup through a second name (a copy where the
/// file system has none) without leaving its own; then the new file takes the name in one step
/// and the folder is flushed. A failed save leaves the previous file under its name. A link
/// is followed to the file it names (created there when missing). Where the previous file
/// cannot be replaced by another (a folder closed to new files, an owner that cannot be
/// given, other names of the same file), a copy of it becomes the backup and the file is
/// written in place. Temporary files that stopped saves of the document left are removed.
SaveOutcome SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                            FiledDocument& document, FileOperations& ops);
/// The same on the disk; returns only the error text.
QString SaveDiagramFile(const QString& fileName, bool earlierFormat, qint16 formatVersion,
                        FiledDocument& document);

/// "Kann Sicherungsdatei %s nicht erstellen. ...": the save went through without a backup.
QString BackupFailedText(const QString& backupName);

}  // namespace kp
