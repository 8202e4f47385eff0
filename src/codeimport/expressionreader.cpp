/*
 * Rebuilds an expression of the source's syntax tree as text in the diagram language. Read picks a
 * handler by the node's type from the context's table, and the handlers read their operands
 * through Read again, one level deeper. Each result carries its text, how tightly it binds, its
 * value type and whether source text was kept: the binding decides on brackets, the type on `div`
 * or `/` and on whether `+` joins texts. A result may also remember its origin, so that an
 * enclosing operation can rewrite it. Variable types and routine results must be in the context
 * beforehand.
 */
#include "codeimport/expressionreader.h"

#include <QLocale>
#include <QRegularExpression>

#include "codegen/programhelpers.h"

namespace kp {

namespace {

using E = ExpressionKind;

// Takes an operator of the diagram language, not of the source. Whatever is not named here, such
// as `*`, `/`, `div` and `mod`, ranks with multiplication.
int LevelOf(const QString& op) {
    if (op == u"oder") return Expression::Or;
    if (op == u"und") return Expression::And;
    if (op == u"=" || op == u"<>" || op == u"<" || op == u"<=" || op == u">" || op == u">=")
        return Expression::Compare;
    if (op == u"+" || op == u"-") return Expression::Add;
    return Expression::Multiply;
}

bool IsNumber(ValueType t) {
    return t == ValueType::Integer || t == ValueType::Real;
}

// Lets names be compared however they were spaced: `const char *` becomes `constchar*` and `long
// long` becomes `longlong`, the spellings TypeNamed looks for.
QString WithoutBlanks(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

// Expects the whole escape with its leading character. A carriage return and a zero character
// yield an empty text; a newline and a tab are decoded here and dealt with later by Text.
QString DecodeEscape(const QString& escape) {
    if (escape.size() < 2) return escape;
    switch (escape[1].unicode()) {
        case u'n':
            return QStringLiteral("\n");
        case u't':
            return QStringLiteral("\t");
        case u'r':
            return QString();
        case u'0':
            return QString();
        case u'\\':
            return QStringLiteral("\\");
        case u'"':
            return QStringLiteral("\"");
        case u'\'':
            return QStringLiteral("'");
        default:
            // Only the first character goes, so a doubled brace `{{` gives `{`.
            return escape.mid(1);
    }
}

}  // namespace

// Works on the name without blanks and peels off one array or list wrapper before it looks up the
// base type. `std::vector<long long>` turns into `std::vector<longlong>`, then `longlong`, and
// ends as an array with Integer elements. An element type it does not recognise leaves the element
// Unknown, but the result is still an array.
VariableType ImportContext::TypeNamed(const QString& typeText) {
    QString t = WithoutBlanks(typeText);
    VariableType v;
    // The array types of the C export.
    static const QHash<QString, ValueType> exported = {
        {QStringLiteral("IntArray"), ValueType::Integer},
        {QStringLiteral("RealArray"), ValueType::Real},
        {QStringLiteral("BoolArray"), ValueType::Boolean},
        {QStringLiteral("TextArray"), ValueType::Text},
    };
    // These names carry neither brackets nor a list wrapper, so the general array test below would
    // miss them.
    if (exported.contains(t)) return {ValueType::Array, exported.value(t)};
    const bool array = t.endsWith(u"[]") || t.startsWith(u"vector<") ||
                       t.startsWith(u"std::vector<") || t.startsWith(u"List<") ||
                       t.startsWith(u"ArrayList<");
    if (array) {
        t.remove(QStringLiteral("[]"));
        t.remove(QRegularExpression(QStringLiteral("^(std::)?(vector|List|ArrayList)<")));
        t.remove(u'>');
    }
    static const QRegularExpression integer(
        QStringLiteral("^(unsigned|signed)?(int|long|short|longlong|longint|byte|sbyte|uint|ulong|"
                       "ushort|Integer|Long|size_t|unsigned|int64_t|int32_t)$"));
    ValueType base = ValueType::Unknown;
    if (integer.match(t).hasMatch())
        base = ValueType::Integer;
    else if (t == u"double" || t == u"float" || t == u"Double" || t == u"Float" || t == u"decimal")
        base = ValueType::Real;
    else if (t == u"String" || t == u"string" || t == u"std::string" || t == u"char*" ||
             t == u"constchar*")
        base = ValueType::Text;
    else if (t == u"bool" || t == u"boolean" || t == u"Boolean")
        base = ValueType::Boolean;
    if (array) {
        v.type = ValueType::Array;
        v.element = base;
    } else {
        v.type = base;
    }
    return v;
}

// Brackets the text if it binds more loosely than the place asks for. `a + b` in a place of level
// Multiply gives `(a + b)`. Callers pass a level plus one where an operand of equal strength needs
// brackets as well.
QString ExpressionReader::Bracketed(const Expression& e, int level) {
    return e.level < level ? u'(' + e.text + u')' : e.text;
}

// Does what Bracketed does but returns the whole expression, so the type and the verbatim flag
// stay available. The level rises to Atom with the brackets, which keeps a later step from adding
// a second pair.
Expression ExpressionReader::ReadAt(const SyntaxNode& node, int level, int depth) {
    Expression e = Read(node, depth);
    if (e.level < level) {
        e.text = u'(' + e.text + u')';
        e.level = Expression::Atom;
    }
    return e;
}

// The fallback for whatever has no counterpart: it reports a warning, with a general message if
// `why` is empty, and keeps the source text. `simplified` folds line breaks and runs of blanks, so
// an expression spread over several lines ends up on one. Binary, Join and List pass the flag set
// here on to their own result.
Expression ExpressionReader::Verbatim(const SyntaxNode& node, const QString& why) {
    mContext.Warn(
        node, why.isEmpty()
                  ? QStringLiteral("»%1« wurde wörtlich übernommen").arg(node.Text().simplified())
                  : why);
    Expression e;
    e.text = node.Text().simplified();
    e.verbatim = true;
    return e;
}

QString ExpressionReader::OperatorOf(const SyntaxNode& node) {
    // Where the grammar gives the operator no field of its own, the first unnamed child that is
    // not a round bracket is taken.
    const SyntaxNode op = node.Field("operator");
    if (op) return op.Text();
    for (const SyntaxNode& c : node.Children())
        if (!c.IsNamed() && !c.Is("(") && !c.Is(")")) return c.Text();
    return QString();
}

// A null node gives an empty expression without a warning. Handlers that need an operand therefore
// have to check for it themselves, as Binary and Unary do.
Expression ExpressionReader::Read(const SyntaxNode& node, int depth) {
    if (node.IsNull()) return {};
    // Each nested read passes a depth one higher, so this bounds the recursion; source nested
    // without limit would otherwise use up the stack. Verbatim does not descend any further.
    if (depth > kMaxNesting)
        return Verbatim(node,
                        QStringLiteral("Ausdruck zu tief verschachtelt; wörtlich übernommen"));
    const auto kind = mContext.table.expressions.constFind(node.Type());
    if (kind == mContext.table.expressions.constEnd()) return Verbatim(node, QString());
    switch (*kind) {
        case E::Binary:
            return Binary(node, depth);
        case E::Comparison:
            return Comparison(node, depth);
        case E::Unary:
            return Unary(node, depth);
        case E::Parenthesized: {
            const auto inner = node.NamedChildren();
            if (inner.size() != 1) return Verbatim(node, QString());
            // Only the text and the level change afterwards. The origin survives the brackets, so
            // `!(a.equals(b))` can still become `a <> b` in Unary.
            Expression e = Read(inner[0], depth + 1);
            e.text = u'(' + e.text + u')';
            e.level = Expression::Atom;
            return e;
        }
        case E::Wrapper: {
            // The wrapper itself leaves no trace: the inner expression comes back with its own
            // level and type, and no brackets are added.
            const SyntaxNode value = node.Field("value");
            const auto inner = node.NamedChildren();
            if (value) return Read(value, depth + 1);
            if (inner.size() == 1) return Read(inner[0], depth + 1);
            return Verbatim(node, QString());
        }
        case E::Call:
            return Call(node, depth);
        case E::Name: {
            Expression e;
            e.text = node.Text();
            // Binary needs this type to turn `a / b` into `a div b`, so the variable has to be in
            // the context before the expression is read.
            e.type = mContext.variables.value(e.text).type;
            return e;
        }
        case E::Integer:
            return Number(node, false);
        case E::Real:
            return Number(node, true);
        case E::String:
            return Text(node, depth);
        case E::Character: {
            QString t = node.Text();
            // Takes off the quotes around the character, which becomes a text of length one. For
            // `'"'` Quote then picks single quotes, as the character itself is a double one.
            t = t.mid(1, t.size() - 2);
            if (t.startsWith(u'\\')) t = DecodeEscape(t);
            return {Quote(t), Expression::Atom, ValueType::Text, false};
        }
        case E::True:
            // One node type may stand for both boolean literals, so the source text decides.
            if (node.Text() == u"false")
                return {QStringLiteral("falsch"), Expression::Atom, ValueType::Boolean, false};
            return {QStringLiteral("wahr"), Expression::Atom, ValueType::Boolean, false};
        case E::False:
            return {QStringLiteral("falsch"), Expression::Atom, ValueType::Boolean, false};
        case E::Subscript:
            return Subscript(node, depth);
        case E::Member:
            return Member(node, depth);
        case E::List:
            return List(node, depth);
        case E::Cast:
            return Cast(node, depth);
        case E::Compound: {
            // The value is looked for in three places, since its position depends on the grammar:
            // the field `value`, the field `initializer`, and at last a final child whose type
            // names an initializer.
            SyntaxNode value = node.Field("value");
            if (!value) value = node.Field("initializer");
            if (!value && !node.NamedChildren().empty() &&
                node.NamedChildren().back().Type().contains("initializer"))
                value = node.NamedChildren().back();
            if (!value) return Verbatim(node, QString());
            // The export's empty array `(IntArray){0, NULL}`.
            if (mContext.Helper(WithoutBlanks(node.Field("type").Text())))
                return {QStringLiteral("{}"), Expression::Atom, ValueType::Array, false};
            // A single value of a plain type, `(long long){x}`: the value itself.
            const ValueType type = ImportContext::TypeNamed(node.Field("type").Text()).type;
            // Anything but a single item of a known plain type goes on to the last line of this
            // case, where the initializer is read by its own node type.
            const auto items = value.NamedChildren();
            if (node.Is("compound_literal_expression") && type != ValueType::Unknown &&
                type != ValueType::Array && items.size() == 1)
                return Read(items[0], depth + 1);
            return Read(value, depth + 1);
        }
        case E::Assignment:
        case E::Update:
            return Verbatim(node,
                            QStringLiteral("Zuweisung in einem Ausdruck »%1« wörtlich übernommen")
                                .arg(node.Text().simplified()));
    }
    return Verbatim(node, QString());
}

// `real` is what the table says about the node; the spelling can only raise it to true. The digit
// separators `_` and `'` go first, so that the conversions below see plain digits.
Expression ExpressionReader::Number(const SyntaxNode& node, bool real) {
    QString t = node.Text();
    t.remove(u'_');
    t.remove(u'\'');
    // Hexadecimal has to be settled before the suffixes are stripped, because `d`, `e` and `f` are
    // digits here. `0xFFu` loses the `u` and becomes 255. A value that does not fit 64 bits fails
    // the conversion and is kept as source text.
    if (t.startsWith(u"0x") || t.startsWith(u"0X")) {
        QString digits = t.mid(2);
        while (!digits.isEmpty() && (digits.back() == u'l' || digits.back() == u'L' ||
                                     digits.back() == u'u' || digits.back() == u'U'))
            digits.chop(1);
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (ok) return {QString::number(v), Expression::Atom, ValueType::Integer, false};
        return Verbatim(node, QString());
    }
    if (t.contains(u'.') || (t.contains(u'e') || t.contains(u'E'))) real = true;
    // Takes off type suffixes from the end: `10L` stays the whole number 10, while `5f` turns
    // real. An exponent is not touched, as a digit follows its letter.
    while (!t.isEmpty() && t.back().isLetter()) {
        if (t.back() == u'f' || t.back() == u'F' || t.back() == u'd' || t.back() == u'D' ||
            t.back() == u'm' || t.back() == u'M')
            real = true;
        t.chop(1);
    }
    if (t.contains(u'e') || t.contains(u'E')) {
        // The diagram writes no exponent: 1.5E16 as its digits.
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) return Verbatim(node, QString());
        t = QString::number(v, 'f', QLocale::FloatingPointShortest);
    }
    // A real always shows a decimal point, even after the exponent was resolved: `1.5E16` becomes
    // `15000000000000000` above and gets `.0` here. The next two lines complete `.5` to `0.5` and
    // `5.` to `5.0`.
    if (real && !t.contains(u'.')) t += QStringLiteral(".0");
    if (t.startsWith(u'.')) t.prepend(u'0');
    if (t.endsWith(u'.')) t += u'0';
    return {t, Expression::Atom, real ? ValueType::Real : ValueType::Integer, false};
}

// Maps the operator first, then lets the operand types decide what it means: a join of texts, a
// comparison that was written as a call, or a whole-number division. The checks for joins and
// orderings return early, so the type rules further down deal with plain operators.
Expression ExpressionReader::Binary(const SyntaxNode& node, int depth) {
    const SyntaxNode left = node.Field("left");
    const SyntaxNode right = node.Field("right");
    const QString op = OperatorOf(node);
    if (!left || !right) return Verbatim(node, QString());
    // The table holds only operators with a counterpart; any other one keeps the whole operation
    // as source text, including its operands.
    auto mapped = mContext.table.operators.constFind(op);
    if (mapped == mContext.table.operators.constEnd())
        return Verbatim(
            node, QStringLiteral("Operator »%1« hat keine Entsprechung; »%2« wörtlich übernommen")
                      .arg(op, node.Text().simplified()));
    QString dop = *mapped;
    Expression a = Read(left, depth + 1);
    Expression b = Read(right, depth + 1);
    // One text operand is enough, and the join has to come before the number rules because it
    // treats converted operands in its own way.
    if (dop == u"+" && (a.type == ValueType::Text || b.type == ValueType::Text)) return Join(a, b);
    if (LevelOf(dop) == Expression::Compare) {
        // strcmp(a, b) < 0, a.compareTo(b) < 0: a < b.
        if (a.origin == Expression::Origin::Ordering && b.text == u"0")
            return {a.left + u' ' + dop + u' ' + a.right, Expression::Compare, ValueType::Boolean,
                    a.verbatim};
        // With the zero on the left the sides change places and the operator stays: `0 < strcmp(a,
        // b)` means that a is greater than b, which is written `b < a`.
        if (b.origin == Expression::Origin::Ordering && a.text == u"0")
            return {b.right + u' ' + dop + u' ' + b.left, Expression::Compare, ValueType::Boolean,
                    b.verbatim};
    }
    ValueType type = ValueType::Unknown;
    // In languages whose `/` cuts whole numbers, `7 / 2` is 3, so two Integer operands get `div`.
    // One Real operand is enough for a real division. If neither is certain, `/` stays, the type
    // stays Unknown and the reader is warned.
    if (dop == u"/" && mContext.table.integerDivision) {
        if (a.type == ValueType::Integer && b.type == ValueType::Integer) {
            dop = QStringLiteral("div");
            type = ValueType::Integer;
        } else if (a.type == ValueType::Real || b.type == ValueType::Real) {
            type = ValueType::Real;
        } else {
            mContext.Warn(node, QStringLiteral("Ob »%1« ganzzahlig teilt, ist nicht bekannt; als / "
                                               "(reelle Division) übernommen")
                                    .arg(node.Text().simplified()));
        }
    } else if (dop == u"/") {
        type = ValueType::Real;
    } else if (dop == u"div" || dop == u"mod") {
        type = ValueType::Integer;
    } else if (LevelOf(dop) <= Expression::Compare) {
        // `oder`, `und` and the comparisons have the lowest levels, so one test covers them all.
        type = ValueType::Boolean;
    } else if (dop == u"+" && (a.type == ValueType::Text || b.type == ValueType::Text)) {
        type = ValueType::Text;
    } else if (IsNumber(a.type) && IsNumber(b.type)) {
        // The type is settled only if both operands are known numbers; otherwise it stays Unknown,
        // and a division further out will warn instead of guessing.
        type = (a.type == ValueType::Real || b.type == ValueType::Real) ? ValueType::Real
                                                                        : ValueType::Integer;
    }
    // Brackets can be needed where the source had none, because a call may turn into an operator:
    // `a * Math.trunc(b / c)` becomes `a * (b div c)`.
    const int level = LevelOf(dop);
    Expression e;
    // The left operand keeps its place at an equal level (the operators group to the left);
    // the right one is bracketed unless it binds more strongly.
    e.text = Bracketed(a, level) + u' ' + dop + u' ' + Bracketed(b, level + 1);
    e.level = level;
    e.type = type;
    e.verbatim = a.verbatim || b.verbatim;
    return e;
}

Expression ExpressionReader::Comparison(const SyntaxNode& node, int depth) {
    // Python's a < b < c: the operands and operators alternate; a chain is joined by `und`.
    std::vector<SyntaxNode> operands;
    // Filled in step with the operands: the operator at index i stands between the operands i and
    // i + 1.
    QStringList ops;
    for (const SyntaxNode& c : node.Children()) {
        if (c.IsNamed()) {
            if (!c.Type().contains("comment")) operands.push_back(c);
        } else {
            // As many operators as operands means that the last operand already has its operator,
            // so this token is that operator's second word. In `a not in b` the `not` comes first,
            // and `in` is added to it as `not in`.
            if (!ops.isEmpty() && ops.size() == qsizetype(operands.size()))
                ops.back() += u' ' + c.Text();
            else
                ops << c.Text();
        }
    }
    // Operands and operators must alternate with an operand at both ends, or the indexes below
    // would not match.
    if (operands.size() < 2 || ops.size() != qsizetype(operands.size()) - 1)
        return Verbatim(node, QString());
    QStringList parts;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const auto mapped = mContext.table.operators.constFind(ops[i]);
        if (mapped == mContext.table.operators.constEnd())
            return Verbatim(
                node,
                QStringLiteral("Operator »%1« hat keine Entsprechung; »%2« wörtlich übernommen")
                    .arg(ops[i], node.Text().simplified()));
        // Inner operands are read and written twice, once for each neighbouring comparison: `a < b
        // < c` becomes `a < b und b < c`.
        const Expression a = Read(operands[size_t(i)], depth + 1);
        const Expression b = Read(operands[size_t(i) + 1], depth + 1);
        parts << Bracketed(a, Expression::Compare + 1) + u' ' + *mapped + u' ' +
                     Bracketed(b, Expression::Compare + 1);
    }
    Expression e;
    e.text = parts.join(QStringLiteral(" und "));
    // A chain binds only as tightly as the `und` that joins it, so it gets brackets in places
    // where a single comparison would not.
    e.level = parts.size() > 1 ? Expression::And : Expression::Compare;
    e.type = ValueType::Boolean;
    return e;
}

