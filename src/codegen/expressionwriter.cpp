#include "codegen/expressionwriter.h"

#include "codegen/arraytext.h"

namespace kp::codegen {

using namespace kp::lang;
using L = CodeLanguage;

namespace {

/// Binding strength of an operator in a language (higher binds tighter).
int Strength(L l, const Expr& e) {
    if (e.kind == ExprKind::Unary) return l == L::Python && e.unary == UnaryOp::Not ? 3 : 8;
    if (e.kind != ExprKind::Binary) return 10;
    if (l == L::Pascal) {
        switch (e.binary) {
            case BinaryOp::Or:
            case BinaryOp::Add:
            case BinaryOp::Subtract:
                return 5;
            case BinaryOp::And:
            case BinaryOp::Multiply:
            case BinaryOp::Divide:
            case BinaryOp::Div:
            case BinaryOp::Mod:
                return 6;
            default:
                return 4;
        }
    }
    switch (e.binary) {
        case BinaryOp::Or:
            return 1;
        case BinaryOp::And:
            return 2;
        case BinaryOp::Add:
        case BinaryOp::Subtract:
            return 5;
        case BinaryOp::Multiply:
        case BinaryOp::Divide:
        case BinaryOp::Div:
        case BinaryOp::Mod:
            return 6;
        default:
            return 4;
    }
}

bool IsComparison(const Expr& e) {
    return e.kind == ExprKind::Binary && e.binary >= BinaryOp::Equal &&
           e.binary <= BinaryOp::GreaterEqual;
}

}  // namespace

QString ExpressionWriter::Name(const QString& name) const {
    QString n = l_ == L::Pascal ? Transliterated(name) : name;
    const QString key = l_ == L::Pascal ? n.toLower() : n;
    if (names_.contains(key) || HelperNames().contains(key)) n += QLatin1Char('_');
    return n;
}

QString ExpressionWriter::VarName(const QString& name) const {
    QString n = Name(name);
    // A variable does not hide a routine of the same name.
    if (routineNames_.contains(name) && !current_->parameters.contains(name) &&
        current_->name != name)
        n += QStringLiteral("_v");
    return n;
}

QString ExpressionWriter::Operand(const Expr& parent, const Expr& child, bool right) {
    const QString s = Expr_(child);
    const int ps = Strength(l_, parent), cs = Strength(l_, child);
    bool paren = cs < ps || (right && cs == ps && child.kind == ExprKind::Binary);
    // A comparison inside a comparison, and `und` inside `oder`, are bracketed always
    // (Python chains comparisons; C compilers warn about the other).
    if (IsComparison(parent) && IsComparison(child)) paren = true;
    if (parent.kind == ExprKind::Binary && parent.binary == BinaryOp::Or &&
        child.kind == ExprKind::Binary && child.binary == BinaryOp::And)
        paren = true;
    return paren ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

QString ExpressionWriter::TextOf(const Expr& e) {
    const ValueType t = TypeOf(e);
    const QString s = Expr_(e);
    return ToText(t, s, e.kind == ExprKind::Binary || e.kind == ExprKind::Unary);
}

QString ExpressionWriter::ToText(ValueType t, const QString& s, bool compound) {
    const QString a = compound ? QLatin1Char('(') + s + QLatin1Char(')') : s;
    if (t.array) {
        if (l_ == L::Python || l_ == L::JavaScript) helpers_.text = true;
        if (l_ == L::JavaScript) {
            helpers_.real = helpers_.real || t.base == BaseType::Real;
            return QStringLiteral("array_text(") + s +
                   (t.base == BaseType::Real ? QStringLiteral(", true)")
                                             : QStringLiteral(", false)"));
        }
        if (l_ != L::Python) {
            // One function per kind of element, with what it writes its elements with.
            helpers_.arrayTexts |= ArrayText::Bit(t.base);
            helpers_.real = helpers_.real || t.base == BaseType::Real;
            helpers_.text = helpers_.text || t.base == BaseType::Boolean;
            if (l_ == L::C) {
                helpers_.join = true;
                helpers_.intText =
                    helpers_.intText || t.base == BaseType::Integer || t.base == BaseType::Unknown;
            }
            return ArrayText::Function(l_, t.base) + QLatin1Char('(') + s + QLatin1Char(')');
        }
        return QStringLiteral("array_text(") + s + QLatin1Char(')');
    }
    switch (t.base) {
        case BaseType::Real:
            helpers_.real = true;
            return QStringLiteral("real_text(") + s + QLatin1Char(')');
        case BaseType::Boolean:
            helpers_.text = true;
            return QStringLiteral("bool_text(") + s + QLatin1Char(')');
        case BaseType::Text:
            return s;
        default:
            break;
    }
    switch (l_) {
        case L::Python:
            return QStringLiteral("str(") + s + QLatin1Char(')');
        case L::JavaScript:
            return QStringLiteral("String(") + s + QLatin1Char(')');
        case L::Java:
            return QStringLiteral("Long.toString(") + s + QLatin1Char(')');
        case L::CSharp:
            return a + QStringLiteral(".ToString(CultureInfo.InvariantCulture)");
        case L::Cpp:
            return QStringLiteral("std::to_string(") + s + QLatin1Char(')');
        case L::C:
            helpers_.intText = true;
            return QStringLiteral("int_text(") + s + QLatin1Char(')');
        case L::Pascal:
            return QStringLiteral("IntToStr(") + s + QLatin1Char(')');
        case L::Latex:
            break;
    }
    return s;
}

QString ExpressionWriter::Expr_(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Integer:
            return IntegerLiteral(l_, e.integer);
        case ExprKind::Real:
            return RealLiteral(e.real);
        case ExprKind::Boolean:
            return BoolLiteral(l_, e.boolean);
        case ExprKind::Text:
            return TextLiteral(l_, e.text);
        case ExprKind::Name:
            return VarName(e.text);
        case ExprKind::Array: {
            QStringList items;
            for (const auto& o : e.operands) items << Expr_(*o);
            return ArrayLiteral(l_, TypeOf(e), items);
        }
        case ExprKind::Unary: {
            const QString s = Operand(e, *e.operands[0], false);
            if (e.unary == UnaryOp::Negate) return QLatin1Char('-') + s;
            if (l_ == L::Python || l_ == L::Pascal) return QStringLiteral("not ") + s;
            return QLatin1Char('!') + s;
        }
        case ExprKind::Binary:
            return Binary(e);
        case ExprKind::Call:
            return Call(e);
        case ExprKind::Index: {
            const QString a = Operand(e, *e.operands[0], false);
            const QString i = Expr_(*e.operands[1]);
            if ((l_ == L::Java || l_ == L::CSharp) && HasVariable(*e.operands[1]))
                return a + QStringLiteral("[(int) ") + Paren(*e.operands[1], i) + QLatin1Char(']');
            if (l_ == L::C) return a + QStringLiteral(".items[") + i + QLatin1Char(']');
            return a + QLatin1Char('[') + i + QLatin1Char(']');
        }
    }
    return QString();
}

QString ExpressionWriter::WithoutBrackets(const QString& s) {
    if (!s.startsWith(QLatin1Char('(')) || !s.endsWith(QLatin1Char(')'))) return s;
    int depth = 0;
    QChar quote;  // the mark a text literal began with, while in one
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == u'\\' && quote == u'"')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') quote = c;
        if (c == u'(') ++depth;
        if (c == u')' && --depth == 0 && i + 1 < s.size()) return s;
    }
    return s.mid(1, s.size() - 2);
}

