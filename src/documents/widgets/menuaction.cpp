/*
 * Builds menu items and control hints, with key names in German. An item holds its shortcut twice:
 * as the key sequence Qt reacts to, and as text behind a tab in its caption, which the menu shows.
 * SetItemShortcut writes both, so a shortcut changed past it leaves the shown name behind. A hint
 * is likewise one string, which a bar divides into a short and a long part.
 */
#include "documents/widgets/menuaction.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace kp {

namespace {

QString GermanKeyName(int key) {
    // Qt numbers the function keys consecutively: Key_F4 is Key_F1 + 3 and gives "F4".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
        case Qt::Key_Delete:
            return QStringLiteral("Entf");
        case Qt::Key_Insert:
            return QStringLiteral("Einfg");
        case Qt::Key_Home:
            return QStringLiteral("Pos1");
        case Qt::Key_End:
            return QStringLiteral("Ende");
        case Qt::Key_PageUp:
            return QStringLiteral("Bild auf");
        case Qt::Key_PageDown:
            return QStringLiteral("Bild ab");
        case Qt::Key_Escape:
            return QStringLiteral("Esc");
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("Eingabe");
        case Qt::Key_Backspace:
            return QStringLiteral("Rück");
        case Qt::Key_Tab:
            return QStringLiteral("Tab");
        case Qt::Key_Space:
            return QStringLiteral("Leer");
        case Qt::Key_Left:
            return QStringLiteral("Links");
        case Qt::Key_Right:
            return QStringLiteral("Rechts");
        case Qt::Key_Up:
            return QStringLiteral("Nach oben");
        case Qt::Key_Down:
            return QStringLiteral("Nach unten");
        default:
            // Letters, digits and the remaining keys take Qt's portable name, which does not
            // depend on the system's language.
            return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

}  // namespace

QString GermanKeyText(const QKeySequence& keys) {
    if (keys.isEmpty()) return QString();
    // Only the first key combination of a sequence is named; further ones would not show.
    const QKeyCombination combination = keys[0];
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QString text;
    if (mods & Qt::ShiftModifier) text += QStringLiteral("Umsch+");
    if (mods & Qt::ControlModifier) text += QStringLiteral("Strg+");
    if (mods & Qt::AltModifier) text += QStringLiteral("Alt+");
    return text + GermanKeyName(int(combination.key()));
}

QString ShortHint(const QString& hint) {
    return hint.section(QLatin1Char('|'), 0, 0);
}

QString LongHint(const QString& hint) {
    // Only the first bar divides: "a|b|c" has the short part "a" and the long part "b|c".
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* control, const QString& hint) {
    control->setToolTip(ShortHint(hint));
    control->setStatusTip(LongHint(hint));
    // A screen reader names a button with a picture by the hint shown at it.
    control->setAccessibleName(ShortHint(hint));
}

QAction* MakeMenuItem(QObject* owner, const QString& caption, const QKeySequence& shortcut,
                      const QString& hint) {
    auto* item = new QAction(caption, owner);
    // The menu shows what stands behind a tab instead of Qt's own (English) key names.
    SetItemShortcut(item, shortcut);
    if (!hint.isEmpty()) item->setStatusTip(LongHint(hint));
    return item;
}

QAction* AddMenuItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                     const QString& hint) {
    // The menu is the owner, so the item is deleted with it; addAction alone would not pass on
    // ownership.
    QAction* item = MakeMenuItem(menu, caption, shortcut, hint);
    menu->addAction(item);
    return item;
}

void SetItemShortcut(QAction* item, const QKeySequence& shortcut) {
    // Taken without the old key name; otherwise a second call would append another one behind the
    // first.
    const QString caption = ItemCaption(item);
    item->setShortcut(shortcut);
    item->setText(shortcut.isEmpty() ? caption
                                     : caption + QLatin1Char('\t') + GermanKeyText(shortcut));
}

void AddDesktopShortcut(QAction* item, const QKeySequence& shortcut) {
    if (item->shortcut().isEmpty()) {
        SetItemShortcut(item, shortcut);
        return;
    }
    // The item's own key stays first in the list and so remains its primary one. A later
    // SetItemShortcut replaces the whole list, so the desktop's key has to be added after it.
    QList<QKeySequence> keys = item->shortcuts();
    if (!keys.contains(shortcut)) keys.append(shortcut);
    item->setShortcuts(keys);
}

QString ItemCaption(const QAction* item) {
    // The mnemonic's ampersand stays: "&Kopieren", a tab and "Strg+C" give "&Kopieren".
    return item->text().section(QLatin1Char('\t'), 0, 0);
}

QString ItemShortcutText(const QAction* item) {
    return item->text().section(QLatin1Char('\t'), 1);
}

}  // namespace kp
