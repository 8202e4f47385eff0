/*
 * Delivers messages to receivers, either at once, returning the handler's result, or through the
 * event queue, where the result is lost.
 */
#include "platform/messages.h"

#include "platform/postqueue.h"

namespace kp {

namespace {
// Reads as null once the window is destroyed, so MainWindowReceiver then returns null.
QPointer<QObject> gMainWindow;
}

QPoint Message::Point() const {
    // Any other payload type reads as (0, 0), indistinguishable from a real origin.
    if (const QPoint* p = std::get_if<QPoint>(&lParam)) return *p;
    return QPoint();
}

qint32 Message::Int() const {
    if (const qint32* v = std::get_if<qint32>(&lParam)) return *v;
    return 0;
}

QObject* Message::Object() const {
    if (const ObjectRef* r = std::get_if<ObjectRef>(&lParam)) return r->data();
    return nullptr;
}

qint32 Perform(MessageReceiver* to, Message& m) {
    // Without a receiver the result stays as passed in, 0 from the overload below.
    if (to) to->WndProc(m);
    return m.result;
}

qint32 Perform(MessageReceiver* to, quint16 msg, quint16 wParam, LParam lParam) {
    Message m{msg, wParam, std::move(lParam), 0};
    return Perform(to, m);
}

qint32 Send(MessageReceiver* to, quint16 msg, quint16 wParam, LParam lParam) {
    return Perform(to, msg, wParam, std::move(lParam));
}

void Post(MessageReceiver* to, quint16 msg, quint16 wParam, LParam lParam) {
    if (!to) return;
    Message m{msg, wParam, std::move(lParam), 0};
    // Mutable because WndProc takes its message by non-const reference.
    PostToQueue(to->ReceiverObject(), [m](QObject* target) mutable {
        if (MessageReceiver* r = AsReceiver(target)) r->WndProc(m);
    });
}

MessageReceiver* MainWindowReceiver() {
    return AsReceiver(gMainWindow.data());
}

void SetMainWindowReceiver(MessageReceiver* receiver) {
    gMainWindow = receiver ? receiver->ReceiverObject() : nullptr;
}

MessageReceiver* AsReceiver(QObject* object) {
    // A cross-cast between unrelated bases, hence dynamic_cast; null stays null.
    return dynamic_cast<MessageReceiver*>(object);
}

}  // namespace kp
