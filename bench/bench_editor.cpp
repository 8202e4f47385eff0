// Times what a user of the editor waits for, through the paths the main window and the
// document window take: opening a file (reading, layout and the first paint of a 1280 x 1024
// view), a selection click, cutting and pasting a third of the diagram, a confirmed text edit,
// an insert from the tool box, dragging a width handle, recording a text edit in the undo
// history, undo and redo with their layout and repaint, and saving; for nested and flat
// diagrams of several sizes, with the peak memory per element and the growth between the two
// biggest sizes, and the undo history's memory after 1,000 text edits. Then the extremes: deep
// nesting, a very wide multi-way branch and a very long flat diagram.
//
//   scripts/bench.sh [--no-extremes | --extremes] [--nested | --flat] [--only WORDS]
//                    [statements ...]
//       builds the release build and runs this offscreen, then under xvfb-run;
//   QT_QPA_PLATFORM=offscreen build-release/bench_editor [the same options]
//       runs it alone.
//
// A measured action is one function and one row of kActions: to measure another action, write
// its function and add its row.
#include <malloc.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bigdiagram.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "elements/classregistry.h"
#include "elements/elementtree.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "shell/codeviewdock.h"
#include "shell/diagramsearch.h"
#include "shell/findreplacedialog.h"
#include "shell/mainwindow.h"
#include "shell/toolbox.h"
#include "texts/minieditdialog.h"

using namespace kp;
using namespace kp::bench;

namespace {

constexpr QSize kViewport(1280, 1024);

enum class Shape { Nested, Flat };

const char* ShapeName(Shape s) {
    return s == Shape::Nested ? "nested" : "flat";
}

/// One document under measurement.
struct Session {
    TMainForm* main = nullptr;
    TMDIChild* doc = nullptr;
    Shape shape = Shape::Nested;
    QString file;
    QString saveAs;
    int elements = 0;      ///< every element of the diagram, blocks and case branches included
    double peakBytes = 0;  ///< the memory opening took at its peak
    double openBytes = 0;  ///< the heap the open document holds once it is shown
    QByteArray failure;    ///< what went wrong, if anything did
};

// --- helpers ----------------------------------------------------------------------------

double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

/// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

PaintCounter& Paints() {
    static PaintCounter counter;
    return counter;
}

/// What the event loop does after an action, until the user sees its result: the posted
/// messages, the pending events and the paint of the view (which lays the diagram out first).
/// A view that has not painted by then is painted.
void Settle(Session& s) {
    QWidget* viewport = s.doc ? s.doc->View()->viewport() : nullptr;
    if (viewport) viewport->installEventFilter(&Paints());
    const int before = Paints().paints;
    FlushPostQueue();
    QApplication::processEvents();
    FlushPostQueue();
    QApplication::processEvents();
    if (viewport && Paints().paints == before) viewport->repaint();
}

/// The best of `times` runs of `run` (a figure below zero is a failure): the machine's other
/// work only ever adds to a figure.
template <class Run>
double Best(int times, Run run) {
    double best = -1;
    for (int i = 0; i < times; ++i) {
        const double v = run(i);
        if (v < 0) return v;
        best = best < 0 ? v : std::min(best, v);
    }
    return best;
}

long ProcStatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').first().toLong();
    return 0;
}

/// What a document window of an empty diagram holds, shown (its view's pictures and the
/// like): the memory per element leaves it out.
double gWindowBytes = 0;

/// The bytes the allocator has handed out and not taken back (mapped blocks included).
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void ResetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

int CountElements(QGraphicsScene* scene) {
    int n = 0;
    const QList<QGraphicsItem*> items = scene->items();
    for (QGraphicsItem* i : items)
        if (dynamic_cast<OT_STGROBJ*>(i)) ++n;
    return n;
}

QPoint ViewPoint(Session& s, const QGraphicsItem* item, QPoint local) {
    return s.doc->View()->mapFromScene(item->mapToScene(QPointF(local)));
}

/// A pointer move over `w` to `pos` with `buttons` held. Sent as the window system sends it,
/// not by moving the real pointer (QTest::mouseMove moves the X server's pointer, whose events
/// come later and without the buttons the test holds).
void MoveMouse(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

QWidget* Viewport(Session& s) {
    return s.doc->View()->viewport();
}

/// The first statement under `block`, depth first.
OT_STGRSEQ* FirstStatement(OT_STGRGRP* block) {
    for (OT_STGRELEM* e = block->First(); e; e = e->Next) {
        if (auto* s = dynamic_cast<OT_STGRSEQ*>(e)) return s;
        if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e))
            if (OT_STGRSEQ* s = FirstStatement(loop->Body)) return s;
    }
    return nullptr;
}

