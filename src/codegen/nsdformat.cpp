/*
 * Holds the text rules of `.nsd` files that need no XML: packing lines into one attribute value
 * and unpacking them, matching keywords, and taking loop headers apart. The header readers cut
 * from left to right: the leading keyword, the variable name, then the rest, split by a search
 * that skips quotes and brackets; a missing required part makes them return none. The replace
 * functions work on the pieces from ForEachPiece and copy quoted ones unchanged. No function keeps
 * state between calls.
 */
#include "codegen/nsdformat.h"

#include <array>

namespace kp::nsd {

namespace {

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

/// Where `word` starts in `text` at or after `from` as a whole name outside quotes and
/// brackets, or -1.
qsizetype FindTopLevelWord(const QString& text, const QString& word, qsizetype from) {
    // All bracket kinds share one depth, and a match counts only at depth 0: in "min(a to b) to 9"
    // the word "to" is found at 12, not at 6.
    int depth = 0;
    // Null means outside quotes; otherwise it holds the sign that opened the quote, so an
    // apostrophe inside "..." does not end it.
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            --depth;
        } else if (depth == 0 && (i == 0 || !IsNameChar(text.at(i - 1))) &&
                   text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                   (i + word.size() >= text.size() || !IsNameChar(text.at(i + word.size())))) {
            return i;
        }
    }
    return -1;
}

/// The first of `words` found as a top-level word, with its length; {-1, 0} when none is.
std::pair<qsizetype, qsizetype> FindFirstWord(const QString& text, const QStringList& words,
                                              qsizetype from) {
    std::pair<qsizetype, qsizetype> best{-1, 0};
    for (const QString& w : words) {
        if (w.isEmpty()) continue;
        const qsizetype at = FindTopLevelWord(text, w, from);
        // Only a smaller position replaces the best one, so of two words that match at the same
        // place the earlier in the list wins, and its length is what the caller cuts off.
        if (at >= 0 && (best.first < 0 || at < best.first)) best = {at, w.size()};
    }
    return best;
}

/// `text` after the first of `words` it starts with (trimmed at the front), or none.
std::optional<QString> AfterLeadingWord(const QString& text, const QStringList& words) {
    // The first match in list order wins, not the longest, so a longer phrase must stand before
    // its own beginning: with "for" ahead of "for each", the text "for each x" would leave "each
    // x".
    for (const QString& w : words)
        if (StartsWithWord(text, w)) return text.mid(w.size()).trimmed();
    return std::nullopt;
}

/// Reads a name at the start of `text`; returns its length (0 when there is none).
qsizetype NameLength(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && IsNameChar(text.at(n))) ++n;
    // Digits may continue a name but not start it: "i2" has length 2, "2i" has length 0.
    if (n > 0 && text.at(0).isDigit()) return 0;
    return n;
}

}  // namespace

Keywords Keywords::Defaults() {
    // Six keywords stay empty: those around a branch condition and a case selector, and those
    // after a while or repeat condition. The writer leaves empty keywords out of the texts it
    // builds.
    Keywords k;
    k.preFor = QStringLiteral("for");
    k.postFor = QStringLiteral("to");
    k.stepFor = QStringLiteral("by");
    k.preForIn = QStringLiteral("foreach");
    k.postForIn = QStringLiteral("in");
    k.preWhile = QStringLiteral("while");
    k.preRepeat = QStringLiteral("until");
    k.preLeave = QStringLiteral("leave");
    k.preReturn = QStringLiteral("return");
    k.preExit = QStringLiteral("exit");
    k.input = QStringLiteral("INPUT");
    k.output = QStringLiteral("OUTPUT");
    return k;
}

std::span<const KeywordAttribute> KeywordAttributes() {
    // Being static, the table outlives the returned span. A field of Keywords without an entry
    // here is not written to the root. The array size must grow with the list; a size larger than
    // the list would leave entries with a null name.
    static constexpr std::array<KeywordAttribute, 18> kTable{{
        {u"preAlt", &Keywords::preAlt},
        {u"postAlt", &Keywords::postAlt},
        {u"preCase", &Keywords::preCase},
        {u"postCase", &Keywords::postCase},
        {u"preFor", &Keywords::preFor},
        {u"postFor", &Keywords::postFor},
        {u"stepFor", &Keywords::stepFor},
        {u"preForIn", &Keywords::preForIn},
        {u"postForIn", &Keywords::postForIn},
        {u"preWhile", &Keywords::preWhile},
        {u"postWhile", &Keywords::postWhile},
        {u"preRepeat", &Keywords::preRepeat},
        {u"postRepeat", &Keywords::postRepeat},
        {u"preLeave", &Keywords::preLeave},
        {u"preReturn", &Keywords::preReturn},
        {u"preExit", &Keywords::preExit},
        {u"input", &Keywords::input},
        {u"output", &Keywords::output},
    }};
    return kTable;
}

