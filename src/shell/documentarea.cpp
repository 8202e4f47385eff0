/*
 * Manages the document windows inside the main window: which are open, which is active, and how
 * they are placed and stacked. Nearly all of it rests on OpenFrames, which takes the area's
 * subwindows in creation or stacking order and leaves out those whose document is missing or
 * closing. Arranging works in creation order, so a window's place does not depend on which was
 * used last, while stepping between windows works in stacking order. No list is stored here; each
 * call asks QMdiArea anew.
 */
#include "shell/documentarea.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <cmath>

#include "documents/documentwindow.h"
#include "platform/colorvalue.h"

namespace kp {

DocumentArea::DocumentArea(QWidget* parent) : QMdiArea(parent) {
    setBackground(ResolveColor(SystemColor(SysColor::AppWorkspace)));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setActivationOrder(QMdiArea::StackingOrder);
}

QList<QMdiSubWindow*> DocumentArea::OpenFrames(WindowOrder order) const {
    QList<QMdiSubWindow*> frames;
    const QList<QMdiSubWindow*> all = subWindowList(order);
    for (QMdiSubWindow* w : all) {
        auto* frame = qobject_cast<DocumentFrame*>(w);
        if (frame && frame->Document() && !frame->Document()->IsClosing()) frames.append(w);
    }
    return frames;
}

QList<TMDIChild*> DocumentArea::Documents() const {
    QList<TMDIChild*> documents;
    const QList<QMdiSubWindow*> frames = OpenFrames(CreationOrder);
    // The static cast relies on OpenFrames letting only DocumentFrame objects with a document
    // through.
    for (QMdiSubWindow* w : frames) documents.append(static_cast<DocumentFrame*>(w)->Document());
    return documents;
}

TMDIChild* DocumentArea::ActiveDocument() const {
    auto* frame = qobject_cast<DocumentFrame*>(currentSubWindow());
    // A closing document is no longer reported as active, in keeping with Documents(); callers
    // must expect null.
    if (!frame || !frame->Document() || frame->Document()->IsClosing()) return nullptr;
    return frame->Document();
}

void DocumentArea::AddDocument(TMDIChild* document) {
    addSubWindow(document->Frame());
    document->Frame()->show();
    KeepInside(document->Frame());
}

void DocumentArea::KeepInside(QMdiSubWindow* frame) {
    // Where the area finds no free place it may put a window partly outside; it moves back
    // in as far as its size allows.
    const QSize area = viewport()->size();
    QRect g = frame->geometry();
    // The order of min and max matters. In an area 800 wide, a frame 300 wide at 600 moves to 500;
    // one 900 wide would get -100, which max lifts to 0, so its left edge stays visible.
    g.moveLeft(std::max(0, std::min(g.left(), area.width() - g.width())));
    g.moveTop(std::max(0, std::min(g.top(), area.height() - g.height())));
    if (g != frame->geometry()) frame->setGeometry(g);
}

void DocumentArea::Cascade() {
    cascadeSubWindows();
}

void DocumentArea::TileWide() {
    QList<QMdiSubWindow*> frames;
    const QList<QMdiSubWindow*> open = OpenFrames(CreationOrder);
    for (QMdiSubWindow* w : open)
        if (!w->isMinimized()) frames.append(w);
    if (frames.isEmpty()) return;
    const int n = int(frames.size());
    // Fewer columns than rows, so every tile is wide rather than tall.
    const int columns = std::max(1, int(std::floor(std::sqrt(double(n)))));
    // Rounded up: 5 windows give 2 columns and 3 rows. The tiles fill column by column, so the
    // first column holds 3 windows and the second 2, each of these half the area's height.
    const int rows = (n + columns - 1) / columns;
    const QSize area = viewport()->size();
    for (int i = 0; i < n; ++i) {
        const int column = i / rows;
        // the last column may hold fewer windows; they share its height
        const int inColumn = std::min(rows, n - column * rows);
        const int row = i % rows;
        const int x0 = area.width() * column / columns;
        // Both edges come from the same formula, so neighbours meet without a gap: a width of 100
        // in 3 columns has edges at 0, 33, 66 and 100.
        const int x1 = area.width() * (column + 1) / columns;
        const int y0 = area.height() * row / inColumn;
        const int y1 = area.height() * (row + 1) / inColumn;
        // An enlarged window gives up its enlargement and takes its tile.
        if (auto* frame = qobject_cast<DocumentFrame*>(frames[i]);
            frame && frame->Document() && frame->Document()->Enlarged())
            frame->Document()->ToggleEnlarged();
        // Set after the enlargement is given up, so the tile is the last geometry the window gets.
        frames[i]->setGeometry(x0, y0, x1 - x0, y1 - y0);
    }
}

void DocumentArea::ArrangeIcons() {
    const QList<QMdiSubWindow*> open = OpenFrames(CreationOrder);
    int x = 0;
    // Rows are filled from the left and stack upwards from the bottom edge.
    int rowBottom = viewport()->height();
    int rowHeight = 0;
    for (QMdiSubWindow* w : open) {
        if (!w->isMinimized()) continue;
        const QSize s = w->size();
        // In a viewport 400 wide, icons 160 wide sit at 0 and 160; the third would end at 480 and
        // opens the row above. The test for x > 0 keeps an icon wider than the viewport from
        // skipping a row that is still empty.
        if (x > 0 && x + s.width() > viewport()->width()) {
            x = 0;
            rowBottom -= rowHeight;
            rowHeight = 0;
        }
        w->move(x, rowBottom - s.height());
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
}

void DocumentArea::MinimiseAll() {
    const QList<QMdiSubWindow*> open = OpenFrames(CreationOrder);
    for (auto it = open.crbegin(); it != open.crend(); ++it) (*it)->showMinimized();
}

void DocumentArea::NextWindow() {
    const QList<QMdiSubWindow*> stack = OpenFrames(StackingOrder);
    if (stack.size() < 2) return;
    // The stacking list runs from the bottom to the top, so its first entry is the window furthest
    // behind. Activating it lifts it to the top, and repeated calls go round all windows.
    setActiveSubWindow(stack.first());
}

void DocumentArea::PreviousWindow() {
    const QList<QMdiSubWindow*> stack = OpenFrames(StackingOrder);
    if (stack.size() < 2) return;
    QMdiSubWindow* active = currentSubWindow();
    if (!active) active = stack.last();
    QMdiSubWindow* behind = nullptr;
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (*it != active) {
            // The topmost window other than the active one. From A, B, C with C on top, B is
            // activated and C lowered, giving C, A, B; NextWindow would then bring C back.
            behind = *it;
            break;
        }
    // Lowered after the activation, which would otherwise lift it again.
    setActiveSubWindow(behind);
    active->lower();
}

}  // namespace kp
