/*
 * Turns the pixel heights of a laid-out diagram into millimetres per node, taking from each
 * enclosing element the height of the blocks it holds, so that nested parts are not counted twice.
 * Nothing here starts a layout: the sizes are read as they stand, so the root must be laid out
 * first.
 */
#include "elements/diagramtexsizes.h"

#include <algorithm>

#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/twowaybranch.h"

namespace kp {

namespace {

int HeightOf(const OT_STGRGRP* block) {
    return block ? block->Height() : 0;
}

/// The height of an element without what it encloses.
int OwnHeight(const OT_STGROBJ& e) {
    if (const auto* loop = dynamic_cast<const OT_STGRLOOP*>(&e))
        return e.Height() - HeightOf(loop->Body);
    // The branches stand side by side, so only the taller counts: height 100 with branches of 40
    // and 60 leaves 40.
    if (const auto* branch = dynamic_cast<const OT_STGRIF*>(&e))
        return e.Height() - std::max(HeightOf(branch->LeftBranch), HeightOf(branch->RightBranch));
    if (const auto* multi = dynamic_cast<const OT_STGRCASE*>(&e)) {
        int tallest = 0;
        for (const OT_STGRTAG* tag : multi->Branches())
            tallest = std::max(tallest, HeightOf(tag->Body));
        return e.Height() - tallest;
    }
    if (const auto* tag = dynamic_cast<const OT_STGRTAG*>(&e))
        return e.Height() - HeightOf(tag->Body);
    return e.Height();
}

}  // namespace

int DiagramTexSizes::Millimetres(int pixels) {
    // Adding half the divisor rounds to the nearest: 20 pixels give (5080 + 480) / 960 = 5. The
    // 64-bit product cannot overflow.
    return std::max(
        1, int((qint64(std::max(0, pixels)) * 254 + kPixelsPerInch * 5) / (kPixelsPerInch * 10)));
}

codegen::TexSizes DiagramTexSizes::Of(const OT_STGRBASE& root,
                                      const ElementNodes::Origins& origins) {
    codegen::TexSizes sizes;
    sizes.width = Millimetres(root.Width());
    // Entries without an element, or with one under another root, get no height.
    for (auto it = origins.begin(); it != origins.end(); ++it)
        if (it.value() && it.value()->Root == &root)
            sizes.heights.insert(it.key(), Millimetres(OwnHeight(*it.value())));
    return sizes;
}

}  // namespace kp
