/*
 * Posts calls for QObject targets, runs them with FlushPostQueue() and records in captured locals
 * what ran and in which order. Plain posts keep their order across targets, while
 * PostWhenSettled() calls wait for earlier posts and for what those post in turn. The lambdas
 * capture by reference, so the locals must live until the flush.
 */
#include <QObject>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/postqueue.h"

using namespace kp;

class TestPostQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function, so calls left over do not run during the next
    // one.
    void cleanup() { FlushPostQueue(); }

    void postedCallsRunInPostingOrder() {
        QObject a, b;
        QStringList order;
        PostToQueue(&a, [&](QObject*) { order << QStringLiteral("a1"); });
        PostToQueue(&b, [&](QObject*) { order << QStringLiteral("b"); });
        PostToQueue(&a, [&](QObject*) { order << QStringLiteral("a2"); });
        QVERIFY(order.isEmpty());
        FlushPostQueue();
        QCOMPARE(order,
                 QStringList({QStringLiteral("a1"), QStringLiteral("b"), QStringLiteral("a2")}));
    }

    void aSettledCallWaitsForEveryHopOfWhatWasPostedBefore() {
        // A chain that posts itself on five times, started before the waiting call: the
        // waiting call runs after its last hop, not after its first.
        QObject target;
        QStringList order;
        // Captures itself by reference, since each hop posts the next.
        std::function<void(int)> hop = [&](int left) {
            order << QStringLiteral("hop %1").arg(left);
            if (left > 0) PostToQueue(&target, [&hop, left](QObject*) { hop(left - 1); });
        };
        PostToQueue(&target, [&](QObject*) { hop(5); });
        PostWhenSettled(&target, [&](QObject*) { order << QStringLiteral("settled"); });
        FlushPostQueue();
        // Six hops, from 5 down to 0, and the settled call.
        QCOMPARE(order.size(), 7);
        QCOMPARE(order.last(), QStringLiteral("settled"));
    }

    void waitingCallsDoNotHoldEachOtherUp() {
        QObject one, two;
        int ran = 0;
        PostWhenSettled(&one, [&](QObject*) { ++ran; });
        PostWhenSettled(&two, [&](QObject*) { ++ran; });
        FlushPostQueue();
        QCOMPARE(ran, 2);
    }

    void aWaitingCallForAGoneTargetIsDropped() {
        auto target = std::make_unique<QObject>();
        bool ran = false;
        PostWhenSettled(target.get(), [&](QObject*) { ran = true; });
        // The target dies between posting and flushing.
        target.reset();
        FlushPostQueue();
        QVERIFY(!ran);
    }
};

QTEST_MAIN(TestPostQueue)
#include "tst_postqueue.moc"
