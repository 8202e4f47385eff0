/*
 * Turns a set of diagrams into a typed program: which routines it consists of, which names each
 * one uses and what kind of value each name, parameter and result holds. Lower hands an empty
 * program to a Lowerer, whose Run starts from the first diagram, pulls in the routines reached by
 * calls, and then infers kinds in rounds. Inference and later queries go through the same TypeOf,
 * which reads the kinds found so far, so a kind learned in one routine feeds the next round of
 * another. Problems are collected as findings instead of stopping the work, and readings are
 * cached per node.
 */
#include "codegen/lowering.h"

#include <QSet>
#include <functional>

#include "language/elementpath.h"

namespace kp::codegen {

using namespace kp::lang;

// The text part is left out when empty: path P, text x and message m give "P »x«: m", without a
// text "P: m".
QString Finding::Describe() const {
    QString s = path;
    if (!text.isEmpty()) s += QStringLiteral(" »") + text + QStringLiteral("«");
    return s + QStringLiteral(": ") + message;
}

// The error is tested first, so a header that could not be read does not count as a counting loop
// whatever its other fields hold.
bool IsCountingLoop(const ElementSyntax& s) {
    return !s.error && s.kind == NodeKind::WhileLoop && s.loop.kind == LoopHeader::Kind::Counting;
}

namespace {

/// Joins what two uses say of a name's kind; none when they cannot be one kind.
std::optional<ValueType> Join(ValueType a, ValueType b) {
    // A plain Unknown carries no information and gives way to the other side, even to an array. An
    // array of Unknown is different: it already rules out a single value, so it reaches the array
    // comparison below.
    if (a.base == BaseType::Unknown && !a.array) return b;
    if (b.base == BaseType::Unknown && !b.array) return a;
    if (a.array != b.array) return std::nullopt;
    if (a.base == BaseType::Unknown) return b;
    if (b.base == BaseType::Unknown) return a;
    if (a.base == b.base) return a;
    // Integer and Real widen to Real and keep the array flag, so an Integer array joined with a
    // Real array is a Real array. Text or Boolean beside a number has no common kind.
    const auto number = [](BaseType t) { return t == BaseType::Integer || t == BaseType::Real; };
    if (number(a.base) && number(b.base)) return ValueType{BaseType::Real, a.array};
    return std::nullopt;
}

// Calls f on the expression itself before its operands, from left to right; names are therefore
// met in the order they are written.
void ForEachExpr(const Expr& e, const std::function<void(const Expr&)>& f) {
    f(e);
    for (const auto& o : e.operands) ForEachExpr(*o, f);
}

}  // namespace

/// Walks the diagrams once per round until the kinds of all names stop changing.
class Lowerer {
public:
    // Both arguments are kept as references, so the program and the list of diagrams must outlive
    // the Lowerer.
    Lowerer(LoweredProgram& p, const std::vector<const DiagramTree*>& diagrams)
        : p_(p), diagrams_(diagrams) {}

