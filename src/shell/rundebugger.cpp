/*
 * Builds the run menu and the docks of a main window and drives one run at a time from them.
 * Starting hands the open documents, the breakpoints and the tempo to a session; the session's
 * signals come back to move the mark over the diagram, fill the variables, append output and clean
 * up at the end. Whether a session exists and whether its pause is shown decide which menu items
 * apply, so each change of either is followed by a refresh of the items. Breakpoints belong to
 * elements and are matched again after each edit, because an undo can replace the elements.
 */
#include "shell/rundebugger.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "documents/diagramview.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/widgets/menuaction.h"
#include "documents/widgets/prompter.h"
#include "elements/diagramroot.h"
#include "elements/elementnodes.h"
#include "elements/elementtree.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/twowaybranch.h"
#include "language/checker.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

/// A rectangle drawn over the diagram: the mark of the element that runs next, or a
/// breakpoint's red mark at an element's left edge. Only the screen shows it.
class RunMark final : public QGraphicsObject {
public:
    // The mark accepts no mouse buttons, so a click on it still reaches the element underneath.
    RunMark(const QRectF& rect, const QColor& pen, const QColor& fill, qreal z)
        : rect_(rect), pen_(pen), fill_(fill) {
        setZValue(z);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    // The pen is 2 wide and so paints 1 beyond the rectangle; the margin of 2 covers that, and no
    // trace stays behind when the mark goes. The breakpoint rectangle (1, 1, 5, 12) gives the
    // bounds (-1, -1, 9, 16).
    QRectF boundingRect() const override { return rect_.adjusted(-2, -2, 2, 2); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setPen(QPen(pen_, 2));
        painter->setBrush(fill_);
        painter->drawRect(rect_);
    }
    void SetRect(const QRectF& rect) {
        prepareGeometryChange();
        rect_ = rect;
    }

private:
    QRectF rect_;
    QColor pen_, fill_;
};

// High enough to lie above the diagram's own items. For a breakpoint's mark, which is a child
// item, the value only orders it among the children of its element.
constexpr qreal kMarkZ = 1e6;

}  // namespace

RunDebugger* RunDebugger::AttachTo(TMainForm& window) {
    return new RunDebugger(window);
}

