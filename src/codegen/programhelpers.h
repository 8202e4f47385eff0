#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kp::codegen {

/// What a name the code export writes into a program besides the diagram's own stands for.
/// The code import reads a program it wrote back by these: a call of a reader is an input, a
/// call of `div` the operator, the definitions themselves are left out.
enum class HelperKind {
    ReadText,     ///< a line of the input as a text
    ReadInteger,  ///< a line of the input as a whole number
    ReadReal,     ///< a line of the input as a real
    Div,          ///< integer division truncating towards zero, `div(a, b)`
    Mod,          ///< its remainder, `mod(a, b)`
    Text,         ///< a value as the text the diagram prints (`real_text`, `bool_text` ...)
    Join,         ///< two texts joined (C)
    Length,       ///< the length of a text in characters
    Same,         ///< the value itself (`konstant`: a condition the compiler must not fold)
    Stub,         ///< a condition in prose (skeletons only)
    SetUp,        ///< called first by the main program: the output's encoding
    Keep,         ///< marks a variable as used for the compiler
    ArrayMaker,   ///< C: an array of a length and items
    ArrayType,    ///< C: the array types
    State,        ///< a variable of the helpers (the output and input streams, the lines read)
    Item,         ///< the loop variable of a `für jedes` loop, and the helpers' own
};

struct ProgramHelper {
    QString name;
    HelperKind kind;
    /// How many arguments a call passes; -1 for names that are not routines.
    int parameters;
    /// Whether a diagram's names give way to it in every language (the others are reserved
    /// only in the language that writes them).
    bool everywhere = true;
};

/// Every helper name of every language's export.
const std::vector<ProgramHelper>& ProgramHelpers();
/// The helper of that name, or null.
const ProgramHelper* ProgramHelperNamed(const QString& name);
/// Whether `source` begins with the header the code export writes ("Aus dem Struktogramm
/// „…“ erzeugt"): only then are its helper names the export's and not the author's own.
bool IsExportedProgram(const QByteArray& source);

}  // namespace kp::codegen
