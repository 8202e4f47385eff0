/*
 * Prepares text for a diagram file in two steps: ForCodePage replaces characters outside code page
 * 1252, and Split then divides what is too long. The order matters, because Split counts one byte
 * per character and two per line break, which holds only for text that is already encodable.
 */
#include "codeimport/diagramtexts.h"

#include "core/codepage1252.h"

namespace kp::diagramtexts {

namespace {

QString AsciiForm(char32_t c) {
    switch (c) {
        case 0x2190:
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

int StoredBytes(const QString& text) {
    int n = 0;
    for (QChar c : text) n += c == u'\n' ? 2 : 1;
    return n;
}

bool IsBreakAfter(QChar c) {
    return c == u' ' || c == u',' || c == u'+' || c == u'-' || c == u'*' || c == u'/' ||
           c == u'(' || c == u';';
}

}  // namespace

QString ForCodePage(const QString& text, bool* replaced) {
    QString out;
    out.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    // Going by code points instead of UTF-16 units gives a character beyond the basic plane a
    // single "?".
    for (uint code : codes) {
        const QString c = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        if (c.size() == 1 && (c[0] == u'\n' || cp1252::FromUnicode(c[0]) >= 0)) {
            out += c;
        } else {
            // The flag is only ever set here, so the caller clears it beforehand and can share it
            // among several texts.
            out += AsciiForm(code);
            *replaced = true;
        }
    }
    return out;
}

QStringList Split(const QString& text, int maxBytes) {
    if (StoredBytes(text) <= maxBytes) return {text};
    QStringList pieces;
    // Whole lines first, as many as fit into one piece.
    QString current;
    for (const QString& line : text.split(u'\n')) {
        const QString joined = current.isEmpty() ? line : current + u'\n' + line;
        if (StoredBytes(joined) <= maxBytes) {
            current = joined;
            continue;
        }
        if (!current.isEmpty()) pieces << current;
        current = line;
        // A line longer than a piece is cut after an operator or blank.
        while (current.size() > maxBytes) {
            qsizetype cut = maxBytes;
            while (cut > maxBytes / 2 && !IsBreakAfter(current[cut - 1])) --cut;
            // No break in the upper half: the cut goes back to the full length. With 255 bytes the
            // search covers cuts from 255 down to 128.
            if (cut <= maxBytes / 2) cut = maxBytes;
            pieces << current.left(cut).trimmed();
            current = current.mid(cut).trimmed();
        }
    }
    if (!current.isEmpty()) pieces << current;
    return pieces;
}

}  // namespace kp::diagramtexts
