/*
 * Ends the program when the session closes or a termination signal arrives, so that changed
 * documents are asked about or copied for recovery. A caught signal travels as one byte from
 * OnSignal through the socket pair to the notifier, which calls Terminate from the event loop,
 * where ordinary code may run again.
 */
#include "app/sessionend.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

#include "documents/documentwindow.h"
#include "shell/mainwindow.h"
#include "shell/recoverykeeper.h"

namespace kp {

namespace {

/// The two ends of the socket pair that carries a caught signal into the event loop: a signal
/// handler may only write a byte.
int signalSocket[2] = {-1, -1};

void OnSignal(int signal) {
    // The handler can interrupt code that is about to look at errno, so the value write may change
    // is put back.
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalSocket[0], &number, 1);
    errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(TMainForm& main, RecoveryKeeper& keeper) : main_(main), keeper_(keeper) {}

SessionEnd::~SessionEnd() {
    if (!notifier_) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void SessionEnd::CatchSignals() {
    if (notifier_) return;
    if (signalSocket[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    // The reading end is set up before the handlers, so a caught signal finds its listener. The
    // pointer also marks the signals as taken over, for a second call and the destructor.
    notifier_ = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char number = 0;
        if (::read(signalSocket[1], &number, 1) == 1) Terminate(number);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

bool SessionEnd::CommitData(bool mayAsk) {
    if (!mayAsk) {
        keeper_.WriteEmergencyCopies(false);
        return true;
    }
    for (TMDIChild* doc : main_.Documents()) {
        if (!doc->CanClose()) return false;
        // Answered "Nein": the changes are dropped, there is nothing to recover.
        if (doc->Modified()) keeper_.ChangesDropped(doc);
    }
    return true;
}

void SessionEnd::Terminate(int signal) {
    keeper_.WriteEmergencyCopies(true);
    // SIGTERM is 15 and gives 143, SIGHUP is 1 and gives 129.
    QCoreApplication::exit(128 + signal);
}

}  // namespace kp
