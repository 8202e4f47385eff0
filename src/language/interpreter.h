#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "language/elementpath.h"
#include "language/routinelibrary.h"
#include "language/value.h"

namespace kp::lang {

/// The element a run is about to carry out.
struct ElementPlace {
    const RoutineLibrary::Routine* routine = nullptr;
    const DiagramNode* node = nullptr;
    const ElementPath* path = nullptr;
    /// 1 in the main program, one more in each call.
    int depth = 0;
};

/// What a run asks of its surroundings: the input, the output and, before each element, the
/// debugger's leave to go on.
class RunHost {
public:
    virtual ~RunHost() = default;
    /// One line of input (without its line end); none at the end of the input. `prompt` is the
    /// text of `Eingabe "prompt", x`, or empty.
    virtual std::optional<QString> ReadLine(const QString& prompt) = 0;
    /// Output, in pieces; each `Ausgabe` ends its piece with "\n".
    virtual void Write(const QString& text) = 0;
    /// Called before each element runs (a loop: before each test); false stops the run.
    virtual bool AtElement(const ElementPlace& place) {
        (void)place;
        return true;
    }
};

struct RunLimits {
    /// The elements a run may carry out; 0 for no limit.
    qint64 maxSteps = 0;
    /// The calls that may be open at once, the main program included.
    int maxDepth = 10000;
};

/// How a run ended.
struct RunOutcome {
    enum class Status : quint8 { Finished, Failed, Stopped, StepLimit };
    Status status = Status::Finished;
    /// German: what went wrong ("Division durch 0"); empty when finished.
    QString message;
    /// Where: the diagram (its tree, file and routine name), the element's path in it and
    /// its text. Copies: they outlive the library.
    std::shared_ptr<const DiagramTree> tree;
    QString fileName;
    QString routineName;
    ElementPath path;
    QString pathText;
    QString elementText;

    bool Ended() const { return status == Status::Finished; }
    /// The whole message for the user: "Fehler in summe.stg, Schleife 2 › Anweisung 1
    /// »x := y / 0«: Division durch 0".
    QString Report() const;
};

/// Runs diagrams: each routine's texts are compiled once, when it is first called, into a tree
/// of nodes with every name resolved to a slot of its call's frame; the run walks those nodes.
/// A runtime error ends the run with its message, never with a crash.
class Interpreter {
public:
    Interpreter(RoutineLibrary& library, RunHost& host, RunLimits limits = {});
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    /// Runs `main` as the main program (its parameters, if any, start without a value).
    RunOutcome Run(const RoutineLibrary::Routine& main);

    /// Asks the run to stop at the next element; may be called from any thread.
    void RequestStop();

    /// The variables of the routine running now, in the order they first appear in it, those
    /// without a value left out. For the host, while it is in AtElement.
    struct Variable {
        QString name;
        Value value;
    };
    std::vector<Variable> Variables() const;
    /// The elements carried out so far.
    qint64 Steps() const;

    /// Calls `work` on a thread with a stack deep enough for the deepest recursion a run
    /// allows, and waits for it.
    static void RunWithDeepStack(const std::function<void()>& work);

    struct Machine;

private:
    std::unique_ptr<Machine> m_;
};

}  // namespace kp::lang
