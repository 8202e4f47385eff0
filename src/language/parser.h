#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "core/diagramnode.h"
#include "language/syntax.h"

namespace kp::lang {

/// Reads element texts as the diagram language (syntax.h). Keywords are German or English
/// and case-insensitive; names are case-sensitive letters (umlauts and ß included), digits and
/// `_`, not starting with a digit. A text the language does not understand comes back with
/// `error` set (prose, or an unbalanced bracket), never as an exception.
class Parser {
public:
    /// The meaning of an element's text by the element's kind. Statement and subroutine
    /// texts hold statements, one per line (lines are separated by CR LF; `;` also
    /// separates); empty lines are skipped.
    static ElementSyntax ParseElement(NodeKind kind, const QString& text);
    /// The diagram's title: `name` or `name(p1, p2)`.
    static ElementSyntax ParseTitle(const QString& text);
    /// One expression on its own (for tests and importers); null with `error` set when the
    /// text is not one.
    static ExprPtr ParseExpression(const QString& text, SyntaxError* error = nullptr);

    /// Whether a word is one of the language's reserved words in expressions (`und`, `oder`,
    /// `nicht`, `div`, `mod`, `wahr`, `falsch` and their English forms), which no name can be.
    static bool IsReservedWord(const QString& word);
    /// Whether `word` is a name of the language (and not a reserved word).
    static bool IsName(const QString& word);
};

/// The readings of element texts, each made once per kind and text and shared; a changed
/// text is read anew when it is next asked for.
class SyntaxCache {
public:
    std::shared_ptr<const ElementSyntax> Of(const DiagramNode& node);
    std::shared_ptr<const ElementSyntax> Of(NodeKind kind, const QByteArray& text);
    std::shared_ptr<const ElementSyntax> OfTitle(const QByteArray& title);

private:
    QHash<QByteArray, std::shared_ptr<const ElementSyntax>> readings_;
};

}  // namespace kp::lang
