/*
 * Searches code page bytes by decoding them first, so that letter case is compared on Unicode
 * characters, and reports places that hold for the bytes as well. FindAll moves Find along the
 * text, and ReplaceAll joins the pieces between those matches with the encoded replacement.
 */
#include "core/textmatcher.h"

#include "core/codepage1252.h"

namespace kp {

TextMatcher::TextMatcher(const QString& pattern, Options options)
    : pattern_(pattern), options_(options) {}

bool TextMatcher::IsNameCharacter(QChar c) {
    return c.isLetter() || (c >= u'0' && c <= u'9') || c == u'_';
}

// Needs a pattern that is not empty, which Find makes sure of. The pattern "+1" is found in "i+1",
// as "+" belongs to no name.
bool TextMatcher::CutsNoName(const QString& text, qsizetype start) const {
    if (!options_.wholeWords) return true;
    const qsizetype end = start + pattern_.size();
    // Only an end of the pattern that is part of a name can cut one.
    if (IsNameCharacter(pattern_.front()) && start > 0 && IsNameCharacter(text[start - 1]))
        return false;
    if (IsNameCharacter(pattern_.back()) && end < text.size() && IsNameCharacter(text[end]))
        return false;
    return true;
}

std::optional<TextMatch> TextMatcher::Find(QByteArrayView text, qsizetype from) const {
    if (MatchesNothing() || from < 0) return std::nullopt;
    // Every byte is one character of the decoded text, so positions carry over.
    const QString decoded = cp1252::ToUnicode(text);
    const Qt::CaseSensitivity cs = options_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // After a refused place the search moves on by one, since a good match may overlap it: as
    // whole words, "a a" in "ba a a" is refused at 1 and found at 3.
    for (qsizetype at = decoded.indexOf(pattern_, from, cs); at >= 0;
         at = decoded.indexOf(pattern_, at + 1, cs))
        if (CutsNoName(decoded, at)) return TextMatch{at, pattern_.size()};
    return std::nullopt;
}

QList<TextMatch> TextMatcher::FindAll(QByteArrayView text) const {
    QList<TextMatch> out;
    // Going on behind the match finds "aa" in "aaaa" at 0 and 2. An empty pattern ends the loop at
    // once.
    for (std::optional<TextMatch> m = Find(text); m; m = Find(text, m->start + m->length))
        out.append(*m);
    return out;
}

TextReplacement TextMatcher::ReplaceAll(QByteArrayView text, const QString& replacement) const {
    TextReplacement result;
    const QList<TextMatch> matches = FindAll(text);
    result.places = int(matches.size());
    if (matches.isEmpty()) return result;
    if (!cp1252::CanEncode(replacement)) {
        result.outcome = TextReplacement::Outcome::CannotEncode;
        return result;
    }
    const QByteArray bytes = cp1252::FromUnicode(replacement);
    QByteArray out;
    qsizetype done = 0;
    for (const TextMatch& m : matches) {
        // With "+" replaced by "--" in "a+b", this adds "a", then come the dashes, and the "b"
        // follows after the loop.
        out += text.sliced(done, m.start - done);
        out += bytes;
        done = m.start + m.length;
    }
    out += text.sliced(done);
    // Only the finished length counts, so a long text may still be changed by a shorter
    // replacement.
    if (out.size() > kMaxBytes) {
        result.outcome = TextReplacement::Outcome::TooLong;
        return result;
    }
    result.outcome = TextReplacement::Outcome::Replaced;
    result.text = out;
    return result;
}

}  // namespace kp
