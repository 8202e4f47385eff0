#include "shell/profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <limits>

#include "core/codepage1252.h"

namespace kp {

namespace {

constexpr int kTextLimit = 255;

enum class Encoding { Utf8, Cp1252 };

/// Whether the bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int follow = 0;
        quint32 cp = 0;
        if ((c & 0xE0) == 0xC0) {
            follow = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= follow) return false;
        for (int i = 1; i <= follow; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are no UTF-8.
        static constexpr quint32 kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[follow] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += follow + 1;
    }
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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

/// The key of a "key=value" line, or a null text.
QString KeyOf(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return QString();
    const QString key = line.left(eq).trimmed();
    return key.isNull() ? QStringLiteral("") : key;
}

QString Folded(const QString& name) {
    return name.toCaseFolded();
}

}  // namespace

/// A line of the file: bytes of the file as read, or a text the program wrote in its place.
struct ProfileLine {
    qsizetype start = 0;   ///< where its bytes begin in the file as read
    qsizetype length = 0;  ///< without the line end
    qsizetype ending = 0;  ///< bytes of its line end: 0 (the file's last line), 1 or 2
    qsizetype own = -1;    ///< index of the text written in its place, or -1
};

struct ProfileSection {
    QString name;                    ///< null for the text before the first section
    std::vector<ProfileLine> lines;  ///< the header line first, but in the leading text
    bool erased = false;
    /// Case-folded key to the index of its first line, made when a key is first looked up.
    std::unique_ptr<QHash<QString, qsizetype>> keys;
};

struct ProfileFile::Contents {
    QByteArray data;    ///< the file as read
    QByteArray prefix;  ///< a byte order mark in front of the first line
    Encoding encoding = Encoding::Utf8;
    bool toUtf8 = false;  ///< a written text needs UTF-8: the whole file becomes UTF-8
    QByteArray lineEnd = QByteArrayLiteral("\n");
    bool unreadable = false;
    bool changed = false;
    QStringList own;  ///< texts written in place of lines
    std::vector<ProfileSection> sections;
    QHash<QString, qsizetype> firstSection;  ///< case-folded name to its first section

    QString Decode(const char* bytes, qsizetype size) const {
        return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes, size)
                                          : cp1252::ToUnicode(QByteArrayView(bytes, size));
    }
    QString Text(const ProfileLine& line) const {
        return line.own >= 0 ? own.at(line.own)
                             : Decode(data.constData() + line.start, line.length);
    }
    bool IsBlankLine(const ProfileLine& line) const {
        if (line.own >= 0) return own.at(line.own).trimmed().isEmpty();
        for (qsizetype i = 0; i < line.length; ++i) {
            const char c = data.at(line.start + i);
            if (!IsBlank(c) && c != '\r' && c != '\v' && c != '\f') return false;
        }
        return true;
    }
    ProfileLine Own(const QString& text) {
        ProfileLine line;
        line.own = own.size();
        own.append(text);
        if (encoding == Encoding::Cp1252 && !cp1252::CanEncode(text)) toUtf8 = true;
        return line;
    }

    void Parse();
    /// The first section of the name that is left, or -1.
    qsizetype FindSection(const QString& name) const {
        const auto it = firstSection.constFind(Folded(name));
        return it == firstSection.constEnd() ? -1 : *it;
    }
    QHash<QString, qsizetype>& KeysOf(ProfileSection& section) const {
        if (!section.keys) {
            section.keys = std::make_unique<QHash<QString, qsizetype>>();
            for (qsizetype i = 1; i < qsizetype(section.lines.size()); ++i) {
                const ProfileLine& line = section.lines[size_t(i)];
                // Only a line with "=" can hold a key: look at the bytes before decoding.
                if (line.own < 0 &&
                    !QByteArrayView(data.constData() + line.start, line.length).contains('='))
                    continue;
                const QString key = KeyOf(Text(line));
                if (!key.isNull()) section.keys->insert(Folded(key), i);
            }
        }
        return *section.keys;
    }
    QByteArray Encoded(const QString& text) const {
        return encoding == Encoding::Cp1252 && !toUtf8 ? cp1252::FromUnicode(text) : text.toUtf8();
    }
    QByteArray Bytes() const;
};

void ProfileFile::Contents::Parse() {
    encoding = IsUtf8(data) ? Encoding::Utf8 : Encoding::Cp1252;
    qsizetype pos = 0;
    if (encoding == Encoding::Utf8 && data.startsWith("\xEF\xBB\xBF")) {
        prefix = data.left(3);
        pos = 3;
    }
    sections.emplace_back();
    bool endSeen = false;
    const char* bytes = data.constData();
    const qsizetype size = data.size();
    while (pos < size) {
        const char* nl = static_cast<const char*>(memchr(bytes + pos, '\n', size_t(size - pos)));
        ProfileLine line;
        line.start = pos;
        qsizetype next = size;
        if (nl) {
            const qsizetype at = nl - bytes;
            line.ending = at > pos && bytes[at - 1] == '\r' ? 2 : 1;
            line.length = at + 1 - line.ending - pos;
            next = at + 1;
        } else {
            line.length = size - pos;
        }
        if (!endSeen && line.ending > 0) {
            lineEnd = data.mid(line.start + line.length, line.ending);
            endSeen = true;
        }
        // A header begins with "[" after blanks: only such a line is decoded here.
        qsizetype first = 0;
        while (first < line.length && IsBlank(bytes[pos + first])) ++first;
        QString name;
        if (first < line.length && bytes[pos + first] == '[') name = SectionOf(Text(line));
        if (!name.isNull()) {
            sections.emplace_back();
            sections.back().name = name;
            // The first section of a name counts.
            if (!firstSection.contains(Folded(name)))
                firstSection.insert(Folded(name), qsizetype(sections.size()) - 1);
        }
        sections.back().lines.push_back(line);
        pos = next;
    }
}

