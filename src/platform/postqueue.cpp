#include "platform/postqueue.h"

#include <QCoreApplication>
#include <QEvent>

namespace kp {

namespace {

const QEvent::Type kPostedCall = static_cast<QEvent::Type>(QEvent::registerEventType());
int gPending = 0;   // posted calls not yet run or dropped
int gSettling = 0;  // those of them that wait for the others (PostWhenSettled)

class PostedCall final : public QEvent {
public:
    PostedCall(QObject* target, std::function<void(QObject*)> deliver, bool settling = false)
        : QEvent(kPostedCall), target_(target), deliver_(std::move(deliver)), settling_(settling) {
        ++gPending;
        if (settling_) ++gSettling;
    }
    ~PostedCall() override {
        --gPending;
        if (settling_) --gSettling;
    }
    void Run() {
        if (QObject* t = target_.data()) deliver_(t);
    }

private:
    QPointer<QObject> target_;
    std::function<void(QObject*)> deliver_;
    bool settling_;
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

namespace {

void PostSettling(QObject* target, std::function<void(QObject*)> deliver, int round) {
    auto call = [deliver = std::move(deliver), round](QObject* t) mutable {
        // A call that runs a modal loop stays pending meanwhile; after many rounds the waiting
        // call goes ahead instead of spinning.
        const bool othersPending = gPending - gSettling > 0;
        if (othersPending && round < 1000)
            PostSettling(t, std::move(deliver), round + 1);
        else
            deliver(t);
    };
    QCoreApplication::postEvent(Queue(), new PostedCall(target, std::move(call), true));
}

}  // namespace

void PostWhenSettled(QObject* target, std::function<void(QObject*)> deliver) {
    PostSettling(target, std::move(deliver), 0);
}

void FlushPostQueue() {
    // Calls posted while the queue runs are run too, until nothing is left.
    for (int rounds = 0; gPending > 0 && rounds < 100000; ++rounds)
        QCoreApplication::sendPostedEvents(Queue(), kPostedCall);
}

}  // namespace kp