Expression ExpressionReader::Unary(const SyntaxNode& node, int depth) {
    QString op = OperatorOf(node);
    // The operand's field name depends on the grammar. Without either field the only named child
    // is taken, and with several of them the expression is kept as source text.
    SyntaxNode operand = node.Field("argument");
    if (!operand) operand = node.Field("operand");
    if (!operand) {
        const auto named = node.NamedChildren();
        if (named.size() == 1) operand = named[0];
    }
    if (!operand) return Verbatim(node, QString());
    // The signs are handled without the operator table. A plus is dropped, a minus is put in
    // front, and the operand's type is kept in both cases.
    if (op == u"-" || op == u"+") {
        Expression e = Read(operand, depth + 1);
        if (op == u"-") {
            e.text = u'-' + Bracketed(e, Expression::Negate);
            e.level = Expression::Negate;
        }
        return e;
    }
    const auto mapped = mContext.table.operators.constFind(op);
    if (mapped == mContext.table.operators.constEnd() || *mapped != u"nicht")
        return Verbatim(
            node, QStringLiteral("Operator »%1« hat keine Entsprechung; »%2« wörtlich übernommen")
                      .arg(op, node.Text().simplified()));
    const Expression e = Read(operand, depth + 1);
    // Negating an equality call gives one comparison: `!a.equals(b)` becomes `a <> b` instead of
    // `nicht (a = b)`. Both sides were already bracketed for a comparison when Call stored them.
    if (e.origin == Expression::Origin::Equality)
        return {e.left + QStringLiteral(" <> ") + e.right, Expression::Compare, ValueType::Boolean,
                e.verbatim};
    return {QStringLiteral("nicht ") + Bracketed(e, Expression::Not), Expression::Not,
            ValueType::Boolean, e.verbatim};
}

