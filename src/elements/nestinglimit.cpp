#include "elements/nestinglimit.h"

#include <algorithm>

#include "elements/block.h"
#include "elements/element.h"
#include "core/valuereader.h"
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

int LevelsInside(const OT_STGROBJ* element) {
    // Walked without recursion: a diagram at the limit is a thousand levels deep.
    struct Step {
        const OT_STGROBJ* e;
        int level;
    };
    QList<Step> todo{{element, 0}};
    int deepest = 0;
    while (!todo.isEmpty()) {
        const Step step = todo.takeLast();
        for (OT_STGROBJ* c : step.e->ChildElements()) {
            const int level = step.level + (qobject_cast<OT_STGRGRP*>(c) ? 1 : 0);
            deepest = std::max(deepest, level);
            todo.append({c, level});
        }
    }
    return deepest;
}

bool Fits(const OT_STGROBJ* container, const QList<OT_STGRELEM*>& elements) {
    const int level = LevelOf(container);
    for (const OT_STGRELEM* e : elements)
        if (e && level + LevelsInside(e) > MaxLevels()) return false;
    return true;
}

void Refused(OT_STGROBJ* container) {
    if (container) Perform(container, SGM_NOTIFYDOC, NotifyDoc::TooDeep);
}

QString TooDeepText() {
    return QStringLiteral("Tiefer als %1 Ebenen kann nicht geschachtelt werden!").arg(MaxLevels());
}

}  // namespace kp::NestingLimit
