#include "elements/block.h"

#include <limits>

#include "core/elementkinds.h"

#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementchain.h"
#include "elements/elementclipboard.h"
#include "elements/nestinglimit.h"
#include "platform/postqueue.h"

namespace kp {

OT_STGRGRP::OT_STGRGRP(ControlItem* owner, int left, int top, int width, int height)
    : OT_STGRELEM(owner, left, top, width, height) {
    // The paint learns which part of the block it exposes, so it draws only those rows.
    setFlag(ItemUsesExtendedStyleOption);
}

QList<OT_STGRELEM*> OT_STGRGRP::Children() const {
    QList<OT_STGRELEM*> out;
    for (OT_STGRELEM* c = Next; c; c = c->Next) out.append(c);
    return out;
}

void OT_STGRGRP::AppendChild(OT_STGRELEM* e) {
    ElementChain::Append(this, e, lastAppended_);
    lastAppended_ = e;
}

OT_STGRELEM* OT_STGRGRP::LinkBefore(OT_STGRELEM* child) {
    return ElementChain::LinkBefore(this, child, lastPredecessor_);
}

void OT_STGRGRP::LayoutChangedWithin(OT_STGROBJ* child) {
    if (!child) {
        // The block's own change (a child linked or unlinked among them): every row anew.
        partialArrange_ = false;
        arrangeFrom_ = nullptr;
        return;
    }
    // An element the block holds outside its chain (not yet linked) is no row of it.
    if (!partialArrange_ || !child->InChain()) return;
    auto* row = static_cast<OT_STGRELEM*>(child);
    if (!arrangeFrom_ || row->Top() < arrangeFrom_->Top()) arrangeFrom_ = row;
}

void OT_STGRGRP::Arrange() {
    const int w = Width();
    const int h = Height();
    const quint32 generation = Root ? quint32(Root->LayoutGeneration()) : 0;
    OT_STGRELEM* c = Next;
    int y = 0;
    if (partialArrange_ && arrangeFrom_ && Root && w == arrangedWidth_ &&
        generation == arrangedGeneration_) {
        c = arrangeFrom_;
        y = c->Top();
#ifndef NDEBUG
        // The rows above stand where a whole arrangement puts them.
        int at = 0;
        OT_STGRELEM* p = Next;
        for (; p && p != c; p = p->Next) {
            Q_ASSERT(p->Top() == at && p->Width() == w && p->Height() == p->MinHeight(w));
            at += p->Height() + 1;
        }
        Q_ASSERT(p == c && at == y);
#endif
    }
    for (; c; c = c->Next) {
        const int ch = c->Next ? c->MinHeight(w) : h - y;
        c->SetElementBounds(0, y, w, ch);
        y += ch + 1;
    }
    // A child's change that comes while it is arranged (a split fitted anew) climbs through
    // the block again and is placed at the next layout: the hint starts empty after this one.
    partialArrange_ = Root != nullptr;
    arrangeFrom_ = nullptr;
    arrangedWidth_ = w;
    arrangedGeneration_ = generation;
}

int OT_STGRGRP::ComputeMinWidth() {
    // Widths are whole ints here: a child wider than 16 bits (a multi-way branch of thousands
    // of columns) counts with all of its width, so that the diagram opens as wide as it was.
    int widest = 20;
    for (OT_STGRELEM* c = Next; c; c = c->Next) widest = std::max(widest, c->MinWidth());
    return widest;
}

int OT_STGRGRP::ComputeMinHeight(int width) {
    int sum = -1;
    for (OT_STGRELEM* c = Next; c; c = c->Next) sum += c->MinHeight(width) + 1;
    return std::max(sum, 20);
}

namespace {

/// The lines between the children of `block`, those of rows from `top` to `bottom` alone.
void DrawRowLines(const OT_STGRGRP& block, DrawSurface& surface, QPoint origin, int top,
                  int bottom) {
    const int x = origin.x();
    const int y = origin.y();
    const int w = block.Width();
    for (OT_STGRELEM* c = block.Next; c; c = c->Next) {
        if (!c->Next) break;
        const int row = y + c->Top() + c->Height();
        if (row >= top && row <= bottom) surface.Line(x - 1, row, x + w, row);
    }
}

}  // namespace

void OT_STGRGRP::Paint(DrawSurface& surface) {
    if (!Next) {
        DrawShape(surface, QPoint(0, 0));
        return;
    }
    // A long block shows a few of its rows: the lines of the others are not drawn at all.
    const QRect clip = surface.ClipBox();
    const int reach = CanvasPen().width + 1;
    DrawRowLines(*this, surface, QPoint(0, 0), clip.top() - reach, clip.bottom() + reach);
}

void OT_STGRGRP::DrawShape(DrawSurface& surface, QPoint origin) {
    const int x = origin.x();
    const int y = origin.y();
    const int w = Width();
    const int h = Height();
    if (Next) {
        DrawRowLines(*this, surface, origin, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max());
    } else {
        surface.Line(x + w / 6, y + h - h / 6, x + w - w / 6, y + h / 6);
    }
}

void OT_STGRGRP::DrawTo(DrawSurface& surface, QPoint origin) {
    OffsetToParent(origin);
    DrawShape(surface, origin);
    if (Next) Next->DrawTo(surface, origin);
}

void OT_STGRGRP::DrawInsertMark(DrawSurface& surface, quint8 s) {
    if (s == ElementState::InsertBefore || s == ElementState::InsertAfter ||
        s == ElementState::InsertInto)
        surface.InvertRect(surface.ClipBox());
}

std::optional<ColorValue> OT_STGRGRP::NormalColor() const {
    return Root ? Root->BlockColor() : clWhite;
}

bool OT_STGRGRP::TrackInsertPosition(const Message& mouse) {
    Message copy = mouse;
    copy.wParam = WParam(QueryInsert::DecideHere);
    if (AskParentInsert(copy)) {
        SetState(ElementState::Neutral);
        return true;
    }
    if (!Next && !PendingIsBranch()) {
        SetState(ElementState::InsertInto);
        return true;
    }
    SetState(ElementState::Neutral);
    return false;
}

void OT_STGRGRP::InsertHere(InsertWhere where, OT_STGRELEM* reference) {
    OT_STGRELEM* place = nullptr;
    if (reference && where == InsertWhere::Before) {
        for (OT_STGRELEM* p = this; p; p = p->Next)
            if (p->Next == reference) {
                place = p;
                break;
            }
    } else if (reference && where == InsertWhere::After) {
        // The reference must be the block itself or one of its children.
        for (OT_STGRELEM* p = this; p; p = p->Next)
            if (p == reference) {
                place = p;
                break;
            }
    }
    ElementClipboard* clipboard = TheClipboard();
    // Nothing goes deeper than a file can hold: the insertion is refused as a whole.
    if (place && clipboard && !NestingLimit::Fits(this, clipboard->Pending())) {
        NestingLimit::Refused(this);
        Post(MainWindowReceiver(), SGM_ENDINSERT, 0, 0);
        place = nullptr;
    }
    QList<OT_STGRELEM*> inserted;
    if (place) {
        while (clipboard) {
            OT_STGRELEM* e = clipboard->TakeElement(this);
            if (!e) break;
            ElementChain::LinkBehind(this, place, e);
            place = e;
            inserted.append(e);
        }
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
        Post(MainWindowReceiver(), SGM_ENDINSERT, 0, 0);
    }
    if (reference) reference->SetState(ElementState::Normal);
    // Only what came in joins the diagram and takes its colours: the rest of the block has.
    for (OT_STGRELEM* e : inserted) Perform(e, SGM_REATTACH, 0, 0);
    Perform(this, SGM_RELAYOUT, RelayoutCode::Changed);
}

void OT_STGRGRP::RemoveChild(RemoveCode code, OT_STGRELEM* child) {
    if (!child) return;
    OT_STGRELEM* q = LinkBefore(child);
    if (!q) return;
    lastPredecessor_ = q != this ? q : nullptr;
    ElementChain::Unlink(this, child, q);
    if (code == RemoveCode::Cut) {
        if (ElementClipboard* clipboard = TheClipboard())
            clipboard->AddElement(child);
        else
            delete child;
    } else {
        delete child;
    }
    RelayoutOnce();
    NoteRemovalOnce();
}

void OT_STGRGRP::NoteRemovalOnce() {
    // A cut of thousands of elements posts its removals at once: the first tells the document
    // (its notice is on its way behind all of them), the others have nothing to add.
    if (removalNoted_) return;
    removalNoted_ = true;
    Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
    PostToQueue(this,
                [](QObject* target) { static_cast<OT_STGRGRP*>(target)->removalNoted_ = false; });
}

void OT_STGRGRP::RelayoutOnce() {
    // The removals of a cut or a delete are posted one per element: the block lays out once,
    // after all of them, instead of once per element.
    if (relayoutPosted_) return;
    relayoutPosted_ = true;
    PostToQueue(this, [](QObject* target) {
        auto* block = static_cast<OT_STGRGRP*>(target);
        block->relayoutPosted_ = false;
        Perform(block, SGM_RELAYOUT, RelayoutCode::Changed);
    });
}

void OT_STGRGRP::Clear() {
    ElementChain::Detach(this);
    const QList<OT_STGROBJ*> children = ChildElements();
    for (OT_STGROBJ* c : children) delete c;
}

void OT_STGRGRP::WndProc(Message& m) {
    switch (m.msg) {
        case SGM_INSERTHERE:
            InsertHere(m.As<InsertWhere>(), m.ObjectAs<OT_STGRELEM>());
            return;
        case SGM_REMOVECHILD:
            RemoveChild(m.As<RemoveCode>(), m.ObjectAs<OT_STGRELEM>());
            return;
        case SGM_EDITSEL:
            if (m.Is(EditSel::Delete)) Clear();
            return;
        default:
            OT_STGRELEM::WndProc(m);
    }
}

void OT_STGRGRP::FromNodes(const NodeList& nodes) {
    for (const auto& node : nodes) {
        OT_STGRELEM* e = CreateElementByName(KindInfo(node->kind).ClassName(), this, 0, 0, 100, 20);
        if (!e) continue;
        AppendChild(e);
        e->FromNode(*node);
    }
}

void OT_STGRGRP::ToNodes(NodeList& nodes) {
    for (OT_STGRELEM* c = Next; c; c = c->Next) {
        const ElementKindInfo* kind = KindOfClassName(c->ClassName());
        if (!kind) continue;
        nodes.push_back(std::make_unique<DiagramNode>(kind->kind));
        c->ToNode(*nodes.back());
    }
}

}  // namespace kp
