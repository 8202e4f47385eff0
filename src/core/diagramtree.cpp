/*
 * Converts the diagram's title between Unicode and stored bytes, cutting it to 255 bytes after
 * encoding, and makes deep copies.
 */
#include "core/diagramtree.h"

#include "core/codepage1252.h"

namespace kp {

QString DiagramTree::Title() const {
    return cp1252::ToUnicode(title);
}

void DiagramTree::SetTitle(const QString& text) {
    title = cp1252::FromUnicode(text).left(DiagramNode::MaxTextBytes);
}

DiagramTree DiagramTree::Clone() const {
    DiagramTree copy;
    copy.title = title;
    copy.frameWidth = frameWidth;
    copy.block = CloneList(block);
    return copy;
}

}  // namespace kp
