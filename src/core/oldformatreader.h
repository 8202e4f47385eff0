#pragma once

#include <QIODevice>

#include "core/diagramdocument.h"

namespace kp {

class OT_OLDFREADER;

/// Reads files of the program's earlier generation (fixed-size fields, 16-bit class codes)
/// into a DiagramDocument: the root's title, size and frame width, every element with its
/// text, bar width and split ratio, and the diagram font. Never throws: damage sets the
/// reader's error flag and the document keeps what was read. Handle positions and the
/// positions of shaped texts in the file are passed over; the layout finds them anew.
class OldFormatReader {
public:
    /// Reads the file from its third byte (behind the word 1010, where `file` stands);
    /// returns true when the file was damaged.
    static bool Read(QIODevice& file, DiagramDocument& document);
    /// The same through `reader`, from behind the file marker.
    static void ReadDocument(OT_OLDFREADER& reader, DiagramDocument& document);

    /// The records of the parts, as their codes name them.
    static void ReadRoot(OT_OLDFREADER& reader, DiagramDocument& document);
    static void ReadBlock(OT_OLDFREADER& reader, NodeList& block);
    /// The record of an element of the node's kind (behind its code).
    static void ReadElement(OT_OLDFREADER& reader, DiagramNode& node);
    static OldFontRecord ReadFont(OT_OLDFREADER& reader);
};

}  // namespace kp
