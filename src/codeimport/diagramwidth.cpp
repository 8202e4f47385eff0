#include "codeimport/diagramwidth.h"

#include <QList>
#include <algorithm>

namespace kp {

namespace {

// The default font's average character is about 7 pixels wide; a text window keeps a few
// pixels of margin on each side.
constexpr int kCharWidth = 7;
constexpr int kMargin = 12;

int TextWidth(const QByteArray& text) {
    int widest = 0;
    for (const QByteArray& line : text.split('\n'))
        widest = std::max(widest, int(line.trimmed().size()));
    return widest * kCharWidth + kMargin;
}

int Needed(const NodeList& list, int depth);

int NeededNode(const DiagramNode& n, int depth) {
    if (depth > 200) return 0;
    switch (n.kind) {
        case NodeKind::Statement:
        case NodeKind::CaseBranch:
            return TextWidth(n.text);
        case NodeKind::Subroutine:
            return TextWidth(n.text) + 2 * 8;
        case NodeKind::WhileLoop:
        case NodeKind::RepeatLoop:
            return std::max(TextWidth(n.text), n.barWidth + Needed(n.body, depth + 1));
        case NodeKind::TwoWayBranch:
            // The condition sits in a triangle, which wants more room than a line; the columns
            // share the width half and half.
            return std::max({TextWidth(n.text) * 3 / 2, 2 * Needed(n.yes, depth + 1),
                             2 * Needed(n.no, depth + 1)});
        case NodeKind::MultiWayBranch: {
            int sum = 0;
            for (const auto& b : n.branches)
                sum += std::max(TextWidth(b->text), Needed(b->body, depth + 1));
            return std::max(TextWidth(n.text), sum);
        }
    }
    return 0;
}

int Needed(const NodeList& list, int depth) {
    int widest = 0;
    for (const auto& n : list) widest = std::max(widest, NeededNode(*n, depth));
    return widest;
}

}  // namespace

int SuggestedWidth(const DiagramTree& tree) {
    const int needed = std::max(TextWidth(tree.title), tree.frameWidth + Needed(tree.block, 0));
    return std::clamp(needed, int(SuggestedWidthLimits::Least), int(SuggestedWidthLimits::Most));
}

}  // namespace kp
