/*
 * Runs a diagram routine by first compiling it into a tree of small executable objects and then
 * walking that tree. Machine holds the state of a run: the open frames, the step count, the stop
 * flag, the compiled routines and the arrays made so far. Compiler turns names into slot numbers,
 * so a running routine reads and writes its variables by index in its own Frame. A return travels
 * up through the blocks as a true result, while errors and stops are thrown as RunEnd, given a
 * place by the innermost Machine::Call and turned into a RunOutcome in Run. Called routines are
 * looked up and compiled only when a call to them is first reached.
 */
#include "language/interpreter.h"

#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <cmath>
#include <limits>

#include "core/codepage1252.h"

namespace kp::lang {

namespace {

QString Quoted(const QString& s) {
    return QStringLiteral("»") + s + QStringLiteral("«");
}

struct CompiledRoutine;
struct Frame;

/// An element's node and path: where a message points.
struct Place {
    // Null for a routine's title, whose path has no steps.
    const DiagramNode* node = nullptr;
    ElementPath path;
};

/// Ends a run: an error, or a stop the run was asked for.
struct RunEnd {
    RunOutcome::Status status = RunOutcome::Status::Failed;
    QString message;
    // Set by the first Call that catches the exception, so the outer calls it passes through leave
    // the innermost place alone.
    bool placed = false;
    const RoutineLibrary::Routine* routine = nullptr;
    // Points into the compiled routine and not into the frame, so it is still valid after the
    // stack has unwound.
    const Place* place = nullptr;
};

// Leaves the status at its default, Failed. The text names only the problem, because the place is
// added on the way out.
[[noreturn]] void Fail(const QString& message) {
    RunEnd e;
    e.message = message;
    throw e;
}

}  // namespace

namespace {

// One open call. It lives on the C++ stack inside Machine::Call, and Machine::frames holds a plain
// pointer to it for just that long.
struct Frame {
    const CompiledRoutine* routine = nullptr;
    // One value for each name in the routine's slotNames, in the same order. Kind None marks a
    // variable that has not been assigned yet.
    std::vector<Value> slots;
    // The element being run, kept up to date by Enter. An error anywhere below it is reported
    // here.
    const Place* current = nullptr;
    // Stays None when the routine ends without a return or with a return that has no value.
    // CallExpr tells from this whether there is a result to use.
    Value returned;
};

// Evaluation is const and keeps its working state in the Frame, because recursive calls of a
// routine all run through the same compiled tree.
struct CExpr {
    virtual ~CExpr() = default;
    virtual Value Eval(Interpreter::Machine& m, Frame& f) const = 0;
};
using CExprPtr = std::unique_ptr<CExpr>;

struct CTarget {
    virtual ~CTarget() = default;
    virtual void Store(Interpreter::Machine& m, Frame& f, Value v) const = 0;
    // The variable's name for the message when input runs out. It plays no part in storing.
    QString name;
};

struct CStatement {
    virtual ~CStatement() = default;
    /// True when the statement returned from its routine.
    virtual bool Exec(Interpreter::Machine& m, Frame& f) const = 0;
};

// Being a Place itself, an element can hand its own address to Machine::Enter as the current
// position.
struct CElement : Place {
    virtual ~CElement() = default;
    virtual bool Exec(Interpreter::Machine& m, Frame& f) const = 0;
};

struct CBlock {
    std::vector<std::unique_ptr<CElement>> elements;
    // A true result means that a return statement ran. It is passed up at once through all
    // enclosing blocks and loops, so nothing after the return is executed.
    bool Exec(Interpreter::Machine& m, Frame& f) const {
        for (const auto& e : elements)
            if (e->Exec(m, f)) return true;
        return false;
    }
};

struct CompiledRoutine {
    const RoutineLibrary::Routine* source = nullptr;
    // Maps a slot number back to its name. The parameters come first, then the other names in the
    // order the compiler met them.
    QStringList slotNames;
    // The number of leading slots that a call fills with its arguments.
    int parameters = 0;
    CBlock body;
    // The current place of a new frame until its first element is entered.
    Place title;
};

}  // namespace

// The state shared by everything that runs. Compiled routines are kept from one run to the next,
// while the arrays are dropped at the end of each.
struct Interpreter::Machine {
    RoutineLibrary& library;
    RunHost& host;
    RunLimits limits;
    // Atomic because a stop may be requested from another thread while the run is busy. The other
    // members have no such protection.
    std::atomic<bool> stop{false};
    qint64 steps = 0;
    std::vector<Frame*> frames;
    std::vector<std::unique_ptr<CompiledRoutine>> compiled;
    QHash<const RoutineLibrary::Routine*, CompiledRoutine*> compiledBySource;
    // Weak, so that this list does not keep an array alive. It exists only so that ReleaseArrays
    // can reach those still left at the end.
    std::vector<std::weak_ptr<ArrayData>> arrays;
    // How many entries survived the last sweep in NewArray, not how many arrays are alive now.
    size_t arraysLive = 0;

    Machine(RoutineLibrary& l, RunHost& h, RunLimits lim) : library(l), host(h), limits(lim) {}

    /// Before an element runs: the step count, the stop flag and the host's hook.
    void Enter(Frame& f, const Place* place) {
        // Set before the checks, so that a stop or a passed limit is reported at the element about
        // to run.
        f.current = place;
        ++steps;
        if (stop.load(std::memory_order_relaxed)) Stop(RunOutcome::Status::Stopped);
        // With a limit of 100 the hundredth step still runs and the next one stops the run. A
        // limit of 0 or less means no limit.
        if (limits.maxSteps > 0 && steps > limits.maxSteps) Stop(RunOutcome::Status::StepLimit);
        ElementPlace where;
        where.routine = f.routine->source;
        where.node = place->node;
        where.path = &place->path;
        where.depth = int(frames.size());
        // The flag is read again because a stop may have been requested while the host was inside
        // its hook, even if the hook then returned true.
        if (!host.AtElement(where) || stop.load(std::memory_order_relaxed))
            Stop(RunOutcome::Status::Stopped);
    }

