#pragma once

#include <vector>

#include "core/diagramtree.h"

namespace kp::codegen {

/// Which element each line of a generated program comes from: the writer records the element
/// of every line as it writes it (CodeResult::lines); a loop's or a branch's own lines are its
/// head and its closing lines, its body's lines are its elements'.
class CodeLineMap {
public:
    /// The lines of one node and of everything it encloses, counted from 0, in a map of the
    /// node of each line.
    static std::vector<int> LinesOf(const std::vector<const DiagramNode*>& map,
                                    const DiagramNode& node);
};

}  // namespace kp::codegen
