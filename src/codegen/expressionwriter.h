#pragma once

#include <QSet>
#include <QString>

#include "codegen/codegenerator.h"
#include "codegen/languagehelpers.h"
#include "codegen/lowering.h"

namespace kp::codegen {

/// How a program's names, types, expressions and conditions are written in one language; it
/// notes the helpers they call. The CodeWriter, which walks the elements, builds on it.
class ExpressionWriter {
public:
    ExpressionWriter(const LoweredProgram& p, const CodeRequest& r)
        : p_(p), r_(r), l_(r.language) {}

protected:
    using L = CodeLanguage;
    using Expr = lang::Expr;
    using ExprKind = lang::ExprKind;
    using BinaryOp = lang::BinaryOp;
    using ElementSyntax = lang::ElementSyntax;
    using Statement = lang::Statement;

    // ---- names ---------------------------------------------------------------------------
    QString Name(const QString& name) const;
    QString VarName(const QString& name) const;

    // ---- types ---------------------------------------------------------------------------
    ValueType TypeOf(const Expr& e) const { return p_.TypeOf(*current_, e); }
    QString TypeName(ValueType t) const { return codegen::TypeName(l_, t); }

    // ---- expressions ---------------------------------------------------------------------
    QString Operand(const Expr& parent, const Expr& child, bool right);
    QString TextOf(const Expr& e);
    QString ToText(ValueType t, const QString& s, bool compound);
    QString Expr_(const Expr& e);
    /// `s` without the brackets around all of it, if it has them.
    static QString WithoutBrackets(const QString& s);
    QString Paren(const Expr& e, const QString& s);
    QString Binary(const Expr& e);
    /// The right side of a comparison of a value with itself (`x = x`), which C, C++ and C#
    /// warn of: the same value, converted to its own type, which they do not take for the
    /// same expression.
    QString NotItself(ValueType t, const QString& y) const;
    QString CompareOp(BinaryOp b) const;
    QString Call(const Expr& e);
    /// A condition; a prose one in a skeleton is the stub's call.
    /// Whether a condition is written as code: in a skeleton only a true condition (`Milch?`
    /// reads as a name that never gets a value, and a number is no condition).
    bool IsCondition(const DiagramNode& n, const Expr* e) const;
    QString Condition(const DiagramNode& n, const Expr* e);
    /// A condition without a variable, through a helper the compiler does not look into.
    QString Constant(const QString& condition);

    /// Whether an expression reads a variable (or calls, or indexes).
    static bool HasVariable(const Expr& e);
    QString Equals(const Expr& selector, const QString& sel, const Expr& constant);

    const LoweredProgram& p_;
    const CodeRequest& r_;
    L l_;
    const LoweredRoutine* current_ = nullptr;
    QSet<QString> names_;
    QSet<QString> routineNames_;
    UsedHelpers helpers_;
};

}  // namespace kp::codegen