    // Works in three stages that depend on this order: collect the routines, infer kinds until a
    // round changes nothing, then settle what is still Unknown. Settling earlier would fix a name
    // as Integer or Text before a later call or assignment could tell its real kind.
    void Run() {
        if (diagrams_.empty()) return;
        Add(diagrams_.front(), true);
        // Every routine a call reaches, in the order of the first call (breadth first).
        for (size_t i = 0; i < p_.routines.size(); ++i) {
            // The list grows during this loop, because Visit appends each newly called routine.
            // That is why it runs by index and asks for the size again each time; an iterator
            // would not survive the growth.
            current_ = i;
            Walk(p_.routines[i].diagram->block, QString(),
                 [&](const DiagramNode&, const QString&) {});
        }
        // Join only moves a kind from Unknown to a known one or from Integer to Real, so the kinds
        // settle. Information crossing several calls can need several rounds; the limit of 20 ends
        // the loop in any case.
        for (int round = 0; round < 20; ++round) {
            changed_ = false;
            for (size_t i = 0; i < p_.routines.size(); ++i) {
                current_ = i;
                Walk(p_.routines[i].diagram->block, QString(),
                     [&](const DiagramNode& n, const QString& path) { Infer(n, path); });
            }
            if (!changed_) break;
        }
        for (auto& r : p_.routines) {
            for (const QString& name : r.locals) {
                // A name that no assignment, loop or call gave a kind falls back on how it was
                // used. Read by an input and never used as a number, it becomes Text; otherwise
                // Integer. An array keeps its array flag, as only the base is filled in.
                ValueType& t = r.types[name];
                if (t.base == BaseType::Unknown)
                    t.base =
                        inputOnly_.contains(Key(r, name)) && !numericUse_.contains(Key(r, name))
                            ? BaseType::Text
                            : BaseType::Integer;
            }
            // parameterTypes is filled in the order of parameters, so both lists can be read with
            // the same index.
            for (qsizetype k = 0; k < r.parameters.size(); ++k) {
                ValueType& t = r.types[r.parameters[k]];
                if (t.base == BaseType::Unknown) t.base = BaseType::Integer;
                r.parameterTypes.push_back(t);
            }
            if (r.returnsValue && r.result.base == BaseType::Unknown)
                r.result.base = BaseType::Integer;
        }
    }

private:
    // Names are local to a routine, so the routine's name is part of the key: x in one routine and
    // x in another are tracked apart.
    static QString Key(const LoweredRoutine& r, const QString& name) {
        return r.name + QLatin1Char('\n') + name;
    }

    LoweredRoutine& Current() { return p_.routines[current_]; }

    // Appends a routine with its parameters still of Unknown kind. The main program gets a
    // fallback name when its title cannot be read, and in skeleton mode this is not reported.
    void Add(const DiagramTree* d, bool isMain) {
        LoweredRoutine r;
        r.diagram = d;
        r.isMain = isMain;
        const auto title = p_.cache_->OfTitle(d->title);
        if (!title->error) {
            r.name = title->routine.name;
            r.parameters = title->routine.parameters;
        } else {
            r.name = isMain ? QStringLiteral("Hauptprogramm") : QString();
            if (!isMain || !p_.skeleton)
                Note(QStringLiteral("Titel"), d->Title(), title->error->message);
        }
        for (const QString& param : r.parameters) r.types[param] = ValueType{};
        // Appending can move the routines in memory, so a reference from Current() must not be
        // held across a call to Add.
        p_.routines.push_back(std::move(r));
    }

    // An exact match in any diagram wins over one that differs only in case, hence the two passes.
    // Diagrams with an unreadable title are passed over, and null means that no title fits.
    const DiagramTree* Find(const QString& name) {
        for (const DiagramTree* d : diagrams_) {
            const auto t = p_.cache_->OfTitle(d->title);
            if (!t->error && t->routine.name == name) return d;
        }
        for (const DiagramTree* d : diagrams_) {
            const auto t = p_.cache_->OfTitle(d->title);
            if (!t->error && t->routine.name.compare(name, Qt::CaseInsensitive) == 0) return d;
        }
        return nullptr;
    }

    // Inference visits the same element in every round, so a finding with the same path and
    // message is kept once. The text plays no part in the comparison.
    void Note(const QString& path, const QString& text, const QString& message) {
        for (const Finding& f : p_.findings)
            if (f.path == path && f.message == message) return;
        p_.findings.push_back(Finding{path, text, message});
    }