QByteArray ProfileFile::Contents::Bytes() const {
    const bool recode = encoding == Encoding::Cp1252 && toUtf8;
    QByteArray out;
    out.reserve(data.size() + 1024);
    out += prefix;
    const ProfileLine* previous = nullptr;
    auto endPrevious = [&] {
        // A line followed by another one ends with a line end, even the file's last one.
        if (previous && previous->own < 0 && previous->ending == 0) out += lineEnd;
    };
    for (const ProfileSection& section : sections) {
        if (section.erased) continue;
        for (const ProfileLine& line : section.lines) {
            endPrevious();
            if (line.own >= 0) {
                out += Encoded(own.at(line.own));
                // A line written in place of another keeps that one's line end.
                if (line.ending > 0)
                    out += QByteArrayView(data.constData() + line.start + line.length, line.ending);
                else
                    out += lineEnd;
            } else {
                const QByteArrayView raw(data.constData() + line.start, line.length + line.ending);
                if (recode)
                    out += cp1252::ToUnicode(raw).toUtf8();
                else
                    out += raw;
            }
            previous = &line;
        }
    }
    return out;
}

ProfileFile::ProfileFile(const QString& directory, const QString& name)
    : directory_(directory), name_(name) {}

ProfileFile::~ProfileFile() = default;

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

ProfileFile::Contents& ProfileFile::Loaded() const {
    if (!contents_) {
        contents_ = std::make_unique<Contents>();
        const QFileInfo info(Path());
        if (info.exists() || info.isSymLink()) {
            QFile file(Path());
            if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
                contents_->unreadable = true;
            } else {
                contents_->data = file.readAll();
                if (file.error() != QFileDevice::NoError) contents_->unreadable = true;
            }
        }
        if (contents_->unreadable) contents_->data.clear();
        contents_->Parse();
    }
    return *contents_;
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
    Contents& c = Loaded();
    const qsizetype s = c.FindSection(section);
    if (s < 0) return def;
    ProfileSection& sec = c.sections[size_t(s)];
    const auto& keys = c.KeysOf(sec);
    const auto it = keys.constFind(Folded(key));
    if (it == keys.constEnd()) return def;
    const QString line = c.Text(sec.lines[size_t(*it)]);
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
    Contents& c = Loaded();
    // A file that is there but cannot be read is not replaced by one that holds a few keys.
    if (c.unreadable) return false;
    QString safe = value;
    safe.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + safe;
    c.changed = true;
    const qsizetype s = c.FindSection(section);
    if (s < 0) {
        // A new section at the end, parted from what goes before by a blank line.
        for (auto it = c.sections.rbegin(); it != c.sections.rend(); ++it) {
            if (it->erased || it->lines.empty()) continue;
            if (!c.IsBlankLine(it->lines.back())) it->lines.push_back(c.Own(QString()));
            break;
        }
        ProfileSection added;
        added.name = section;
        added.lines.push_back(c.Own(QLatin1Char('[') + section + QLatin1Char(']')));
        added.lines.push_back(c.Own(entry));
        c.sections.push_back(std::move(added));
        c.firstSection.insert(Folded(section), qsizetype(c.sections.size()) - 1);
        return true;
    }
    ProfileSection& sec = c.sections[size_t(s)];
    auto& keys = c.KeysOf(sec);
    const QString folded = Folded(key);
    if (const auto it = keys.constFind(folded); it != keys.constEnd()) {
        ProfileLine& line = sec.lines[size_t(*it)];
        const ProfileLine replaced = c.Own(entry);
        line.own = replaced.own;
        return true;
    }
    // After the section's last key, before the blank lines that part it from the next.
    qsizetype pos = qsizetype(sec.lines.size());
    while (pos - 1 > 0 && c.IsBlankLine(sec.lines[size_t(pos - 1)])) --pos;
    sec.lines.insert(sec.lines.begin() + pos, c.Own(entry));
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (*it >= pos) ++*it;
    keys.insert(folded, pos);
    return true;
}

bool ProfileFile::EraseSection(const QString& section) {
    Contents& c = Loaded();
    if (c.unreadable) return false;
    const QString folded = Folded(section);
    if (!c.firstSection.contains(folded)) return true;  // nothing to erase
    for (ProfileSection& sec : c.sections)
        if (!sec.name.isNull() && !sec.erased && Folded(sec.name) == folded) sec.erased = true;
    c.firstSection.remove(folded);
    c.changed = true;
    return true;
}

bool ProfileFile::Save() {
    Contents& c = Loaded();
    if (c.unreadable) return false;
    // Nothing changed: the file stays untouched (and need not exist).
    if (!c.changed) return true;
    if (!QDir().mkpath(directory_)) return false;
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = c.Bytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    c.changed = false;
    return true;
}

}  // namespace kp