QString ExpressionWriter::Paren(const Expr& e, const QString& s) {
    return e.kind == ExprKind::Binary || e.kind == ExprKind::Unary
               ? QLatin1Char('(') + s + QLatin1Char(')')
               : s;
}

QString ExpressionWriter::Binary(const Expr& e) {
    const Expr& a = *e.operands[0];
    const Expr& b = *e.operands[1];
    const ValueType ta = TypeOf(a), tb = TypeOf(b);
    const bool texts = ta.base == BaseType::Text || tb.base == BaseType::Text;
    if (e.binary == BinaryOp::Add && texts) {
        const QString x = TextOf(a), y = TextOf(b);
        if (l_ == L::C) {
            helpers_.join = true;
            return QStringLiteral("text_join(") + x + QStringLiteral(", ") + y + QLatin1Char(')');
        }
        if (l_ == L::Cpp && ta.base == BaseType::Text && a.kind == ExprKind::Text)
            return QStringLiteral("std::string(") + x + QStringLiteral(") + ") + y;
        if (l_ == L::Cpp && tb.base == BaseType::Text && b.kind == ExprKind::Text &&
            ta.base != BaseType::Text)
            return x + QStringLiteral(" + std::string(") + y + QLatin1Char(')');
        return x + QStringLiteral(" + ") + y;
    }
    if (texts && IsComparison(e) &&
        (l_ == L::C ||
         ((l_ == L::Java) && e.binary != BinaryOp::Equal && e.binary != BinaryOp::NotEqual) ||
         l_ == L::CSharp)) {
        // Texts by their order: the language's comparison of strings against 0.
        QString cmp;
        if (l_ == L::C)
            cmp = QStringLiteral("strcmp(%1, %2)");
        else if (l_ == L::Java)
            cmp = QStringLiteral("%1.compareTo(%2)");
        else
            cmp = QStringLiteral("string.CompareOrdinal(%1, %2)");
        cmp = cmp.arg(Expr_(a), Expr_(b));
        return cmp + QLatin1Char(' ') + CompareOp(e.binary) + QStringLiteral(" 0");
    }
    if (texts && l_ == L::Java && (e.binary == BinaryOp::Equal || e.binary == BinaryOp::NotEqual)) {
        const QString eq =
            Operand(e, a, false) + QStringLiteral(".equals(") + Expr_(b) + QLatin1Char(')');
        return e.binary == BinaryOp::Equal ? eq : QLatin1Char('!') + eq;
    }
    QString x = Operand(e, a, false);
    QString y = Operand(e, b, true);
    if (IsComparison(e) && x == y && !tb.array) y = NotItself(tb, y);
    if ((e.binary == BinaryOp::And || e.binary == BinaryOp::Or) &&
        (l_ == L::CSharp || l_ == L::Pascal)) {
        // A side without a variable decides the other's fate: C# and Pascal would call
        // that other side unreachable.
        if (!HasVariable(a)) x = Constant(x);
        if (!HasVariable(b)) y = Constant(y);
    }
    // Two literal texts are arrays in C++: one of them becomes a string.
    if (l_ == L::Cpp && IsComparison(e) && a.kind == ExprKind::Text && b.kind == ExprKind::Text)
        x = QStringLiteral("std::string(") + x + QLatin1Char(')');
    auto op = [&](const char* o) {
        return x + QLatin1Char(' ') + QLatin1String(o) + QLatin1Char(' ') + y;
    };
    switch (e.binary) {
        case BinaryOp::Or:
            return op(l_ == L::Python || l_ == L::Pascal ? "or" : "||");
        case BinaryOp::And:
            return op(l_ == L::Python || l_ == L::Pascal ? "and" : "&&");
        case BinaryOp::Equal:
        case BinaryOp::NotEqual:
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual:
            return x + QLatin1Char(' ') + CompareOp(e.binary) + QLatin1Char(' ') + y;
        case BinaryOp::Add:
            return op("+");
        case BinaryOp::Subtract:
            return op("-");
        case BinaryOp::Multiply:
            return op("*");
        case BinaryOp::Divide:
            if ((l_ == L::C || l_ == L::Cpp || l_ == L::Java || l_ == L::CSharp) &&
                ta.base != BaseType::Real && tb.base != BaseType::Real)
                return QStringLiteral("(double) ") + Paren(a, Expr_(a)) + QStringLiteral(" / ") + y;
            return op("/");
        case BinaryOp::Div:
            if (l_ == L::Python) {
                helpers_.div = true;
                return QStringLiteral("div(%1, %2)").arg(Expr_(a), Expr_(b));
            }
            if (l_ == L::JavaScript) return QStringLiteral("Math.trunc(%1 / %2)").arg(x, y);
            if (l_ == L::Pascal) return op("div");
            return op("/");
        case BinaryOp::Mod:
            if (l_ == L::Python) {
                helpers_.div = true;
                return QStringLiteral("mod(%1, %2)").arg(Expr_(a), Expr_(b));
            }
            if (l_ == L::Pascal) return op("mod");
            return op("%");
    }
    return QString();
}

