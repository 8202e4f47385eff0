#pragma once

#include <QObject>

class QSocketNotifier;

namespace kp {

class RecoveryKeeper;
class TMainForm;

/// Ends the editor as the desktop or another program asks: the desktop's log-out asks the
/// questions of "&Beenden" when it lets the program ask, and a termination signal (SIGTERM,
/// SIGHUP) saves nothing but leaves a recovery copy of every changed document, which the next
/// start offers to restore.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    SessionEnd(TMainForm& main, RecoveryKeeper& keeper);
    ~SessionEnd() override;

    /// From now on SIGTERM and SIGHUP end the program through Terminate.
    void CatchSignals();
    /// The desktop's session is ending. With `mayAsk`, every changed document asks as at
    /// "&Beenden" (and saves when told to); false when the user keeps the program running.
    /// Without, every changed document is copied for recovery. The windows stay: the desktop
    /// ends the program afterwards.
    bool CommitData(bool mayAsk);
    /// The program is to end at once: the changed documents are copied, nothing is saved, and
    /// the event loop ends with the exit code 128 + `signal`.
    void Terminate(int signal);

private:
    TMainForm& main_;
    RecoveryKeeper& keeper_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kp