    [[noreturn]] void Stop(RunOutcome::Status status) {
        RunEnd e;
        e.status = status;
        e.message = status == RunOutcome::Status::StepLimit
                        ? QStringLiteral("Nach %1 Schritten angehalten").arg(limits.maxSteps)
                        : QStringLiteral("Abgebrochen");
        throw e;
    }

    ArrayRef NewArray() {
        auto a = std::make_shared<ArrayData>();
        // Sweeping on every new array would cost time in proportion to the whole list. The bound
        // grows with the survivors instead: after a sweep that leaves 500 entries, the next one
        // comes only when the list is longer than 2 * 500 + 1024 = 2024, which spreads the cost
        // over many arrays.
        if (arrays.size() > 2 * arraysLive + 1024) {
            std::erase_if(arrays, [](const std::weak_ptr<ArrayData>& w) { return w.expired(); });
            arraysLive = arrays.size();
        }
        arrays.push_back(a);
        return a;
    }

    /// Arrays may hold each other in a ring; at the end of a run they are emptied.
    void ReleaseArrays() {
        // An array that contains itself, directly or through others, never drops to zero owners.
        // Emptying it breaks the ring. The lock keeps the array alive while it is being cleared,
        // and entries already gone are skipped.
        for (const auto& w : arrays)
            if (auto a = w.lock()) a->clear();
        arrays.clear();
        arraysLive = 0;
    }

    CompiledRoutine& Compiled(const RoutineLibrary::Routine& r);

    // Opens a frame, runs the body and hands back the returned value. The arguments are moved out
    // of the vector into the first slots, so the caller must have checked that their number
    // matches the routine's parameters.
    Value Call(const CompiledRoutine& r, std::vector<Value>& arguments) {
        // Checked before the new frame is pushed, so the error is placed at the calling element
        // and not in the routine that could not be entered.
        if (int(frames.size()) >= limits.maxDepth)
            Fail(QStringLiteral("Rekursion tiefer als %1 Aufrufe").arg(limits.maxDepth));
        Frame frame;
        frame.routine = &r;
        // The slots not filled by arguments start as None, so every call begins with fresh locals.
        frame.slots.resize(size_t(r.slotNames.size()));
        for (size_t i = 0; i < arguments.size(); ++i) frame.slots[i] = std::move(arguments[i]);
        frame.current = &r.title;
        frames.push_back(&frame);
        try {
            // The result is not needed: whether the body returned early or ran to its end, the
            // value is in frame.returned.
            r.body.Exec(*this, frame);
        } catch (RunEnd& e) {
            // Only the innermost call places the error. If A calls B and B fails, B's frame is
            // recorded and A's handler just takes its own frame off.
            if (!e.placed) {
                e.placed = true;
                e.routine = r.source;
                e.place = frame.current;
            }
            // The frame is about to go out of scope, so its pointer has to leave the list before
            // the exception travels on.
            frames.pop_back();
            throw;
        }
        frames.pop_back();
        return std::move(frame.returned);
    }
};

namespace {

using Machine = Interpreter::Machine;

// --- values in their roles

[[noreturn]] void NotA(const char* what, const Value& v) {
    Fail(QStringLiteral("%1 ist %2").arg(ShownText(v), QString::fromUtf8(what)));
}

// Numbers and texts are not converted: a condition that yields 1 ends the run with an error and
// does not count as true.
bool Truth(const Value& v) {
    if (v.kind != Value::Kind::Boolean) NotA("kein Wahrheitswert", v);
    return v.boolean;
}

// Goes by the kind and not by the value, so a real 2.0 is refused as an index or loop bound
// although Equal finds it equal to 2.
qint64 WholeNumber(const Value& v) {
    if (v.kind != Value::Kind::Integer) NotA("keine ganze Zahl", v);
    return v.integer;
}

void NeedNumber(const Value& v) {
    if (!v.IsNumber()) NotA("keine Zahl", v);
}

[[noreturn]] void Overflow() {
    Fail(QStringLiteral("Zahlenüberlauf"));
}

// Never fails: values of different kinds are simply unequal, except that integers and reals
// compare by value, so 1 equals 1.0.
bool Equal(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) {
        // Two integers are compared exactly. As doubles, 9007199254740993 and 9007199254740992
        // would come out equal.
        if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
            return a.integer == b.integer;
        return a.AsReal() == b.AsReal();
    }
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Value::Kind::Boolean:
            return a.boolean == b.boolean;
        case Value::Kind::Text:
            return a.text == b.text;
        case Value::Kind::Array:
            // Compares identity, not contents: two separately built arrays with the same elements
            // are not equal.
            return a.array == b.array;
        // Reached for None, which is not even equal to another None.
        default:
            return false;
    }
}

