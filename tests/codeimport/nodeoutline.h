#pragma once

#include <QRegularExpression>
#include <QStringList>

#include "core/diagramtree.h"

namespace kp::test {

/// A diagram as lines of text, one per node, indented by its depth: the kind's letter and the
/// text (line ends shown as "|"). S statement, U subroutine, I two-way branch (its columns as
/// "J" and "N"), C multi-way branch, B case branch, W while loop, R repeat loop.
inline void OutlineInto(const NodeList& nodes, int depth, QStringList& out) {
    for (const auto& n : nodes) {
        const QString indent(depth * 2, u' ');
        QString text = n->Text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        const char* letter = "?";
        switch (n->kind) {
            case NodeKind::Statement:
                letter = "S";
                break;
            case NodeKind::Subroutine:
                letter = "U";
                break;
            case NodeKind::TwoWayBranch:
                letter = "I";
                break;
            case NodeKind::MultiWayBranch:
                letter = "C";
                break;
            case NodeKind::CaseBranch:
                letter = "B";
                break;
            case NodeKind::RepeatLoop:
                letter = "R";
                break;
            case NodeKind::WhileLoop:
                letter = "W";
                break;
        }
        out << indent + QLatin1StringView(letter) + u' ' + text;
        if (n->kind == NodeKind::TwoWayBranch) {
            out << indent + QStringLiteral("  J");
            OutlineInto(n->yes, depth + 2, out);
            out << indent + QStringLiteral("  N");
            OutlineInto(n->no, depth + 2, out);
        } else {
            OutlineInto(n->body, depth + 1, out);
            OutlineInto(n->branches, depth + 1, out);
        }
    }
}

inline QString Outline(const NodeList& nodes) {
    QStringList out;
    OutlineInto(nodes, 0, out);
    return out.join(u'\n');
}

/// Only the kinds and the nesting: the outline without texts.
inline QString Shape(const NodeList& nodes) {
    QStringList out;
    OutlineInto(nodes, 0, out);
    for (QString& l : out) {
        const qsizetype at = l.indexOf(QRegularExpression(QStringLiteral("[A-Z]")));
        l = l.left(at + 1);
    }
    return out.join(u'\n');
}

}  // namespace kp::test
