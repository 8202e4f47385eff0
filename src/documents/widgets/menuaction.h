#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace kp {

/// The shortcut as a German menu shows it: modifiers in the order Umsch, Strg, Alt, then the
/// key ("Strg+F4", "Entf", "Umsch+Strg+X").
QString GermanKeyText(const QKeySequence& keys);

/// The part of a hint shown at the control (before "|"), and the part shown in the status
/// line (behind the first "|", or the whole hint when it has none).
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

/// Puts a hint on a control: the short part as its tool tip and its accessible name, the long
/// part as its status tip.
void SetHint(QWidget* control, const QString& hint);

/// A menu item appended to `menu`: `caption` with its mnemonic, the shortcut shown by its
/// German name and working as long as the menu is reachable, the hint for the status line.
QAction* AddMenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {},
                     const QString& hint = {});
/// The same item in no menu yet, owned by `owner`: for an item that several menus show.
QAction* MakeMenuItem(QObject* owner, const QString& caption, const QKeySequence& shortcut = {},
                      const QString& hint = {});
/// Gives an item another shortcut; the name shown follows.
void SetItemShortcut(QAction* item, const QKeySequence& shortcut);
/// Lets the desktop's usual key for the item work besides its own; the menu shows it only
/// when the item has no key of its own.
void AddDesktopShortcut(QAction* item, const QKeySequence& shortcut);

/// The caption of a menu item without the shortcut shown behind it.
QString ItemCaption(const QAction* item);
/// The shortcut name shown behind the caption (empty when none).
QString ItemShortcutText(const QAction* item);

}  // namespace kp
