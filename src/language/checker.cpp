/*
 * Checks a routine's diagram without running it and collects findings for the user. The walk goes
 * from Block to Element and back into the blocks below, carrying a set of names that have a value
 * on at least one path; Read compares expressions with that set, and branches and loops merge the
 * sets of their paths. Loop bodies are walked twice, the first time with quiet_ set, so that the
 * reporting round knows what an earlier round may have assigned. Findings enter through Add alone,
 * which drops quiet and repeated ones. The kinds of values are kept per name for the whole
 * routine, not per path.
 */
#include "language/checker.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace kp::lang {

namespace {

QString Quoted(const QString& s) {
    return QStringLiteral("»") + s + QStringLiteral("«");
}

/// What the check knows of a value's kind without running.
enum class Sort : quint8 { Unknown, Number, Text, Boolean, Array };

// Unknown has no wording and needs none: Kind returns early for it and does not store it, so the
// message about two kinds gets two real texts.
QString Accusative(Sort s) {
    switch (s) {
        case Sort::Number:
            return QStringLiteral("eine Zahl");
        case Sort::Text:
            return QStringLiteral("einen Text");
        case Sort::Boolean:
            return QStringLiteral("einen Wahrheitswert");
        case Sort::Array:
            return QStringLiteral("ein Feld");
        case Sort::Unknown:
            break;
    }
    return QString();
}

using Names = QSet<QString>;

// Made for a single Run: told_, sorts_ and quietRounds_ fill up during the walk, and Run moves the
// findings out. Library and routine are held by reference and must outlive it.
class Check {
public:
    Check(RoutineLibrary& library, const RoutineLibrary::Routine& routine)
        : library_(library), routine_(routine) {}

    std::vector<Finding> Run() {
        const ElementSyntax& title = *routine_.title;
        Names assigned;
        if (title.error) {
            Add(Finding::Kind::Prose, ElementPath(), title.error->position, title.error->message,
                title.error);
        } else {
            for (const QString& p : title.routine.parameters) assigned.insert(p);
        }
        // Two passes over the loops' bodies would report twice: each place is told once.
        Block(routine_.tree->block, ElementPath(), 0, assigned);
        return std::move(findings_);
    }

private:
    void Add(Finding::Kind kind, const ElementPath& path, TextPosition position,
             const QString& message, const std::optional<SyntaxError>& error = std::nullopt) {
        // Leaving before told_ is touched matters: a place noted in a quiet round would be missing
        // from the round that reports.
        if (quiet_) return;
        Finding f;
        f.kind = kind;
        if (error && error->kind == SyntaxErrorKind::UnbalancedBracket)
            f.kind = Finding::Kind::UnbalancedBracket;
        f.path = path;
        f.pathText = path.Text(*routine_.tree);
        f.position = position;
        f.message = message;
        // Path, position and message together make a finding unique, so two different messages for
        // one place are both kept.
        const QString key = f.pathText + QLatin1Char('\n') + QString::number(position.line) +
                            QLatin1Char(':') + QString::number(position.column) +
                            QLatin1Char('\n') + message;
        // A place can be reached twice. When two nested counting loops share a variable, for
        // example, both searches find an assignment in the inner body.
        if (told_.contains(key)) return;
        told_.insert(key);
        findings_.push_back(std::move(f));
    }

    /// Returns whether the block always ends its routine (with `zurück`).
    bool Block(const NodeList& list, const ElementPath& parent, int listIndex, Names& assigned) {
        for (size_t i = 0; i < list.size(); ++i) {
            const ElementPath path = parent.Child(listIndex, int(i));
            // The first element that always returns ends the walk. In a list of five with `zurück`
            // in the second, the third gets the finding, and the fourth and fifth are not looked
            // at.
            if (Element(*list[i], path, assigned)) {
                if (i + 1 < list.size())
                    Add(Finding::Kind::AfterReturn, parent.Child(listIndex, int(i) + 1), {},
                        QStringLiteral("Nach »zurück« wird dies nie ausgeführt"));
                return true;
            }
        }
        return false;
    }

