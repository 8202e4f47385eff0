#include "elements/elementclipboard.h"

namespace kp {

namespace {
ElementClipboard* gClipboard = nullptr;
}

ElementClipboard* TheClipboard() {
    return gClipboard;
}
void SetTheClipboard(ElementClipboard* clipboard) {
    gClipboard = clipboard;
}

}  // namespace kp