    // Visits each element before its children and builds the path on the way. Numbering starts at
    // 1 in every list, so the second element of a yes branch ends in "› Ja-Zweig › " plus its kind
    // and 2. Each branch of a multi-way branch is visited as a node of its own before its body.
    void Walk(const NodeList& list, const QString& prefix,
              const std::function<void(const DiagramNode&, const QString&)>& visit) {
        int index = 0;
        for (const auto& n : list) {
            ++index;
            const QString path = (prefix.isEmpty() ? QString() : prefix + QStringLiteral(" › ")) +
                                 ElementKindName(n->kind) + QLatin1Char(' ') +
                                 QString::number(index);
            Visit(*n, path);
            visit(*n, path);
            if (n->kind == NodeKind::TwoWayBranch) {
                // The element's path as the check writes it.
                Walk(n->yes, path + QStringLiteral(" › Ja-Zweig"), visit);
                Walk(n->no, path + QStringLiteral(" › Nein-Zweig"), visit);
            } else if (n->kind == NodeKind::MultiWayBranch) {
                int b = 0;
                for (const auto& branch : n->branches) {
                    ++b;
                    const QString bp = path + QStringLiteral(" › Fall ") + QString::number(b);
                    Visit(*branch, bp);
                    visit(*branch, bp);
                    Walk(branch->body, bp, visit);
                }
            } else {
                Walk(n->body, path, visit);
            }
        }
    }

    /// The first visit: syntax errors and calls, which bring their routines in.
    void Visit(const DiagramNode& n, const QString& path) {
        // Walk calls this in every round too, but errors and calls need handling once per node.
        // The visitor passed to Walk still runs each time.
        if (seen_.contains(&n)) return;
        seen_.insert(&n);
        for (const auto& reading : p_.Readings(n)) VisitReading(n, *reading, path);
    }

    // In skeleton mode nothing is reported here, yet a call that cannot be resolved or has the
    // wrong number of arguments still marks the reading as broken, so IsCode turns it down.
    void VisitReading(const DiagramNode& n, const ElementSyntax& reading, const QString& path) {
        const ElementSyntax* s = &reading;
        if (s->error) {
            if (!p_.skeleton) Note(path, n.Text(), s->error->message);
            return;
        }
        ForEachExprOf(*s, [&](const Expr& e) {
            if (e.kind != ExprKind::Call || e.builtin != Builtin::None) return;
            const DiagramTree* d = Find(e.text);
            if (!d) {
                if (!p_.skeleton)
                    Note(path, n.Text(),
                         QStringLiteral("Das Unterprogramm %1 ist nicht zu finden").arg(e.text));
                p_.broken_.insert(s);
                return;
            }
            // A diagram is added once however often it is called. This also ends recursion: a
            // routine calling itself finds its own diagram already listed.
            bool known = false;
            for (const auto& r : p_.routines) known = known || r.diagram == d;
            if (!known) Add(d, false);
            for (const auto& r : p_.routines) {
                if (r.diagram != d) continue;
                if (r.parameters.size() != qsizetype(e.operands.size())) {
                    if (!p_.skeleton)
                        Note(path, n.Text(),
                             QStringLiteral("%1 erwartet %2 Argumente, nicht %3")
                                 .arg(e.text)
                                 .arg(r.parameters.size())
                                 .arg(e.operands.size()));
                    p_.broken_.insert(s);
                }
            }
        });
    }

    // Covers statements, loop headers and conditions; parts an element lacks are null and skipped.
    // Case labels are not included, so InferReading looks at them separately.
    static void ForEachExprOf(const ElementSyntax& s, const std::function<void(const Expr&)>& f) {
        for (const Statement& st : s.statements) {
            for (const Expr* e : {st.target.get(), st.value.get(), st.prompt.get()})
                if (e) ForEachExpr(*e, f);
            for (const auto& v : st.values) ForEachExpr(*v, f);
        }
        for (const Expr* e : {s.loop.condition.get(), s.loop.from.get(), s.loop.to.get(),
                              s.loop.collection.get(), s.repeat.condition.get(), s.condition.get()})
            if (e) ForEachExpr(*e, f);
    }

