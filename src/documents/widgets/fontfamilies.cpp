/*
 * Prepares font family names for a choice list, and lets a combo box show a family it did not
 * offer.
 */
#include "documents/widgets/fontfamilies.h"

#include <QComboBox>
#include <QRegularExpression>

namespace kp {

QStringList OfferedFontFamilies(const QStringList& families) {
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList out;
    for (QString f : families) {
        f.remove(foundry);
        if (f.isEmpty()) continue;
        if (!out.contains(f, Qt::CaseInsensitive)) out << f;
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}

void ShowFontFamily(QComboBox* list, const QString& family) {
    if (!family.isEmpty() && list->findText(family, Qt::MatchFixedString) < 0) {
        int at = 0;
        // The list must already be sorted without regard to case: "Arial" then stops before
        // "Courier", the first entry that does not precede it.
        while (at < list->count() &&
               QString::compare(list->itemText(at), family, Qt::CaseInsensitive) < 0)
            ++at;
        list->insertItem(at, family);
    }
    list->setCurrentText(family);
}

}  // namespace kp
