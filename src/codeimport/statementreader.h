#pragma once

#include <functional>

#include "codeimport/expressionreader.h"
#include "core/diagramnode.h"

namespace kp {

/// Reads statements of the source into diagram elements, by the language's table: loops,
/// branches, counting loops, switches, input and output, assignments and calls. Whatever has
/// no counterpart becomes a statement holding its source text, with a warning naming its line.
class StatementReader {
public:
    StatementReader(ImportContext& context, ExpressionReader& expressions)
        : mContext(context), mExpressions(expressions) {}

    /// A block, or a single statement standing for one, appended to `out`.
    void ReadBody(const SyntaxNode& body, NodeList& out, int depth, bool withoutFirst = false);
    void Read(const SyntaxNode& statement, NodeList& out, int depth);

    /// The statements of a routine's body; a declaration whose value is never read is left
    /// out.
    void ReadRoutineBody(const std::vector<SyntaxNode>& body, NodeList& out, int depth);

    /// Notes the kinds of a routine's parameters before its body is read.
    void DeclareParameter(const SyntaxNode& parameter);

    /// Appends an element, its text made to fit the file: replaced characters and split texts
    /// are reported with the line of `at`.
    DiagramNode* Emit(NodeList& out, NodeKind kind, const QString& text, const SyntaxNode& at);
    void Verbatim(NodeList& out, const SyntaxNode& at, const QString& why);

private:
    /// A call or expression of the program's frame that has no element: the output's set-up,
    /// a variable marked as used.
    bool IsScaffolding(const SyntaxNode& expression) const;
    bool IsOverwritten(const std::vector<SyntaxNode>& body, size_t at) const;
    enum class Use { Unused, Sets, Reads };
    /// How the statements first use a variable: reading it, or setting it before any read.
    Use FirstUse(const std::vector<SyntaxNode>& statements, const QString& var,
                 int depth = 0) const;
    static bool EndsOnlyByReturn(const SyntaxNode& loop);
    bool CaseLabels(const SyntaxNode& condition, QString* selector, QStringList* labels);
    bool CaseChain(const SyntaxNode& statement, NodeList& out, int depth);
    /// The variable a loop's body first copies its item to (`x = item;`), when the loop's
    /// `counter` is named nowhere else in the body; an empty text otherwise.
    QString CopiedTo(const SyntaxNode& body, const std::function<bool(const SyntaxNode&)>& isItem,
                     const QString& counter) const;
    void ExpressionStatement(const SyntaxNode& statement, NodeList& out);
    /// A declaration's values as assignments; with `typesOnly`, only the variables' kinds.
    void Declaration(const SyntaxNode& statement, NodeList& out, bool typesOnly = false);
    void Assign(const SyntaxNode& target, const SyntaxNode& op, const SyntaxNode& value,
                const SyntaxNode& at, NodeList& out);
    bool Input(const SyntaxNode& value, const QString& target, const SyntaxNode& at, NodeList& out);
    bool Output(const SyntaxNode& call, NodeList& out);
    bool StreamOutput(const SyntaxNode& expression, NodeList& out);
    /// The pieces of a join of texts that turns values into texts, or nothing.
    QStringList JoinedTexts(const SyntaxNode& value);
    void Printf(const std::vector<SyntaxNode>& args, const SyntaxNode& at, bool lineEnd,
                NodeList& out);
    void If(const SyntaxNode& statement, NodeList& out, int depth);
    void While(const SyntaxNode& statement, NodeList& out, int depth);
    void For(const SyntaxNode& statement, NodeList& out, int depth);
    void PythonFor(const SyntaxNode& statement, NodeList& out, int depth);
    void ForEach(const SyntaxNode& statement, NodeList& out, int depth);
    void Switch(const SyntaxNode& statement, NodeList& out, int depth);
    void Return(const SyntaxNode& statement, NodeList& out);

    /// A counting loop's header from start, bound, comparison and step, or an empty text.
    QString CountingHeader(const QString& var, const Expression& start, const SyntaxNode& bound,
                           const QString& comparison, qint64 step);
    /// The condition of an `if`/`while`, without C's brackets.
    Expression Condition(const SyntaxNode& statement);
    static bool Assigns(const SyntaxNode& node, const QString& var, int depth = 0);
    void RecordType(const QString& name, const SyntaxNode& typeNode, const Expression& value);

    ImportContext& mContext;
    ExpressionReader& mExpressions;
};

}  // namespace kp
