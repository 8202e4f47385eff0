/*
 * Turns the statements of a parsed source file into diagram nodes. Read looks up a syntax node's
 * type in the language's table and hands it to the method for its kind, which builds the text
 * through mExpressions and appends boxes through Emit, while ReadBody descends into blocks. What
 * has no counterpart is kept as source text by Verbatim, with a warning. The methods share
 * mContext: the table, the warnings and the kinds of the variables seen so far. Those kinds
 * influence how later expressions are read, so statements have to be read in source order.
 */
#include "codeimport/statementreader.h"

#include <QRegularExpression>
#include <functional>

#include "codegen/programhelpers.h"
#include "codeimport/codepagefit.h"

namespace kp {

namespace {

using S = StatementKind;

/// The names input goes through in a program: a call reading a line or a number.
bool IsReadCall(const QString& callee) {
    static const QStringList reads = {
        QStringLiteral("input"),
        QStringLiteral("Console.ReadLine"),
        QStringLiteral("prompt"),
        QStringLiteral("readline"),
        QStringLiteral("System.console().readLine"),
    };
    // Exact names come first, then any single variable with a reading method. `in.nextInt` fits
    // the pattern; `a.b.nextInt` does not, since the pattern covers the whole callee and allows
    // one dot.
    if (reads.contains(callee)) return true;
    // Scanner's next..., BufferedReader's readLine, on whatever variable holds it.
    static const QRegularExpression scanner(
        QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*\\.(nextInt|nextLine|next|nextDouble|nextLong|"
                       "nextFloat|nextBoolean|readLine)$"));
    return scanner.match(callee).hasMatch();
}

/// Conversions of a line read to a number, which the diagram's input does by itself.
bool IsConversion(const QString& callee) {
    static const QStringList conversions = {
        QStringLiteral("int"),
        QStringLiteral("float"),
        QStringLiteral("Number"),
        QStringLiteral("parseInt"),
        QStringLiteral("parseFloat"),
        QStringLiteral("int.Parse"),
        QStringLiteral("double.Parse"),
        QStringLiteral("long.Parse"),
        QStringLiteral("Int32.Parse"),
        QStringLiteral("Convert.ToInt32"),
        QStringLiteral("Convert.ToDouble"),
        QStringLiteral("Integer.parseInt"),
        QStringLiteral("Double.parseDouble"),
        QStringLiteral("Long.parseLong"),
        QStringLiteral("float.Parse"),
    };
    // Input looks through such a conversion when it wraps a call, so that `int(input())` is an
    // input and `int(x)` stays an ordinary value.
    return conversions.contains(callee);
}

// The grammars name their call nodes differently; the language's table brings those types to one
// kind. A type that is not in the table is no call.
bool IsCall(const SyntaxNode& node, const LanguageTable& table) {
    const auto kind = table.expressions.constFind(node.Type());
    return kind != table.expressions.constEnd() && *kind == ExpressionKind::Call;
}

// Peels off wrappers until something else appears, so `((x))` gives `x`. The field `value` goes
// before the children, because a wrapper may hold more than its value. With no such field and not
// exactly one named child it stops and returns the wrapper itself, since picking one child would
// drop the rest.
SyntaxNode Unwrapped(SyntaxNode node) {
    while (node.Is("parenthesized_expression") || node.Is("condition_clause") ||
           node.Is("expression_statement")) {
        const SyntaxNode value = node.Field("value");
        const auto named = node.NamedChildren();
        if (value)
            node = value;
        else if (named.size() == 1)
            node = named[0];
        else
            break;
    }
    return node;
}

// Carriage returns go first, so that source with Windows line ends splits into the same lines as
// any other.
QString Normalised(const QString& source) {
    QString t = source;
    t.remove(u'\r');
    // Source indentation means nothing in a box: each line keeps its text only.
    QStringList lines = t.split(u'\n');
    // Trimming changes the copies in the list; line breaks and empty lines survive, so a kept
    // piece of source has as many lines in the box as in the file.
    for (QString& l : lines) l = l.trimmed();
    return lines.join(u'\n');
}

// Compares whole identifier nodes, so `count` is not found in `counter` or inside a string. Beyond
// kMaxNesting the answer is true: the callers simplify a program when a name is absent, and an
// unexamined part must not pass for one without the name.
bool Mentions(const SyntaxNode& node, const QString& name, int depth = 0) {
    if (depth > kMaxNesting) return true;
    if (node.Is("identifier") && node.Text() == name) return true;
    for (const SyntaxNode& c : node.NamedChildren())
        if (Mentions(c, name, depth + 1)) return true;
    return false;
}

/// Whether a value needs nothing of the program: literals, empty arrays (`new long[0]`,
/// `(IntArray){0, NULL}`), no names and no calls.
bool IsConstant(const SyntaxNode& node, int depth = 0) {
    // A part nested too deeply counts as not constant, which makes the caller keep the
    // declaration. The types are matched by a part of their name because the grammars call the
    // same thing `call`, `call_expression` or `invocation_expression`.
    if (depth > kMaxNesting || node.Is("identifier") || node.Type().contains("call") ||
        node.Is("method_invocation") || node.Type().contains("invocation"))
        return false;
    for (const SyntaxNode& c : node.NamedChildren())
        if (!IsConstant(c, depth + 1)) return false;
    return true;
}

/// `name = value` where the value does not read the name.
bool Overwrites(const SyntaxNode& assignment, const QString& name) {
    // The operator is compared as well, since `x += 1` can be an assignment_expression too and
    // reads the old value. `x = 5` overwrites x, `x = x + 1` does not.
    return assignment.Is("assignment_expression") && assignment.Field("left").Is("identifier") &&
           assignment.Field("left").Text() == name &&
           ExpressionReader::OperatorOf(assignment) == u"=" &&
           !Mentions(assignment.Field("right"), name);
}

}  // namespace

// Reads the outermost statements of a routine, where two simplifications look at the neighbours:
// IsOverwritten looks ahead from a declaration, EndsOnlyByReturn looks back from the last return.
// Blocks further inside go through ReadBody, which leaves out neither.
void StatementReader::ReadRoutineBody(const std::vector<SyntaxNode>& body, NodeList& out,
                                      int depth) {
    for (size_t i = 0; i < body.size(); ++i) {
        if (IsOverwritten(body, i)) {
            // Its kinds count still: they tell `/` of whole numbers from `/` of reals.
            NodeList unused;
            Declaration(body[i], unused, true);
            continue;
        }
        // The return a compiler asks for after a loop that only a return leaves.
        if (i + 1 == body.size() && i > 0 && body[i].Is("return_statement") &&
            EndsOnlyByReturn(body[i - 1]))
            continue;
        Read(body[i], out, depth);
    }
}

// Tells whether a loop runs forever unless something returns, which makes a return after it
// unreachable. `while (true) { if (x > 3) return x; }` qualifies; with a `break` of its own in the
// body the statement after the loop can be reached and has to stay.
bool StatementReader::EndsOnlyByReturn(const SyntaxNode& loop) {
    if (!loop.Is("while_statement")) return false;
    const SyntaxNode c = Unwrapped(loop.Field("condition"));
    // Spaces are removed so that the comparison does not depend on how the source is laid out.
    const QString condition = c.Text().remove(u' ');
    if (condition != u"true" && condition != u"1" && condition != u"konstant(true)") return false;
    std::function<bool(const SyntaxNode&, int)> breaks = [&](const SyntaxNode& n, int depth) {
        // Too deep to look counts as a break, so that in doubt the final return is kept.
        if (depth > kMaxNesting || n.Is("break_statement")) return true;
        // A break inside an inner loop or switch ends that one.
        if (depth > 0 && (n.Type().contains("while") || n.Type().contains("for") ||
                          n.Type().contains("do_statement") || n.Type().contains("switch")))
            return false;
        for (const SyntaxNode& child : n.NamedChildren())
            if (breaks(child, depth + 1)) return true;
        return false;
    };
    // Starting at depth 1 puts the body itself under the test for inner loops. In `while (true)
    // for (...) { break; }` the body is the `for`, and the break belongs to that one.
    return !breaks(loop.Field("body"), 1);
}

bool StatementReader::IsOverwritten(const std::vector<SyntaxNode>& body, size_t at) const {
    // A declaration of one variable with a constant value, which the next statement that
    // names the variable sets anew: the value is never read (the code export declares every
    // variable at the top with such a value).
    const SyntaxNode& d = body[at];
    const auto kind = mContext.table.statements.constFind(d.Type());
    if (kind == mContext.table.statements.constEnd() || *kind != S::Declaration) return false;
    // C# puts type and declarators into a variable_declaration inside the statement; in the other
    // grammars the statement holds them itself.
    SyntaxNode holder = d;
    for (const SyntaxNode& c : d.NamedChildren())
        if (c.Is("variable_declaration")) holder = c;
    std::vector<SyntaxNode> declarators;
    for (const SyntaxNode& c : holder.NamedChildren())
        if (c.Is("init_declarator") || c.Is("variable_declarator")) declarators.push_back(c);
    // Dropping the declaration drops all of it, so it must declare one variable. `int a = 0, b =
    // 0;` is kept even if both are set again later.
    if (declarators.size() != 1) return false;
    SyntaxNode name = declarators[0].Field("declarator");
    if (!name) name = declarators[0].Field("name");
    SyntaxNode value = declarators[0].Field("value");
    // Where the grammar has no field for the value, it is the last named child. Two children are
    // needed, because with one there is just the name.
    if (!value) {
        const auto inner = declarators[0].NamedChildren();
        if (inner.size() >= 2) value = inner.back();
    }
    while (name.Is("pointer_declarator")) name = name.Field("declarator");
    if (!name.Is("identifier") || !value || !IsConstant(value)) return false;
    // Unused is accepted along with Sets: a constant that no later statement names is dropped as
    // well. `int x = 0; x = 5;` loses its first statement, `int x = 0; x = x + 1;` keeps it
    // because the assignment reads the 0.
    return FirstUse(std::vector<SyntaxNode>(body.begin() + qsizetype(at) + 1, body.end()),
                    name.Text()) != Use::Reads;
}

// Finds what the statements do first with the variable: set it anew, read it, or not name it.
// Reads is the cautious answer, given whenever the outcome is unclear, because it makes
// IsOverwritten keep the declaration. For a loop or branch the method calls itself on the inner
// blocks.
StatementReader::Use StatementReader::FirstUse(const std::vector<SyntaxNode>& statements,
                                               const QString& var, int depth) const {
    if (depth > kMaxNesting) return Use::Reads;
    for (size_t j = 0; j < statements.size(); ++j) {
        const SyntaxNode& s = statements[j];
        // Statements that do not name the variable cannot decide anything, so the first one that
        // does is looked at in detail.
        if (!Mentions(s, var)) continue;
        const auto named = s.NamedChildren();
        // A call or cast that exists for the compiler or the export, such as `(void) x;`, names
        // the variable without using its value.
        if (s.Is("expression_statement") && named.size() == 1 && IsScaffolding(named[0])) continue;
        if (s.Is("expression_statement"))
            return named.size() == 1 && Overwrites(named[0], var) ? Use::Sets : Use::Reads;
        // The start of a `for` runs before its condition and body. If it overwrites the variable,
        // the old value is gone, whatever the rest of the loop does.
        if (s.Is("for_statement")) {
            SyntaxNode init = s.Field("initializer");
            if (!init) init = s.Field("init");
            if (init && Overwrites(init, var)) return Use::Sets;
        }
        // A loop or branch that sets the variable in each block before reading it, and no
        // statement after it that names it.
        for (size_t k = j + 1; k < statements.size(); ++k)
            if (Mentions(statements[k], var)) return Use::Reads;
        // Here the statement names the variable without being a plain assignment. `int y = x;` and
        // `return x;` read it, and a type outside the table is taken as reading it.
        const auto kind = mContext.table.statements.constFind(s.Type());
        if (kind == mContext.table.statements.constEnd() || *kind == S::Declaration ||
            *kind == S::Return || *kind == S::Expression)
            return Use::Reads;
        // Each child is judged by itself: a block or else clause by its own statements, a single
        // statement without braces as a list of one. A child that is no statement, such as the
        // condition, reads the variable if it names it. One Reads settles the whole, since that
        // path would see the first value.
        for (const SyntaxNode& c : named) {
            const auto inner = mContext.table.statements.constFind(c.Type());
            Use use = Use::Unused;
            if (inner != mContext.table.statements.constEnd() && *inner == S::Block)
                use = FirstUse(c.NamedChildren(), var, depth + 1);
            else if (c.Is("else_clause") || c.Is("else"))
                use = FirstUse(c.NamedChildren(), var, depth + 1);
            else if (inner != mContext.table.statements.constEnd())
                use = FirstUse({c}, var, depth + 1);
            else if (Mentions(c, var))
                use = Use::Reads;
            if (use == Use::Reads) return Use::Reads;
        }
        // No part read the old value, and the loop above found no later statement naming the
        // variable, so it does not matter that a branch or loop body may not run at all.
        return Use::Sets;
    }
    return Use::Unused;
}

// Appends one box, or several for a long statement, and returns the last. The methods for loops
// and branches fill that node's lists afterwards. The pointer stays good while `out` grows,
// because the list holds unique_ptrs and the node itself does not move.
DiagramNode* StatementReader::Emit(NodeList& out, NodeKind kind, const QString& text,
                                   const SyntaxNode& at) {
    QStringList replaced;
    // Encoding comes before splitting, because the limit is counted in bytes of the encoded text.
    // The warning shows the text as it looks after the replacement.
    const QString fitting = CodePageFit::Encodable(text, replaced);
    if (!replaced.isEmpty())
        mContext.Warn(at, QStringLiteral("Zeichen außerhalb der Codepage 1252 ersetzt: »%1«")
                              .arg(fitting.simplified()));
    QList<QByteArray> pieces =
        CodePageFit::SplitStatements(fitting.split(u'\n'), CodePageFit::kCodeTexts);
    if (pieces.size() > 1) {
        // A long plain statement can become several boxes in a row without changing the order of
        // execution. A loop or branch cannot, since each box would be a structure of its own; it
        // keeps the first piece of its text and loses the rest.
        if (kind == NodeKind::Statement) {
            mContext.Warn(at, QStringLiteral("Text über %1 Bytes in %2 Anweisungen geteilt")
                                  .arg(DiagramNode::MaxTextBytes)
                                  .arg(pieces.size()));
        } else {
            mContext.Warn(
                at, QStringLiteral("Text über %1 Bytes gekürzt").arg(DiagramNode::MaxTextBytes));
            pieces = QList<QByteArray>{pieces.front()};
        }
    }
    DiagramNode* last = nullptr;
    for (const QByteArray& piece : pieces) {
        auto node = std::make_unique<DiagramNode>(kind, piece);
        last = node.get();
        out.push_back(std::move(node));
    }
    return last;
}

// The way out for everything without a counterpart: a warning at the source position, then the
// source text in a plain box. The node's children are not read, so a whole loop can end up as the
// lines of one statement.
void StatementReader::Verbatim(NodeList& out, const SyntaxNode& at, const QString& why) {
    mContext.Warn(at, why);
    Emit(out, NodeKind::Statement, Normalised(at.Text()), at);
}

// Accepts the three shapes a body comes in: a block, an else clause, or a single statement without
// braces. `withoutFirst` is set by For and ForEach when the first statement, the copy of the item,
// has gone into the loop's header; it has an effect on a block, the shape CopiedTo demands.
void StatementReader::ReadBody(const SyntaxNode& body, NodeList& out, int depth,
                               bool withoutFirst) {
    if (body.IsNull()) return;
    const auto kind = mContext.table.statements.constFind(body.Type());
    if (kind != mContext.table.statements.constEnd() && *kind == S::Block) {
        const auto statements = body.NamedChildren();
        for (size_t i = withoutFirst ? 1 : 0; i < statements.size(); ++i)
            Read(statements[i], out, depth + 1);
    } else if (body.Is("else_clause") || body.Is("else")) {
        const auto named = body.NamedChildren();
        // Some grammars name the statement behind `else`, others just list it as a child. Either
        // way it comes back through this method, so `else { ... }` and `else if (...)` are both
        // handled.
        SyntaxNode inner = body.Field("body");
        if (inner)
            ReadBody(inner, out, depth + 1);
        else
            for (const SyntaxNode& s : named) ReadBody(s, out, depth + 1);
    } else {
        Read(body, out, depth + 1);
    }
}

// The hub of the class: the table turns the node type into a statement kind, and one method per
// kind does the work. The methods for nested statements call back into this one with a greater
// depth.
void StatementReader::Read(const SyntaxNode& statement, NodeList& out, int depth) {
    // Bounds the recursion. At the limit the statement is kept as text, so its content is not
    // lost.
    if (depth > kMaxNesting) {
        Verbatim(out, statement, QStringLiteral("Zu tief verschachtelt; als Text übernommen"));
        return;
    }
    const auto kind = mContext.table.statements.constFind(statement.Type());
    if (kind == mContext.table.statements.constEnd()) {
        // Comments vanish without a warning; other unknown types are kept and reported with their
        // type name.
        if (statement.Type().contains("comment")) return;
        Verbatim(out, statement,
                 QStringLiteral("»%1« hat keine Entsprechung; als Text übernommen")
                     .arg(QString::fromUtf8(statement.Type())));
        return;
    }
    switch (*kind) {
        case S::Skip:
            return;
        case S::Block:
            ReadBody(statement, out, depth);
            return;
        case S::Expression:
            ExpressionStatement(statement, out);
            return;
        case S::Declaration:
            Declaration(statement, out);
            return;
        case S::If:
            If(statement, out, depth);
            return;
        case S::While:
            While(statement, out, depth);
            return;
        case S::DoWhile: {
            // The source tests whether to go on, and so does `solange`, so the condition is taken
            // unchanged: `do { ... } while (x < 3)` becomes `solange x < 3` under the body. While
            // builds the other form, `bis`, from a break.
            DiagramNode* loop =
                Emit(out, NodeKind::RepeatLoop,
                     QStringLiteral("solange ") + Condition(statement).text, statement);
            ReadBody(statement.Field("body"), loop->body, depth);
            return;
        }
        case S::For:
            // Python's `for` goes over a list or range, the other languages' has a start, a
            // condition and a step, so the two share no reading code.
            if (mContext.table.language == SourceLanguage::Python)
                PythonFor(statement, out, depth);
            else
                For(statement, out, depth);
            return;
        case S::ForEach:
            ForEach(statement, out, depth);
            return;
        case S::Switch:
            Switch(statement, out, depth);
            return;
        case S::Return:
            Return(statement, out);
            return;
        case S::Break:
            // A break that closes a switch section, or the test at the end of Python's `while
            // True`, has been taken out by Switch or While before its statement gets here.
            Verbatim(out, statement,
                     QStringLiteral("»break« hat keine Entsprechung; als Text übernommen"));
            return;
        case S::Continue:
            Verbatim(out, statement,
                     QStringLiteral("»continue« hat keine Entsprechung; als Text übernommen"));
            return;
    }
}

// The grammars keep the tested expression in different fields, and the first one filled is used.
// Switch reads its selector this way too. Unwrapping drops the brackets C-like languages demand,
// so `if (a)` gives the text `a`.
Expression StatementReader::Condition(const SyntaxNode& statement) {
    SyntaxNode c = statement.Field("condition");
    if (!c) c = statement.Field("value");
    if (!c) c = statement.Field("subject");
    return mExpressions.Read(Unwrapped(c));
}

// Fills in a variable's kind from the best evidence there is: the written type, then the kind of
// the value, then for arrays the first number of a literal. A known type is not overruled by the
// value.
void StatementReader::RecordType(const QString& name, const SyntaxNode& typeNode,
                                 const Expression& value) {
    VariableType t;
    if (typeNode) t = ImportContext::TypeNamed(typeNode.Text());
    if (t.type == ValueType::Unknown) {
        t.type = value.type;
        if (value.type == ValueType::Array) {
            // The kind of the first item of a literal stands for all.
            static const QRegularExpression firstItem(QStringLiteral("^\\{\\s*(-?[0-9.]+)"));
            // The decimal point decides: `{3, 4}` captures `3` and gives whole numbers, `{1.5, 2}`
            // captures `1.5` and gives reals. A literal that does not begin with a number leaves
            // the element kind unknown.
            const auto m = firstItem.match(value.text);
            if (m.hasMatch())
                t.element = m.captured(1).contains(u'.') ? ValueType::Real : ValueType::Integer;
        }
    }
    // Reached with a known array type whose element kind the type text did not tell; the literal
    // then supplies it in the same way.
    if (t.type == ValueType::Array && t.element == ValueType::Unknown) {
        static const QRegularExpression firstItem(QStringLiteral("^\\{\\s*(-?[0-9.]+)"));
        const auto m = firstItem.match(value.text);
        if (m.hasMatch())
            t.element = m.captured(1).contains(u'.') ? ValueType::Real : ValueType::Integer;
    }
    // An unknown kind does not replace an entry that is already there. After `int x`, an
    // assignment whose value has no known kind leaves x a whole number.
    if (t.type != ValueType::Unknown || !mContext.variables.contains(name))
        mContext.variables.insert(name, t);
}

// Parameters go into the same variable table as declarations, so this has to happen before the
// routine's body is read. A Python parameter without a type is a bare identifier; a parameter
// without a name, as in `f(void)`, is skipped.
void StatementReader::DeclareParameter(const SyntaxNode& parameter) {
    SyntaxNode name = parameter.Field("name");
    if (!name) name = parameter.Field("declarator");
    if (!name && parameter.Is("identifier")) name = parameter;
    if (!name) return;
    RecordType(name.Text(), parameter.Field("type"), Expression{});
}

// Tries to read a value as input from the user. True means that the `Eingabe` statement is in
// `out`; false means that nothing was emitted and the caller has to treat the value as an ordinary
// expression.
bool StatementReader::Input(const SyntaxNode& value, const QString& target, const SyntaxNode& at,
                            NodeList& out) {
    SyntaxNode v = Unwrapped(value);
    if (!IsCall(v, mContext.table)) return false;
    QString callee = ExpressionReader::CalleeOf(v);
    auto args = ExpressionReader::ArgumentsOf(v);
    // Looks through one conversion whose argument is itself a call: for `int(input("Zahl"))` the
    // callee becomes `input` and its arguments replace those of `int`, giving `Eingabe "Zahl", n`
    // for the target n.
    if (IsConversion(callee) && !args.empty() && IsCall(Unwrapped(args[0]), mContext.table)) {
        v = Unwrapped(args[0]);
        callee = ExpressionReader::CalleeOf(v);
        args = ExpressionReader::ArgumentsOf(v);
    }
    // Programs written by the code export read through helper functions of their own. They are
    // recognised by the helper's kind rather than by a list of names, and just when called without
    // arguments.
    const codegen::ProgramHelper* helper = mContext.Helper(callee);
    const bool exported = helper && args.empty() &&
                          (helper->kind == codegen::HelperKind::ReadText ||
                           helper->kind == codegen::HelperKind::ReadInteger ||
                           helper->kind == codegen::HelperKind::ReadReal);
    if (!exported && !IsReadCall(callee)) return false;
    QString text = QStringLiteral("Eingabe ");
    // The first argument of these two is the prompt shown to the user. It goes into the statement
    // when it is a text; an argument of another read call says nothing to the user and is left
    // out.
    if ((callee == u"input" || callee == u"prompt") && !args.empty() &&
        mExpressions.IsText(args[0]))
        text += mExpressions.Read(args[0]).text + QStringLiteral(", ");
    Emit(out, NodeKind::Statement, text + target, at);
    return true;
}

void StatementReader::Assign(const SyntaxNode& target, const SyntaxNode& op,
                             const SyntaxNode& value, const SyntaxNode& at, NodeList& out) {
    // Where the grammar gives no operator node, the assignment is a plain one.
    const QString opText = op ? op.Text() : QStringLiteral("=");
    // `a, b = b, a` sets both at once. Written as two statements in a row, the second would see
    // the changed first variable, so the line is kept as text.
    if (target.Is("pattern_list") || target.Is("tuple_pattern") || target.Is("tuple")) {
        Verbatim(out, at,
                 QStringLiteral("Diese Zuweisung hat keine Entsprechung; als Text übernommen"));
        return;
    }
    const Expression t = mExpressions.Read(target);
    if (opText == u"=") {
        // Input has to be tried before the value is read as an expression; otherwise the read call
        // would end up on the right side of `:=`.
        if (Input(value, t.text, at, out)) {
            // With neither type nor value as evidence this registers a new name as unknown and
            // leaves a known kind alone.
            if (target.Is("identifier")) RecordType(t.text, {}, Expression{});
            return;
        }
        const Expression v = mExpressions.Read(value);
        if (target.Is("identifier")) RecordType(t.text, {}, v);
        Emit(out, NodeKind::Statement, t.text + QStringLiteral(" := ") + v.text, at);
        return;
    }
    // i += k and the like: the operator without its "=".
    QString binary = opText.left(opText.size() - 1);
    const auto mapped = mContext.table.operators.constFind(binary);
    if (mapped == mContext.table.operators.constEnd()) {
        Verbatim(out, at,
                 QStringLiteral("Operator »%1« hat keine Entsprechung; als Text übernommen")
                     .arg(opText));
        return;
    }
    QString dop = *mapped;
    const Expression v = mExpressions.Read(value);
    // In languages where `/` between whole numbers cuts off the fraction, `n /= 2` becomes `n := n
    // div 2`. Both kinds must be known as whole numbers, which is why declarations are recorded
    // even when they give no box.
    if (dop == u"/" && mContext.table.integerDivision && t.type == ValueType::Integer &&
        v.type == ValueType::Integer)
        dop = QStringLiteral("div");
    // The shorthand applies to the whole right side, so `a -= b + 1` has to become `a := a - (b +
    // 1)`. Asking for one level above the operator also brackets a right side of the same level,
    // which matters for `-` and division.
    const int level = (dop == u"+" || dop == u"-") ? Expression::Add : Expression::Multiply;
    Emit(out, NodeKind::Statement,
         t.text + QStringLiteral(" := ") + t.text + u' ' + dop + u' ' +
             ExpressionReader::Bracketed(v, level + 1),
         at);
}

// Tries the readings from the most specific to the most general: assignment, step by one, stream,
// scaffolding, output, scanf, then any other call as a subroutine. Whatever passes through all of
// them is kept as text.
void StatementReader::ExpressionStatement(const SyntaxNode& statement, NodeList& out) {
    const auto named = statement.NamedChildren();
    if (named.empty()) return;
    const SyntaxNode e = named[0];
    if (named.size() > 1) {
        Verbatim(out, statement,
                 QStringLiteral("Mehrere Ausdrücke in einer Anweisung; als Text übernommen"));
        return;
    }
    const auto kind = mContext.table.expressions.constFind(e.Type());
    // A type outside the table is treated as a Wrapper, which matches none of the branches below.
    // It can still be scaffolding; otherwise it reaches the Verbatim at the end.
    const ExpressionKind k =
        kind == mContext.table.expressions.constEnd() ? ExpressionKind::Wrapper : *kind;
    if (k == ExpressionKind::Assignment) {
        Assign(e.Field("left"), e.Field("operator"), e.Field("right"), statement, out);
        return;
    }
    // Some grammars have a node of its own for `++` and `--`, others count them as unary
    // operators, so both ways lead here.
    if (k == ExpressionKind::Update ||
        (k == ExpressionKind::Unary &&
         (ExpressionReader::OperatorOf(e) == u"++" || ExpressionReader::OperatorOf(e) == u"--"))) {
        const QString op = ExpressionReader::OperatorOf(e);
        SyntaxNode target = e.Field("argument");
        if (!target) {
            const auto inner = e.NamedChildren();
            if (inner.size() == 1) target = inner[0];
        }
        if (!target || (op != u"++" && op != u"--")) {
            Verbatim(out, statement,
                     QStringLiteral("Dieser Ausdruck hat keine Entsprechung; als Text übernommen"));
            return;
        }
        // As a statement the expression's own value is unused, so `i++` and `++i` mean the same:
        // `i := i + 1`. The target may be more than a name: `a[k]--` gives `a[k] := a[k] - 1`.
        const Expression t = mExpressions.Read(target);
        Emit(out, NodeKind::Statement,
             t.text + QStringLiteral(" := ") + t.text +
                 (op == u"++" ? QStringLiteral(" + 1") : QStringLiteral(" - 1")),
             statement);
        return;
    }
    // `cout << x` is a shift to the grammar, hence a binary expression and no call. StreamOutput
    // returns false for any other chain.
    if (k == ExpressionKind::Binary && StreamOutput(e, out)) return;
    if (IsScaffolding(e)) return;
    if (k == ExpressionKind::Call) {
        if (Output(e, out)) return;
        const QString callee = ExpressionReader::CalleeOf(e);
        if (callee == u"scanf") {
            const auto args = ExpressionReader::ArgumentsOf(e);
            // Starts at 1 because the first argument is the format. Each target gets a statement
            // of its own: `scanf("%d %d", &a, &b)` gives `Eingabe a` and `Eingabe b`.
            for (size_t i = 1; i < args.size(); ++i) {
                SyntaxNode target = args[i];
                // Takes the variable out of `&a`; an array name is passed without the sign and
                // stays as it is.
                if (target.Is("pointer_expression")) target = target.Field("argument");
                Emit(out, NodeKind::Statement,
                     QStringLiteral("Eingabe ") + mExpressions.Read(target).text, statement);
            }
            return;
        }
        const Expression call = mExpressions.Read(e);
        // A call the expression reader could not translate is shown as source text in a plain box,
        // not as a subroutine.
        if (call.verbatim) {
            Emit(out, NodeKind::Statement, Normalised(statement.Text()), statement);
            return;
        }
        Emit(out, NodeKind::Subroutine, call.text, statement);
        return;
    }
    Verbatim(out, statement,
             QStringLiteral("Dieser Ausdruck hat keine Entsprechung; als Text übernommen"));
}

// Recognises statements that serve the language or the exported program and say nothing about the
// algorithm. ExpressionStatement drops them without a warning, and FirstUse ignores them when it
// looks for uses of a variable.
bool StatementReader::IsScaffolding(const SyntaxNode& e) const {
    // C's `(void) x;`: a variable marked as used.
    if (e.Is("cast_expression") && e.Field("type").Text().simplified() == u"void") return true;
    // JavaScript's "use strict";
    if (mContext.table.language == SourceLanguage::JavaScript && mExpressions.IsText(e))
        return true;
    if (!IsCall(e, mContext.table)) return false;
    const QString callee = ExpressionReader::CalleeOf(e);
    if (mContext.table.scaffolding.contains(callee)) return true;
    // The export's own helpers for setting up the program or keeping something have no place in
    // the diagram they came from.
    const codegen::ProgramHelper* h = mContext.Helper(callee);
    return h && (h->kind == codegen::HelperKind::SetUp || h->kind == codegen::HelperKind::Keep);
}

// Records the kind of each declared variable and emits an assignment for each one with a value.
// With `typesOnly` nothing is emitted: ReadRoutineBody uses this for a value that is overwritten
// before it is read.
void StatementReader::Declaration(const SyntaxNode& statement, NodeList& out, bool typesOnly) {
    // C# wraps its declarators in a variable_declaration.
    SyntaxNode holder = statement;
    for (const SyntaxNode& c : statement.NamedChildren())
        if (c.Is("variable_declaration")) holder = c;
    const SyntaxNode type = holder.Field("type");
    const QString typeText = type.Text();
    // The scaffolding of input: a Scanner or reader on standard input.
    if (typeText.contains(QStringLiteral("Scanner")) ||
        typeText.contains(QStringLiteral("BufferedReader")))
        return;
    for (const SyntaxNode& d : holder.NamedChildren()) {
        // The type is a child like the declarators and may itself be an identifier, so without
        // this test it would be taken for a variable.
        if (d == type) continue;
        SyntaxNode name, value;
        if (d.Is("init_declarator") || d.Is("variable_declarator")) {
            name = d.Field("declarator");
            if (!name) name = d.Field("name");
            value = d.Field("value");
            if (!value) {
                // C#: the value follows the "=" without a field.
                const auto inner = d.NamedChildren();
                if (inner.size() >= 2) value = inner.back();
            }
        } else if (d.Is("identifier") || d.Is("array_declarator")) {
            name = d;
        } else {
            continue;
        }
        // Worked out anew for each declarator, since `int a[5], n;` shares the written type but
        // declares an array and a number.
        VariableType declared = ImportContext::TypeNamed(typeText);
        // Peels the declarator from the outside until the name is left. An array layer wraps the
        // kind found so far: `int a[5]` gives an array of whole numbers. Pointers and references
        // leave the kind unchanged.
        while (name.Is("array_declarator") || name.Is("pointer_declarator") ||
               name.Is("reference_declarator")) {
            if (name.Is("array_declarator")) declared = {ValueType::Array, declared.type};
            SyntaxNode inner = name.Field("declarator");
            if (!inner) {
                const auto named = name.NamedChildren();
                if (named.empty()) break;
                inner = named[0];
            }
            name = inner;
        }
        const QString varName = name.Text();
        // A declaration without a value does nothing when the program runs, so it gives no box;
        // its kind is still needed for later expressions.
        if (!value || typesOnly) {
            mContext.variables.insert(varName, declared);
            continue;
        }
        if (value.Is("initializer_list") && value.NamedChildren().empty()) continue;
        // `int n = in.nextInt();` becomes `Eingabe n`. Reading the value as an expression first
        // would turn it into an assignment.
        if (Input(value, varName, d, out)) {
            mContext.variables.insert(varName, declared);
            continue;
        }
        const Expression v = mExpressions.Read(value);
        mContext.variables.insert(varName, declared);
        // `var` and similar types tell nothing, so the kind comes from the value. A known array
        // type with an unknown element kind gets that from the literal. This has to follow the
        // insert above, which would overwrite it.
        if (declared.type == ValueType::Unknown)
            RecordType(varName, {}, v);
        else if (declared.type == ValueType::Array && declared.element == ValueType::Unknown)
            RecordType(varName, type, v);
        Emit(out, NodeKind::Statement, varName + QStringLiteral(" := ") + v.text, d);
    }
}

// Reads the print calls of the languages as one `Ausgabe` statement. False means that the call
// prints nothing this method knows, and ExpressionStatement goes on with its other readings.
bool StatementReader::Output(const SyntaxNode& call, NodeList& out) {
    const QString callee = ExpressionReader::CalleeOf(call);
    const auto args = ExpressionReader::ArgumentsOf(call);
    auto items = [&](const std::vector<SyntaxNode>& values, const QString& separator) {
        QStringList texts;
        for (size_t i = 0; i < values.size(); ++i) {
            // The separator is printed between the values, so it becomes a text item of its own:
            // `print("Summe:", s)` gives `"Summe:"`, `" "` and `s`, which `emit` joins to `Ausgabe
            // "Summe: ", s`.
            if (i > 0 && !separator.isEmpty()) texts << ExpressionReader::Quote(separator);
            // A text with holes (f"{n}! = {f}") is a list of values to the output.
            const auto parts = mExpressions.IsText(values[i]) ? mExpressions.TextParts(values[i])
                                                              : std::vector<TextPart>();
            // Without an inserted expression the value is read whole or as a joined chain. With
            // one, its parts become separate items in their order, so `f"{n}! = {f}"` gives `n`,
            // `"! = "`, `f`.
            const bool holes = std::any_of(parts.begin(), parts.end(),
                                           [](const TextPart& p) { return p.isExpression; });
            if (!holes) {
                // An empty list means that the value is no chain of texts and converted values,
                // and it is read as a single expression.
                const QStringList pieces = JoinedTexts(values[i]);
                if (!pieces.isEmpty())
                    texts << pieces;
                else
                    texts << ExpressionReader::Unconverted(mExpressions.Read(values[i])).text;
                continue;
            }
            for (const TextPart& p : parts) {
                if (p.isExpression)
                    texts << p.expression.text;
                else if (!p.literal.isEmpty())
                    texts << ExpressionReader::Quote(QString(p.literal).remove(u'\n'));
            }
        }
        return texts;
    };
    auto emit = [&](QStringList texts) {
        // Neighbouring text literals become one.
        QStringList merged;
        static const QRegularExpression plainText(QStringLiteral("^\"[^\"]*\"$"));
        for (const QString& t : texts) {
            // Both sides must be literals without a quote inside. Then the closing quote of the
            // first and the opening quote of the second drop out: `"a"` and `" "` become `"a "`.
            if (!merged.isEmpty() && plainText.match(merged.back()).hasMatch() &&
                plainText.match(t).hasMatch())
                merged.back() = merged.back().chopped(1) + t.mid(1);
            else
                merged << t;
        }
        // `print()` writes an empty line, and the statement needs at least one item to say so.
        if (merged.isEmpty()) merged << QStringLiteral("\"\"");
        Emit(out, NodeKind::Statement,
             QStringLiteral("Ausgabe ") + merged.join(QStringLiteral(", ")), call);
    };
    if (mContext.table.language == SourceLanguage::Python && callee == u"print") {
        std::vector<SyntaxNode> values;
        // Python puts a blank between the values unless `sep=` says otherwise. Keyword arguments
        // are taken out here so that they are not printed as values.
        QString separator = QStringLiteral(" ");
        for (const SyntaxNode& a : args) {
            if (a.Is("keyword_argument")) {
                const QString key = a.Field("name").Text();
                const auto parts = mExpressions.TextParts(a.Field("value"));
                const QString literal =
                    parts.size() == 1 && !parts[0].isExpression ? parts[0].literal : QString();
                if (key == u"sep")
                    separator = literal;
                else if (key == u"end" && literal != u"\n")
                    mContext.Warn(call, QStringLiteral("Eine Ausgabe endet immer mit einem "
                                                       "Zeilenwechsel (end= nicht übernommen)"));
                continue;
            }
            values.push_back(a);
        }
        emit(items(values, separator));
        return true;
    }
    if (callee == u"console.log") {
        emit(items(args, QStringLiteral(" ")));
        return true;
    }
    // OUT: the export's stream of UTF-8 on standard output.
    const bool line = callee == u"System.out.println" || callee == u"Console.WriteLine" ||
                      callee == u"puts" || callee == u"OUT.println";
    const bool noLine = callee == u"System.out.print" || callee == u"Console.Write" ||
                        callee == u"process.stdout.write" || callee == u"OUT.print";
    // The diagram's output ends its line in any case, so the calls that do not end it get a
    // warning while their values are taken over as usual.
    if (line || noLine) {
        if (noLine)
            mContext.Warn(
                call, QStringLiteral(
                          "Eine Ausgabe endet immer mit einem Zeilenwechsel (»%1« schreibt keinen)")
                          .arg(callee));
        if (callee.startsWith(u"Console.") && args.size() > 1 && mExpressions.IsText(args[0])) {
            // Console.WriteLine("{0} und {1}", a, b)
            const auto parts = mExpressions.TextParts(args[0]);
            QString format =
                parts.size() == 1 && !parts[0].isExpression ? parts[0].literal : QString();
            QStringList texts;
            static const QRegularExpression hole(QStringLiteral("\\{(\\d+)\\}"));
            qsizetype at = 0;
            // Cuts the format at its numbered holes. `"{0} und {1}"` with a and b gives `Ausgabe
            // a, " und ", b`: no text before the first hole, `" und "` between the two, nothing
            // after.
            for (auto m = hole.globalMatch(format); m.hasNext();) {
                const auto match = m.next();
                if (match.capturedStart() > at)
                    texts << ExpressionReader::Quote(format.mid(at, match.capturedStart() - at));
                // The format is argument 0, so hole 0 refers to argument 1. A hole without an
                // argument adds no item.
                const int index = match.captured(1).toInt() + 1;
                if (index < int(args.size())) texts << mExpressions.Read(args[size_t(index)]).text;
                at = match.capturedEnd();
            }
            if (at < format.size()) texts << ExpressionReader::Quote(format.mid(at));
            emit(texts);
            return true;
        }
        emit(items(args, QString()));
        return true;
    }
    if (callee == u"printf" || callee == u"System.out.printf" || callee == u"System.out.format" ||
        callee == u"std::printf") {
        Printf(args, call, true, out);
        return true;
    }
    return false;
}

// Splits a chain of `+` into output items. It needs at least one value converted to text and
// nothing but texts beside it: `"n = " + Long.toString(n)` gives `"n = "` and `n`. An empty result
// tells the caller to read the value whole.
QStringList StatementReader::JoinedTexts(const SyntaxNode& value) {
    // s + " " + Long.toString(n): texts joined, values turned into texts for the join: the
    // output's list of values, as the diagram prints them one after the other.
    std::vector<SyntaxNode> leaves;
    std::function<void(const SyntaxNode&, int)> collect = [&](const SyntaxNode& n, int depth) {
        const SyntaxNode u = Unwrapped(n);
        // Going left before right keeps the items in printing order. Brackets are stripped at each
        // level, so `a + (b + c)` gives three leaves. At the depth limit the rest of the chain is
        // one leaf.
        if (depth < kMaxNesting && (u.Is("binary_expression") || u.Is("binary_operator")) &&
            ExpressionReader::OperatorOf(u) == u"+") {
            collect(u.Field("left"), depth + 1);
            collect(u.Field("right"), depth + 1);
        } else {
            leaves.push_back(u);
        }
    };
    collect(value, 0);
    if (leaves.size() < 2) return {};
    // The caller reads the value as a whole when these are not its pieces: its warnings once.
    const size_t warned = mContext.warnings->size();
    QStringList out;
    bool converted = false;
    for (const SyntaxNode& leaf : leaves) {
        const Expression e = mExpressions.Read(leaf);
        if (e.origin == Expression::Origin::Converted) {
            converted = true;
        } else if (e.type != ValueType::Text) {
            converted = false;
            break;
        }
        out << ExpressionReader::Unconverted(e).text;
    }
    if (converted && out.size() == qsizetype(leaves.size())) return out;
    // The caller now reads the same value again, so the warnings of this attempt are cut off;
    // without that each would appear twice.
    mContext.warnings->resize(warned);
    return {};
}

// Replaces each conversion of the format by the next argument and keeps the text between them:
// `printf("%d! = %d\n", n, f)` gives `Ausgabe n, "! = ", f`. Without a fixed text as format the
// places of the values are unknown, and the call is kept as source.
void StatementReader::Printf(const std::vector<SyntaxNode>& args, const SyntaxNode& at, bool,
                             NodeList& out) {
    if (args.empty() || !mExpressions.IsText(args[0])) {
        Verbatim(out, at, QStringLiteral("printf ohne festen Formattext; als Text übernommen"));
        return;
    }
    const auto parts = mExpressions.TextParts(args[0]);
    QString format;
    for (const TextPart& p : parts) format += p.isExpression ? QString() : p.literal;
    QStringList texts;
    QString literal;
    // Argument 0 is the format, so the values start at 1.
    size_t next = 1;
    static const QRegularExpression conversion(
        QStringLiteral("%([-+ #0]*)(\\d*)(\\.\\d+)?(hh|h|ll|l|L|z|j|t)?([diouxXfFeEgGcsn%])"));
    qsizetype pos = 0;
    for (auto m = conversion.globalMatch(format); m.hasNext();) {
        const auto match = m.next();
        literal += format.mid(pos, match.capturedStart() - pos);
        pos = match.capturedEnd();
        // `%%` prints one percent sign and uses up no argument, so it joins the running text and
        // `next` stays where it is.
        if (match.captured(5) == u"%") {
            literal += u'%';
            continue;
        }
        // The value itself is still printed; the warning says that its layout is lost.
        if (!match.captured(1).isEmpty() || !match.captured(2).isEmpty() ||
            !match.captured(3).isEmpty())
            mContext.Warn(at, QStringLiteral("Breite und Genauigkeit von »%1« nicht übernommen")
                                  .arg(match.captured(0)));
        if (!literal.isEmpty()) texts << ExpressionReader::Quote(literal);
        // The text so far has been put out as an item, and the next conversion starts with an
        // empty one.
        literal.clear();
        // With more conversions than arguments, the surplus ones add nothing.
        if (next < args.size())
            texts << ExpressionReader::Unconverted(mExpressions.Read(args[next++])).text;
    }
    literal += format.mid(pos);
    // The line break at the end is what the diagram's output does by itself, so it is removed. If
    // it is missing, the diagram will print one more than the program did.
    if (literal.endsWith(u'\n'))
        literal.chop(1);
    else
        mContext.Warn(
            at, QStringLiteral(
                    "Eine Ausgabe endet immer mit einem Zeilenwechsel (das Format hat keinen)"));
    if (literal.contains(u'\n'))
        mContext.Warn(at, QStringLiteral("Zeilenwechsel mitten im Format weggelassen"));
    literal.remove(u'\n');
    if (!literal.isEmpty()) texts << ExpressionReader::Quote(literal);
    if (texts.isEmpty()) texts << QStringLiteral("\"\"");
    Emit(out, NodeKind::Statement, QStringLiteral("Ausgabe ") + texts.join(QStringLiteral(", ")),
         at);
}

// Reads a chain on cout as one output and a chain on cin as inputs. False, with nothing emitted,
// covers mixed operators, other operators and other streams.
bool StatementReader::StreamOutput(const SyntaxNode& expression, NodeList& out) {
    // std::cout << a << b << std::endl, std::cin >> a >> b: a chain of << (>>) on the left.
    std::vector<SyntaxNode> operands;
    SyntaxNode n = expression;
    QString op;
    // The chain nests on the left: the outermost node of `cout << a << b` holds b, the next one a,
    // and then the stream is left over. Inserting at the front restores the written order.
    while (n.Is("binary_expression")) {
        const QString o = ExpressionReader::OperatorOf(n);
        if (o != u"<<" && o != u">>") return false;
        if (!op.isEmpty() && o != op) return false;
        op = o;
        operands.insert(operands.begin(), n.Field("right"));
        n = n.Field("left");
    }
    const QString stream = n.Text().remove(QStringLiteral("std::"));
    if (op == u">>" && stream == u"cin") {
        // Each variable gets its own statement, so `cin >> a >> b` gives `Eingabe a` and `Eingabe
        // b`.
        for (const SyntaxNode& target : operands)
            Emit(out, NodeKind::Statement,
                 QStringLiteral("Eingabe ") + mExpressions.Read(target).text, expression);
        return true;
    }
    if (op != u"<<" || stream != u"cout") return false;
    QStringList texts;
    bool lineEnd = false;
    for (size_t i = 0; i < operands.size(); ++i) {
        const SyntaxNode& o = operands[i];
        const QString t = o.Text().remove(QStringLiteral("std::"));
        // Being last matters for line breaks: at the end of the chain one is implied by the
        // output, further forward it has no counterpart.
        const bool last = i + 1 == operands.size();
        if (t == u"endl" || t == u"'\\n'") {
            if (last)
                lineEnd = true;
            else
                mContext.Warn(o, QStringLiteral("Zeilenwechsel mitten in der Ausgabe weggelassen"));
            continue;
        }
        if (mExpressions.IsText(o)) {
            QString literal;
            bool holes = false;
            for (const TextPart& p : mExpressions.TextParts(o)) {
                if (p.isExpression)
                    holes = true;
                else
                    literal += p.literal;
            }
            if (!holes) {
                // `"fertig\n"` as the last operand ends the line just like `endl`, so the break is
                // cut off and counted as the line end.
                if (last && literal.endsWith(u'\n')) {
                    lineEnd = true;
                    literal.chop(1);
                }
                if (literal.contains(u'\n'))
                    mContext.Warn(
                        o, QStringLiteral("Zeilenwechsel mitten in der Ausgabe weggelassen"));
                literal.remove(u'\n');
                if (!literal.isEmpty()) texts << ExpressionReader::Quote(literal);
                continue;
            }
        }
        texts << ExpressionReader::Unconverted(mExpressions.Read(o)).text;
    }
    if (!lineEnd)
        mContext.Warn(
            expression,
            QStringLiteral("Eine Ausgabe endet immer mit einem Zeilenwechsel (hier steht keiner)"));
    static const QRegularExpression plainText(QStringLiteral("^\"[^\"]*\"$"));
    QStringList merged;
    for (const QString& t : texts) {
        // Joins neighbouring literals as Output does, so `cout << "a" << "b" << endl` gives
        // `Ausgabe "ab"`.
        if (!merged.isEmpty() && plainText.match(merged.back()).hasMatch() &&
            plainText.match(t).hasMatch())
            merged.back() = merged.back().chopped(1) + t.mid(1);
        else
            merged << t;
    }
    if (merged.isEmpty()) merged << QStringLiteral("\"\"");
    Emit(out, NodeKind::Statement, QStringLiteral("Ausgabe ") + merged.join(QStringLiteral(", ")),
         expression);
    return true;
}

// Tests whether a condition compares one name with constants and collects them. `x == 1 || x == 2`
// sets the selector to `x` and adds the labels `1` and `2`. The selector lives in the caller and
// carries over from one condition to the next. After a false result labels may hold a partial
// list.
bool StatementReader::CaseLabels(const SyntaxNode& condition, QString* selector,
                                 QStringList* labels) {
    const SyntaxNode c = Unwrapped(condition);
    const QString op = ExpressionReader::OperatorOf(c);
    // Names and calls are refused because their value can change while the program runs; a label
    // has to be fixed. A negative number is a unary minus to the grammar and needs its own test.
    auto constant = [&](const SyntaxNode& n) {
        if (IsCall(n, mContext.table) || n.Is("identifier")) return false;
        const auto kind = mContext.table.expressions.constFind(n.Type());
        return kind != mContext.table.expressions.constEnd() &&
               (*kind == ExpressionKind::Integer || *kind == ExpressionKind::String ||
                *kind == ExpressionKind::Character ||
                (*kind == ExpressionKind::Unary && ExpressionReader::OperatorOf(n) == u"-" &&
                 IsConstant(n)));
    };
    auto add = [&](const SyntaxNode& sel, const SyntaxNode& value) {
        if (!sel.Is("identifier") || !constant(value)) return false;
        // The first comparison fixes the selector, and each later one has to name the same
        // variable. The name has to stand on the left: `1 == x` is not accepted.
        if (selector->isEmpty()) *selector = sel.Text();
        if (*selector != sel.Text()) return false;
        *labels << mExpressions.Read(value).text;
        return true;
    };
    if (c.Is("binary_expression") || c.Is("boolean_operator") || c.Is("comparison_operator")) {
        // Comparing the mapped operator covers the languages' spellings at once, for instance both
        // `||` and `or`.
        const auto mapped = mContext.table.operators.value(op);
        if (mapped == u"oder")
            return CaseLabels(c.Field("left"), selector, labels) &&
                   CaseLabels(c.Field("right"), selector, labels);
        if (mapped == u"=") {
            const auto named = c.NamedChildren();
            // Python chains comparisons in one node, as in `a == b == c`; such a node has more
            // than two operands and is no label.
            if (named.size() != 2) return false;
            // strcmp(t, "a") == 0
            if (IsCall(named[0], mContext.table) &&
                ExpressionReader::CalleeOf(named[0]) == u"strcmp" && named[1].Text() == u"0") {
                const auto args = ExpressionReader::ArgumentsOf(named[0]);
                return args.size() == 2 && add(args[0], args[1]);
            }
            return add(named[0], named[1]);
        }
        return false;
    }
    // t.equals("a")
    if (c.Is("method_invocation") && c.Field("name").Text() == u"equals") {
        const auto args = ExpressionReader::ArgumentsOf(c);
        return args.size() == 1 && add(c.Field("object"), args[0]);
    }
    return false;
}

// Collects the entire chain before emitting a node. On false `out` is therefore unchanged, and If
// builds its two-way branches from the start. `if (x == 1) A else if (x == 2 || x == 3) B else C`
// gives the selector `x` with the branches `1`, `2, 3` and `sonst`.
bool StatementReader::CaseChain(const SyntaxNode& statement, NodeList& out, int depth) {
    // An if with else-ifs that each test one name for constants: a multi-way branch (as the
    // code export writes one where the language's switch cannot take the values).
    std::vector<std::pair<QStringList, SyntaxNode>> tests;
    SyntaxNode otherwise;
    QString selector;
    QSet<QString> seen;
    auto test = [&](const SyntaxNode& condition, const SyntaxNode& body) {
        QStringList labels;
        if (!CaseLabels(condition, &selector, &labels)) return false;
        for (const QString& l : labels) {
            // The first matching test wins in the source, so a repeated constant would belong to a
            // branch that cannot be reached; such a chain stays a row of two-way branches.
            if (seen.contains(l)) return false;
            seen.insert(l);
        }
        tests.emplace_back(labels, body);
        return true;
    };
    if (mContext.table.language == SourceLanguage::Python) {
        if (!test(statement.Field("condition"), statement.Field("consequence"))) return false;
        // Python keeps each elif and the else as children of one if node, all under the same field
        // name, so the children are gone through in order.
        const auto children = statement.Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (statement.FieldOfChild(int(i)) != "alternative") continue;
            const SyntaxNode& a = children[i];
            if (a.Is("elif_clause")) {
                if (!test(a.Field("condition"), a.Field("consequence"))) return false;
            } else {
                otherwise = a;
            }
        }
    } else {
        // In the other languages an else-if is an if inside the else, so the loop climbs down one
        // level per test and ends at an else that is no if, or at none.
        SyntaxNode node = statement;
        while (node) {
            if (!test(node.Field("condition"), node.Field("consequence"))) return false;
            SyntaxNode alternative = node.Field("alternative");
            if (alternative.Is("else_clause")) {
                const auto inner = alternative.NamedChildren();
                // The statement is the last named child of the else clause; a comment may stand
                // before it.
                alternative = inner.empty() ? SyntaxNode() : inner.back();
            }
            if (alternative.Is("if_statement")) {
                node = alternative;
            } else {
                otherwise = alternative;
                node = SyntaxNode();
            }
        }
    }
    // A single test is an ordinary if and stays a two-way branch.
    if (tests.size() < 2) return false;
    DiagramNode* branch = Emit(out, NodeKind::MultiWayBranch, selector, statement);
    for (const auto& [labels, body] : tests) {
        DiagramNode* tag =
            Emit(branch->branches, NodeKind::CaseBranch, labels.join(QStringLiteral(", ")), body);
        ReadBody(body, tag->body, depth + 1);
    }
    // Without an else there is no `sonst` branch, so the diagram does not claim one the source
    // lacks.
    if (otherwise) {
        DiagramNode* tag =
            Emit(branch->branches, NodeKind::CaseBranch, QStringLiteral("sonst"), otherwise);
        ReadBody(otherwise, tag->body, depth + 1);
    }
    return true;
}

