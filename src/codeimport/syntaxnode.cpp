/*
 * Wraps tree-sitter's C calls so that a null node gives an empty result instead of reaching the
 * library. Nodes handed out carry their parent's source pointer, so text can be cut at any depth.
 */
#include "codeimport/syntaxnode.h"

namespace kp {

SyntaxNode SyntaxNode::Field(const char* name) const {
    if (IsNull()) return {};
    const TSNode child = ts_node_child_by_field_name(mNode, name, uint32_t(qstrlen(name)));
    return ts_node_is_null(child) ? SyntaxNode() : SyntaxNode(child, mSource);
}

std::vector<SyntaxNode> SyntaxNode::Children() const {
    std::vector<SyntaxNode> out;
    if (IsNull()) return out;
    const uint32_t n = ts_node_child_count(mNode);
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.emplace_back(ts_node_child(mNode, i), mSource);
    return out;
}

std::vector<SyntaxNode> SyntaxNode::NamedChildren() const {
    std::vector<SyntaxNode> out;
    if (IsNull()) return out;
    const uint32_t n = ts_node_named_child_count(mNode);
    for (uint32_t i = 0; i < n; ++i) {
        SyntaxNode child(ts_node_named_child(mNode, i), mSource);
        // Matches by substring, so types such as line_comment and block_comment are dropped too.
        if (!child.Type().contains("comment")) out.push_back(child);
    }
    return out;
}

// The index counts anonymous tokens, so it fits positions in Children(), not in NamedChildren().
QByteArray SyntaxNode::FieldOfChild(int index) const {
    if (IsNull()) return {};
    const char* name = ts_node_field_name_for_child(mNode, uint32_t(index));
    return name ? QByteArray(name) : QByteArray();
}

QString SyntaxNode::Text() const {
    if (IsNull()) return {};
    const uint32_t start = ts_node_start_byte(mNode);
    const uint32_t end = ts_node_end_byte(mNode);
    // Offsets count bytes, so the cut comes before decoding.
    return QString::fromUtf8(mSource->constData() + start, qsizetype(end - start));
}

QString SyntaxNode::Span(uint32_t start, uint32_t end) const {
    // With start below end, checking end against the size bounds both.
    if (IsNull() || end <= start || end > uint32_t(mSource->size())) return {};
    return QString::fromUtf8(mSource->constData() + start, qsizetype(end - start));
}

}  // namespace kp
