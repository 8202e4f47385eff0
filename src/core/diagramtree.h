#pragma once

#include "core/diagramnode.h"

namespace kp {

/// A whole diagram as plain data: the root's title, its frame width and the top block. What
/// the document record adds (window, font, panel, colours) lives beside it in the document.
struct DiagramTree {
    static constexpr qint32 DefaultFrameWidth = 20;

    /// The title as the file holds it (code page 1252); a new diagram's is "Procedure".
    QByteArray title = QByteArrayLiteral("Procedure");
    qint32 frameWidth = DefaultFrameWidth;
    NodeList block;

    QString Title() const;
    void SetTitle(const QString& text);

    DiagramTree Clone() const;

    friend bool operator==(const DiagramTree& a, const DiagramTree& b) {
        return a.title == b.title && a.frameWidth == b.frameWidth && a.block == b.block;
    }
};

}  // namespace kp
