/*
 * Keeps one table of element classes, which RegisterElementClass fills and which the queries and
 * CreateElementByName search linearly without regard to letter case.
 */
#include "elements/classregistry.h"

#include <QList>
#include <utility>

namespace kp {

namespace {

struct Entry {
    QByteArray name;
    ElementFactory factory;
    bool standsInBlocks;
};

// The list is built at the first call, so a registration during static initialisation finds it
// ready.
QList<Entry>& Registry() {
    static QList<Entry> entries;
    return entries;
}

// The result points into the list: a later registration may move the entries, so it must not be
// kept across one.
const Entry* Find(QByteArrayView name) {
    for (const Entry& e : Registry())
        if (name.compare(e.name, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

}  // namespace

void RegisterElementClass(const QByteArray& name, ElementFactory factory, bool standsInBlocks) {
    // A known name, in whatever letter case, keeps its entry and spelling and takes the new
    // factory and flag.
    for (Entry& e : Registry()) {
        if (QByteArrayView(name).compare(e.name, Qt::CaseInsensitive) == 0) {
            e.factory = std::move(factory);
            e.standsInBlocks = standsInBlocks;
            return;
        }
    }
    Registry().append(Entry{name, std::move(factory), standsInBlocks});
}

bool IsElementClassRegistered(QByteArrayView name) {
    return Find(name) != nullptr;
}

bool StandsInBlocks(QByteArrayView name) {
    const Entry* e = Find(name);
    return e && e->standsInBlocks;
}

OT_STGRELEM* CreateElementByName(QByteArrayView name, ControlItem* owner, int left, int top,
                                 int width, int height) {
    const Entry* e = Find(name);
    return e ? e->factory(owner, left, top, width, height) : nullptr;
}

}  // namespace kp
