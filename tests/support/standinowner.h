#pragma once

#include <QList>
#include <QMdiArea>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "documents/documentcommands.h"
#include "documents/documentowner.h"
#include "platform/messages.h"
#include "support/scriptedprompter.h"

namespace kp::test {

/// Stands in for the main window as the owner of document windows made by a test: a
/// multi-document area, a host for the button bar, the File items every document shows, and
/// a scripted prompter (or Qt's own dialogs, for a test that drives a real one). It writes
/// down the messages the documents send it.
class StandInOwner : public QWidget, public MessageReceiver, public DocumentOwner {
public:
    StandInOwner() : fileItems_(this) {
        resize(900, 700);
        area = new QMdiArea(this);
        area->setGeometry(0, 40, 900, 660);
        toolbarHost = new QWidget(this);
        toolbarHost->setGeometry(0, 0, 900, 30);
    }

    QMdiArea* area = nullptr;
    QWidget* toolbarHost = nullptr;
    /// Every message as "message:code", the message in hex ("800:4").
    QStringList log;
    /// The code and the document of every SGM_DOCCLOSING.
    QList<QPair<quint16, QObject*>> closing;
    ScriptedPrompter ask;
    /// Whether the documents ask through Qt's dialogs instead of `ask`.
    bool realDialogs = false;

    void WndProc(Message& m) override {
        log << QStringLiteral("%1:%2").arg(m.msg, 0, 16).arg(m.wParam);
        if (m.msg == SGM_DOCCLOSING) closing.append({m.wParam, m.Object()});
    }
    QObject* ReceiverObject() override { return this; }

    const ProgramFileItems& SharedFileItems() const override { return fileItems_; }
    Prompter& Ask() const override {
        if (realDialogs) return qt_;
        return const_cast<ScriptedPrompter&>(ask);
    }

private:
    ProgramFileItems fileItems_;
    mutable QtPrompter qt_;
};

}  // namespace kp::test