// Builds the menu, then the docks, and hands the menu to the window last. The items must all exist
// before the window takes over the menu's actions and before UpdateItems runs, since that touches
// each of them.
RunDebugger::RunDebugger(TMainForm& window) : QObject(&window), window_(window) {
    menu_ = new QMenu(QStringLiteral("&Ausführen"), &window);
    StartItem = AddMenuItem(menu_, QStringLiteral("&Starten"), QKeySequence(Qt::Key_F9),
                            QStringLiteral("Führt das Struktogramm aus oder setzt es fort"));
    StepItem = AddMenuItem(menu_, QStringLiteral("Einzel&schritt"), QKeySequence(Qt::Key_F8),
                           QStringLiteral("Führt ein Element aus, auch in Aufrufen"));
    StepOverItem = AddMenuItem(menu_, QStringLiteral("Schritt ü&ber Aufruf"),
                               QKeySequence(Qt::SHIFT | Qt::Key_F8),
                               QStringLiteral("Führt ein Element aus, Aufrufe ganz"));
    PauseItem = AddMenuItem(menu_, QStringLiteral("&Anhalten"), {},
                            QStringLiteral("Hält die Ausführung vor dem nächsten Element an"));
    AbortItem =
        AddMenuItem(menu_, QStringLiteral("Ab&brechen"), QKeySequence(Qt::SHIFT | Qt::Key_F9),
                    QStringLiteral("Beendet die Ausführung"));
    menu_->addSeparator();
    BreakpointItem =
        AddMenuItem(menu_, QStringLiteral("&Haltepunkt"), QKeySequence(Qt::Key_F7),
                    QStringLiteral("Setzt oder entfernt einen Haltepunkt am gewählten Element"));
    ClearBreakpointsItem = AddMenuItem(menu_, QStringLiteral("Alle Haltepunkte &löschen"), {},
                                       QStringLiteral("Entfernt alle Haltepunkte"));
    menu_->addSeparator();
    CheckItem = AddMenuItem(menu_, QStringLiteral("&Prüfen"), {},
                            QStringLiteral("Prüft die Texte des Struktogramms als Programm"));
    connect(StartItem, &QAction::triggered, this, [this] { Start(RunSession::Mode::Run); });
    connect(StepItem, &QAction::triggered, this, [this] { Start(RunSession::Mode::Step); });
    connect(StepOverItem, &QAction::triggered, this, [this] { Start(RunSession::Mode::StepOver); });
    connect(PauseItem, &QAction::triggered, this, &RunDebugger::PauseRun);
    // The lambda drops the signal's checked flag, so that AbortRun gets its empty default note and
    // shows the general message.
    connect(AbortItem, &QAction::triggered, this, [this] { AbortRun(); });
    connect(BreakpointItem, &QAction::triggered, this, &RunDebugger::ToggleBreakpoint);
    connect(ClearBreakpointsItem, &QAction::triggered, this, &RunDebugger::ClearBreakpoints);
    connect(CheckItem, &QAction::triggered, this, &RunDebugger::Check);
    // Refreshed once more before the menu opens, in case the state has changed without a call of
    // UpdateItems.
    connect(menu_, &QMenu::aboutToShow, this, &RunDebugger::UpdateItems);
    // The shortcuts follow whether a document is active.
    connect(window.Area(), &QMdiArea::subWindowActivated, this, &RunDebugger::UpdateItems);
    // The shortcuts work while the menu is not in the bar: the window holds the items too.
    window.addActions(menu_->actions());

    auto* variablesPanel = new QWidget;
    auto* layout = new QVBoxLayout(variablesPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* tempoLabel = new QLabel(QStringLiteral("&Tempo (Pause zwischen Elementen)"));
    Tempo = new QSlider(Qt::Horizontal);
    Tempo->setRange(0, 1000);
    Tempo->setSingleStep(50);
    Tempo->setPageStep(250);
    Tempo->setAccessibleName(QStringLiteral("Tempo"));
    tempoLabel->setBuddy(Tempo);
    Variables = new QTableWidget(0, 2);
    Variables->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Wert")});
    Variables->horizontalHeader()->setStretchLastSection(true);
    Variables->verticalHeader()->hide();
    Variables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Variables->setAccessibleName(QStringLiteral("Variablen"));
    VariablesNote = new QLabel;
    VariablesNote->setWordWrap(true);
    VariablesNote->hide();
    layout->addWidget(tempoLabel);
    layout->addWidget(Tempo);
    layout->addWidget(VariablesNote);
    layout->addWidget(Variables);
    // A move of the slider reaches a run under way at once. Without a session nothing needs
    // storing, because Start reads the slider's value itself.
    connect(Tempo, &QSlider::valueChanged, this, [this](int ms) {
        if (session_) session_->SetTempo(ms);
    });

    VariablesDock = new QDockWidget(QStringLiteral("Variablen"), &window);
    // QMainWindow identifies a dock by its object name when it saves and restores a layout, so the
    // names of the three docks must stay distinct and unchanged.
    VariablesDock->setObjectName(QStringLiteral("Variablen"));
    VariablesDock->setWidget(variablesPanel);
    OutputText = new QPlainTextEdit;
    OutputText->setReadOnly(true);
    OutputText->setAccessibleName(QStringLiteral("Ausgabe"));
    OutputDock = new QDockWidget(QStringLiteral("Ausgabe"), &window);
    OutputDock->setObjectName(QStringLiteral("Ausgabe"));
    OutputDock->setWidget(OutputText);
    Findings = new QListWidget;
    Findings->setAccessibleName(QStringLiteral("Meldungen"));
    // A long message wraps in the narrow dock instead of being cut off at its edge.
    Findings->setWordWrap(true);
    Findings->setResizeMode(QListView::Adjust);
    FindingsDock = new QDockWidget(QStringLiteral("Meldungen"), &window);
    FindingsDock->setObjectName(QStringLiteral("Meldungen"));
    FindingsDock->setWidget(Findings);
    window.addDockWidget(Qt::RightDockWidgetArea, VariablesDock);
    window.addDockWidget(Qt::BottomDockWidgetArea, OutputDock);
    window.addDockWidget(Qt::BottomDockWidgetArea, FindingsDock);
    // The docks stay hidden until they have something to show: Start brings up the output and the
    // variables, Check the findings.
    for (QDockWidget* d : {VariablesDock, OutputDock, FindingsDock}) d->hide();
    // The row number is the index into findingPlaces_, which Check fills in step with the list.
    // The places are guarded pointers: once the document is closed or the element deleted, a click
    // on the old finding does nothing.
    connect(Findings, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int i = Findings->row(item);
        if (i < 0 || i >= int(findingPlaces_.size())) return;
        const auto& [document, element] = findingPlaces_[size_t(i)];
        if (document && element) ShowElement(document, element);
    });

    window.SetAusfuehren(menu_);
    window.UpdateMenuItems();
    UpdateItems();
}

