/*
 * Writes a lowered program as source text by walking each diagram recursively: Node picks the
 * construct, the construct writes its head and hands its lists to Block, and Block comes back to
 * Node. The text grows in out_, indented by depth_, and Run takes it away part by part, routines
 * first, then main. While writing, helpers_ collects what support the text calls for, so the
 * program is put together only after the last body. current_ must point to the routine being
 * written before its statements are. In a skeleton, prose becomes comments and stubs.
 */
#include "codegen/codewriter.h"

#include <functional>

namespace kp::codegen {

using namespace kp::lang;
using L = CodeLanguage;

// One buffer serves every part: swapping out_ with an empty string hands over the finished text
// and leaves the buffer empty for the next part. Routine 0 is main and must exist, as front() on
// an empty list is undefined.
QString CodeWriter::Run() {
    names_ = Names(l_);
    for (const auto& routine : p_.routines)
        for (const ValueType& t : routine.types) helpers_.arrays = helpers_.arrays || t.array;
    // The list is complete, main included, before the first line is written, so no body is written
    // against a partial one.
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
    // Both bodies are written by now, so helpers_ carries every need they raised.
    return Assemble(l_, AssembleParts{p_.routines.front().diagram->Title(), r_.programName,
                                      Prototypes(), routines, main, helpers_, r_.skeleton});
}

// Each call ends the text with exactly one line feed. EndIf and Switch rely on this when they chop
// one character to extend the line just written. An empty string at depth 0 gives a blank line.
void CodeWriter::Line(const QString& s) {
    out_ += QString(depth_ * 4, QLatin1Char(' ')) + s + QLatin1Char('\n');
}

// Each line of the text gets a comment of its own, and an empty text still gives one.
void CodeWriter::Comment(const QString& text) {
    for (const QString& line : text.split(QStringLiteral("\r\n"))) Line(CommentLine(l_, line));
}

void CodeWriter::SkeletonComment(const DiagramNode& n) {
    if (r_.skeleton) Comment(n.Text());
}

// Writes a line for Pascal alone: the heads of the brace languages already end in their opening
// brace, and Python needs just the deeper indent.
void CodeWriter::Open() {
    if (l_ == L::Pascal) Line(QStringLiteral("begin"));
    ++depth_;
}

// Steps back first, so the closing word lines up with its head. Only Pascal looks at semicolon:
// false leaves a bare end where an else follows, since a semicolon there would end the if.
void CodeWriter::Close(bool semicolon) {
    --depth_;
    if (l_ == L::Pascal)
        Line(semicolon ? QStringLiteral("end;") : QStringLiteral("end"));
    else if (l_ != L::Python)
        Line(QStringLiteral("}"));
}

// The growth of out_ tells whether anything was written. Python's syntax demands a statement in
// every block, so pass stands in for an empty one; the other languages accept empty blocks.
void CodeWriter::Block(const NodeList& list) {
    const qsizetype before = out_.size();
    for (const auto& n : list) Node(*n);
    if (out_.size() == before && l_ == L::Python) Line(QStringLiteral("pass"));
}

void CodeWriter::Statements(const DiagramNode& n) {
    const auto readings = p_.Readings(n);
    if (readings.size() == 1) {
        SkeletonComment(n);
        Reading(*readings.front());
        return;
    }
    // A skeleton of a prose element: each line stands as a comment, with its code if it
    // is code.
    const QStringList lines = n.Text().split(QStringLiteral("\r\n"));
    // Reading i belongs to text line i, so the text must have at least as many lines as there are
    // readings.
    for (size_t i = 0; i < readings.size(); ++i) {
        Comment(lines[qsizetype(i)]);
        Reading(*readings[i]);
    }
}

void CodeWriter::Reading(const ElementSyntax& s) {
    if (!p_.IsCode(s)) {
        // Prose in a skeleton: its text stands as a comment already; nothing is done.
        if (l_ == L::Python) Line(QStringLiteral("pass"));
        return;
    }
    for (const Statement& st : s.statements) Statement_(st);
}

void CodeWriter::Statement_(const Statement& st) {
    switch (st.kind) {
        case StatementKind::Assign: {
            const QString target = Expr_(*st.target);
            const QString op = l_ == L::Pascal ? QStringLiteral(" := ") : QStringLiteral(" = ");
            QString value = Expr_(*st.value);
            const ValueType tt = TypeOf(*st.target), tv = TypeOf(*st.value);
            if (tt.base == BaseType::Real && tv.base == BaseType::Integer && l_ == L::JavaScript) {
            }
            Line(target + op + value + End());
            break;
        }
        case StatementKind::Input:
            // Each target gets a read of its own: a Real x and an Integer n give two lines and set
            // input, readReal and readInteger.
            for (const auto& t : st.values) {
                helpers_.input = true;
                const ValueType type = TypeOf(*t);
                helpers_.readReal = helpers_.readReal || type.base == BaseType::Real;
                // Mirrors the default case of ReadCall: whatever is neither Real nor Text is read
                // as a whole number. The two must change together, or the program would call a
                // reader that is not flagged as needed.
                helpers_.readInteger = helpers_.readInteger ||
                                       (type.base != BaseType::Real && type.base != BaseType::Text);
                const QString op = l_ == L::Pascal ? QStringLiteral(" := ") : QStringLiteral(" = ");
                Line(Expr_(*t) + op + ReadCall(type) + End());
            }
            break;
        case StatementKind::Output: {
            // C cannot join strings with an operator, so all values go into one printf.
            if (l_ == L::C) {
                CPrint(st);
                break;
            }
            QStringList parts;
            for (const auto& v : st.values) {
                // Python prints whole numbers and texts as they are.
                const ValueType t = TypeOf(*v);
                // Arrays, Reals and the remaining types take the way through TextOf, as in the
                // other languages.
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
            // Main has no result to hand back, so a value in the statement is not written; C and
            // C++ return 0, the status for success. The + binds tighter than ?:, so End() joins
            // the last choice alone, and the first two carry their own semicolon.
            if (current_->isMain) {
                Line(l_ == L::Pascal              ? QStringLiteral("Exit;")
                     : l_ == L::C || l_ == L::Cpp ? QStringLiteral("return 0;")
                                                  : QStringLiteral("return") + End());
            } else if (st.value) {
                const QString v = Expr_(*st.value);
                // Exit with an argument sets the result and leaves at once, replacing the default
                // that RoutineCode put in Result.
                Line(l_ == L::Pascal ? QStringLiteral("Exit(") + v + QStringLiteral(");")
                                     : QStringLiteral("return ") + v + End());
            } else {
                Line(l_ == L::Pascal ? QStringLiteral("Exit;") : QStringLiteral("return") + End());
            }
            break;
        case StatementKind::Call:
            Line(Expr_(*st.value) + End());
            break;
    }
}

// Folds the whole output into one format string, with the arguments in the same order. The literal
// 50% followed by an Integer n gives the format 50%%%lld and one argument: the literal's percent
// sign is doubled so that printf prints it, and %lld takes the number. The line feed is added
// once, at the end.
void CodeWriter::CPrint(const Statement& st) {
    QString format;
    QStringList args;
    for (const auto& v : st.values) {
        const ValueType t = TypeOf(*v);
        if (v->kind == ExprKind::Text) {
            // The quotes at both ends are dropped, since the text continues inside the quotes of
            // the format.
            QString literal = TextLiteral(l_, v->text);
            format += literal.mid(1, literal.size() - 2)
                          .replace(QStringLiteral("%"), QStringLiteral("%%"));
        } else if (!t.array && (t.base == BaseType::Integer || t.base == BaseType::Unknown)) {
            format += QStringLiteral("%lld");
            // A sum of literals is an int in C; the format wants a long long.
            args << (HasVariable(*v) ? Expr_(*v)
                                     : QStringLiteral("(long long) ") + Paren(*v, Expr_(*v)));
        } else {
            // Everything else reaches printf as a finished string: Reals, arrays and Text that is
            // not a literal.
            format += QStringLiteral("%s");
            args << TextOf(*v);
        }
    }
    QString line = QStringLiteral("printf(\"") + format + QStringLiteral("\\n\"");
    for (const QString& a : args) line += QStringLiteral(", ") + a;
    Line(line + QStringLiteral(");"));
}

QString CodeWriter::ReadCall(ValueType t) {
    switch (t.base) {
        case BaseType::Real:
            return QStringLiteral("read_real()");
        case BaseType::Text:
            return QStringLiteral("read_text()");
        default:
            return QStringLiteral("read_integer()");
    }
}

// Loops and two-way branches dereference their syntax here, so Of must have an entry for them;
// Statements and Case look theirs up themselves. Case writes its branches through Block, so a
// CaseBranch met here is one that stands as an ordinary node, and only its body is written.
void CodeWriter::Node(const DiagramNode& n) {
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

// Counting and for-each loops need a header that reads as code. A prose header falls through to
// the plain while at the end, where Condition supplies the test.
void CodeWriter::While(const DiagramNode& n, const ElementSyntax& s) {
    SkeletonComment(n);
    const bool code = p_.IsCode(n);
    if (code && s.loop.kind == LoopHeader::Kind::Counting) {
        const QString v = VarName(s.loop.variable);
        const QString from = Expr_(*s.loop.from), to = Expr_(*s.loop.to);
        const qint64 step = s.loop.step;
        // The sign of the step picks the operator, so this text holds only the size: -2 becomes a
        // minus and a 2.
        const QString stepText = QString::number(step < 0 ? -step : step);
        switch (l_) {
            case L::Python: {
                // Python's range leaves out its end but the diagram's loop includes it, so the end
                // moves one further in the direction of the step: 1 to 5 by 1 gives range(1, 5 +
                // 1), and 10 to 0 by -2 gives range(10, 0 - 1, -2).
                QString range = step > 0 ? Paren(*s.loop.to, to) + QStringLiteral(" + 1")
                                         : Paren(*s.loop.to, to) + QStringLiteral(" - 1");
                if (step != 1) range += QStringLiteral(", ") + QString::number(step);
                // A single arg call fills all places at once. Chained calls would search the
                // inserted text again and could take a %2 inside an expression for a place to
                // fill.
                Line(QStringLiteral("for %1 in range(%2, %3):").arg(v, from, range));
                break;
            }
            case L::Pascal:
                if (step == 1 || step == -1) {
                    Line(QStringLiteral("for %1 := %2 %3 %4 do")
                             .arg(v, from,
                                  step > 0 ? QStringLiteral("to") : QStringLiteral("downto"), to));
                } else {
                    // Pascal counts only by one: a wider step is a while loop.
                    Line(QStringLiteral("%1 := %2;").arg(v, from));
                    // The step has to be the last line inside the block, which the shared ending
                    // below does not write, so this path closes the loop and returns by itself.
                    // From 0 to 10 by 5 the body runs for 0, 5 and 10.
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
                // Steps of 1 and -1 have short forms; a step of -3 on i gives i -= 3.
                const QString inc =
                    step == 1    ? v + QStringLiteral("++")
                    : step == -1 ? v + QStringLiteral("--")
                                 : QStringLiteral("%1 %2= %3")
                                       .arg(v, step > 0 ? QStringLiteral("+") : QStringLiteral("-"),
                                            stepText);
                // The counter is assigned, not declared: it is a variable of the routine and keeps
                // its value after the loop.
                Line(QStringLiteral("for (%1 = %2; %1 %3 %4; %5) {")
                         .arg(v, from, step > 0 ? QStringLiteral("<=") : QStringLiteral(">="), to,
                              inc));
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
        // Python, JavaScript and Pascal loop straight over the diagram's variable. Java, C# and
        // C++ have to declare a variable in the head, so they declare item and copy it into the
        // diagram's variable as the first line of the body. C has no such loop and counts a
        // position through length and items.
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
            Line(QStringLiteral("%1 = %2.items[position];").arg(v, Paren(*s.loop.collection, c)));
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

// The body runs before the first test, and endsWhenTrue tells which way the test works. For the
// end condition x > 9, the brace languages get while (!(x > 9)) and Pascal gets until x > 9.
// Python has no such loop, so it gets while True with an if x > 9: and a break at the end of the
// body.
void CodeWriter::Repeat(const DiagramNode& n, const ElementSyntax& s) {
    SkeletonComment(n);
    const bool code = IsCondition(n, s.repeat.condition.get());
    // A prose test in a skeleton ends the loop after one round, so the program ends.
    const bool endsWhenTrue = code ? s.repeat.endsWhenTrue : false;
    const QString c = Condition(n, code ? s.repeat.condition.get() : nullptr);
    // In Python, not a and b negates a alone, so a Binary condition is bracketed before not is put
    // in front.
    const bool compound = code && (s.repeat.condition->kind == ExprKind::Binary);
    const QString pc = compound ? QLatin1Char('(') + c + QLatin1Char(')') : c;
    if (l_ == L::Python) {
        Line(QStringLiteral("while True:"));
        ++depth_;
        Block(n.body);
        Line(endsWhenTrue ? QStringLiteral("if %1:").arg(c) : QStringLiteral("if not %1:").arg(pc));
        ++depth_;
        Line(QStringLiteral("break"));
        // Undoes two levels at once: the loop's body and the if inside it.
        depth_ -= 2;
    } else if (l_ == L::Pascal) {
        Line(QStringLiteral("repeat"));
        ++depth_;
        Block(n.body);
        --depth_;
        // Pascal's not binds tighter than its comparisons: not a = b would compare not a with b.
        // Code is therefore bracketed whatever its form.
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

void CodeWriter::If(const DiagramNode& n, const ElementSyntax& s) {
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
    // An empty else side is left out altogether, so the block can close here with Pascal's
    // semicolon.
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
        // The closing and the opening brace share one line, which Close, writing a line of its
        // own, could not give.
        --depth_;
        Line(QStringLiteral("} else {"));
        ++depth_;
    }
    Block(n.no);
    Close();
}

// Judges a list by its last element: a Return as that element's last statement, or a two-way
// branch with both sides returning. A missing else is an empty list and gives false, as do loops,
// multi-way branches and prose. True has to be certain, since RoutineCode then leaves out the
// closing return and Switch the break.
bool CodeWriter::AlwaysReturns(const NodeList& list) const {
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

// Chooses among three forms: a switch where the language and the labels allow one, an if-chain
// otherwise, and a chain of stubs when the head or a label is prose. The first loop gathers what
// the choice depends on.
void CodeWriter::Case(const DiagramNode& n) {
    SkeletonComment(n);
    const auto head = p_.Of(n);
    std::vector<const DiagramNode*> branches;
    const DiagramNode* fallback = nullptr;
    // Both start true and are struck out by the first label that does not fit: the labels 1 and
    // "a" together leave neither, which leads to an if-chain.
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
            // The first default branch counts, wherever it stands; the forms for code write it
            // last.
            if (!fallback) fallback = b.get();
            continue;
        }
        branches.push_back(b.get());
        for (const auto& c : labels->labels.constants) {
            integers = integers && c->kind == ExprKind::Integer;
            texts = texts && c->kind == ExprKind::Text;
            // The key is the label as the target language writes it. C, Java and C# reject a label
            // repeated in one switch, whereas an if-chain just takes the first match.
            const QString key = Expr_(*c);
            duplicates = duplicates || seen.contains(key);
            seen.insert(key);
        }
    }
    // The condition is dereferenced only when the head and every label are code. The selector must
    // fit the labels too: 1 and 2 on a Real selector give an if-chain.
    const ValueType selectorType = allCode ? TypeOf(*head->condition) : ValueType{};
    integers = integers && selectorType.base == BaseType::Integer && !selectorType.array;
    texts = texts && selectorType.base == BaseType::Text && !selectorType.array;
    bool useSwitch = allCode && !duplicates && (integers || texts);
    // In C and C++ a switch works on integers, not on strings.
    if ((l_ == L::C || l_ == L::Cpp) && texts) useSwitch = false;
    if (l_ == L::Java && integers) useSwitch = false;  // Java has no switch on long values
    if (!allCode) {
        // A skeleton with prose labels: the branches one after the other, each behind the stub.
        bool first = true;
        for (const auto& b : n.branches) {
            Comment(b->Text());
            // Here the default branch goes behind the stub like the others; helpers_.stub records
            // that the program calls it.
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
        // One test for each label, joined by or: the labels 1 and 3 give two comparisons, and the
        // body runs when either holds.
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
        // No labelled branch was written, so an else would have no if to belong to; the default's
        // body stands plain.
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

void CodeWriter::IfHead(bool first, const QString& test) {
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

// Pascal's end stays bare, because another else may follow; only EndIf knows that the chain is
// over.
void CodeWriter::CloseIfPart() {
    --depth_;
    if (l_ == L::Pascal)
        Line(QStringLiteral("end"));
    else if (l_ != L::Python)
        Line(QStringLiteral("}"));
}

// With none set no part was written, and chopping would spoil whatever stands before. Otherwise
// the call must come right after the last CloseIfPart, while its end is still the last line in
// out_.
void CodeWriter::EndIf(bool none) {
    if (none || l_ != L::Pascal) return;
    // The last `end` of the chain takes the statement's semicolon.
    out_.chop(1);
    out_ += QStringLiteral(";\n");
}

// Needs distinct labels and a selector the language can switch on, both of which Case checks. The
// labels of a branch share one body: 1 and 3 become case 1 | 3: in Python, 1, 3: in Pascal and two
// case lines in the other languages.
void CodeWriter::Switch(const QString& sel, const std::vector<const DiagramNode*>& branches,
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
            // The underscore matches everything, and Python requires such a case to stand last.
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
            // The branch before may end in end; here: unlike an if, Pascal's case statement allows
            // a semicolon before its else.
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
    // Expects the label to be the line just written. In all languages but JavaScript the body gets
    // braces, so the label's line feed is chopped to put the opening brace on the same line.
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
        // The break keeps control from running on into the next case. After a certain return it is
        // left out, as Java rejects a statement that cannot be reached.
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

// Gives one text for each local and skips the parameters, which the signature already declares.
QStringList CodeWriter::Declarations(const LoweredRoutine& r) {
    QStringList out;
    // Pascal counts with a variable that has no initial value (an initialised one is a
    // typed constant to it).
    QSet<QString> counters;
    std::function<void(const NodeList&)> walk = [&](const NodeList& list) {
        for (const auto& n : list) {
            const auto s = p_.Of(*n);
            // Only loops other than the plain While carry a variable of their own. The walk goes
            // into nested blocks and branch bodies, since such a loop may sit at any depth.
            if (p_.IsCode(*n) && n->kind == NodeKind::WhileLoop &&
                s->loop.kind != LoopHeader::Kind::While)
                counters.insert(s->loop.variable);
            for (const NodeList* b : n->Blocks()) walk(*b);
            for (const auto& b : n->branches) walk(b->body);
        }
    };
    // For the other languages counters stays empty, so their locals all go to LocalDeclaration.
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

// Serves the prototype as well as the definition, so the two agree. parameterTypes runs parallel
// to parameters and must be at least as long; a routine without a result passes nullopt in place
// of a type.
QString CodeWriter::Signature(const LoweredRoutine& r) {
    QStringList params;
    for (qsizetype i = 0; i < r.parameters.size(); ++i)
        params << Parameter(l_, VarName(r.parameters[i]), r.parameterTypes[size_t(i)]);
    return RoutineSignature(l_, Name(r.name), params,
                            r.returnsValue ? std::optional<ValueType>(r.result) : std::nullopt);
}

// Starts at 1, since main gets no prototype. It moves current_, which Statement_ reads to tell
// main from a routine, so Run calls it once the bodies are written.
QStringList CodeWriter::Prototypes() {
    QStringList out;
    for (size_t i = 1; i < p_.routines.size(); ++i) {
        current_ = &p_.routines[i];
        out << Signature(p_.routines[i]);
    }
    return out;
}

void CodeWriter::RoutineCode(const LoweredRoutine& r) {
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
        // Result holds the default from the start, so a path that ends without Exit and a value
        // still returns something defined.
        if (r.returnsValue) Line(QStringLiteral("Result := %1;").arg(DefaultValue(l_, r.result)));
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
    // Comes after the declarations, whose names it uses, and before the body, which may return
    // early.
    Unused(r);
    Block(r.diagram->block);
    // Control may run off the end of the body. Java and C# refuse that in a function with a result
    // and in C++ it is undefined, so a default return closes it. Python and JavaScript yield None
    // or undefined by themselves.
    if (r.returnsValue && !AlwaysReturns(r.diagram->block) && l_ != L::Python &&
        l_ != L::JavaScript)
        Line(QStringLiteral("return %1;").arg(DefaultValue(l_, r.result)));
    --depth_;
    if (l_ != L::Python) Line(QStringLiteral("}"));
    Line(QString());
}

// Compilers of these languages can warn of variables that are never read. Each such name gets a
// line that uses it: a cast to void in C and C++, a call of Keep in C#, where only locals are
// treated.
void CodeWriter::Unused(const LoweredRoutine& r) {
    if (l_ != L::C && l_ != L::Cpp && l_ != L::CSharp) return;
    QSet<QString> read;
    std::function<void(const NodeList&)> walk = [&](const NodeList& list) {
        // Only what the writer writes as code reads a name.
        for (const auto& n : list) {
            if (n->kind == NodeKind::Statement || n->kind == NodeKind::Subroutine) {
                for (const auto& reading : p_.Readings(*n))
                    if (p_.IsCode(*reading)) CollectReads(*reading, read);
            } else if (n->kind == NodeKind::MultiWayBranch) {
                // Follows allCode in Case: one prose label turns the whole branch into stubs, and
                // the selector is then not written.
                bool code = p_.IsCode(*n);
                for (const auto& b : n->branches) code = code && p_.IsCode(*b);
                if (code) CollectReads(*p_.Of(*n), read);
            } else if (p_.IsCode(*n)) {
                // A condition the skeleton writes as the stub reads nothing.
                const auto s = p_.Of(*n);
                // For counting and for-each loops this is null, so their bounds or collection
                // count as read.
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

// Adds to read without clearing it, so one set can gather a whole routine. Setting a variable is
// no read: x = y reads y alone, while a[i] = 1 counts the target's operands, since the element is
// found through them.
void CodeWriter::CollectReads(const ElementSyntax& s, QSet<QString>& read) {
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
        // The values of an output are read, those of an input are targets.
        if (st.kind == StatementKind::Output)
            for (const auto& v : st.values) expr(*v);
    }
    // Null fields are skipped, so one list serves every kind of loop and branch.
    for (const Expr* e : {s.loop.condition.get(), s.loop.from.get(), s.loop.to.get(),
                          s.loop.collection.get(), s.repeat.condition.get(), s.condition.get()})
        if (e) expr(*e);
}

// Pascal gets its whole main block here, from var to the final end with its full stop. The other
// languages get just declarations and statements, with no head and no closing brace; Run passes
// them on to Assemble.
void CodeWriter::MainCode(const LoweredRoutine& r) {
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
        // Stands ahead of the diagram's first statement, so it runs before anything the diagram
        // does.
        Line(QStringLiteral("SetUp;"));
        Block(r.diagram->block);
        --depth_;
        Line(QStringLiteral("end."));
        return;
    }
    ++depth_;
    // Java and C# hold the main function inside a class, which takes one more level.
    if (l_ == L::Java || l_ == L::CSharp) ++depth_;
    for (const QString& d : Declarations(r))
        if (!d.isEmpty()) Line(d);
    Unused(r);
    Block(r.diagram->block);
}

}  // namespace kp::codegen