/// -1, 0 or 1.
int Order(const Value& a, const Value& b) {
    // Compared directly, since a difference could overflow and doubles could lose the low digits
    // of large integers.
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
        return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
    if (a.IsNumber() && b.IsNumber()) {
        const double x = a.AsReal(), y = b.AsReal();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.kind == Value::Kind::Text && b.kind == Value::Kind::Text) {
        // Compares by character code and not by the rules of a language, so "Z" comes before "a".
        // The result is cut down to its sign to fit the other cases.
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    Fail(QStringLiteral("%1 und %2 lassen sich nicht der Größe nach vergleichen")
             .arg(ShownText(a), ShownText(b)));
}

// --- expressions

struct ConstExpr final : CExpr {
    Value value;
    Value Eval(Machine&, Frame&) const override { return value; }
};

struct LocalExpr final : CExpr {
    int slot = 0;
    QString name;
    Value Eval(Machine&, Frame& f) const override {
        const Value& v = f.slots[size_t(slot)];
        // None is found here only if nothing was stored yet, because CallExpr refuses a missing
        // result before it could reach a variable.
        if (v.kind == Value::Kind::None) Fail(QStringLiteral("%1 hat noch keinen Wert").arg(name));
        return v;
    }
};

struct ArrayExpr final : CExpr {
    std::vector<CExprPtr> elements;
    Value Eval(Machine& m, Frame& f) const override {
        // Made anew on every evaluation, so a literal inside a loop gives a separate array each
        // round. It goes through the machine so that it can be released at the end of the run.
        ArrayRef a = m.NewArray();
        a->reserve(elements.size());
        for (const auto& e : elements) a->push_back(e->Eval(m, f));
        return Value::Array(std::move(a));
    }
};

struct NegateExpr final : CExpr {
    CExprPtr operand;
    Value Eval(Machine& m, Frame& f) const override {
        const Value v = operand->Eval(m, f);
        if (v.kind == Value::Kind::Integer) {
            // The smallest 64-bit integer has no positive counterpart, and negating it would be
            // undefined in C++.
            if (v.integer == std::numeric_limits<qint64>::min()) Overflow();
            return Value::Integer(-v.integer);
        }
        NeedNumber(v);
        return Value::Real(-v.real);
    }
};

struct NotExpr final : CExpr {
    CExprPtr operand;
    Value Eval(Machine& m, Frame& f) const override {
        return Value::Boolean(!Truth(operand->Eval(m, f)));
    }
};

struct BinaryExpr final : CExpr {
    BinaryOp op = BinaryOp::Add;
    CExprPtr left, right;

    Value Eval(Machine& m, Frame& f) const override {
        // And and Or come before the common evaluation of both sides, because the right side must
        // not run when the left one decides. A test such as "i is in range and a[i] is 0" depends
        // on that.
        if (op == BinaryOp::And) {
            if (!Truth(left->Eval(m, f))) return Value::Boolean(false);
            return Value::Boolean(Truth(right->Eval(m, f)));
        }
        if (op == BinaryOp::Or) {
            if (Truth(left->Eval(m, f))) return Value::Boolean(true);
            return Value::Boolean(Truth(right->Eval(m, f)));
        }
        const Value a = left->Eval(m, f);
        const Value b = right->Eval(m, f);
        // Two integers give an integer result, checked for overflow and never widened to real. As
        // soon as one side is real, the calculation is done in doubles.
        const bool integers = a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer;
        qint64 r = 0;
        switch (op) {
            case BinaryOp::Add:
                if (integers) {
                    if (__builtin_add_overflow(a.integer, b.integer, &r)) Overflow();
                    return Value::Integer(r);
                }
                // Tested before NeedNumber, so one text operand is enough to make the sum a
                // joining of texts.
                if (a.kind == Value::Kind::Text || b.kind == Value::Kind::Text)
                    return Value::Text(OutputText(a) + OutputText(b));
                NeedNumber(a);
                NeedNumber(b);
                return Value::Real(a.AsReal() + b.AsReal());
            case BinaryOp::Subtract:
                if (integers) {
                    if (__builtin_sub_overflow(a.integer, b.integer, &r)) Overflow();
                    return Value::Integer(r);
                }
                NeedNumber(a);
                NeedNumber(b);
                return Value::Real(a.AsReal() - b.AsReal());
            case BinaryOp::Multiply:
                if (integers) {
                    if (__builtin_mul_overflow(a.integer, b.integer, &r)) Overflow();
                    return Value::Integer(r);
                }
                NeedNumber(a);
                NeedNumber(b);
                return Value::Real(a.AsReal() * b.AsReal());
            // Always yields a real, even for two integers: 7 divided by 2 is 3.5 here, while Div
            // gives 3.
            case BinaryOp::Divide:
                NeedNumber(a);
                NeedNumber(b);
                // Covers integer and real zero alike. Without it the double division would carry
                // on with an infinity or NaN.
                if (b.AsReal() == 0) Fail(QStringLiteral("Division durch 0"));
                return Value::Real(a.AsReal() / b.AsReal());
            case BinaryOp::Div:
            case BinaryOp::Mod: {
                // Both sides must be integers. For -7 and 2, Div gives -3 and Mod gives -1, and -3
                // * 2 + -1 is -7 again.
                const qint64 x = WholeNumber(a);
                const qint64 y = WholeNumber(b);
                if (y == 0) Fail(QStringLiteral("Division durch 0"));
                // Handled apart because the smallest integer divided by -1 is undefined in C++,
                // for the remainder as well as for the quotient.
                if (y == -1) {
                    // The one quotient that does not fit; its remainder is 0.
                    if (op == BinaryOp::Mod) return Value::Integer(0);
                    if (x == std::numeric_limits<qint64>::min()) Overflow();
                    return Value::Integer(-x);
                }
                // C++ divides as C, Java and Pascal do: toward zero, the remainder with the
                // sign of the dividend.
                return Value::Integer(op == BinaryOp::Div ? x / y : x % y);
            }
            case BinaryOp::Equal:
                return Value::Boolean(Equal(a, b));
            case BinaryOp::NotEqual:
                return Value::Boolean(!Equal(a, b));
            case BinaryOp::Less:
                return Value::Boolean(Order(a, b) < 0);
            case BinaryOp::LessEqual:
                return Value::Boolean(Order(a, b) <= 0);
            case BinaryOp::Greater:
                return Value::Boolean(Order(a, b) > 0);
            case BinaryOp::GreaterEqual:
                return Value::Boolean(Order(a, b) >= 0);
            case BinaryOp::And:
            case BinaryOp::Or:
                break;
        }
        return Value();
    }
};

// Reads one element of an array or one character of a text, counting from 0. Shared by IndexExpr
// and ForEachElement, so both see a text as a row of one-character texts.
Value Element(const Value& container, const Value& index) {
    if (container.kind == Value::Kind::Array) {
        const qint64 i = WholeNumber(index);
        // Checked as 64-bit numbers before the conversion to an unsigned size, where a negative
        // index would turn into a huge one.
        if (i < 0 || i >= qint64(container.array->size()))
            Fail(QStringLiteral("Der Index %1 liegt außerhalb des Feldes (Länge %2)")
                     .arg(i)
                     .arg(container.array->size()));
        return (*container.array)[size_t(i)];
    }
    if (container.kind == Value::Kind::Text) {
        const qint64 i = WholeNumber(index);
        if (i < 0 || i >= container.text.size())
            Fail(QStringLiteral("Der Index %1 liegt außerhalb des Textes (Länge %2)")
                     .arg(i)
                     .arg(container.text.size()));
        return Value::Text(QString(container.text[qsizetype(i)]));
    }
    NotA("kein Feld", container);
}

struct IndexExpr final : CExpr {
    CExprPtr container, index;
    Value Eval(Machine& m, Frame& f) const override {
        // Held in a variable so that the container is evaluated before the index. As arguments of
        // one call, their order would be left open by C++.
        const Value c = container->Eval(m, f);
        return Element(c, index->Eval(m, f));
    }
};

struct BuiltinExpr final : CExpr {
    Builtin builtin = Builtin::None;
    CExprPtr argument;
    Value Eval(Machine& m, Frame& f) const override {
        const Value v = argument->Eval(m, f);
        switch (builtin) {
            case Builtin::Length:
                // Counts UTF-16 units, the same units that Element indexes, so the last valid
                // index is always the length minus 1.
                if (v.kind == Value::Kind::Text) return Value::Integer(v.text.size());
                if (v.kind == Value::Kind::Array) return Value::Integer(qint64(v.array->size()));
                NotA("weder Text noch Feld", v);
            case Builtin::Abs:
                if (v.kind == Value::Kind::Integer) {
                    if (v.integer == std::numeric_limits<qint64>::min()) Overflow();
                    return Value::Integer(v.integer < 0 ? -v.integer : v.integer);
                }
                NeedNumber(v);
                return Value::Real(std::fabs(v.real));
            case Builtin::Sqrt:
                NeedNumber(v);
                // Keeps std::sqrt from returning NaN, which would spread silently through later
                // calculations.
                if (v.AsReal() < 0)
                    Fail(QStringLiteral("Die Wurzel aus %1 gibt es nicht").arg(ShownText(v)));
                return Value::Real(std::sqrt(v.AsReal()));
            case Builtin::None:
                break;
        }
        return Value();
    }
};

// Calls another routine or its own. The target is looked up when the call first runs, so a missing
// routine matters only if the run gets there, and recursion needs no special care when compiling.
struct CallExpr final : CExpr {
    QString name;
    std::vector<CExprPtr> arguments;
    const RoutineLibrary::Routine* caller = nullptr;
    // Filled by the first evaluation and reused afterwards. It stays valid because
    // Machine::compiled owns each routine through a pointer of its own.
    mutable const CompiledRoutine* resolved = nullptr;
    /// A call whose value is used (not a statement of its own).
    bool valueUsed = true;

    Value Eval(Machine& m, Frame& f) const override {
        if (!resolved) {
            QString error;
            // The caller's file name goes into the search, so the result belongs to this calling
            // routine and is kept in its own expression.
            const RoutineLibrary::Routine* r = m.library.Find(name, caller->fileName, error);
            if (!r) Fail(error);
            resolved = &m.Compiled(*r);
        }
        // Checked before any argument is evaluated. Machine::Call relies on it, since it writes
        // the arguments into the slots without a check of its own.
        if (int(arguments.size()) != resolved->parameters)
            Fail(QStringLiteral("%1 erwartet %2 Werte, der Aufruf gibt %3")
                     .arg(Quoted(name))
                     .arg(resolved->parameters)
                     .arg(arguments.size()));
        std::vector<Value> values;
        values.reserve(arguments.size());
        // Evaluated from left to right in the caller's frame, before the new frame exists.
        for (const auto& a : arguments) values.push_back(a->Eval(m, f));
        Value result = m.Call(*resolved, values);
        // A call that stands as its own statement may return nothing. Anywhere else a missing
        // value is an error here, before it can be stored or calculated with.
        if (valueUsed && result.kind == Value::Kind::None)
            Fail(QStringLiteral("%1 gibt keinen Wert zurück").arg(Quoted(name)));
        return result;
    }
};

// --- targets

struct LocalTarget final : CTarget {
    int slot = 0;
    void Store(Machine&, Frame& f, Value v) const override { f.slots[size_t(slot)] = std::move(v); }
};

struct ElementTarget final : CTarget {
    CExprPtr container, index;
    void Store(Machine& m, Frame& f, Value v) const override {
        // The container's value shares the array with the variable it came from, so the store
        // below changes the array that the variable holds. A text is refused: its characters can
        // be read by index but not replaced.
        const Value c = container->Eval(m, f);
        if (c.kind != Value::Kind::Array) NotA("kein Feld", c);
        const qint64 i = WholeNumber(index->Eval(m, f));
        if (i < 0 || i >= qint64(c.array->size()))
            Fail(QStringLiteral("Der Index %1 liegt außerhalb des Feldes (Länge %2)")
                     .arg(i)
                     .arg(c.array->size()));
        (*c.array)[size_t(i)] = std::move(v);
    }
};

// --- statements

struct AssignStatement final : CStatement {
    std::unique_ptr<CTarget> target;
    CExprPtr value;
    bool Exec(Machine& m, Frame& f) const override {
        // The value is complete before Store looks at the container and index. If computing it
        // changes the index variable through an element or fails, the target is affected only
        // afterwards.
        target->Store(m, f, value->Eval(m, f));
        return false;
    }
};

// The short way for a plain variable, the common case, which saves a target object and its virtual
// call.
struct AssignLocalStatement final : CStatement {
    int slot = 0;
    CExprPtr value;
    bool Exec(Machine& m, Frame& f) const override {
        f.slots[size_t(slot)] = value->Eval(m, f);
        return false;
    }
};

struct InputStatement final : CStatement {
    QString prompt;
    std::vector<std::unique_ptr<CTarget>> targets;
    bool Exec(Machine& m, Frame& f) const override {
        // Reads one line for each target, with the same prompt every time. Targets served before
        // an error keep their new values.
        for (const auto& t : targets) {
            const std::optional<QString> line = m.host.ReadLine(prompt);
            // ReadLine may have come back because of a stop. Testing this first reports the run as
            // stopped and not as having run out of input.
            if (m.stop.load()) m.Stop(RunOutcome::Status::Stopped);
            if (!line)
                Fail(
                    QStringLiteral("Die Eingabe ist zu Ende: %1 bekommt keinen Wert").arg(t->name));
            t->Store(m, f, InputValue(*line));
        }
        return false;
    }
};

struct OutputStatement final : CStatement {
    std::vector<CExprPtr> values;
    bool Exec(Machine& m, Frame& f) const override {
        // The line is put together completely before it is written, so an error in a later value
        // leaves no half line in the output.
        QString line;
        for (const auto& v : values) line += OutputText(v->Eval(m, f));
        line += QLatin1Char('\n');
        m.host.Write(line);
        return false;
    }
};

struct ReturnStatement final : CStatement {
    CExprPtr value;
    bool Exec(Machine& m, Frame& f) const override {
        // A bare return stores None, which CallExpr treats like a routine that ended without a
        // return.
        f.returned = value ? value->Eval(m, f) : Value();
        return true;
    }
};

struct CallStatement final : CStatement {
    CExprPtr call;
    bool Exec(Machine& m, Frame& f) const override {
        call->Eval(m, f);
        return false;
    }
};

// --- elements

struct ProseElement final : CElement {
    QString message;
    bool Exec(Machine& m, Frame& f) const override {
        m.Enter(f, this);
        Fail(message);
    }
};

struct StatementsElement final : CElement {
    std::vector<std::unique_ptr<CStatement>> statements;
    bool Exec(Machine& m, Frame& f) const override {
        // Counts as one step however many statements the element holds, so a stop takes effect
        // between elements and not between its statements.
        m.Enter(f, this);
        for (const auto& s : statements)
            if (s->Exec(m, f)) return true;
        return false;
    }
};

struct WhileElement final : CElement {
    CExprPtr condition;
    CBlock body;
    bool Exec(Machine& m, Frame& f) const override {
        for (;;) {
            // Entered before every test, the last one included: three rounds give four steps for
            // the header. This also lets a loop with an empty body be counted and stopped.
            m.Enter(f, this);
            if (!Truth(condition->Eval(m, f))) return false;
            if (body.Exec(m, f)) return true;
        }
    }
};

// Counts from one bound to the other, both included. Going from 1 to 3 by 1, the body runs for 1,
// 2 and 3, the header is entered four times and the variable is left at 4.
struct CountingElement final : CElement {
    int slot = 0;
    CExprPtr from, to;
    qint64 step = 1;
    CBlock body;
    bool Exec(Machine& m, Frame& f) const override {
        m.Enter(f, this);
        qint64 i = WholeNumber(from->Eval(m, f));
        // Evaluated once, so changes the body makes to variables in the bound do not move the end
        // of the loop.
        const qint64 last = WholeNumber(to->Eval(m, f));
        f.slots[size_t(slot)] = Value::Integer(i);
        // The sign of the step decides which side of the bound ends the loop. If the start already
        // lies beyond it, the body does not run, but the variable has been set.
        while (step > 0 ? i <= last : i >= last) {
            if (body.Exec(m, f)) return true;
            // The body may have set the variable: the loop goes on from its value.
            i = WholeNumber(f.slots[size_t(slot)]);
            qint64 next = 0;
            // A next value outside the 64-bit range lies beyond any bound, so the loop ends here
            // normally and not with an overflow error. The variable then keeps its last value.
            if (__builtin_add_overflow(i, step, &next)) return false;
            i = next;
            // Writing the number alone is enough, since WholeNumber has just made sure that the
            // slot holds an integer.
            f.slots[size_t(slot)].integer = i;
            m.Enter(f, this);
        }
        return false;
    }
};

struct ForEachElement final : CElement {
    int slot = 0;
    CExprPtr collection;
    CBlock body;
    bool Exec(Machine& m, Frame& f) const override {
        m.Enter(f, this);
        // Evaluated once and held for the whole loop, so assigning something else to the variable
        // in the body does not change what is walked. Elements stored into the same array are seen
        // when their turn comes.
        const Value c = collection->Eval(m, f);
        if (c.kind != Value::Kind::Array && c.kind != Value::Kind::Text) NotA("kein Feld", c);
        for (qint64 i = 0;; ++i) {
            const qint64 size =
                c.kind == Value::Kind::Array ? qint64(c.array->size()) : qint64(c.text.size());
            if (i >= size) return false;
            // Assigned anew each round, so a change the body makes to the loop variable reaches
            // neither the array nor the next round. With an empty collection the variable is not
            // touched at all.
            f.slots[size_t(slot)] = Element(c, Value::Integer(i));
            if (body.Exec(m, f)) return true;
            m.Enter(f, this);
        }
    }
};

struct RepeatElement final : CElement {
    CExprPtr condition;
    bool endsWhenTrue = true;
    CBlock body;
    bool Exec(Machine& m, Frame& f) const override {
        for (;;) {
            // The body runs before the first test and therefore at least once. The header is
            // entered after it, which is where the element's condition stands in the diagram.
            if (body.Exec(m, f)) return true;
            m.Enter(f, this);
            // One comparison serves both forms: the loop ends on true if endsWhenTrue is set, and
            // on false otherwise.
            if (Truth(condition->Eval(m, f)) == endsWhenTrue) return false;
        }
    }
};

struct IfElement final : CElement {
    CExprPtr condition;
    CBlock yes, no;
    bool Exec(Machine& m, Frame& f) const override {
        m.Enter(f, this);
        return Truth(condition->Eval(m, f)) ? yes.Exec(m, f) : no.Exec(m, f);
    }
};

// Picks one branch by its labels and runs only that one, with no falling through to the next.
// Branches are places for messages but not elements, so choosing one adds no step.
struct CaseElement final : CElement {
    struct Branch : Place {
        // The syntax error of the branch's labels, if they could not be read.
        std::optional<QString> prose;
        bool isDefault = false;
        std::vector<Value> labels;
        CBlock body;
    };
    CExprPtr selector;
    std::vector<std::unique_ptr<Branch>> branches;
    bool Exec(Machine& m, Frame& f) const override {
        m.Enter(f, this);
        // One unreadable branch fails the whole choice, even if another would have matched,
        // because it cannot be known whether the value belonged there. This happens before the
        // selector is evaluated.
        for (const auto& b : branches)
            if (b->prose) {
                // Moves the place from the whole choice to the faulty branch, so that the message
                // points at it.
                f.current = b.get();
                Fail(*b->prose);
            }
        const Value v = selector->Eval(m, f);
        // The first matching label in diagram order wins. Equal does the comparing, so a label 1
        // also matches a real 1.0, and a label of another kind is passed over without an error.
        for (const auto& b : branches)
            for (const Value& label : b->labels)
                if (Equal(v, label)) return b->body.Exec(m, f);
        // A separate pass after all the labels, so a default branch does not hide the branches
        // behind it. Without a match or a default, nothing runs.
        for (const auto& b : branches)
            if (b->isDefault) return b->body.Exec(m, f);
        return false;
    }
};

// --- compiling

Value ConstantOf(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Integer:
            return Value::Integer(e.integer);
        case ExprKind::Real:
            return Value::Real(e.real);
        case ExprKind::Boolean:
            return Value::Boolean(e.boolean);
        case ExprKind::Text:
            return Value::Text(e.text);
        default:
            return Value();
    }
}