void StatementReader::If(const SyntaxNode& statement, NodeList& out, int depth) {
    // Has to come first: a chain of comparisons would also fit the general form below. An else-if
    // that is a statement of its own comes back here through ReadBody, so the tail of a mixed
    // chain can still become a multi-way branch.
    if (CaseChain(statement, out, depth)) return;
    DiagramNode* branch = Emit(out, NodeKind::TwoWayBranch, Condition(statement).text, statement);
    ReadBody(statement.Field("consequence"), branch->yes, depth);
    // Python: elif clauses and an else clause, all in the field "alternative"; the others: one.
    std::vector<SyntaxNode> alternatives;
    const auto children = statement.Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (statement.FieldOfChild(int(i)) == "alternative") alternatives.push_back(children[i]);
    // Points to the list where the next alternative belongs. Each elif opens a branch inside the
    // previous one's no side and moves the pointer there, so a final else lands on the no side of
    // the last elif.
    NodeList* no = &branch->no;
    for (const SyntaxNode& a : alternatives) {
        if (a.Is("elif_clause")) {
            DiagramNode* inner = Emit(*no, NodeKind::TwoWayBranch, Condition(a).text, a);
            ReadBody(a.Field("consequence"), inner->yes, depth + 1);
            no = &inner->no;
        } else {
            ReadBody(a, *no, depth + 1);
        }
    }
}

