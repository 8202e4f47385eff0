#pragma once

#include <tree_sitter/api.h>

#include <QByteArray>
#include <QString>
#include <vector>

namespace kp {

/// A node of tree-sitter's concrete syntax tree together with the source it was parsed from:
/// what the importers walk. Cheap to copy; valid while the tree and the source live.
class SyntaxNode {
public:
    SyntaxNode() = default;
    SyntaxNode(TSNode node, const QByteArray* source) : mNode(node), mSource(source) {}

    bool IsNull() const { return !mSource || ts_node_is_null(mNode); }
    explicit operator bool() const { return !IsNull(); }

    QByteArray Type() const { return IsNull() ? QByteArray() : QByteArray(ts_node_type(mNode)); }
    bool Is(const char* type) const { return !IsNull() && qstrcmp(ts_node_type(mNode), type) == 0; }
    bool IsNamed() const { return !IsNull() && ts_node_is_named(mNode); }

    /// The child in a field of the grammar ("condition", "body" ...), or a null node.
    SyntaxNode Field(const char* name) const;
    /// Every child, anonymous tokens included.
    std::vector<SyntaxNode> Children() const;
    /// The named children, comments left out.
    std::vector<SyntaxNode> NamedChildren() const;
    /// The name of the field that holds child number `index`, or an empty text.
    QByteArray FieldOfChild(int index) const;
    SyntaxNode Parent() const {
        return IsNull() ? SyntaxNode() : SyntaxNode(ts_node_parent(mNode), mSource);
    }

    /// The source text of the node, decoded from UTF-8.
    QString Text() const;
    /// The source between two byte offsets (of this node's tree), decoded from UTF-8.
    QString Span(uint32_t start, uint32_t end) const;
    uint32_t StartByte() const { return IsNull() ? 0 : ts_node_start_byte(mNode); }
    uint32_t EndByte() const { return IsNull() ? 0 : ts_node_end_byte(mNode); }
    /// The 1-based line and column (in bytes) where the node starts.
    int Line() const { return IsNull() ? 0 : int(ts_node_start_point(mNode).row) + 1; }
    int Column() const { return IsNull() ? 0 : int(ts_node_start_point(mNode).column) + 1; }

    TSNode Raw() const { return mNode; }

    friend bool operator==(const SyntaxNode& a, const SyntaxNode& b) {
        return a.IsNull() ? b.IsNull() : !b.IsNull() && ts_node_eq(a.mNode, b.mNode);
    }

private:
    TSNode mNode{};
    const QByteArray* mSource = nullptr;
};

}  // namespace kp