// The session goes first. Members are destroyed in reverse order of declaration, so left to itself
// it would outlive the mark and the breakpoints that its signals work on. A breakpoint's mark that
// already went with its element reads as null here, and deleting null does nothing.
RunDebugger::~RunDebugger() {
    session_.reset();
    Unmark();
    for (Breakpoint& b : breakpoints_) delete b.mark.data();
}

bool RunDebugger::IsPaused() const {
    // As the window shows it: from the pause's report until the run goes on.
    return session_ && shownPause_;
}

// Also keeps breakpoints unique: RefreshBreakpoints asks here before it gives a rebuilt element to
// an entry.
bool RunDebugger::HasBreakpoint(const OT_STGROBJ* element) const {
    for (const Breakpoint& b : breakpoints_)
        if (b.element == element) return true;
    return false;
}

// Leaves out entries whose element has been deleted; such an entry waits for RefreshBreakpoints to
// find its successor or drop it. The result is a snapshot, so a running session must be given a
// new one after each change.
QSet<const OT_STGROBJ*> RunDebugger::Breakpoints() const {
    QSet<const OT_STGROBJ*> out;
    for (const Breakpoint& b : breakpoints_)
        if (b.element) out.insert(b.element);
    return out;
}

// Without a run, the three start items need an active document, and Pause and Abort are off.
// During a run the active document no longer counts for them: while it goes on, only Pause and
// Abort are on; at a shown pause, the start items and Abort.
void RunDebugger::UpdateItems() {
    const bool document = window_.ActiveDocument() != nullptr;
    const bool running = session_ != nullptr;
    const bool paused = IsPaused();
    StartItem->setEnabled(running ? paused : document);
    StepItem->setEnabled(running ? paused : document);
    StepOverItem->setEnabled(running ? paused : document);
    PauseItem->setEnabled(running && !paused);
    AbortItem->setEnabled(running);
    BreakpointItem->setEnabled(document);
    // An entry whose element is gone does not count, so the item can be off although the list is
    // not empty.
    bool any = false;
    for (const Breakpoint& b : breakpoints_) any = any || b.element;
    ClearBreakpointsItem->setEnabled(any);
    CheckItem->setEnabled(document);
}

