#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"

namespace kp {

namespace {

template <typename T>
ElementFactory FactoryOf() {
    return [](ControlItem* owner, int left, int top, int width, int height) -> OT_STGRELEM* {
        return new T(owner, left, top, width, height);
    };
}

}  // namespace

void RegisterStandardElements() {
    RegisterElementClass(QByteArrayLiteral("OT_STGRSEQ"), FactoryOf<OT_STGRSEQ>());
    RegisterElementClass(QByteArrayLiteral("OT_STGRSUB"), FactoryOf<OT_STGRSUB>());
    RegisterElementClass(QByteArrayLiteral("OT_STGRWHILE"), FactoryOf<OT_STGRWHILE>());
    RegisterElementClass(QByteArrayLiteral("OT_STGRREPEAT"), FactoryOf<OT_STGRREPEAT>());
    RegisterElementClass(QByteArrayLiteral("OT_STGRIF"), FactoryOf<OT_STGRIF>());
    RegisterElementClass(QByteArrayLiteral("OT_STGRCASE"), FactoryOf<OT_STGRCASE>());
    // Case branches travel only inside a multi-way branch's list or through the clipboard,
    // which creates the pending one by its name.
    RegisterElementClass(QByteArrayLiteral("OT_STGRTAG"), FactoryOf<OT_STGRTAG>(), false);
}

}  // namespace kp
