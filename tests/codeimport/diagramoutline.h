#pragma once

#include <QString>
#include <QStringList>

#include "core/diagramtree.h"

namespace kp::test {

/// A diagram as indented lines, one per element: the kind's letter and the text
/// (A statement, U subroutine, W while loop, R repeat loop, I two-way branch with J/N columns,
/// M multi-way branch with C case branches).
inline void OutlineInto(const NodeList& list, int depth, QStringList& out) {
    const QString indent(depth * 2, u' ');
    for (const auto& n : list) {
        const QString text = n->Text().replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        switch (n->kind) {
            case NodeKind::Statement:
                out << indent + QStringLiteral("A ") + text;
                break;
            case NodeKind::Subroutine:
                out << indent + QStringLiteral("U ") + text;
                break;
            case NodeKind::WhileLoop:
                out << indent + QStringLiteral("W ") + text;
                OutlineInto(n->body, depth + 1, out);
                break;
            case NodeKind::RepeatLoop:
                out << indent + QStringLiteral("R ") + text;
                OutlineInto(n->body, depth + 1, out);
                break;
            case NodeKind::TwoWayBranch:
                out << indent + QStringLiteral("I ") + text;
                out << indent + QStringLiteral("J");
                OutlineInto(n->yes, depth + 1, out);
                out << indent + QStringLiteral("N");
                OutlineInto(n->no, depth + 1, out);
                break;
            case NodeKind::MultiWayBranch:
                out << indent + QStringLiteral("M ") + text;
                for (const auto& b : n->branches) {
                    out << indent + QStringLiteral("C ") + b->Text();
                    OutlineInto(b->body, depth + 1, out);
                }
                break;
            case NodeKind::CaseBranch:
                out << indent + QStringLiteral("C ") + text;
                break;
        }
    }
}

inline QString Outline(const DiagramTree& tree) {
    QStringList out{QStringLiteral("# ") + tree.Title()};
    OutlineInto(tree.block, 0, out);
    return out.join(u'\n');
}

}  // namespace kp::test
