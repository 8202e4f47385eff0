/*
 * Holds the one clipboard pointer and the optional answer of a drag; while the drag's answer is
 * set it wins over the clipboard, even when it is false.
 */
#include "elements/elementclipboard.h"

namespace kp {

namespace {
ElementClipboard* gClipboard = nullptr;
std::optional<bool> gDraggedPending;
}  // namespace

bool PendingIsBranch() {
    if (gDraggedPending) return *gDraggedPending;
    return gClipboard && gClipboard->FirstIsBranch();
}

void SetDraggedPending(std::optional<bool> isBranch) {
    gDraggedPending = isBranch;
}

ElementClipboard* TheClipboard() {
    return gClipboard;
}
void SetTheClipboard(ElementClipboard* clipboard) {
    gClipboard = clipboard;
}

}  // namespace kp
