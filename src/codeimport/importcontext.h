#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "codegen/programhelpers.h"
#include "codeimport/codeimporter.h"
#include "codeimport/languagetable.h"
#include "codeimport/syntaxnode.h"

namespace kp {

/// What the import knows of a value's kind; enough to tell `/` of integers from `/` of reals
/// and a text join from an addition.
enum class ValueType { Unknown, Integer, Real, Text, Boolean, Array };

struct VariableType {
    ValueType type = ValueType::Unknown;
    ValueType element = ValueType::Unknown;  ///< for arrays
};

/// The state one import shares between its readers: the language's table, the warnings, the
/// kinds of the variables of the routine being read and the result kinds of the routines.
struct ImportContext {
    ImportContext(const LanguageTable& t, std::vector<ImportMessage>* w, bool exported)
        : table(t), warnings(w), fromExport(exported) {}

    const LanguageTable& table;
    std::vector<ImportMessage>* warnings;
    QHash<QString, VariableType> variables;
    QHash<QString, ValueType> results;
    /// Whether the source is a program the code export wrote, whose helpers are read back as
    /// what they stand for; in any other source these names are the author's own.
    bool fromExport;

    /// The export's helper of that name, or null (always in a source the export did not write).
    const codegen::ProgramHelper* Helper(const QString& name) const {
        return fromExport ? codegen::ProgramHelperNamed(name) : nullptr;
    }

    void Warn(const SyntaxNode& at, const QString& text) const {
        warnings->push_back({at.Line(), 0, text});
    }
    /// The kind a declared type names (`int`, `double`, `String`, `int[]` ...).
    static VariableType TypeNamed(const QString& typeText);
};

/// How deep the readers follow nested statements and expressions; deeper parts stay as text
/// (with a warning), so that no input exhausts the stack.
constexpr int kMaxNesting = 200;

}  // namespace kp
