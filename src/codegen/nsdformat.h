#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace kp::nsd {

/// What the writer and the reader of `.nsd` files share: the element and block names, the
/// keyword attributes of the root and how a text attribute holds its lines.
///
/// An `.nsd` file is XML: a `root` element (the diagram; its `text` is the title) whose
/// `children` block holds the elements. Each element carries its text in the attribute `text`
/// and its blocks as child elements (`qTrue`/`qFalse`, `qCase`, `qFor`, `qWhile`, `qRepeat`,
/// `qForever`, `qPara` with `qTerminal`s, `qTry`/`qCatch`/`qFinally`). The root's attributes
/// name the keywords the texts use (`preWhile="while"`, `input="INPUT"`, ...).

/// The keywords a file declares, each a root attribute of the same name.
struct Keywords {
    QString preAlt, postAlt;
    QString preCase, postCase;
    QString preFor, postFor, stepFor;
    QString preForIn, postForIn;
    QString preWhile, postWhile;
    QString preRepeat, postRepeat;
    QString preLeave, preReturn, preExit;
    QString input, output;

    /// What a file that declares none means.
    static Keywords Defaults();
};

struct KeywordAttribute {
    const char16_t* name;
    QString Keywords::*member;
};

/// Every keyword attribute, in the order the writer puts them.
std::span<const KeywordAttribute> KeywordAttributes();

/// The lines of a text attribute. A text is a list of double-quoted lines separated by commas
/// (`"x <- 1","y <- 2"`), a quote inside a line doubled; a value that does not start with a
/// quote is one plain text whose line ends separate its lines. An empty value has no lines.
QStringList SplitTextList(const QString& value);
/// The attribute value for lines (every line quoted).
QString JoinTextList(const QStringList& lines);

/// Whether `text` starts with `word` (letter case ignored) followed by a space, the end or a
/// character that cannot continue a name. An empty word never matches.
bool StartsWithWord(const QString& text, const QString& word);
/// `text` without a leading `prefix` word and a trailing `suffix` word (each when present and
/// not empty), trimmed.
QString StripKeywords(const QString& text, const QString& prefix, const QString& suffix);

/// A counting loop's parts.
struct CountingHeader {
    QString variable;
    QString from;
    QString to;
    /// Empty when the text names no step.
    QString step;
};

/// A loop over the elements of an array.
struct EachHeader {
    QString variable;
    QString list;
};

/// Reads `FOR var ASSIGN from TO to [STEP step]`, each capital word being one of the words
/// given (any letter case), the assignment `:=`, `<-`, `←` or `=`. The words `to` and `step`
/// are found outside quotes and brackets.
std::optional<CountingHeader> ReadCountingHeader(const QString& text, const QStringList& forWords,
                                                 const QStringList& toWords,
                                                 const QStringList& stepWords);
/// Reads `EACH var IN list`, EACH being one of `eachWords` (a phrase of one or more words).
std::optional<EachHeader> ReadEachHeader(const QString& text, const QStringList& eachWords,
                                         const QStringList& inWords);

/// Calls `f(piece, quoted)` for the pieces of `line`: the quoted texts ("..." and '...') as one
/// piece each, the rest between them as others.
template <typename F>
void ForEachPiece(const QString& line, F&& f) {
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == u'"' || c == u'\'') {
            if (i > start) f(line.mid(start, i - start), false);
            qsizetype end = line.indexOf(c, i + 1);
            end = end < 0 ? line.size() : end + 1;
            f(line.mid(i, end - i), true);
            i = start = end;
        } else {
            ++i;
        }
    }
    if (start < line.size()) f(line.mid(start), false);
}

/// `line` with each of the words (whole names, any letter case) replaced as `table` says,
/// outside quotes; `table` pairs a word with its replacement.
QString ReplaceWords(const QString& line, std::span<const std::pair<QString, QString>> table);
/// `line` with each occurrence of `from` outside quotes replaced by `to`.
QString ReplaceOperator(const QString& line, const QString& from, const QString& to);

}  // namespace kp::nsd