// Gives the called name with its object, such as `Math.abs`, free of blanks. Call compares these
// names literally, so the spacing of the source must not show up in them.
QString ExpressionReader::CalleeOf(const SyntaxNode& call) {
    if (call.Is("method_invocation")) {
        const SyntaxNode object = call.Field("object");
        const QString name = call.Field("name").Text();
        return object ? WithoutBlanks(object.Text()) + u'.' + name : name;
    }
    return WithoutBlanks(call.Field("function").Text());
}

std::vector<SyntaxNode> ExpressionReader::ArgumentsOf(const SyntaxNode& call) {
    std::vector<SyntaxNode> out;
    for (const SyntaxNode& a : call.Field("arguments").NamedChildren()) {
        if (a.Is("argument")) {
            const auto inner = a.NamedChildren();
            // An argument may be wrapped in a node of its own, with a name in front of the value;
            // the last child is the value.
            if (!inner.empty()) out.push_back(inner.back());
        } else {
            out.push_back(a);
        }
    }
    return out;
}

// A text passes unchanged, anything else becomes a join with an empty text. `str(a + b)` gives `""
// + (a + b)`: the brackets make the sum come before the join. The operand is stored in `right`
// together with its level, so that Unconverted can take the conversion off again.
Expression ExpressionReader::AsText(const Expression& value) {
    if (value.type == ValueType::Text) return value;
    Expression e{QStringLiteral("\"\" + ") + Bracketed(value, Expression::Add + 1), Expression::Add,
                 ValueType::Text, value.verbatim};
    e.origin = Expression::Origin::Converted;
    e.right = value.text;
    e.rightLevel = value.level;
    return e;
}

