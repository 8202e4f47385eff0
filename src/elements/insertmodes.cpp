#include "elements/insertmodes.h"

#include <array>

#include "platform/messages.h"

namespace kp {

namespace {

struct ModeEntry {
    int mode;
    int kind;
    const char* className;
};

constexpr std::array<ModeEntry, 7> kModes{{
    {InsertMode::Sequence, ElementKind::Statement, "OT_STGRSEQ"},
    {InsertMode::Subroutine, ElementKind::Subroutine, "OT_STGRSUB"},
    {InsertMode::IfBranch, ElementKind::IfBranch, "OT_STGRIF"},
    {InsertMode::MultiWayBranch, ElementKind::MultiWayBranch, "OT_STGRCASE"},
    {InsertMode::WhileLoop, ElementKind::WhileLoop, "OT_STGRWHILE"},
    {InsertMode::RepeatLoop, ElementKind::RepeatLoop, "OT_STGRREPEAT"},
    {InsertMode::CaseBranch, ElementKind::CaseBranch, "OT_STGRTAG"},
}};

int gMode = InsertMode::None;

}  // namespace

int CurrentInsertMode() {
    return gMode;
}

void StoreInsertMode(int mode) {
    gMode = mode;
}

bool IsInsertMode(int mode) {
    return mode >= InsertMode::Paste && mode <= InsertMode::CaseBranch;
}

int ModeForKind(int kind) {
    for (const ModeEntry& e : kModes)
        if (e.kind == kind) return e.mode;
    return InsertMode::None;
}

int KindForMode(int mode) {
    for (const ModeEntry& e : kModes)
        if (e.mode == mode) return e.kind;
    return ElementKind::None;
}

QByteArray ClassForMode(int mode) {
    for (const ModeEntry& e : kModes)
        if (e.mode == mode) return QByteArray(e.className);
    return QByteArray();
}

}  // namespace kp
