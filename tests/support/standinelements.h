#pragma once

#include "elements/classregistry.h"
#include "elements/element.h"

// A stand-in for the case branch, the one element kind that the clipboard treats apart (it
// only goes into a multi-way branch). Its meta-object name, kp::test::OT_STGRTAG, carries the
// kind name the clipboard recognises; its file name TESTTAG keeps it apart from the program's
// own class in the registry. Refer to it as test::OT_STGRTAG.
namespace kp::test {

class OT_STGRTAG : public OT_STGRELEM {
    Q_OBJECT
public:
    OT_STGRTAG(ControlItem* owner, int left, int top, int width, int height)
        : OT_STGRELEM(owner, left, top, width, height) {
        ApplyColors(false);
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTTAG"); }
};

inline void RegisterStandIns() {
    RegisterElementClass(QByteArrayLiteral("TESTTAG"),
                         [](ControlItem* owner, int l, int t, int w, int h) -> OT_STGRELEM* {
                             return new OT_STGRTAG(owner, l, t, w, h);
                         });
}

}  // namespace kp::test