    bool Element(const DiagramNode& node, const ElementPath& path, Names& assigned) {
        const auto syntax = library_.Syntax().Of(node);
        const ElementSyntax& s = *syntax;
        if (s.error) {
            Add(Finding::Kind::Prose, path, s.error->position, s.error->message, s.error);
            // The blocks below are checked all the same; what this text would assign is
            // unknown, so nothing counts as assigned by it.
            switch (node.kind) {
                // Each block works on a copy of the set, which is then dropped. The result is
                // false even where the blocks return, so nothing after an unreadable element is
                // called unreachable because of it.
                case NodeKind::WhileLoop:
                case NodeKind::RepeatLoop: {
                    Names inner = assigned;
                    Block(node.body, path, 0, inner);
                    return false;
                }
                case NodeKind::TwoWayBranch: {
                    Names yes = assigned, no = assigned;
                    Block(node.yes, path, 0, yes);
                    Block(node.no, path, 1, no);
                    return false;
                }
                case NodeKind::MultiWayBranch: {
                    for (size_t i = 0; i < node.branches.size(); ++i) {
                        Names inner = assigned;
                        Branch(*node.branches[i], path.Child(0, int(i)), inner);
                    }
                    return false;
                }
                default:
                    return false;
            }
        }
        switch (node.kind) {
            case NodeKind::Statement:
            case NodeKind::Subroutine: {
                for (size_t i = 0; i < s.statements.size(); ++i) {
                    const Statement& st = s.statements[i];
                    if (StatementReturns(st, path, assigned)) {
                        // Points at the next statement within the same text. When `zurück` is the
                        // last one, Block looks for a following element instead; when it is not,
                        // both findings can appear.
                        if (i + 1 < s.statements.size())
                            Add(Finding::Kind::AfterReturn, path, s.statements[i + 1].position,
                                QStringLiteral("Nach »zurück« wird dies nie ausgeführt"));
                        return true;
                    }
                }
                return false;
            }
            case NodeKind::WhileLoop:
                return Loop(node, s.loop, path, assigned);
            case NodeKind::RepeatLoop: {
                // The body runs at least once; its second round starts with what the first
                // assigned.
                Names first = assigned;
                // The old value is restored instead of false, so a loop inside an outer quiet
                // round stays quiet.
                const bool quiet = quiet_;
                quiet_ = true;
                Block(node.body, path, 0, first);
                quiet_ = quiet;
                // A body that reads a name first and assigns it further down gives no finding: the
                // name has a value on the path through the second round.
                Names round = first;
                const bool returns = Block(node.body, path, 0, round);
                // The condition comes after the body, so names assigned in the body count as known
                // in it.
                Read(*s.repeat.condition, path, round);
                assigned = round;
                // Unlike in the other loops, the body runs at least once, so a body that always
                // returns ends the routine here too.
                return returns;
            }
            case NodeKind::TwoWayBranch: {
                Read(*s.condition, path, assigned);
                Names yes = assigned, no = assigned;
                const bool a = Block(node.yes, path, 0, yes);
                const bool b = Block(node.no, path, 1, no);
                // A column that returns contributes nothing to what follows. If neither returns,
                // the sets are united, not intersected: with x assigned in one column and y in the
                // other, both count afterwards, as a value on some path is enough.
                assigned = a ? no : b ? yes : yes.unite(no);
                return a && b;
            }
            case NodeKind::MultiWayBranch: {
                Read(*s.condition, path, assigned);
                Names out;
                bool allReturn = true;
                bool hasDefault = false;
                for (size_t i = 0; i < node.branches.size(); ++i) {
                    Names inner = assigned;
                    const auto labels = library_.Syntax().Of(*node.branches[i]);
                    // A branch with unreadable labels does not count as the default, so the path
                    // past all branches stays open.
                    if (!labels->error && labels->labels.isDefault) hasDefault = true;
                    if (!Branch(*node.branches[i], path.Child(0, int(i)), inner)) {
                        allReturn = false;
                        out.unite(inner);
                    }
                }
                // Without a default no branch may match, so the state before the branch is one
                // more way through, and the element cannot always return.
                if (!hasDefault) {
                    allReturn = false;
                    out.unite(assigned);
                }
                assigned = out;
                return allReturn && !node.branches.empty();
            }
            // Branch bodies are walked through Branch, called from their multi-way branch, which
            // also knows the right path.
            case NodeKind::CaseBranch:
                return false;
        }
        return false;
    }

