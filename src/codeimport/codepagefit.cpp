/*
 * Turns imported text into code page 1252 bytes that keep to the size limit of a diagram text.
 * Encodable comes first and swaps what the code page lacks, because SplitStatements and Cut pass
 * their input straight to the conversion. SplitStatements then packs lines into as many texts as
 * needed, while Cut keeps a single text and drops the rest.
 */
#include "codeimport/codepagefit.h"

#include <cstring>

#include "core/codepage1252.h"

namespace kp {

namespace {

QString AsciiFormOf(char32_t c) {
    switch (c) {
        case 0x2190:  // leftwards arrow: assignment
            return QStringLiteral("<-");
        case 0x2192:
            return QStringLiteral("->");
        case 0x2264:
            return QStringLiteral("<=");
        case 0x2265:
            return QStringLiteral(">=");
        case 0x2260:
            return QStringLiteral("<>");
        default:
            return QStringLiteral("?");
    }
}

/// Where a line of more than the limit is cut by the rule.
qsizetype SplitPoint(const QByteArray& line, const CodePageFit::CutRule& rule) {
    qsizetype best = -1;
    char quote = 0;
    for (qsizetype i = 0; i < CodePageFit::MaxBytes && i < line.size(); ++i) {
        const char c = line.at(i);
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (rule.quotes && (c == '"' || c == '\'')) {
            quote = c;
        } else if (std::strchr(rule.breaks, c) && c != 0) {
            // A later break replaces an earlier one, so the pieces get as long as possible; with
            // kCodeTexts, whose `least` is 128, a break before the 128th byte is ignored.
            if (i + 1 >= rule.least) best = i + 1;
        }
    }
    return best > 0 ? best : CodePageFit::MaxBytes;
}

}  // namespace

QString CodePageFit::Encodable(const QString& text, QStringList& replacements) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate() && cp1252::FromUnicode(c) >= 0) {
            out += c;
            continue;
        }
        QString original(c);
        // Both halves of a surrogate pair are taken together, so one character yields one "?" and
        // one note.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            original += text.at(++i);
        const QString ascii = AsciiFormOf(original.toUcs4().value(0));
        out += ascii;
        const QString note =
            QStringLiteral("\u00BB%1\u00AB durch \u00BB%2\u00AB").arg(original, ascii);
        if (!replacements.contains(note)) replacements << note;
    }
    return out;
}

QList<QByteArray> CodePageFit::SplitStatements(const QStringList& lines, const CutRule& rule) {
    QList<QByteArray> texts;
    QByteArray current;
    // Tells an empty line already gathered from no line at all, which `current` alone could not.
    bool open = false;
    auto flush = [&] {
        if (open) texts << current;
        current.clear();
        open = false;
    };
    for (const QString& line : lines) {
        QByteArray bytes = cp1252::FromUnicode(line);
        while (bytes.size() > MaxBytes) {
            // What was gathered before goes out first, or the pieces of the long line would
            // overtake it.
            flush();
            const qsizetype at = SplitPoint(bytes, rule);
            texts << bytes.left(at).trimmed();
            bytes = bytes.mid(at).trimmed();
        }
        // The 2 stands for the CR LF between the lines.
        if (open && current.size() + 2 + bytes.size() > MaxBytes) flush();
        if (open) current += "\r\n";
        current += bytes;
        open = true;
    }
    flush();
    if (texts.isEmpty()) texts << QByteArray();
    return texts;
}

QByteArray CodePageFit::Cut(const QString& text, bool& cut) {
    QByteArray bytes = cp1252::FromUnicode(text);
    cut = bytes.size() > MaxBytes;
    if (cut) bytes.truncate(MaxBytes);
    return bytes;
}

}  // namespace kp
