/*
 * Runs diagrams on a worker thread and carries what happens there to the thread the session lives
 * on. The constructor copies each document's diagram into a library and starts the interpreter,
 * which calls back through Host. Output, pauses and the end travel as queued calls, while a
 * request for input blocks the worker until it is answered. Control goes the other way through
 * flags under mutex_, read in AtElement, where the worker waits on wake_. The copied nodes are
 * mapped back to the documents' own elements through origins_.
 */
#include "shell/runsession.h"

#include "documents/documentwindow.h"
#include "elements/diagramroot.h"
#include "elements/elementnodes.h"

namespace kp {

class RunSession::Host final : public lang::RunHost {
public:
    explicit Host(RunSession& s) : session_(s) {}
    std::optional<QString> ReadLine(const QString& prompt) override {
        return session_.AskInput(prompt);
    }
    void Write(const QString& text) override {
        // The call returns before the signal is emitted, so the text is captured by value. Posted
        // from the same thread to the same object, output and pauses arrive in the order they
        // happened.
        QMetaObject::invokeMethod(
            &session_, [s = &session_, text] { Q_EMIT s->Output(text); }, Qt::QueuedConnection);
    }
    bool AtElement(const lang::ElementPlace& place) override { return session_.AtElement(place); }

private:
    RunSession& session_;
};

RunSession::RunSession(const QList<TMDIChild*>& documents,
                       const QSet<const OT_STGROBJ*>& breakpoints, Mode mode, int tempoMs,
                       QObject* parent)
    : QObject(parent), host_(std::make_unique<Host>(*this)), mode_(mode), tempoMs_(tempoMs) {
    qRegisterMetaType<lang::RunOutcome>();
    qRegisterMetaType<QList<RunSession::Variable>>();
    for (TMDIChild* document : documents) {
        ElementNodes::Origins origins;
        auto tree = std::make_shared<DiagramTree>(ElementNodes::Tree(*document->Root(), &origins));
        for (auto it = origins.cbegin(); it != origins.cend(); ++it)
            origins_.insert(it.key(), Origin{document, it.value()});
        documents_.insert(tree.get(), document);
        library_.Add(tree, document->FileName());
    }
    SetBreakpoints(breakpoints);
    // The files the run will call are read now, on this thread.
    library_.LoadCalled();
    interpreter_ = std::make_unique<lang::Interpreter>(library_, *host_);
    const lang::RoutineLibrary::Routine* main = library_.Routines().front().get();
    thread_.reset(QThread::create([this, main] {
        const lang::RunOutcome outcome = interpreter_->Run(*main);
        QMetaObject::invokeMethod(
            this, [this, outcome] { Report(outcome); }, Qt::QueuedConnection);
    }));
    // A new stack size counts only for a thread not yet started.
    thread_->setStackSize(1u << 30);
    thread_->start();
}

RunSession::~RunSession() {
    Abort();
    thread_->wait();
}

void RunSession::Resume(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
    resumed_ = true;
    wake_.notify_all();
}

void RunSession::RequestPause() {
    std::lock_guard lock(mutex_);
    pauseRequested_ = true;
}

void RunSession::Abort() {
    // The request is meant for the interpreter; the flag and the wake-up below end a wait in
    // AtElement, whether at a pause or for the tempo.
    interpreter_->RequestStop();
    std::lock_guard lock(mutex_);
    aborted_ = true;
    wake_.notify_all();
}

void RunSession::SetTempo(int ms) {
    std::lock_guard lock(mutex_);
    tempoMs_ = ms;
    wake_.notify_all();
}

void RunSession::SetBreakpoints(const QSet<const OT_STGROBJ*>& breakpoints) {
    QSet<const DiagramNode*> nodes;
    for (auto it = origins_.cbegin(); it != origins_.cend(); ++it)
        if (breakpoints.contains(it.value().element.data())) nodes.insert(it.key());
    // The constructor alone fills origins_, so reading it needs no lock; the lock covers just the
    // swap.
    std::lock_guard lock(mutex_);
    breakpoints_ = nodes;
}

bool RunSession::IsPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

RunSession::Origin RunSession::OriginOf(const DiagramNode* node) const {
    return origins_.value(node);
}

bool RunSession::AtElement(const lang::ElementPlace& place) {
    std::unique_lock lock(mutex_);
    if (aborted_) return false;
    const bool pause = pauseRequested_ || mode_ == Mode::Step ||
                       (mode_ == Mode::StepOver && place.depth <= overDepth_) ||
                       breakpoints_.contains(place.node);
    const DiagramNode* node = place.node;
    if (pause) {
        pauseRequested_ = false;
        paused_ = true;
        // Cleared before the wait, or a Resume from an earlier pause would end this one at once.
        resumed_ = false;
        QList<Variable> variables;
        for (const auto& v : interpreter_->Variables())
            variables.append({v.name, lang::ShownText(v.value)});
        QMetaObject::invokeMethod(
            this,
            [this, node, variables] {
                const Origin o = OriginOf(node);
                Q_EMIT Paused(o.document, o.element, variables);
            },
            Qt::QueuedConnection);
        wake_.wait(lock, [this] { return resumed_ || aborted_; });
        paused_ = false;
        // Kept for StepOver: after a pause at depth 2 the elements at depth 3 run through, and the
        // next one at depth 2 or 1 pauses.
        overDepth_ = place.depth;
        return !aborted_;
    }
    if (tempoMs_ > 0) {
        QMetaObject::invokeMethod(
            this,
            [this, node] {
                const Origin o = OriginOf(node);
                Q_EMIT Passing(o.document, o.element);
            },
            Qt::QueuedConnection);
        const int ms = tempoMs_;
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return aborted_; });
    }
    return !aborted_;
}

// Must not be called with mutex_ held: without an answer, Abort takes it on the session's thread
// while this one blocks. The blocking call also keeps answer alive for the lambda's reference.
std::optional<QString> RunSession::AskInput(const QString& prompt) {
    std::optional<QString> answer;
    QMetaObject::invokeMethod(
        this,
        [this, prompt, &answer] {
            if (asker_) answer = asker_(prompt);
            if (!answer) Abort();
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

void RunSession::Report(const lang::RunOutcome& outcome) {
    // The report is posted before the thread function returns, so the thread may still be on its
    // way out.
    thread_->wait();
    finished_ = true;
    Origin o;
    if (outcome.tree) {
        const DiagramNode* node = outcome.path.Resolve(*outcome.tree);
        o = OriginOf(node);
        if (!node) {
            // The title: the diagram's root.
            o.document = documents_.value(outcome.tree.get());
            if (o.document) o.element = o.document->Root();
        }
    }
    Q_EMIT Finished(outcome, o.document, o.element);
}

}  // namespace kp
