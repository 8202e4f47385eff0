/*
 * Colours source text in a document, one line at a time, by regular expressions that depend on the
 * language. SetLanguage builds an ordered list of rules for keywords and numbers, plus one
 * separate pattern for comments and string literals, and then has the whole document coloured
 * again. highlightBlock applies the list first and the separate pattern last, so comments and
 * strings win over whatever was found inside them. No state passes from one line to the next.
 */
#include "shell/codehighlighter.h"

#include <QColor>
#include <QStringList>

namespace kp {

using codegen::CodeLanguage;

namespace {

// Words are matched exactly as spelled here, case included. A language without a case of its own
// in the first switch gets the shared C-family list, which the second switch may extend.
QStringList Keywords(CodeLanguage l) {
    switch (l) {
        case CodeLanguage::Python:
            return {QStringLiteral("def"),    QStringLiteral("return"), QStringLiteral("if"),
                    QStringLiteral("elif"),   QStringLiteral("else"),   QStringLiteral("while"),
                    QStringLiteral("for"),    QStringLiteral("in"),     QStringLiteral("break"),
                    QStringLiteral("pass"),   QStringLiteral("and"),    QStringLiteral("or"),
                    QStringLiteral("not"),    QStringLiteral("True"),   QStringLiteral("False"),
                    QStringLiteral("import"), QStringLiteral("from"),   QStringLiteral("match"),
                    QStringLiteral("case"),   QStringLiteral("None"),   QStringLiteral("global")};
        case CodeLanguage::Pascal:
            return {
                QStringLiteral("program"), QStringLiteral("var"),      QStringLiteral("begin"),
                QStringLiteral("end"),     QStringLiteral("if"),       QStringLiteral("then"),
                QStringLiteral("else"),    QStringLiteral("while"),    QStringLiteral("do"),
                QStringLiteral("for"),     QStringLiteral("to"),       QStringLiteral("downto"),
                QStringLiteral("repeat"),  QStringLiteral("until"),    QStringLiteral("case"),
                QStringLiteral("of"),      QStringLiteral("function"), QStringLiteral("procedure"),
                QStringLiteral("and"),     QStringLiteral("or"),       QStringLiteral("not"),
                QStringLiteral("div"),     QStringLiteral("mod"),      QStringLiteral("true"),
                QStringLiteral("false"),   QStringLiteral("uses"),     QStringLiteral("array"),
                QStringLiteral("integer"), QStringLiteral("real"),     QStringLiteral("boolean"),
                QStringLiteral("string"),  QStringLiteral("const"),    QStringLiteral("type"),
                QStringLiteral("exit")};
        case CodeLanguage::Latex:
            // LaTeX commands are found by their backslash instead, in SetLanguage.
            return {};
        default:
            break;
    }
    // The languages of the C family share most of their words.
    QStringList words{
        QStringLiteral("if"),     QStringLiteral("else"),    QStringLiteral("while"),
        QStringLiteral("do"),     QStringLiteral("for"),     QStringLiteral("return"),
        QStringLiteral("switch"), QStringLiteral("case"),    QStringLiteral("default"),
        QStringLiteral("break"),  QStringLiteral("true"),    QStringLiteral("false"),
        QStringLiteral("static"), QStringLiteral("const"),   QStringLiteral("void"),
        QStringLiteral("int"),    QStringLiteral("long"),    QStringLiteral("double"),
        QStringLiteral("char"),   QStringLiteral("bool"),    QStringLiteral("new"),
        QStringLiteral("return"), QStringLiteral("continue")};
    switch (l) {
        case CodeLanguage::C:
            // The hash is part of the listed word, because the keyword pattern rejects a word that
            // directly follows one.
            words << QStringLiteral("#include") << QStringLiteral("struct")
                  << QStringLiteral("typedef") << QStringLiteral("sizeof")
                  << QStringLiteral("unsigned");
            break;
        case CodeLanguage::Cpp:
            words << QStringLiteral("#include") << QStringLiteral("std") << QStringLiteral("auto")
                  << QStringLiteral("namespace") << QStringLiteral("using")
                  << QStringLiteral("struct") << QStringLiteral("template");
            break;
        case CodeLanguage::Java:
            words << QStringLiteral("public") << QStringLiteral("private")
                  << QStringLiteral("class") << QStringLiteral("import") << QStringLiteral("final")
                  << QStringLiteral("boolean") << QStringLiteral("String")
                  << QStringLiteral("throws");
            break;
        case CodeLanguage::CSharp:
            words << QStringLiteral("using") << QStringLiteral("public")
                  << QStringLiteral("private") << QStringLiteral("class")
                  << QStringLiteral("string") << QStringLiteral("var")
                  << QStringLiteral("namespace");
            break;
        case CodeLanguage::JavaScript:
            words << QStringLiteral("function") << QStringLiteral("let") << QStringLiteral("const")
                  << QStringLiteral("var") << QStringLiteral("require") << QStringLiteral("of");
            break;
        default:
            break;
    }
    return words;
}

}  // namespace

CodeHighlighter::CodeHighlighter(QTextDocument* document, CodeLanguage language)
    : QSyntaxHighlighter(document) {
    // Builds the rules and colours any text already in the document, so a new highlighter needs no
    // further call.
    SetLanguage(language);
}

QTextCharFormat CodeHighlighter::KeywordFormat() {
    QTextCharFormat f;
    f.setForeground(QColor(0x00, 0x00, 0x99));
    f.setFontWeight(QFont::Bold);
    return f;
}

QTextCharFormat CodeHighlighter::TextFormat() {
    QTextCharFormat f;
    f.setForeground(QColor(0x99, 0x33, 0x00));
    return f;
}

QTextCharFormat CodeHighlighter::NumberFormat() {
    QTextCharFormat f;
    f.setForeground(QColor(0x00, 0x77, 0x77));
    return f;
}

QTextCharFormat CodeHighlighter::CommentFormat() {
    QTextCharFormat f;
    f.setForeground(QColor(0x55, 0x77, 0x55));
    f.setFontItalic(true);
    return f;
}

// Can be called again at any time to switch languages: both the rule list and the comment pattern
// are replaced in full.
void CodeHighlighter::SetLanguage(CodeLanguage language) {
    rules_.clear();
    const QStringList words = Keywords(language);
    // An empty list must not become a pattern: its empty alternation would match zero characters
    // at many positions.
    if (!words.isEmpty()) {
        QStringList escaped;
        // Escaping keeps characters with a meaning in patterns literal.
        for (const QString& w : words) escaped << QRegularExpression::escape(w);
        // The checks on both sides allow whole words only, so `if` is not found in `elif` or in
        // `#if`. They also make the order of the words irrelevant: in `double` the alternative
        // `do` matches first, fails because a letter follows, and the search goes on to `double`
        // itself.
        rules_.push_back(
            {QRegularExpression(QStringLiteral("(?<![\\w#])(") + escaped.join(QLatin1Char('|')) +
                                QStringLiteral(")(?!\\w)")),
             KeywordFormat()});
    }
    if (language == CodeLanguage::Latex) {
        rules_.push_back({QRegularExpression(QStringLiteral("\\\\[A-Za-z]+")), KeywordFormat()});
        // A percent sign after a backslash is a printed character, so `50\% of` starts no comment.
        // LaTeX gets no number rule and no string literals.
        commentOrText_ = QRegularExpression(QStringLiteral("(?<!\\\\)%.*$"));
    } else {
        // The check in front skips digits inside names: in `x12` the 1 follows a letter and the 2
        // follows a digit, so neither starts a number. `1.5e-3` is taken as one match.
        rules_.push_back(
            {QRegularExpression(QStringLiteral("(?<![\\w.])\\d+(\\.\\d+)?([eE][-+]?\\d+)?")),
             NumberFormat()});
        // The block forms stop at the first closing mark, so code between two comments on one line
        // keeps its own colours.
        const QString comment = language == CodeLanguage::Python ? QStringLiteral("#.*$")
                                : language == CodeLanguage::Pascal
                                    ? QStringLiteral("//.*$|\\{[^}]*\\}")
                                    : QStringLiteral("//.*$|/\\*.*?\\*/");
        // Pascal writes a quote inside a literal by doubling it, so `'it''s'` is one match. In the
        // other languages a backslash takes the next character with it, so `"a\"b"` does not end
        // at the middle quote.
        const QString text = language == CodeLanguage::Pascal
                                 ? QStringLiteral("'(?:[^']|'')*'")
                                 : QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'");
        // Both kinds share one pattern because the search runs from left to right and whichever
        // starts first swallows the other. In `"a // b"` the slashes stay text, and in `// don't`
        // the apostrophe opens no literal. Two separate passes would get one of these wrong.
        commentOrText_ = QRegularExpression(comment + QLatin1Char('|') + text);
    }
    // Must come last, since it runs highlightBlock with the rules just built.
    rehighlight();
}

void CodeHighlighter::highlightBlock(const QString& text) {
    // Later formats replace earlier ones. In `x = 10 // if 5` this loop colours 10, `if` and 5;
    // the pass below then repaints everything from the slashes on, and the keyword loses its bold
    // as well.
    for (const Rule& rule : rules_) {
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), rule.format);
        }
    }
    auto it = commentOrText_.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Every alternative of the pattern takes at least one character, so there is a first one.
        // Only literals start with a quote; comments start with a hash, percent sign, slash or
        // brace.
        const QChar first = m.captured().front();
        const bool isText = first == QLatin1Char('"') || first == QLatin1Char('\'');
        setFormat(int(m.capturedStart()), int(m.capturedLength()),
                  isText ? TextFormat() : CommentFormat());
    }
}

}  // namespace kp
