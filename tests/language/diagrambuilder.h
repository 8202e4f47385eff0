/*
 * Builds diagram trees from nested calls that mirror the diagram's shape. The inner calls run
 * first, and each finished list is moved into the node around it, until Diagram wraps the
 * outermost block in a shared, read-only tree. Texts are taken as UTF-8.
 */
#pragma once

#include <memory>

#include "core/diagramtree.h"

/// Diagrams written in code for the language's tests:
///   Diagram("summe", Block(S("s := 0"), While("für i := 1 bis 3", Block(S("s := s + i")))))
namespace kp::build {

using NodePtr = std::unique_ptr<DiagramNode>;

// Nodes are unique_ptrs and cannot be copied out of an initializer list, so each argument is moved
// in by push_back, in the order written. Block() gives an empty list.
template <typename... N>
NodeList Block(N&&... nodes) {
    NodeList list;
    (list.push_back(std::forward<N>(nodes)), ...);
    return list;
}

inline NodePtr Node(NodeKind kind, const char* text) {
    return MakeNode(kind, QString::fromUtf8(text));
}
inline NodePtr S(const char* text) {
    return Node(NodeKind::Statement, text);
}
inline NodePtr Sub(const char* text) {
    return Node(NodeKind::Subroutine, text);
}
inline NodePtr While(const char* text, NodeList body) {
    NodePtr n = Node(NodeKind::WhileLoop, text);
    n->body = std::move(body);
    return n;
}
inline NodePtr Repeat(const char* text, NodeList body) {
    NodePtr n = Node(NodeKind::RepeatLoop, text);
    n->body = std::move(body);
    return n;
}
// Leaving out the last argument gives a branch whose no side is empty.
inline NodePtr If(const char* text, NodeList yes, NodeList no = {}) {
    NodePtr n = Node(NodeKind::TwoWayBranch, text);
    n->yes = std::move(yes);
    n->no = std::move(no);
    return n;
}
// Meant for the list given to Case, which stores it as branches, not as body.
inline NodePtr Branch(const char* labels, NodeList body) {
    NodePtr n = Node(NodeKind::CaseBranch, labels);
    n->body = std::move(body);
    return n;
}
inline NodePtr Case(const char* selector, NodeList branches) {
    NodePtr n = Node(NodeKind::MultiWayBranch, selector);
    n->branches = std::move(branches);
    return n;
}
inline std::shared_ptr<const DiagramTree> Diagram(const char* title, NodeList block) {
    auto tree = std::make_shared<DiagramTree>();
    tree->SetTitle(QString::fromUtf8(title));
    tree->block = std::move(block);
    return tree;
}

}  // namespace kp::build
