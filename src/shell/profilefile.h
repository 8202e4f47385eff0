#pragma once

#include <QString>
#include <QStringList>

namespace kp {

/// A settings file in the profile format: "[Section]" lines, each followed by "Key=value"
/// lines. Section and key names match without regard to case; lines the program does not
/// know (comments, other programs' keys, text before the first section) stay as they are.
///
/// Every call goes to the file itself: a read looks at what the file holds now, and a write
/// changes only its one key and replaces the file as a whole through a temporary file, so a
/// failed write leaves the earlier file intact and the keys written before it in place.
class ProfileFile {
public:
    /// `name` is the file's name as the program names it (shown in the write error);
    /// `directory` the folder it lies in.
    ProfileFile(const QString& directory, const QString& name);

    QString Name() const { return name_; }
    QString Path() const;

    /// "0x"/"0X" or "$" followed by hexadecimal digits (up to 32 bits, read as a signed
    /// value), or a signed decimal number; anything else, or a missing key, gives `def`.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 def) const;
    /// Read as an integer with 1 or 0 as the default; every value but 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    /// At most 255 characters of the value; `def` when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;

    /// Each returns false when the file could not be written (ErrorText says so).
    bool WriteInteger(const QString& section, const QString& key, qint32 value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    /// The value is written unchanged, but for line breaks, which would end the line and
    /// start a line of their own: they become blanks.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    /// Removes the section's header and every line of it.
    bool EraseSection(const QString& section);

    /// "Kann nicht nach VODO.INI schreiben" for the file of that name.
    QString ErrorText() const;

    /// How the integers of the file read: the number, or none.
    static bool ParseInteger(const QString& text, qint32& value);

private:
    QStringList ReadLines() const;
    bool WriteLines(const QStringList& lines) const;

    QString directory_;
    QString name_;
};

}  // namespace kp