/// A statement of the top block's first chain that is on screen, the `n`th found.
OT_STGRSEQ* VisibleStatement(Session& s, int n) {
    OT_STGRGRP* block = s.doc->Root()->Block;
    if (auto* loop = dynamic_cast<OT_STGRLOOP*>(block->First())) block = loop->Body;
    const QRect seen = Viewport(s)->rect();
    for (OT_STGRELEM* e = block->First(); e; e = e->Next)
        if (auto* st = dynamic_cast<OT_STGRSEQ*>(e))
            if (seen.contains(ViewPoint(s, st, {st->Width() / 2, st->Height() / 2})) && n-- == 0)
                return st;
    return nullptr;
}

OT_STGRLOOP* VisibleLoop(Session& s) {
    OT_STGRGRP* block = s.doc->Root()->Block;
    if (auto* loop = dynamic_cast<OT_STGRLOOP*>(block->First())) block = loop->Body;
    for (OT_STGRELEM* e = block->First(); e; e = e->Next)
        if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e)) return loop;
    return nullptr;
}

double Fail(Session& s, const char* what) {
    if (!s.failure.isEmpty()) s.failure += "; ";
    s.failure += what;
    return -1;
}

// --- the measured actions ---------------------------------------------------------------

void CloseAll(TMainForm& main);

/// Opens the session's file in a new document window, the memory it takes measured if asked.
double OpenDocumentOnce(Session& s, bool measureMemory) {
    malloc_trim(0);
    const long before = ProcStatusKb("VmRSS:");
    ResetPeakMemory();
    const size_t heapBefore = HeapInUse();
    QElapsedTimer t;
    t.start();
    s.doc = s.main->OpenDocument(s.file);
    s.doc->SetClientSize(kViewport.width(), kViewport.height());
    Settle(s);
    const double ms = Ms(t);
    if (measureMemory) {
        s.peakBytes = double(ProcStatusKb("VmHWM:") - before) * 1024.0;
        s.openBytes = double(HeapInUse()) - double(heapBefore) - gWindowBytes;
        s.elements = CountElements(s.doc->Scene());
    }
    if (Viewport(s)->size() != kViewport) std::fprintf(stderr, "viewport is not 1280 x 1024\n");
    return ms;
}

double MeasureOpen(Session& s) {
    return Best(3, [&](int i) {
        if (i > 0) CloseAll(*s.main);
        return OpenDocumentOnce(s, i == 0);
    });
}

double MeasureClick(Session& s) {
    OT_STGRSEQ* a = VisibleStatement(s, 0);
    OT_STGRSEQ* b = VisibleStatement(s, 1);
    if (!a || !b) return Fail(s, "no statement on screen");
    const QPoint pa = ViewPoint(s, a, {a->Width() / 2, a->Height() / 2});
    const QPoint pb = ViewPoint(s, b, {b->Width() / 2, b->Height() / 2});
    // The best of several clicks, each selecting the other statement.
    const double ms = Best(6, [&](int i) {
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(Viewport(s), Qt::LeftButton, {}, i % 2 ? pa : pb);
        Settle(s);
        return Ms(t);
    });
    if (a->State != ElementState::Selected) return Fail(s, "the click did not select");
    QTest::mouseClick(Viewport(s), Qt::LeftButton, {}, pa);  // deselects
    Settle(s);
    return ms;
}

/// Makes `w` the active window and waits, without sleeping, until the window system says so.
bool Activate(QWidget& w) {
    w.activateWindow();
    QElapsedTimer t;
    t.start();
    while (!w.isActiveWindow()) {
        if (t.elapsed() > 2000) return false;
        QApplication::processEvents();
    }
    return true;
}

/// What the user waits for on coming back to the main window: its activation and a click at
/// `at`. A function of its own, for a profile (`--toggle-collect='*ActivatedClick*'`).
[[gnu::noinline]] double ActivatedClick(Session& s, QPoint at) {
    QElapsedTimer t;
    t.start();
    if (!Activate(*s.main)) return Fail(s, "the main window could not be activated again");
    QTest::mouseClick(Viewport(s), Qt::LeftButton, {}, at);
    Settle(s);
    return Ms(t);
}

/// The first click after the main window becomes active again (another window was active):
/// the activation and the selection click, as the user waits for them.
double MeasureActivationClick(Session& s) {
    OT_STGRSEQ* a = VisibleStatement(s, 0);
    OT_STGRSEQ* b = VisibleStatement(s, 1);
    if (!a || !b) return Fail(s, "no statement on screen");
    const QPoint pa = ViewPoint(s, a, {a->Width() / 2, a->Height() / 2});
    const QPoint pb = ViewPoint(s, b, {b->Width() / 2, b->Height() / 2});
    QWidget other;
    other.resize(200, 100);
    other.show();
    const double ms = Best(4, [&](int i) {
        if (!Activate(other)) return Fail(s, "another window could not be activated");
        Settle(s);
        return ActivatedClick(s, i % 2 ? pa : pb);
    });
    other.hide();
    Activate(*s.main);
    Settle(s);
    if (a->State != ElementState::Selected) return Fail(s, "the click did not select");
    QTest::mouseClick(Viewport(s), Qt::LeftButton, {}, pa);  // deselects
    Settle(s);
    return ms;
}