// The original type was not stored, so the result is Unknown. Join can live with that, since it
// calls this only if the other side is a text.
Expression ExpressionReader::Unconverted(const Expression& e) {
    if (e.origin != Expression::Origin::Converted) return e;
    return {e.right, e.rightLevel, ValueType::Unknown, e.verbatim};
}

// Drops a conversion that the join makes needless: `"n = " + str(n)` becomes `"n = " + n`. If both
// sides are conversions, only the right one is undone: `str(a) + str(b)` becomes `"" + a + b`. The
// `""` that is left keeps the first `+` from adding numbers.
Expression ExpressionReader::Join(Expression a, Expression b) {
    // Either side a text makes `+` a join: a conversion beside a text is the join's own.
    if (b.origin == Expression::Origin::Converted && a.type == ValueType::Text)
        b = Unconverted(b);
    else if (a.origin == Expression::Origin::Converted && b.type == ValueType::Text &&
             b.origin != Expression::Origin::Converted)
        a = Unconverted(a);
    Expression e;
    e.text =
        Bracketed(a, Expression::Add) + QStringLiteral(" + ") + Bracketed(b, Expression::Add + 1);
    e.level = Expression::Add;
    e.type = ValueType::Text;
    e.verbatim = a.verbatim || b.verbatim;
    return e;
}

