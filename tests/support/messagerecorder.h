#pragma once

#include <QObject>
#include <QStringList>

#include "platform/messages.h"

namespace kp::test {

/// A receiver that writes down the messages it gets as "number:wParam" (number in hex).
class MessageRecorder : public QObject, public MessageReceiver {
public:
    QStringList log;
    void WndProc(Message& m) override {
        log << QStringLiteral("%1:%2").arg(m.msg, 0, 16).arg(m.wParam);
    }
    QObject* ReceiverObject() override { return this; }
    int Count(quint16 msg, quint16 wParam) const {
        return int(log.count(QStringLiteral("%1:%2").arg(msg, 0, 16).arg(wParam)));
    }
    int Count(quint16 msg, NotifyDoc code) const { return Count(msg, quint16(code)); }
};

}  // namespace kp::test