// Reads a loop with its test at the top. Python has no loop with the test at the bottom, so its
// usual substitute is recognised first.
void StatementReader::While(const SyntaxNode& statement, NodeList& out, int depth) {
    const SyntaxNode body = statement.Field("body");
    const SyntaxNode condition = Unwrapped(statement.Field("condition"));
    if (mContext.table.language == SourceLanguage::Python && condition.Is("true")) {
        // while True: ... if c: break at the end: a loop with its test at the bottom.
        const auto statements = body.NamedChildren();
        if (!statements.empty()) {
            const SyntaxNode last = statements.back();
            const auto lastBody = last.Field("consequence").NamedChildren();
            // The last statement must be an if without an else that holds a break and nothing
            // more. With `if x > 9: break` at the end the loop becomes `bis x > 9`; the condition
            // is taken as it stands, because both say when to stop.
            if (last.Is("if_statement") && !last.Field("alternative") && lastBody.size() == 1 &&
                lastBody[0].Is("break_statement")) {
                DiagramNode* loop = Emit(out, NodeKind::RepeatLoop,
                                         QStringLiteral("bis ") + Condition(last).text, last);
                // The last statement is left out, as it has become the loop's test.
                for (size_t i = 0; i + 1 < statements.size(); ++i)
                    Read(statements[i], loop->body, depth + 1);
                return;
            }
        }
    }
    DiagramNode* loop = Emit(out, NodeKind::WhileLoop,
                             QStringLiteral("solange ") + Condition(statement).text, statement);
    ReadBody(body, loop->body, depth);
    if (statement.Field("alternative"))
        Verbatim(
            loop->body, statement.Field("alternative"),
            QStringLiteral("»else« einer Schleife hat keine Entsprechung; als Text übernommen"));
}

