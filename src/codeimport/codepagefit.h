#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kp {

/// Makes imported texts fit what a diagram holds: code page 1252 bytes, at most 255 of them per
/// text. Nothing is changed silently: every replacement and every split or cut is returned for
/// the importer's report.
class CodePageFit {
public:
    static constexpr int MaxBytes = 255;

    /// `text` with each character the code page cannot hold replaced by its ASCII form ("<-"
    /// for an arrow to the left, "<=" for less or equal, ...) or by "?". Each replacement not yet
    /// in `replacements` is added as "»c« durch »r«".
    static QString Encodable(const QString& text, QStringList& replacements);

    /// Where a line longer than the limit is cut: after the last of `breaks` within the limit
    /// that lies outside quotes (when `quotes`) and behind `least` characters; at the limit
    /// where there is none.
    struct CutRule {
        const char* breaks;
        bool quotes;
        int least;
    };
    /// A diagram file's texts: after a space, comma, semicolon or operator outside quotes.
    static constexpr CutRule kFileTexts{" ,;+-*/&|", true, 2};
    /// Code read in: after a space, comma, semicolon, bracket or arithmetic operator in the
    /// second half of the limit.
    static constexpr CutRule kCodeTexts{" ,+-*/(;", false, MaxBytes / 2 + 1};

    /// The lines (already encodable) as statement texts of at most 255 bytes each, lines
    /// joined by CR LF: as many whole lines per text as fit; a longer line is cut by the rule.
    static QList<QByteArray> SplitStatements(const QStringList& lines,
                                             const CutRule& rule = kFileTexts);

    /// The text (already encodable) as bytes, cut at the limit; `cut` tells whether it was.
    static QByteArray Cut(const QString& text, bool& cut);
};

}  // namespace kp