QString ExpressionWriter::NotItself(ValueType t, const QString& y) const {
    switch (l_) {
        case L::C:
            return QLatin1Char('(') + TypeName(t) + QStringLiteral("){") + y + QLatin1Char('}');
        case L::Cpp:
            return QStringLiteral("static_cast<") + TypeName(t) + QStringLiteral(">(") + y +
                   QLatin1Char(')');
        case L::CSharp:
            return QLatin1Char('(') + TypeName(t) + QStringLiteral(") (") + y + QLatin1Char(')');
        default:
            return y;
    }
}

QString ExpressionWriter::CompareOp(BinaryOp b) const {
    const bool pas = l_ == L::Pascal;
    const bool js = l_ == L::JavaScript;
    switch (b) {
        case BinaryOp::Equal:
            return pas ? QStringLiteral("=") : js ? QStringLiteral("===") : QStringLiteral("==");
        case BinaryOp::NotEqual:
            return pas ? QStringLiteral("<>") : js ? QStringLiteral("!==") : QStringLiteral("!=");
        case BinaryOp::Less:
            return QStringLiteral("<");
        case BinaryOp::LessEqual:
            return QStringLiteral("<=");
        case BinaryOp::Greater:
            return QStringLiteral(">");
        default:
            return QStringLiteral(">=");
    }
}

