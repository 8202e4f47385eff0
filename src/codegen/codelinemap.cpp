/*
 * Gathers a node and all its descendants into a set, with a list in place of recursion, then picks
 * the lines that belong to them.
 */
#include "codegen/codelinemap.h"

#include <QSet>

namespace kp::codegen {

std::vector<int> CodeLineMap::LinesOf(const std::vector<const DiagramNode*>& map,
                                      const DiagramNode& node) {
    QSet<const DiagramNode*> inside;
    std::vector<const DiagramNode*> todo{&node};
    while (!todo.empty()) {
        const DiagramNode* n = todo.back();
        todo.pop_back();
        inside.insert(n);
        for (const NodeList* b : n->Blocks())
            for (const auto& c : *b) todo.push_back(c.get());
        for (const auto& c : n->branches) todo.push_back(c.get());
    }
    std::vector<int> lines;
    // The lines come out in ascending order; a line with a null node belongs to no element.
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i] && inside.contains(map[i])) lines.push_back(int(i));
    return lines;
}

}  // namespace kp::codegen
