/*
 * Lays out, draws and edits a head with a sloping line and the branch columns below it. The
 * branches form a linked chain from FirstBranch through Next, and Branches() copies that chain
 * into a list before code walks or changes it. Arrange and ComputeMinHeight share the width by the
 * same proportions, so a change to one has to be matched in the other. Edits arrive as messages in
 * WndProc, change the chain through ElementChain and end with a relayout request. Nodes are read
 * and written branch by branch in chain order.
 */
#include "elements/multiwaybranch.h"

#include "core/geometry.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/elementchain.h"
#include "elements/elementclipboard.h"
#include "elements/nestinglimit.h"
#include "texts/shapedtextwindows.h"

namespace kp {

OT_STGRCASE::OT_STGRCASE(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRELEM(owner, left, top, width, height) {
    TextWindow = new OT_CASETWIND(this);
    TextWindow->SetAlignment(Align::Top);
    TextWindow->SetMargins(2);
    TextWindow->SetText(KindInfo(NodeKind::MultiWayBranch).DefaultText());
    TextWindow->ShapePos = width;
    TextWindow->SetPointerEnabled(false);
    auto* first = new OT_STGRTAG(this, 0, 0, width / 2 - 1, height);
    // The second and third columns start with the same bounds; Arrange later gives each its own
    // place.
    auto* second = new OT_STGRTAG(this, width / 2, 0, width / 2, height);
    auto* third = new OT_STGRTAG(this, width / 2, 0, width / 2, height);
    AppendBranch(first);
    AppendBranch(second);
    AppendBranch(third);
}

QList<OT_STGRTAG*> OT_STGRCASE::Branches() const {
    QList<OT_STGRTAG*> out;
    for (OT_STGRELEM* b = FirstBranch; b; b = b->Next) out.append(static_cast<OT_STGRTAG*>(b));
    return out;
}

// The slope falls by the head's height over Width() + 1 columns, so the divisor is at least 1 for
// a width of 0. With a head 40 high and a width of 99, x = 50 gives 50 * 40 / 100 = 20. The result
// is valid only once the head has its final height.
int OT_STGRCASE::DiagonalY(int x) const {
    return RoundHalfEven(qint64(x) * TextWindow->Height(), qint64(Width()) + 1);
}

int OT_STGRCASE::SumOfMinWidths() const {
    int sum = 0;
    // The extra 1 is the separator column beside each branch: minimal widths 30, 30 and 60 give 31
    // + 31 + 61 = 123. The floor of 20 also keeps the total usable as a divisor when the chain is
    // empty.
    for (OT_STGRTAG* b : Branches()) sum += b->MinWidth() + 1;
    return std::max(sum, 20);
}

// The head stays disabled: it gets only the events this element hands to it.
void OT_STGRCASE::EnableText(bool) {}

void OT_STGRCASE::ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) {
    // While this element itself is selected, its branches are passed over; the base call below
    // runs in either case.
    if (State != ElementState::Selected && FirstBranch)
        FirstBranch->ForwardToChain(msg, wParam, lParam);
    OT_STGRELEM::ForwardToChain(msg, wParam, lParam);
}

void OT_STGRCASE::ApplyColors(bool selected) {
    OT_STGRELEM::ApplyColors(selected);
    // The head takes the pen from this element's canvas, so the base must have coloured that
    // canvas first.
    TextWindow->SetPen(CanvasPen());
}

void OT_STGRCASE::Arrange() {
    const int w = Width();
    const int h = Height();
    TextWindow->SetWidth(w);
    TextWindow->ShapePos = w;
    // The height follows from the width and ShapePos set above, and DiagonalY reads it for every
    // column below, so this has to come before the loop.
    TextWindow->AdjustHeight();
    const int th = TextWindow->Height();
    TextWindow->setZValue(2);
    TextWindow->SetPointerEnabled(false);
    QPolygon outline;
    outline << QPoint(-1, -1) << QPoint(w, th - 1) << QPoint(w, h) << QPoint(-1, h);
    const int total = SumOfMinWidths();
    int x = 0;
    for (OT_STGRTAG* b : Branches()) {
        // Each column gets its share of the width, and the last takes what is left, so rounding
        // never leaves a gap at the right edge. With minimal widths 30, 30 and 60 (total 123) and
        // w = 246, the columns are 60, 60 and 246 - 122 = 124 wide.
        const int bw = b->Next ? RoundHalfEven(qint64(b->MinWidth()) * w, total) : w - x;
        const int top = DiagonalY(x + 1);
        const int drop = DiagonalY(x + bw) - top;
        // A branch of the same size under another part of the slope arranges its label anew.
        if (b->Drop != drop) {
            b->Drop = drop;
            b->ArrangeAgain();
        }
        // Drop and Outline are stored before the bounds are set, so anything that runs from the
        // resize already finds the new slope.
        b->Outline = outline;
        b->SetElementBounds(x, top, bw, h - top);
        x += bw + 1;
    }
}

int OT_STGRCASE::ComputeMinWidth() {
    return std::max(TextWindow->GetMinWidth(), SumOfMinWidths());
}

// Repeats the column split of Arrange for a width the element need not have yet, so the slope is
// computed from a and b instead of through DiagonalY. The tallest column decides the result.
int OT_STGRCASE::ComputeMinHeight(int a) {
    const int b = TextWindow->HeightForWidth(a);
    const int total = SumOfMinWidths();
    // An enclosing element may ask at a width of -1 (a two-way branch at width 0); the diagonal
    // then has no span, and dividing by it must not bring the program down.
    const qint64 span = std::max<qint64>(qint64(a) + 1, 1);
    int x = 0;
    int result = 0;
    for (OT_STGRTAG* p : Branches()) {
        const int e = p->Next ? RoundHalfEven(qint64(p->MinWidth()) * a, total) : a - x;
        const int g = RoundHalfEven(qint64(x + 1) * b, span) - 1;
        const int k = RoundHalfEven(qint64(x + 1 + e) * b, span) - 1;
        const int drop = k - g;
        int c = p->TextWindow->HeightForWidth(e);
        // A label must reach below the slope over its whole column. With b = 40, a = 99 and a
        // first column of 49, g is -1 and k is 19, so drop is 20 and a label 15 high counts as 21.
        if (c <= drop) c = drop + 1;
        result = std::max(result, g + c + p->Body->MinHeight(e));
        x += e + 1;
    }
    return result;
}

void OT_STGRCASE::DrawShape(DrawSurface& surface, QPoint origin) {
    const int h = Height();
    for (OT_STGRTAG* b : Branches()) {
        if (!b->Next) break;
        // Arrange leaves one free pixel column behind each branch, and d is that column. The last
        // branch has none, as it ends at the element's edge.
        const int d = b->Left() + b->Width();
        surface.Line(origin.x() + d, origin.y() + DiagonalY(d + 1) - 1, origin.x() + d,
                     origin.y() + h);
    }
}

void OT_STGRCASE::DrawTo(DrawSurface& surface, QPoint origin) {
    OT_STGRELEM::DrawTo(surface, origin);
    OffsetToParent(origin);
    // The branches are drawn after the base and with the shifted origin; the base call needs the
    // origin as it came in.
    for (OT_STGRTAG* b : Branches()) b->DrawTo(surface, origin);
}

OT_STGRTAG* OT_STGRCASE::NewBranch(int width) {
    auto* b = new OT_STGRTAG(this, 0, 0, width, Height());
    b->AttachToRoot();
    return b;
}

void OT_STGRCASE::AppendBranch(OT_STGRTAG* b) {
    // The previous append serves as the starting point for finding the end, which spares a walk
    // from the first branch each time.
    ElementChain::Append(this, b, lastAppended_);
    lastAppended_ = b;
}

void OT_STGRCASE::DeleteBranches() {
    // The list is taken before the chain is detached, because afterwards the branches could no
    // longer be reached from FirstBranch to be deleted.
    const QList<OT_STGRTAG*> branches = Branches();
    ElementChain::Detach(this);
    for (OT_STGRTAG* b : branches) delete b;
}

QList<OT_STGRTAG*> OT_STGRCASE::InsertBranches(OT_STGRTAG* predecessor) {
    QList<OT_STGRTAG*> inserted;
    ElementClipboard* clipboard = TheClipboard();
    while (clipboard) {
        auto* e = static_cast<OT_STGRTAG*>(clipboard->TakeBranch(this));
        if (!e) break;
        // Without a predecessor the branch is linked behind this element itself, which puts it
        // first. Moving predecessor on to e keeps the clipboard's order: A and B pasted behind X
        // give X, A, B.
        ElementChain::LinkBehind(this, predecessor ? static_cast<OT_STGRELEM*>(predecessor) : this,
                                 e);
        predecessor = e;
        inserted.append(e);
    }
    Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
    Post(MainWindowReceiver(), SGM_ENDINSERT, 0, 0);
    return inserted;
}

void OT_STGRCASE::InsertHere(InsertWhere where, OT_STGRTAG* reference) {
    const QList<OT_STGRTAG*> branches = Branches();
    // An index of -1 means that nothing is inserted: there is no reference, it is not in this
    // chain, or the nesting check below refused. The reference still returns to its normal state
    // and the relayout still follows.
    qsizetype at = reference ? branches.indexOf(reference) : -1;
    // Nothing goes deeper than a file can hold: the insertion is refused as a whole.
    if (at >= 0 && TheClipboard() && !NestingLimit::Fits(this, TheClipboard()->Pending())) {
        NestingLimit::Refused(this);
        Post(MainWindowReceiver(), SGM_ENDINSERT, 0, 0);
        at = -1;
    }
    QList<OT_STGRTAG*> inserted;
    if (at >= 0 && where == InsertWhere::Before)
        inserted = InsertBranches(at == 0 ? nullptr : branches[at - 1]);
    else if (at >= 0 && where == InsertWhere::After)
        inserted = InsertBranches(reference);
    if (reference) reference->SetState(ElementState::Normal);
    // Only the branches that came in join the diagram and take its colours: the others have.
    for (OT_STGRTAG* b : inserted) Perform(b, SGM_REATTACH, 0, 0);
    Perform(this, SGM_RELAYOUT, RelayoutCode::Changed);
}

void OT_STGRCASE::RemoveChild(RemoveCode mode, OT_STGRTAG* branch) {
    // Unlink comes before anything else, so a branch that is not in this chain is neither cut nor
    // deleted.
    if (!branch || !ElementChain::Unlink(this, branch)) return;
    if (mode == RemoveCode::Cut && TheClipboard())
        TheClipboard()->AddElement(branch);
    else
        delete branch;
    // The chain must not stay empty after a removal, so a fresh branch takes the place of the last
    // one.
    if (!FirstBranch) {
        AppendBranch(NewBranch(Width()));
        FirstBranch->ApplyColors(false);
    }
    Perform(this, SGM_RELAYOUT, RelayoutCode::Changed);
    Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
}

void OT_STGRCASE::WndProc(Message& m) {
    switch (m.msg) {
        case WM_LBUTTONDBLCLK:
            // Reached only where no column covers the element: the head and the gaps.
            Perform(TextWindow, m);
            return;
        case SGM_FORWARDMOUSE: {
            // The wrapped message carries the number of the real mouse message in wParam; the head
            // receives it as if it had come directly.
            Message forwarded{m.wParam, 0, m.Point(), 0};
            Perform(TextWindow, forwarded);
            return;
        }
        case SGM_INSERTHERE:
            InsertHere(m.As<InsertWhere>(), m.ObjectAs<OT_STGRTAG>());
            return;
        case SGM_REMOVECHILD:
            RemoveChild(m.As<RemoveCode>(), m.ObjectAs<OT_STGRTAG>());
            return;
        default:
            OT_STGRELEM::WndProc(m);
    }
}

void OT_STGRCASE::FromNode(const DiagramNode& node) {
    OT_STGRELEM::FromNode(node);
    DeleteBranches();
    for (const auto& branch : node.branches) {
        // The 40 is a provisional width: Arrange replaces it with the column's share.
        OT_STGRTAG* b = NewBranch(40);
        AppendBranch(b);
        b->FromNode(*branch);
    }
    if (!FirstBranch) AppendBranch(NewBranch(40));
}

void OT_STGRCASE::ToNode(DiagramNode& node) {
    OT_STGRELEM::ToNode(node);
    if (!FirstBranch) AppendBranch(NewBranch(Width()));
    // Clearing first keeps branches already in the node from being written twice.
    node.branches.clear();
    for (OT_STGRTAG* b : Branches()) {
        node.branches.push_back(std::make_unique<DiagramNode>(NodeKind::CaseBranch));
        b->ToNode(*node.branches.back());
    }
}

}  // namespace kp
