/*
 * Holds the current insert mode and translates between modes, kinds and class names through the
 * element kind table.
 */
#include "elements/insertmodes.h"

#include "core/elementkinds.h"
#include "platform/messages.h"

namespace kp {

namespace {

int gMode = InsertMode::None;

}  // namespace

int CurrentInsertMode() {
    return gMode;
}

void StoreInsertMode(int mode) {
    gMode = mode;
}

// Works as a range test because the modes have no gaps: 100 and 107 pass, 0 and 108 do not.
bool IsInsertMode(int mode) {
    return mode >= InsertMode::Paste && mode <= InsertMode::CaseBranch;
}

int ModeForKind(int kind) {
    const ElementKindInfo* k = KindOfNumber(kind);
    return k ? k->insertMode : InsertMode::None;
}

int KindForMode(int mode) {
    const ElementKindInfo* k = KindOfInsertMode(mode);
    return k ? int(k->kind) : ElementKind::None;
}

QByteArray ClassForMode(int mode) {
    const ElementKindInfo* k = KindOfInsertMode(mode);
    return k ? k->ClassName() : QByteArray();
}

}  // namespace kp