// Compiles a single routine into the given CompiledRoutine. The slot table is needed only while
// compiling; what the run and Variables need is kept in slotNames.
class Compiler {
public:
    Compiler(RoutineLibrary& library, CompiledRoutine& out) : library_(library), out_(out) {}

    void Routine(const RoutineLibrary::Routine& r) {
        // Set before the body is compiled, because every CallExpr made there copies it as its
        // caller.
        out_.source = &r;
        // Parameters take their slots before any other name, so argument number i belongs in slot
        // i. If the title could not be read, the routine has no parameters, and a call with
        // arguments fails on their number.
        if (!r.title->error)
            for (const QString& p : r.title->routine.parameters) Slot(p);
        out_.parameters = int(out_.slotNames.size());
        out_.title.node = nullptr;
        Block(r.tree->block, ElementPath(), out_.body);
    }

private:
    // Gives each distinct name one number in order of first appearance. With parameters a and b, a
    // new name c gets slot 2. A name that is only read gets a slot as well, and LocalExpr reports
    // at run time that it has no value.
    int Slot(const QString& name) {
        auto it = slots_.constFind(name);
        if (it != slots_.constEnd()) return *it;
        const int slot = int(out_.slotNames.size());
        slots_.insert(name, slot);
        out_.slotNames << name;
        return slot;
    }

