#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/diagramtree.h"

namespace kp::lang {

/// Where an element stands in a diagram: one step per level from the top block down. A step
/// names one of the parent's lists and the place in it, both from 0. The lists of a node:
/// a loop's and a case branch's body (0); a two-way branch's "J" column (0) and "N" column
/// (1); a multi-way branch's case branches (0). The top block is list 0 of the diagram.
/// A path without steps is the diagram's title.
struct ElementPath {
    struct Step {
        int list = 0;
        int index = 0;
        friend bool operator==(const Step&, const Step&) = default;
    };
    std::vector<Step> steps;

    bool IsTitle() const { return steps.empty(); }
    ElementPath Child(int list, int index) const {
        ElementPath p = *this;
        p.steps.push_back({list, index});
        return p;
    }
    friend bool operator==(const ElementPath&, const ElementPath&) = default;

    /// The lists of a node in the order the steps count them.
    static std::vector<const NodeList*> ListsOf(const DiagramNode& node);
    /// The node the path leads to; null for the title or a path the tree does not have.
    const DiagramNode* Resolve(const DiagramTree& tree) const;
    /// The path in words, as the messages show it: "Schleife 2 › Anweisung 1",
    /// "Verzweigung 1 › Nein-Zweig › Anweisung 2", "Titel".
    QString Text(const DiagramTree& tree) const;
};

/// The German name of an element kind, as the screen reader says it.
QString ElementKindName(NodeKind kind);

}  // namespace kp::lang
