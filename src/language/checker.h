#pragma once

#include <QString>
#include <vector>

#include "language/elementpath.h"
#include "language/routinelibrary.h"
#include "language/syntax.h"

namespace kp::lang {

/// One problem the check found, with the element it belongs to.
struct Finding {
    enum class Kind : quint8 {
        Prose,                 ///< a text the language does not understand
        UnbalancedBracket,     ///< a bracket or quote without its partner
        ReadBeforeAssignment,  ///< a variable read where no path has given it a value
        LoopVariableAssigned,  ///< a counting loop's variable set in its body
        RoutineNotFound,       ///< a call of a routine that cannot be found
        WrongArgumentCount,    ///< a call with more or fewer values than the routine takes
        TwoKinds,              ///< a variable given values of two kinds
        AfterReturn,           ///< statements after `zurück`, which never run
    };
    Kind kind = Kind::Prose;
    ElementPath path;
    /// The element's path in words ("Schleife 2 › Anweisung 1", "Titel").
    QString pathText;
    TextPosition position;
    /// German: what is wrong.
    QString message;

    /// The finding as a line for the user: "Schleife 2 › Anweisung 1, Spalte 5: »y« wird
    /// gelesen, bevor es einen Wert bekommt" (with "Zeile 2, " for a later line of the text).
    QString Text() const;
};

/// The check of one diagram: every finding, in the order of the diagram (top to bottom, the
/// "J" column before the "N" column).
class Checker {
public:
    static std::vector<Finding> Check(RoutineLibrary& library,
                                      const RoutineLibrary::Routine& routine);
};

}  // namespace kp::lang
