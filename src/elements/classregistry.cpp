#include "elements/classregistry.h"

#include <QList>
#include <utility>

namespace kp {

namespace {

struct Entry {
    QByteArray name;
    ElementFactory factory;
};

QList<Entry>& Registry() {
    static QList<Entry> entries;
    return entries;
}

const Entry* Find(QByteArrayView name) {
    for (const Entry& e : Registry())
        if (name.compare(e.name, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

}  // namespace

void RegisterElementClass(const QByteArray& name, ElementFactory factory) {
    for (Entry& e : Registry()) {
        if (QByteArrayView(name).compare(e.name, Qt::CaseInsensitive) == 0) {
            e.factory = std::move(factory);
            return;
        }
    }
    Registry().append(Entry{name, std::move(factory)});
}

bool IsElementClassRegistered(QByteArrayView name) { return Find(name) != nullptr; }

OT_STGRELEM* CreateElementByName(QByteArrayView name, ControlItem* owner, int left, int top,
                                 int width, int height) {
    const Entry* e = Find(name);
    return e ? e->factory(owner, left, top, width, height) : nullptr;
}

}  // namespace kp