/// Selects about a third of the diagram: the first of the three parts of a nested diagram,
/// the first third of the statements of a flat one (as Ctrl+clicks would).
void SelectAThird(Session& s) {
    OT_STGRBASE* root = s.doc->Root();
    root->DeselectAll();
    if (s.shape == Shape::Nested) {
        Send(root->Block->First(), SGM_SELECT, SelectCode::Select, 0);
    } else {
        const QList<OT_STGRELEM*> all = root->Block->Children();
        for (qsizetype i = 0; i < all.size() / 3; ++i)
            Send(all[i], SGM_SELECT, SelectCode::Select, 0);
    }
    Settle(s);
}

/// The timed part of the cut, a function of its own so that a profile can collect it alone
/// (`--toggle-collect='*CutTimed*'`).
[[gnu::noinline]] double CutTimed(Session& s) {
    QElapsedTimer t;
    t.start();
    s.doc->Commands().CutElem()->trigger();
    Settle(s);
    return Ms(t);
}

double MeasureCut(Session& s) {
    SelectAThird(s);
    const int before = CountElements(s.doc->Scene());
    const double ms = CutTimed(s);
    if (CountElements(s.doc->Scene()) > before - before / 4)
        return Fail(s, "the cut took too little");
    return ms;
}

/// The timed part of the paste before `target` (`--toggle-collect='*PasteTimed*'`).
[[gnu::noinline]] double PasteTimed(Session& s, OT_STGRELEM* target) {
    QElapsedTimer t;
    t.start();
    s.doc->Commands().InsertElem()->trigger();
    Settle(s);
    const QPoint at = ViewPoint(s, target, {target->Width() / 2, 2});
    MoveMouse(Viewport(s), at);
    QTest::mouseClick(Viewport(s), Qt::LeftButton, {}, at);
    Settle(s);
    return Ms(t);
}

double MeasurePaste(Session& s) {
    OT_STGRELEM* target = s.doc->Root()->Block->First();
    if (!target) return Fail(s, "nothing left to paste before");
    const int before = CountElements(s.doc->Scene());
    const double ms = PasteTimed(s, target);
    if (CountElements(s.doc->Scene()) < before + before / 4)
        return Fail(s, "the paste took too little");
    return ms;
}

double EditTextOnce(Session& s, int run) {
    OT_STGRSEQ* st = VisibleStatement(s, 2);
    if (!st) return Fail(s, "no statement on screen");
    QElapsedTimer t;
    bool confirmed = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<TMiniEditDlg*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        poll.stop();
        QTest::keyClicks(dlg->Textfeld, QStringLiteral("y := %1").arg(run));
        t.start();
        QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
        confirmed = true;
        if (dlg->isVisible()) dlg->reject();
    });
    poll.start();
    const QByteArray old = st->TextWindow->GetText();
    // Ctrl+E edits the text under the pointer.
    MoveMouse(Viewport(s), ViewPoint(s, st, {10, st->Height() / 2}));
    QTest::keyClick(s.doc->View(), Qt::Key_E, Qt::ControlModifier);
    Settle(s);
    const double ms = Ms(t);
    if (!confirmed || st->TextWindow->GetText() == old) return Fail(s, "the text did not change");
    return ms;
}

double MeasureTextEdit(Session& s) {
    return Best(3, [&](int i) { return EditTextOnce(s, i); });
}

double InsertOnce(Session& s) {
    OT_STGRSEQ* st = VisibleStatement(s, 3);
    if (!st) return Fail(s, "no statement on screen");
    OT_STGRELEM* next = st->Next;
    QTest::mouseClick(s.main->ToolBox()->SeqBtn, Qt::LeftButton);
    Settle(s);
    const QPoint at = ViewPoint(s, st, {st->Width() / 2, st->Height() - 2});
    QElapsedTimer t;
    t.start();
    MoveMouse(Viewport(s), at);
    QTest::mouseClick(Viewport(s), Qt::LeftButton, {}, at);
    Settle(s);
    const double ms = Ms(t);
    QTest::mouseClick(s.main->ToolBox()->SelectBtn, Qt::LeftButton);
    Settle(s);
    if (st->Next == next) return Fail(s, "nothing was inserted");
    return ms;
}

double MeasureInsert(Session& s) {
    return Best(3, [&](int) { return InsertOnce(s); });
}

