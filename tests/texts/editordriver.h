#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "texts/minieditdialog.h"

namespace kp::test {

/// Plays the user of the next mini editor that opens: `act` runs once the dialog is shown
/// (typed keys, Return, Esc, ...). A dialog that `act` leaves open is cancelled, so a failing
/// check never leaves a test waiting for a person.
class EditorDriver {
public:
    explicit EditorDriver(std::function<void(TMiniEditDlg*)> act)
        : state_(std::make_shared<State>()) {
        state_->act = std::move(act);
        Poll(state_, 0, 200);
    }

    bool Opened() const { return state_->opened; }
    bool LeftOpen() const { return state_->leftOpen; }

private:
    struct State {
        std::function<void(TMiniEditDlg*)> act;
        bool opened = false;
        bool leftOpen = false;
    };

    static void Poll(std::shared_ptr<State> state, int delay, int triesLeft) {
        QTimer::singleShot(delay, [state, triesLeft] {
            if (state->opened) return;
            auto* dlg = qobject_cast<TMiniEditDlg*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible()) {
                if (triesLeft > 0) Poll(state, 10, triesLeft - 1);
                return;
            }
            state->opened = true;
            state->act(dlg);
            if (dlg->isVisible()) {
                state->leftOpen = true;
                dlg->reject();
            }
        });
    }

    std::shared_ptr<State> state_;
};

/// Types one character as the keyboard would, also characters QTest::keyClicks cannot type.
inline void TypeChar(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
}

inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) TypeChar(w, c);
}

}  // namespace kp::test