// Tells whether a loop body changes its counter, which rules out a counting header. Beyond the
// depth limit the answer is true, so that in doubt the general form is used. The target's whole
// text is compared: `a[i] = 0` does not change `i`.
bool StatementReader::Assigns(const SyntaxNode& node, const QString& var, int depth) {
    if (depth > kMaxNesting) return true;
    if (node.Is("assignment_expression") || node.Is("assignment") ||
        node.Is("augmented_assignment") || node.Is("augmented_assignment_expression") ||
        node.Is("update_expression") || node.Is("postfix_unary_expression") ||
        node.Is("prefix_unary_expression")) {
        SyntaxNode target = node.Field("left");
        if (!target) target = node.Field("argument");
        if (!target) {
            const auto named = node.NamedChildren();
            if (!named.empty()) target = named[0];
        }
        // C# uses the prefix node for `-i` and `!i` as well as for `++i`. Two characters in the
        // operator tell the stepping ones from those that just read the variable.
        if (target.Text() == var &&
            (!node.Is("prefix_unary_expression") || ExpressionReader::OperatorOf(node).size() == 2))
            return true;
    }
    for (const SyntaxNode& c : node.NamedChildren())
        if (Assigns(c, var, depth + 1)) return true;
    return false;
}

// Builds `für i := a bis b` from a start, a bound and a constant step. An empty result means that
// the header cannot be written that way, and the caller takes another form.
QString StatementReader::CountingHeader(const QString& var, const Expression& start,
                                        const SyntaxNode& boundNode, const QString& comparison,
                                        qint64 step) {
    const Expression bound = mExpressions.Read(boundNode);
    if (bound.verbatim || start.verbatim) return QString();
    QString last;
    const bool up = comparison == u"<" || comparison == u"<=";
    // The step must lead towards the bound: `i < n` with a falling i is no counting loop.
    if ((step > 0) != up) return QString();
    if (comparison == u"<=" || comparison == u">=") {
        last = bound.text;
    } else {
        // `bis` includes its end, `<` and `>` do not, so the bound moves by one against the
        // direction of counting. `i < 10` ends at 9, `i > 0` ends at 1.
        const qint64 shift = up ? -1 : 1;
        bool isNumber = false;
        const qint64 n = bound.text.toLongLong(&isNumber);
        static const QRegularExpression plusOne(QStringLiteral("^(.*) \\+ 1$"));
        static const QRegularExpression minusOne(QStringLiteral("^(.*) - 1$"));
        const auto p = plusOne.match(bound.text);
        const auto m = minusOne.match(bound.text);
        // A number is calculated, and a `+ 1` that the shift cancels is removed: `i < n + 1` gives
        // `bis n`. The level test makes sure that the `+ 1` is the outermost operation of the
        // bound. Otherwise the shift is written out, so `i < n` gives `bis n - 1`.
        if (isNumber)
            last = QString::number(n + shift);
        else if (up && bound.level == Expression::Add && p.hasMatch())
            last = p.captured(1);
        else if (!up && bound.level == Expression::Add && m.hasMatch())
            last = m.captured(1);
        else
            last = ExpressionReader::Bracketed(bound, Expression::Add) +
                   (up ? QStringLiteral(" - 1") : QStringLiteral(" + 1"));
    }
    QString header = QStringLiteral("für ") + var + QStringLiteral(" := ") + start.text +
                     QStringLiteral(" bis ") + last;
    // A step of 1 is left out; 2 gives ` Schritt 2` and counting down gives ` Schritt -1`.
    if (step != 1) header += QStringLiteral(" Schritt ") + QString::number(step);
    return header;
}

