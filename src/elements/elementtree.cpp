#include "elements/elementtree.h"

#include <QSet>

#include "core/elementkinds.h"

#include "core/codepage1252.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/statements.h"
#include "elements/twowaybranch.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

/// The single body block of an element that has one.
OT_STGRGRP* BodyOf(const OT_STGROBJ* e) {
    if (auto* root = dynamic_cast<const OT_STGRBASE*>(e)) return root->Block;
    if (auto* loop = dynamic_cast<const OT_STGRLOOP*>(e)) return loop->Body;
    if (auto* tag = dynamic_cast<const OT_STGRTAG*>(e)) return tag->Body;
    return nullptr;
}

/// The elements of a chain from `first` on.
QList<OT_STGROBJ*> ChainFrom(OT_STGRELEM* first) {
    QList<OT_STGROBJ*> out;
    for (OT_STGRELEM* c = first; c; c = c->Next) out.append(c);
    return out;
}

/// The chain `e` stands in, with `e` in it; empty when it stands in none.
QList<OT_STGROBJ*> SiblingsOf(const OT_STGROBJ* e) {
    if (ElementTree::IsBranchSide(e)) return ElementTree::Children(e->ParentElement());
    if (ElementTree::IsBody(e) || dynamic_cast<const OT_STGRBASE*>(e)) return {};
    OT_STGROBJ* owner = e->ParentElement();
    if (auto* block = dynamic_cast<OT_STGRGRP*>(owner)) return ChainFrom(block->First());
    if (auto* multi = dynamic_cast<OT_STGRCASE*>(owner)) return ChainFrom(multi->FirstBranch);
    return {};
}

/// The head of the chain that holds `e`'s children in display order (as `ElementTree::Children`
/// lists them), or none where they are no chain or the chain is empty.
OT_STGRELEM* ChildChain(const OT_STGROBJ* e) {
    if (OT_STGRGRP* body = BodyOf(e)) return body->First();
    if (dynamic_cast<const OT_STGRIF*>(e)) return nullptr;
    if (auto* multi = dynamic_cast<const OT_STGRCASE*>(e)) return multi->FirstBranch;
    if (auto* block = dynamic_cast<const OT_STGRGRP*>(e)) return block->First();
    return nullptr;
}

/// The first selected element under `e` in display order, descending only into the elements
/// that hold a selected one (`holding`).
OT_STGROBJ* FirstSelected(OT_STGROBJ* e, const QSet<const QGraphicsItem*>& holding) {
    if (e->State == ElementState::Selected) return e;
    if (OT_STGRELEM* c = ChildChain(e)) {
        // A long chain is walked only up to the element that holds the selection.
        for (; c; c = c->Next)
            if (holding.contains(c))
                if (OT_STGROBJ* found = FirstSelected(c, holding)) return found;
        return nullptr;
    }
    const QList<OT_STGROBJ*> children = ElementTree::Children(e);
    for (OT_STGROBJ* c : children)
        if (holding.contains(c))
            if (OT_STGROBJ* found = FirstSelected(c, holding)) return found;
    return nullptr;
}

}  // namespace

bool ElementTree::IsBody(const OT_STGROBJ* e) {
    if (!dynamic_cast<const OT_STGRGRP*>(e)) return false;
    const OT_STGROBJ* owner = e->ParentElement();
    return owner && BodyOf(owner) == e;
}

bool ElementTree::IsBranchSide(const OT_STGROBJ* e) {
    auto* branch = dynamic_cast<const OT_STGRIF*>(e ? e->ParentElement() : nullptr);
    return branch && (branch->LeftBranch == e || branch->RightBranch == e);
}

QList<OT_STGROBJ*> ElementTree::Children(const OT_STGROBJ* e) {
    if (!e) return {};
    if (OT_STGRGRP* body = BodyOf(e)) {
        if (!body->First()) return {body};
        return ChainFrom(body->First());
    }
    if (auto* branch = dynamic_cast<const OT_STGRIF*>(e))
        return {branch->LeftBranch, branch->RightBranch};
    if (auto* multi = dynamic_cast<const OT_STGRCASE*>(e)) return ChainFrom(multi->FirstBranch);
    if (auto* block = dynamic_cast<const OT_STGRGRP*>(e)) return ChainFrom(block->First());
    return {};
}

OT_STGROBJ* ElementTree::Parent(const OT_STGROBJ* e) {
    if (!e) return nullptr;
    OT_STGROBJ* owner = e->ParentElement();
    // The elements of a body belong to the body's owner.
    if (owner && IsBody(owner)) return owner->ParentElement();
    return owner;
}

