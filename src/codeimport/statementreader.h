#pragma once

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
    void ReadBody(const SyntaxNode& body, NodeList& out, int depth);
    void Read(const SyntaxNode& statement, NodeList& out, int depth);

    /// Notes the kinds of a routine's parameters before its body is read.
    void DeclareParameter(const SyntaxNode& parameter);

    /// Appends an element, its text made to fit the file: replaced characters and split texts
    /// are reported with the line of `at`.
    DiagramNode* Emit(NodeList& out, NodeKind kind, const QString& text, const SyntaxNode& at);
    void Verbatim(NodeList& out, const SyntaxNode& at, const QString& why);

private:
    void ExpressionStatement(const SyntaxNode& statement, NodeList& out);
    void Declaration(const SyntaxNode& statement, NodeList& out);
    void Assign(const SyntaxNode& target, const SyntaxNode& op, const SyntaxNode& value,
                const SyntaxNode& at, NodeList& out);
    bool Input(const SyntaxNode& value, const QString& target, const SyntaxNode& at, NodeList& out);
    bool Output(const SyntaxNode& call, NodeList& out);
    bool StreamOutput(const SyntaxNode& expression, NodeList& out);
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
