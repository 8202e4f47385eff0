/*
 * Maps the node type names of six tree-sitter grammars to the statement and expression kinds of
 * the import, and source operators to the diagram's own words. Python's table is built on its own;
 * the other five start from CFamily and add what their grammars name differently. insert() on a
 * key that is already there replaces its value, so a language can also override a shared entry.
 * TableOf builds the six tables on its first call and from then on hands out references to them.
 */
#include "codeimport/languagetable.h"

namespace kp {

namespace {

using S = StatementKind;
using E = ExpressionKind;

// The spellings that all six tables start from. `/` maps to itself because the operator alone does
// not decide between a real and a whole quotient: integerDivision says whether `/` of two integers
// becomes `div`. A new entry here changes every language at once.
QHash<QString, QString> CommonOperators() {
    return {
        {QStringLiteral("+"), QStringLiteral("+")},
        {QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("*"), QStringLiteral("*")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("%"), QStringLiteral("mod")},
        {QStringLiteral("=="), QStringLiteral("=")},
        {QStringLiteral("!="), QStringLiteral("<>")},
        {QStringLiteral("<"), QStringLiteral("<")},
        {QStringLiteral("<="), QStringLiteral("<=")},
        {QStringLiteral(">"), QStringLiteral(">")},
        {QStringLiteral(">="), QStringLiteral(">=")},
        {QStringLiteral("&&"), QStringLiteral("und")},
        {QStringLiteral("||"), QStringLiteral("oder")},
        {QStringLiteral("!"), QStringLiteral("nicht")},
    };
}

LanguageTable Python() {
    // The values fill the struct by position: language, statements, expressions, operators,
    // integerDivision, routineType. Moving a field in LanguageTable therefore changes what lands
    // where, here and in CFamily. Python's `/` gives a real even for two integers, hence false.
    LanguageTable t{SourceLanguage::Python, {},    {},
                    CommonOperators(),      false, QByteArrayLiteral("function_definition")};
    t.statements = {
        {"expression_statement", S::Expression},
        {"if_statement", S::If},
        {"while_statement", S::While},
        {"for_statement", S::For},
        {"match_statement", S::Switch},
        {"return_statement", S::Return},
        {"break_statement", S::Break},
        {"continue_statement", S::Continue},
        {"block", S::Block},
        {"pass_statement", S::Skip},
        {"import_statement", S::Skip},
        {"import_from_statement", S::Skip},
        {"future_import_statement", S::Skip},
    };
    // `a < b <= c` is one node with several operators in Python's grammar, so comparisons cannot
    // share Binary, which has one left and one right side.
    t.expressions = {
        {"binary_operator", E::Binary},
        {"boolean_operator", E::Binary},
        {"comparison_operator", E::Comparison},
        {"not_operator", E::Unary},
        {"unary_operator", E::Unary},
        {"parenthesized_expression", E::Parenthesized},
        {"call", E::Call},
        {"identifier", E::Name},
        {"integer", E::Integer},
        {"float", E::Real},
        {"string", E::String},
        {"true", E::True},
        {"false", E::False},
        {"subscript", E::Subscript},
        {"attribute", E::Member},
        {"list", E::List},
        {"assignment", E::Assignment},
        {"augmented_assignment", E::Assignment},
    };
    t.operators.insert(QStringLiteral("and"), QStringLiteral("und"));
    t.operators.insert(QStringLiteral("or"), QStringLiteral("oder"));
    t.operators.insert(QStringLiteral("not"), QStringLiteral("nicht"));
    // Python's whole quotient has its own sign, so `7 // 2` becomes `7 div 2` without
    // integerDivision.
    t.operators.insert(QStringLiteral("//"), QStringLiteral("div"));
    t.scaffolding = {QStringLiteral("sys.stdout.reconfigure"),
                     QStringLiteral("sys.stdin.reconfigure"),
                     QStringLiteral("sys.setrecursionlimit")};
    return t;
}

/// What the C family (C, C++, Java, C#, JavaScript) shares.
LanguageTable CFamily(SourceLanguage language, const char* routineType) {
    // True suits Java, C, C++ and C#, where 7 / 2 is 3; JavaScript() sets it back.
    LanguageTable t{language, {}, {}, CommonOperators(), true, QByteArray(routineType)};
    // One map serves several grammars: a braced body is `compound_statement` in C and C++ but
    // `block` in Java and C#. A name that some grammar does not produce does no harm there.
    t.statements = {
        {"expression_statement", S::Expression},
        {"if_statement", S::If},
        {"while_statement", S::While},
        {"do_statement", S::DoWhile},
        {"for_statement", S::For},
        {"switch_statement", S::Switch},
        {"return_statement", S::Return},
        {"break_statement", S::Break},
        {"continue_statement", S::Continue},
        {"compound_statement", S::Block},
        {"block", S::Block},
        {"declaration", S::Declaration},
        {"empty_statement", S::Skip},
        {";", S::Skip},
    };
    // The C and C++ grammars give `3` and `3.5` the same type, number_literal, so Integer does not
    // yet prove a whole number; the text has to tell them apart.
    t.expressions = {
        {"binary_expression", E::Binary},
        {"unary_expression", E::Unary},
        {"parenthesized_expression", E::Parenthesized},
        {"call_expression", E::Call},
        {"identifier", E::Name},
        {"string_literal", E::String},
        {"char_literal", E::Character},
        {"true", E::True},
        {"false", E::False},
        {"subscript_expression", E::Subscript},
        {"assignment_expression", E::Assignment},
        {"update_expression", E::Update},
        {"initializer_list", E::List},
        {"field_expression", E::Member},
        {"number_literal", E::Integer},
        {"cast_expression", E::Cast},
    };
    return t;
}

LanguageTable Java() {
    LanguageTable t = CFamily(SourceLanguage::Java, "method_declaration");
    t.statements.insert("local_variable_declaration", S::Declaration);
    t.statements.insert("enhanced_for_statement", S::ForEach);
    t.statements.insert("switch_expression", S::Switch);
    t.statements.insert("import_declaration", S::Skip);
    t.statements.insert("package_declaration", S::Skip);
    t.expressions.insert("method_invocation", E::Call);
    t.expressions.insert("decimal_integer_literal", E::Integer);
    t.expressions.insert("hex_integer_literal", E::Integer);
    t.expressions.insert("decimal_floating_point_literal", E::Real);
    t.expressions.insert("character_literal", E::Character);
    t.expressions.insert("array_access", E::Subscript);
    t.expressions.insert("field_access", E::Member);
    t.expressions.insert("array_initializer", E::List);
    // `new int[]{1, 2}` plays the part of C's compound literal: what counts is the initialiser
    // inside.
    t.expressions.insert("array_creation_expression", E::Compound);
    return t;
}

LanguageTable C() {
    LanguageTable t = CFamily(SourceLanguage::C, "function_definition");
    t.statements.insert("preproc_include", S::Skip);
    t.statements.insert("preproc_def", S::Skip);
    t.expressions.insert("compound_literal_expression", E::Compound);
    t.expressions.insert("null", E::Name);
    return t;
}

LanguageTable Cpp() {
    LanguageTable t = CFamily(SourceLanguage::Cpp, "function_definition");
    t.statements.insert("preproc_include", S::Skip);
    t.statements.insert("preproc_def", S::Skip);
    t.statements.insert("using_declaration", S::Skip);
    t.statements.insert("for_range_loop", S::ForEach);
    t.expressions.insert("qualified_identifier", E::Member);
    t.expressions.insert("condition_clause", E::Wrapper);
    t.expressions.insert("initializer_list", E::List);
    t.expressions.insert("compound_literal_expression", E::Compound);
    return t;
}

LanguageTable CSharp() {
    LanguageTable t = CFamily(SourceLanguage::CSharp, "method_declaration");
    t.statements.insert("local_declaration_statement", S::Declaration);
    t.statements.insert("foreach_statement", S::ForEach);
    t.statements.insert("using_directive", S::Skip);
    t.expressions.insert("invocation_expression", E::Call);
    t.expressions.insert("integer_literal", E::Integer);
    t.expressions.insert("real_literal", E::Real);
    t.expressions.insert("character_literal", E::Character);
    t.expressions.insert("boolean_literal", E::True);  // told apart by its text
    t.expressions.insert("element_access_expression", E::Subscript);
    t.expressions.insert("member_access_expression", E::Member);
    t.expressions.insert("initializer_expression", E::List);
    t.expressions.insert("array_creation_expression", E::Compound);
    // C# has no single update node: `i++` comes as a postfix expression and ends up as Update,
    // while `++i` shares the prefix type with `-x` and `!x` and so arrives as Unary.
    t.expressions.insert("prefix_unary_expression", E::Unary);
    t.expressions.insert("postfix_unary_expression", E::Update);
    t.expressions.insert("argument", E::Wrapper);
    t.expressions.insert("interpolated_string_expression", E::String);
    // `int` in `int.Parse(s)` is a predefined_type node; as a Name it can stand left of the member
    // like an identifier.
    t.expressions.insert("predefined_type", E::Name);
    return t;
}

LanguageTable JavaScript() {
    LanguageTable t = CFamily(SourceLanguage::JavaScript, "function_declaration");
    // Undoes the true from CFamily: 7 / 2 is 3.5 here, so `/` must not turn into `div`.
    t.integerDivision = false;  // every number is a real
    t.statements.insert("statement_block", S::Block);
    t.statements.insert("lexical_declaration", S::Declaration);
    t.statements.insert("variable_declaration", S::Declaration);
    // The grammar has one type for `for (x of a)` and `for (x in a)`, so both arrive as ForEach.
    t.statements.insert("for_in_statement", S::ForEach);
    t.statements.insert("import_statement", S::Skip);
    t.expressions.insert("number", E::Integer);  // a point makes it a real
    t.expressions.insert("string", E::String);
    t.expressions.insert("template_string", E::String);
    t.expressions.insert("member_expression", E::Member);
    t.expressions.insert("array", E::List);
    t.expressions.insert("augmented_assignment_expression", E::Assignment);
    t.operators.insert(QStringLiteral("==="), QStringLiteral("="));
    t.operators.insert(QStringLiteral("!=="), QStringLiteral("<>"));
    return t;
}

}  // namespace

const LanguageTable& TableOf(SourceLanguage language) {
    // Built once, on the first call, and kept to the end of the program, so the references stay
    // valid. The order must match the indices below: a new language needs a builder, a place here
    // and a case.
    static const LanguageTable tables[] = {Python(), Java(), C(), Cpp(), CSharp(), JavaScript()};
    switch (language) {
        case SourceLanguage::Python:
            return tables[0];
        case SourceLanguage::Java:
            return tables[1];
        case SourceLanguage::C:
            return tables[2];
        case SourceLanguage::Cpp:
            return tables[3];
        case SourceLanguage::CSharp:
            return tables[4];
        case SourceLanguage::JavaScript:
            return tables[5];
    }
    // A value outside the enumerators gets Python's table, so that a reference is always returned.
    return tables[0];
}

}  // namespace kp
