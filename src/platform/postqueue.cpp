#include "platform/postqueue.h"

#include <QCoreApplication>
#include <QEvent>

namespace kp {

namespace {

const QEvent::Type kPostedCall = static_cast<QEvent::Type>(QEvent::registerEventType());
int gPending = 0;  // posted calls not yet run or dropped

class PostedCall final : public QEvent {
public:
    PostedCall(QObject* target, std::function<void(QObject*)> deliver)
        : QEvent(kPostedCall), target_(target), deliver_(std::move(deliver)) {
        ++gPending;
    }
    ~PostedCall() override { --gPending; }
    void Run() {
        if (QObject* t = target_.data()) deliver_(t);
    }

private:
    QPointer<QObject> target_;
    std::function<void(QObject*)> deliver_;
};

// One receiver for every posted call keeps them in a single queue, so their order is the
// order of posting whatever their targets are.
class PostQueue final : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kPostedCall) return QObject::event(e);
        static_cast<PostedCall*>(e)->Run();
        return true;
    }
};

PostQueue* Queue() {
    static PostQueue* queue = [] {
        auto* q = new PostQueue;
        q->moveToThread(QCoreApplication::instance()->thread());
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, q, [q] { delete q; });
        return q;
    }();
    return queue;
}

}  // namespace

void PostToQueue(QObject* target, std::function<void(QObject*)> deliver) {
    QCoreApplication::postEvent(Queue(), new PostedCall(target, std::move(deliver)));
}

void FlushPostQueue() {
    // Calls posted while the queue runs are run too, until nothing is left.
    for (int rounds = 0; gPending > 0 && rounds < 100000; ++rounds)
        QCoreApplication::sendPostedEvents(Queue(), kPostedCall);
}

}  // namespace kp