QStringList SplitTextList(const QString& value) {
    QStringList lines;
    if (value.isEmpty()) return lines;
    const QString trimmed = value.trimmed();
    // The first visible character decides the form. The plain form splits the untrimmed value, so
    // spaces at its ends stay part of its lines.
    if (!trimmed.startsWith(u'"')) {
        QString plain = value;
        // CR LF has to be replaced before a lone CR, or it would become two line ends and add an
        // empty line.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain.replace(u'\r', u'\n');
        return plain.split(u'\n');
    }
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    while (i < n) {
        while (i < n && trimmed.at(i).isSpace()) ++i;
        if (i >= n) break;
        QString line;
        if (trimmed.at(i) != u'"') {
            // An unquoted item runs to the next comma.
            const qsizetype comma = trimmed.indexOf(u',', i);
            // The comma itself is left for the step at the end of the loop, so two commas in a row
            // give an empty line and the scan still moves on.
            const qsizetype end = comma < 0 ? n : comma;
            line = trimmed.mid(i, end - i).trimmed();
            i = end;
        } else {
            ++i;
            while (i < n) {
                const QChar c = trimmed.at(i);
                if (c != u'"') {
                    line += c;
                    ++i;
                    continue;
                }
                // The doubled quote is tested before the closing rule, so `"a"",b"` is the single
                // line `a",b` and not two items.
                if (i + 1 < n && trimmed.at(i + 1) == u'"') {
                    line += u'"';
                    i += 2;
                    continue;
                }
                // A quote ends the line only before a comma or the end; any other quote is
                // part of the line (a file written without doubling).
                qsizetype j = i + 1;
                while (j < n && trimmed.at(j).isSpace()) ++j;
                if (j >= n || trimmed.at(j) == u',') {
                    i = j;
                    break;
                }
                // Reached by a quote with other text after it: `"say "hi" now"` gives the line
                // `say "hi" now`.
                line += c;
                ++i;
            }
        }
        // A line end inside a quoted line separates lines as well.
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        line.replace(u'\r', u'\n');
        lines += line.split(u'\n');
        if (i < n && trimmed.at(i) == u',') {
            ++i;
            // A comma at the very end stands before one more, empty line.
            if (i >= n) lines << QString();
        }
    }
    return lines;
}

QString JoinTextList(const QStringList& lines) {
    QStringList quoted;
    quoted.reserve(lines.size());
    // The loop copies each line because replace changes it in place. An empty list gives an empty
    // value and one empty line gives `""`, so SplitTextList can tell the two apart.
    for (QString line : lines) quoted << u'"' + line.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return quoted.join(u',');
}

bool StartsWithWord(const QString& text, const QString& word) {
    if (word.isEmpty() || !text.startsWith(word, Qt::CaseInsensitive)) return false;
    // This test also guards the next one, which reads the character just after the word.
    if (text.size() == word.size()) return true;
    // A keyword that ends in a sign ("<-") needs no space after it.
    return !IsNameChar(word.back()) || !IsNameChar(text.at(word.size()));
}

QString StripKeywords(const QString& text, const QString& prefix, const QString& suffix) {
    QString s = text.trimmed();
    const QString p = prefix.trimmed();
    const QString q = suffix.trimmed();
    if (StartsWithWord(s, p)) s = s.mid(p.size()).trimmed();
    if (!q.isEmpty() && s.endsWith(q, Qt::CaseInsensitive)) {
        const qsizetype at = s.size() - q.size();
        // The same boundary rule as at the front, mirrored: the suffix "do" is cut from "x do" but
        // not from "undo", while a suffix that starts with a sign needs no space before it.
        if (at == 0 || !IsNameChar(q.front()) || !IsNameChar(s.at(at - 1)))
            s = s.left(at).trimmed();
    }
    return s;
}

