#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include "codeimport/sourcelanguage.h"

namespace kp {

/// What a statement node of a grammar is, for the import.
enum class StatementKind {
    Skip,         ///< scaffolding left out (imports, includes, `pass`, empty statements)
    Block,        ///< a braced or indented block: its statements in turn
    Expression,   ///< an expression as a statement: assignment, call, output, input ...
    Declaration,  ///< a declaration of variables, with or without a value
    If,
    While,
    DoWhile,
    For,      ///< C's three-part `for`, or Python's `for x in ...`
    ForEach,  ///< `for (T x : a)`, `foreach`, `for (x of a)`
    Switch,   ///< `switch` or Python's `match`
    Return,
    Break,
    Continue,
};

/// What an expression node of a grammar is.
enum class ExpressionKind {
    Binary,      ///< fields left, operator, right
    Comparison,  ///< Python's chain `a < b <= c`
    Unary,       ///< an operator token and one operand
    Parenthesized,
    Call,
    Name,
    Integer,
    Real,
    String,
    Character,
    True,
    False,
    Subscript,
    Member,      ///< `a.b`, `a::b`
    List,        ///< an array or list literal
    Assignment,  ///< `a = b`, `a += b` as an expression
    Update,      ///< `i++`, `--i`
    Wrapper,     ///< a node around one expression (C#'s argument, C++'s condition clause)
    Cast,        ///< `(double) x`: fields type and value
    Compound,    ///< C's `(T[]){...}`: its value
};

/// One table per language: the node types of its grammar mapped to what the import makes of
/// them, and the spelling of its operators in the diagram language. The walker is the same
/// for every language; where a language's I/O or scaffolding needs more than a table, the
/// walker asks for `language`.
struct LanguageTable {
    SourceLanguage language;
    QHash<QByteArray, StatementKind> statements;
    QHash<QByteArray, ExpressionKind> expressions;
    /// Source operator → diagram operator; an operator missing here is kept as written, with a
    /// warning.
    QHash<QString, QString> operators;
    /// Whether `/` of two integers truncates (then it becomes `div`).
    bool integerDivision = false;
    /// Node types that hold a routine.
    QByteArray routineType;
    /// Calls of the program's frame that are no element (the encoding of the streams).
    QSet<QString> scaffolding = {};
};

const LanguageTable& TableOf(SourceLanguage language);

}  // namespace kp
