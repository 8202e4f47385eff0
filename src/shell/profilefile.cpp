#include "shell/profilefile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>

#include "platform/codepage1252.h"

namespace kp {

namespace {

constexpr int kTextLimit = 255;

/// The name of a section header line ("[Desktop]" gives "Desktop"), or a null text for any
/// other line.
QString SectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return QString();
    const QString name = t.mid(1, close - 1).trimmed();
    return name.isNull() ? QStringLiteral("") : name;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// The index of the section's header line, or -1.
qsizetype FindSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = SectionOf(lines.at(i));
        if (!name.isNull() && SameName(name, section)) return i;
    }
    return -1;
}

/// The index after the last line of the section that starts at `header`.
qsizetype SectionEnd(const QStringList& lines, qsizetype header) {
    qsizetype i = header + 1;
    while (i < lines.size() && SectionOf(lines.at(i)).isNull()) ++i;
    return i;
}

/// The key of a "key=value" line, or a null text.
QString KeyOf(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return QString();
    const QString key = line.left(eq).trimmed();
    return key.isNull() ? QStringLiteral("") : key;
}

/// The index of the key's line inside the section at `header`, or -1.
qsizetype FindKey(const QStringList& lines, qsizetype header, const QString& key) {
    const qsizetype end = SectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString k = KeyOf(lines.at(i));
        if (!k.isNull() && SameName(k, key)) return i;
    }
    return -1;
}

/// Files written by this program are UTF-8; a file of an older Windows installation is in
/// its ANSI code page, which every byte sequence decodes in.
QString Decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return cp1252::ToUnicode(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

}  // namespace

ProfileFile::ProfileFile(const QString& directory, const QString& name)
    : directory_(directory), name_(name) {}

QString ProfileFile::Path() const {
    return QDir(directory_).filePath(name_);
}

QString ProfileFile::ErrorText() const {
    return QStringLiteral("Kann nicht nach %1 schreiben").arg(name_);
}

bool ProfileFile::ParseInteger(const QString& text, qint32& value) {
    const QString t = text.trimmed();
    QString digits;
    int base = 10;
    if (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))) {
        digits = t.mid(2);
        base = 16;
    } else if (t.startsWith(QLatin1Char('$'))) {
        digits = t.mid(1);
        base = 16;
    } else {
        digits = t;
    }
    if (digits.isEmpty()) return false;
    if (base == 16) {
        // Only digits: toULongLong would take a sign or blanks as well.
        for (const QChar c : digits)
            if (!c.isDigit() &&
                !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                return false;
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFULL) return false;
        value = qint32(quint32(v));
        return true;
    }
    qsizetype first = 0;
    if (digits.at(0) == QLatin1Char('-') || digits.at(0) == QLatin1Char('+')) first = 1;
    if (first == digits.size()) return false;
    for (qsizetype i = first; i < digits.size(); ++i)
        if (digits.at(i) < QLatin1Char('0') || digits.at(i) > QLatin1Char('9')) return false;
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

QStringList ProfileFile::ReadLines() const {
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = Decode(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The text after the last line break is no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool ProfileFile::WriteLines(const QStringList& lines) const {
    if (!QDir().mkpath(directory_)) return false;
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

qint32 ProfileFile::ReadInteger(const QString& section, const QString& key, qint32 def) const {
    const QString text = ReadString(section, key, QString());
    qint32 value = def;
    return ParseInteger(text, value) ? value : def;
}

bool ProfileFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QString ProfileFile::ReadString(const QString& section, const QString& key,
                                const QString& def) const {
    const QStringList lines = ReadLines();
    const qsizetype header = FindSection(lines, section);
    if (header < 0) return def;
    const qsizetype at = FindKey(lines, header, key);
    if (at < 0) return def;
    const QString& line = lines.at(at);
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() > kTextLimit) {
        value.truncate(kTextLimit);
        if (value.back().isHighSurrogate()) value.chop(1);
    }
    return value;
}

bool ProfileFile::WriteInteger(const QString& section, const QString& key, qint32 value) {
    return WriteString(section, key, QString::number(value));
}

bool ProfileFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // A file that is there but cannot be read is not replaced by one that holds one key.
    if (QFile::exists(Path()) && !QFile(Path()).open(QIODevice::ReadOnly)) return false;
    QStringList lines = ReadLines();
    QString safe = value;
    safe.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + safe;
    const qsizetype header = FindSection(lines, section);
    if (header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else if (const qsizetype at = FindKey(lines, header, key); at >= 0) {
        lines[at] = entry;
    } else {
        // After the section's last key, before the blank lines that part it from the next.
        qsizetype pos = SectionEnd(lines, header);
        while (pos - 1 > header && lines.at(pos - 1).trimmed().isEmpty()) --pos;
        lines.insert(pos, entry);
    }
    return WriteLines(lines);
}

bool ProfileFile::EraseSection(const QString& section) {
    if (QFile::exists(Path()) && !QFile(Path()).open(QIODevice::ReadOnly)) return false;
    QStringList lines = ReadLines();
    bool changed = false;
    for (qsizetype header = FindSection(lines, section); header >= 0;
         header = FindSection(lines, section)) {
        lines.remove(header, SectionEnd(lines, header) - header);
        changed = true;
    }
    // Nothing to erase: the file stays untouched (and need not exist).
    return !changed || WriteLines(lines);
}

}  // namespace kp
