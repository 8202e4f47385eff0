#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kp {

/// A settings file in the profile format: "[Section]" lines, each followed by "Key=value"
/// lines. Section and key names match without regard to case; lines the program does not
/// know (comments, other programs' keys, text before the first section) stay as they are,
/// byte for byte.
///
/// The file is read once, on the first read or write, and written once, by Save: the writes
/// before it change only the copy in memory. Lines are kept as the bytes they were read as,
/// in the file's own encoding (UTF-8, or code page 1252 for files of an older Windows
/// installation) and with their own line ends; a line the program writes is encoded the same
/// way and ends like the file's first line. A value that code page 1252 cannot hold turns such
/// a file into UTF-8 as a whole, with every text kept.
class ProfileFile {
public:
    /// `name` is the file's name as the program names it (shown in the write error);
    /// `directory` the folder it lies in.
    ProfileFile(const QString& directory, const QString& name);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    QString Name() const { return name_; }
    QString Path() const;

    /// "0x"/"0X" or "$" followed by hexadecimal digits (up to 32 bits, read as a signed
    /// value), or a signed decimal number; anything else, or a missing key, gives `def`.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 def) const;
    /// Read as an integer with 1 or 0 as the default; every value but 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    /// At most 255 characters of the value; `def` when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;

    /// Each returns false when the file is there but cannot be read: it is then never
    /// replaced by one that holds only the keys written.
    bool WriteInteger(const QString& section, const QString& key, qint32 value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    /// The value is written unchanged, but for line breaks, which would end the line and
    /// start a line of their own: they become blanks.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    /// Removes the section's header and every line of it.
    bool EraseSection(const QString& section);

    /// Writes the file, in one piece through a temporary file, if anything was changed; false
    /// when it could not be written (ErrorText says so). A failed write leaves the earlier
    /// file intact.
    bool Save();

    /// "Kann nicht nach VODO.INI schreiben" for the file of that name.
    QString ErrorText() const;

    /// How the integers of the file read: the number, or none.
    static bool ParseInteger(const QString& text, qint32& value);

private:
    struct Contents;
    Contents& Loaded() const;

    QString directory_;
    QString name_;
    mutable std::unique_ptr<Contents> contents_;
};

}  // namespace kp
