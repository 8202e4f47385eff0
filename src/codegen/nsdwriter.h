#pragma once

#include <QByteArray>

#include "codegen/nsdformat.h"
#include "core/diagramtree.h"

namespace kp {

/// Writes a diagram as an `.nsd` file (UTF-8 XML): the root with its title and every keyword
/// attribute, each element as the element of the nearest meaning, and the texts in the file's
/// pseudo-code: assignments with `<-`, input and output with the declared keywords
/// (`INPUT x`, `OUTPUT e`), operators and truth values in English.
///
/// - statement → `instruction` (one line per line; `;` also separates), subroutine → `call`;
/// - two-way branch → `alternative` with `qTrue`/`qFalse`;
/// - multi-way branch → `case`: the selector and one line per branch, the `sonst` branch last
///   as `default` ("%" with an empty branch when there is none);
/// - while loop → `while`; a counting loop (`für i := a bis b Schritt s`) → `for` with its
///   counter attributes; `für jedes x in a` → `for` over the array; `solange wahr` → `forever`;
/// - repeat loop → `repeat` with the exit condition (`solange c` becomes `not (c)`).
class NsdWriter {
public:
    static QByteArray Write(const DiagramTree& tree,
                            const nsd::Keywords& keywords = nsd::Keywords::Defaults());

    /// One statement line in the file's pseudo-code.
    static QString StatementLine(const QString& line, const nsd::Keywords& keywords);
    /// A condition or another expression in the file's pseudo-code.
    static QString Expression(const QString& text);
};

}  // namespace kp