// Serves both to begin and to continue: with a session it resumes from the shown pause in the
// given mode and does nothing while the run is going on; without one it starts a run on the active
// document.
void RunDebugger::Start(RunSession::Mode mode) {
    if (session_) {
        if (!IsPaused()) return;
        Unmark();
        shownPause_ = false;
        session_->Resume(mode);
        ShowVariablesOfThePast(QStringLiteral("Stand beim letzten Halt; das Struktogramm läuft."));
        UpdateItems();
        return;
    }
    TMDIChild* document = window_.ActiveDocument();
    if (!document) return;
    // Must come before the documents are listed below, so that the files it opens belong to the
    // run and are watched for edits.
    OpenCalledFiles(document);
    // The active document stands first and appears once; the other open documents follow in the
    // window's order.
    QList<TMDIChild*> documents{document};
    for (TMDIChild* d : window_.Documents())
        if (d != document) documents << d;
    OutputText->clear();
    Variables->setRowCount(0);
    VariablesNote->hide();
    OutputDock->show();
    VariablesDock->show();
    running_ = document;
    session_ = std::make_unique<RunSession>(documents, Breakpoints(), mode, Tempo->value());
    session_->SetInputAsker([this](const QString& prompt) { return AskInput(prompt); });
    connect(session_.get(), &RunSession::Paused, this, &RunDebugger::OnPaused);
    connect(session_.get(), &RunSession::Passing, this, &RunDebugger::OnPassing);
    // The text goes in at the cursor, which the user may have moved or used to select something,
    // so the cursor is set to the end first. No line break is added: a piece of output continues
    // the line where the last one stopped.
    connect(session_.get(), &RunSession::Output, this, [this](const QString& text) {
        OutputText->moveCursor(QTextCursor::End);
        OutputText->insertPlainText(text);
    });
    connect(session_.get(), &RunSession::Finished, this, &RunDebugger::OnFinished);
    // An edit of a running diagram ends the run first: it never goes on on a changed diagram.
    for (TMDIChild* d : documents)
        connect(d->History().Stack(), &QUndoStack::indexChanged, session_.get(), [this] {
            AbortRun(
                QStringLiteral("Das Struktogramm wurde geändert; die Ausführung ist "
                               "abgebrochen."));
        });
    window_.ShowStatusHint(QStringLiteral("Das Struktogramm läuft."));
    UpdateItems();
}

void RunDebugger::OpenCalledFiles(TMDIChild* document) {
    // The routines the run will call from files beside their callers are opened as documents,
    // so that a step into them shows where it is.
    lang::RoutineLibrary library;
    QSet<QString> open;
    for (TMDIChild* d : window_.Documents()) {
        // The trees are built from the open windows, so unsaved changes count when the called
        // routines are looked up.
        library.Add(std::make_shared<DiagramTree>(ElementNodes::Tree(*d->Root())), d->FileName());
        open.insert(QFileInfo(d->FileName()).absoluteFilePath());
    }
    library.LoadCalled();
    QStringList files;
    // Routines without a file and those whose file is already open are skipped. The comparison is
    // by the exact path text, with the open files held as absolute paths.
    for (const auto& r : library.Routines())
        if (!r->fileName.isEmpty() && !open.contains(r->fileName)) files << r->fileName;
    for (const QString& file : files) window_.OpenDocument(file);
    // Opening may have activated another window; the document that is to run comes to the front
    // again.
    if (!files.isEmpty() && document->Frame())
        window_.Area()->setActiveSubWindow(document->Frame());
}

// Only a request: the items and the mark change when the session reports the pause and OnPaused
// runs.
void RunDebugger::PauseRun() {
    if (session_) session_->RequestPause();
}

// Ends the run by destroying the session and does the clean-up that OnFinished does for a run that
// ends by itself. Without a session it returns at once, so a repeated call neither replaces the
// status hint nor greys anything again.
void RunDebugger::AbortRun(const QString& note) {
    if (!session_) return;
    session_.reset();
    shownPause_ = false;
    Unmark();
    running_.clear();
    ShowVariablesOfThePast(QStringLiteral("Stand beim letzten Halt; die Ausführung ist zu Ende."));
    window_.ShowStatusHint(note.isEmpty() ? QStringLiteral("Die Ausführung ist abgebrochen.")
                                          : note);
    UpdateItems();
}

// Fresh table items replace the old ones, which the table deletes, and with them goes the grey of
// ShowVariablesOfThePast. shownPause_ must be set before UpdateItems, or the items for going on
// would stay disabled.
void RunDebugger::OnPaused(TMDIChild* document, OT_STGROBJ* element,
                           const QList<RunSession::Variable>& variables) {
    Variables->setRowCount(int(variables.size()));
    for (int i = 0; i < variables.size(); ++i) {
        Variables->setItem(i, 0, new QTableWidgetItem(variables[i].name));
        Variables->setItem(i, 1, new QTableWidgetItem(variables[i].value));
    }
    VariablesNote->hide();
    Mark(document, element);
    shownPause_ = true;
    window_.ShowStatusHint(QStringLiteral("Angehalten."));
    UpdateItems();
}

