/*
 * Keeps one constant table with a row per element kind and answers lookups from it by linear scan,
 * whichever key the caller holds. The pointers and references handed out lead into that table, so
 * they stay valid while the program runs and must not be freed. NewNode draws on the same rows for
 * a new node's text.
 */
#include "core/elementkinds.h"

#include <array>

namespace kp {

namespace {

// Row position can't be computed from the insert mode or old code: 105 belongs to the last row,
// 107 to the fifth.
constexpr std::array<ElementKindInfo, 7> kKinds{{
    {NodeKind::Statement, "OT_STGRSEQ", 101, 1002, true, "Anweisung", "Anweisung",
     KindGlyph::TextBox},
    {NodeKind::Subroutine, "OT_STGRSUB", 102, 1004, true, "Unterprogramm", "Subroutine",
     KindGlyph::BoxWithSideBars},
    {NodeKind::TwoWayBranch, "OT_STGRIF", 103, 1007, true, "Verzweigung", "Bedingung",
     KindGlyph::TriangleOverTwo},
    {NodeKind::MultiWayBranch, "OT_STGRCASE", 104, 1008, true, "Mehrfachverzweigung", "Bedingung",
     KindGlyph::TriangleOverMany},
    {NodeKind::CaseBranch, "OT_STGRTAG", 107, 1009, false, "Fall", "Fall",
     KindGlyph::SlantedColumn},
    {NodeKind::RepeatLoop, "OT_STGRREPEAT", 106, 1006, true, "Schleife mit Endabfrage", "Bedingung",
     KindGlyph::BarsLeftAndBelow},
    {NodeKind::WhileLoop, "OT_STGRWHILE", 105, 1005, true, "Schleife", "Bedingung",
     KindGlyph::BarsAboveAndLeft},
}};

/// A new multi-way branch holds this many case branches.
constexpr int kNewCaseBranches = 3;

}  // namespace

const ElementKindInfo* ElementKinds(int* count) {
    if (count) *count = int(kKinds.size());
    return kKinds.data();
}

const ElementKindInfo& KindInfo(NodeKind kind) {
    for (const ElementKindInfo& k : kKinds)
        if (k.kind == kind) return k;
    // An unlisted value gets the statement row, so callers need no null check; the first row must
    // therefore stay a sensible default.
    return kKinds[0];
}

const ElementKindInfo* KindOfClassName(QByteArrayView name) {
    // Names as the program writes them come first: they need no comparison of letter cases.
    for (const ElementKindInfo& k : kKinds)
        if (name == QByteArrayView(k.className)) return &k;
    // Reached only without an exact match; "ot_stgrif" finds its row here.
    for (const ElementKindInfo& k : kKinds)
        if (name.compare(QByteArrayView(k.className), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

const ElementKindInfo* KindOfInsertMode(int mode) {
    for (const ElementKindInfo& k : kKinds)
        if (k.insertMode == mode) return &k;
    return nullptr;
}

const ElementKindInfo* KindOfOldCode(quint16 code) {
    // Code 1009 is in the table but yields null, because its row has standsInBlocks false.
    for (const ElementKindInfo& k : kKinds)
        if (k.standsInBlocks && k.oldCode == code) return &k;
    return nullptr;
}

const ElementKindInfo* KindOfNumber(int number) {
    for (const ElementKindInfo& k : kKinds)
        if (int(k.kind) == number) return &k;
    return nullptr;
}

std::unique_ptr<DiagramNode> NewNode(NodeKind kind) {
    auto node = std::make_unique<DiagramNode>(kind, KindInfo(kind).DefaultText());
    // The recursion ends after one level, as a case branch gets no branches itself.
    if (kind == NodeKind::MultiWayBranch)
        for (int i = 0; i < kNewCaseBranches; ++i)
            node->branches.push_back(NewNode(NodeKind::CaseBranch));
    return node;
}

}  // namespace kp
