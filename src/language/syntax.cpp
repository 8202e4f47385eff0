/*
 * Copies expression trees and writes syntax trees out as bracketed prefix text. The three Describe
 * overloads build on each other: an element describes its statements or expressions, a statement
 * its expressions, and an expression its operands by recursion. Joined and Wrapped give them a
 * common shape, a head followed by parts separated by single spaces. Each overload reads just the
 * members that belong to the kind at hand, so a tree must have those set.
 */
#include "language/syntax.h"

namespace kp::lang {

ExprPtr Expr::Clone() const {
    // Kind and position go in through the constructor and the rest is copied field by field, so a
    // field added to Expr needs a line here too.
    auto e = std::make_unique<Expr>(kind, position);
    e->integer = integer;
    e->real = real;
    e->boolean = boolean;
    e->text = text;
    e->unary = unary;
    e->binary = binary;
    e->builtin = builtin;
    // Operands are cloned in turn, so the copy shares no node with the original. None of them may
    // be null.
    for (const ExprPtr& o : operands) e->operands.push_back(o->Clone());
    return e;
}

namespace {

QString OperatorName(BinaryOp op) {
    switch (op) {
        case BinaryOp::Or:
            return QStringLiteral("or");
        case BinaryOp::And:
            return QStringLiteral("and");
        case BinaryOp::Equal:
            return QStringLiteral("=");
        case BinaryOp::NotEqual:
            return QStringLiteral("<>");
        case BinaryOp::Less:
            return QStringLiteral("<");
        case BinaryOp::LessEqual:
            return QStringLiteral("<=");
        case BinaryOp::Greater:
            return QStringLiteral(">");
        case BinaryOp::GreaterEqual:
            return QStringLiteral(">=");
        case BinaryOp::Add:
            return QStringLiteral("+");
        case BinaryOp::Subtract:
            return QStringLiteral("-");
        case BinaryOp::Multiply:
            return QStringLiteral("*");
        case BinaryOp::Divide:
            return QStringLiteral("/");
        case BinaryOp::Div:
            return QStringLiteral("div");
        case BinaryOp::Mod:
            return QStringLiteral("mod");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new operator lacks its case.
    return QString();
}

QString Joined(const ExprList& list) {
    QStringList parts;
    for (const ExprPtr& e : list) parts << Describe(*e);
    return parts.join(QLatin1Char(' '));
}

QString Wrapped(const QString& head, const QString& rest) {
    // Without a rest the space is dropped too: an empty array gives `(array)`, a return without a
    // value `(return)`.
    return QLatin1Char('(') + head + (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest) +
           QLatin1Char(')');
}

}  // namespace

QString Describe(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Integer:
            return QString::number(e.integer);
        case ExprKind::Real:
            // 17 significant digits are enough to tell any two doubles apart, so 0.1 appears as
            // `0.10000000000000001r`. The `r` keeps the real 2 (`2r`) distinct from the integer
            // `2`.
            return QString::number(e.real, 'g', 17) + QStringLiteral("r");
        case ExprKind::Boolean:
            return e.boolean ? QStringLiteral("true") : QStringLiteral("false");
        case ExprKind::Text:
            return QLatin1Char('"') + e.text + QLatin1Char('"');
        case ExprKind::Name:
            return e.text;
        case ExprKind::Array:
            return Wrapped(QStringLiteral("array"), Joined(e.operands));
        case ExprKind::Unary:
            return Wrapped(e.unary == UnaryOp::Not ? QStringLiteral("not") : QStringLiteral("neg"),
                           Joined(e.operands));
        case ExprKind::Binary:
            return Wrapped(OperatorName(e.binary), Joined(e.operands));
        case ExprKind::Call:
            // The `!` marks a built-in function: `abs(x)` becomes `(call abs! x)`, while a routine
            // f gives `(call f x)`.
            return Wrapped(QStringLiteral("call ") + e.text +
                               (e.builtin != Builtin::None ? QStringLiteral("!") : QString()),
                           Joined(e.operands));
        // The array comes first, then the index: `a[i + 1]` becomes `(index a (+ i 1))`.
        case ExprKind::Index:
            return Wrapped(QStringLiteral("index"), Joined(e.operands));
    }
    return QString();
}

QString Describe(const Statement& s) {
    switch (s.kind) {
        case StatementKind::Assign:
            return Wrapped(QStringLiteral(":="),
                           Describe(*s.target) + QLatin1Char(' ') + Describe(*s.value));
        case StatementKind::Input:
            // The prompt, if there is one, stands before the targets in its quotes: `(input "n?"
            // n)`.
            return Wrapped(
                QStringLiteral("input"),
                (s.prompt ? Describe(*s.prompt) + QLatin1Char(' ') : QString()) + Joined(s.values));
        case StatementKind::Output:
            return Wrapped(QStringLiteral("output"), Joined(s.values));
        case StatementKind::Return:
            return Wrapped(QStringLiteral("return"), s.value ? Describe(*s.value) : QString());
        case StatementKind::Call:
            // The expression already writes itself as `(call ...)`, so no second pair of brackets
            // is added.
            return Describe(*s.value);
    }
    return QString();
}

QString Describe(const ElementSyntax& s) {
    // Tested first because after an error no other member holds a meaning, and the cases below
    // would dereference null expressions. Line and column stay counted from 0, as in `prose@0:4`.
    if (s.error)
        return (s.error->kind == SyntaxErrorKind::Prose ? QStringLiteral("prose@")
                                                        : QStringLiteral("bracket@")) +
               QString::number(s.error->position.line) + QLatin1Char(':') +
               QString::number(s.error->position.column);
    // Comes before the switch, since a title's meaning is in `routine` whatever `kind` says.
    // Without parameters the bare name is written, with them `(f a b)`.
    if (s.isTitle) {
        return s.routine.parameters.isEmpty()
                   ? s.routine.name
                   : Wrapped(s.routine.name, s.routine.parameters.join(QLatin1Char(' ')));
    }
    switch (s.kind) {
        case NodeKind::Statement:
        case NodeKind::Subroutine: {
            QStringList parts;
            for (const Statement& st : s.statements) parts << Describe(st);
            return parts.join(QLatin1Char(' '));
        }
        case NodeKind::WhileLoop:
            switch (s.loop.kind) {
                case LoopHeader::Kind::While:
                    return Wrapped(QStringLiteral("while"), Describe(*s.loop.condition));
                case LoopHeader::Kind::Counting:
                    // The step is written even when it is the default: counting i from 1 to 10
                    // gives `(for i 1 10 step 1)`.
                    return Wrapped(QStringLiteral("for"),
                                   s.loop.variable + QLatin1Char(' ') + Describe(*s.loop.from) +
                                       QLatin1Char(' ') + Describe(*s.loop.to) +
                                       QStringLiteral(" step ") + QString::number(s.loop.step));
                case LoopHeader::Kind::ForEach:
                    return Wrapped(QStringLiteral("foreach"), s.loop.variable + QLatin1Char(' ') +
                                                                  Describe(*s.loop.collection));
            }
            break;
        case NodeKind::RepeatLoop:
            // The head keeps the sense of the test: `until` ends the loop when the condition
            // holds, `while` repeats it. The latter looks the same as a while loop's header.
            return Wrapped(
                s.repeat.endsWhenTrue ? QStringLiteral("until") : QStringLiteral("while"),
                Describe(*s.repeat.condition));
        case NodeKind::TwoWayBranch:
            return Wrapped(QStringLiteral("if"), Describe(*s.condition));
        case NodeKind::MultiWayBranch:
            return Wrapped(QStringLiteral("case"), Describe(*s.condition));
        case NodeKind::CaseBranch:
            return s.labels.isDefault
                       ? QStringLiteral("(default)")
                       : Wrapped(QStringLiteral("labels"), Joined(s.labels.constants));
    }
    // Element kinds without a case above give an empty string.
    return QString();
}

}  // namespace kp::lang