    // The list index becomes part of every child's path. It has to agree with the order in
    // ElementPath::ListsOf, or messages would point to the wrong branch.
    void Block(const NodeList& list, const ElementPath& parent, CBlock& out, int listIndex = 0) {
        for (size_t i = 0; i < list.size(); ++i)
            out.elements.push_back(Element(*list[i], parent.Child(listIndex, int(i))));
    }

    std::unique_ptr<CElement> Element(const DiagramNode& node, ElementPath path) {
        auto syntax = library_.Syntax().Of(node);
        std::unique_ptr<CElement> e = Meaning(node, *syntax, path);
        e->node = &node;
        // Moved only now, because Meaning still needs the path to build those of the children.
        e->path = std::move(path);
        return e;
    }

    // Builds the executable form but leaves setting node and path to Element. Without a syntax
    // error, the parts a node kind needs are dereferenced unchecked, so the syntax has to supply
    // them.
    std::unique_ptr<CElement> Meaning(const DiagramNode& node, const ElementSyntax& s,
                                      const ElementPath& path) {
        // The element's children are not compiled either, since the run cannot get past the error
        // to reach them.
        if (s.error) {
            auto e = std::make_unique<ProseElement>();
            e->message = s.error->message;
            return e;
        }
        switch (node.kind) {
            case NodeKind::Statement:
            case NodeKind::Subroutine: {
                auto e = std::make_unique<StatementsElement>();
                for (const Statement& st : s.statements) e->statements.push_back(Compile(st));
                return e;
            }
            case NodeKind::WhileLoop:
                switch (s.loop.kind) {
                    case LoopHeader::Kind::While: {
                        auto e = std::make_unique<WhileElement>();
                        e->condition = Compile(*s.loop.condition);
                        Block(node.body, path, e->body);
                        return e;
                    }
                    case LoopHeader::Kind::Counting: {
                        auto e = std::make_unique<CountingElement>();
                        e->from = Compile(*s.loop.from);
                        e->to = Compile(*s.loop.to);
                        e->slot = Slot(s.loop.variable);
                        e->step = s.loop.step;
                        Block(node.body, path, e->body);
                        return e;
                    }
                    case LoopHeader::Kind::ForEach: {
                        auto e = std::make_unique<ForEachElement>();
                        e->collection = Compile(*s.loop.collection);
                        e->slot = Slot(s.loop.variable);
                        Block(node.body, path, e->body);
                        return e;
                    }
                }
                break;
            case NodeKind::RepeatLoop: {
                auto e = std::make_unique<RepeatElement>();
                e->condition = Compile(*s.repeat.condition);
                e->endsWhenTrue = s.repeat.endsWhenTrue;
                Block(node.body, path, e->body);
                return e;
            }
            case NodeKind::TwoWayBranch: {
                auto e = std::make_unique<IfElement>();
                e->condition = Compile(*s.condition);
                Block(node.yes, path, e->yes, 0);
                // List 1 is the "N" column in a path, where the "J" column is list 0.
                Block(node.no, path, e->no, 1);
                return e;
            }
            case NodeKind::MultiWayBranch: {
                auto e = std::make_unique<CaseElement>();
                e->selector = Compile(*s.condition);
                for (size_t i = 0; i < node.branches.size(); ++i) {
                    const DiagramNode& b = *node.branches[i];
                    auto branch = std::make_unique<CaseElement::Branch>();
                    branch->node = &b;
                    // Branches are not built through Element, so their node and path are set here.
                    // The bodies' paths continue from this one.
                    branch->path = path.Child(0, int(i));
                    auto labels = library_.Syntax().Of(b);
                    if (labels->error) {
                        branch->prose = labels->error->message;
                    } else {
                        branch->isDefault = labels->labels.isDefault;
                        for (const ExprPtr& c : labels->labels.constants)
                            branch->labels.push_back(ConstantOf(*c));
                    }
                    Block(b.body, branch->path, branch->body);
                    e->branches.push_back(std::move(branch));
                }
                return e;
            }
            case NodeKind::CaseBranch:
                break;
        }
        // A case branch outside a multi-way branch: its body runs.
        auto e = std::make_unique<StatementsElement>();
        return e;
    }

