#pragma once

#include <QHash>

#include "core/diagramtree.h"

namespace kp {

class OT_STGROBJ;
class OT_STGRBASE;

/// The diagram of a root as plain nodes: what the language runs and checks. Optionally tells
/// which element each node came from (the title's element is the root).
class ElementNodes {
public:
    using Origins = QHash<const DiagramNode*, OT_STGROBJ*>;
    static DiagramTree Tree(const OT_STGRBASE& root, Origins* origins = nullptr);
};

}  // namespace kp
