/*
 * Holds the value operations of diagram nodes: text conversion, block access, deep copying and
 * comparison. Copying and comparing recurse between the node and list functions, so they reach the
 * whole subtree and work on contents, not pointers.
 */
#include "core/diagramnode.h"

#include "core/codepage1252.h"

namespace kp {

QString DiagramNode::Text() const {
    return cp1252::ToUnicode(text);
}

void DiagramNode::SetText(const QString& t) {
    // Cut after encoding, so the limit counts bytes.
    text = cp1252::FromUnicode(t).left(MaxTextBytes);
}

std::vector<NodeList*> DiagramNode::Blocks() {
    switch (kind) {
        case NodeKind::WhileLoop:
        case NodeKind::RepeatLoop:
        case NodeKind::CaseBranch:
            return {&body};
        case NodeKind::TwoWayBranch:
            // The order gives the block numbers RecordParts uses: yes 0, no 1.
            return {&yes, &no};
        default:
            return {};
    }
}

std::vector<const NodeList*> DiagramNode::Blocks() const {
    std::vector<const NodeList*> out;
    // Blocks only takes addresses, so the cast changes nothing in the node.
    for (NodeList* b : const_cast<DiagramNode*>(this)->Blocks()) out.push_back(b);
    return out;
}

std::unique_ptr<DiagramNode> DiagramNode::Clone() const {
    auto copy = std::make_unique<DiagramNode>(kind, text);
    copy->barWidth = barWidth;
    copy->splitRatio = splitRatio;
    copy->body = CloneList(body);
    copy->yes = CloneList(yes);
    copy->no = CloneList(no);
    copy->branches = CloneList(branches);
    return copy;
}

NodeList CloneList(const NodeList& list) {
    NodeList out;
    out.reserve(list.size());
    for (const auto& n : list) out.push_back(n->Clone());
    return out;
}

bool operator==(const NodeList& a, const NodeList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(*a[i] == *b[i])) return false;
    return true;
}

bool operator==(const DiagramNode& a, const DiagramNode& b) {
    // Two statements with different barWidth are unequal, though a statement does not use it.
    return a.kind == b.kind && a.text == b.text && a.barWidth == b.barWidth &&
           a.splitRatio == b.splitRatio && a.body == b.body && a.yes == b.yes && a.no == b.no &&
           a.branches == b.branches;
}

std::unique_ptr<DiagramNode> MakeNode(NodeKind kind, const QString& text) {
    // A multi-way branch made here has no branches yet.
    auto n = std::make_unique<DiagramNode>(kind);
    n->SetText(text);
    return n;
}

}  // namespace kp
