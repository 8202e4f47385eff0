#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "codegen/nsdformat.h"
#include "core/diagramtree.h"

namespace kp {

/// A diagram read from an `.nsd` file, with what the reading had to change.
struct NsdImport {
    DiagramTree tree;
    /// German, one finding each: elements taken as the nearest structure (jump, parallel,
    /// try, disabled, unknown ones), dropped comments and colours, replaced characters, split
    /// or cut texts. Empty when the file maps exactly.
    QStringList warnings;
};

/// Reads an `.nsd` file into a diagram. The texts become the diagram language: the keywords
/// the root declares (`preWhile`, `preFor`, `input`, ...) are read and replaced by the
/// language's forms (`solange c`, `für i := a bis b Schritt s`, `Eingabe x`, `x := e`).
///
/// - `instruction` → statements (one line per line), `call` → subroutine, `jump` → a statement
///   holding its text;
/// - `alternative` → two-way branch (`qTrue` J, `qFalse` N);
/// - `case` → multi-way branch: the first line is the selector, then one label per branch, the
///   last branch is `sonst` (one labelled "%" with nothing in it is left out);
/// - `while`, `for` (counting or over an array), `forever` → while loop; `repeat` → repeat
///   loop `bis c`;
/// - `parallel` → its branches one after the other; `try` → its body, then its handler and its
///   final part.
///
/// The XML is read by QXmlStreamReader without any external entity; HTML's named character
/// entities (`&auml;`, `&euro;`, ...) are read as their characters.
class NsdReader {
public:
    /// The diagram, or none with `error` set to the German message
    /// ("Die Datei ist keine lesbare NSD-Datei: ..., Zeile 12").
    static std::optional<NsdImport> Read(QByteArrayView bytes, QString& error);

    /// One instruction line in the diagram language.
    static QString InstructionLine(const QString& line, const nsd::Keywords& keywords);

    /// Elements deeper than this are refused (each element and block is one level).
    static constexpr int MaxDepth = 1000;
};

}  // namespace kp
