#include "core/elementkinds.h"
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
    const std::pair<NodeKind, ElementFactory> classes[]{
        {NodeKind::Statement, FactoryOf<OT_STGRSEQ>()},
        {NodeKind::Subroutine, FactoryOf<OT_STGRSUB>()},
        {NodeKind::WhileLoop, FactoryOf<OT_STGRWHILE>()},
        {NodeKind::RepeatLoop, FactoryOf<OT_STGRREPEAT>()},
        {NodeKind::TwoWayBranch, FactoryOf<OT_STGRIF>()},
        {NodeKind::MultiWayBranch, FactoryOf<OT_STGRCASE>()},
        {NodeKind::CaseBranch, FactoryOf<OT_STGRTAG>()},
    };
    // Case branches travel only inside a multi-way branch's list or through the clipboard,
    // which creates the pending one by its name: a block list never names them.
    for (const auto& [kind, factory] : classes)
        RegisterElementClass(KindInfo(kind).ClassName(), factory, KindInfo(kind).standsInBlocks);
}

}  // namespace kp
