#pragma once

#include <QString>

#include "codegen/expressionwriter.h"

namespace kp::codegen {

/// Writes a lowered program as a file of one language: each routine's elements walked once,
/// in order, each element's statements, loops and branches in the language's own form, then
/// the file around them (languagehelpers.h).
class CodeWriter : public ExpressionWriter {
public:
    using ExpressionWriter::ExpressionWriter;

    /// The whole file.
    QString Run();

private:
    // ---- statements ----------------------------------------------------------------------
    void Line(const QString& s);
    QString End() const { return l_ == L::Python ? QString() : QStringLiteral(";"); }
    void Comment(const QString& text);
    /// In a skeleton, the element's text stands as a comment above its code.
    void SkeletonComment(const DiagramNode& n);
    void Open();
    void Close(bool semicolon = true);
    void Block(const NodeList& list);
    void Statements(const DiagramNode& n);
    void Reading(const ElementSyntax& s);
    void Statement_(const Statement& st);
    /// C prints with one format: whole numbers as `%lld`, literal texts in the format itself.
    void CPrint(const Statement& st);
    QString ReadCall(ValueType t);
    void Node(const DiagramNode& n);
    void While(const DiagramNode& n, const ElementSyntax& s);
    void Repeat(const DiagramNode& n, const ElementSyntax& s);
    void If(const DiagramNode& n, const ElementSyntax& s);
    /// Whether a block ends in a `zurück` on every path through it.
    bool AlwaysReturns(const NodeList& list) const;
    void Case(const DiagramNode& n);
    // If-chains: C-like languages close each part with `}` and open the next with `else if`;
    // Pascal ends the statement after the last part.
    void IfHead(bool first, const QString& test);
    void CloseIfPart();
    void EndIf(bool none);
    void Switch(const QString& sel, const std::vector<const DiagramNode*>& branches,
                const DiagramNode* fallback);

    // ---- routines ------------------------------------------------------------------------
    QStringList Declarations(const LoweredRoutine& r);
    QString Signature(const LoweredRoutine& r);
    QStringList Prototypes();
    void RoutineCode(const LoweredRoutine& r);
    /// C and C++ warn of a variable that is set and never read: such a one is used once.
    void Unused(const LoweredRoutine& r);
    static void CollectReads(const ElementSyntax& s, QSet<QString>& read);
    void MainCode(const LoweredRoutine& r);

    QString out_;
    int depth_ = 0;
};

}  // namespace kp::codegen
