#include "elements/classregistry.h"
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
}

}  // namespace kp
