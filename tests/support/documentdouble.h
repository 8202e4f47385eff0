#pragma once

#include <QObject>

#include "elements/diagramroot.h"
#include "platform/messages.h"

namespace kp::test {

/// Stands in for the document window above a diagram's host panel: a notice of a change
/// clears the selection, as marking the document modified does, and then gives the keyboard
/// its element back. Counts the notices.
class DocumentDouble : public QObject, public MessageReceiver {
public:
    explicit DocumentDouble(OT_STGRBASE* root) : root_(root) {}
    int changes = 0;
    void WndProc(Message& m) override {
        if (m.msg != SGM_NOTIFYDOC || m.wParam != 1) return;
        ++changes;
        root_->DeselectAll();
        root_->LayoutRoot();
        root_->RestoreKeyboardSelection();
    }
    QObject* ReceiverObject() override { return this; }

private:
    OT_STGRBASE* root_;
};

}  // namespace kp::test
