#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "shell/runsession.h"

class QAction;
class QDockWidget;
class QGraphicsObject;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QTableWidget;
class QUndoStack;

namespace kp {

class TMainForm;

/// The debugger of a main window: the menu "&Ausführen" that every document window shows
/// after "VoDo-&Element", the docks "Variablen" (with the "Tempo" control), "Ausgabe" and
/// "Meldungen", breakpoints, the mark of the element that runs next, the input dialog
/// "Eingabe". A run is a `RunSession` on the active document's diagram.
class RunDebugger : public QObject {
    Q_OBJECT

public:
    explicit RunDebugger(TMainForm& window);
    ~RunDebugger() override;

    /// Gives `window` its debugger (owned by the window).
    static RunDebugger* AttachTo(TMainForm& window);

    QMenu* Menu() const { return menu_; }
    QAction* StartItem = nullptr;
    QAction* StepItem = nullptr;
    QAction* StepOverItem = nullptr;
    QAction* PauseItem = nullptr;
    QAction* AbortItem = nullptr;
    QAction* BreakpointItem = nullptr;
    QAction* ClearBreakpointsItem = nullptr;
    QAction* CheckItem = nullptr;

    QDockWidget* VariablesDock = nullptr;
    QDockWidget* OutputDock = nullptr;
    QDockWidget* FindingsDock = nullptr;
    QTableWidget* Variables = nullptr;
    /// Above the variables while they are not the present ones: from when they are.
    QLabel* VariablesNote = nullptr;
    QPlainTextEdit* OutputText = nullptr;
    QListWidget* Findings = nullptr;
    QSlider* Tempo = nullptr;

    bool IsRunning() const { return session_ != nullptr; }
    bool IsPaused() const;
    /// The element marked as the one that runs next (none outside a pause).
    OT_STGROBJ* MarkedElement() const { return marked_; }
    bool HasBreakpoint(const OT_STGROBJ* element) const;
    /// Enables the items that apply now.
    void UpdateItems();

private:
    void Start(RunSession::Mode mode);
    void OpenCalledFiles(TMDIChild* document);
    void PauseRun();
    void AbortRun(const QString& note = {});
    void ToggleBreakpoint();
    void ClearBreakpoints();
    void Check();
    void OnPaused(TMDIChild* document, OT_STGROBJ* element,
                  const QList<RunSession::Variable>& variables);
    void OnPassing(TMDIChild* document, OT_STGROBJ* element);
    void OnFinished(const lang::RunOutcome& outcome, TMDIChild* document, OT_STGROBJ* element);
    void Mark(TMDIChild* document, OT_STGROBJ* element);
    void Unmark();
    /// Greys the variables shown and puts `note` above them (none while none are shown).
    void ShowVariablesOfThePast(const QString& note);
    void ShowElement(TMDIChild* document, OT_STGROBJ* element);
    std::optional<QString> AskInput(const QString& prompt);
    QSet<const OT_STGROBJ*> Breakpoints() const;

    TMainForm& window_;
    QMenu* menu_ = nullptr;
    std::unique_ptr<RunSession> session_;
    QPointer<TMDIChild> running_;
    bool shownPause_ = false;
    QPointer<OT_STGROBJ> marked_;
    std::unique_ptr<QGraphicsObject> mark_;
    struct Breakpoint {
        QPointer<TMDIChild> document;
        QPointer<OT_STGROBJ> element;
        QPointer<QGraphicsObject> mark;
        /// Where the element stood after the last change: an undo or redo that rebuilt its
        /// block finds the breakpoint's element again there.
        lang::ElementPath path;
        /// And its text then: an element at that place with another text is not it.
        QByteArray text;
    };
    void FollowEdits(TMDIChild* document);
    void RefreshBreakpoints(TMDIChild* document);
    static QGraphicsObject* MarkBreakpoint(OT_STGROBJ* element);
    std::vector<QPointer<QUndoStack>> followed_;
    std::vector<Breakpoint> breakpoints_;
    std::vector<std::pair<QPointer<TMDIChild>, QPointer<OT_STGROBJ>>> findingPlaces_;
};

}  // namespace kp
