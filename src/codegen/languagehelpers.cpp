#include "codegen/languagehelpers.h"

#include "codegen/arraytext.h"
#include "codegen/programhelpers.h"

#include <QLocale>

namespace kp::codegen {

using L = CodeLanguage;

namespace {

QSet<QString> Words(const char* list) {
    QSet<QString> out;
    for (const QString& w : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.insert(w);
    return out;
}

QString Indent(const QString& block, int levels) {
    if (levels == 0) return block;
    QString out;
    const QString pad(levels * 4, QLatin1Char(' '));
    for (const QString& line : block.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            out += QLatin1Char('\n');
        else
            out += pad + line + QLatin1Char('\n');
    }
    out.chop(1);
    return out;
}

QString U(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

QSet<QString> Names(L l) {
    switch (l) {
        case L::Python:
            return Words(
                "False None True and as assert async await break class continue def del elif "
                "else except finally for from global if import in is lambda nonlocal not or pass "
                "raise return try while with yield match case print input len range int float "
                "str abs sys decimal main list bool type id");
        case L::JavaScript:
            return Words(
                "break case catch class const continue debugger default delete do else export "
                "extends false finally for function if import in instanceof new null return super "
                "switch this throw true try typeof var void while with yield let static enum await "
                "implements package protected interface private public arguments eval undefined "
                "NaN "
                "Infinity Math String Number console require process main");
        case L::Java:
            return Words(
                "abstract assert boolean break byte case catch char class const continue default "
                "do "
                "double else enum extends final finally float for goto if implements import "
                "instanceof int interface long native new package private protected public return "
                "short static strictfp super switch synchronized this throw throws transient try "
                "void volatile while true false null var record yield String Math System Long "
                "Double OUT IN main item");
        case L::CSharp:
            return Words(
                "abstract as base bool break byte case catch char checked class const continue "
                "decimal default delegate do double else enum event explicit extern false finally "
                "fixed float for foreach goto if implicit in int interface internal is lock long "
                "namespace new null object operator out override params private protected public "
                "readonly ref return sbyte sealed short sizeof stackalloc static string struct "
                "switch this throw true try typeof uint ulong unchecked unsafe ushort using "
                "virtual "
                "void volatile while var dynamic Main Math Console String item Keep SetUp In");
        case L::C:
            return Words(
                "auto break case char const continue default do double else enum extern float for "
                "goto if inline int long register restrict return short signed sizeof static "
                "struct "
                "switch typedef union unsigned void volatile while bool true false main printf "
                "puts malloc realloc free exit strlen strcmp strtod strtoll snprintf getchar abs "
                "llabs fabs sqrt floor log10 memcpy strchr strcat NULL EOF isfinite isnan position "
                "IntArray RealArray BoolArray TextArray int_array real_array bool_array "
                "text_array int_array_text real_array_text bool_array_text text_array_text");
        case L::Cpp:
            return Words(
                "alignas alignof and and_eq asm auto bitand bitor bool break case catch char "
                "char16_t char32_t class compl const constexpr const_cast continue decltype "
                "default "
                "delete do double dynamic_cast else enum explicit export extern false float for "
                "friend goto if inline int long mutable namespace new noexcept not not_eq nullptr "
                "operator or or_eq private protected public register reinterpret_cast return short "
                "signed sizeof static static_assert static_cast struct switch template this "
                "thread_local throw true try typedef typeid typename union unsigned using virtual "
                "void volatile wchar_t while xor xor_eq main std item temporary_array");
        case L::Pascal:
            return Words(
                "and array as asm begin break case class const constructor continue destructor div "
                "do downto else end except exit exports false file finalization finally for "
                "function goto if implementation in inherited initialization inline interface is "
                "label library mod nil not object of on operator or out packed procedure program "
                "property raise record repeat resourcestring result self set shl shr string then "
                "threadvar to true try type unit until uses var while with xor int64 double "
                "boolean "
                "ansistring integer real char byte word writeln write readln read length abs sqrt "
                "sysutils math inttostr strtoint64 strtofloat floattostrf trim setup self");
        case L::Latex:
            break;
    }
    return {};
}

const QSet<QString>& HelperNames() {
    static const QSet<QString> names = [] {
        QSet<QString> out;
        for (const ProgramHelper& h : ProgramHelpers())
            if (h.everywhere) out.insert(h.name);
        return out;
    }();
    return names;
}

QString Transliterated(const QString& name) {
    QString out;
    for (const QChar c : name) {
        switch (c.unicode()) {
            case 0xE4:
                out += QStringLiteral("ae");
                break;
            case 0xF6:
                out += QStringLiteral("oe");
                break;
            case 0xFC:
                out += QStringLiteral("ue");
                break;
            case 0xC4:
                out += QStringLiteral("Ae");
                break;
            case 0xD6:
                out += QStringLiteral("Oe");
                break;
            case 0xDC:
                out += QStringLiteral("Ue");
                break;
            case 0xDF:
                out += QStringLiteral("ss");
                break;
            default:
                if (c.unicode() < 0x80) {
                    out += c;
                } else {
                    // Other letters lose their accent where the decomposition has one.
                    const QString d = QString(c).normalized(QString::NormalizationForm_D);
                    out += d.at(0).unicode() < 0x80 ? d.left(1) : QStringLiteral("_");
                }
        }
    }
    return out;
}

QString TypeName(L l, ValueType t) {
    QString base;
    switch (l) {
        case L::Java:
            base = t.base == BaseType::Real      ? QStringLiteral("double")
                   : t.base == BaseType::Boolean ? QStringLiteral("boolean")
                   : t.base == BaseType::Text    ? QStringLiteral("String")
                                                 : QStringLiteral("long");
            return t.array ? base + QStringLiteral("[]") : base;
        case L::CSharp:
            base = t.base == BaseType::Real      ? QStringLiteral("double")
                   : t.base == BaseType::Boolean ? QStringLiteral("bool")
                   : t.base == BaseType::Text    ? QStringLiteral("string")
                                                 : QStringLiteral("long");
            return t.array ? base + QStringLiteral("[]") : base;
        case L::C:
            if (t.array)
                return t.base == BaseType::Real      ? QStringLiteral("RealArray")
                       : t.base == BaseType::Boolean ? QStringLiteral("BoolArray")
                       : t.base == BaseType::Text    ? QStringLiteral("TextArray")
                                                     : QStringLiteral("IntArray");
            return t.base == BaseType::Real      ? QStringLiteral("double")
                   : t.base == BaseType::Boolean ? QStringLiteral("bool")
                   : t.base == BaseType::Text    ? QStringLiteral("const char*")
                                                 : QStringLiteral("long long");
        case L::Cpp:
            base = t.base == BaseType::Real      ? QStringLiteral("double")
                   : t.base == BaseType::Boolean ? QStringLiteral("bool")
                   : t.base == BaseType::Text    ? QStringLiteral("std::string")
                                                 : QStringLiteral("long long");
            return t.array ? QStringLiteral("std::vector<") + base + QLatin1Char('>') : base;
        case L::Pascal:
            base = t.base == BaseType::Real      ? QStringLiteral("Double")
                   : t.base == BaseType::Boolean ? QStringLiteral("Boolean")
                   : t.base == BaseType::Text    ? QStringLiteral("AnsiString")
                                                 : QStringLiteral("Int64");
            return t.array ? QLatin1Char('T') + base + QStringLiteral("Array") : base;
        default:
            return QString();
    }
}

QString IntegerLiteral(L l, qint64 v) {
    const QString s = QString::number(v);
    const bool wide = v > 2147483647LL || v < -2147483647LL;
    if (!wide) return s;
    if (l == L::Java) return s + QLatin1Char('L');
    if (l == L::C || l == L::Cpp) return s + QStringLiteral("LL");
    if (l == L::CSharp) return s + QLatin1Char('L');
    return s;
}

QString RealLiteral(double v) {
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
    return s;
}

QString BoolLiteral(L l, bool v) {
    if (l == L::Python) return v ? QStringLiteral("True") : QStringLiteral("False");
    if (l == L::Pascal) return v ? QStringLiteral("True") : QStringLiteral("False");
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

QString TextLiteral(L l, const QString& text) {
    if (l == L::Pascal) {
        QString out = QStringLiteral("'");
        for (const QChar c : text) {
            if (c == u'\'')
                out += QStringLiteral("''");
            else if (c == u'\t')
                out += QStringLiteral("'#9'");
            else if (c.unicode() >= 0x20)
                out += c;
        }
        return out + QLatin1Char('\'');
    }
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        // C keeps trigraphs in C11: `??` is written so that it cannot start one.
        else if (c == u'?' && (l == L::C || l == L::Cpp) && i + 1 < text.size() &&
                 text[i + 1] == u'?')
            out += QStringLiteral("?\\");
        else if (c.unicode() >= 0x20)
            out += c;
    }
    return out + QLatin1Char('"');
}

namespace {

/// C's maker of an array of `t`'s elements: int_array, real_array, bool_array, text_array.
QString CArrayMaker(ValueType t) {
    return t.base == BaseType::Real      ? QStringLiteral("real_array")
           : t.base == BaseType::Boolean ? QStringLiteral("bool_array")
           : t.base == BaseType::Text    ? QStringLiteral("text_array")
                                         : QStringLiteral("int_array");
}

}  // namespace

QString ArrayLiteral(L l, ValueType t, const QStringList& items) {
    const QString list = items.join(QStringLiteral(", "));
    switch (l) {
        case L::Python:
        case L::JavaScript:
            return QLatin1Char('[') + list + QLatin1Char(']');
        case L::Java:
        case L::CSharp:
            return QStringLiteral("new ") + TypeName(l, t) + QStringLiteral(" {") + list +
                   QLatin1Char('}');
        case L::Cpp:
            return TypeName(l, t) + QLatin1Char('{') + list + QLatin1Char('}');
        case L::Pascal:
            // Create takes no empty list: an empty array is nil of its type.
            if (items.isEmpty()) return TypeName(l, t) + QStringLiteral("(nil)");
            return TypeName(l, t) + QStringLiteral(".Create(") + list + QLatin1Char(')');
        case L::C: {
            // A copy of a compound literal: the array outlives the expression it is made in.
            if (items.isEmpty()) return CArrayMaker(t) + QStringLiteral("(0, NULL)");
            return CArrayMaker(t) + QStringLiteral("(%1, (%2[]){%3})")
                                        .arg(items.size())
                                        .arg(TypeName(l, {t.base}), list);
        }
        default:
            return list;
    }
}

QString DefaultValue(L l, ValueType t) {
    if (t.array) {
        switch (l) {
            case L::Java:
                return QStringLiteral("new ") + TypeName(l, {t.base}) + QStringLiteral("[0]");
            case L::CSharp:
                return QStringLiteral("new ") + TypeName(l, {t.base}) + QStringLiteral("[0]");
            case L::Cpp:
                return TypeName(l, t) + QStringLiteral("{}");
            case L::C:
                return QLatin1Char('(') + TypeName(l, t) + QStringLiteral("){0, NULL}");
            default:
                return QStringLiteral("[]");
        }
    }
    switch (t.base) {
        case BaseType::Real:
            return QStringLiteral("0.0");
        case BaseType::Boolean:
            return BoolLiteral(l, false);
        case BaseType::Text:
            return l == L::Pascal ? QStringLiteral("''") : QStringLiteral("\"\"");
        default:
            return QStringLiteral("0");
    }
}

QString LengthOfArray(L l, const QString& a) {
    switch (l) {
        case L::Python:
            return QStringLiteral("len(") + a + QLatin1Char(')');
        case L::JavaScript:
        case L::Java:
            return a + QStringLiteral(".length");
        case L::CSharp:
            return a + QStringLiteral(".Length");
        case L::Cpp:
            return QStringLiteral("static_cast<long long>(") + a + QStringLiteral(".size())");
        case L::C:
            return a + QStringLiteral(".length");
        default:
            return QStringLiteral("Length(") + a + QLatin1Char(')');
    }
}

QString LengthOfText(L l, const QString& s, UsedHelpers& helpers) {
    switch (l) {
        case L::Python:
            return QStringLiteral("len(") + s + QLatin1Char(')');
        case L::JavaScript:
            return s + QStringLiteral(".length");
        case L::Java:
            return s + QStringLiteral(".length()");
        case L::CSharp:
            return s + QStringLiteral(".Length");
        default:
            // C, C++ and Pascal hold texts as UTF-8 bytes: the helper counts characters.
            helpers.length = true;
            return QStringLiteral("text_length(") + s + QLatin1Char(')');
    }
}

QString AbsCall(L l, ValueType t, const QString& v) {
    switch (l) {
        case L::Python:
            return QStringLiteral("abs(") + v + QLatin1Char(')');
        case L::JavaScript:
        case L::Java:
            return QStringLiteral("Math.abs(") + v + QLatin1Char(')');
        case L::CSharp:
            return QStringLiteral("Math.Abs(") + v + QLatin1Char(')');
        case L::C:
            return (t.base == BaseType::Real ? QStringLiteral("fabs(") : QStringLiteral("llabs(")) +
                   v + QLatin1Char(')');
        case L::Cpp:
            return QStringLiteral("std::abs(") + v + QLatin1Char(')');
        default:
            return QStringLiteral("Abs(") + v + QLatin1Char(')');
    }
}

QString SqrtCall(L l, const QString& v) {
    switch (l) {
        case L::Python:
            return QStringLiteral("math.sqrt(") + v + QLatin1Char(')');
        case L::JavaScript:
        case L::Java:
            return QStringLiteral("Math.sqrt(") + v + QLatin1Char(')');
        case L::CSharp:
            return QStringLiteral("Math.Sqrt(") + v + QLatin1Char(')');
        case L::C:
            return QStringLiteral("sqrt(") + v + QLatin1Char(')');
        case L::Cpp:
            return QStringLiteral("std::sqrt(") + v + QLatin1Char(')');
        default:
            return QStringLiteral("Sqrt(") + v + QLatin1Char(')');
    }
}

QString CommentLine(L l, const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    if (l == L::C || l == L::Cpp) {
        // A backslash at the end would continue the comment, `??/` is one too.
        t.replace(QStringLiteral("??"), QStringLiteral("? ?"));
        if (t.endsWith(QLatin1Char('\\'))) t += QLatin1Char('.');
    }
    // Java reads \u escapes even in comments.
    if (l == L::Java) t.replace(QStringLiteral("\\u"), QStringLiteral("\\ u"));
    const QString mark = l == L::Python ? QStringLiteral("#") : QStringLiteral("//");
    return t.isEmpty() ? mark : mark + QLatin1Char(' ') + t;
}

QString PrintLine(L l, const QStringList& parts) {
    switch (l) {
        case L::Python:
            if (parts.isEmpty()) return QStringLiteral("print()");
            if (parts.size() == 1) return QStringLiteral("print(") + parts[0] + QLatin1Char(')');
            return QStringLiteral("print(") + parts.join(QStringLiteral(", ")) +
                   QStringLiteral(", sep=\"\")");
        case L::JavaScript:
            return QStringLiteral("console.log(") +
                   (parts.isEmpty() ? QStringLiteral("\"\"") : parts.join(QStringLiteral(" + "))) +
                   QLatin1Char(')');
        case L::Java:
            return QStringLiteral("OUT.println(") + parts.join(QStringLiteral(" + ")) +
                   QLatin1Char(')');
        case L::CSharp:
            return QStringLiteral("Console.WriteLine(") + parts.join(QStringLiteral(" + ")) +
                   QLatin1Char(')');
        case L::C: {
            QString format;
            for (qsizetype i = 0; i < parts.size(); ++i) format += QStringLiteral("%s");
            QString s = QStringLiteral("printf(\"") + format + QStringLiteral("\\n\"");
            for (const QString& p : parts) s += QStringLiteral(", ") + p;
            return s + QLatin1Char(')');
        }
        case L::Cpp: {
            QString s = QStringLiteral("std::cout");
            for (const QString& p : parts) s += QStringLiteral(" << ") + p;
            return s + QStringLiteral(" << '\\n'");
        }
        case L::Pascal:
            return parts.isEmpty() ? QStringLiteral("WriteLn")
                                   : QStringLiteral("WriteLn(") + parts.join(QStringLiteral(", ")) +
                                         QLatin1Char(')');
        case L::Latex:
            break;
    }
    return QString();
}

QString LocalDeclaration(L l, const QString& name, ValueType t) {
    switch (l) {
        case L::Python:
            return QString();
        case L::JavaScript:
            return QStringLiteral("let %1 = %2;").arg(name, DefaultValue(l, t));
        case L::Pascal:
            return QStringLiteral("%1: %2 = %3;").arg(name, TypeName(l, t), DefaultValue(l, t));
        default:
            return QStringLiteral("%1 %2 = %3;").arg(TypeName(l, t), name, DefaultValue(l, t));
    }
}

QString Parameter(L l, const QString& name, ValueType t) {
    switch (l) {
        case L::Python:
        case L::JavaScript:
            return name;
        case L::Pascal:
            return name + QStringLiteral(": ") + TypeName(l, t);
        // Arrays are passed by reference, as the diagram's language passes them.
        case L::Cpp:
            return TypeName(l, t) + (t.array ? QStringLiteral("& ") : QStringLiteral(" ")) + name;
        default:
            return TypeName(l, t) + QLatin1Char(' ') + name;
    }
}

QString RoutineSignature(L l, const QString& name, const QStringList& params,
                         std::optional<ValueType> result) {
    switch (l) {
        case L::Python:
            return QStringLiteral("def %1(%2)").arg(name, params.join(QStringLiteral(", ")));
        case L::JavaScript:
            return QStringLiteral("function %1(%2)").arg(name, params.join(QStringLiteral(", ")));
        case L::Pascal: {
            const QString list =
                params.isEmpty()
                    ? QString()
                    : QLatin1Char('(') + params.join(QStringLiteral("; ")) + QLatin1Char(')');
            if (result)
                return QStringLiteral("function %1%2: %3").arg(name, list, TypeName(l, *result));
            return QStringLiteral("procedure %1%2").arg(name, list);
        }
        case L::Java:
        case L::CSharp:
            return QStringLiteral("static %1 %2(%3)")
                .arg(result ? TypeName(l, *result) : QStringLiteral("void"), name,
                     params.join(QStringLiteral(", ")));
        default:
            return QStringLiteral("%1 %2(%3)")
                .arg(result ? TypeName(l, *result) : QStringLiteral("void"), name,
                     params.isEmpty() && l == L::C ? QStringLiteral("void")
                                                   : params.join(QStringLiteral(", ")));
    }
}

QString RoutineHeaderComment(L l, const QString& title) {
    return CommentLine(l, U("Unterprogramm „") + title.simplified() + U("“")) + QLatin1Char('\n');
}

QString ProgramName(L, const QString& name) {
    QString n = Transliterated(name);
    for (QChar& c : n)
        if (!(c.isLetterOrNumber() || c == u'_')) c = u'_';
    if (n.isEmpty() || n[0].isDigit()) n.prepend(QStringLiteral("P"));
    return n;
}

namespace {

QString PythonFile(const AssembleParts& p) {
    const UsedHelpers& h = p.helpers;
    QString out;
    out += QStringLiteral("import sys\n");
    if (p.routines.contains(QStringLiteral("math.sqrt")) ||
        p.main.contains(QStringLiteral("math.sqrt")))
        out += QStringLiteral("import math\n");
    out += QLatin1Char('\n');
    if (h.div)
        out +=
            U("\n"
              "def div(a, b):\n"
              "    \"\"\"Ganzzahlige Division, die zur Null hin abschneidet.\"\"\"\n"
              "    q = abs(a) // abs(b)\n"
              "    return q if (a < 0) == (b < 0) else -q\n"
              "\n"
              "\n"
              "def mod(a, b):\n"
              "    \"\"\"Der Rest der Division div, mit dem Vorzeichen des Dividenden.\"\"\"\n"
              "    return a - b * div(a, b)\n"
              "\n");
    if (h.real)
        out +=
            U("\n"
              "def real_text(x):\n"
              "    \"\"\"Eine Kommazahl kürzest; ab 1e16 und unter 1e-4 mit Exponent.\"\"\"\n"
              "    return repr(float(x))\n"
              "\n");
    if (h.text)
        out +=
            U("\n"
              "def bool_text(b):\n"
              "    return \"wahr\" if b else \"falsch\"\n"
              "\n"
              "\n"
              "def array_text(a):\n"
              "    \"\"\"Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.\"\"\"\n"
              "    def item(v):\n"
              "        if isinstance(v, bool):\n"
              "            return bool_text(v)\n"
              "        if isinstance(v, str):\n"
              "            return '\"' + v + '\"'\n"
              "        if isinstance(v, list):\n"
              "            return array_text(v)\n"
              "        return repr(v)\n"
              "    return \"{\" + \", \".join(item(v) for v in a) + \"}\"\n"
              "\n");
    if (h.input)
        out +=
            U("\n"
              "def read_text():\n"
              "    \"\"\"Eine Zeile der Eingabe, ohne ihr Zeilenende.\"\"\"\n"
              "    return sys.stdin.readline().rstrip(\"\\r\\n\")\n"
              "\n"
              "\n"
              "def read_integer():\n"
              "    return int(read_text())\n"
              "\n"
              "\n"
              "def read_real():\n"
              "    return float(read_text())\n"
              "\n");
    if (h.stub)
        out +=
            U("\n"
              "def bedingung():\n"
              "    \"\"\"Steht für eine Bedingung, die das Struktogramm in Worten nennt.\"\"\"\n"
              "    return False\n"
              "\n");
    if (!p.routines.isEmpty())
        out += QLatin1Char('\n') + p.routines;
    else
        out += QLatin1Char('\n');
    out += QStringLiteral("\ndef main():\n");
    out += QStringLiteral("    sys.stdout.reconfigure(encoding=\"utf-8\")\n");
    if (h.input) out += QStringLiteral("    sys.stdin.reconfigure(encoding=\"utf-8\")\n");
    if (!p.prototypes.isEmpty()) out += QStringLiteral("    sys.setrecursionlimit(20000)\n");
    out += p.main;
    out += QStringLiteral("\n\nmain()\n");
    return out;
}

QString JavaScriptFile(const AssembleParts& p) {
    const UsedHelpers& h = p.helpers;
    QString out = QStringLiteral("\"use strict\";\n\n");
    if (h.real)
        out +=
            U("// Eine Kommazahl kürzest, mit .0 wenn ganz; ab 1e16 und unter 1e-4 mit Exponent.\n"
              "function real_text(x) {\n"
              "    if (!Number.isFinite(x)) return Number.isNaN(x) ? \"nan\" : x > 0 ? \"inf\" : "
              "\"-inf\";\n"
              "    if (x !== 0 && (Math.abs(x) < 1e-4 || Math.abs(x) >= 1e16))\n"
              "        return x.toExponential().replace(/e([+-])(\\d)$/, \"e$10$2\");\n"
              "    if (Number.isInteger(x)) return (Object.is(x, -0) ? \"-\" : \"\") + "
              "x.toFixed(1);\n"
              "    return String(x);\n"
              "}\n\n");
    if (h.text)
        out +=
            U("function bool_text(b) {\n"
              "    return b ? \"wahr\" : \"falsch\";\n"
              "}\n\n"
              "// Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.\n"
              "function array_text(a, real) {\n"
              "    const item = (v) =>\n"
              "        typeof v === \"boolean\" ? bool_text(v)\n"
              "        : typeof v === \"string\" ? '\"' + v + '\"'\n"
              "        : Array.isArray(v) ? array_text(v, real)\n"
              "        : real ? real_text(v) : String(v);\n"
              "    return \"{\" + a.map(item).join(\", \") + \"}\";\n"
              "}\n\n");
    if (h.input)
        out += U(
            "// Die Eingabe, Zeile für Zeile.\n"
            "let input_lines = null;\n"
            "let input_next = 0;\n\n"
            "function read_text() {\n"
            "    if (input_lines === null) input_lines = require(\"fs\").readFileSync(0, "
            "\"utf8\").split(\"\\n\");\n"
            "    const line = input_next < input_lines.length ? input_lines[input_next++] : \"\";\n"
            "    return line.endsWith(\"\\r\") ? line.slice(0, -1) : line;\n"
            "}\n\n"
            "function read_integer() {\n"
            "    return Number(read_text().trim());\n"
            "}\n\n"
            "function read_real() {\n"
            "    return Number(read_text().trim());\n"
            "}\n\n");
    if (h.stub)
        out +=
            U("// Steht für eine Bedingung, die das Struktogramm in Worten nennt.\n"
              "function bedingung() {\n"
              "    return false;\n"
              "}\n\n");
    out += p.routines;
    out += QStringLiteral("function main() {\n") + p.main + QStringLiteral("}\n\nmain();\n");
    return out;
}

QString JavaFile(const AssembleParts& p) {
    const UsedHelpers& h = p.helpers;
    QString out;
    // Only what the program uses is imported.
    QStringList imports{
        QStringLiteral("java.io.FileDescriptor"), QStringLiteral("java.io.FileOutputStream"),
        QStringLiteral("java.io.PrintStream"), QStringLiteral("java.nio.charset.StandardCharsets")};
    if (h.input)
        imports << QStringLiteral("java.io.BufferedReader") << QStringLiteral("java.io.IOException")
                << QStringLiteral("java.io.InputStreamReader")
                << QStringLiteral("java.io.UncheckedIOException");
    if (h.real) imports << QStringLiteral("java.math.BigDecimal");
    imports.sort();
    for (const QString& i : imports) out += QStringLiteral("import ") + i + QStringLiteral(";\n");
    out += QLatin1Char('\n');
    out += QStringLiteral("public class ") + p.programName + QStringLiteral(" {\n");
    QString helpers;
    helpers += QStringLiteral(
        "private static final PrintStream OUT =\n"
        "        new PrintStream(new FileOutputStream(FileDescriptor.out), true, "
        "StandardCharsets.UTF_8);\n\n");
    if (h.input)
        helpers +=
            U("private static final BufferedReader IN =\n"
              "        new BufferedReader(new InputStreamReader(System.in, "
              "StandardCharsets.UTF_8));\n\n"
              "static String read_text() {\n"
              "    try {\n"
              "        String line = IN.readLine();\n"
              "        return line == null ? \"\" : line;\n"
              "    } catch (IOException e) {\n"
              "        throw new UncheckedIOException(e);\n"
              "    }\n"
              "}\n\n"
              "static long read_integer() {\n"
              "    return Long.parseLong(read_text().trim());\n"
              "}\n\n"
              "static double read_real() {\n"
              "    return Double.parseDouble(read_text().trim());\n"
              "}\n\n");
    if (h.real)
        helpers +=
            U("// Eine Kommazahl kürzest, mit .0 wenn ganz; ab 1e16 und unter 1e-4 mit Exponent.\n"
              "static String real_text(double x) {\n"
              "    if (Double.isNaN(x)) return \"nan\";\n"
              "    if (Double.isInfinite(x)) return x > 0 ? \"inf\" : \"-inf\";\n"
              "    if (x == 0) return 1 / x < 0 ? \"-0.0\" : \"0.0\";\n"
              "    BigDecimal d = new BigDecimal(Double.toString(x)).stripTrailingZeros();\n"
              "    if (Math.abs(x) >= 1e-4 && Math.abs(x) < 1e16) {\n"
              "        String s = d.toPlainString();\n"
              "        return s.contains(\".\") ? s : s + \".0\";\n"
              "    }\n"
              "    String digits = d.unscaledValue().abs().toString();\n"
              "    int exponent = digits.length() - 1 - d.scale();\n"
              "    String mantissa = digits.length() > 1 ? digits.charAt(0) + \".\" + "
              "digits.substring(1) : digits;\n"
              "    return (x < 0 ? \"-\" : \"\") + mantissa + (exponent < 0 ? \"e-\" : \"e+\")\n"
              "            + (Math.abs(exponent) < 10 ? \"0\" : \"\") + Math.abs(exponent);\n"
              "}\n\n");
    if (h.text)
        helpers +=
            U("static String bool_text(boolean b) {\n"
              "    return b ? \"wahr\" : \"falsch\";\n"
              "}\n\n");
    helpers += ArrayText::Helpers(L::Java, h.arrayTexts);
    if (h.constant)
        helpers +=
            U("// Eine Bedingung ohne Variable, etwa wahr: Der Compiler hielte sonst, was nach\n"
              "// ihr steht, für unerreichbar.\n"
              "static boolean konstant(boolean b) {\n"
              "    return b;\n"
              "}\n\n");
    if (h.stub)
        helpers +=
            U("// Steht für eine Bedingung, die das Struktogramm in Worten nennt.\n"
              "static boolean bedingung() {\n"
              "    return false;\n"
              "}\n\n");
    out += Indent(helpers, 1) + QLatin1Char('\n');
    out += Indent(p.routines, 1);
    out += QStringLiteral("    public static void main(String[] args) {\n") + p.main +
           QStringLiteral("    }\n}\n");
    return out;
}

QString CSharpFile(const AssembleParts& p) {
    const UsedHelpers& h = p.helpers;
    QString out = QStringLiteral(
        "using System;\nusing System.Globalization;\nusing System.IO;\nusing System.Text;\n\n");
    out += QStringLiteral("public class ") + p.programName + QStringLiteral(" {\n");
    QString helpers;
    helpers += QStringLiteral(
        "static void SetUp() {\n"
        "    var output = new StreamWriter(Console.OpenStandardOutput(), new "
        "UTF8Encoding(false));\n"
        "    output.AutoFlush = true;\n"
        "    Console.SetOut(output);\n"
        "}\n\n");
    if (h.input)
        helpers +=
            U("static readonly TextReader In = new StreamReader(Console.OpenStandardInput(), new "
              "UTF8Encoding(false));\n\n"
              "static string read_text() {\n"
              "    return In.ReadLine() ?? \"\";\n"
              "}\n\n"
              "static long read_integer() {\n"
              "    return long.Parse(read_text().Trim(), CultureInfo.InvariantCulture);\n"
              "}\n\n"
              "static double read_real() {\n"
              "    return double.Parse(read_text().Trim(), CultureInfo.InvariantCulture);\n"
              "}\n\n");
    if (h.real)
        helpers +=
            U("// Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz.\n"
              "static string real_text(double x) {\n"
              "    if (double.IsNaN(x)) return \"nan\";\n"
              "    if (double.IsInfinity(x)) return x > 0 ? \"inf\" : \"-inf\";\n"
              "    string s = \"\";\n"
              "    for (int digits = 1; digits <= 17; digits++) {\n"
              "        s = x.ToString(\"E\" + (digits - 1), CultureInfo.InvariantCulture);\n"
              "        if (double.Parse(s, CultureInfo.InvariantCulture) == x) break;\n"
              "    }\n"
              "    bool negative = s.StartsWith(\"-\");\n"
              "    if (negative) s = s.Substring(1);\n"
              "    int e = s.IndexOf('E');\n"
              "    int exponent = int.Parse(s.Substring(e + 1), CultureInfo.InvariantCulture);\n"
              "    string mantissa = s.Substring(0, e).Replace(\".\", \"\").TrimEnd('0');\n"
              "    if (mantissa.Length == 0) mantissa = \"0\";\n"
              "    if (x != 0 && (Math.Abs(x) < 1e-4 || Math.Abs(x) >= 1e16)) {\n"
              "        string m = mantissa.Length > 1 ? mantissa.Substring(0, 1) + \".\" + "
              "mantissa.Substring(1) : mantissa;\n"
              "        return (negative ? \"-\" : \"\") + m + (exponent < 0 ? \"e-\" : \"e+\")\n"
              "            + Math.Abs(exponent).ToString(\"00\", CultureInfo.InvariantCulture);\n"
              "    }\n"
              "    int point = exponent + 1;\n"
              "    if (point <= 0)\n"
              "        s = \"0.\" + new string('0', -point) + mantissa;\n"
              "    else if (point >= mantissa.Length)\n"
              "        s = mantissa + new string('0', point - mantissa.Length) + \".0\";\n"
              "    else\n"
              "        s = mantissa.Substring(0, point) + \".\" + mantissa.Substring(point);\n"
              "    return negative ? \"-\" + s : s;\n"
              "}\n"
              "\n");
    if (h.text)
        helpers +=
            U("static string bool_text(bool b) {\n"
              "    return b ? \"wahr\" : \"falsch\";\n"
              "}\n\n");
    helpers += ArrayText::Helpers(L::CSharp, h.arrayTexts);
    if (h.keep)
        helpers +=
            U("// Für Variablen, die gesetzt, aber nie gelesen werden.\n"
              "static void Keep<T>(T value) {\n"
              "}\n\n");
    if (h.constant)
        helpers +=
            U("// Eine Bedingung ohne Variable, etwa wahr: Der Compiler hielte sonst, was nach\n"
              "// ihr steht, für unerreichbar.\n"
              "static bool konstant(bool b) {\n"
              "    return b;\n"
              "}\n\n");
    if (h.stub)
        helpers +=
            U("// Steht für eine Bedingung, die das Struktogramm in Worten nennt.\n"
              "static bool bedingung() {\n"
              "    return false;\n"
              "}\n\n");
    out += Indent(helpers, 1) + QLatin1Char('\n');
    out += Indent(p.routines, 1);
    out += QStringLiteral("    public static void Main() {\n        SetUp();\n") + p.main +
           QStringLiteral("    }\n}\n");
    return out;
}

QString CFile(const AssembleParts& p, bool cpp) {
    const UsedHelpers& h = p.helpers;
    QString out;
    if (cpp) {
        out += QStringLiteral(
            "#include <cmath>\n#include <cstdio>\n#include <cstdlib>\n#include "
            "<iostream>\n#include <string>\n#include <vector>\n\n");
    } else {
        out += QStringLiteral(
            "#include <math.h>\n#include <stdbool.h>\n#include <stdio.h>\n#include "
            "<stdlib.h>\n#include <string.h>\n\n");
    }
    if (!cpp && h.arrays) {
        out += U("/* Felder: ihre Länge und ihre Elemente, geteilt wie im Struktogramm. */\n");
        for (const char* base : {"long long", "double", "bool", "const char*"}) {
            const ValueType t{base[0] == 'l'   ? BaseType::Integer
                              : base[0] == 'd' ? BaseType::Real
                              : base[0] == 'b' ? BaseType::Boolean
                                               : BaseType::Text,
                              true};
            const QString type = TypeName(L::C, t), element = QString::fromLatin1(base);
            out += QStringLiteral(
                       "typedef struct {\n    long long length;\n    %2* items;\n} %1;\n\n"
                       "static inline %1 %3(long long length, %2 const* items) {\n"
                       "    %1 a = {length, malloc(sizeof(%2) * (length > 0 ? length : 1))};\n"
                       "    if (!a.items) exit(1);\n"
                       "    if (length > 0) memcpy(a.items, items, sizeof(%2) * length);\n"
                       "    return a;\n}\n\n")
                       .arg(type, element, CArrayMaker(t));
        }
    }
    if (!cpp && (h.join || h.real || h.intText))
        out +=
            U("/* Ein neuer Text aus zwei Texten. */\n"
              "static const char* text_join(const char* a, const char* b) {\n"
              "    size_t n = strlen(a), m = strlen(b);\n"
              "    char* s = malloc(n + m + 1);\n"
              "    if (!s) exit(1);\n"
              "    memcpy(s, a, n);\n"
              "    memcpy(s + n, b, m + 1);\n"
              "    return s;\n"
              "}\n\n");
    if (!cpp && h.intText)
        out +=
            U("static const char* int_text(long long v) {\n"
              "    char buffer[32];\n"
              "    snprintf(buffer, sizeof buffer, \"%lld\", v);\n"
              "    return text_join(buffer, \"\");\n"
              "}\n\n");
    if (!cpp && h.text)
        out +=
            U("static const char* bool_text(bool b) {\n"
              "    return b ? \"wahr\" : \"falsch\";\n"
              "}\n\n");
    if (cpp && h.text)
        out +=
            U("static std::string bool_text(bool b) {\n"
              "    return b ? \"wahr\" : \"falsch\";\n"
              "}\n\n");
    if (h.real) {
        const QString type = cpp ? QStringLiteral("std::string") : QStringLiteral("const char*");
        out += U("/* Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz. */\n");
        out +=
            QStringLiteral("static ") + type +
            U(" real_text(double x) {\n"
              "    char buffer[400];\n"
              "    int digits = 1;\n"
              "    for (; digits < 17; ++digits) {\n"
              "        snprintf(buffer, sizeof buffer, \"%.*g\", digits, x);\n"
              "        if (strtod(buffer, NULL) == x) break;\n"
              "    }\n"
              "    if (!isfinite(x)) {\n"
              "        snprintf(buffer, sizeof buffer, \"%s\", isnan(x) ? \"nan\" : x > 0 ? "
              "\"inf\" : \"-inf\");\n"
              "    } else if (x != 0 && (fabs(x) < 1e-4 || fabs(x) >= 1e16)) {\n"
              "        snprintf(buffer, sizeof buffer, \"%.*e\", digits - 1, x);\n"
              "    } else {\n"
              "        int decimals = x == 0 ? 1 : digits - 1 - (int) floor(log10(fabs(x)));\n"
              "        snprintf(buffer, sizeof buffer, \"%.*f\", decimals > 0 ? decimals : 0, x);\n"
              "        if (!strchr(buffer, '.')) strcat(buffer, \".0\");\n"
              "    }\n"
              "    return ") +
            (cpp ? QStringLiteral("buffer") : QStringLiteral("text_join(buffer, \"\")")) +
            QStringLiteral(";\n}\n\n");
        if (cpp) {
            out.replace(QStringLiteral("strtod(buffer, NULL)"),
                        QStringLiteral("std::strtod(buffer, nullptr)"));
            out.replace(QStringLiteral("snprintf("), QStringLiteral("std::snprintf("));
            out.replace(QStringLiteral("isfinite("), QStringLiteral("std::isfinite("));
            out.replace(QStringLiteral("isnan("), QStringLiteral("std::isnan("));
            out.replace(QStringLiteral("fabs(x) <"), QStringLiteral("std::fabs(x) <"));
            out.replace(QStringLiteral("fabs(x) >="), QStringLiteral("std::fabs(x) >="));
            out.replace(QStringLiteral("(int) floor(log10(fabs(x)))"),
                        QStringLiteral("static_cast<int>(std::floor(std::log10(std::fabs(x))))"));
            out.replace(QStringLiteral("strchr("), QStringLiteral("std::strchr("));
            out.replace(QStringLiteral("strcat("), QStringLiteral("std::strcat("));
            out.replace(QStringLiteral("#include <cstdlib>\n"),
                        QStringLiteral("#include <cstdlib>\n#include <cstring>\n"));
        }
    }
    out += ArrayText::Helpers(cpp ? L::Cpp : L::C, h.arrayTexts);
    if (h.length)
        out +=
            U("/* Die Länge eines Textes in Zeichen (UTF-8). */\n"
              "static long long text_length(") +
            (cpp ? QStringLiteral("const std::string& text") : QStringLiteral("const char* text")) +
            U(") {\n"
              "    long long n = 0;\n") +
            (cpp ? QStringLiteral("    for (char c : text)\n        if ((c & 0xC0) != 0x80) ++n;\n")
                 : QStringLiteral(
                       "    for (; *text; ++text)\n        if ((*text & 0xC0) != 0x80) ++n;\n")) +
            QStringLiteral("    return n;\n}\n\n");
    if (h.input) {
        if (cpp)
            out +=
                U("static std::string read_text() {\n"
                  "    std::string line;\n"
                  "    std::getline(std::cin, line);\n"
                  "    if (!line.empty() && line.back() == '\\r') line.pop_back();\n"
                  "    return line;\n"
                  "}\n\n");
        else
            out +=
                U("/* Eine Zeile der Eingabe, ohne ihr Zeilenende. */\n"
                  "static const char* read_text(void) {\n"
                  "    size_t size = 64, n = 0;\n"
                  "    char* line = malloc(size);\n"
                  "    int c;\n"
                  "    if (!line) exit(1);\n"
                  "    while ((c = getchar()) != EOF && c != '\\n') {\n"
                  "        if (n + 1 == size) {\n"
                  "            size *= 2;\n"
                  "            line = realloc(line, size);\n"
                  "            if (!line) exit(1);\n"
                  "        }\n"
                  "        line[n++] = (char) c;\n"
                  "    }\n"
                  "    if (n > 0 && line[n - 1] == '\\r') --n;\n"
                  "    line[n] = '\\0';\n"
                  "    return line;\n"
                  "}\n\n");
        // Only the readers the program calls: an unused static function is a warning there.
        if (h.readInteger)
            out += cpp ? QStringLiteral(
                             "static long long read_integer() {\n"
                             "    return std::stoll(read_text());\n"
                             "}\n\n")
                       : QStringLiteral(
                             "static long long read_integer(void) {\n"
                             "    return strtoll(read_text(), NULL, 10);\n"
                             "}\n\n");
        if (h.readReal)
            out += cpp ? QStringLiteral(
                             "static double read_real() {\n"
                             "    return std::stod(read_text());\n"
                             "}\n\n")
                       : QStringLiteral(
                             "static double read_real(void) {\n"
                             "    return strtod(read_text(), NULL);\n"
                             "}\n\n");
    }
    if (h.stub)
        out += U("/* Steht für eine Bedingung, die das Struktogramm in Worten nennt. */\nstatic "
                 "bool bedingung(") +
               (cpp ? QString() : QStringLiteral("void")) +
               QStringLiteral(") {\n    return false;\n}\n\n");
    if (cpp && h.temporary)
        out +=
            U("/* Ein Feld, das nur für einen Aufruf entsteht, übergeben wie eine Variable: Es\n"
              "   besteht bis zum Ende der Anweisung. */\n"
              "template <class T>\n"
              "static T& temporary_array(T&& array) {\n"
              "    return array;\n"
              "}\n\n");
    if (!p.prototypes.isEmpty()) {
        for (const QString& proto : p.prototypes) out += proto + QStringLiteral(";\n");
        out += QLatin1Char('\n');
    }
    out += p.routines;
    out += (cpp ? QStringLiteral("int main() {\n") : QStringLiteral("int main(void) {\n")) +
           p.main + QStringLiteral("    return 0;\n}\n");
    return out;
}

QString PascalFile(const AssembleParts& p) {
    const UsedHelpers& h = p.helpers;
    QString out =
        QStringLiteral("program ") + p.programName +
        QStringLiteral(
            ";\n\n{$mode objfpc}{$H+}\n// Konstanten mit Komma in double, wie das Struktogramm "
            "sie liest.\n{$MINFPCONSTPREC 64}\n\nuses\n    SysUtils;\n\n");
    if (h.arrays)
        out +=
            U("type\n"
              "    TInt64Array = array of Int64;\n"
              "    TDoubleArray = array of Double;\n"
              "    TBooleanArray = array of Boolean;\n"
              "    TAnsiStringArray = array of AnsiString;\n\n");
    out +=
        U("procedure SetUp;\n"
          "begin\n"
          "    FormatSettings.DecimalSeparator := '.';\n"
          "end;\n\n");
    if (h.real)
        out +=
            U("// Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz.\n"
              "function real_text(x: Double): AnsiString;\n"
              "var\n"
              "    digits, exponent, point, e: Integer;\n"
              "    s, mantissa: AnsiString;\n"
              "    back: Double;\n"
              "    negative: Boolean;\n"
              "begin\n"
              "    if x = 0 then\n"
              "        Exit('0.0');\n"
              "    digits := 1;\n"
              "    s := FloatToStrF(x, ffExponent, digits, 3);\n"
              "    back := StrToFloat(s);\n"
              "    while (digits < 17) and (back <> x) do\n"
              "    begin\n"
              "        digits := digits + 1;\n"
              "        s := FloatToStrF(x, ffExponent, digits, 3);\n"
              "        back := StrToFloat(s);\n"
              "    end;\n"
              "    negative := s[1] = '-';\n"
              "    if negative then\n"
              "        Delete(s, 1, 1);\n"
              "    e := Pos('E', s);\n"
              "    exponent := StrToInt(Copy(s, e + 1, Length(s)));\n"
              "    mantissa := StringReplace(Copy(s, 1, e - 1), '.', '', []);\n"
              "    while (Length(mantissa) > 1) and (mantissa[Length(mantissa)] = '0') do\n"
              "        Delete(mantissa, Length(mantissa), 1);\n"
              "    if (Abs(x) < 1e-4) or (Abs(x) >= 1e16) then\n"
              "    begin\n"
              "        if Length(mantissa) > 1 then\n"
              "            s := mantissa[1] + '.' + Copy(mantissa, 2, Length(mantissa))\n"
              "        else\n"
              "            s := mantissa;\n"
              "        if exponent < 0 then\n"
              "            s := s + 'e-'\n"
              "        else\n"
              "            s := s + 'e+';\n"
              "        if Abs(exponent) < 10 then\n"
              "            s := s + '0';\n"
              "        s := s + IntToStr(Abs(exponent));\n"
              "        if negative then\n"
              "            s := '-' + s;\n"
              "        Exit(s);\n"
              "    end;\n"
              "    point := exponent + 1;\n"
              "    if point <= 0 then\n"
              "        s := '0.' + StringOfChar('0', -point) + mantissa\n"
              "    else if point >= Length(mantissa) then\n"
              "        s := mantissa + StringOfChar('0', point - Length(mantissa)) + '.0'\n"
              "    else\n"
              "        s := Copy(mantissa, 1, point) + '.' + Copy(mantissa, point + 1, "
              "Length(mantissa));\n"
              "    if negative then\n"
              "        s := '-' + s;\n"
              "    Result := s;\n"
              "end;\n"
              "\n");
    if (h.text)
        out +=
            U("function bool_text(b: Boolean): AnsiString;\n"
              "begin\n"
              "    if b then\n"
              "        Result := 'wahr'\n"
              "    else\n"
              "        Result := 'falsch';\n"
              "end;\n\n");
    out += ArrayText::Helpers(L::Pascal, h.arrayTexts);
    if (h.length)
        out +=
            U("// Die Länge eines Textes in Zeichen (UTF-8).\n"
              "function text_length(const s: AnsiString): Int64;\n"
              "var\n"
              "    i: Integer;\n"
              "begin\n"
              "    Result := 0;\n"
              "    for i := 1 to Length(s) do\n"
              "        if (Ord(s[i]) and $C0) <> $80 then\n"
              "            Result := Result + 1;\n"
              "end;\n\n");
    if (h.input)
        out +=
            U("function read_text: AnsiString;\n"
              "var\n"
              "    line: AnsiString;\n"
              "begin\n"
              "    line := '';\n"
              "    if not Eof(Input) then\n"
              "        ReadLn(line);\n"
              "    Result := line;\n"
              "end;\n\n"
              "function read_integer: Int64;\n"
              "begin\n"
              "    Result := StrToInt64(Trim(read_text));\n"
              "end;\n\n"
              "function read_real: Double;\n"
              "begin\n"
              "    Result := StrToFloat(Trim(read_text));\n"
              "end;\n\n");
    if (h.constant)
        out +=
            U("// Eine Bedingung ohne Variable, etwa wahr: Der Compiler hielte sonst, was nach\n"
              "// ihr steht, für unerreichbar.\n"
              "function konstant(b: Boolean): Boolean;\n"
              "begin\n"
              "    Result := b;\n"
              "end;\n\n");
    if (h.stub)
        out +=
            U("// Steht für eine Bedingung, die das Struktogramm in Worten nennt.\n"
              "function bedingung: Boolean;\n"
              "begin\n"
              "    Result := False;\n"
              "end;\n\n");
    if (!p.prototypes.isEmpty()) {
        for (const QString& proto : p.prototypes) out += proto + QStringLiteral("; forward;\n");
        out += QLatin1Char('\n');
    }
    out += p.routines;
    out += p.main;
    return out;
}

}  // namespace

namespace {

/// At most one empty line between two parts (two in Python, as its style has it).
QString Tidy(L l, QString code) {
    const QString gap = l == L::Python ? QStringLiteral("\n\n\n\n") : QStringLiteral("\n\n\n");
    const QString limit = l == L::Python ? QStringLiteral("\n\n\n") : QStringLiteral("\n\n");
    while (code.contains(gap)) code.replace(gap, limit);
    return code;
}

QString Files(L l, const AssembleParts& p);

}  // namespace

QString Assemble(L l, const AssembleParts& p) {
    return Tidy(l, Files(l, p));
}

namespace {

QString Files(L l, const AssembleParts& p) {
    const QString title = p.title.simplified();
    QString head = CommentLine(l, title) + QLatin1Char('\n') +
                   CommentLine(l, U("Aus dem Struktogramm „") + title + U("“ erzeugt") +
                                      (p.skeleton ? U(" (nur Gerüst).") : QStringLiteral("."))) +
                   QStringLiteral("\n\n");
    switch (l) {
        case L::Python:
            return head + PythonFile(p);
        case L::JavaScript:
            return head + JavaScriptFile(p);
        case L::Java:
            return head + JavaFile(p);
        case L::CSharp:
            return head + CSharpFile(p);
        case L::C:
            return head + CFile(p, false);
        case L::Cpp:
            return head + CFile(p, true);
        case L::Pascal:
            return head + PascalFile(p);
        case L::Latex:
            break;
    }
    return QString();
}

}  // namespace

}  // namespace kp::codegen