    std::unique_ptr<CStatement> Compile(const Statement& s) {
        switch (s.kind) {
            case StatementKind::Assign: {
                // A plain name takes the short form with a slot; anything else is stored through a
                // target object.
                if (s.target->kind == ExprKind::Name) {
                    auto st = std::make_unique<AssignLocalStatement>();
                    st->value = Compile(*s.value);
                    st->slot = Slot(s.target->text);
                    return st;
                }
                auto st = std::make_unique<AssignStatement>();
                st->value = Compile(*s.value);
                st->target = Target(*s.target);
                return st;
            }
            case StatementKind::Input: {
                auto st = std::make_unique<InputStatement>();
                if (s.prompt) st->prompt = s.prompt->text;
                for (const ExprPtr& t : s.values) st->targets.push_back(Target(*t));
                return st;
            }
            case StatementKind::Output: {
                auto st = std::make_unique<OutputStatement>();
                for (const ExprPtr& v : s.values) st->values.push_back(Compile(*v));
                return st;
            }
            case StatementKind::Return: {
                auto st = std::make_unique<ReturnStatement>();
                if (s.value) st->value = Compile(*s.value);
                return st;
            }
            case StatementKind::Call: {
                auto st = std::make_unique<CallStatement>();
                // The flag applies to this call alone. Calls nested in its arguments are compiled
                // with the default and must return a value.
                st->call = Compile(*s.value, false);
                return st;
            }
        }
        return nullptr;
    }