// Recognises calls of the export's own helper routines and turns them back into the diagram
// operation each stands for. False means that `out` was not touched and Call goes on with its
// other cases.
bool ExpressionReader::Helper(const QString& callee, const std::vector<Expression>& values,
                              Expression* out) {
    using K = codegen::HelperKind;
    const codegen::ProgramHelper* h = mContext.Helper(callee);
    // A negative parameter count accepts any number of values. The kinds Div, Mod, Join and
    // ArrayMaker read the second value, so calls of these need at least two.
    if (!h || (h->parameters >= 0 && h->parameters != int(values.size())) || values.empty())
        return false;
    bool verbatim = false;
    for (const Expression& v : values) verbatim = verbatim || v.verbatim;
    switch (h->kind) {
        // The brackets that the call's commas made needless have to come back: the values `a + 1`
        // and `b * c` give `(a + 1) div (b * c)`.
        case K::Div:
        case K::Mod:
            *out = {Bracketed(values[0], Expression::Multiply) +
                        (h->kind == K::Div ? QStringLiteral(" div ") : QStringLiteral(" mod ")) +
                        Bracketed(values[1], Expression::Multiply + 1),
                    Expression::Multiply, ValueType::Integer, verbatim};
            return true;
        case K::Text:
            *out = AsText(values[0]);
            return true;
        case K::Join:
            *out = Join(values[0], values[1]);
            return true;
        case K::Length:
            *out = {QStringLiteral("länge(") + values[0].text + u')', Expression::Atom,
                    ValueType::Integer, verbatim};
            return true;
        case K::Same:
            *out = values[0];
            return true;
        // The second value is the array itself; a `NULL` in its place stands for an empty one.
        case K::ArrayMaker:
            *out = values[1];
            if (values[1].text == u"NULL")
                *out = {QStringLiteral("{}"), Expression::Atom, ValueType::Array, false};
            return true;
        default:
            return false;
    }
}