// Moves the mark while the run goes on. shownPause_ stays false, so the run cannot be resumed from
// here, and the variables keep the values of the last halt.
void RunDebugger::OnPassing(TMDIChild* document, OT_STGROBJ* element) {
    Mark(document, element);
}

// The session is the sender of this signal and must survive the call, but releasing it makes
// session_ null at once. All run state is cleared before a message box can open, so the window
// already shows the run as ended while the user reads it.
void RunDebugger::OnFinished(const lang::RunOutcome& outcome, TMDIChild* document,
                             OT_STGROBJ* element) {
    // The session goes once this signal has returned.
    session_.release()->deleteLater();
    shownPause_ = false;
    Unmark();
    running_.clear();
    ShowVariablesOfThePast(QStringLiteral("Stand beim letzten Halt; die Ausführung ist zu Ende."));
    UpdateItems();
    switch (outcome.status) {
        case lang::RunOutcome::Status::Finished:
            window_.ShowStatusHint(QStringLiteral("Das Programm ist zu Ende."));
            break;
        case lang::RunOutcome::Status::Stopped:
            window_.ShowStatusHint(QStringLiteral("Die Ausführung ist abgebrochen."));
            break;
        case lang::RunOutcome::Status::Failed:
        case lang::RunOutcome::Status::StepLimit:
            // The element is selected and scrolled into view before the message opens, so that the
            // place of the error can be seen along with its text.
            if (document && element) ShowElement(document, element);
            window_.Ask().Message(&window_, QMessageBox::Warning, QStringLiteral("Fehler"),
                                  outcome.Report(), QMessageBox::Ok);
            break;
    }
}

// The grey comes from the palette's disabled text colour and so follows the desktop's colours.
// With no rows the note stays away, as there would be no values for it to date.
void RunDebugger::ShowVariablesOfThePast(const QString& note) {
    // The values stay for a look back, greyed, and the note says from when they are.
    if (Variables->rowCount() == 0) return;
    const QBrush past = Variables->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < Variables->rowCount(); ++r)
        for (int c = 0; c < Variables->columnCount(); ++c)
            if (QTableWidgetItem* item = Variables->item(r, c)) item->setForeground(past);
    VariablesNote->setText(note);
    VariablesNote->show();
}

// Unlike Mark, this changes the user's selection. The positions are synchronised before the
// rectangle is read, since the view scrolls to what that rectangle says.
void RunDebugger::ShowElement(TMDIChild* document, OT_STGROBJ* element) {
    if (document->Frame()) window_.Area()->setActiveSubWindow(document->Frame());
    ElementTree::Select(document->Root(), element);
    element->SyncItemPositions();
    if (document->View()) document->View()->ensureVisible(element->sceneBoundingRect());
}

