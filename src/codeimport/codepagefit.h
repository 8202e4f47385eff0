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

    /// The lines (already encodable) as statement texts of at most 255 bytes each, lines
    /// joined by CR LF: as many whole lines per text as fit; a longer line is split after an
    /// operator, a comma or a space outside quotes where it can be, else at the limit.
    static QList<QByteArray> SplitStatements(const QStringList& lines);

    /// The text (already encodable) as bytes, cut at the limit; `cut` tells whether it was.
    static QByteArray Cut(const QString& text, bool& cut);
};

}  // namespace kp
