#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace kp {

/// Runs `deliver` from the event loop, after the current event and after everything posted
/// before it, in posting order. When `target` is destroyed before that, nothing runs.
void PostToQueue(QObject* target, std::function<void(QObject*)> deliver);

/// Runs `deliver` once everything posted before it, and all that this posts in turn, has run:
/// the end of one user action, however many posted hops its effects take. Calls waiting the
/// same way do not hold each other up.
void PostWhenSettled(QObject* target, std::function<void(QObject*)> deliver);

/// Runs everything posted so far (and what that posts in turn), as the event loop would.
/// For tests and for commands that must see their posted effects at once.
void FlushPostQueue();

}  // namespace kp
