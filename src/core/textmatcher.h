#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace kp {

/// A place in a text: `length` bytes from `start`.
struct TextMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextMatch&) const = default;
};

/// What replacing in one text came to.
struct TextReplacement {
    enum class Outcome {
        None,         ///< the text holds no match
        Replaced,     ///< `text` holds the new text
        TooLong,      ///< the new text would be longer than a text may be; nothing replaced
        CannotEncode  ///< the replacement holds a character the code page lacks; nothing replaced
    };
    Outcome outcome = Outcome::None;
    /// The places found (replaced, or skipped for the outcome's reason).
    int places = 0;
    QByteArray text;
};

/// Finds a pattern in element texts (code page 1252 bytes, lines separated by CR LF) and
/// replaces it. Letter case counts or not; with whole words, a match never cuts a name: the
/// letters (umlauts and ß among them), digits and underscores of a name either all belong
/// to it or none does, so `i` is found in "i := i + 1" and not in "min".
class TextMatcher {
public:
    /// An element text holds at most this many bytes.
    static constexpr qsizetype kMaxBytes = 255;

    struct Options {
        bool matchCase = false;
        bool wholeWords = false;
    };

    TextMatcher(const QString& pattern, Options options);

    /// An empty pattern matches nothing.
    bool MatchesNothing() const { return pattern_.isEmpty(); }

    /// The first match that starts at `from` or later.
    std::optional<TextMatch> Find(QByteArrayView text, qsizetype from = 0) const;
    /// Every match, first to last, none overlapping the one before.
    QList<TextMatch> FindAll(QByteArrayView text) const;
    /// Every match replaced by `replacement`, or nothing at all when the new text would be
    /// longer than kMaxBytes or the replacement holds a character the code page lacks.
    TextReplacement ReplaceAll(QByteArrayView text, const QString& replacement) const;

    /// Whether a character belongs to a name: a letter, a digit or the underscore.
    static bool IsNameCharacter(QChar c);

private:
    bool CutsNoName(const QString& text, qsizetype start) const;

    QString pattern_;
    Options options_;
};

}  // namespace kp
