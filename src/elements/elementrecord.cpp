/*
 * Writes a diagram's elements as the bytes of the root record, and converts single elements to and
 * from nodes. A writing goes down recursively: `Emitter` hands an element's values to the codec,
 * the codec calls back through `Parts` where a block or branch belongs, and that leads to the next
 * `Emit`. With copying on, an unchanged record is queued as a stretch of the previous bytes
 * instead, so the queue has to be flushed before anything else is written. What links two writings
 * is each element's `Place`, which every copying run brings up to date for the next.
 */
#include "elements/elementrecord.h"

#include <QBuffer>

#include "core/diagramcodec.h"
#include "core/elementkinds.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/casetag.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/multiwaybranch.h"
#include "elements/twowaybranch.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

/// Writes records, copying those unchanged since the previous writing.
class Emitter {
public:
    Emitter(ValueWriter& writer, QByteArrayView previous, quint64 recording, bool copy,
            std::vector<ElementRecord::Copied>* copied = nullptr)
        : writer_(writer),
          previous_(previous),
          recording_(recording),
          copy_(copy),
          copied_(copied) {}

    qint64 records = 0;

    /// Writes `e`, a part of `parent` whose record begins at `parentStart`; its record began
    /// at `previousStart` of the previous writing (-1: not known).
    void Emit(OT_STGROBJ* e, const QObject* parent, qint64 parentStart, qint64 previousStart) {
        OT_STGROBJ::RecordPlace& place = e->Place();
        const qint64 start = Position();
        // An element that now has another parent counts as unknown, since its offset was measured
        // from the old one. The -1 is then passed down, so everything inside it is written anew as
        // well.
        const bool known = copy_ && previousStart >= 0 && place.parent == parent;
        // An unmarked element is copied with all it holds, without a look inside. A change deep in
        // the tree therefore has to mark the enclosing elements too, or it is lost here.
        if (known && !place.changed && previousStart + place.size <= previous_.size()) {
            Queue(previousStart, place.size);
            NoteCopy(start, start + place.size, start - previousStart);
            records += place.records;
        } else {
            // The queued bytes belong before this record, so they go out before the codec writes.
            FlushRun();
            const qint64 before = records;
            Parts parts(*this, e, start, known ? previousStart : -1);
            if (auto* root = qobject_cast<OT_STGRBASE*>(e)) {
                DiagramTree values;
                values.title = root->TextWindow ? root->TextWindow->GetText() : QByteArray();
                values.frameWidth = root->FrameWidth;
                DiagramCodec::WriteRoot(writer_, values, &root->Settings, parts);
            } else if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
                // The chain is walked once, without a list of the children.
                const qint64 from = known ? previousStart : -1;
                for (OT_STGRELEM* c = block->First(); c; c = c->Next)
                    Emit(c, block, start, from >= 0 ? from + c->Place().offset : -1);
                FlushRun();
                DiagramCodec::WriteBlockEnd(writer_);
            } else if (ElementRecord::IsElementRecord(e)) {
                ++records;
                DiagramCodec::WriteElement(writer_, ElementRecord::Values(e), parts);
            } else {
                DiagramCodec::WriteData(writer_, ElementRecord::Values(e), parts);
            }
            if (!copy_) return;
            // Counts the element records of the whole subtree, so that a later copy can add them
            // without walking it.
            place.records = qint32(records - before);
        }
        if (!copy_) return;
        // A copied record gets a new place too, because a longer or shorter neighbour before it
        // moves its offset. Places inside a copied record are not visited and still hold, as
        // offsets count from the parent's start: a child at 250 in a parent at 100 keeps 150
        // wherever the parent goes.
        place.parent = parent;
        place.offset = start - parentStart;
        place.size = Position() - start;
        place.recording = recording_;
        place.changed = false;
    }

    /// Writes the copied records still waiting to be joined by the next.
    void FlushRun() {
        if (runSize_ == 0) return;
        writer_.PutEncoded(previous_.sliced(runFrom_, runSize_));
        runSize_ = 0;
    }

private:
    /// Where the writing stands, the copies waiting included.
    qint64 Position() const { return writer_.Position() + runSize_; }
    /// Copies `size` bytes of the previous writing from `from`: records that lay side by side
    /// there (the unchanged neighbours in a block) are written as one piece.
    void Queue(qint64 from, qint64 size) {
        // A run of 40 bytes from 100 followed by 30 bytes from 140 becomes one run of 70 from 100.
        if (runSize_ > 0 && runFrom_ + runSize_ == from) {
            runSize_ += size;
            return;
        }
        FlushRun();
        runFrom_ = from;
        runSize_ = size;
    }

    // Touching stretches are joined only if they moved equally far. When a 30-byte record between
    // two copies is dropped, the second follows directly on the first but has shift -30 instead of
    // 0, and gets its own entry.
    void NoteCopy(qint64 start, qint64 end, qint64 shift) {
        if (!copied_) return;
        if (!copied_->empty() && copied_->back().end == start && copied_->back().shift == shift)
            copied_->back().end = end;
        else
            copied_->push_back({start, end, shift});
    }

    /// The parts of one element, each emitted where the codec asks for it.
    class Parts final : public DiagramCodec::RecordParts {
    public:
        Parts(Emitter& emitter, OT_STGROBJ* e, qint64 start, qint64 previousStart)
            : emitter_(emitter),
              e_(e),
              // A block's children are walked along its chain (see Emit), never listed.
              parts_(qobject_cast<OT_STGRGRP*>(e) ? QList<OT_STGROBJ*>() : ElementRecord::Parts(e)),
              start_(start),
              previousStart_(previousStart) {}
        int Count() const { return int(parts_.size()); }
        void WriteBlock(ValueWriter&, int block) override { Emit(block); }
        int Branches() const override { return Count(); }
        void WriteBranch(ValueWriter&, int branch) override { Emit(branch); }

    private:
        void Emit(int i) {
            // An index past the parts writes nothing, as for an element that holds no blocks.
            if (i >= parts_.size()) return;
            OT_STGROBJ* part = parts_[i];
            const qint64 at = previousStart_ >= 0 ? previousStart_ + part->Place().offset : -1;
            emitter_.Emit(part, e_, start_, at);
            // The codec goes on writing behind the part.
            emitter_.FlushRun();
        }
        Emitter& emitter_;
        OT_STGROBJ* e_;
        QList<OT_STGROBJ*> parts_;
        qint64 start_;
        qint64 previousStart_;
    };

    ValueWriter& writer_;
    QByteArrayView previous_;
    quint64 recording_;
    bool copy_;
    std::vector<ElementRecord::Copied>* copied_;
    qint64 runFrom_ = 0;
    qint64 runSize_ = 0;
};

}  // namespace

