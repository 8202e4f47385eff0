#pragma once

#include "core/diagramtree.h"

namespace kp {

/// The width (in diagram pixels) a user would give an imported diagram: wide enough that each
/// text fits on its line in the default font, within `SuggestedWidthLimits`. An estimate from
/// the number of characters: the core knows no fonts, and the window lays the texts out anyway.
int SuggestedWidth(const DiagramTree& tree);

struct SuggestedWidthLimits {
    static constexpr int Least = 250;
    static constexpr int Most = 900;
};

}  // namespace kp
