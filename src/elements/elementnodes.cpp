/*
 * Builds a tree of plain nodes from the elements of a diagram, leaving the elements unchanged.
 * `AddBlock` walks a chain and `NodeOf` turns each element into a node, calling `AddBlock` again
 * for the blocks it encloses, so the recursion follows the nesting. Where origins are asked for,
 * each node made from an element is mapped back to that element.
 */
#include "elements/elementnodes.h"

#include "core/elementkinds.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

QByteArray TextOf(const OT_STGROBJ* e) {
    return e->TextWindow ? e->TextWindow->GetText() : QByteArray();
}

void AddBlock(const OT_STGRGRP* block, NodeList& out, ElementNodes::Origins* origins);

std::unique_ptr<DiagramNode> NodeOf(OT_STGRELEM* e, ElementNodes::Origins* origins) {
    // The kind by the element's class name; what it encloses by its class.
    const ElementKindInfo* kind = KindOfClassName(e->ClassName());
    // An element of an unknown kind, or one that does not stand in blocks, gives no node;
    // `AddBlock` then leaves it out with all it encloses.
    if (!kind || !kind->standsInBlocks) return nullptr;
    auto n = std::make_unique<DiagramNode>(kind->kind, TextOf(e));
    if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e)) {
        AddBlock(loop->Body, n->body, origins);
    } else if (auto* branch = dynamic_cast<OT_STGRIF*>(e)) {
        n->splitRatio = branch->SplitRatio;
        AddBlock(branch->LeftBranch, n->yes, origins);
        AddBlock(branch->RightBranch, n->no, origins);
    } else if (auto* multi = dynamic_cast<OT_STGRCASE*>(e)) {
        for (OT_STGRTAG* tag : multi->Branches()) {
            auto b = std::make_unique<DiagramNode>(NodeKind::CaseBranch, TextOf(tag));
            AddBlock(tag->Body, b->body, origins);
            // The entry is made before the move, which empties `b`. The key stays right
            // afterwards, because moving the pointer leaves the node at its address.
            if (origins) origins->insert(b.get(), tag);
            n->branches.push_back(std::move(b));
        }
    }
    if (origins) origins->insert(n.get(), e);
    return n;
}

void AddBlock(const OT_STGRGRP* block, NodeList& out, ElementNodes::Origins* origins) {
    if (!block) return;
    for (OT_STGRELEM* e = block->First(); e; e = e->Next)
        if (auto n = NodeOf(e, origins)) out.push_back(std::move(n));
}

}  // namespace

DiagramTree ElementNodes::Tree(const OT_STGRBASE& root, Origins* origins) {
    DiagramTree tree;
    tree.title = TextOf(&root);
    tree.frameWidth = root.FrameWidth;
    AddBlock(root.Block, tree.block, origins);
    return tree;
}

}  // namespace kp