Expression ExpressionReader::Cast(const SyntaxNode& node, int depth) {
    const VariableType t = ImportContext::TypeNamed(node.Field("type").Text());
    Expression e = Read(node.Field("value"), depth + 1);
    // A cast to a real makes a division real, which the diagram's `/` is anyway; a cast of a
    // whole number to another whole number type changes nothing the diagram can hold.
    if (t.type == ValueType::Real) {
        // Only the type changes, the cast leaves no text. In `(double)a / b` the left operand now
        // counts as Real, so Binary keeps `/` instead of choosing `div`.
        e.type = ValueType::Real;
        return e;
    }
    // Cutting a Real down to a whole number would change the value, so such a cast is not dropped
    // but kept as source text below.
    if (t.type == ValueType::Integer && e.type != ValueType::Real) return e;
    return Verbatim(node, QString());
}

// Tries the known calls from the most specific to the most general. The order matters: the test
// for a routine of the program accepts any name without a dot, so `len`, `abs`, `str` and the
// export's helpers have to be recognised before it. What passes every case is kept as source text.
Expression ExpressionReader::Call(const SyntaxNode& node, int depth) {
    const QString callee = CalleeOf(node);
    const auto args = ArgumentsOf(node);
    const QString last = callee.section(u'.', -1);
    // A method's object: `x.ToString(...)`, `a.equals(b)`, `a.compareTo(b)`.
    SyntaxNode object = node.Field("object");
    if (!object) {
        const SyntaxNode function = node.Field("function");
        if (function.Is("member_access_expression")) object = function.Field("expression");
    }
    // With any other argument the call is not settled here, which lets `Long.toString(x)` reach
    // its own case further down.
    if (object && (last == u"ToString" || last == u"toString") && args.size() <= 1) {
        // C# writes numbers with the invariant culture, which is the diagram's way anyway.
        if (args.empty() || args[0].Text().endsWith(QStringLiteral("InvariantCulture")))
            return AsText(Read(object, depth + 1));
    }
    QStringList texts;
    // The arguments are read once, here, and shared by the cases below; `texts` holds the same
    // results as plain text for calls that are written out again.
    std::vector<Expression> values;
    for (const SyntaxNode& a : args) {
        values.push_back(Read(a, depth + 1));
        texts << values.back().text;
    }
    Expression helper;
    if (Helper(callee, values, &helper)) return helper;
    // An equality is complete at once as `a = b`. An ordering has no diagram form by itself, so it
    // keeps its source text and stores both sides in `left` and `right`, until Binary finds it
    // compared with 0.
    if (object && (last == u"equals" || last == u"Equals" || last == u"compareTo") &&
        values.size() == 1) {
        const Expression a = Read(object, depth + 1);
        Expression e;
        e.left = Bracketed(a, Expression::Compare + 1);
        e.right = Bracketed(values[0], Expression::Compare + 1);
        e.verbatim = a.verbatim || values[0].verbatim;
        if (last == u"compareTo") {
            e.origin = Expression::Origin::Ordering;
            e.text = node.Text().simplified();
            e.type = ValueType::Integer;
        } else {
            e.origin = Expression::Origin::Equality;
            e.text = e.left + QStringLiteral(" = ") + e.right;
            e.level = Expression::Compare;
            e.type = ValueType::Boolean;
        }
        return e;
    }
    if ((callee == u"strcmp" || callee == u"string.CompareOrdinal") && values.size() == 2) {
        Expression e;
        e.origin = Expression::Origin::Ordering;
        e.left = Bracketed(values[0], Expression::Compare + 1);
        e.right = Bracketed(values[1], Expression::Compare + 1);
        e.text = node.Text().simplified();
        e.type = ValueType::Integer;
        e.verbatim = values[0].verbatim || values[1].verbatim;
        return e;
    }
    // C++'s casts as C's, and its texts made of literals: the value itself.
    if (callee.startsWith(u"static_cast<") && callee.endsWith(u'>') && values.size() == 1) {
        // 12 is the length of `static_cast<`, and the last character is the closing `>`:
        // `static_cast<double>` leaves `double`.
        const VariableType t = ImportContext::TypeNamed(callee.mid(12).chopped(1));
        if (t.type == ValueType::Real) {
            Expression e = values[0];
            e.type = ValueType::Real;
            return e;
        }
        if (t.type == ValueType::Integer && values[0].type != ValueType::Real) return values[0];
        // A cast to the type the value already has changes nothing. Other casts fall through to
        // the end and stay source text, as their name with `<` does not pass for a plain routine
        // name.
        if (t.type != ValueType::Unknown && t.type == values[0].type) return values[0];
    }
    if ((callee == u"std::string" || callee == u"string") && values.size() == 1 &&
        values[0].type == ValueType::Text)
        return values[0];
    // JavaScript's division of whole numbers.
    if (callee == u"Math.trunc" && args.size() == 1 && args[0].Is("binary_expression") &&
        OperatorOf(args[0]) == u"/") {
        // Reading the argument above made it a real division, so its two operands are read anew
        // and joined with `div`.
        const Expression a = Read(args[0].Field("left"), depth + 1);
        const Expression b = Read(args[0].Field("right"), depth + 1);
        return {Bracketed(a, Expression::Multiply) + QStringLiteral(" div ") +
                    Bracketed(b, Expression::Multiply + 1),
                Expression::Multiply, ValueType::Integer, a.verbatim || b.verbatim};
    }
    if ((callee == u"Long.toString" || callee == u"Integer.toString" ||
         callee == u"Double.toString" || callee == u"Boolean.toString") &&
        values.size() == 1)
        return AsText(values[0]);
    // Writes a call with the arguments already read. They stand between commas, so they need no
    // brackets whatever their level, and the call as a whole is an Atom.
    auto builtin = [&](const QString& name, ValueType type) {
        return Expression{name + u'(' + texts.join(QStringLiteral(", ")) + u')', Expression::Atom,
                          type, false};
    };
    if (callee == u"len" && values.size() == 1)
        return builtin(QStringLiteral("länge"), ValueType::Integer);
    if ((callee == u"abs" || callee == u"Math.abs" || callee == u"Math.Abs" ||
         callee == u"std::abs" || callee == u"llabs" || callee == u"labs" || callee == u"fabs" ||
         callee == u"std::llabs" || callee == u"std::fabs") &&
        values.size() == 1) {
        // The result keeps the argument's type, so that `abs(n) / 2` can still be recognised as a
        // whole-number division.
        Expression e = builtin(QStringLiteral("abs"), values[0].type);
        return e;
    }
    if ((callee == u"sqrt" || callee == u"math.sqrt" || callee == u"Math.sqrt" ||
         callee == u"Math.Sqrt" || callee == u"std::sqrt") &&
        values.size() == 1)
        return builtin(QStringLiteral("sqrt"), ValueType::Real);
    if ((callee == u"str" || callee == u"String.valueOf" || callee == u"std::to_string" ||
         callee == u"String" || callee == u"Convert.ToString") &&
        values.size() == 1)
        return AsText(values[0]);
    if ((last == u"length" || last == u"size" || last == u"Count") && values.empty() &&
        callee.contains(u'.')) {
        // Everything before the last dot is the object: `p.names.size()` gives `länge(p.names)`.
        const QString object = callee.section(u'.', 0, -2);
        return {QStringLiteral("länge(") + object + u')', Expression::Atom, ValueType::Integer,
                false};
    }
    if ((callee == u"int" || callee == u"float") && values.size() == 1 &&
        IsNumber(values[0].type)) {
        return values[0];
    }
    // A routine of the program itself: a name without a dot.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    if (plainName.match(callee).hasMatch()) {
        // The result type comes from the context's list of routine results, so that list should be
        // complete before calls are read.
        Expression e = builtin(callee, mContext.results.value(callee));
        for (const Expression& v : values) e.verbatim = e.verbatim || v.verbatim;
        return e;
    }
    return Verbatim(node, QStringLiteral("Aufruf »%1« hat keine Entsprechung; wörtlich übernommen")
                              .arg(node.Text().simplified()));
}

