#pragma once

#include "core/diagramcodec.h"
#include "core/elementkinds.h"
#include "elements/block.h"
#include "elements/elementrecord.h"

namespace kp::test {

/// An element's data as its record holds it behind the class name, written by the codec from
/// the element's node.
inline void WriteRecordData(ValueWriter& writer, OT_STGROBJ* e) {
    DiagramCodec::WriteData(writer, *ElementRecord::NodeOf(e));
}

/// Reads an element's data (a block: its element records up to the block end) through the
/// codec and gives it to `e`, as loading does.
inline void ReadRecordData(ValueReader& reader, OT_STGROBJ* e) {
    if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
        NodeList nodes;
        DiagramCodec::ReadBlock(reader, nodes);
        block->FromNodes(nodes);
        return;
    }
    const ElementKindInfo* kind = KindOfClassName(e->ClassName());
    auto node = NewNode(kind->kind);
    DiagramCodec::ReadData(reader, *node);
    e->FromNode(*node);
}

}  // namespace kp::test