OT_STGROBJ* ElementTree::Previous(const OT_STGROBJ* e) {
    const QList<OT_STGROBJ*> chain = SiblingsOf(e);
    const qsizetype at = chain.indexOf(const_cast<OT_STGROBJ*>(e));
    return at > 0 ? chain[at - 1] : nullptr;
}

OT_STGROBJ* ElementTree::Next(const OT_STGROBJ* e) {
    const QList<OT_STGROBJ*> chain = SiblingsOf(e);
    const qsizetype at = chain.indexOf(const_cast<OT_STGROBJ*>(e));
    return at >= 0 && at + 1 < chain.size() ? chain[at + 1] : nullptr;
}

OT_STGROBJ* ElementTree::FirstInside(const OT_STGROBJ* e) {
    if (!e) return nullptr;
    // A body reached by itself (empty, or selected by a click between its elements).
    if (IsBody(e)) {
        auto* block = static_cast<const OT_STGRGRP*>(e);
        return block->First();
    }
    const QList<OT_STGROBJ*> children = Children(e);
    return children.isEmpty() ? nullptr : children.first();
}

bool ElementTree::Encloses(const OT_STGROBJ* ancestor, const OT_STGROBJ* e) {
    for (const OT_STGROBJ* p = e; p; p = p->ParentElement())
        if (p == ancestor) return true;
    return false;
}

OT_STGROBJ* ElementTree::Current(OT_STGRBASE* root) {
    if (!root) return nullptr;
    if (OT_STGROBJ* k = root->KeyboardElement;
        k && k->Root == root && k->State == ElementState::Selected) {
        // The top of the selected part that holds it.
        OT_STGROBJ* top = k;
        while (OT_STGROBJ* p = Parent(top)) {
            if (p->State != ElementState::Selected) break;
            top = p;
        }
        return top;
    }
    // Choosing an element kind clears the selection; the keyboard still knows its place.
    if (OT_STGROBJ* k = root->KeyboardElement; k && k->Root == root && root->InsertMode == 1)
        return k;
    if (root->State == ElementState::Selected) return root;
    // Every selected element is marked by the root: the walk goes only where they are.
    QSet<const QGraphicsItem*> holding;
    for (OT_STGROBJ* selected : root->MarkedElements()) {
        if (selected->State != ElementState::Selected) continue;
        for (const QGraphicsItem* p = selected; p && p != root; p = p->parentItem())
            if (holding.contains(p))
                break;
            else
                holding.insert(p);
    }
    return holding.isEmpty() ? nullptr : FirstSelected(root, holding);
}

void ElementTree::Select(OT_STGRBASE* root, OT_STGROBJ* e) {
    if (!root) return;
    if (root->InsertMode == 1) {
        // The keyboard moves on during an insert mode without ending it (a deselect-all
        // would).
        root->SetState(ElementState::Normal);
        if (root->SelectedCount > 0) {
            root->SelectedCount = 0;
            Perform(root, SGM_NOTIFYDOC, NotifyDoc::RelayToMain, WParam(NotifyMain::UpdateMenus));
        }
    } else {
        root->DeselectAll();
    }
    root->KeyboardElement = e;
    if (e) e->SetState(ElementState::Selected);
}

QString ElementTree::KindName(const OT_STGROBJ* e) {
    if (dynamic_cast<const OT_STGRBASE*>(e)) return QStringLiteral("Struktogramm");
    if (const ElementKindInfo* kind = e ? KindOfClassName(e->ClassName()) : nullptr)
        return kind->GermanName();
    if (IsBranchSide(e)) {
        auto* branch = static_cast<const OT_STGRIF*>(e->ParentElement());
        return branch->LeftBranch == e ? QStringLiteral("Ja-Zweig") : QStringLiteral("Nein-Zweig");
    }
    if (dynamic_cast<const OT_STGRGRP*>(e)) return QStringLiteral("Block");
    return QStringLiteral("Element");
}

QString ElementTree::SpokenName(const OT_STGROBJ* e) {
    if (!e) return QString();
    QString name = KindName(e);
    if (auto* block = dynamic_cast<const OT_STGRGRP*>(e)) {
        if (!block->First()) name += QStringLiteral(", leer");
        return name;
    }
    if (!e->TextWindow) return name;
    QString text = cp1252::ToUnicode(e->TextWindow->GetText());
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\t', u' ');
    text = text.simplified();
    if (!text.isEmpty()) name += QStringLiteral(": ") + text;
    return name;
}

}  // namespace kp
