#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/diagramnode.h"

/// The syntax tree of the diagram language: what an element's text means once it is read.
/// The parser (parser.h) makes these trees; the check, the interpreter and the code generators
/// walk them and never read texts themselves.
///
/// Positions are counted from 0: `line` is the line of the element's text (lines are
/// separated by CR LF), `column` the character in that line. Messages show them from 1.
namespace kp::lang {

struct TextPosition {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// ---------------------------------------------------------------------------------------------
// Expressions

enum class ExprKind : quint8 {
    Integer,  ///< `integer`
    Real,     ///< `real`
    Boolean,  ///< `boolean`
    Text,     ///< `text` (the characters between the quotes)
    Name,     ///< a variable: `name`
    Array,    ///< `{a, b}` or `[a, b]`: the elements in `operands`
    Unary,    ///< `unary` applied to `operands[0]`
    Binary,   ///< `operands[0]` `binary` `operands[1]`
    Call,     ///< `name(operands...)`; `builtin` tells a built-in function from a routine
    Index,    ///< `operands[0][operands[1]]`
};

enum class UnaryOp : quint8 { Negate, Not };

/// The binary operators, from the weakest binding: `oder`; `und`; the comparisons; `+`, `-`;
/// `*`, `/`, `div`, `mod`.
enum class BinaryOp : quint8 {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Add,
    Subtract,
    Multiply,
    Divide,  ///< `/`: always a real
    Div,     ///< `div`: truncates toward zero
    Mod,     ///< `mod`, `%`: the sign of the dividend
};

/// The functions the language has without a routine: `länge`/`length`, `abs`,
/// `sqrt`/`wurzel` (names case-insensitive).
enum class Builtin : quint8 { None, Length, Abs, Sqrt };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

struct Expr {
    explicit Expr(ExprKind k, TextPosition p = {}) : kind(k), position(p) {}

    ExprKind kind;
    /// Where the expression starts in the text (for an operator: its left operand).
    TextPosition position;
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;
    /// The text of a text literal, the name of a variable or of a called routine.
    QString text;
    UnaryOp unary = UnaryOp::Negate;
    BinaryOp binary = BinaryOp::Add;
    Builtin builtin = Builtin::None;
    ExprList operands;

    ExprPtr Clone() const;
};

// ---------------------------------------------------------------------------------------------
// Statements (the lines of a statement or subroutine element)

enum class StatementKind : quint8 {
    Assign,  ///< `target := value`, `target <- value`; target a Name or an Index expression
    Input,   ///< `Eingabe ["prompt",] target, ...`: one line read for each of `targets`
    Output,  ///< `Ausgabe values...`: the values without a separator, then a line end
    Return,  ///< `zurück [value]`: ends the routine (value may be null)
    Call,    ///< `f(a, b)`: `value` is the Call expression
};

struct Statement {
    StatementKind kind = StatementKind::Call;
    TextPosition position;
    ExprPtr target;   ///< Assign
    ExprPtr value;    ///< Assign, Return (or null), Call
    ExprPtr prompt;   ///< Input: the prompt text, or null
    ExprList values;  ///< Output: the values; Input: the targets
};

// ---------------------------------------------------------------------------------------------
// The reading of each element kind's text

/// The text of a while loop: a condition (`solange c`, `while c`, or bare), a counting loop
/// (`für i := a bis b [Schritt s]`) or a loop over an array (`für jedes x in a`).
struct LoopHeader {
    enum class Kind : quint8 { While, Counting, ForEach };
    Kind kind = Kind::While;
    ExprPtr condition;  ///< While
    QString variable;   ///< Counting, ForEach
    TextPosition variablePosition;
    ExprPtr from;        ///< Counting: the first value
    ExprPtr to;          ///< Counting: the last value (inclusive)
    qint64 step = 1;     ///< Counting: a non-zero integer constant
    ExprPtr collection;  ///< ForEach: the array (or text) run over
};

/// The text of a repeat loop: `bis c` / `until c` (or bare) ends the loop when c holds;
/// `solange c` / `while c` repeats it while c holds.
struct RepeatTest {
    bool endsWhenTrue = true;
    ExprPtr condition;
};

/// The text of a case branch: constants separated by commas, or the default branch
/// (`sonst`, `andernfalls`, `default`, `else`).
struct CaseLabels {
    bool isDefault = false;
    ExprList constants;  ///< literals only (Integer, Real, Boolean, Text; a negated number is
                         ///< folded into its literal)
};

/// The diagram's title: `name` or `name(p1, p2)`.
struct RoutineHeader {
    QString name;
    QStringList parameters;
    std::vector<TextPosition> parameterPositions;
};

/// Why a text was not understood.
enum class SyntaxErrorKind : quint8 {
    Prose,              ///< the language does not understand the text
    UnbalancedBracket,  ///< a bracket without its partner, or a text without its closing quote
};

struct SyntaxError {
    SyntaxErrorKind kind = SyntaxErrorKind::Prose;
    TextPosition position;
    /// German, for the user: what is wrong at `position`.
    QString message;
};

/// What the text of one element (or the title) means. Which member holds the meaning
/// follows `kind`; none does when `error` is set.
struct ElementSyntax {
    /// What the text was read as: the element's kind; the title is read by ParseTitle.
    NodeKind kind = NodeKind::Statement;
    bool isTitle = false;
    std::optional<SyntaxError> error;

    std::vector<Statement> statements;  ///< Statement, Subroutine (a subroutine: one call)
    LoopHeader loop;                    ///< WhileLoop
    RepeatTest repeat;                  ///< RepeatLoop
    ExprPtr condition;                  ///< TwoWayBranch (the condition), MultiWayBranch
                                        ///< (the selector)
    CaseLabels labels;                  ///< CaseBranch
    RoutineHeader routine;              ///< the title

    bool IsProse() const { return error && error->kind == SyntaxErrorKind::Prose; }
};

/// The tree written out in a compact, stable form for tests and messages, e.g.
/// `(+ a (* 2 b))`, `(:= x 1)`, `(for i 1 10 step 2)`.
QString Describe(const Expr& e);
QString Describe(const Statement& s);
QString Describe(const ElementSyntax& s);

}  // namespace kp::lang
