#pragma once

#include "codegen/struktexwriter.h"
#include "elements/elementnodes.h"

namespace kp {

class OT_STGRBASE;

/// The sizes of a laid-out diagram for its LaTeX picture: the width of the diagram and each
/// element's own part, in whole millimetres (never below 1). The diagram's pixels count 96 to
/// the inch whatever the screen, so that the window and the command line write the same file.
class DiagramTexSizes {
public:
    static constexpr int kPixelsPerInch = 96;

    /// `origins` are the elements of the nodes the writer gets (ElementNodes::Tree).
    static codegen::TexSizes Of(const OT_STGRBASE& root, const ElementNodes::Origins& origins);
    /// Pixels as millimetres, at least 1.
    static int Millimetres(int pixels);
};

}  // namespace kp