QString ExpressionWriter::Call(const Expr& e) {
    QStringList args;
    for (const auto& o : e.operands) args << Expr_(*o);
    const ValueType t = e.operands.empty() ? ValueType{} : TypeOf(*e.operands[0]);
    switch (e.builtin) {
        case Builtin::Length:
            if (t.array) return LengthOfArray(l_, args[0]);
            return LengthOfText(l_, args[0], helpers_);
        case Builtin::Abs:
            return AbsCall(l_, t, args[0]);
        case Builtin::Sqrt:
            return SqrtCall(l_, args[0]);
        case Builtin::None:
            break;
    }
    const LoweredRoutine* r = p_.Routine(e.text);
    if (r && l_ == L::Cpp) {
        // C++ passes arrays by reference, which an array made for the call cannot bind.
        for (size_t i = 0; i < e.operands.size() && i < r->parameterTypes.size(); ++i)
            if (r->parameterTypes[i].array && e.operands[i]->kind != ExprKind::Name) {
                helpers_.temporary = true;
                args[qsizetype(i)] =
                    QStringLiteral("temporary_array(") + args[qsizetype(i)] + QLatin1Char(')');
            }
    }
    return Name(r ? r->name : e.text) + QLatin1Char('(') + args.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

bool ExpressionWriter::IsCondition(const DiagramNode& n, const Expr* e) const {
    if (!e || !p_.IsCode(n)) return false;
    if (!r_.skeleton) return true;
    const ValueType t = TypeOf(*e);
    return t.base == BaseType::Boolean && !t.array;
}

QString ExpressionWriter::Condition(const DiagramNode& n, const Expr* e) {
    if (!IsCondition(n, e)) {
        helpers_.stub = true;
        return QStringLiteral("bedingung()");
    }
    if (!HasVariable(*e) && (l_ == L::Java || l_ == L::CSharp || l_ == L::Pascal))
        return Constant(Expr_(*e));
    return Expr_(*e);
}

QString ExpressionWriter::Constant(const QString& condition) {
    helpers_.constant = true;
    return QStringLiteral("konstant(") + WithoutBrackets(condition) + QLatin1Char(')');
}

bool ExpressionWriter::HasVariable(const Expr& e) {
    if (e.kind == ExprKind::Name || e.kind == ExprKind::Call || e.kind == ExprKind::Index)
        return true;
    for (const auto& o : e.operands)
        if (HasVariable(*o)) return true;
    return false;
}

QString ExpressionWriter::Equals(const Expr& selector, const QString& sel, const Expr& constant) {
    const QString c = Expr_(constant);
    const ValueType t = TypeOf(selector);
    if (t.base == BaseType::Text && !t.array) {
        if (l_ == L::C) return QStringLiteral("strcmp(%1, %2) == 0").arg(sel, c);
        if (l_ == L::Java) return QStringLiteral("%1.equals(%2)").arg(sel, c);
    }
    QString s = sel;
    if (selector.kind == ExprKind::Binary) s = QLatin1Char('(') + s + QLatin1Char(')');
    const QString e = s + QLatin1Char(' ') + CompareOp(BinaryOp::Equal) + QLatin1Char(' ') + c;
    return l_ == L::Pascal ? QLatin1Char('(') + e + QLatin1Char(')') : e;
}

}  // namespace kp::codegen