    // Unreadable labels are reported, but the body is still checked. The result tells whether the
    // body always returns.
    bool Branch(const DiagramNode& branch, const ElementPath& path, Names& assigned) {
        const auto labels = library_.Syntax().Of(branch);
        if (labels->error)
            Add(Finding::Kind::Prose, path, labels->error->position, labels->error->message,
                labels->error);
        return Block(branch.body, path, 0, assigned);
    }

    bool Loop(const DiagramNode& node, const LoopHeader& h, const ElementPath& path,
              Names& assigned) {
        // A quiet round tells nothing and only gives what is assigned after it, which depends
        // on the loop and on what was assigned before it alone: each such round is kept, or
        // loops inside loops would be gone through twice per level, 2^depth times in all.
        QString key;
        if (quiet_) {
            QStringList names(assigned.cbegin(), assigned.cend());
            // A QSet has no fixed order; sorting gives equal sets the same key.
            names.sort();
            // The node's address identifies the loop, which holds as long as the tree is not
            // changed during Run.
            key = QString::number(quintptr(&node)) + QLatin1Char('\n') +
                  names.join(QLatin1Char('\n'));
            const auto kept = quietRounds_.constFind(key);
            if (kept != quietRounds_.cend()) {
                assigned = *kept;
                // LoopRounds returns false for each kind of loop, so a kept round needs to store
                // only the names.
                return false;
            }
        }
        const bool returns = LoopRounds(node, h, path, assigned);
        // LoopRounds has put quiet_ back by now, so this is the same case as at the top, and the
        // key is filled.
        if (quiet_) quietRounds_.insert(key, assigned);
        return returns;
    }

    bool LoopRounds(const DiagramNode& node, const LoopHeader& h, const ElementPath& path,
                    Names& assigned) {
        Names in = assigned;
        switch (h.kind) {
            case LoopHeader::Kind::While:
                Read(*h.condition, path, in);
                break;
            case LoopHeader::Kind::Counting:
                // Both bounds are read before the variable is inserted, so a bound that uses the
                // loop's own variable is reported unless that had a value before the loop.
                Read(*h.from, path, in);
                Read(*h.to, path, in);
                Kind(h.variable, Sort::Number, path, h.variablePosition);
                in.insert(h.variable);
                LoopVariableSet(node.body, path, 0, h.variable);
                break;
            case LoopHeader::Kind::ForEach:
                Read(*h.collection, path, in);
                // No kind is recorded, since the kind of the collection's elements is not known
                // here.
                in.insert(h.variable);
                break;
        }
        // A second round starts with what the first assigned.
        Names first = in;
        const bool quiet = quiet_;
        quiet_ = true;
        // Collects in `first` what the body may assign, without reporting. A name read at the top
        // of the body and assigned at its end is thus known in the reporting round.
        Block(node.body, path, 0, first);
        quiet_ = quiet;
        Names round = in;
        round.unite(first);
        Block(node.body, path, 0, round);
        // The body may not run at all.
        assigned = in.unite(round);
        // Even a body that always returns does not end the routine, because it may run zero times;
        // whatever follows the loop stays reachable.
        return false;
    }

