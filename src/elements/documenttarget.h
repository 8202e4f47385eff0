#pragma once

#include <QFont>
#include <QPoint>
#include <functional>
#include <optional>

#include "core/diagramdocument.h"
#include "core/diagramsettings.h"
#include "core/documentrecord.h"

namespace kp {

class OT_STGRBASE;
class RootHost;

/// What takes a document read from a file: the root and the room it stands in, the diagram
/// font, and the colours a new diagram starts with. The document window is one; the diagrams
/// read without a window (the converter's, the fuzz targets') are the others, so every
/// reader gives the diagram exactly what opening it in a window gives.
struct DocumentTarget {
    OT_STGRBASE& root;
    RootHost& host;
    /// Puts the host at this place (never negative).
    std::function<void(QPoint)> placeHost;
    /// The diagram font: in, the one the target has; out, the one it took.
    QFont font;
    ColorValue fontColor = clBlack;
    /// Gives the target a font (the host shows the diagram in it).
    std::function<void(const QFont&, ColorValue)> setFont;
    /// The colours a new diagram starts with; the font colour becomes their text colour.
    DiagramSettings initial;
};

/// What a document gives its target beyond the diagram.
struct TakenDocument {
    /// The window's bounds the record keeps, as read (the record reached them).
    std::optional<RecordRect> window;
    /// The font record as the file gave it (the record reached the font).
    std::optional<FontRecord> fontAsRead;
};

/// Gives `target` what `document` holds, as far as it was read: for a tagged file the font
/// fields read (the others keep the target's), the host's place and inner size (one without a
/// size keeps the host's, so the widths read are not held to nothing), the diagram built once
/// from the tree and its colours from the settings block; for an old file the diagram with the
/// stored size and the old font (old files keep no colours: the font keeps its colour).
TakenDocument TakeDocument(const DiagramDocument& document, DocumentTarget& target);

}  // namespace kp