    // Registers a name at its first use, which fixes the order of the locals. Parameters are left
    // out because the routine already declares them.
    void Use(const QString& name) {
        LoweredRoutine& r = Current();
        if (r.parameters.contains(name) || r.locals.contains(name)) return;
        r.locals << name;
        r.types[name] = ValueType{};
    }

    // Merges a new kind into what is known of the name. On a conflict the earlier kind stays and a
    // finding is noted; changed_ is set only for a real change, since otherwise the rounds would
    // run to their limit.
    void Give(const QString& path, const DiagramNode& n, const QString& name, ValueType t) {
        Use(name);
        LoweredRoutine& r = Current();
        ValueType& now = r.types[name];
        const auto joined = Join(now, t);
        if (!joined) {
            Note(path, n.Text(),
                 QStringLiteral("%1 hat zwei Arten von Werten (eine Zahl und einen Text, oder "
                                "ein Feld und einen einzelnen Wert)")
                     .arg(name));
            return;
        }
        if (!(*joined == now)) {
            now = *joined;
            changed_ = true;
        }
    }

    void Infer(const DiagramNode& n, const QString& path) {
        for (const auto& reading : p_.Readings(n)) InferReading(n, *reading, path);
    }

    // Number uses are recorded apart from the kinds: they do not give a name a type directly, but
    // decide in Run whether an input without a known kind is a number or a text.
    void InferReading(const DiagramNode& n, const ElementSyntax& reading, const QString& path) {
        const ElementSyntax* s = &reading;
        if (s->error) return;
        // A name in arithmetic, or compared with a number, holds a number.
        ForEachExprOf(*s, [&](const Expr& e) {
            if (e.kind != ExprKind::Binary &&
                !(e.kind == ExprKind::Unary && e.unary == UnaryOp::Negate))
                return;
            // The range tests here and below rely on the order of the BinaryOp enumerators:
            // comparisons come before Add, and Subtract to Mod follow it. Moving one would change
            // which operators count as arithmetic.
            const bool arithmetic = e.kind == ExprKind::Unary ||
                                    (e.binary >= BinaryOp::Subtract && e.binary <= BinaryOp::Mod);
            for (size_t k = 0; k < e.operands.size(); ++k) {
                const Expr& o = *e.operands[k];
                if (o.kind != ExprKind::Name) continue;
                // Add and the comparisons also work on texts, so they prove a number only when the
                // other operand is one: x + 1 marks x, x + y with both kinds unknown does not. For
                // the two operands of a binary expression, 1 - k is the other one.
                bool numeric = arithmetic;
                if (!numeric && e.kind == ExprKind::Binary && e.binary >= BinaryOp::Equal &&
                    e.binary <= BinaryOp::Add)
                    numeric = p_.TypeOf(Current(), *e.operands[1 - k]).IsNumber();
                if (numeric) numericUse_.insert(Key(Current(), o.text));
            }
        });
        // Names that are only read are registered as well, so they too are declared. The name of a
        // called routine is no Name expression and stays out.
        ForEachExprOf(*s, [&](const Expr& e) {
            if (e.kind == ExprKind::Name) Use(e.text);
        });
        for (const Statement& st : s->statements) {
            switch (st.kind) {
                case StatementKind::Assign: {
                    const ValueType v = p_.TypeOf(Current(), *st.value);
                    if (st.target->kind == ExprKind::Name) {
                        Give(path, n, st.target->text, v);
                    } else if (st.target->kind == ExprKind::Index &&
                               st.target->operands[0]->kind == ExprKind::Name) {
                        // Assigning to an element tells the kind of the whole array: storing 1.5
                        // in an Integer array makes it a Real array.
                        Give(path, n, st.target->operands[0]->text, ValueType{v.base, true});
                    }
                    break;
                }
                case StatementKind::Input:
                    for (const auto& t : st.values)
                        if (t->kind == ExprKind::Name) {
                            Use(t->text);
                            // An input says nothing about the kind, so it is only remembered here,
                            // and other uses of the name get the first word.
                            inputOnly_.insert(Key(Current(), t->text));
                        }
                    break;
                case StatementKind::Return:
                    if (st.value) {
                        LoweredRoutine& r = Current();
                        // Only a return with a value makes the routine one that yields a result.
                        // All its returns are joined, so one returning 1 and another 2.5 give
                        // Real, and the change lets callers see it in the next round.
                        r.returnsValue = true;
                        const auto joined = Join(r.result, p_.TypeOf(r, *st.value));
                        if (!joined) {
                            Note(
                                path, n.Text(),
                                QStringLiteral("%1 gibt zwei Arten von Werten zurück").arg(r.name));
                        } else if (!(*joined == r.result)) {
                            r.result = *joined;
                            changed_ = true;
                        }
                    }
                    break;
                default:
                    break;
            }
        }
        // A name chosen among number cases holds a number (an input is then read as one).
        if (n.kind == NodeKind::MultiWayBranch && s->condition &&
            s->condition->kind == ExprKind::Name)
            for (const auto& branch : n.branches) {
                const auto labels = p_.Of(*branch);
                if (labels->error) continue;
                for (const auto& c : labels->labels.constants)
                    if (c->kind == ExprKind::Integer || c->kind == ExprKind::Real)
                        numericUse_.insert(Key(Current(), s->condition->text));
            }
        // A counting loop's bounds and an index are numbers.
        if (s->kind == NodeKind::WhileLoop && s->loop.kind == LoopHeader::Kind::Counting)
            for (const Expr* bound : {s->loop.from.get(), s->loop.to.get()})
                if (bound->kind == ExprKind::Name) numericUse_.insert(Key(Current(), bound->text));
        ForEachExprOf(*s, [&](const Expr& e) {
            if (e.kind == ExprKind::Index && e.operands[1]->kind == ExprKind::Name)
                numericUse_.insert(Key(Current(), e.operands[1]->text));
        });
        if (n.kind == NodeKind::WhileLoop && s->loop.kind == LoopHeader::Kind::Counting) {
            // The variable must hold both bounds: from 1 to 2.5 makes it Real. Bounds that do not
            // fit together, or whose kinds are still unknown, count as Integer.
            ValueType t =
                Join(p_.TypeOf(Current(), *s->loop.from), p_.TypeOf(Current(), *s->loop.to))
                    .value_or(ValueType{BaseType::Integer});
            if (t.base == BaseType::Unknown) t.base = BaseType::Integer;
            Give(path, n, s->loop.variable, t);
        } else if (n.kind == NodeKind::WhileLoop && s->loop.kind == LoopHeader::Kind::ForEach) {
            // Walking an array gives the variable the kind of its elements, so a Real array yields
            // a Real variable.
            const ValueType c = p_.TypeOf(Current(), *s->loop.collection);
            Give(path, n, s->loop.variable,
                 c.array ? ValueType{c.base} : ValueType{BaseType::Text});
        }
        // A call passes its arguments' kinds to the routine's parameters.
        ForEachExprOf(*s, [&](const Expr& e) {
            if (e.kind != ExprKind::Call || e.builtin != Builtin::None) return;
            const DiagramTree* d = Find(e.text);
            // A call whose routine was not found, or whose argument count differs, matches nothing
            // here; the first visit has dealt with it. The size check also keeps operands[k]
            // within range.
            for (size_t i = 0; i < p_.routines.size(); ++i) {
                LoweredRoutine& r = p_.routines[i];
                if (r.diagram != d || r.parameters.size() != qsizetype(e.operands.size())) continue;
                for (qsizetype k = 0; k < r.parameters.size(); ++k) {
                    const ValueType a = p_.TypeOf(Current(), *e.operands[k]);
                    ValueType& now = r.types[r.parameters[k]];
                    const auto joined = Join(now, a);
                    if (!joined) {
                        Note(path, n.Text(),
                             QStringLiteral("Der Parameter %1 von %2 bekommt zwei Arten von Werten")
                                 .arg(r.parameters[k], r.name));
                    } else if (!(*joined == now)) {
                        now = *joined;
                        changed_ = true;
                    }
                    // A name given to a parameter that holds a number holds one too (an
                    // input passed on is then read as a number, as the interpreter reads it).
                    const Expr& o = *e.operands[k];
                    // This runs against the direction of the call, from parameter back to
                    // argument. If x is read by an input and passed to a routine that calculates
                    // with its parameter, x ends as Integer instead of Text. changed_ is set so
                    // that the use can travel on through a chain of calls.
                    if (o.kind == ExprKind::Name &&
                        (now.IsNumber() || numericUse_.contains(Key(r, r.parameters[k]))) &&
                        !numericUse_.contains(Key(Current(), o.text))) {
                        numericUse_.insert(Key(Current(), o.text));
                        changed_ = true;
                    }
                }
            }
        });
    }