    /// Findings for every assignment to `variable` in the blocks below a counting loop.
    void LoopVariableSet(const NodeList& list, const ElementPath& parent, int listIndex,
                         const QString& variable) {
        for (size_t i = 0; i < list.size(); ++i) {
            const DiagramNode& node = *list[i];
            const ElementPath path = parent.Child(listIndex, int(i));
            const auto s = library_.Syntax().Of(node);
            // An unreadable element has no statements to search, but its blocks below are still
            // gone through.
            if (!s->error) {
                auto tell = [&](TextPosition p) {
                    Add(Finding::Kind::LoopVariableAssigned, path, p,
                        QStringLiteral("Die Zählvariable %1 wird in ihrer Schleife verändert")
                            .arg(Quoted(variable)));
                };
                for (const Statement& st : s->statements) {
                    // Only a plain name counts as setting the variable; a target of another kind
                    // that merely uses it, say as an index, does not.
                    if (st.kind == StatementKind::Assign && st.target->kind == ExprKind::Name &&
                        st.target->text == variable)
                        tell(st.target->position);
                    if (st.kind == StatementKind::Input)
                        for (const ExprPtr& t : st.values)
                            if (t->kind == ExprKind::Name && t->text == variable) tell(t->position);
                }
                // An inner counting or for-each loop with the same variable changes it as well.
                if (node.kind == NodeKind::WhileLoop && s->loop.kind != LoopHeader::Kind::While &&
                    s->loop.variable == variable)
                    tell(s->loop.variablePosition);
            }
            const auto lists = ElementPath::ListsOf(node);
            for (size_t l = 0; l < lists.size(); ++l) {
                // Goes through the branches with the same paths that Element gives to Branch, so a
                // finding names the place the same way in both walks.
                if (node.kind == NodeKind::MultiWayBranch) {
                    for (size_t b = 0; b < node.branches.size(); ++b)
                        LoopVariableSet(node.branches[b]->body, path.Child(0, int(b)), 0, variable);
                } else {
                    LoopVariableSet(*lists[l], path, int(l), variable);
                }
            }
        }
    }

    /// Checks one statement; returns whether it is `zurück`.
    bool StatementReturns(const Statement& st, const ElementPath& path, Names& assigned) {
        switch (st.kind) {
            case StatementKind::Assign:
                // The value is read before the target counts as assigned, so adding 1 to an x that
                // has no value yet is reported.
                Read(*st.value, path, assigned);
                if (st.target->kind == ExprKind::Name) {
                    Kind(st.target->text, SortOf(*st.value), path, st.target->position);
                    assigned.insert(st.target->text);
                } else {
                    // A target that is not a plain name is checked like an expression: the names
                    // in it must already have a value.
                    Read(*st.target, path, assigned);
                }
                return false;
            case StatementKind::Input:
                // Targets are taken from left to right, so a name entered first may be used in the
                // index of a later target. No kind is recorded, as the input is not known before
                // the run.
                for (const ExprPtr& t : st.values) {
                    if (t->kind == ExprKind::Name)
                        assigned.insert(t->text);
                    else
                        Read(*t, path, assigned);
                }
                return false;
            case StatementKind::Output:
                for (const ExprPtr& v : st.values) Read(*v, path, assigned);
                return false;
            case StatementKind::Return:
                if (st.value) Read(*st.value, path, assigned);
                return true;
            case StatementKind::Call:
                Read(*st.value, path, assigned);
                return false;
        }
        return false;
    }

    /// Every name the expression reads must have a value on some path; every call must find
    /// its routine with as many parameters as it gives values.
    void Read(const Expr& e, const ElementPath& path, Names& assigned) {
        // Parameters are in the set from the start, put there by Run.
        if (e.kind == ExprKind::Name && !assigned.contains(e.text)) {
            Add(Finding::Kind::ReadBeforeAssignment, path, e.position,
                QStringLiteral("%1 wird gelesen, bevor es einen Wert bekommt").arg(Quoted(e.text)));
            // Told once; the places after it follow from this one. A silent round (the first
            // of a loop body) must not hide it from the round that tells.
            if (!quiet_) assigned.insert(e.text);
        }
        // Built-in functions are not looked up in the library, and their number of values is not
        // checked here.
        if (e.kind == ExprKind::Call && e.builtin == Builtin::None) {
            QString error;
            // On failure `error` holds the reason, which becomes the message of the finding.
            const RoutineLibrary::Routine* r = library_.Find(e.text, routine_.fileName, error);
            if (!r) {
                Add(Finding::Kind::RoutineNotFound, path, e.position, error);
            } else if (!r->title->error &&
                       r->title->routine.parameters.size() != qsizetype(e.operands.size())) {
                Add(Finding::Kind::WrongArgumentCount, path, e.position,
                    QStringLiteral("%1 erwartet %2 Werte, der Aufruf gibt %3")
                        .arg(Quoted(e.text))
                        .arg(r->title->routine.parameters.size())
                        .arg(e.operands.size()));
            }
        }
        // Goes through the whole expression, including both sides of each binary operator, whether
        // or not a run would evaluate them.
        for (const ExprPtr& o : e.operands) Read(*o, path, assigned);
    }