    std::unique_ptr<CTarget> Target(const Expr& e) {
        if (e.kind == ExprKind::Name) {
            auto t = std::make_unique<LocalTarget>();
            t->slot = Slot(e.text);
            t->name = e.text;
            return t;
        }
        auto t = std::make_unique<ElementTarget>();
        // In a[i][j] the container is the expression a[i], which is evaluated like any other, and
        // only the last index is a place to store into.
        t->container = Compile(*e.operands[0]);
        t->index = Compile(*e.operands[1]);
        // Follows the containers down to the innermost one to name the variable in messages:
        // a[i][j] gives a.
        const Expr* base = &e;
        while (base->kind == ExprKind::Index) base = base->operands[0].get();
        t->name = base->kind == ExprKind::Name ? base->text : QString();
        return t;
    }

    // The valueUsed flag matters only for calls to routines. Every other kind of expression
    // ignores it.
    CExprPtr Compile(const Expr& e, bool valueUsed = true) {
        switch (e.kind) {
            case ExprKind::Integer:
            case ExprKind::Real:
            case ExprKind::Boolean:
            case ExprKind::Text: {
                auto c = std::make_unique<ConstExpr>();
                c->value = ConstantOf(e);
                return c;
            }
            case ExprKind::Name: {
                auto c = std::make_unique<LocalExpr>();
                c->slot = Slot(e.text);
                c->name = e.text;
                return c;
            }
            case ExprKind::Array: {
                auto c = std::make_unique<ArrayExpr>();
                for (const ExprPtr& o : e.operands) c->elements.push_back(Compile(*o));
                return c;
            }
            case ExprKind::Unary: {
                if (e.unary == UnaryOp::Not) {
                    auto c = std::make_unique<NotExpr>();
                    c->operand = Compile(*e.operands[0]);
                    return c;
                }
                // A negated literal is a constant.
                const Expr& o = *e.operands[0];
                if (o.kind == ExprKind::Integer || o.kind == ExprKind::Real) {
                    auto c = std::make_unique<ConstExpr>();
                    c->value = o.kind == ExprKind::Integer ? Value::Integer(-o.integer)
                                                           : Value::Real(-o.real);
                    return c;
                }
                auto c = std::make_unique<NegateExpr>();
                c->operand = Compile(o);
                return c;
            }
            case ExprKind::Binary: {
                auto c = std::make_unique<BinaryExpr>();
                c->op = e.binary;
                c->left = Compile(*e.operands[0]);
                c->right = Compile(*e.operands[1]);
                return c;
            }
            case ExprKind::Call: {
                // Built-in functions are settled here and never go through the library search.
                // They take exactly one operand.
                if (e.builtin != Builtin::None) {
                    auto c = std::make_unique<BuiltinExpr>();
                    c->builtin = e.builtin;
                    c->argument = Compile(*e.operands[0]);
                    return c;
                }
                auto c = std::make_unique<CallExpr>();
                c->name = e.text;
                c->caller = out_.source;
                c->valueUsed = valueUsed;
                for (const ExprPtr& o : e.operands) c->arguments.push_back(Compile(*o));
                return c;
            }
            case ExprKind::Index: {
                auto c = std::make_unique<IndexExpr>();
                c->container = Compile(*e.operands[0]);
                c->index = Compile(*e.operands[1]);
                return c;
            }
        }
        return nullptr;
    }

