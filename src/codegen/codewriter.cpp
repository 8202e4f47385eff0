#include <QSet>
#include <functional>

#include "codegen/arraytext.h"
#include "codegen/codegenerator.h"
#include "codegen/languagehelpers.h"
#include "language/checker.h"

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

class Writer {
public:
    Writer(const LoweredProgram& p, const CodeRequest& r) : p_(p), r_(r), l_(r.language) {}

    QString Run() {
        names_ = Names(l_);
        for (const auto& routine : p_.routines)
            for (const ValueType& t : routine.types) helpers_.arrays = helpers_.arrays || t.array;
        for (const auto& routine : p_.routines) routineNames_ << routine.name;
        QString body;
        std::swap(out_, body);
        // Routines after the main program in the file order of the language.
        for (size_t i = 1; i < p_.routines.size(); ++i) RoutineCode(p_.routines[i]);
        QString routines;
        std::swap(out_, routines);
        MainCode(p_.routines.front());
        QString main;
        std::swap(out_, main);
        return Assemble(l_, AssembleParts{p_.routines.front().diagram->Title(), r_.programName,
                                          Prototypes(), routines, main, helpers_, r_.skeleton});
    }

private:
    // ---- names ---------------------------------------------------------------------------

    QString Name(const QString& name) const {
        QString n = l_ == L::Pascal ? Transliterated(name) : name;
        const QString key = l_ == L::Pascal ? n.toLower() : n;
        if (names_.contains(key) || HelperNames().contains(key)) n += QLatin1Char('_');
        return n;
    }
    QString VarName(const QString& name) const {
        QString n = Name(name);
        // A variable does not hide a routine of the same name.
        if (routineNames_.contains(name) && !current_->parameters.contains(name) &&
            current_->name != name)
            n += QStringLiteral("_v");
        return n;
    }

    // ---- types ---------------------------------------------------------------------------

    ValueType TypeOf(const Expr& e) const { return p_.TypeOf(*current_, e); }

    QString TypeName(ValueType t) const { return codegen::TypeName(l_, t); }

    // ---- expressions ---------------------------------------------------------------------

    QString Operand(const Expr& parent, const Expr& child, bool right) {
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

    QString TextOf(const Expr& e) {
        const ValueType t = TypeOf(e);
        const QString s = Expr_(e);
        return ToText(t, s, e.kind == ExprKind::Binary || e.kind == ExprKind::Unary);
    }

    QString ToText(ValueType t, const QString& s, bool compound) {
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
                    helpers_.intText = helpers_.intText || t.base == BaseType::Integer ||
                                       t.base == BaseType::Unknown;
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

    QString Expr_(const Expr& e) {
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
                    return a + QStringLiteral("[(int) ") + Paren(*e.operands[1], i) +
                           QLatin1Char(']');
                if (l_ == L::C) return a + QStringLiteral(".items[") + i + QLatin1Char(']');
                return a + QLatin1Char('[') + i + QLatin1Char(']');
            }
        }
        return QString();
    }

