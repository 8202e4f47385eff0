#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "documents/documentwindow.h"
#include "elements/element.h"
#include "language/interpreter.h"

namespace kp {

class OT_STGROBJ;
class TMDIChild;

/// One run of a document's diagram in the window: the interpreter works on a thread of its
/// own (with the stack deep recursion needs), so that the window stays responsive; before
/// each element it asks this session whether to go on, pause or stop. Everything it reports
/// arrives on the window's thread as signals. The diagram it runs is a copy taken at the
/// start: an edit cannot change it under the run (the debugger stops the run instead).
class RunSession : public QObject {
    Q_OBJECT

public:
    enum class Mode : quint8 {
        Run,       ///< on to the next breakpoint (or the end)
        Step,      ///< one element, into calls
        StepOver,  ///< one element of this routine, over calls
    };

    /// Takes the diagrams of all `documents` (the first runs; the others are the routines it
    /// may call by their titles) and starts in `mode`.
    RunSession(const QList<TMDIChild*>& documents, const QSet<const OT_STGROBJ*>& breakpoints,
               Mode mode, int tempoMs, QObject* parent = nullptr);
    ~RunSession() override;

    /// Goes on from a pause.
    void Resume(Mode mode);
    /// Pauses at the next element.
    void RequestPause();
    /// Ends the run at the next element (within a tenth of a second, even in an endless loop).
    void Abort();
    void SetTempo(int ms);
    void SetBreakpoints(const QSet<const OT_STGROBJ*>& breakpoints);

    bool IsPaused() const;
    bool IsFinished() const { return finished_; }

    /// The input asked for while the run waits: what the user typed, or none to stop.
    using InputAsker = std::function<std::optional<QString>(const QString& prompt)>;
    void SetInputAsker(InputAsker asker) { asker_ = std::move(asker); }

    struct Variable {
        QString name;
        QString value;
    };

Q_SIGNALS:
    /// The run waits before `element` (of `document`).
    void Paused(kp::TMDIChild* document, kp::OT_STGROBJ* element,
                const QList<kp::RunSession::Variable>& variables);
    /// The run passes `element` (only while a tempo is set).
    void Passing(kp::TMDIChild* document, kp::OT_STGROBJ* element);
    void Output(const QString& text);
    /// The run has ended; `element` is where it failed (or null).
    void Finished(const kp::lang::RunOutcome& outcome, kp::TMDIChild* document,
                  kp::OT_STGROBJ* element);

private:
    class Host;
    struct Origin {
        QPointer<TMDIChild> document;
        QPointer<OT_STGROBJ> element;
    };

    /// On the run's thread: whether to go on.
    bool AtElement(const lang::ElementPlace& place);
    std::optional<QString> AskInput(const QString& prompt);
    void Report(const lang::RunOutcome& outcome);
    Origin OriginOf(const DiagramNode* node) const;

    lang::RoutineLibrary library_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<lang::Interpreter> interpreter_;
    QHash<const DiagramNode*, Origin> origins_;
    QHash<const DiagramTree*, QPointer<TMDIChild>> documents_;
    InputAsker asker_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Mode mode_;
    int overDepth_ = 0;
    int tempoMs_ = 0;
    bool pauseRequested_ = false;
    bool paused_ = false;
    bool resumed_ = false;
    bool aborted_ = false;
    QSet<const DiagramNode*> breakpoints_;
    bool finished_ = false;
    std::unique_ptr<QThread> thread_;
};

}  // namespace kp

Q_DECLARE_METATYPE(kp::lang::RunOutcome)
Q_DECLARE_METATYPE(QList<kp::RunSession::Variable>)