// Picks the closest of three forms: a loop over the items of an array, a counting loop, or the
// general while loop with start and step written out. The first part collects variable, start
// value and step; the forms are then tried in this order, because a loop over items would also
// pass as a counting one.
void StatementReader::For(const SyntaxNode& statement, NodeList& out, int depth) {
    SyntaxNode init = statement.Field("initializer");
    if (!init) init = statement.Field("init");
    SyntaxNode condition = Unwrapped(statement.Field("condition"));
    if (condition.Is(";")) condition = {};
    SyntaxNode update = statement.Field("update");
    if (!update) update = statement.Field("increment");
    const SyntaxNode body = statement.Field("body");

    // A counting loop: one variable set, compared with a bound, stepped by a constant, and
    // not assigned in the body.
    QString var;
    Expression start;
    SyntaxNode initValue;
    if (init) {
        SyntaxNode declarator;
        // The declarator sits directly in the start or, in C#, one level deeper in a
        // variable_declaration.
        for (const SyntaxNode& c : init.NamedChildren()) {
            if (c.Is("init_declarator") || c.Is("variable_declarator")) declarator = c;
            if (c.Is("variable_declaration"))
                for (const SyntaxNode& d : c.NamedChildren())
                    if (d.Is("variable_declarator")) declarator = d;
        }
        if (declarator) {
            SyntaxNode name = declarator.Field("declarator");
            if (!name) name = declarator.Field("name");
            initValue = declarator.Field("value");
            if (!initValue) {
                const auto inner = declarator.NamedChildren();
                if (inner.size() >= 2) initValue = inner.back();
            }
            var = name.Text();
            SyntaxNode type = init.Field("type");
            if (!type)
                for (const SyntaxNode& c : init.NamedChildren())
                    if (c.Is("variable_declaration")) type = c.Field("type");
            // Recorded before start, bound and body are read, so that they already know the
            // counter's kind.
            mContext.variables.insert(var, ImportContext::TypeNamed(type.Text()));
        } else if (init.Is("assignment_expression") && ExpressionReader::OperatorOf(init) == u"=") {
            var = init.Field("left").Text();
            initValue = init.Field("right");
        }
    }
    // 0 stands for no constant step found and excludes both short forms below.
    qint64 step = 0;
    if (update) {
        const QString op = ExpressionReader::OperatorOf(update);
        SyntaxNode target = update.Field("left");
        if (!target) target = update.Field("argument");
        if (!target) {
            const auto named = update.NamedChildren();
            if (!named.empty()) target = named[0];
        }
        bool ok = false;
        const SyntaxNode right = update.Field("right");
        // `i++` gives 1, `i -= 2` gives -2 and `i = i + 3` gives 3. The update must concern the
        // variable of the start; otherwise the step stays 0.
        if (target.Text() == var) {
            if (op == u"++")
                step = 1;
            else if (op == u"--")
                step = -1;
            else if (op == u"+=" && right)
                step = right.Text().toLongLong(&ok);
            else if (op == u"-=" && right)
                step = -right.Text().toLongLong(&ok);
            else if (op == u"=" && right.Is("binary_expression") &&
                     right.Field("left").Text() == var) {
                const QString rop = ExpressionReader::OperatorOf(right);
                const qint64 k = right.Field("right").Text().toLongLong(&ok);
                if (ok && rop == u"+")
                    step = k;
                else if (ok && rop == u"-")
                    step = -k;
            }
            // A step that is no plain number, as in `i += k`, fails to convert and falls back to
            // 0.
            if ((op == u"+=" || op == u"-=" || op == u"=") && !ok) step = 0;
        }
    }
    if (!var.isEmpty() && initValue && condition.Is("binary_expression") && step == 1 &&
        initValue.Text() == u"0" && condition.Field("left").Text() == var &&
        ExpressionReader::OperatorOf(condition) == u"<" && !Assigns(body, var)) {
        // for (i = 0; i < länge(a); i++) { x = a[i]; ... } with i named nowhere else: a loop
        // over the items of a.
        const Expression bound = mExpressions.Read(condition.Field("right"));
        static const QRegularExpression length(QStringLiteral("^länge\\((.+)\\)$"));
        // Works on the translated bound, so the languages' different ways of asking for a length
        // all arrive here as `länge(...)`. The captured text is the array's name or expression.
        const auto m = length.match(bound.text);
        const QString array = m.hasMatch() ? m.captured(1) : QString();
        const QString copy =
            array.isEmpty()
                ? QString()
                : CopiedTo(
                      body,
                      [&](const SyntaxNode& v) {
                          // The value is read just to compare it with `a[i]`. The warnings of this
                          // trial are removed, since the loop may take another form and read the
                          // value again.
                          const size_t warned = mContext.warnings->size();
                          const bool item = mExpressions.Read(v).text == array + u'[' + var + u']';
                          mContext.warnings->resize(warned);
                          return item;
                      },
                      var);
        if (!copy.isEmpty()) {
            DiagramNode* loop = Emit(
                out, NodeKind::WhileLoop,
                QStringLiteral("für jedes ") + copy + QStringLiteral(" in ") + array, statement);
            // The copy `x = a[i];` is now in the header, so the body is read without its first
            // statement.
            ReadBody(body, loop->body, depth, true);
            return;
        }
    }
    if (!var.isEmpty() && initValue && condition.Is("binary_expression") && step != 0 &&
        condition.Field("left").Text() == var && !Assigns(body, var)) {
        // Needs a constant step and a counter the body leaves alone. CountingHeader can still
        // refuse, and then the loop falls through to the general form.
        start = mExpressions.Read(initValue);
        const QString header = CountingHeader(var, start, condition.Field("right"),
                                              ExpressionReader::OperatorOf(condition), step);
        if (!header.isEmpty()) {
            DiagramNode* loop = Emit(out, NodeKind::WhileLoop, header, statement);
            ReadBody(body, loop->body, depth);
            return;
        }
    }
    // Any other for: the start before, a while loop, the step as its last statement.
    if (init) {
        // A declaration is a statement to the table and can be read as one; a plain assignment is
        // an expression here and goes straight to Assign. `for (i = 1; i < n; i = i * 2)` gives `i
        // := 1`, then `solange i < n`.
        if (mContext.table.statements.contains(init.Type()))
            Read(init, out, depth + 1);
        else {
            if (init.Is("assignment_expression"))
                Assign(init.Field("left"), init.Field("operator"), init.Field("right"), init, out);
            else
                Verbatim(
                    out, init,
                    QStringLiteral(
                        "Dieser Start der Schleife hat keine Entsprechung; als Text übernommen"));
        }
    }
    // A `for` without a condition runs until something leaves it, hence `wahr`.
    const QString c = condition ? mExpressions.Read(condition).text : QStringLiteral("wahr");
    DiagramNode* loop = Emit(out, NodeKind::WhileLoop, QStringLiteral("solange ") + c, statement);
    ReadBody(body, loop->body, depth);
    // The step runs after each pass, so it is appended after ReadBody has filled the loop; emitted
    // earlier it would run before the body.
    if (update) {
        // The step is an expression; read it as the statement it would be.
        const auto kind = mContext.table.expressions.constFind(update.Type());
        if (kind != mContext.table.expressions.constEnd() && *kind == ExpressionKind::Assignment)
            Assign(update.Field("left"), update.Field("operator"), update.Field("right"), update,
                   loop->body);
        else if (update.Is("update_expression") || update.Is("postfix_unary_expression") ||
                 update.Is("prefix_unary_expression")) {
            const QString op = ExpressionReader::OperatorOf(update);
            SyntaxNode target = update.Field("argument");
            if (!target) {
                const auto named = update.NamedChildren();
                if (!named.empty()) target = named[0];
            }
            const QString t = mExpressions.Read(target).text;
            Emit(loop->body, NodeKind::Statement,
                 t + QStringLiteral(" := ") + t +
                     (op == u"--" ? QStringLiteral(" - 1") : QStringLiteral(" + 1")),
                 update);
        } else {
            Verbatim(
                loop->body, update,
                QStringLiteral(
                    "Dieser Schritt der Schleife hat keine Entsprechung; als Text übernommen"));
        }
    }
}