double DragOnce(Session& s) {
    OT_HMOVER* handle = nullptr;
    if (OT_STGRLOOP* loop = VisibleLoop(s)) handle = loop->WidthHandle;
    if (!handle) handle = s.doc->Root()->WidthHandle;
    const int y = std::min(handle->Height() / 2, 200);
    const int before = handle->Position;
    const QPoint from = ViewPoint(s, handle, {handle->Width() / 2, y});
    const QPoint to = from + QPoint(12, 0);
    MoveMouse(Viewport(s), from);
    Settle(s);
    QElapsedTimer t;
    t.start();
    QTest::mousePress(Viewport(s), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        MoveMouse(Viewport(s), from + QPoint(3 * i, 0), Qt::LeftButton);
        Settle(s);
    }
    QTest::mouseRelease(Viewport(s), Qt::LeftButton, {}, to);
    Settle(s);
    const double ms = Ms(t);
    if (handle->Position == before) return Fail(s, "the handle did not move");
    return ms;
}

double MeasureDrag(Session& s) {
    return Best(3, [&](int) { return DragOnce(s); });
}

/// Every statement of the diagram, depth first.
void CollectStatements(OT_STGROBJ* e, QList<OT_STGRSEQ*>& out) {
    if (auto* st = dynamic_cast<OT_STGRSEQ*>(e)) out.append(st);
    const QList<OT_STGROBJ*> children = e->ChildElements();
    for (OT_STGROBJ* c : children) CollectStatements(c, out);
}

/// A text edit as the mini editor confirms it, reported as the element reports it, and the
/// step the history records of it once the action has settled; the time of the recording.
double TextEditStep(Session& s, OT_STGRSEQ* st, const QByteArray& text) {
    st->TextWindow->SetText(text);
    Perform(s.doc, SGM_NOTIFYDOC, NotifyDoc::Modified);
    QElapsedTimer t;
    t.start();
    s.doc->History().Settle();
    return Ms(t);
}

double MeasureRecord(Session& s) {
    QList<OT_STGRSEQ*> statements;
    CollectStatements(s.doc->Root(), statements);
    if (statements.isEmpty()) return Fail(s, "no statement to edit");
    const int before = s.doc->History().Stack()->count();
    constexpr int kEdits = 20;
    double ms = 0;
    for (int i = 0; i < kEdits; ++i)
        ms += TextEditStep(s, statements[qsizetype(i) * 7919 % statements.size()],
                           "y := " + QByteArray::number(i));
    Settle(s);
    if (s.doc->History().Stack()->count() != before + kEdits)
        return Fail(s, "a text edit was not recorded");
    return ms / kEdits;
}

/// Undo or redo from the menu, with the layout and the repaint that follow.
double UndoOrRedo(Session& s, bool undo) {
    QAction* item = undo ? s.doc->Commands().UndoItem() : s.doc->Commands().RedoItem();
    constexpr int kSteps = 10;
    const int index = s.doc->History().Stack()->index();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kSteps; ++i) {
        item->trigger();
        Settle(s);
    }
    const double ms = Ms(t) / kSteps;
    if (s.doc->History().Stack()->index() != index + (undo ? -kSteps : kSteps))
        return Fail(s, undo ? "undo did not go back" : "redo did not go forward");
    if (s.doc->History().FullRebuilds() > 0) Fail(s, "an undo or redo read the whole diagram");
    return ms;
}

double MeasureUndo(Session& s) {
    return UndoOrRedo(s, true);
}

double MeasureRedo(Session& s) {
    return UndoOrRedo(s, false);
}

double MeasureHistoryMemory(Session& s) {
    QList<OT_STGRSEQ*> statements;
    CollectStatements(s.doc->Root(), statements);
    if (statements.isEmpty()) return Fail(s, "no statement to edit");
    constexpr int kEdits = 1000;
    s.doc->History().Reset();
    for (int i = 0; i < kEdits; ++i)
        TextEditStep(s, statements[qsizetype(i) * 7919 % statements.size()],
                     "z := " + QByteArray::number(i));
    Settle(s);
    if (s.doc->History().Stack()->count() != kEdits) return Fail(s, "a text edit was not recorded");
    return double(s.doc->History().MemoryBytes()) / 1e6;
}

double SaveOnce(Session& s) {
    QElapsedTimer t;
    t.start();
    const bool saved = s.doc->SaveToFile(s.saveAs);
    Settle(s);
    const double ms = Ms(t);
    return saved ? ms : Fail(s, "saving failed");
}

double MeasureSave(Session& s) {
    return Best(3, [&](int) { return SaveOnce(s); });
}

double MeasureMemory(Session& s) {
    return s.elements > 0 ? s.peakBytes / s.elements : Fail(s, "no elements");
}

double MeasureOpenMemory(Session& s) {
    return s.elements > 0 ? s.openBytes / s.elements : Fail(s, "no elements");
}

