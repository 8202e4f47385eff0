#include "elements/classregistry.h"
#include "elements/loops.h"
#include "elements/statements.h"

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
}

}  // namespace kp
