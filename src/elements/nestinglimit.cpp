#include "elements/nestinglimit.h"

#include <algorithm>

#include "core/valuereader.h"
#include "elements/block.h"
#include "elements/element.h"
#include "platform/messages.h"

namespace kp::NestingLimit {

int MaxLevels() {
    return ValueReader::MaxNesting;
}

int LevelOf(const OT_STGROBJ* container) {
    int level = 0;
    for (const OT_STGROBJ* e = container; e; e = e->ParentElement())
        if (qobject_cast<const OT_STGRGRP*>(e)) ++level;
    return level;
}

namespace {

struct Step {
    const OT_STGROBJ* e;
    int level;
};

/// The deepest level of blocks below `element`, walked without recursion (a diagram at the
/// limit is a thousand levels deep) with `todo` as the walk's list, straight down the items:
/// a paste checks thousands of elements.
int Deepest(const OT_STGROBJ* element, QList<Step>& todo) {
    todo.clear();
    todo.append({element, 0});
    int deepest = 0;
    while (!todo.isEmpty()) {
        const Step step = todo.takeLast();
        const QList<QGraphicsItem*> children = step.e->childItems();
        for (QGraphicsItem* i : children) {
            const auto* c = qobject_cast<const OT_STGROBJ*>(ControlItem::Of(i));
            if (!c) continue;
            const int level = step.level + (qobject_cast<const OT_STGRGRP*>(c) ? 1 : 0);
            deepest = std::max(deepest, level);
            todo.append({c, level});
        }
    }
    return deepest;
}

}  // namespace

int LevelsInside(const OT_STGROBJ* element) {
    QList<Step> todo;
    return Deepest(element, todo);
}

bool Fits(const OT_STGROBJ* container, const QList<OT_STGRELEM*>& elements) {
    const int level = LevelOf(container);
    QList<Step> todo;
    for (const OT_STGRELEM* e : elements)
        if (e && level + Deepest(e, todo) > MaxLevels()) return false;
    return true;
}

void Refused(OT_STGROBJ* container) {
    if (container) Perform(container, SGM_NOTIFYDOC, NotifyDoc::TooDeep);
}

QString TooDeepText() {
    return QStringLiteral("Tiefer als %1 Ebenen kann nicht geschachtelt werden!").arg(MaxLevels());
}

}  // namespace kp::NestingLimit
