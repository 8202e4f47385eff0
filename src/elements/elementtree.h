#pragma once

#include <QList>
#include <QString>

namespace kp {

class OT_STGROBJ;
class OT_STGRBASE;
class OT_STGRGRP;

/// The diagram as a reader or the keyboard walks it: the elements in the order they are
/// shown, each with the elements it encloses. A block that is the only body of its owner (the
/// root's top block, a loop's body, a case branch's block) is no node of its own while it holds
/// elements: its elements belong to the owner. An empty body stands for itself, so that the
/// keyboard can reach it; the two sides of a two-way branch are always nodes.
class ElementTree {
public:
    /// The enclosed elements, in display order.
    static QList<OT_STGROBJ*> Children(const OT_STGROBJ* e);
    /// The enclosing element; none for the root.
    static OT_STGROBJ* Parent(const OT_STGROBJ* e);
    /// The neighbours in the same chain (block, case branches, branch sides); none at an end.
    static OT_STGROBJ* Previous(const OT_STGROBJ* e);
    static OT_STGROBJ* Next(const OT_STGROBJ* e);
    /// The first enclosed element; none for a statement.
    static OT_STGROBJ* FirstInside(const OT_STGROBJ* e);
    /// Whether `ancestor` is `e` or encloses it (in the element tree, blocks included).
    static bool Encloses(const OT_STGROBJ* ancestor, const OT_STGROBJ* e);

    /// A block that is the only body of its owner.
    static bool IsBody(const OT_STGROBJ* e);
    /// The side blocks of a two-way branch.
    static bool IsBranchSide(const OT_STGROBJ* e);

    /// The element the keyboard acts on: the one it last acted on while that is selected,
    /// else the first selected element in display order whose enclosing element is not
    /// selected; none when nothing is selected. During an insert mode (which clears the
    /// selection) the element it last acted on.
    static OT_STGROBJ* Current(OT_STGRBASE* root);
    /// Selects `e` alone (nothing for none) and makes it the keyboard's element; an insert
    /// mode in force goes on.
    static void Select(OT_STGRBASE* root, OT_STGROBJ* e);

    /// The kind of an element as the user reads it ("Anweisung", "Schleife", ...).
    static QString KindName(const OT_STGROBJ* e);
    /// The kind and the text, one line ("Schleife: solange i < n").
    static QString SpokenName(const OT_STGROBJ* e);
};

}  // namespace kp