// A range with a constant step becomes a counting loop, anything else a loop over items. Several
// loop variables or an `else` on the loop have no counterpart and keep the source text.
void StatementReader::PythonFor(const SyntaxNode& statement, NodeList& out, int depth) {
    const SyntaxNode left = statement.Field("left");
    const SyntaxNode right = statement.Field("right");
    const SyntaxNode body = statement.Field("body");
    if (!left.Is("identifier") || statement.Field("alternative")) {
        Verbatim(out, statement,
                 QStringLiteral("Diese Schleife hat keine Entsprechung; als Text übernommen"));
        return;
    }
    const QString var = left.Text();
    const bool range = right.Is("call") && ExpressionReader::CalleeOf(right) == u"range";
    // Python takes the next value from the range whatever the body did to the variable. A counting
    // loop in the diagram would not show that, so the loop is kept as text.
    if (range && Assigns(body, var)) {
        Verbatim(out, statement,
                 QStringLiteral(
                     "Die Zählvariable »%1« wird in der Schleife verändert; als Text übernommen")
                     .arg(var));
        return;
    }
    if (range) {
        const auto args = ExpressionReader::ArgumentsOf(right);
        qint64 step = 1;
        bool ok = true;
        // The third argument is the step. It is read as an expression first so that a negative
        // number is converted with its sign.
        if (args.size() == 3) {
            const Expression s = mExpressions.Read(args[2]);
            step = s.text.toLongLong(&ok);
        }
        if (ok && step != 0 && !args.empty() && args.size() <= 3) {
            mContext.variables.insert(var, {ValueType::Integer, ValueType::Unknown});
            // One argument is the bound, and counting starts at 0: `range(5)` gives `für i := 0
            // bis 4`. With two or more the start comes first.
            const Expression start =
                args.size() == 1
                    ? Expression{QStringLiteral("0"), Expression::Atom, ValueType::Integer, false}
                    : mExpressions.Read(args[0]);
            const SyntaxNode bound = args.size() == 1 ? args[0] : args[1];
            // The end of a range is excluded, so it is passed on as `<` or, when counting down, as
            // `>`: `range(10, 0, -1)` gives `für i := 10 bis 1 Schritt -1`.
            const QString header = CountingHeader(
                var, start, bound, step > 0 ? QStringLiteral("<") : QStringLiteral(">"), step);
            if (!header.isEmpty()) {
                DiagramNode* loop = Emit(out, NodeKind::WhileLoop, header, statement);
                ReadBody(body, loop->body, depth);
                return;
            }
        }
    }
    // Also reached by a range whose step is no constant; the call then stands as the list. The
    // loop variable takes the element kind of the list if that is a known variable.
    const Expression list = mExpressions.Read(right);
    mContext.variables.insert(var,
                              {mContext.variables.value(right.Text()).element, ValueType::Unknown});
    DiagramNode* loop =
        Emit(out, NodeKind::WhileLoop,
             QStringLiteral("für jedes ") + var + QStringLiteral(" in ") + list.text, statement);
    ReadBody(body, loop->body, depth);
}

