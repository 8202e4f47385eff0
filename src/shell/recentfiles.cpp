#include "shell/recentfiles.h"

#include <QAction>
#include <QMenu>

#include "shell/profilefile.h"

namespace kp {

namespace {

/// The letters A to Z count as their small ones; every other character only as itself,
/// as the file names were compared where they come from.
bool SameFileName(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a.at(i)) != fold(b.at(i))) return false;
    return true;
}

QString KeyFor(int index) {
    return QStringLiteral("History%1").arg(index);
}

}  // namespace

THistoryList::THistoryList(QObject* parent) : QObject(parent) {}

THistoryList::~THistoryList() {
    RemoveItems();
}

void THistoryList::Load(const ProfileFile& file, const QString& section) {
    entries_.clear();
    for (int i = 0; i < maximum_; ++i) {
        const QString name = file.ReadString(section, KeyFor(i), QString());
        if (!name.isEmpty()) entries_.append(name);
    }
    if (menu_) {
        RemoveItems();
        Rebuild();
    }
}

bool THistoryList::Save(ProfileFile& file, const QString& section) const {
    if (!file.EraseSection(section)) return false;
    for (int i = 0; i < Count(); ++i)
        if (!file.WriteString(section, KeyFor(i), entries_.at(i))) return false;
    return true;
}

void THistoryList::Attach(QMenu* menu) {
    RemoveItems();
    menu_ = menu;
    baseCount_ = menu ? int(menu->actions().size()) : 0;
    Rebuild();
}

QMenu* THistoryList::Menu() const {
    return menu_;
}

void THistoryList::AddFile(const QString& name) {
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (SameFileName(entries_.at(i), name)) {
            entries_.removeAt(i);
            break;
        }
    entries_.prepend(name);
    if (entries_.size() > maximum_) entries_.removeLast();
    RemoveItems();
    Rebuild();
}

void THistoryList::Clear() {
    entries_.clear();
    RemoveItems();
    Rebuild();
}

void THistoryList::RemoveItems() {
    // Only the list's own items go: a menu that is gone has taken them out already. The
    // chosen item may be the one whose signal is running (its file opens and the list moves
    // to the new window's menu), so the items are freed afterwards.
    for (const QPointer<QAction>& item : std::as_const(items_)) {
        if (!item) continue;
        if (menu_) menu_->removeAction(item);
        item->deleteLater();
    }
    items_.clear();
}

void THistoryList::Rebuild() {
    if (!menu_) return;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    menu_->addAction(separator);
    items_.append(separator);
    for (int i = 0; i < Count(); ++i) {
        // An "&" of the name is shown, not taken as the item's key.
        QString name = entries_.at(i);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), this);
        connect(item, &QAction::triggered, this, [this, item] { ItemClick(item); });
        menu_->addAction(item);
        items_.append(item);
    }
}

void THistoryList::ItemClick(QAction* item) {
    if (!OnOpen || !item) return;
    const QString caption = item->text();
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    if (blank < 1) return;
    bool ok = false;
    const int n = caption.mid(1, blank - 1).toInt(&ok);
    // An item can outlive the entry it showed only for an instant, but then it opens nothing.
    if (!ok || n <= 0 || n > Count()) return;
    // A copy: opening the file may change the list.
    const QString name = entries_.at(n - 1);
    OnOpen(menu_, name);
}

}  // namespace kp