    // Derives the kind from the expression's form and from what sorts_ holds so far, so the answer
    // for a name depends on the order of the walk. Unknown means that nothing can be said, and it
    // gives no finding.
    Sort SortOf(const Expr& e) const {
        switch (e.kind) {
            case ExprKind::Integer:
            case ExprKind::Real:
                return Sort::Number;
            case ExprKind::Boolean:
                return Sort::Boolean;
            case ExprKind::Text:
                return Sort::Text;
            case ExprKind::Name:
                return sorts_.value(e.text, Sort::Unknown);
            case ExprKind::Array:
                return Sort::Array;
            case ExprKind::Unary:
                return e.unary == UnaryOp::Not ? Sort::Boolean : Sort::Number;
            case ExprKind::Binary:
                switch (e.binary) {
                    case BinaryOp::Add: {
                        // One text is enough to make the sum a text, even beside an unknown
                        // operand. A number needs two numbers: x + 1 with x unknown stays Unknown.
                        const Sort a = SortOf(*e.operands[0]), b = SortOf(*e.operands[1]);
                        if (a == Sort::Text || b == Sort::Text) return Sort::Text;
                        if (a == Sort::Number && b == Sort::Number) return Sort::Number;
                        return Sort::Unknown;
                    }
                    case BinaryOp::Subtract:
                    case BinaryOp::Multiply:
                    case BinaryOp::Divide:
                    case BinaryOp::Div:
                    case BinaryOp::Mod:
                        return Sort::Number;
                    // The arithmetic operators are all listed above; the remaining ones count as
                    // giving a truth value.
                    default:
                        return Sort::Boolean;
                }
            case ExprKind::Call:
                // What a called routine returns is not examined, so its kind stays open.
                return e.builtin != Builtin::None ? Sort::Number : Sort::Unknown;
            case ExprKind::Index:
                return Sort::Unknown;
        }
        return Sort::Unknown;
    }

    // The first known kind of a name is kept, and each later one is compared with it. If x gets 1
    // and then a text, the text is reported; a further number gives no finding. Branches are not
    // told apart, so different kinds in two columns are reported too.
    void Kind(const QString& name, Sort sort, const ElementPath& path, TextPosition position) {
        if (sort == Sort::Unknown) return;
        auto it = sorts_.find(name);
        if (it == sorts_.end()) {
            // Also happens in quiet rounds, where only the finding is held back, so the reporting
            // round starts with the kinds found in the whole body.
            sorts_.insert(name, sort);
        } else if (*it != sort) {
            Add(Finding::Kind::TwoKinds, path, position,
                QStringLiteral("%1 bekommt hier %2, anderswo %3")
                    .arg(Quoted(name), Accusative(sort), Accusative(*it)));
        }
    }

    RoutineLibrary& library_;
    const RoutineLibrary::Routine& routine_;
    std::vector<Finding> findings_;
    // Keys of the findings already added, in the form built by Add.
    QSet<QString> told_;
    // The first known kind of each name; Unknown is not stored.
    QHash<QString, Sort> sorts_;
    // While set, Add drops findings and Read does not mark a missing name as assigned. It is set
    // around the first round of a loop body and then put back to its earlier value.
    bool quiet_ = false;
    /// What a quiet round of a loop gave, by the loop and what was assigned before it.
    QHash<QString, Names> quietRounds_;
};

}  // namespace

QString Finding::Text() const {
    QString where = pathText;
    if (position.line > 0) where += QStringLiteral(", Zeile %1").arg(position.line + 1);
    where += QStringLiteral(", Spalte %1").arg(position.column + 1);
    return where + QStringLiteral(": ") + message;
}

std::vector<Finding> Checker::Check(RoutineLibrary& library,
                                    const RoutineLibrary::Routine& routine) {
    // The qualifier is needed: inside this method a plain Check would name the method itself, not
    // the class above. Each call uses a new object, so no state passes from one check to the next.
    return lang::Check(library, routine).Run();
}

}  // namespace kp::lang
