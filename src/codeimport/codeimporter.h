#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "codeimport/sourcelanguage.h"
#include "core/diagramtree.h"

namespace kp {

/// A message of the import about a place in the source.
struct ImportMessage {
    int line = 0;
    int column = 0;
    QString text;

    /// "Zeile 12: ..." (with the column for syntax errors: "Zeile 12, Spalte 5: ...").
    QString ToString() const;
};

/// One diagram made from the source: a routine, or the main code.
struct ImportedDiagram {
    /// The routine's name, or for the main code the name the caller gave it.
    QString name;
    bool isMain = false;
    /// The line of the source where it starts.
    int line = 0;
    DiagramTree diagram;
};

struct ImportResult {
    /// The main diagram first (when the source has main code), then the routines in source order.
    std::vector<ImportedDiagram> diagrams;
    /// What was taken over as plain text, split or replaced; each names its line.
    std::vector<ImportMessage> warnings;
    /// A syntax error: then there are no diagrams.
    std::optional<ImportMessage> error;
};

/// Reads a program (UTF-8) into diagrams of the diagram language that run as the program does:
/// each routine becomes a diagram titled `name(params)`, the main code (Python's and
/// JavaScript's top-level code, `main`/`Main` elsewhere) the diagram titled `mainName`.
/// Constructs without a counterpart stay as statements holding their source text, each with a
/// warning; texts are made to fit the file (code page 1252, at most 255 bytes), each change
/// reported.
ImportResult ImportCode(const QByteArray& source, SourceLanguage language, const QString& mainName);

}  // namespace kp