/// The memory the document holds, per element of the opened diagram, after a hundred text
/// edits more (each a step of the history) on top of the edits measured before: what closing
/// it gives back. The last action, as it closes the document.
double MeasureMemoryAfterEdits(Session& s) {
    QList<OT_STGRSEQ*> statements;
    CollectStatements(s.doc->Root(), statements);
    if (statements.isEmpty() || s.elements <= 0) return Fail(s, "no statement to edit");
    for (int i = 0; i < 100; ++i)
        TextEditStep(s, statements[qsizetype(i) * 4813 % statements.size()],
                     "w := " + QByteArray::number(i));
    Settle(s);
    const double held = double(HeapInUse());
    CloseAll(*s.main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.doc = nullptr;
    return (held - double(HeapInUse()) - gWindowBytes) / s.elements;
}

/// The figure of an action left out.
constexpr double kSkipped = -2;

struct Action {
    const char* name;
    const char* unit;
    double (*measure)(Session&);
};

// In this order: opening comes first, the others work on the opened document.
/// The code view's program made anew after an edit of one text: the code of the whole
/// diagram, its line map and the new text shown.
double MeasureCodeView(Session& s) {
    CodeViewDock* dock = CodeViewDock::AttachTo(*s.main, {});
    dock->show();
    QApplication::processEvents();
    OT_STGRSEQ* st = VisibleStatement(s, 2);
    if (!st) return Fail(s, "no statement on screen");
    const QByteArray old = st->TextWindow->GetText();
    const double ms = Best(3, [&](int run) {
        st->TextWindow->SetText(QByteArray("y := ") + QByteArray::number(run));
        QElapsedTimer t;
        t.start();
        dock->Refresh();
        QApplication::processEvents();
        return Ms(t);
    });
    st->TextWindow->SetText(old);
    dock->hide();
    QApplication::processEvents();
    return ms;
}

/// The find dialog of the session's window, open, searching for `text`.
FindReplaceDialog* FindDialog(Session& s, const QString& text) {
    s.main->FindReplaceClick();
    FindReplaceDialog* d = s.main->FindReplace();
    d->SearchField->setText(text);
    return d;
}

double FindOnce(Session& s) {
    // The one text that matches is the last one shown: the search walks the whole diagram.
    OT_STGROBJ* last = DiagramSearch::TextElements(s.doc->Root()).last();
    const QByteArray before = last->TextWindow->GetText();
    last->TextWindow->SetText(QByteArrayLiteral("gesucht := 1"));
    FindReplaceDialog* d = FindDialog(s, QStringLiteral("gesucht"));
    s.doc->Root()->DeselectAll();
    Settle(s);
    QElapsedTimer t;
    t.start();
    QTest::keyClick(d->SearchField, Qt::Key_F3);
    Settle(s);
    const double ms = Ms(t);
    d->close();
    const bool found = ElementTree::Current(s.doc->Root()) == last;
    last->TextWindow->SetText(before);
    s.doc->Root()->DeselectAll();
    Settle(s);
    return found ? ms : Fail(s, "the search did not find the text");
}

double MeasureFind(Session& s) {
    return Best(3, [&](int) { return FindOnce(s); });
}

double MeasureReplaceAll(Session& s) {
    FindReplaceDialog* d = FindDialog(s, QStringLiteral("Anweisung"));
    d->ReplaceField->setText(QStringLiteral("Zuweisung"));
    Settle(s);
    QElapsedTimer t;
    t.start();
    d->ReplaceAllClick();
    Settle(s);
    const double ms = Ms(t);
    d->close();
    if (s.doc->History().Stack()->undoText() != QStringLiteral("Ersetzen"))
        return Fail(s, "replacing made no step");
    return ms;
}

const Action kActions[] = {
    {"open: read, layout, first paint", "ms", MeasureOpen},
    {"selection click", "ms", MeasureClick},
    {"first click after activation", "ms", MeasureActivationClick},
    {"cut a third", "ms", MeasureCut},
    {"paste it back", "ms", MeasurePaste},
    {"confirmed text edit", "ms", MeasureTextEdit},
    {"insert from the tool box", "ms", MeasureInsert},
    {"width-handle drag", "ms", MeasureDrag},
    {"record a text edit for undo", "ms", MeasureRecord},
    {"undo, layout, repaint", "ms", MeasureUndo},
    {"redo, layout, repaint", "ms", MeasureRedo},
    {"save", "ms", MeasureSave},
    {"peak memory per element", "B", MeasureMemory},
    {"memory per element, opened", "B", MeasureOpenMemory},
    {"undo history, 1,000 text edits", "MB", MeasureHistoryMemory},
    {"code view after an edit", "ms", MeasureCodeView},
    {"find the last text (F3)", "ms", MeasureFind},
    {"replace in every statement", "ms", MeasureReplaceAll},
    {"memory per element, 100 edits", "B", MeasureMemoryAfterEdits},
};
constexpr int kActionCount = int(std::size(kActions));

/// What each figure should stay under, at 2,000 and at 20,000 statements (0: no target), and
/// why it may miss: the profile's answer, printed beside a missed figure.
struct Target {
    const char* action;
    double at2k;
    double at20k;
    const char* why;
};
const char* const kItems =
    "every element is a graphics item: Qt walks the subtree of every item a change moves "
    "(its dirty items) and the children of every item the paint or the pointer reaches, and "
    "the history walks every record of the blocks around a change, copying the unchanged "
    "ones";
const char* const kHitTest =
    "Qt's scene still steps over every child of each item under the pointer (a flat block's "
    "20,000, those outside the view hidden) for the press and the release, and over every "
    "child of a block that holds a changed item in its dirty-item pass";
const char* const kJoins =
    "every element is a graphics item: Qt sorts all children of a block again once one joins "
    "it, at the next paint or hit test, steps over all of them in its dirty-item pass and hit "
    "tests, and the layout walks every later sibling to move it (Qt's item only where it "
    "shows)";
const char* const kUndoSteps =
    "the step walks the record of every row of the block around the change, copying the "
    "unchanged ones, Qt's dirty-item pass steps over every child of that block, and the layout "
    "walks every later sibling to move it (Qt's item only where it shows)";
const Target kTargets[] = {
    {"open: read, layout, first paint", 30, 150,
     "reading creates two to three graphics items per element (Qt's bookkeeping of each as it "
     "enters the scene), lays everything out once, writes the history's first record and "
     "hides what lies outside the view; the walks over scattered items grow with the memory"},
    {"selection click", 1, 2, kHitTest},
    {"first click after activation", 1, 2,
     "the activation repaints the document window's frame and title bar (the style's "
     "drawing), not the diagram; then the click costs what a selection click does"},
    {"cut a third", 5, 16,
     "every cut item leaves the document's scene one by one (Qt's bookkeeping for each), the "
     "scene's removal batch has Qt sort every item that stays by stacking (walking up their "
     "parents), what joins the clipboard's list is recoloured, and the layout moves every later "
     "sibling"},
    {"paste it back", 5, 16,
     "every pasted item enters the document's scene one by one (Qt's bookkeeping and "
     "dirty-item pass for each), the history's step writes every record that came in, the "
     "click's hit tests step over every child of a flat block, the recolouring walks what came "
     "in, then the layout moves every later sibling and the paint"},
    {"confirmed text edit", 2, 5, kItems},
    {"insert from the tool box", 5, 16, kJoins},
    {"width-handle drag", 5, 16, kItems},
    {"record a text edit for undo", 1, 5,
     "the layout before the step walks every later sibling to move it (Qt's item only where "
     "it shows), and the step walks the records of the blocks around the change, copying the "
     "unchanged ones"},
    {"undo, layout, repaint", 5, 16, kUndoSteps},
    {"redo, layout, repaint", 5, 16, kUndoSteps},
    {"memory per element, 100 edits", 1500, 1500,
     "the opened diagram's items (see the figure above), the history's steps of every edit "
     "measured before (some 300 B a step; replacing in every statement keeps both sides of "
     "every text), and Qt gives every item on screen that an edit moves a table of where the "
     "view painted it (some 1.1 KB)"},
    {"memory per element, opened", 1500, 1500,
     "each element is two to three graphics items: Qt's own data of each is some 500 B, so "
     "that Qt holds some 1,140 B of a flat block's statement (two items, their lists), ours "
     "the statement, its text window, the text and its record (some 480 B); Qt gives every "
     "item on screen a table of where the view painted it (some 1.1 KB)"},
    {"undo history, 1,000 text edits", 0, 50, ""},
    {"code view after an edit", 16, 0,
     "each refresh reads the diagram as nodes, checks it, lowers it once and writes the program "
     "once, recording each line's element as it goes, and replaces the changed lines of the "
     "text; the texts' readings are kept"},
    {"find the last text (F3)", 16, 100,
     "the search walks every element in display order and reads each text"},
    {"replace in every statement", 30, 300,
     "every text replaced is set and reported once; the diagram is laid out once after"},
};
/// The most the biggest size's figure may be over the one before, for 50,000 / 20,000; for
/// other sizes the limit grows or shrinks with the sizes' own ratio.
constexpr double kMaxRatio = 2.75;

double RatioLimit(int prev, int last) {
    return kMaxRatio * (double(last) / prev) / 2.5;
}

const Target* TargetOf(const char* action) {
    for (const Target& t : kTargets)
        if (std::strcmp(t.action, action) == 0) return &t;
    return nullptr;
}

// --- building the files and running -----------------------------------------------------

QString WriteFile(const QString& dir, const char* name,
                  const std::function<int(OT_STGRBASE*)>& build) {
    OT_STGRBASE root(nullptr);
    build(&root);
    Perform(&root, SGM_REATTACH);
    root.LayoutRoot();
    const QString file =
        dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".stg");
    WriteDiagramFile(&root, file, QSize(1300, 1100));
    return file;
}