Expression ExpressionReader::Member(const SyntaxNode& node, int) {
    const auto named = node.NamedChildren();
    if (named.size() == 2) {
        const QString member = named[1].Text();
        if (member == u"length" || member == u"Length" || member == u"Count")
            return {QStringLiteral("länge(") + WithoutBlanks(named[0].Text()) + u')',
                    Expression::Atom, ValueType::Integer, false};
    }
    // C: the items of the export's array, `a.items[i]`.
    if (named.size() == 2 && named[1].Text() == u"items" &&
        mContext.variables.value(named[0].Text()).type == ValueType::Array) {
        // Leaving out `items` turns `a.items[i]` into `a[i]`. Subscript looks up the element type
        // by this very text, so it has to be the variable's name.
        Expression e;
        e.text = named[0].Text();
        e.type = ValueType::Array;
        return e;
    }
    if (node.Is("qualified_identifier")) {
        Expression e;
        e.text = WithoutBlanks(node.Text());
        return e;
    }
    return Verbatim(node, QString());
}

Expression ExpressionReader::Subscript(const SyntaxNode& node, int depth) {
    auto named = node.NamedChildren();
    if (named.size() != 2) return Verbatim(node, QString());
    SyntaxNode index = named[1];
    // Some grammars wrap the index in one or more list nodes, which are peeled off one by one. A
    // list with several entries, as in `a[i, j]`, has no counterpart and stays source text.
    while (index.Is("bracketed_argument_list") || index.Is("argument") ||
           index.Is("subscript_argument_list")) {
        const auto inner = index.NamedChildren();
        if (inner.size() != 1) return Verbatim(node, QString());
        index = inner[0];
    }
    const Expression array = Read(named[0], depth + 1);
    const Expression i = Read(index, depth + 1);
    Expression e;
    e.text = Bracketed(array, Expression::Atom) + u'[' + i.text + u']';
    // The lookup goes by the array's text, so it finds an element type for a variable's name; for
    // `a[i][j]` the key is `a[i]`.
    e.type = mContext.variables.value(array.text).element;
    e.verbatim = array.verbatim || i.verbatim;
    return e;
}

// The items stand between commas and need no brackets; a list without items gives `{}`.
Expression ExpressionReader::List(const SyntaxNode& node, int depth) {
    QStringList items;
    bool verbatim = false;
    for (const SyntaxNode& c : node.NamedChildren()) {
        const Expression e = Read(c, depth + 1);
        items << e.text;
        verbatim = verbatim || e.verbatim;
    }
    return {u'{' + items.join(QStringLiteral(", ")) + u'}', Expression::Atom, ValueType::Array,
            verbatim};
}

