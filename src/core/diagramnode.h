#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace kp {

/// What a node of a diagram is. The numbers are the element kind numbers the program's
/// messages carry (1 statement ... 7 while loop).
enum class NodeKind : quint8 {
    Statement = 1,
    Subroutine = 2,
    TwoWayBranch = 3,
    MultiWayBranch = 4,
    CaseBranch = 5,
    RepeatLoop = 6,
    WhileLoop = 7,
};

struct DiagramNode;

/// The content of a block, from top to bottom.
using NodeList = std::vector<std::unique_ptr<DiagramNode>>;

/// One element of a diagram as plain data: what it means, without how it is drawn. The
/// window builds its items from nodes and writes nodes back; the file codec, the language,
/// the generators and the importers work on nodes alone.
///
/// Which members a kind uses:
/// - statement, subroutine: `text`;
/// - while and repeat loop: `text` (the condition), `barWidth`, `body`;
/// - two-way branch: `text`, `splitRatio`, `yes` (the "J" column), `no` (the "N" column);
/// - multi-way branch: `text` (the selector), `branches` (case branches, left to right,
///   never empty in a file);
/// - case branch: `text` (its labels), `body`.
struct DiagramNode {
    static constexpr int MaxTextBytes = 255;
    static constexpr qint32 DefaultBarWidth = 20;
    static constexpr double DefaultSplitRatio = 0.5;

    explicit DiagramNode(NodeKind k) : kind(k) {}
    DiagramNode(NodeKind k, QByteArray t) : kind(k), text(std::move(t)) {}

    NodeKind kind;
    /// The text as the file holds it: bytes of code page 1252, at most 255 of them.
    QByteArray text;
    qint32 barWidth = DefaultBarWidth;
    double splitRatio = DefaultSplitRatio;
    NodeList body;
    NodeList yes;
    NodeList no;
    NodeList branches;

    /// The text decoded; lines are separated by CR LF as the text windows keep them.
    QString Text() const;
    void SetText(const QString& text);

    /// The blocks of the node in drawing order (body; yes, no; none for the others). Case
    /// branches are not blocks: see `branches`.
    std::vector<NodeList*> Blocks();
    std::vector<const NodeList*> Blocks() const;

    /// A deep copy.
    std::unique_ptr<DiagramNode> Clone() const;

    friend bool operator==(const DiagramNode& a, const DiagramNode& b);
};

bool operator==(const NodeList& a, const NodeList& b);

/// A deep copy of a list.
NodeList CloneList(const NodeList& list);

/// Convenience for building trees in code (tests, importers).
std::unique_ptr<DiagramNode> MakeNode(NodeKind kind, const QString& text);

}  // namespace kp