void CloseAll(TMainForm& main) {
    const QList<TMDIChild*> docs = main.Documents();
    for (TMDIChild* d : docs) {
        d->SetModified(false);
        d->Frame()->close();
    }
    FlushPostQueue();
    QApplication::processEvents();
    FlushPostQueue();
    // A closed window is deleted later, which processEvents alone never gets to: without this,
    // every document closed so far would stay and count for the next figures.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Column {
    Shape shape;
    int statements;
    std::vector<double> figures;
    QByteArray failure;
    int elements = 0;
};

/// With `--only WORDS`, the actions and extremes whose names do not hold WORDS are left out
/// (opening is always measured), as when profiling one action; `--only "cut,paste"` keeps
/// the ones whose names hold either.
const char* gOnly = nullptr;

bool Wanted(const char* name) {
    if (!gOnly) return true;
    for (const QByteArray& words : QByteArray(gOnly).split(','))
        if (!words.isEmpty() && std::strstr(name, words.constData())) return true;
    return false;
}

Column RunColumn(TMainForm& main, const QString& dir, Shape shape, int n) {
    Column c{shape, n, {}, {}};
    Session s;
    s.main = &main;
    s.shape = shape;
    s.file = WriteFile(dir, "diagram", [&](OT_STGRBASE* r) {
        return shape == Shape::Nested ? BuildNested(r, n) : BuildFlat(r, n);
    });
    s.saveAs = dir + QStringLiteral("/saved.stg");
    for (const Action& a : kActions) {
        const bool wanted = a.measure == MeasureOpen || Wanted(a.name);
        const double v = !wanted ? kSkipped : s.doc || a.measure == MeasureOpen ? a.measure(s) : -1;
        c.figures.push_back(v);
        std::fprintf(stderr, "  %s %d: %s %.1f\n", ShapeName(shape), n, a.name, v);
    }
    c.failure = s.failure;
    c.elements = s.elements;
    CloseAll(main);
    return c;
}

