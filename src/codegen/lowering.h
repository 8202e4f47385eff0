#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/diagramtree.h"
#include "language/parser.h"

namespace kp::codegen {

/// The kinds of values a typed language needs to know. `Unknown` is a name whose value never
/// shows its kind (only read, or only given input); the generators choose a text for an
/// input, an integer otherwise.
enum class BaseType : quint8 { Unknown, Integer, Real, Boolean, Text };

struct ValueType {
    BaseType base = BaseType::Unknown;
    bool array = false;
    friend bool operator==(const ValueType&, const ValueType&) = default;
    bool IsNumber() const {
        return !array && (base == BaseType::Integer || base == BaseType::Real);
    }
};

/// One problem that keeps a diagram from being turned into code, in German for the user: the
/// element's path ("Schleife 2 › Anweisung 1"), its text and what is wrong.
struct Finding {
    QString path;
    QString text;
    QString message;
    QString Describe() const;
};

/// A diagram read for the generators: its routine's name and parameters, the types of every
/// name in it, and the readings of its texts (shared with the cache that made them).
struct LoweredRoutine {
    const DiagramTree* diagram = nullptr;
    bool isMain = false;
    QString name;
    QStringList parameters;
    std::vector<ValueType> parameterTypes;
    /// What the routine gives back; `Unknown` when no `zurück` has a value.
    ValueType result;
    bool returnsValue = false;
    /// Every name the routine uses besides its parameters, in the order of first use.
    QStringList locals;
    QMap<QString, ValueType> types;
};

/// What the generators need beyond the routines: which helpers a program calls.
struct Helpers {
    bool div = false;      ///< integer `div` / `mod`
    bool real = false;     ///< a real is printed or joined to a text
    bool input = false;    ///< a line is read
    bool text = false;     ///< a number or boolean is joined to a text
    bool length = false;   ///< the length of a text
    bool stub = false;     ///< skeleton: a prose condition
    bool compare = false;  ///< texts compared by order
};

/// The lowered program: the main diagram first, then every routine a call reaches, in the
/// order they are first called (a stable order for the same diagrams).
class LoweredProgram {
public:
    /// Lowers `diagrams` (the first is the main program; the others are the routines calls
    /// may find, by title). With `skeleton`, findings do not stop the lowering: prose stays
    /// prose and the generators write it as comments.
    /// `syntax` is the cache the readings come from; a caller that lowers the same diagrams
    /// again and again (the window's code view) keeps one, so that an unchanged text is not
    /// read again.
    static LoweredProgram Lower(const std::vector<const DiagramTree*>& diagrams, bool skeleton,
                                std::shared_ptr<lang::SyntaxCache> syntax = nullptr);

    std::vector<LoweredRoutine> routines;
    std::vector<Finding> findings;
    Helpers helpers;
    bool skeleton = false;

    /// The reading of a node's text (or of a title), from the one cache of the program.
    std::shared_ptr<const lang::ElementSyntax> Of(const DiagramNode& node) const;
    const LoweredRoutine* Routine(const QString& name) const;
    /// The type of an expression in a routine.
    ValueType TypeOf(const LoweredRoutine& routine, const lang::Expr& e) const;

    /// The readings of a statement's text: the element's one reading, or in a skeleton, when
    /// the element as a whole is prose, each line's own, so that what is code stays code.
    std::vector<std::shared_ptr<const lang::ElementSyntax>> Readings(const DiagramNode& node) const;
    /// Whether a reading is real code here (not prose, and calling only routines that are
    /// there, with the right number of arguments).
    bool IsCode(const lang::ElementSyntax& reading) const;
    bool IsCode(const DiagramNode& node) const { return IsCode(*Of(node)); }

private:
    mutable std::shared_ptr<lang::SyntaxCache> cache_ = std::make_shared<lang::SyntaxCache>();
    /// The readings already asked for, by node (the nodes outlive the program).
    mutable QHash<const DiagramNode*, std::shared_ptr<const lang::ElementSyntax>> ofNode_;
    mutable QHash<const DiagramNode*, std::vector<std::shared_ptr<const lang::ElementSyntax>>>
        lines_;
    QSet<const lang::ElementSyntax*> broken_;
    friend class Lowerer;
};

/// A counting loop written as a while loop's text: its variable runs from `from` to `to`.
bool IsCountingLoop(const lang::ElementSyntax& s);

}  // namespace kp::codegen