    RoutineLibrary& library_;
    CompiledRoutine& out_;
    QHash<QString, int> slots_;
};

}  // namespace

// Compiles a routine on first use and finds it by its address afterwards, so the Routine must stay
// alive and in place as long as this machine uses it.
CompiledRoutine& Interpreter::Machine::Compiled(const RoutineLibrary::Routine& r) {
    if (CompiledRoutine* c = compiledBySource.value(&r)) return *c;
    auto c = std::make_unique<CompiledRoutine>();
    // The reference stays good when the vector grows, because only the owning pointers move.
    // Frames and CallExpr::resolved keep such addresses.
    CompiledRoutine& out = *c;
    compiled.push_back(std::move(c));
    compiledBySource.insert(&r, &out);
    Compiler(library, out).Routine(r);
    return out;
}

Interpreter::Interpreter(RoutineLibrary& library, RunHost& host, RunLimits limits)
    : m_(std::make_unique<Machine>(library, host, limits)) {}

Interpreter::~Interpreter() = default;

RunOutcome Interpreter::Run(const RoutineLibrary::Routine& main) {
    RunOutcome out;
    // Clears what an earlier run left behind. A stop requested before this point has no effect on
    // the new run.
    m_->stop = false;
    m_->steps = 0;
    try {
        const CompiledRoutine& r = m_->Compiled(main);
        std::vector<Value> none;
        m_->Call(r, none);
    } catch (const RunEnd& e) {
        out.status = e.status;
        out.message = e.message;
        // A place is present when a frame was open as the run ended. Otherwise the outcome carries
        // only the status and the message.
        if (e.place && e.routine) {
            out.tree = e.routine->tree;
            out.fileName = e.routine->fileName;
            out.routineName = e.routine->Name();
            out.path = e.place->path;
            out.pathText = e.place->path.Text(*e.routine->tree);
            // The title has no node, so the text of the tree's title is used for it.
            out.elementText =
                cp1252::ToUnicode(e.place->node ? e.place->node->text : e.routine->tree->title);
        }
    }
    // Done after every kind of ending, once all frames are gone. Arrays that the host still holds
    // from Variables are emptied too.
    m_->ReleaseArrays();
    return out;
}

// Only sets the flag. The run notices it at the next element or when ReadLine returns, so a single
// long expression is finished first.
void Interpreter::RequestStop() {
    m_->stop = true;
}

// Shows the innermost call's variables that have a value, in slot order. The frames are read
// without a lock, so the run must be standing still, for example inside a host hook.
std::vector<Interpreter::Variable> Interpreter::Variables() const {
    std::vector<Variable> out;
    if (m_->frames.empty()) return out;
    const Frame& f = *m_->frames.back();
    for (size_t i = 0; i < f.slots.size(); ++i)
        if (f.slots[i].kind != Value::Kind::None)
            out.push_back({f.routine->slotNames[qsizetype(i)], f.slots[i]});
    return out;
}

qint64 Interpreter::Steps() const {
    return m_->steps;
}

// Nested calls, blocks and expressions of a diagram all recurse on the C++ stack, so deep
// recursion needs more than a usual thread offers. The caller waits for the end, so the work may
// refer to its local variables, but host hooks are called on the new thread.
void Interpreter::RunWithDeepStack(const std::function<void()>& work) {
    std::unique_ptr<QThread> thread(QThread::create(work));
    // Each open call costs a few frames of the walk; a gigabyte leaves room for the deepest
    // recursion even in a build with sanitizers. Only the pages used are ever touched.
    thread->setStackSize(1u << 30);
    thread->start();
    thread->wait();
}

// Puts the outcome into one line, such as "Fehler in »Name«, Schleife 2 › Anweisung 1 »x = 1«: "
// followed by the message. A finished run gives an empty text, and one without a place gives the
// message alone.
QString RunOutcome::Report() const {
    if (status == Status::Finished) return QString();
    QString where;
    if (tree) {
        where = fileName.isEmpty() ? Quoted(routineName) : QFileInfo(fileName).fileName();
        where += QStringLiteral(", ") + pathText;
        QString text = elementText;
        // Joins an element's lines so that the report stays on one line: two lines "a = 1" and "b
        // = 2" become "a = 1; b = 2".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
        if (!text.isEmpty()) where += QLatin1Char(' ') + Quoted(text);
    }
    if (where.isEmpty()) return message;
    const QString head =
        status == Status::Failed ? QStringLiteral("Fehler in ") : QStringLiteral("Halt in ");
    return head + where + QStringLiteral(": ") + message;
}

}  // namespace kp::lang
