/*
 * Writes the helper functions that a generated program uses to turn an array into text such as {1,
 * 2, 3}. The element types needed are collected as a set of bits made by Bit; Helpers goes through
 * that set and has Helper fill a function template per type, with the expression for one element
 * coming from Item. Function supplies the name in the definition, so calls to the helper have to
 * take their name from there as well.
 */
#include "codegen/arraytext.h"

#include "codegen/languagehelpers.h"

namespace kp::codegen {

using L = CodeLanguage;

namespace {

// Fixes the order in which the helpers are written, whatever order the bits were set in. Unknown
// is absent because Bit counts it as Integer.
constexpr BaseType kElements[] = {BaseType::Integer, BaseType::Real, BaseType::Boolean,
                                  BaseType::Text};

BaseType Known(BaseType element) {
    return element == BaseType::Unknown ? BaseType::Integer : element;
}

/// How one element `item` is written; texts stand in quotation marks, as the diagram's
/// arrays show them.
QString Item(L l, BaseType element, const QString& item) {
    // The expressions call real_text, bool_text, int_text and text_join. Helpers does not write
    // these, so the generated program must have them defined as well, in C ahead of the array
    // functions.
    switch (element) {
        case BaseType::Real:
            return QStringLiteral("real_text(") + item + QLatin1Char(')');
        case BaseType::Boolean:
            return QStringLiteral("bool_text(") + item + QLatin1Char(')');
        case BaseType::Text:
            // The quotation marks are escaped twice, once for this source and once for the
            // generated one: the Java form for a[i] comes out as "\"" + a[i] + "\"". C has no
            // operator for joining strings, hence the nested text_join calls, and Pascal's single
            // quotes need no escape.
            switch (l) {
                case L::C:
                    return QStringLiteral("text_join(text_join(\"\\\"\", %1), \"\\\"\")").arg(item);
                case L::Cpp:
                    return QStringLiteral("\"\\\"\" + %1 + \"\\\"\"").arg(item);
                case L::Pascal:
                    return QStringLiteral("'\"' + %1 + '\"'").arg(item);
                default:
                    return QStringLiteral("\"\\\"\" + %1 + \"\\\"\"").arg(item);
            }
        default:
            switch (l) {
                case L::C:
                    return QStringLiteral("int_text(") + item + QLatin1Char(')');
                case L::Cpp:
                    return QStringLiteral("std::to_string(") + item + QLatin1Char(')');
                case L::Java:
                    return QStringLiteral("Long.toString(") + item + QLatin1Char(')');
                case L::CSharp:
                    // The invariant culture keeps the number's text independent of the settings of
                    // the machine the generated program runs on.
                    return item + QStringLiteral(".ToString(CultureInfo.InvariantCulture)");
                default:
                    return QStringLiteral("IntToStr(") + item + QLatin1Char(')');
            }
    }
}

// The templates share one course: start with "{", put ", " before each element but the first,
// close with "}". For 1, 2, 3 the text grows from "{" over "{1" and "{1, 2" to "{1, 2, 3}"; an
// empty array skips the loop and gives "{}". Passing the three texts to a single arg call fills
// the places in one pass, so a percent sign in an inserted text is not taken for a place.
QString Helper(L l, BaseType element) {
    const QString type = TypeName(l, ValueType{element, true});
    const QString name = ArrayText::Function(l, element);
    switch (l) {
        case L::C:
            // Expects the C array type to be a struct with the members items and length, as a bare
            // C pointer would not know its length.
            return QStringLiteral(
                       "static const char* %1(%2 a) {\n"
                       "    const char* s = \"{\";\n"
                       "    for (long long i = 0; i < a.length; i++) {\n"
                       "        if (i > 0) s = text_join(s, \", \");\n"
                       "        s = text_join(s, %3);\n"
                       "    }\n"
                       "    return text_join(s, \"}\");\n"
                       "}\n\n")
                .arg(name, type, Item(l, element, QStringLiteral("a.items[i]")));
        case L::Cpp:
            return QStringLiteral(
                       "static std::string %1(const %2& a) {\n"
                       "    std::string s = \"{\";\n"
                       "    for (std::size_t i = 0; i < a.size(); ++i) {\n"
                       "        if (i > 0) s += \", \";\n"
                       "        s += %3;\n"
                       "    }\n"
                       "    return s + \"}\";\n"
                       "}\n\n")
                .arg(name, type, Item(l, element, QStringLiteral("a[i]")));
        case L::Java:
            return QStringLiteral(
                       "static String %1(%2 a) {\n"
                       "    StringBuilder s = new StringBuilder(\"{\");\n"
                       "    for (int i = 0; i < a.length; i++) {\n"
                       "        if (i > 0) s.append(\", \");\n"
                       "        s.append(%3);\n"
                       "    }\n"
                       "    return s.append(\"}\").toString();\n"
                       "}\n\n")
                .arg(name, type, Item(l, element, QStringLiteral("a[i]")));
        case L::CSharp:
            // StringBuilder and CultureInfo appear without their namespaces, so the generated file
            // needs System.Text and System.Globalization.
            return QStringLiteral(
                       "static string %1(%2 a) {\n"
                       "    var s = new StringBuilder(\"{\");\n"
                       "    for (int i = 0; i < a.Length; i++) {\n"
                       "        if (i > 0) s.Append(\", \");\n"
                       "        s.Append(%3);\n"
                       "    }\n"
                       "    return s.Append(\"}\").ToString();\n"
                       "}\n\n")
                .arg(name, type, Item(l, element, QStringLiteral("a[i]")));
        case L::Pascal:
            // The overload directive lets several functions named array_text stand side by side.
            // High(a) is -1 for an empty array, so the loop is skipped.
            return QStringLiteral(
                       "function %1(const a: %2): AnsiString; overload;\n"
                       "var\n"
                       "    i: Integer;\n"
                       "begin\n"
                       "    Result := '{';\n"
                       "    for i := 0 to High(a) do\n"
                       "    begin\n"
                       "        if i > 0 then\n"
                       "            Result := Result + ', ';\n"
                       "        Result := Result + %3;\n"
                       "    end;\n"
                       "    Result := Result + '}';\n"
                       "end;\n\n")
                .arg(name, type, Item(l, element, QStringLiteral("a[i]")));
        default:
            return QString();
    }
}

}  // namespace

// The enum's value is the position of the bit, so the values in use must stay below 8 to fit the
// quint8.
quint8 ArrayText::Bit(BaseType element) {
    return quint8(1u << unsigned(Known(element)));
}

QString ArrayText::Function(L l, BaseType element) {
    // C cannot overload functions, so each element type needs a name of its own. The other
    // languages pick the right array_text by the type of its parameter.
    if (l != L::C) return QStringLiteral("array_text");
    switch (Known(element)) {
        case BaseType::Real:
            return QStringLiteral("real_array_text");
        case BaseType::Boolean:
            return QStringLiteral("bool_array_text");
        case BaseType::Text:
            return QStringLiteral("text_array_text");
        default:
            return QStringLiteral("int_array_text");
    }
}

QString ArrayText::Helpers(L l, quint8 elements) {
    QString out;
    // Without arrays to show, not even the heading comment is written.
    if (!elements) return out;
    out += QString::fromUtf8(l == L::C || l == L::Cpp
                                 ? "/* Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen. */\n"
                                 : "// Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen.\n");
    // A set made of Bit(Text) | Bit(Integer) gives the integer helper first and then the one for
    // texts.
    for (BaseType element : kElements)
        if (elements & Bit(element)) out += Helper(l, element);
    return out;
}

}  // namespace kp::codegen