// The grammars store the loop variable and the list under different field names, so each is looked
// up in turn. The header becomes `für jedes x in a`.
void StatementReader::ForEach(const SyntaxNode& statement, NodeList& out, int depth) {
    SyntaxNode name = statement.Field("name");
    if (!name) name = statement.Field("left");
    if (!name) name = statement.Field("declarator");
    SyntaxNode list = statement.Field("value");
    if (!list) list = statement.Field("right");
    // JavaScript's `for ... in` and `for ... of` share one node type and differ in the operator.
    // The first goes over keys, the second over values, which is what `für jedes` means.
    if (statement.Is("for_in_statement") && statement.Field("operator").Text() != u"of") {
        Verbatim(out, statement,
                 QStringLiteral(
                     "»for ... in« über Schlüssel hat keine Entsprechung; als Text übernommen"));
        return;
    }
    if (!name.Is("identifier") || !list) {
        Verbatim(out, statement,
                 QStringLiteral("Diese Schleife hat keine Entsprechung; als Text übernommen"));
        return;
    }
    const Expression l = mExpressions.Read(list);
    VariableType t = ImportContext::TypeNamed(statement.Field("type").Text());
    // Without a usable written type the element kind recorded for the list is taken. It has to be
    // stored before the body is read, where expressions may depend on it.
    if (t.type == ValueType::Unknown) t.type = mContext.variables.value(list.Text()).element;
    mContext.variables.insert(name.Text(), t);
    const SyntaxNode body = statement.Field("body");
    // If the body starts by copying the item to another variable, that variable goes into the
    // header and the copy is skipped: `for (long item : a) { x = item; ... }` gives `für jedes x
    // in a`.
    const QString copy = CopiedTo(
        body, [&](const SyntaxNode& v) { return v.Text() == name.Text(); }, name.Text());
    DiagramNode* loop = Emit(out, NodeKind::WhileLoop,
                             QStringLiteral("für jedes ") + (copy.isEmpty() ? name.Text() : copy) +
                                 QStringLiteral(" in ") + l.text,
                             statement);
    ReadBody(body, loop->body, depth, !copy.isEmpty());
}