bool ExpressionReader::IsText(const SyntaxNode& node) const {
    const auto kind = mContext.table.expressions.constFind(node.Type());
    return (kind != mContext.table.expressions.constEnd() && *kind == E::String) ||
           node.Is("interpolated_string_expression");
}

// Nothing is escaped; the choice of quotes has to do. `say "hi"` is put in single quotes. If both
// kinds occur, the inner double quotes become single ones: `it's "ok"` is written `"it's 'ok'"`.
QString ExpressionReader::Quote(const QString& text) {
    if (text.contains(u'"') && !text.contains(u'\'')) return u'\'' + text + u'\'';
    QString t = text;
    t.replace(u'"', u'\'');
    return u'"' + t + u'"';
}

// Splits a text literal into literal pieces and embedded expressions, in source order.
// Neighbouring literal pieces are merged, so no two of them follow each other and Text writes no
// needless `+`.
std::vector<TextPart> ExpressionReader::TextParts(const SyntaxNode& node, int depth) {
    std::vector<TextPart> parts;
    auto addLiteral = [&parts](const QString& s) {
        if (!parts.empty() && !parts.back().isExpression)
            parts.back().literal += s;
        else
            parts.push_back({false, s, {}});
    };
    bool any = false;
    for (const SyntaxNode& c : node.Children()) {
        const QByteArray type = c.Type();
        if (type == "interpolation" || type == "template_substitution") {
            SyntaxNode inner = c.Field("expression");
            if (!inner) {
                // Without a field for the expression, the first named child counts that is not one
                // of the grammar's own interpolation parts, such as its braces or format.
                for (const SyntaxNode& n : c.NamedChildren()) {
                    if (!n.Type().startsWith("interpolation_")) {
                        inner = n;
                        break;
                    }
                }
            }
            parts.push_back({true, QString(), Read(inner, depth + 1)});
            any = true;
        } else if (type.contains("escape")) {
            addLiteral(DecodeEscape(c.Text()));
            any = true;
        } else if (c.IsNamed() && (type.contains("content") || type.contains("fragment"))) {
            // Python keeps escapes inside its content nodes, the text between them in none.
            const auto inner = c.NamedChildren();
            if (inner.empty())
                addLiteral(c.Text());
            else {
                // `at` is the byte up to which the content is taken over. For `a\tb` at bytes 10
                // to 14, the escape covers 11 to 13: first comes the `a` before it, then the tab,
                // then the `b` from 13 on.
                uint32_t at = c.StartByte();
                for (const SyntaxNode& piece : inner) {
                    addLiteral(c.Span(at, piece.StartByte()));
                    at = piece.EndByte();
                    addLiteral(piece.Type().contains("escape") ? DecodeEscape(piece.Text())
                                                               : piece.Text());
                }
                addLiteral(c.Span(at, c.EndByte()));
            }
            any = true;
        } else if (!c.IsNamed() && node.Is("string_content")) {
            // If the node is itself the content, its unnamed children are text; in other nodes
            // they are marks such as the quotes and are skipped.
            addLiteral(c.Text());
            any = true;
        }
    }
    if (!any && node.Children().empty() && !node.Is("string_content")) {
        // A literal without pieces (an empty text or one the grammar keeps whole).
        QString t = node.Text();
        // Prefix characters such as `@`, `$` or `L` come off first, so that the next step removes
        // exactly the two quotes: `@"ab"` becomes `"ab"`, then `ab`.
        static const QRegularExpression prefix(QStringLiteral("^[A-Za-z@$]*"));
        t.remove(prefix);
        if (t.size() >= 2) t = t.mid(1, t.size() - 2);
        if (!t.isEmpty()) addLiteral(t);
    }
    return parts;
}

// Writes the parts as a join: `f"{a + 1} x"` becomes `"" + (a + 1) + " x"`. A literal without
// parts ends as `""`.
Expression ExpressionReader::Text(const SyntaxNode& node, int depth) {
    const auto parts = TextParts(node, depth);
    QStringList pieces;
    bool startsWithText = parts.empty() || !parts.front().isExpression;
    // A value in front needs a text before it; `f"{a}{b}"` would otherwise come out as the sum `a
    // + b`.
    if (!startsWithText) pieces << QStringLiteral("\"\"");
    bool verbatim = false;
    for (const TextPart& p : parts) {
        if (p.isExpression) {
            pieces << Bracketed(p.expression, Expression::Add + 1);
            verbatim = verbatim || p.expression.verbatim;
        } else {
            if (p.literal.contains(u'\n') || p.literal.contains(u'\t'))
                mContext.Warn(
                    node, QStringLiteral("Zeilenwechsel oder Tabulator in einem Text weggelassen"));
            QString literal = p.literal;
            // A newline vanishes and a tab becomes a blank, which is what the warning above
            // reports.
            literal.remove(u'\n');
            literal.replace(u'\t', u' ');
            pieces << Quote(literal);
        }
    }
    if (pieces.isEmpty()) pieces << QStringLiteral("\"\"");
    return {pieces.join(QStringLiteral(" + ")),
            pieces.size() > 1 ? int(Expression::Add) : int(Expression::Atom), ValueType::Text,
            verbatim};
}

}  // namespace kp
