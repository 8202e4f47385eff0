/*
 * Drops the accessibility interfaces of a menu's items that name another parent or none, then
 * reports the menu's children as reordered.
 */
#include "documents/widgets/menuaccessibility.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>

namespace kp {

void ClaimMenuItemsForAssistiveTechnology(QMenu* menu) {
    if (!menu) return;
    bool changed = false;
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        if (item->menu()) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
        if (!iface) continue;
        QAccessibleInterface* parent = iface->parent();
        if (parent && parent->object() == menu) continue;
        // Deleting by id also clears Qt's cache entry; otherwise the next query would return the
        // old interface.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        changed = true;
    }
    if (changed && QAccessible::isActive()) {
        QAccessibleEvent event(menu, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace kp