// Returns the variable the item is copied to, or an empty text when the body does not begin that
// way. `isItem` decides what counts as the item, so the same test serves a loop over `a[i]` and
// one with an item variable.
QString StatementReader::CopiedTo(const SyntaxNode& body,
                                  const std::function<bool(const SyntaxNode&)>& isItem,
                                  const QString& counter) const {
    // for (long item : a) { x = item; ... }: the loop's item copied to a variable first, the
    // item named nowhere else. The loop is one over that variable.
    std::vector<SyntaxNode> statements;
    const auto kind = mContext.table.statements.constFind(body.Type());
    if (kind != mContext.table.statements.constEnd() && *kind == S::Block)
        statements = body.NamedChildren();
    // The copy has to be the first statement of a block. Any statement before it could run without
    // the variable being set.
    if (statements.empty() || !statements[0].Is("expression_statement")) return {};
    const auto named = statements[0].NamedChildren();
    if (named.size() != 1 || !named[0].Is("assignment_expression") ||
        ExpressionReader::OperatorOf(named[0]) != u"=")
        return {};
    const SyntaxNode target = named[0].Field("left");
    // Copying to the counter itself would leave no second variable to name in the header.
    if (!target.Is("identifier") || target.Text() == counter || !isItem(named[0].Field("right")))
        return {};
    for (size_t i = 1; i < statements.size(); ++i)
        if (Mentions(statements[i], counter)) return {};
    return target.Text();
}

// Works in two passes: first the cases are brought into Sections, whatever the grammar's layout,
// then the sections become branches, with labels that share statements grouped. A warning points
// to the section it concerns.
void StatementReader::Switch(const SyntaxNode& statement, NodeList& out, int depth) {
    const Expression selector = Condition(statement);
    DiagramNode* branch = Emit(out, NodeKind::MultiWayBranch, selector.text, statement);
    // One `case` as written: its labels, whether it is the default, and its statements, which are
    // empty when it shares those of the next.
    struct Section {
        QStringList labels;
        bool isDefault = false;
        std::vector<SyntaxNode> statements;
        SyntaxNode at;
    };
    std::vector<Section> sections;
    const SyntaxNode body = statement.Field("body");
    for (const SyntaxNode& s : body.NamedChildren()) {
        Section section;
        section.at = s;
        if (s.Is("case_clause")) {
            // Python: case 1 | 2: / case _:
            for (const SyntaxNode& c : s.NamedChildren()) {
                if (!c.Is("case_pattern")) continue;
                const auto inner = c.NamedChildren();
                // `case _:` has a pattern without named children, which marks it as the default.
                if (inner.empty()) section.isDefault = true;
                for (const SyntaxNode& p : inner) {
                    if (p.Is("union_pattern")) {
                        // `case 1 | 2:` gives two labels for the one section.
                        for (const SyntaxNode& alt : p.NamedChildren())
                            section.labels << mExpressions.Read(alt).text;
                    } else {
                        section.labels << mExpressions.Read(p).text;
                    }
                }
            }
            if (s.Field("guard"))
                mContext.Warn(s, QStringLiteral("Die Bedingung eines »case« wurde weggelassen"));
            for (const SyntaxNode& st : s.Field("consequence").NamedChildren())
                section.statements.push_back(st);
            sections.push_back(section);
            continue;
        }
        // The other grammars put labels and statements side by side as children of the section.
        // What comes before the colon or arrow is a label, what follows is a statement, and this
        // flag marks the change.
        bool afterColon = false;
        const auto children = s.Children();
        for (size_t i = 0; i < children.size(); ++i) {
            const SyntaxNode& c = children[i];
            if (c.Type().contains("comment")) continue;
            if (c.Is("switch_label")) {
                const auto values = c.NamedChildren();
                if (values.empty()) section.isDefault = true;
                for (const SyntaxNode& v : values) section.labels << mExpressions.Read(v).text;
                continue;
            }
            if (!afterColon) {
                if (c.Is(":") || c.Is("->"))
                    afterColon = true;
                else if (c.Is("default"))
                    section.isDefault = true;
                else if (c.IsNamed()) {
                    SyntaxNode v = c;
                    if (v.Is("constant_pattern"))
                        v = v.NamedChildren().empty() ? v : v.NamedChildren()[0];
                    // A child in the field `body` is a statement even if no colon or arrow has
                    // been seen yet.
                    if (s.FieldOfChild(int(i)) == "body") {
                        afterColon = true;
                        section.statements.push_back(c);
                    } else {
                        section.labels << mExpressions.Read(v).text;
                    }
                }
                continue;
            }
            if (c.IsNamed()) section.statements.push_back(c);
        }
        if (s.Is("switch_default")) section.isDefault = true;
        sections.push_back(section);
    }
    // Labels without statements share the next section's (grouped labels).
    Section pending;
    bool fallsThrough = false;
    for (Section& s : sections) {
        pending.labels << s.labels;
        pending.isDefault = pending.isDefault || s.isDefault;
        // Keeps the first section of a group as its position, so the branch is reported where the
        // group begins.
        if (!pending.at) pending.at = s.at;
        if (s.statements.empty()) continue;
        QString text = pending.labels.join(QStringLiteral(", "));
        if (pending.isDefault) {
            if (!pending.labels.isEmpty())
                mContext.Warn(
                    s.at, QStringLiteral(
                              "Die Marken vor »default« wurden in den Zweig »sonst« übernommen"));
            // `sonst` covers every value without a branch, so labels grouped with the default are
            // no longer listed, and the diagram behaves the same without them.
            text = QStringLiteral("sonst");
        }
        DiagramNode* tag = Emit(branch->branches, NodeKind::CaseBranch, text, pending.at);
        std::vector<SyntaxNode> statements = s.statements;
        // case 1: { ...; break; }: the braces hold the section's statements.
        if (statements.size() == 1 &&
            (statements[0].Is("compound_statement") || statements[0].Is("block"))) {
            const SyntaxNode braces = statements[0];
            statements.clear();
            for (const SyntaxNode& st : braces.NamedChildren())
                if (!st.Type().contains("comment")) statements.push_back(st);
        }
        const bool python = mContext.table.language == SourceLanguage::Python;
        const bool rule = s.at.Is("switch_rule");
        // A branch of the diagram ends by itself, so the closing break is removed; left in, it
        // would be reported as having no counterpart.
        if (!statements.empty() && statements.back().Is("break_statement")) {
            statements.pop_back();
        } else if (!python && !rule && &s != &sections.back()) {
            const SyntaxNode last = statements.back();
            if (!last.Is("return_statement") && !last.Is("throw_statement")) fallsThrough = true;
        }
        for (const SyntaxNode& st : statements) {
            // In a Java rule such as `case 1 -> x + 1;` the part behind the arrow can be a bare
            // expression, which Read would not find in its table.
            if (st.Is("expression") || (rule && !mContext.table.statements.contains(st.Type()))) {
                Verbatim(
                    tag->body, st,
                    QStringLiteral("Dieser Zweig hat keine Entsprechung; als Text übernommen"));
                continue;
            }
            Read(st, tag->body, depth + 1);
        }
        if (fallsThrough) {
            mContext.Warn(s.at, QStringLiteral("Ein Zweig ohne »break« läuft in den nächsten "
                                               "weiter; das kann das Diagramm nicht"));
            fallsThrough = false;
        }
        // Starts the next group empty; otherwise its branch would carry these labels as well.
        pending = Section();
    }
    // Labels at the end with no statements after them still get a branch, an empty one, so that
    // their values do not fall under `sonst` unseen.
    if (!pending.labels.isEmpty() || pending.isDefault) {
        DiagramNode* tag = Emit(
            branch->branches, NodeKind::CaseBranch,
            pending.isDefault ? QStringLiteral("sonst") : pending.labels.join(QStringLiteral(", ")),
            pending.at);
        (void)tag;
    }
    // A switch without any case still gives a multi-way branch with one branch to show.
    if (branch->branches.empty())
        Emit(branch->branches, NodeKind::CaseBranch, QStringLiteral("sonst"), statement);
}

// `return;` gives `zurück`, `return x + 1;` gives `zurück x + 1`. ReadRoutineBody has already left
// out a last return that cannot be reached.
void StatementReader::Return(const SyntaxNode& statement, NodeList& out) {
    const auto named = statement.NamedChildren();
    if (named.empty()) {
        Emit(out, NodeKind::Statement, QStringLiteral("zurück"), statement);
        return;
    }
    SyntaxNode value = named[0];
    Emit(out, NodeKind::Statement, QStringLiteral("zurück ") + mExpressions.Read(value).text,
         statement);
}

}  // namespace kp