double OpenFileOnce(TMainForm& main, const QString& file) {
    Session s;
    s.main = &main;
    s.file = file;
    const double ms = OpenDocumentOnce(s, false);
    CloseAll(main);
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    RegisterStandardElements();
    std::vector<int> sizes;
    bool extremes = true;
    std::vector<Shape> shapes = {Shape::Nested, Shape::Flat};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-extremes") == 0)
            extremes = false;
        else if (std::strcmp(argv[i], "--extremes") == 0)
            shapes.clear();
        else if (std::strcmp(argv[i], "--nested") == 0)
            shapes = {Shape::Nested};
        else if (std::strcmp(argv[i], "--flat") == 0)
            shapes = {Shape::Flat};
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            gOnly = argv[++i];
        else if (std::atoi(argv[i]) > 0)
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {2000, 20000, 50000};

    QTemporaryDir dir;
    TSTGRCLIPBOARD clipboard;
    TMainForm main;
    main.resize(kViewport + QSize(200, 300));
    main.show();
    QApplication::setActiveWindow(&main);
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "the main window is not shown\n");

    {
        // An empty diagram's window, opened and closed once so that what stays does.
        const QString empty = WriteFile(dir.path(), "empty", [](OT_STGRBASE*) { return 0; });
        OpenFileOnce(main, empty);
        Session s;
        s.main = &main;
        s.file = empty;
        const size_t before = HeapInUse();
        OpenDocumentOnce(s, false);
        gWindowBytes = std::max(0.0, double(HeapInUse()) - double(before));
        CloseAll(main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<Column> columns;
    for (Shape shape : shapes)
        for (int n : sizes) columns.push_back(RunColumn(main, dir.path(), shape, n));

    if (!columns.empty()) {
        std::printf("Platform: %s; every figure is the best of a few runs, in one thread.\n\n",
                    qPrintable(QGuiApplication::platformName()));
        std::printf("%-34s", "action");
        for (Shape shape : shapes) {
            for (int n : sizes)
                std::printf(" %9s", qPrintable(QStringLiteral("%1 %2")
                                                   .arg(QLatin1StringView(ShapeName(shape)).left(1))
                                                   .arg(n)));
            if (sizes.size() > 1) std::printf(" %7s", "ratio");
        }
        std::printf("\n");
        const size_t per = sizes.size();
        for (int a = 0; a < kActionCount; ++a) {
            std::printf("%-30s %3s", kActions[a].name, kActions[a].unit);
            for (size_t shapeAt = 0; shapeAt < shapes.size(); ++shapeAt) {
                for (size_t i = 0; i < per; ++i) {
                    const double v = columns[shapeAt * per + i].figures[size_t(a)];
                    if (v == kSkipped)
                        std::printf(" %9s", "-");
                    else if (v < 0)
                        std::printf(" %9s", "failed");
                    else
                        std::printf(" %9.1f", v);
                }
                if (per > 1) {
                    const double last = columns[shapeAt * per + per - 1].figures[size_t(a)];
                    const double prev = columns[shapeAt * per + per - 2].figures[size_t(a)];
                    if (last >= 0 && prev > 0)
                        std::printf(" %7.2f", last / prev);
                    else
                        std::printf(" %7s", "-");
                }
            }
            std::printf("\n");
        }
        std::printf("%-34s", "elements");
        for (size_t i = 0; i < columns.size(); ++i) {
            std::printf(" %9d", columns[i].elements);
            if (per > 1 && i % per == per - 1) std::printf(" %7s", "");
        }
        std::printf("\nratio: the biggest size's figure over the one before (%d / %d statements)\n",
                    sizes.back(), sizes.size() > 1 ? sizes[sizes.size() - 2] : sizes.back());
        for (const Column& c : columns)
            if (!c.failure.isEmpty())
                std::printf("failed at %s %d: %s\n", ShapeName(c.shape), c.statements,
                            c.failure.constData());

        // Every figure against its target, so a run says exactly which one misses and why.
        const double ratioLimit =
            sizes.size() > 1 ? RatioLimit(sizes[sizes.size() - 2], sizes.back()) : kMaxRatio;
        std::printf(
            "\ntargets (2,000 / 20,000 statements; ratio at most %.2f, %.2f for %d / %d):\n",
            kMaxRatio, ratioLimit, sizes.back(),
            sizes.size() > 1 ? sizes[sizes.size() - 2] : sizes.back());
        int missed = 0;
        for (size_t shapeAt = 0; shapeAt < shapes.size(); ++shapeAt) {
            for (int a = 0; a < kActionCount; ++a) {
                const Target* t = TargetOf(kActions[a].name);
                for (size_t i = 0; i < per; ++i) {
                    const Column& c = columns[shapeAt * per + i];
                    const double limit = !t                      ? 0
                                         : c.statements == 2000  ? t->at2k
                                         : c.statements == 20000 ? t->at20k
                                                                 : 0;
                    const double v = c.figures[size_t(a)];
                    if (limit <= 0 || v < 0) continue;
                    const bool met = v < limit;
                    if (!met) ++missed;
                    std::printf("  %-6s %s %d: %.1f %s, target under %.0f: %s%s%s\n",
                                met ? "met" : "MISSED", ShapeName(c.shape), c.statements, v,
                                kActions[a].unit, limit, kActions[a].name, met ? "" : " - ",
                                met ? "" : t->why);
                }
                if (per > 1 && t && std::strcmp(kActions[a].unit, "ms") == 0) {
                    const double last = columns[shapeAt * per + per - 1].figures[size_t(a)];
                    const double prev = columns[shapeAt * per + per - 2].figures[size_t(a)];
                    if (last >= 0 && prev > 0 && last / prev > ratioLimit) {
                        ++missed;
                        std::printf(
                            "  MISSED %s ratio %.2f: %s - grows faster than the diagram: %s\n",
                            ShapeName(shapes[shapeAt]), last / prev, kActions[a].name, t->why);
                    }
                }
            }
        }
        std::printf("%d figure(s) missed their target\n", missed);
    }
    if (extremes) {
        std::printf("\nextremes                                     ms\n");
        struct Extreme {
            const char* name;
            std::function<int(OT_STGRBASE*)> build;
            double target;
        };
        const Extreme cases[] = {
            {"499 nested loops: open and show", [](OT_STGRBASE* r) { return BuildDeep(r, 499); },
             100},
            {"100,000 case branches: open and show",
             [](OT_STGRBASE* r) { return BuildWide(r, 100000); }, 1000},
            {"1,000,000 flat statements: open and show",
             [](OT_STGRBASE* r) { return BuildFlat(r, 1000000); }, 5000},
        };
        for (const Extreme& e : cases) {
            if (!Wanted(e.name)) continue;
            const QString file = WriteFile(dir.path(), "extreme", e.build);
            malloc_trim(0);
            const long before = ProcStatusKb("VmRSS:");
            ResetPeakMemory();
            const double ms = OpenFileOnce(main, file);
            const double peakMb = double(ProcStatusKb("VmHWM:") - before) / 1024.0;
            std::printf("%-44s %9.1f  %s (target under %.0f), peak memory %.0f MB\n", e.name, ms,
                        ms < e.target ? "met" : "MISSED", e.target, peakMb);
            std::fflush(stdout);
        }
    }
    return 0;
}
