#pragma once

#include <QString>
#include <vector>

#include "codeimport/importcontext.h"

namespace kp {

/// An expression in the diagram language, with how strongly it binds (to place brackets)
/// and its kind.
struct Expression {
    /// From the weakest: 1 `oder`, 2 `und`, 3 `nicht`, 4 comparisons, 5 `+ -`, 6 `* / div mod`,
    /// 7 unary minus, 9 names, literals, calls and anything in brackets.
    enum Level {
        Or = 1,
        And = 2,
        Not = 3,
        Compare = 4,
        Add = 5,
        Multiply = 6,
        Negate = 7,
        Atom = 9
    };

    QString text;
    int level = Atom;
    ValueType type = ValueType::Unknown;
    /// Set when a part had no counterpart and stands as written in the source.
    bool verbatim = false;

    /// What the code made of the diagram's values, which the diagram does by itself.
    enum class Origin {
        Plain,
        Converted,  ///< a value made a text (`str(x)`, `real_text(x)`): `text` is `"" + x`
        Ordering,   ///< `strcmp(a, b)`, `a.compareTo(b)`: compared with 0, it compares a and b
        Equality,   ///< `a.equals(b)`: `text` is `a = b`
    };
    Origin origin = Origin::Plain;
    /// The operands of an ordering or an equality, the value converted (bracketed as needed).
    QString left = {};
    QString right = {};
    int rightLevel = Atom;
};

/// A piece of a text with holes (a format string, an f-string, a template): literal text or
/// an expression.
struct TextPart {
    bool isExpression = false;
    QString literal;
    Expression expression;
};

/// Reads expressions of the source into the diagram language: operators by the language's
/// table, `/` of integers as `div`, lengths as `länge(...)`, texts re-quoted.
class ExpressionReader {
public:
    explicit ExpressionReader(ImportContext& context) : mContext(context) {}

    Expression Read(const SyntaxNode& node, int depth = 0);
    /// The expression bracketed when it binds weaker than `level`.
    Expression ReadAt(const SyntaxNode& node, int level, int depth = 0);
    static QString Bracketed(const Expression& e, int level);

    /// The name a call calls, as written without blanks (`System.out.println`, `print`).
    static QString CalleeOf(const SyntaxNode& call);
    /// The arguments of a call (unwrapped), keyword arguments included.
    static std::vector<SyntaxNode> ArgumentsOf(const SyntaxNode& call);
    /// Whether the node is a string literal (with or without holes).
    bool IsText(const SyntaxNode& node) const;
    /// The pieces of a string literal, escapes decoded.
    std::vector<TextPart> TextParts(const SyntaxNode& node, int depth = 0);
    /// A text as a literal of the diagram language.
    static QString Quote(const QString& text);
    /// The operator node of an expression node (the first anonymous child that is not a bracket).
    static QString OperatorOf(const SyntaxNode& node);
    /// A conversion of a value to a text, and back: an output prints the value itself.
    static Expression AsText(const Expression& value);
    static Expression Unconverted(const Expression& e);

private:
    Expression Verbatim(const SyntaxNode& node, const QString& why);
    Expression Binary(const SyntaxNode& node, int depth);
    Expression Comparison(const SyntaxNode& node, int depth);
    Expression Unary(const SyntaxNode& node, int depth);
    Expression Call(const SyntaxNode& node, int depth);
    Expression Member(const SyntaxNode& node, int depth);
    Expression Subscript(const SyntaxNode& node, int depth);
    Expression List(const SyntaxNode& node, int depth);
    Expression Text(const SyntaxNode& node, int depth);
    Expression Number(const SyntaxNode& node, bool real);
    Expression Cast(const SyntaxNode& node, int depth);
    /// A call of a helper the code export writes (`div(a, b)`, `real_text(x)` ...) as the
    /// diagram's own operation; false when the callee is none.
    bool Helper(const QString& callee, const std::vector<Expression>& values, Expression* out);
    /// The text join `a + b`, conversions the join does by itself left out.
    static Expression Join(Expression a, Expression b);

    ImportContext& mContext;
};

}  // namespace kp
