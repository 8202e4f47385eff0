#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

#include "core/diagramnode.h"

namespace kp {

class OT_STGROBJ;
class OT_STGRELEM;
class OT_STGRBASE;
class ControlItem;

/// The root record of a diagram's elements (what a file holds behind the document record),
/// written through the codec record by record. Writing again after a change costs what
/// changed: a record whose element was not marked (`RecordChanged`) since the last writing is
/// copied from the bytes written then, as each element's `Place` says where it lay.
class ElementRecord {
public:
    /// Bytes of a writing, [start, end), copied from the previous writing, where they began
    /// at `start - shift`.
    struct Copied {
        qint64 start = 0;
        qint64 end = 0;
        qint64 shift = 0;
    };
    /// Writes the root record into `out`. `previous` is the body of the writing numbered
    /// `previousRecording` (none: 0); this writing is `recording` (never 0), and every
    /// element's place is set to where it lies in `out`. The number of element records.
    /// `copied`, when given, receives the stretches of `out` copied from `previous` in their
    /// order, neighbours of the same shift joined.
    static qint64 WriteRoot(OT_STGRBASE* root, const QByteArray& previous,
                            quint64 previousRecording, quint64 recording, QByteArray& out,
                            std::vector<Copied>* copied = nullptr);
    /// The same, every record written anew and no place touched (for checking).
    static QByteArray WriteWhole(OT_STGRBASE* root);

    /// The element as a node of its kind with everything it holds; none for an element that is
    /// no kind (the root).
    static std::unique_ptr<DiagramNode> NodeOf(OT_STGROBJ* e);
    /// A new element built from `node`, owned by `owner` and not yet linked into a chain.
    static OT_STGRELEM* Build(const DiagramNode& node, ControlItem* owner);

    /// An element's own values as a node of its kind, without what it holds.
    static DiagramNode Values(OT_STGROBJ* e);
    /// What an element's record holds beside its values, in the record's order: the blocks
    /// of a loop, a two-way branch, a case branch and the root; the case branches of a
    /// multi-way branch; the children of a block.
    static QList<OT_STGROBJ*> Parts(OT_STGROBJ* e);
    /// Calls `visit` for each of those parts in turn, without a list of them (a walk of a
    /// whole diagram visits thousands).
    static void ForEachPart(OT_STGROBJ* e, const std::function<void(OT_STGROBJ*)>& visit);
    /// Whether `e` is written as an element record with its class name (not a block, case
    /// branch or root).
    static bool IsElementRecord(const OT_STGROBJ* e);
};

}  // namespace kp
