#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

class QProgressDialog;
class QWidget;

namespace kp {

/// The progress of reading a diagram file: nothing while reading is quick; once it has taken
/// longer than ShowAfterMs, a modal dialog "Struktogramm wird geladen ..." with a cancel
/// button shows how far it has come, and the program keeps handling its events (repaints)
/// while the file is read.
class LoadingProgress {
public:
    /// `parent` is the window whose style the dialog takes (the main window).
    explicit LoadingProgress(QWidget* parent);
    ~LoadingProgress();
    LoadingProgress(const LoadingProgress&) = delete;
    LoadingProgress& operator=(const LoadingProgress&) = delete;

    /// Hears that `done` of `total` bytes are read; false once the user has cancelled.
    bool Report(qint64 done, qint64 total);
    bool Cancelled() const { return cancelled_; }
    /// The dialog, while it is shown.
    QProgressDialog* Dialog() const;

    /// How long reading runs before the dialog shows, in milliseconds.
    static int ShowAfterMs;
    /// How often the program handles its events while the dialog shows, in milliseconds.
    static int EventsEveryMs;

private:
    QPointer<QWidget> parent_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};

}  // namespace kp