std::optional<CountingHeader> ReadCountingHeader(const QString& text, const QStringList& forWords,
                                                 const QStringList& toWords,
                                                 const QStringList& stepWords) {
    // With German words, "für i := 1 bis 10 Schritt 2" goes through these steps: the variable is
    // "i", the tail "1 bis 10 Schritt 2", "bis" is found at 2, so from is "1"; "Schritt" is then
    // found at 3 in "10 Schritt 2", which gives to "10" and step "2".
    const std::optional<QString> rest = AfterLeadingWord(text.trimmed(), forWords);
    if (!rest) return std::nullopt;
    CountingHeader h;
    const qsizetype nameLength = NameLength(*rest);
    if (nameLength == 0) return std::nullopt;
    h.variable = rest->left(nameLength);
    QString tail = rest->mid(nameLength).trimmed();
    bool assigned = false;
    for (const QString& op : {QStringLiteral(":="), QStringLiteral("<-"), QStringLiteral("\u2190"),
                              QStringLiteral("=")})
        if (tail.startsWith(op)) {
            tail = tail.mid(op.size()).trimmed();
            assigned = true;
            break;
        }
    if (!assigned) return std::nullopt;
    const auto [toAt, toLength] = FindFirstWord(tail, toWords, 0);
    // -1 means the word is missing, 0 that no start value stands before it; both refuse the
    // header.
    if (toAt <= 0) return std::nullopt;
    h.from = tail.left(toAt).trimmed();
    QString upper = tail.mid(toAt + toLength).trimmed();
    const auto [stepAt, stepLength] = FindFirstWord(upper, stepWords, 0);
    if (stepAt >= 0) {
        h.step = upper.mid(stepAt + stepLength).trimmed();
        upper = upper.left(stepAt).trimmed();
        // An empty step tells the caller that none was named, so a step word with nothing after it
        // must refuse the header instead.
        if (h.step.isEmpty()) return std::nullopt;
    }
    h.to = upper;
    if (h.from.isEmpty() || h.to.isEmpty()) return std::nullopt;
    return h;
}

std::optional<EachHeader> ReadEachHeader(const QString& text, const QStringList& eachWords,
                                         const QStringList& inWords) {
    std::optional<QString> rest;
    for (const QString& phrase : eachWords) {
        // A phrase of several words matches with any spaces between them.
        QString s = text.trimmed();
        // A blank phrase has no words and leaves this true, which is why the phrase itself is
        // checked after the loop.
        bool all = true;
        for (const QString& w : phrase.split(u' ', Qt::SkipEmptyParts)) {
            if (!StartsWithWord(s, w)) {
                all = false;
                break;
            }
            s = s.mid(w.size()).trimmed();
        }
        if (all && !phrase.trimmed().isEmpty()) {
            rest = s;
            break;
        }
    }
    if (!rest) return std::nullopt;
    const qsizetype nameLength = NameLength(*rest);
    if (nameLength == 0) return std::nullopt;
    EachHeader h;
    h.variable = rest->left(nameLength);
    const QString tail = rest->mid(nameLength).trimmed();
    const auto [inAt, inLength] = FindFirstWord(tail, inWords, 0);
    // The word has to follow the variable directly: "x in a" is read, "x y in a" is refused.
    if (inAt != 0) return std::nullopt;
    h.list = tail.mid(inLength).trimmed();
    if (h.list.isEmpty()) return std::nullopt;
    return h;
}

QString ReplaceWords(const QString& line, std::span<const std::pair<QString, QString>> table) {
    QString out;
    ForEachPiece(line, [&](const QString& piece, bool quoted) {
        if (quoted) {
            out += piece;
            return;
        }
        qsizetype i = 0;
        while (i < piece.size()) {
            if (!IsNameChar(piece.at(i))) {
                out += piece.at(i++);
                continue;
            }
            // Taking the whole run of name characters keeps "und" inside "Hund" from matching. The
            // replacement is not read again, so a table may even swap two words.
            qsizetype end = i;
            while (end < piece.size() && IsNameChar(piece.at(end))) ++end;
            const QString word = piece.mid(i, end - i);
            QString replaced = word;
            for (const auto& [from, to] : table)
                if (word.compare(from, Qt::CaseInsensitive) == 0) {
                    replaced = to;
                    break;
                }
            out += replaced;
            i = end;
        }
    });
    return out;
}

QString ReplaceOperator(const QString& line, const QString& from, const QString& to) {
    QString out;
    ForEachPiece(line, [&](const QString& piece, bool quoted) {
        // The piece is const, so the replacement works on a copy. Letter case counts here, unlike
        // in ReplaceWords.
        out += quoted ? piece : QString(piece).replace(from, to);
    });
    return out;
}

}  // namespace kp::nsd
