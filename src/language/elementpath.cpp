/*
 * Walks a diagram tree along a path of list and index steps, either to find the node at its end or
 * to put the way there into German words. Both walks start at the top block and ask ListsOf which
 * child lists a node offers, so a step's list number means the position in what ListsOf returns.
 * Each step is checked against the tree before it is followed: a path that does not fit gives null
 * from Resolve and a text cut off at the bad step from Text.
 */
#include "language/elementpath.h"

namespace kp::lang {

// The result points into the node itself, so it must not outlive the node.
std::vector<const NodeList*> ElementPath::ListsOf(const DiagramNode& node) {
    switch (node.kind) {
        case NodeKind::WhileLoop:
        case NodeKind::RepeatLoop:
        case NodeKind::CaseBranch:
            return {&node.body};
        case NodeKind::TwoWayBranch:
            return {&node.yes, &node.no};
        case NodeKind::MultiWayBranch:
            return {&node.branches};
        default:
            return {};
    }
}

const DiagramNode* ElementPath::Resolve(const DiagramTree& tree) const {
    const NodeList* list = &tree.block;
    const DiagramNode* node = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            // From the second step on, the node reached so far is the parent whose lists are
            // counted.
            const auto lists = ListsOf(*node);
            if (steps[i].list < 0 || steps[i].list >= int(lists.size())) return nullptr;
            list = lists[size_t(steps[i].list)];
        } else if (steps[i].list != 0) {
            return nullptr;
        }
        if (steps[i].index < 0 || steps[i].index >= int(list->size())) return nullptr;
        node = (*list)[size_t(steps[i].index)].get();
    }
    return node;
}

QString ElementKindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Statement:
            return QStringLiteral("Anweisung");
        case NodeKind::Subroutine:
            return QStringLiteral("Unterprogramm");
        case NodeKind::TwoWayBranch:
            return QStringLiteral("Verzweigung");
        case NodeKind::MultiWayBranch:
            return QStringLiteral("Mehrfachverzweigung");
        case NodeKind::CaseBranch:
            return QStringLiteral("Fall");
        case NodeKind::RepeatLoop:
            return QStringLiteral("Schleife mit Endabfrage");
        case NodeKind::WhileLoop:
            return QStringLiteral("Schleife");
    }
    return QString();
}

QString ElementPath::Text(const DiagramTree& tree) const {
    if (IsTitle()) return QStringLiteral("Titel");
    QStringList parts;
    const DiagramNode* parent = nullptr;
    const NodeList* list = &tree.block;
    for (const Step& step : steps) {
        if (parent) {
            const auto lists = ListsOf(*parent);
            if (step.list < 0 || step.list >= int(lists.size())) break;
            if (parent->kind == NodeKind::TwoWayBranch)
                parts << (step.list == 0 ? QStringLiteral("Ja-Zweig")
                                         : QStringLiteral("Nein-Zweig"));
            list = lists[size_t(step.list)];
        }
        if (step.index < 0 || step.index >= int(list->size())) break;
        const DiagramNode* node = (*list)[size_t(step.index)].get();
        // Places count from 0 in a step but from 1 in the text, so index 1 in a loop body reads as
        // "Anweisung 2".
        parts << ElementKindName(node->kind) + QLatin1Char(' ') + QString::number(step.index + 1);
        parent = node;
    }
    return parts.join(QStringLiteral(" › "));
}

}  // namespace kp::lang
