#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

#include "codegen/codelanguage.h"

namespace kp {

/// Colours a generated program: the language's keywords, texts, numbers and comments (in
/// LaTeX its commands and comments).
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    CodeHighlighter(QTextDocument* document, codegen::CodeLanguage language);
    void SetLanguage(codegen::CodeLanguage language);

    /// The format a word, text, number or comment is shown in.
    static QTextCharFormat KeywordFormat();
    static QTextCharFormat TextFormat();
    static QTextCharFormat NumberFormat();
    static QTextCharFormat CommentFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    std::vector<Rule> rules_;
    /// Comments and texts, found from left to right so that neither is read inside the other.
    QRegularExpression commentOrText_;
};

}  // namespace kp