    LoweredProgram& p_;
    const std::vector<const DiagramTree*>& diagrams_;
    // Index of the routine being walked; it must be set before each Walk, because Current() and
    // the keys depend on it.
    size_t current_ = 0;
    bool changed_ = false;
    QSet<const DiagramNode*> seen_;
    // Names filled by an input, whatever else happens to them; consulted only for locals whose
    // kind is still Unknown after the rounds.
    QSet<QString> inputOnly_;
    QSet<QString> numericUse_;
};

// A cache passed in is shared, so elements already read elsewhere need not be read again. The
// program refers to the diagrams and their nodes by address, so they must stay alive and in place
// while it is used.
LoweredProgram LoweredProgram::Lower(const std::vector<const DiagramTree*>& diagrams, bool skeleton,
                                     std::shared_ptr<lang::SyntaxCache> syntax) {
    LoweredProgram p;
    p.skeleton = skeleton;
    if (syntax) p.cache_ = std::move(syntax);
    Lowerer(p, diagrams).Run();
    return p;
}

// Although const, this fills ofNode_. The entry is keyed by the node's address and not checked
// against its text, so a node edited later would still yield its old reading.
std::shared_ptr<const ElementSyntax> LoweredProgram::Of(const DiagramNode& node) const {
    // Every walk asks for every node's reading, several times: found by the node first.
    auto it = ofNode_.constFind(&node);
    if (it != ofNode_.constEnd()) return *it;
    auto reading = cache_->Of(node);
    ofNode_.insert(&node, reading);
    return reading;
}

// Prefers the exact spelling, as Find does for diagrams. The pointer leads into routines and is
// valid only while that list does not change; null means there is no such routine.
const LoweredRoutine* LoweredProgram::Routine(const QString& name) const {
    for (const auto& r : routines)
        if (r.name == name) return &r;
    for (const auto& r : routines)
        if (r.name.compare(name, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

// broken_ holds addresses, so the reading must be the very object that Of or Readings returned; a
// copy would never be found in it.
bool LoweredProgram::IsCode(const ElementSyntax& reading) const {
    return !reading.error && !broken_.contains(&reading);
}

// Usually one reading for the whole element. In skeleton mode, a statement or subroutine element
// that fails as a whole is read line by line, so with three lines of which the second is
// unreadable, the first and third still count as code.
std::vector<std::shared_ptr<const ElementSyntax>> LoweredProgram::Readings(
    const DiagramNode& node) const {
    auto whole = Of(node);
    const bool statements = node.kind == NodeKind::Statement || node.kind == NodeKind::Subroutine;
    if (!skeleton || !whole->error || !statements) return {whole};
    // Returning the stored readings keeps their addresses the same on every call, which the marks
    // in broken_ depend on.
    auto it = lines_.constFind(&node);
    if (it != lines_.constEnd()) return *it;
    std::vector<std::shared_ptr<const ElementSyntax>> out;
    for (const QString& line : node.Text().split(QStringLiteral("\r\n"))) {
        DiagramNode one(node.kind);
        one.SetText(line);
        // Asks the cache directly and not Of, which would store the address of this temporary node
        // in ofNode_, where a later node at the same address could pick up the wrong reading.
        out.push_back(cache_->Of(one));
    }
    lines_.insert(&node, out);
    return out;
}

// Derives the kind from the operands and the kinds known so far, changing nothing. During
// inference the answer may still be Unknown and become definite in a later round.
ValueType LoweredProgram::TypeOf(const LoweredRoutine& r, const Expr& e) const {
    const auto arithmetic = [](ValueType a, ValueType b) {
        // Real wins over everything; an Unknown side takes the kind of the other, so x + 1 with x
        // unknown is an Integer.
        if (a.base == BaseType::Real || b.base == BaseType::Real) return ValueType{BaseType::Real};
        if (a.base == BaseType::Unknown) return b.base == BaseType::Unknown ? ValueType{} : b;
        return a;
    };
    switch (e.kind) {
        case ExprKind::Integer:
            return {BaseType::Integer};
        case ExprKind::Real:
            return {BaseType::Real};
        case ExprKind::Boolean:
            return {BaseType::Boolean};
        case ExprKind::Text:
            return {BaseType::Text};
        case ExprKind::Name:
            return r.types.value(e.text);
        case ExprKind::Array: {
            ValueType t;
            // Elements are joined one by one, so 1 and 2.5 make a Real array. An element that does
            // not fit leaves the kind found so far, and an empty array counts as Integer.
            for (const auto& o : e.operands) t = Join(t, TypeOf(r, *o)).value_or(t);
            if (t.base == BaseType::Unknown) t.base = BaseType::Integer;
            return {t.base, true};
        }
        case ExprKind::Unary:
            return e.unary == UnaryOp::Not ? ValueType{BaseType::Boolean}
                                           : TypeOf(r, *e.operands[0]);
        case ExprKind::Binary: {
            const ValueType a = TypeOf(r, *e.operands[0]);
            const ValueType b = TypeOf(r, *e.operands[1]);
            switch (e.binary) {
                case BinaryOp::Add:
                    // One Text operand is enough to make the sum a Text, so this comes before the
                    // number rule.
                    if (a.base == BaseType::Text || b.base == BaseType::Text)
                        return {BaseType::Text};
                    return arithmetic(a, b);
                case BinaryOp::Subtract:
                case BinaryOp::Multiply:
                    return arithmetic(a, b);
                case BinaryOp::Divide:
                    // Real even for two whole numbers: 7 divided by 2 is 3.5, while Div and Mod
                    // stay Integer.
                    return {BaseType::Real};
                case BinaryOp::Div:
                case BinaryOp::Mod:
                    return {BaseType::Integer};
                // The remaining operators, the comparisons among them, yield a truth value.
                default:
                    return {BaseType::Boolean};
            }
        }
        case ExprKind::Call:
            switch (e.builtin) {
                case Builtin::Length:
                    return {BaseType::Integer};
                case Builtin::Sqrt:
                    return {BaseType::Real};
                case Builtin::Abs:
                    return TypeOf(r, *e.operands[0]);
                case Builtin::None:
                    break;
            }
            // The result is Unknown until a round has seen a return in the called routine; because
            // of this a recursive call does no harm, as Join ignores an Unknown.
            if (const LoweredRoutine* called = Routine(e.text)) return called->result;
            return {};
        case ExprKind::Index: {
            const ValueType a = TypeOf(r, *e.operands[0]);
            // Dropping the array flag gives the kind of one element; indexing a Text gives a Text
            // again.
            return {a.base};
        }
    }
    return {};
}

}  // namespace kp::codegen
