#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

#include "core/diagramnode.h"

namespace kp {

/// The pictures of the tool box, the insert cursors and the clipboard indicator, by shape.
enum class KindGlyph : quint8 {
    TextBox,           ///< a box with lines of text
    BoxWithSideBars,   ///< a box with a bar inside either side
    TriangleOverTwo,   ///< a triangle over two columns
    TriangleOverMany,  ///< a triangle split off to the right over four columns
    SlantedColumn,     ///< one column under a slanted head
    BarsLeftAndBelow,  ///< grey bars along the left and the bottom
    BarsAboveAndLeft,  ///< grey bars along the top and the left
    StackedBoxes,      ///< several elements stacked: what the paste mode inserts
};

/// One kind of element with every key it is known by: the class name of its records, its
/// kind number (`NodeKind`, the number the program's messages carry), the insert mode that
/// inserts it, its code in files of the old format, its German name (as a screen reader says
/// it), the text a new element of it shows and the picture that stands for it.
struct ElementKindInfo {
    NodeKind kind;
    const char* className;
    int insertMode;
    quint16 oldCode;         ///< its record code in old files
    bool standsInBlocks;     ///< a block list may name it (all but the case branch)
    const char* germanName;  ///< UTF-8
    const char* defaultText;
    KindGlyph glyph;

    QString GermanName() const { return QString::fromUtf8(germanName); }
    /// The class name, without a copy of its bytes.
    QByteArray ClassName() const {
        return QByteArray::fromRawData(className, qsizetype(qstrlen(className)));
    }
    QByteArray DefaultText() const { return QByteArray(defaultText); }
};

/// Every kind, in the order of their kind numbers (statement first).
const ElementKindInfo* ElementKinds(int* count);

/// The kind of `kind`; every NodeKind has one.
const ElementKindInfo& KindInfo(NodeKind kind);
/// The kind of a class name, compared without regard to letter case; null for names of no
/// element kind.
const ElementKindInfo* KindOfClassName(QByteArrayView name);
/// The kind an insert mode inserts (101..107); null for other numbers.
const ElementKindInfo* KindOfInsertMode(int mode);
/// The kind of an element code of the old format that a block may hold (not the case
/// branch's, which only a multi-way branch holds); null for other codes.
const ElementKindInfo* KindOfOldCode(quint16 code);
/// The kind of a kind number (1..7); null for other numbers.
const ElementKindInfo* KindOfNumber(int number);

/// A node of `kind` as a new element of that kind is made: its default text, and for a
/// multi-way branch the three case branches a new one has.
std::unique_ptr<DiagramNode> NewNode(NodeKind kind);

}  // namespace kp