qint64 ElementRecord::WriteRoot(OT_STGRBASE* root, const QByteArray& previous,
                                quint64 previousRecording, quint64 recording, QByteArray& out,
                                std::vector<Copied>* copied) {
    // `previous` must not be the same array as `out`, which is emptied before the copying begins.
    // The emitter only keeps a view of `previous`.
    out.clear();
    out.reserve(previous.size() + 1024);
    if (copied) copied->clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    ValueWriter writer(&buffer, 1 << 16);
    Emitter emitter(writer, previous, recording, true, copied);
    // The places fit only the bytes they were set for. If the root's number is another one, all is
    // written anew. Asking the root is enough, and elements inside copied records may carry older
    // numbers.
    const bool known = previousRecording != 0 && root->Place().recording == previousRecording;
    emitter.Emit(root, nullptr, 0, known ? 0 : -1);
    // If the root itself is unchanged, the whole record is still waiting in the queue at this
    // point.
    emitter.FlushRun();
    writer.Flush();
    return emitter.records;
}

QByteArray ElementRecord::WriteWhole(OT_STGRBASE* root) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope ends the writer before `out` is returned. With copying off nothing is ever
        // queued, so no `FlushRun` is needed.
        ValueWriter writer(&buffer, 1 << 16);
        Emitter emitter(writer, {}, 0, false);
        emitter.Emit(root, nullptr, 0, -1);
    }
    return out;
}

std::unique_ptr<DiagramNode> ElementRecord::NodeOf(OT_STGROBJ* e) {
    const ElementKindInfo* kind = e ? KindOfClassName(e->ClassName()) : nullptr;
    if (!kind) return nullptr;
    auto node = std::make_unique<DiagramNode>(kind->kind);
    e->ToNode(*node);
    return node;
}

// Gives null when no element can be created for the node's kind.
OT_STGRELEM* ElementRecord::Build(const DiagramNode& node, ControlItem* owner) {
    OT_STGRELEM* e = CreateElementByName(KindInfo(node.kind).ClassName(), owner, 0, 0, 100, 20);
    if (e) e->FromNode(node);
    return e;
}

// An element whose class name has no kind yields a `Statement` node, so the codec gets a node in
// any case.
DiagramNode ElementRecord::Values(OT_STGROBJ* e) {
    const ElementKindInfo* kind = KindOfClassName(e->ClassName());
    DiagramNode node(kind ? kind->kind : NodeKind::Statement);
    node.text = e->TextWindow ? e->TextWindow->GetText() : QByteArray();
    if (auto* loop = qobject_cast<OT_STGRLOOP*>(e)) node.barWidth = loop->BarWidth;
    if (auto* branch = qobject_cast<OT_STGRIF*>(e)) node.splitRatio = branch->SplitRatio;
    return node;
}

QList<OT_STGROBJ*> ElementRecord::Parts(OT_STGROBJ* e) {
    QList<OT_STGROBJ*> parts;
    ForEachPart(e, [&](OT_STGROBJ* part) { parts.append(part); });
    return parts;
}

// The order of the visits is also the numbering by which the codec asks for parts: the left side
// of a two-way branch is 0, the right one 1. In a chain `Next` is read after the visit, so `visit`
// must not delete or unlink the element it is given.
void ElementRecord::ForEachPart(OT_STGROBJ* e, const std::function<void(OT_STGROBJ*)>& visit) {
    if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
        for (OT_STGRELEM* c = block->First(); c; c = c->Next) visit(c);
    } else if (auto* root = qobject_cast<OT_STGRBASE*>(e)) {
        visit(root->Block);
    } else if (auto* loop = qobject_cast<OT_STGRLOOP*>(e)) {
        visit(loop->Body);
    } else if (auto* branch = qobject_cast<OT_STGRIF*>(e)) {
        visit(branch->LeftBranch);
        visit(branch->RightBranch);
    } else if (auto* multi = qobject_cast<OT_STGRCASE*>(e)) {
        for (OT_STGRELEM* b = multi->FirstBranch; b; b = b->Next) visit(b);
    } else if (auto* tag = qobject_cast<OT_STGRTAG*>(e)) {
        visit(tag->Body);
    }
}

bool ElementRecord::IsElementRecord(const OT_STGROBJ* e) {
    return !qobject_cast<const OT_STGRGRP*>(e) && !qobject_cast<const OT_STGRBASE*>(e) &&
           !qobject_cast<const OT_STGRTAG*>(e);
}

}  // namespace kp
