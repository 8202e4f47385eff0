/*
 * Turns a reader's byte counts into a modal dialog that appears only when reading takes long. The
 * constructor starts the clock; each Report call then either returns early or moves the bar and
 * runs pending events. A cancel is remembered, so later calls return false at once.
 */
#include "documents/loadingprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace kp {

namespace {

constexpr int kSteps = 1000;

QString ProgressTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Ovra Kastenplaner") : name;
}

}  // namespace

int LoadingProgress::ShowAfterMs = 500;
int LoadingProgress::EventsEveryMs = 30;

LoadingProgress::LoadingProgress(QWidget* parent) : parent_(parent) {
    started_.start();
}

LoadingProgress::~LoadingProgress() = default;

QProgressDialog* LoadingProgress::Dialog() const {
    return dialog_.get();
}

bool LoadingProgress::Report(qint64 done, qint64 total) {
    if (cancelled_) return false;
    if (!dialog_) {
        if (started_.elapsed() < ShowAfterMs) return true;
        dialog_ =
            std::make_unique<QProgressDialog>(QStringLiteral("Struktogramm wird geladen ..."),
                                              QStringLiteral("Abbrechen"), 0, kSteps, parent_);
        dialog_->setWindowTitle(ProgressTitle());
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setValue(0);
        dialog_->show();
    } else if (sinceEvents_.isValid() && sinceEvents_.elapsed() < EventsEveryMs) {
        return true;
    }
    const qint64 whole = std::max<qint64>(total, 1);
    // A total of 0 counts as 1 to avoid dividing by zero. 300 of 1200 bytes gives step 250.
    dialog_->setValue(int(std::clamp<qint64>(done, 0, whole) * kSteps / whole));
    QCoreApplication::processEvents();
    // Restarted after the events have run, so their own duration does not shorten the next pause.
    sinceEvents_.start();
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}

}  // namespace kp