    /// `s` without the brackets around all of it, if it has them.
    static QString WithoutBrackets(const QString& s) {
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

    QString Paren(const Expr& e, const QString& s) {
        return e.kind == ExprKind::Binary || e.kind == ExprKind::Unary
                   ? QLatin1Char('(') + s + QLatin1Char(')')
                   : s;
    }

    QString Binary(const Expr& e) {
        const Expr& a = *e.operands[0];
        const Expr& b = *e.operands[1];
        const ValueType ta = TypeOf(a), tb = TypeOf(b);
        const bool texts = ta.base == BaseType::Text || tb.base == BaseType::Text;
        if (e.binary == BinaryOp::Add && texts) {
            const QString x = TextOf(a), y = TextOf(b);
            if (l_ == L::C) {
                helpers_.join = true;
                return QStringLiteral("text_join(") + x + QStringLiteral(", ") + y +
                       QLatin1Char(')');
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
        if (texts && l_ == L::Java &&
            (e.binary == BinaryOp::Equal || e.binary == BinaryOp::NotEqual)) {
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
                    return QStringLiteral("(double) ") + Paren(a, Expr_(a)) +
                           QStringLiteral(" / ") + y;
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

    /// The right side of a comparison of a value with itself (`x = x`), which C, C++ and C#
    /// warn of: the same value, converted to its own type, which they do not take for the
    /// same expression.
    QString NotItself(ValueType t, const QString& y) const {
        switch (l_) {
            case L::C:
                return QLatin1Char('(') + TypeName(t) + QStringLiteral("){") + y + QLatin1Char('}');
            case L::Cpp:
                return QStringLiteral("static_cast<") + TypeName(t) + QStringLiteral(">(") + y +
                       QLatin1Char(')');
            case L::CSharp:
                return QLatin1Char('(') + TypeName(t) + QStringLiteral(") (") + y +
                       QLatin1Char(')');
            default:
                return y;
        }
    }

    QString CompareOp(BinaryOp b) const {
        const bool pas = l_ == L::Pascal;
        const bool js = l_ == L::JavaScript;
        switch (b) {
            case BinaryOp::Equal:
                return pas  ? QStringLiteral("=")
                       : js ? QStringLiteral("===")
                            : QStringLiteral("==");
            case BinaryOp::NotEqual:
                return pas  ? QStringLiteral("<>")
                       : js ? QStringLiteral("!==")
                            : QStringLiteral("!=");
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

    QString Call(const Expr& e) {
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

    /// A condition; a prose one in a skeleton is the stub's call.
    /// Whether a condition is written as code: in a skeleton only a true condition (`Milch?`
    /// reads as a name that never gets a value, and a number is no condition).
    bool IsCondition(const DiagramNode& n, const Expr* e) const {
        if (!e || !p_.IsCode(n)) return false;
        if (!r_.skeleton) return true;
        const ValueType t = TypeOf(*e);
        return t.base == BaseType::Boolean && !t.array;
    }

    QString Condition(const DiagramNode& n, const Expr* e) {
        if (!IsCondition(n, e)) {
            helpers_.stub = true;
            return QStringLiteral("bedingung()");
        }
        if (!HasVariable(*e) && (l_ == L::Java || l_ == L::CSharp || l_ == L::Pascal))
            return Constant(Expr_(*e));
        return Expr_(*e);
    }

    /// A condition without a variable, through a helper the compiler does not look into.
    QString Constant(const QString& condition) {
        helpers_.constant = true;
        return QStringLiteral("konstant(") + WithoutBrackets(condition) + QLatin1Char(')');
    }

    // ---- statements ----------------------------------------------------------------------

    void Line(const QString& s) {
        out_ += QString(depth_ * 4, QLatin1Char(' ')) + s + QLatin1Char('\n');
    }
    QString End() const { return l_ == L::Python ? QString() : QStringLiteral(";"); }

    void Comment(const QString& text) {
        for (const QString& line : text.split(QStringLiteral("\r\n"))) Line(CommentLine(l_, line));
    }

    /// In a skeleton, the element's text stands as a comment above its code.
    void SkeletonComment(const DiagramNode& n) {
        if (r_.skeleton) Comment(n.Text());
    }

    void Open() {
        if (l_ == L::Pascal) Line(QStringLiteral("begin"));
        ++depth_;
    }
    void Close(bool semicolon = true) {
        --depth_;
        if (l_ == L::Pascal)
            Line(semicolon ? QStringLiteral("end;") : QStringLiteral("end"));
        else if (l_ != L::Python)
            Line(QStringLiteral("}"));
    }

    void Block(const NodeList& list) {
        const qsizetype before = out_.size();
        for (const auto& n : list) Node(*n);
        if (out_.size() == before && l_ == L::Python) Line(QStringLiteral("pass"));
    }

    void Statements(const DiagramNode& n) {
        const auto readings = p_.Readings(n);
        if (readings.size() == 1) {
            SkeletonComment(n);
            Reading(*readings.front());
            return;
        }
        // A skeleton of a prose element: each line stands as a comment, with its code if it
        // is code.
        const QStringList lines = n.Text().split(QStringLiteral("\r\n"));
        for (size_t i = 0; i < readings.size(); ++i) {
            Comment(lines[qsizetype(i)]);
            Reading(*readings[i]);
        }
    }

    void Reading(const ElementSyntax& s) {
        if (!p_.IsCode(s)) {
            // Prose in a skeleton: its text stands as a comment already; nothing is done.
            if (l_ == L::Python) Line(QStringLiteral("pass"));
            return;
        }
        for (const Statement& st : s.statements) Statement_(st);
    }

    void Statement_(const Statement& st) {
        switch (st.kind) {
            case StatementKind::Assign: {
                const QString target = Expr_(*st.target);
                const QString op = l_ == L::Pascal ? QStringLiteral(" := ") : QStringLiteral(" = ");
                QString value = Expr_(*st.value);
                const ValueType tt = TypeOf(*st.target), tv = TypeOf(*st.value);
                if (tt.base == BaseType::Real && tv.base == BaseType::Integer &&
                    l_ == L::JavaScript) {
                }
                Line(target + op + value + End());
                break;
            }
            case StatementKind::Input:
                for (const auto& t : st.values) {
                    helpers_.input = true;
                    const ValueType type = TypeOf(*t);
                    helpers_.readReal = helpers_.readReal || type.base == BaseType::Real;
                    helpers_.readInteger = helpers_.readInteger || (type.base != BaseType::Real &&
                                                                    type.base != BaseType::Text);
                    const QString op =
                        l_ == L::Pascal ? QStringLiteral(" := ") : QStringLiteral(" = ");
                    Line(Expr_(*t) + op + ReadCall(type) + End());
                }
                break;
            case StatementKind::Output: {
                if (l_ == L::C) {
                    CPrint(st);
                    break;
                }
                QStringList parts;
                for (const auto& v : st.values) {
                    // Python prints whole numbers and texts as they are.
                    const ValueType t = TypeOf(*v);
                    if (l_ == L::Python && !t.array &&
                        (t.base == BaseType::Integer || t.base == BaseType::Text ||
                         t.base == BaseType::Unknown))
                        parts << Expr_(*v);
                    else
                        parts << TextOf(*v);
                }
                Line(PrintLine(l_, parts) + End());
                break;
            }
            case StatementKind::Return:
                if (current_->isMain) {
                    Line(l_ == L::Pascal              ? QStringLiteral("Exit;")
                         : l_ == L::C || l_ == L::Cpp ? QStringLiteral("return 0;")
                                                      : QStringLiteral("return") + End());
                } else if (st.value) {
                    const QString v = Expr_(*st.value);
                    Line(l_ == L::Pascal ? QStringLiteral("Exit(") + v + QStringLiteral(");")
                                         : QStringLiteral("return ") + v + End());
                } else {
                    Line(l_ == L::Pascal ? QStringLiteral("Exit;")
                                         : QStringLiteral("return") + End());
                }
                break;
            case StatementKind::Call:
                Line(Expr_(*st.value) + End());
                break;
        }
    }

    static bool HasVariable(const Expr& e) {
        if (e.kind == ExprKind::Name || e.kind == ExprKind::Call || e.kind == ExprKind::Index)
            return true;
        for (const auto& o : e.operands)
            if (HasVariable(*o)) return true;
        return false;
    }

    /// C prints with one format: whole numbers as `%lld`, literal texts in the format itself.
    void CPrint(const Statement& st) {
        QString format;
        QStringList args;
        for (const auto& v : st.values) {
            const ValueType t = TypeOf(*v);
            if (v->kind == ExprKind::Text) {
                QString literal = TextLiteral(l_, v->text);
                format += literal.mid(1, literal.size() - 2)
                              .replace(QStringLiteral("%"), QStringLiteral("%%"));
            } else if (!t.array && (t.base == BaseType::Integer || t.base == BaseType::Unknown)) {
                format += QStringLiteral("%lld");
                // A sum of literals is an int in C; the format wants a long long.
                args << (HasVariable(*v) ? Expr_(*v)
                                         : QStringLiteral("(long long) ") + Paren(*v, Expr_(*v)));
            } else {
                format += QStringLiteral("%s");
                args << TextOf(*v);
            }
        }
        QString line = QStringLiteral("printf(\"") + format + QStringLiteral("\\n\"");
        for (const QString& a : args) line += QStringLiteral(", ") + a;
        Line(line + QStringLiteral(");"));
    }

    QString ReadCall(ValueType t) {
        switch (t.base) {
            case BaseType::Real:
                return QStringLiteral("read_real()");
            case BaseType::Text:
                return QStringLiteral("read_text()");
            default:
                return QStringLiteral("read_integer()");
        }
    }

    void Node(const DiagramNode& n) {
        const auto s = p_.Of(n);
        switch (n.kind) {
            case NodeKind::Statement:
            case NodeKind::Subroutine:
                Statements(n);
                return;
            case NodeKind::WhileLoop:
                While(n, *s);
                return;
            case NodeKind::RepeatLoop:
                Repeat(n, *s);
                return;
            case NodeKind::TwoWayBranch:
                If(n, *s);
                return;
            case NodeKind::MultiWayBranch:
                Case(n);
                return;
            case NodeKind::CaseBranch:
                Block(n.body);
                return;
        }
    }

    void While(const DiagramNode& n, const ElementSyntax& s) {
        SkeletonComment(n);
        const bool code = p_.IsCode(n);
        if (code && s.loop.kind == LoopHeader::Kind::Counting) {
            const QString v = VarName(s.loop.variable);
            const QString from = Expr_(*s.loop.from), to = Expr_(*s.loop.to);
            const qint64 step = s.loop.step;
            const QString stepText = QString::number(step < 0 ? -step : step);
            switch (l_) {
                case L::Python: {
                    QString range = step > 0 ? Paren(*s.loop.to, to) + QStringLiteral(" + 1")
                                             : Paren(*s.loop.to, to) + QStringLiteral(" - 1");
                    if (step != 1) range += QStringLiteral(", ") + QString::number(step);
                    Line(QStringLiteral("for %1 in range(%2, %3):").arg(v, from, range));
                    break;
                }
                case L::Pascal:
                    if (step == 1 || step == -1) {
                        Line(QStringLiteral("for %1 := %2 %3 %4 do")
                                 .arg(v, from,
                                      step > 0 ? QStringLiteral("to") : QStringLiteral("downto"),
                                      to));
                    } else {
                        // Pascal counts only by one: a wider step is a while loop.
                        Line(QStringLiteral("%1 := %2;").arg(v, from));
                        Line(QStringLiteral("while %1 %2 %3 do")
                                 .arg(v, step > 0 ? QStringLiteral("<=") : QStringLiteral(">="),
                                      Paren(*s.loop.to, to)));
                        Open();
                        Block(n.body);
                        Line(QStringLiteral("%1 := %1 %2 %3;")
                                 .arg(v, step > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                                      stepText));
                        Close();
                        return;
                    }
                    break;
                default: {
                    const QString inc =
                        step == 1 ? v + QStringLiteral("++")
                        : step == -1
                            ? v + QStringLiteral("--")
                            : QStringLiteral("%1 %2= %3")
                                  .arg(v, step > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                                       stepText);
                    Line(QStringLiteral("for (%1 = %2; %1 %3 %4; %5) {")
                             .arg(v, from, step > 0 ? QStringLiteral("<=") : QStringLiteral(">="),
                                  to, inc));
                }
            }
            Open();
            Block(n.body);
            Close();
            return;
        }
        if (code && s.loop.kind == LoopHeader::Kind::ForEach) {
            const QString v = VarName(s.loop.variable);
            const QString c = Expr_(*s.loop.collection);
            const ValueType ct = TypeOf(*s.loop.collection);
            switch (l_) {
                case L::Python:
                    Line(QStringLiteral("for %1 in %2:").arg(v, c));
                    break;
                case L::JavaScript:
                    Line(QStringLiteral("for (%1 of %2) {").arg(v, c));
                    break;
                case L::Java:
                    Line(QStringLiteral("for (%1 item : %2) {").arg(TypeName({ct.base}), c));
                    break;
                case L::CSharp:
                    Line(QStringLiteral("foreach (%1 item in %2) {").arg(TypeName({ct.base}), c));
                    break;
                case L::Pascal:
                    Line(QStringLiteral("for %1 in %2 do").arg(v, c));
                    break;
                case L::C:
                    Line(QStringLiteral(
                             "for (long long position = 0; position < %1.length; position++) {")
                             .arg(Paren(*s.loop.collection, c)));
                    break;
                default:
                    Line(QStringLiteral("for (%1 item : %2) {").arg(TypeName({ct.base}), c));
                    break;
            }
            Open();
            if (l_ == L::C)
                Line(QStringLiteral("%1 = %2.items[position];")
                         .arg(v, Paren(*s.loop.collection, c)));
            else if (l_ != L::Python && l_ != L::JavaScript && l_ != L::Pascal)
                Line(QStringLiteral("%1 = item;").arg(v));
            Block(n.body);
            Close();
            return;
        }
        const QString c = Condition(n, s.loop.condition.get());
        if (l_ == L::Python)
            Line(QStringLiteral("while %1:").arg(c));
        else if (l_ == L::Pascal)
            Line(QStringLiteral("while %1 do").arg(c));
        else
            Line(QStringLiteral("while (%1) {").arg(c));
        Open();
        Block(n.body);
        Close();
    }

    void Repeat(const DiagramNode& n, const ElementSyntax& s) {
        SkeletonComment(n);
        const bool code = IsCondition(n, s.repeat.condition.get());
        // A prose test in a skeleton ends the loop after one round, so the program ends.
        const bool endsWhenTrue = code ? s.repeat.endsWhenTrue : false;
        const QString c = Condition(n, code ? s.repeat.condition.get() : nullptr);
        const bool compound = code && (s.repeat.condition->kind == ExprKind::Binary);
        const QString pc = compound ? QLatin1Char('(') + c + QLatin1Char(')') : c;
        if (l_ == L::Python) {
            Line(QStringLiteral("while True:"));
            ++depth_;
            Block(n.body);
            Line(endsWhenTrue ? QStringLiteral("if %1:").arg(c)
                              : QStringLiteral("if not %1:").arg(pc));
            ++depth_;
            Line(QStringLiteral("break"));
            depth_ -= 2;
        } else if (l_ == L::Pascal) {
            Line(QStringLiteral("repeat"));
            ++depth_;
            Block(n.body);
            --depth_;
            Line(endsWhenTrue ? QStringLiteral("until %1;").arg(c)
                              : QStringLiteral("until not %1;")
                                    .arg(code ? QLatin1Char('(') + c + QLatin1Char(')') : c));
        } else {
            Line(QStringLiteral("do {"));
            ++depth_;
            Block(n.body);
            --depth_;
            Line(endsWhenTrue ? QStringLiteral("} while (!(%1));").arg(c)
                              : QStringLiteral("} while (%1);").arg(c));
        }
    }

    void If(const DiagramNode& n, const ElementSyntax& s) {
        SkeletonComment(n);
        const QString c = Condition(n, s.condition.get());
        if (l_ == L::Python)
            Line(QStringLiteral("if %1:").arg(c));
        else if (l_ == L::Pascal)
            Line(QStringLiteral("if %1 then").arg(c));
        else
            Line(QStringLiteral("if (%1) {").arg(c));
        Open();
        Block(n.yes);
        if (n.no.empty()) {
            Close();
            return;
        }
        if (l_ == L::Python) {
            --depth_;
            Line(QStringLiteral("else:"));
            ++depth_;
        } else if (l_ == L::Pascal) {
            Close(false);
            Line(QStringLiteral("else"));
            Open();
        } else {
            --depth_;
            Line(QStringLiteral("} else {"));
            ++depth_;
        }
        Block(n.no);
        Close();
    }

    /// Whether a block ends in a `zurück` on every path through it.
    bool AlwaysReturns(const NodeList& list) const {
        if (list.empty()) return false;
        const DiagramNode& last = *list.back();
        const auto s = p_.Of(last);
        if (!p_.IsCode(last)) return false;
        switch (last.kind) {
            case NodeKind::Statement:
            case NodeKind::Subroutine:
                return !s->statements.empty() && s->statements.back().kind == StatementKind::Return;
            case NodeKind::TwoWayBranch:
                return AlwaysReturns(last.yes) && AlwaysReturns(last.no);
            default:
                return false;
        }
    }

    void Case(const DiagramNode& n) {
        SkeletonComment(n);
        const auto head = p_.Of(n);
        std::vector<const DiagramNode*> branches;
        const DiagramNode* fallback = nullptr;
        bool integers = true, texts = true;
        QSet<QString> seen;
        bool duplicates = false;
        bool allCode = p_.IsCode(n);
        for (const auto& b : n.branches) {
            const auto labels = p_.Of(*b);
            if (labels->error) {
                allCode = false;
                continue;
            }
            if (labels->labels.isDefault) {
                if (!fallback) fallback = b.get();
                continue;
            }
            branches.push_back(b.get());
            for (const auto& c : labels->labels.constants) {
                integers = integers && c->kind == ExprKind::Integer;
                texts = texts && c->kind == ExprKind::Text;
                const QString key = Expr_(*c);
                duplicates = duplicates || seen.contains(key);
                seen.insert(key);
            }
        }
        const ValueType selectorType = allCode ? TypeOf(*head->condition) : ValueType{};
        integers = integers && selectorType.base == BaseType::Integer && !selectorType.array;
        texts = texts && selectorType.base == BaseType::Text && !selectorType.array;
        bool useSwitch = allCode && !duplicates && (integers || texts);
        if ((l_ == L::C || l_ == L::Cpp) && texts) useSwitch = false;
        if (l_ == L::Java && integers) useSwitch = false;  // Java has no switch on long values
        if (!allCode) {
            // A skeleton with prose labels: the branches one after the other, each behind the stub.
            bool first = true;
            for (const auto& b : n.branches) {
                Comment(b->Text());
                IfHead(first, QStringLiteral("bedingung()"));
                helpers_.stub = true;
                first = false;
                Open();
                Block(b->body);
                CloseIfPart();
            }
            EndIf(first);
            return;
        }
        const QString sel = Expr_(*head->condition);
        if (useSwitch) {
            Switch(sel, branches, fallback);
            return;
        }
        // An if-chain: the branches in order, the default branch last.
        bool first = true;
        for (const DiagramNode* b : branches) {
            QStringList tests;
            for (const auto& c : p_.Of(*b)->labels.constants)
                tests << Equals(*head->condition, sel, *c);
            IfHead(first, tests.join(l_ == L::Python || l_ == L::Pascal ? QStringLiteral(" or ")
                                                                        : QStringLiteral(" || ")));
            first = false;
            Open();
            Block(b->body);
            CloseIfPart();
        }
        if (fallback) {
            if (first) {
                Block(fallback->body);
                return;
            }
            if (l_ == L::Python)
                Line(QStringLiteral("else:"));
            else if (l_ == L::Pascal)
                Line(QStringLiteral("else"));
            else
                Line(QStringLiteral("else {"));
            Open();
            Block(fallback->body);
            CloseIfPart();
        }
        EndIf(first);
    }

    QString Equals(const Expr& selector, const QString& sel, const Expr& constant) {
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

    // If-chains: C-like languages close each part with `}` and open the next with `else if`;
    // Pascal ends the statement after the last part.
    void IfHead(bool first, const QString& test) {
        const QString k = first             ? QStringLiteral("if")
                          : l_ == L::Python ? QStringLiteral("elif")
                                            : QStringLiteral("else if");
        if (l_ == L::Python)
            Line(k + QLatin1Char(' ') + test + QLatin1Char(':'));
        else if (l_ == L::Pascal)
            Line(k + QLatin1Char(' ') + test + QStringLiteral(" then"));
        else
            Line(k + QStringLiteral(" (") + test + QStringLiteral(") {"));
    }
    void CloseIfPart() {
        --depth_;
        if (l_ == L::Pascal)
            Line(QStringLiteral("end"));
        else if (l_ != L::Python)
            Line(QStringLiteral("}"));
    }
    void EndIf(bool none) {
        if (none || l_ != L::Pascal) return;
        // The last `end` of the chain takes the statement's semicolon.
        out_.chop(1);
        out_ += QStringLiteral(";\n");
    }

    void Switch(const QString& sel, const std::vector<const DiagramNode*>& branches,
                const DiagramNode* fallback) {
        if (l_ == L::Python) {
            Line(QStringLiteral("match %1:").arg(sel));
            ++depth_;
            for (const DiagramNode* b : branches) {
                QStringList labels;
                for (const auto& c : p_.Of(*b)->labels.constants) labels << Expr_(*c);
                Line(QStringLiteral("case %1:").arg(labels.join(QStringLiteral(" | "))));
                ++depth_;
                Block(b->body);
                --depth_;
            }
            if (fallback) {
                Line(QStringLiteral("case _:"));
                ++depth_;
                Block(fallback->body);
                --depth_;
            }
            --depth_;
            return;
        }
        if (l_ == L::Pascal) {
            Line(QStringLiteral("case %1 of").arg(sel));
            ++depth_;
            for (const DiagramNode* b : branches) {
                QStringList labels;
                for (const auto& c : p_.Of(*b)->labels.constants) labels << Expr_(*c);
                Line(labels.join(QStringLiteral(", ")) + QLatin1Char(':'));
                Open();
                Block(b->body);
                Close();
            }
            if (fallback) {
                Line(QStringLiteral("else"));
                Open();
                Block(fallback->body);
                Close();
            }
            --depth_;
            Line(QStringLiteral("end;"));
            return;
        }
        Line(QStringLiteral("switch (%1) {").arg(sel));
        ++depth_;
        auto body = [&](const DiagramNode* b) {
            ++depth_;
            const bool braces = l_ != L::JavaScript;
            if (braces) {
                --depth_;
                out_.chop(1);
                out_ += QStringLiteral(" {\n");
                ++depth_;
            }
            Block(b->body);
            if (!AlwaysReturns(b->body)) Line(QStringLiteral("break;"));
            --depth_;
            if (braces) Line(QStringLiteral("}"));
        };
        for (const DiagramNode* b : branches) {
            const auto& constants = p_.Of(*b)->labels.constants;
            for (size_t i = 0; i < constants.size(); ++i)
                Line(QStringLiteral("case %1:").arg(Expr_(*constants[i])));
            body(b);
        }
        if (fallback) {
            Line(QStringLiteral("default:"));
            body(fallback);
        }
        --depth_;
        Line(QStringLiteral("}"));
    }

    // ---- routines ------------------------------------------------------------------------

    QStringList Declarations(const LoweredRoutine& r) {
        QStringList out;
        // Pascal counts with a variable that has no initial value (an initialised one is a
        // typed constant to it).
        QSet<QString> counters;
        std::function<void(const NodeList&)> walk = [&](const NodeList& list) {
            for (const auto& n : list) {
                const auto s = p_.Of(*n);
                if (p_.IsCode(*n) && n->kind == NodeKind::WhileLoop &&
                    s->loop.kind != LoopHeader::Kind::While)
                    counters.insert(s->loop.variable);
                for (const NodeList* b : n->Blocks()) walk(*b);
                for (const auto& b : n->branches) walk(b->body);
            }
        };
        if (l_ == L::Pascal) walk(r.diagram->block);
        for (const QString& v : r.locals) {
            if (r.parameters.contains(v)) continue;
            const ValueType t = r.types.value(v);
            // A dynamic array starts empty on its own.
            if (counters.contains(v) || (l_ == L::Pascal && t.array)) {
                out << VarName(v) + QStringLiteral(": ") + TypeName(t) + QLatin1Char(';');
                continue;
            }
            out << LocalDeclaration(l_, VarName(v), t);
        }
        return out;
    }

    QString Signature(const LoweredRoutine& r) {
        QStringList params;
        for (qsizetype i = 0; i < r.parameters.size(); ++i)
            params << Parameter(l_, VarName(r.parameters[i]), r.parameterTypes[size_t(i)]);
        return RoutineSignature(l_, Name(r.name), params,
                                r.returnsValue ? std::optional<ValueType>(r.result) : std::nullopt);
    }

    QStringList Prototypes() {
        QStringList out;
        for (size_t i = 1; i < p_.routines.size(); ++i) {
            current_ = &p_.routines[i];
            out << Signature(p_.routines[i]);
        }
        return out;
    }

    void RoutineCode(const LoweredRoutine& r) {
        current_ = &r;
        depth_ = 0;
        out_ += RoutineHeaderComment(l_, r.diagram->Title());
        if (l_ == L::Pascal) {
            Line(Signature(r) + QLatin1Char(';'));
            const QStringList decls = Declarations(r);
            if (!decls.isEmpty()) {
                Line(QStringLiteral("var"));
                for (const QString& d : decls) Line(QStringLiteral("    ") + d);
            }
            Line(QStringLiteral("begin"));
            ++depth_;
            if (r.returnsValue)
                Line(QStringLiteral("Result := %1;").arg(DefaultValue(l_, r.result)));
            Block(r.diagram->block);
            --depth_;
            Line(QStringLiteral("end;"));
            Line(QString());
            return;
        }
        const QString sig = Signature(r);
        Line(l_ == L::Python ? sig + QLatin1Char(':') : sig + QStringLiteral(" {"));
        ++depth_;
        for (const QString& d : Declarations(r))
            if (!d.isEmpty()) Line(d);
        Unused(r);
        Block(r.diagram->block);
        if (r.returnsValue && !AlwaysReturns(r.diagram->block) && l_ != L::Python &&
            l_ != L::JavaScript)
            Line(QStringLiteral("return %1;").arg(DefaultValue(l_, r.result)));
        --depth_;
        if (l_ != L::Python) Line(QStringLiteral("}"));
        Line(QString());
    }

    /// C and C++ warn of a variable that is set and never read: such a one is used once.
    void Unused(const LoweredRoutine& r) {
        if (l_ != L::C && l_ != L::Cpp && l_ != L::CSharp) return;
        QSet<QString> read;
        std::function<void(const NodeList&)> walk = [&](const NodeList& list) {
            // Only what the writer writes as code reads a name.
            for (const auto& n : list) {
                if (n->kind == NodeKind::Statement || n->kind == NodeKind::Subroutine) {
                    for (const auto& reading : p_.Readings(*n))
                        if (p_.IsCode(*reading)) CollectReads(*reading, read);
                } else if (n->kind == NodeKind::MultiWayBranch) {
                    bool code = p_.IsCode(*n);
                    for (const auto& b : n->branches) code = code && p_.IsCode(*b);
                    if (code) CollectReads(*p_.Of(*n), read);
                } else if (p_.IsCode(*n)) {
                    // A condition the skeleton writes as the stub reads nothing.
                    const auto s = p_.Of(*n);
                    const Expr* condition =
                        n->kind == NodeKind::TwoWayBranch         ? s->condition.get()
                        : n->kind == NodeKind::RepeatLoop         ? s->repeat.condition.get()
                        : s->loop.kind == LoopHeader::Kind::While ? s->loop.condition.get()
                                                                  : nullptr;
                    const bool stub = condition && !IsCondition(*n, condition);
                    if (!stub) CollectReads(*s, read);
                }
                for (const NodeList* b : n->Blocks()) walk(*b);
                for (const auto& b : n->branches) walk(b->body);
            }
        };
        walk(r.diagram->block);
        for (const QString& v : r.locals + r.parameters) {
            if (read.contains(v)) continue;
            if (l_ == L::CSharp) {
                if (!r.parameters.contains(v)) {
                    Line(QStringLiteral("Keep(%1);").arg(VarName(v)));
                    helpers_.keep = true;
                }
            } else {
                Line(QStringLiteral("(void) %1;").arg(VarName(v)));
            }
        }
    }

    static void CollectReads(const ElementSyntax& s, QSet<QString>& read) {
        std::function<void(const Expr&)> expr = [&](const Expr& e) {
            if (e.kind == ExprKind::Name) read.insert(e.text);
            for (const auto& o : e.operands) expr(*o);
        };
        for (const Statement& st : s.statements) {
            if (st.target && st.target->kind == ExprKind::Index) {
                for (const auto& o : st.target->operands) expr(*o);
            }
            for (const Expr* e : {st.value.get(), st.prompt.get()})
                if (e) expr(*e);
            if (st.kind == StatementKind::Output)
                for (const auto& v : st.values) expr(*v);
        }
        for (const Expr* e : {s.loop.condition.get(), s.loop.from.get(), s.loop.to.get(),
                              s.loop.collection.get(), s.repeat.condition.get(), s.condition.get()})
            if (e) expr(*e);
    }

    void MainCode(const LoweredRoutine& r) {
        current_ = &r;
        depth_ = 0;
        if (l_ == L::Pascal) {
            const QStringList decls = Declarations(r);
            if (!decls.isEmpty()) {
                Line(QStringLiteral("var"));
                for (const QString& d : decls) Line(QStringLiteral("    ") + d);
                Line(QString());
            }
            Line(QStringLiteral("begin"));
            ++depth_;
            Line(QStringLiteral("SetUp;"));
            Block(r.diagram->block);
            --depth_;
            Line(QStringLiteral("end."));
            return;
        }
        ++depth_;
        if (l_ == L::Java || l_ == L::CSharp) ++depth_;
        for (const QString& d : Declarations(r))
            if (!d.isEmpty()) Line(d);
        Unused(r);
        Block(r.diagram->block);
    }

    const LoweredProgram& p_;
    const CodeRequest& r_;
    L l_;
    QString out_;
    int depth_ = 0;
    const LoweredRoutine* current_ = nullptr;
    QSet<QString> names_;
    QSet<QString> routineNames_;
    UsedHelpers helpers_;
};

/// The check of the main diagram and of every routine it reaches, as a run finds them.
std::vector<Finding> CheckFindings(const std::vector<const DiagramTree*>& diagrams) {
    lang::RoutineLibrary library;
    for (const DiagramTree* d : diagrams) library.Add(std::make_shared<DiagramTree>(d->Clone()));
    std::vector<Finding> out;
    for (const auto& routine : library.Routines())
        for (const lang::Finding& f : lang::Checker::Check(library, *routine))
            out.push_back(Finding{routine->tree->Title(), QString(), f.Text()});
    return out;
}

}  // namespace

CodeResult GenerateCode(const std::vector<const DiagramTree*>& diagrams,
                        const CodeRequest& request) {
    CodeResult result;
    if (diagrams.empty()) return result;
    if (request.language == L::Latex) {
        result.ok = true;
        result.code = request.texFragment
                          ? StruktexWriter::Fragment(*diagrams.front(), request.texSizes)
                          : StruktexWriter::Document(*diagrams.front(), request.texSizes);
        return result;
    }
    if (!request.skeleton && !request.checked) {
        // Strict: the check's findings, in its own words, refuse the program.
        result.findings = CheckFindings(diagrams);
        if (!result.findings.empty()) return result;
    }
    LoweredProgram program = LoweredProgram::Lower(diagrams, request.skeleton, request.syntax);
    result.findings = program.findings;
    if (!request.skeleton && !result.findings.empty()) return result;
    result.ok = true;
    result.code = Writer(program, request).Run();
    if (request.withSkeleton) {
        if (request.skeleton) {
            result.skeleton = result.code;
        } else {
            // Without findings, the skeleton's lowering is the strict one: only the writing
            // differs.
            CodeRequest other = request;
            other.skeleton = true;
            program.skeleton = true;
            result.skeleton = Writer(program, other).Run();
        }
    }
    return result;
}

}  // namespace kp::codegen