// The old mark goes first, so there is at most one, and a null argument or a document without a
// view leaves none. When a step enters a routine in another document, that document's window comes
// to the front.
void RunDebugger::Mark(TMDIChild* document, OT_STGROBJ* element) {
    Unmark();
    if (!document || !element || !document->View()) return;
    if (document != window_.ActiveDocument() && document->Frame())
        window_.Area()->setActiveSubWindow(document->Frame());
    QGraphicsScene* scene = document->View()->scene();
    // A loop or branch runs its test: its text is marked, not the blocks it holds.
    if (element->TextWindow) element->TextWindow->SyncItemPositions();
    element->SyncItemPositions();
    const bool holdsBlocks = dynamic_cast<OT_STGRLOOP*>(element) ||
                             dynamic_cast<OT_STGRIF*>(element) ||
                             dynamic_cast<OT_STGRCASE*>(element);
    // An element that holds blocks but has no text window is marked as a whole. The fill's opacity
    // of 70 out of 255, about 27 %, lets the text show through.
    const QRectF area = holdsBlocks && element->TextWindow
                            ? element->TextWindow->sceneBoundingRect()
                            : element->sceneBoundingRect();
    // A colour of its own, not the selection's: an orange frame over a light yellow.
    auto mark =
        std::make_unique<RunMark>(area, QColor(230, 120, 0), QColor(255, 220, 0, 70), kMarkZ);
    scene->addItem(mark.get());
    mark_ = std::move(mark);
    marked_ = element;
    // Scrolls to the whole element with a margin of 20 pixels, even where only its text is marked.
    document->View()->ensureVisible(element->sceneBoundingRect(), 20, 20);
    // A screen reader reads the element that runs next as the focused one.
    document->Root()->KeyboardElement = element;
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(element, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Deleting the item also takes it out of its scene. With no mark set, both lines do nothing.
void RunDebugger::Unmark() {
    mark_.reset();
    marked_.clear();
}

// Works on the current element of the active document; the root itself cannot take a breakpoint.
// An existing breakpoint is removed, otherwise one is added.
void RunDebugger::ToggleBreakpoint() {
    TMDIChild* document = window_.ActiveDocument();
    if (!document) return;
    OT_STGROBJ* element = ElementTree::Current(document->Root());
    if (!element || element == document->Root()) {
        window_.ShowStatusHint(QStringLiteral("Wählen Sie zuerst ein Element."));
        return;
    }
    for (auto it = breakpoints_.begin(); it != breakpoints_.end(); ++it) {
        if (it->element == element) {
            // The mark is deleted before the entry, which holds the pointer to it. The erase
            // invalidates the iterator, so the function must leave the loop right after.
            delete it->mark.data();
            breakpoints_.erase(it);
            if (session_) session_->SetBreakpoints(Breakpoints());
            UpdateItems();
            return;
        }
    }
    // Path and text start out empty. RefreshBreakpoints fills them in and also passes the new set
    // to a running session, which is why this branch does not call SetBreakpoints itself.
    breakpoints_.push_back({document, element, MarkBreakpoint(element), {}, {}});
    FollowEdits(document);
    RefreshBreakpoints(document);
    UpdateItems();
}

// The rectangle is in the element's own coordinates: 5 wide and 12 high, 1 in from its top left
// corner. As Qt deletes child items with their parent, a rebuilt element needs a new mark.
QGraphicsObject* RunDebugger::MarkBreakpoint(OT_STGROBJ* element) {
    // A red mark at the left edge, a child of the element: it moves and goes with it.
    auto* mark = new RunMark(QRectF(1, 1, 5, 12), QColor(180, 0, 0), QColor(220, 0, 0), kMarkZ);
    mark->setParentItem(element);
    return mark;
}

// Connects each undo stack once, however many breakpoints its document has; otherwise every
// further breakpoint would add another refresh per edit. Entries of deleted stacks are dropped on
// the way.
void RunDebugger::FollowEdits(TMDIChild* document) {
    QUndoStack* stack = document->History().Stack();
    std::erase_if(followed_, [](const QPointer<QUndoStack>& s) { return !s; });
    for (const auto& s : followed_)
        if (s == stack) return;
    followed_.emplace_back(stack);
    // The connection belongs to the debugger, which can outlive the document, so the lambda holds
    // a guarded pointer.
    QPointer<TMDIChild> guard(document);
    connect(stack, &QUndoStack::indexChanged, this, [this, guard] {
        if (guard) RefreshBreakpoints(guard);
    });
}

namespace {

// Searches depth first; each step of a path is the number of a list within its parent and the
// position in that list. The second node in the second list of the third top-level element gets
// the steps (0, 2) and (1, 1). If the node is not found, out stays as it was.
bool FindPath(const NodeList& list, const DiagramNode* wanted, const lang::ElementPath& parent,
              int listIndex, lang::ElementPath& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const lang::ElementPath here = parent.Child(listIndex, int(i));
        if (list[i].get() == wanted) {
            out = here;
            return true;
        }
        const auto lists = lang::ElementPath::ListsOf(*list[i]);
        for (size_t l = 0; l < lists.size(); ++l)
            if (FindPath(*lists[l], wanted, here, int(l), out)) return true;
    }
    return false;
}

}  // namespace

// Runs after every change of a followed document. It first gives breakpoints that lost their
// element the one now at their recorded place, then records place and text anew for the next time.
// The tree is built afresh on each call, so its nodes cannot be remembered, only paths into it.
void RunDebugger::RefreshBreakpoints(TMDIChild* document) {
    ElementNodes::Origins origins;
    const DiagramTree tree = ElementNodes::Tree(*document->Root(), &origins);
    QHash<const OT_STGROBJ*, const DiagramNode*> nodes;
    // Origins lead from node to element; the reverse is needed to find the node of a breakpoint's
    // element.
    for (auto it = origins.cbegin(); it != origins.cend(); ++it) nodes.insert(it.value(), it.key());
    for (Breakpoint& b : breakpoints_) {
        if (b.document != document) continue;
        if (!b.element) {
            // Its element was rebuilt: the one at its place takes the breakpoint.
            const DiagramNode* node = b.path.Resolve(tree);
            // Both place and text must match. If the element at the third place had the text "x :=
            // 1" and was rebuilt, a new one there with that text takes the breakpoint; with any
            // other text the entry finds nothing and is removed below.
            OT_STGROBJ* element = node && node->text == b.text ? origins.value(node) : nullptr;
            // If another breakpoint already holds that element, this entry stays empty and is
            // removed below, so no element gets two.
            if (!element || HasBreakpoint(element)) continue;
            b.element = element;
            b.mark = MarkBreakpoint(element);
        }
        // Surviving elements are recorded too, because an edit can shift them: after an insertion
        // before it, an element at position 2 stands at 3. One that is not in the tree keeps its
        // last place and text.
        if (const DiagramNode* node = nodes.value(b.element.data())) {
            FindPath(tree.block, node, lang::ElementPath(), 0, b.path);
            b.text = node->text;
        }
    }
    std::erase_if(breakpoints_, [](const Breakpoint& b) { return !b.document || !b.element; });
    if (session_) session_->SetBreakpoints(Breakpoints());
    UpdateItems();
}

// Clears the breakpoints of all documents, not just the active one.
void RunDebugger::ClearBreakpoints() {
    for (Breakpoint& b : breakpoints_) delete b.mark.data();
    breakpoints_.clear();
    if (session_) session_->SetBreakpoints({});
    UpdateItems();
}

// Checks the active document without running it. Only its tree is built with origins, since the
// findings are traced back to its elements alone.
void RunDebugger::Check() {
    TMDIChild* document = window_.ActiveDocument();
    if (!document) return;
    lang::RoutineLibrary library;
    ElementNodes::Origins origins;
    const auto& routine =
        library.Add(std::make_shared<DiagramTree>(ElementNodes::Tree(*document->Root(), &origins)),
                    document->FileName());
    // The other open documents join the library as they stand in their windows, saved or not.
    for (TMDIChild* d : window_.Documents())
        if (d != document)
            library.Add(std::make_shared<DiagramTree>(ElementNodes::Tree(*d->Root())),
                        d->FileName());
    const std::vector<lang::Finding> findings = lang::Checker::Check(library, routine);
    Findings->clear();
    findingPlaces_.clear();
    for (const lang::Finding& f : findings) {
        const DiagramNode* node = f.path.Resolve(*routine.tree);
        // A finding whose path leads to no node is attached to the root, so a click on it shows
        // the diagram as a whole.
        OT_STGROBJ* element = node ? origins.value(node) : document->Root();
        Findings->addItem(f.Text());
        findingPlaces_.emplace_back(document, element);
    }
    FindingsDock->show();
    window_.ShowStatusHint(
        findings.empty() ? QStringLiteral("Die Prüfung findet nichts.")
        : findings.size() == 1
            ? QStringLiteral("Die Prüfung meldet ein Problem.")
            : QStringLiteral("Die Prüfung meldet %1 Probleme.").arg(findings.size()));
}

// Cancelling gives no value, while OK with an empty field gives an empty string, so the caller can
// tell the two apart.
std::optional<QString> RunDebugger::AskInput(const QString& prompt) {
    QDialog dialog(&window_);
    dialog.setWindowTitle(QStringLiteral("Eingabe"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt.isEmpty() ? QStringLiteral("Eingabe:") : prompt);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("Eingabefeld"));
    label->setBuddy(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The labels are set by hand, so they are German whatever translation Qt has loaded.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(buttons);
    if (window_.Ask().Run(dialog) != QDialog::Accepted) return std::nullopt;
    return field->text();
}

}  // namespace kp
