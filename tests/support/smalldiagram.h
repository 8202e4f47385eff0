#pragma once

#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/twowaybranch.h"
#include "core/codepage1252.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

namespace kp::test {

/// Appends a new element of class `className` with `text` to `block`.
inline OT_STGRELEM* AddElement(OT_STGRGRP* block, const char* className, const QString& text) {
    OT_STGRELEM* e = CreateElementByName(className, block, 0, 0, 100, 20);
    block->AppendChild(e);
    if (e->TextWindow) e->TextWindow->SetText(cp1252::FromUnicode(text));
    Perform(block, SGM_REATTACH, 0, 0);
    return e;
}

/// A small diagram, in display order:
///
///     Procedure "Sortieren"
///       a   statement "n := 10"
///       w   while loop "solange i < n" with the body
///         b   statement "i := i + 1"
///         c   subroutine "Tausche"
///       f   two-way branch "x > 0": yes side [d statement "y := 1"], no side empty
///       m   multi-way branch "k" with three case branches, the first labelled "1"
///       r   repeat loop "bis fertig" with an empty body
struct SmallDiagram : DiagramFixture {
    SmallDiagram() {
        root->TextWindow->SetText(QByteArrayLiteral("Sortieren"));
        OT_STGRGRP* top = root->Block;
        a = AddElement(top, "OT_STGRSEQ", QStringLiteral("n := 10"));
        w = static_cast<OT_STGRWHILE*>(
            AddElement(top, "OT_STGRWHILE", QStringLiteral("solange i < n")));
        b = AddElement(w->Body, "OT_STGRSEQ", QStringLiteral("i := i + 1"));
        c = AddElement(w->Body, "OT_STGRSUB", QStringLiteral("Tausche"));
        f = static_cast<OT_STGRIF*>(AddElement(top, "OT_STGRIF", QStringLiteral("x > 0")));
        d = AddElement(f->LeftBranch, "OT_STGRSEQ", QStringLiteral("y := 1"));
        m = static_cast<OT_STGRCASE*>(AddElement(top, "OT_STGRCASE", QStringLiteral("k")));
        m->FirstBranch->TextWindow->SetText(QByteArrayLiteral("1"));
        r = static_cast<OT_STGRREPEAT*>(
            AddElement(top, "OT_STGRREPEAT", QStringLiteral("bis fertig")));
        Perform(top, SGM_REATTACH, 0, 0);
        panel->SetBounds(10, 10, 500, 400);
        root->LayoutRoot();
    }
    /// The element named by its letter above ("top" the root's block, "yes" and "no" the sides
    /// of f, "m1".."m3" the case branches, "wbody" and "rbody" the loop bodies).
    OT_STGROBJ* ByName(const QString& name) const {
        if (name == QLatin1String("root")) return root;
        if (name == QLatin1String("top")) return root->Block;
        if (name == QLatin1String("a")) return a;
        if (name == QLatin1String("w")) return w;
        if (name == QLatin1String("wbody")) return w->Body;
        if (name == QLatin1String("b")) return b;
        if (name == QLatin1String("c")) return c;
        if (name == QLatin1String("f")) return f;
        if (name == QLatin1String("yes")) return f->LeftBranch;
        if (name == QLatin1String("no")) return f->RightBranch;
        if (name == QLatin1String("d")) return d;
        if (name == QLatin1String("m")) return m;
        if (name.startsWith(QLatin1String("m")))
            return m->Branches().value(name.mid(1).toInt() - 1);
        if (name == QLatin1String("r")) return r;
        if (name == QLatin1String("rbody")) return r->Body;
        return nullptr;
    }
    /// The letter of an element (the reverse of ByName); "-" for none.
    QString NameOf(const OT_STGROBJ* e) const {
        if (!e) return QStringLiteral("-");
        for (const char* n : {"root", "top", "a", "w", "wbody", "b", "c", "f", "yes", "no", "d",
                              "m", "m1", "m2", "m3", "r", "rbody"})
            if (ByName(QLatin1String(n)) == e) return QLatin1String(n);
        return QStringLiteral("?");
    }
    /// The texts of a block's elements in chain order, joined by "|".
    static QString Texts(const OT_STGRGRP* block) {
        QStringList out;
        for (OT_STGRELEM* e = block->First(); e; e = e->Next)
            out << (e->TextWindow ? cp1252::ToUnicode(e->TextWindow->GetText())
                                  : QStringLiteral("?"));
        return out.join(QLatin1Char('|'));
    }

    OT_STGRELEM* a = nullptr;
    OT_STGRWHILE* w = nullptr;
    OT_STGRELEM* b = nullptr;
    OT_STGRELEM* c = nullptr;
    OT_STGRIF* f = nullptr;
    OT_STGRELEM* d = nullptr;
    OT_STGRCASE* m = nullptr;
    OT_STGRREPEAT* r = nullptr;
};

}  // namespace kp::test
