#include "documents/documenthistory.h"

#include <QBuffer>
#include <QUndoStack>
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/diagramcodec.h"
#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/elementkinds.h"
#include "core/formatversions.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementchain.h"
#include "elements/elementrecord.h"
#include "platform/postqueue.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

/// `current` with the middle of `change` put in: `from` out, `to` in.
QByteArray Patched(const QByteArray& current, const DocumentHistory::Change& change,
                   bool backwards) {
    if (change.IsEmpty()) return current;
    const QByteArray& from = backwards ? change.after : change.before;
    const QByteArray& to = backwards ? change.before : change.after;
    Q_ASSERT(current.mid(change.at, from.size()) == from);
    QByteArray out;
    out.reserve(current.size() - from.size() + to.size());
    out.append(current.constData(), change.at);
    out.append(to);
    const qint64 rest = change.at + from.size();
    out.append(current.constData() + rest, current.size() - rest);
    return out;
}

/// The block records in `bytes` (without their block end) as nodes; false when the bytes
/// are not exactly such records.
bool ReadRecords(const QByteArray& bytes, NodeList& nodes) {
    QByteArray list = bytes + DiagramCodec::EncodedBlockEnd();
    QBuffer buffer(&list);
    buffer.open(QIODevice::ReadOnly);
    try {
        ValueReader reader(&buffer);
        DiagramCodec::ReadBlock(reader, nodes);
        return reader.Position() == list.size();
    } catch (const StreamError&) {
        return false;
    }
}

/// The root record in `bytes` as data; false when it does not read.
bool ReadRoot(QByteArray bytes, DiagramDocument& document) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ValueReader reader(&buffer);
        DiagramCodec::ReadRoot(reader, FormatVersions::Current, document);
        return reader.Position() == bytes.size();
    } catch (const StreamError&) {
        return false;
    }
}

/// The root takes the values of a root record read anew: title, frame width, colours.
void TakeRootValues(OT_STGRBASE* root, const DiagramDocument& document) {
    if (root->TextWindow) root->TextWindow->SetText(document.tree.title);
    root->FrameWidth = document.tree.frameWidth;
    root->RecordChanged();
    root->HoldReadWidths();
    root->LayoutChangedEverywhere();
    root->ApplySettings(root->Settings.WithStored(document.settings));
}

/// Where an element's record lies in the state recorded last, found from the root.
struct Located {
    OT_STGROBJ* element = nullptr;
    qint64 start = 0;
    qint64 End() const { return start + element->Place().size; }
};

/// Calls `visit` for `e` (lying at `start`) and every part below it whose record overlaps
/// [from, to], parents first.
template <typename Visit>
void VisitOverlapping(OT_STGROBJ* e, qint64 start, qint64 from, qint64 to, const Visit& visit) {
    visit(Located{e, start});
    // A part that begins behind the range ends the walk; a block's chain is walked as it is.
    auto step = [&](OT_STGROBJ* part) {
        const qint64 at = start + part->Place().offset;
        if (at > to) return false;
        if (at + part->Place().size >= from) VisitOverlapping(part, at, from, to, visit);
        return true;
    };
    if (auto* block = qobject_cast<OT_STGRGRP*>(e)) {
        for (OT_STGRELEM* c = block->First(); c && step(c); c = c->Next) {
        }
        return;
    }
    const QList<OT_STGROBJ*> parts = ElementRecord::Parts(e);
    for (OT_STGROBJ* part : parts)
        if (!step(part)) break;
}

/// How many of the first `n` bytes of `a` and `b` are the same, compared in runs.
qint64 SameFromStart(const char* a, const char* b, qint64 n) {
    constexpr qint64 kRun = 256;
    qint64 i = 0;
    while (i + kRun <= n && std::memcmp(a + i, b + i, kRun) == 0) i += kRun;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

/// How many of the last `n` bytes before `aEnd` and `bEnd` are the same, compared in runs.
qint64 SameFromEnd(const char* aEnd, const char* bEnd, qint64 n) {
    constexpr qint64 kRun = 256;
    qint64 i = 0;
    while (i + kRun <= n && std::memcmp(aEnd - i - kRun, bEnd - i - kRun, kRun) == 0) i += kRun;
    while (i < n && aEnd[-i - 1] == bEnd[-i - 1]) ++i;
    return i;
}

quint64 gRecordings = 0;

/// Every history of the run, and the joint action under way (0 for none).
QList<DocumentHistory*>& Histories() {
    static QList<DocumentHistory*> histories;
    return histories;
}
quint64 gJoint = 0;
quint64 gLastJoint = 0;
QString gJointName;

}  // namespace

/// One step of the history: the differing middles of head and body. Steps are many (every
/// edit is one) and most change the body alone: the head's change is kept only when there is
/// one, and the body's two sides share one array.
class HistoryStep final : public QUndoCommand {
public:
    HistoryStep(DocumentHistory& history, DocumentHistory::Change head,
                const DocumentHistory::Change& body, const QString& name, quint64 joint)
        : QUndoCommand(name),
          joint_(joint),
          history_(history),
          head_(head.IsEmpty() ? nullptr
                               : std::make_unique<DocumentHistory::Change>(std::move(head))),
          bodyAt_(body.at),
          bodySplit_(body.before.size()),
          body_(Joined(body.before, body.after)) {}

    /// The joint action this step belongs to; 0 for none.
    const quint64 joint_;

    void undo() override { history_.Apply(Head(), Body(), true); }
    void redo() override {
        // Pushing redoes at once; the document is in that state already.
        if (pushed_) history_.Apply(Head(), Body(), false);
        pushed_ = true;
    }
    qint64 Bytes() const {
        const qint64 head =
            head_ ? qint64(sizeof(*head_)) + head_->before.size() + head_->after.size() : 0;
        return qint64(sizeof(*this)) + head + body_.size() + text().size() * 2;
    }

private:
    static QByteArray Joined(const QByteArray& a, const QByteArray& b) {
        QByteArray joined;
        joined.reserve(a.size() + b.size());
        joined.append(a).append(b);
        return joined;
    }
    DocumentHistory::Change Head() const { return head_ ? *head_ : DocumentHistory::Change{}; }
    DocumentHistory::Change Body() const {
        return {bodyAt_, body_.first(bodySplit_), body_.sliced(bodySplit_)};
    }

    DocumentHistory& history_;
    std::unique_ptr<const DocumentHistory::Change> head_;
    qint64 bodyAt_;
    qint64 bodySplit_;
    /// The body's bytes before the step, then after it.
    QByteArray body_;
    bool pushed_ = false;
};

DocumentHistory::JointAction::JointAction(const QString& name) {
    gJoint = ++gLastJoint;
    gJointName = name;
}

DocumentHistory::JointAction::~JointAction() {
    FlushPostQueue();
    gJoint = 0;
    gJointName.clear();
}

DocumentHistory::DocumentHistory(Subject& subject, QObject* parent)
    : QObject(parent), subject_(subject), stack_(new QUndoStack(this)) {
    Histories().append(this);
}

DocumentHistory::~DocumentHistory() {
    Histories().removeAll(this);
}

DocumentHistory::Change DocumentHistory::Difference(
    const QByteArray& from, const QByteArray& to, const std::vector<ElementRecord::Copied>* same) {
    static const std::vector<ElementRecord::Copied> kNone;
    const std::vector<ElementRecord::Copied>& copied = same ? *same : kNone;
    const qint64 shorter = std::min(from.size(), to.size());
    const char* a = from.constData();
    const char* b = to.constData();
    // From the front, a stretch copied to where it lay is the same; anything else is read.
    qint64 prefix = 0;
    for (std::size_t k = 0; prefix < shorter;) {
        while (k < copied.size() && copied[k].end <= prefix) ++k;
        const bool inside = k < copied.size() && copied[k].start <= prefix;
        if (inside && copied[k].shift == 0) {
            prefix = std::min(copied[k].end, shorter);
            continue;
        }
        const qint64 bound = std::min(k == copied.size() ? shorter
                                      : inside           ? copied[k].end
                                                         : copied[k].start,
                                      shorter);
        const qint64 n = SameFromStart(a + prefix, b + prefix, bound - prefix);
        prefix += n;
        if (prefix < bound) break;
    }
    // From the back, likewise a stretch copied as far from the end as it lay.
    const qint64 room = shorter - prefix;
    const qint64 endShift = to.size() - from.size();
    qint64 suffix = 0;
    for (std::ptrdiff_t k = std::ptrdiff_t(copied.size()) - 1; suffix < room;) {
        const qint64 q = to.size() - suffix;  // the bytes of `to` from q on are the same
        while (k >= 0 && copied[k].start >= q) --k;
        const bool inside = k >= 0 && copied[k].end >= q;
        if (inside && copied[k].shift == endShift) {
            suffix = std::min(room, to.size() - copied[k].start);
            continue;
        }
        const qint64 bound = k < 0 ? 0 : inside ? copied[k].start : copied[k].end;
        const qint64 length = std::min(q - bound, room - suffix);
        const qint64 n = SameFromEnd(a + from.size() - suffix, b + to.size() - suffix, length);
        suffix += n;
        if (n < length) break;
    }
    Change change;
    change.at = prefix;
    change.before = from.mid(prefix, from.size() - prefix - suffix);
    change.after = to.mid(prefix, to.size() - prefix - suffix);
    return change;
}

void DocumentHistory::Capture(State& state) {
    OT_STGRBASE* root = subject_.DiagramRoot();
    // What is written is what the layout leaves: the panel grows with the diagram.
    root->LayoutRoot();
    state.head.clear();
    {
        QBuffer buffer(&state.head);
        buffer.open(QIODevice::WriteOnly);
        ValueWriter writer(&buffer, 256);
        subject_.WriteHead(writer);
    }
    // Records nothing marked since the last writing are copied from it.
    state.recording = ++gRecordings;
    state.copiedFrom = written_.recording;
    state.records = ElementRecord::WriteRoot(root, written_.body, written_.recording,
                                             state.recording, state.body, &state.copied);
    written_.body = state.body;
    written_.recording = state.recording;
    const OT_STGROBJ::RecordPlace& top = root->Block->Place();
    state.topEnd = top.offset + top.size - DiagramCodec::EncodedBlockEnd().size();
    // A change that did not mark its element would be lost to the history.
    Q_ASSERT(state.body == ElementRecord::WriteWhole(root));
}

void DocumentHistory::Reset() {
    stack_->clear();
    pending_ = false;
    actionName_.clear();
    Capture(last_);
    stack_->setClean();
}

void DocumentHistory::NoteChange() {
    if (restoring_) return;
    pending_ = true;
    ScheduleSettle();
}

void DocumentHistory::NameAction(const QString& name) {
    if (restoring_) return;
    actionName_ = name;
    ScheduleSettle();
}

void DocumentHistory::ScheduleSettle() {
    if (settleScheduled_) return;
    settleScheduled_ = true;
    PostWhenSettled(this, [](QObject* target) {
        auto* history = static_cast<DocumentHistory*>(target);
        history->settleScheduled_ = false;
        history->Settle();
    });
}

void DocumentHistory::Settle() {
    if (restoring_) return;
    if (!pending_) {
        actionName_.clear();
        return;
    }
    pending_ = false;
    State now;
    Capture(now);
    Change head = Difference(last_.head, now.head);
    // What the writing copied from the state recorded last is not read again.
    const bool fromLast = last_.recording != 0 && now.copiedFrom == last_.recording;
    Change body = Difference(last_.body, now.body, fromLast ? &now.copied : nullptr);
    // The stretches passed over unread hold no difference.
    Q_ASSERT(body == Difference(last_.body, now.body));
    now.copied.clear();
    const QString name = gJoint != 0             ? gJointName
                         : actionName_.isEmpty() ? NameOf(head, body, now)
                                                 : actionName_;
    actionName_.clear();
    // The elements' places now tell where they lie in the new state.
    last_ = std::move(now);
    if (head.IsEmpty() && body.IsEmpty()) return;
    stack_->push(new HistoryStep(*this, std::move(head), body, name, gJoint));
}

void DocumentHistory::MarkSaved() {
    // What was saved is the present state, reported or not.
    pending_ = true;
    Settle();
    stack_->setClean();
}

void DocumentHistory::Undo() {
    if (restoring_) return;
    FlushPostQueue();
    // A change that never reported itself becomes a step of its own rather than being lost.
    pending_ = true;
    Settle();
    const quint64 joint = JointOfNext(true);
    fresh_ = true;
    if (stack_->canUndo()) stack_->undo();
    fresh_ = false;
    FollowJoint(joint, true);
}

void DocumentHistory::Redo() {
    if (restoring_) return;
    FlushPostQueue();
    pending_ = true;
    Settle();
    const quint64 joint = JointOfNext(false);
    fresh_ = true;
    if (stack_->canRedo()) stack_->redo();
    fresh_ = false;
    FollowJoint(joint, false);
}

quint64 DocumentHistory::JointOfNext(bool undo) const {
    const int index = undo ? stack_->index() - 1 : stack_->index();
    if (index < 0 || index >= stack_->count()) return 0;
    const auto* step = dynamic_cast<const HistoryStep*>(stack_->command(index));
    return step ? step->joint_ : 0;
}

int DocumentHistory::IndexOfJoint(quint64 joint) const {
    for (int i = 0; i < stack_->count(); ++i)
        if (const auto* step = dynamic_cast<const HistoryStep*>(stack_->command(i));
            step && step->joint_ == joint)
            return i;
    return -1;
}

void DocumentHistory::FollowJoint(quint64 joint, bool undo) {
    if (joint == 0) return;
    // The other documents of the joint action follow, so that its parts never stand apart:
    // an element moved between documents is never in both nor in neither.
    const QList<DocumentHistory*> histories = Histories();
    for (DocumentHistory* other : histories) {
        if (other == this || !Histories().contains(other)) continue;
        if (undo)
            other->UndoUpTo(joint);
        else
            other->RedoUpTo(joint);
    }
}

void DocumentHistory::UndoUpTo(quint64 joint) {
    const int at = IndexOfJoint(joint);
    if (at < 0 || restoring_) return;
    FlushPostQueue();
    pending_ = true;
    Settle();
    while (stack_->index() > at) {
        fresh_ = true;
        stack_->undo();
        fresh_ = false;
    }
}

void DocumentHistory::RedoUpTo(quint64 joint) {
    const int at = IndexOfJoint(joint);
    if (at < 0 || restoring_) return;
    FlushPostQueue();
    pending_ = true;
    Settle();
    // A change made since the undo has dropped the steps ahead: there is nothing to redo.
    if (IndexOfJoint(joint) < 0) return;
    while (stack_->index() <= at && stack_->canRedo()) {
        fresh_ = true;
        stack_->redo();
        fresh_ = false;
    }
}

bool DocumentHistory::CanUndo() const {
    return stack_->canUndo();
}

bool DocumentHistory::CanRedo() const {
    return stack_->canRedo();
}

void DocumentHistory::Apply(const Change& head, const Change& body, bool backwards) {
    restoring_ = true;
    OT_STGRBASE* root = subject_.DiagramRoot();
    root->DeselectAll();
    const QByteArray targetHead = Patched(last_.head, head, backwards);
    const QByteArray targetBody = Patched(last_.body, body, backwards);
    // Only a document known to be in the last recorded state is patched in parts (the
    // elements' places tell where each lies); any other is read anew.
    bool ok = fresh_;
    if (!ok) {
        State now;
        Capture(now);
        ok = now.head == last_.head && now.body == last_.body;
        // The same state, and the elements' places now tell where they lie in it.
        if (ok) last_ = std::move(now);
    }
    if (ok && !body.IsEmpty()) {
        const qint64 current = backwards ? body.after.size() : body.before.size();
        const qint64 target = backwards ? body.before.size() : body.after.size();
        ok = RestorePart(targetBody, body.at, body.at + current, target - current);
    }
    if (ok && !head.IsEmpty()) ok = ReadHead(targetHead);
    // Fonts and placements given again: every kept size may be wrong. Records rebuilt in a
    // block have their block measure anew (as any change of a chain does), and the root's
    // values taken again start a new layout of their own.
    if (!head.IsEmpty()) root->LayoutChangedEverywhere();
    // Whatever the rebuilt elements post belongs to the restoring.
    FlushPostQueue();
    State now;
    if (ok) {
        Capture(now);
        ok = now.head == targetHead && now.body == targetBody;
        if (!ok && now.body == targetBody) {
            // Some minimal sizes follow the layout before them, and a layout only ever grows
            // the diagram: now that the restored records have been laid out once, the
            // recorded placement is given again and the next layout starts from it.
            ok = ReadHead(targetHead);
            if (ok) {
                Capture(now);
                ok = now.head == targetHead && now.body == targetBody;
            }
        }
    }
    if (!ok) {
        RestoreWhole(targetHead, targetBody);
        FlushPostQueue();
        // Fresh elements need no more room than the recorded placement gives.
        root->LayoutRoot();
        ReadHead(targetHead);
        Capture(now);
        // Bytes this history wrote itself always read back to themselves.
        Q_ASSERT(now.body == targetBody);
        // Should the panel still have grown, the steps go on from the recorded placement;
        // the next edit records the growth with it.
        if (now.head != targetHead) now.head = targetHead;
    }
    last_ = std::move(now);
    pending_ = false;
    restoring_ = false;
    subject_.Restored();
}

namespace {

/// Whether `e` holds nothing but its text, as `node` (of the same kind) does, and shows as an
/// element built anew from it would: unselected, no marker.
bool TakesTextInPlace(OT_STGRELEM* e, const DiagramNode& node) {
    if (node.kind != NodeKind::Statement && node.kind != NodeKind::Subroutine) return false;
    const ElementKindInfo* kind = KindOfClassName(e->ClassName());
    return kind && kind->kind == node.kind && e->State == ElementState::Normal &&
           ElementRecord::Parts(e).isEmpty() && e->TextWindow;
}

}  // namespace

bool DocumentHistory::RestorePart(const QByteArray& target, qint64 p, qint64 q, qint64 delta) {
    const QByteArray& current = last_.body;
    OT_STGRBASE* root = subject_.DiagramRoot();
    if (root->Place().recording != last_.recording) return false;
    // Where the same bytes repeat around the change, it may as well lie further to the
    // front: an element inserted at the end of a block shares the first byte of the block's
    // end mark with the common prefix. Sliding back is allowed as far as the common suffix
    // (taken without the prefix's limit) reaches.
    const qint64 shorter = std::min(current.size(), target.size());
    const qint64 suffix = SameFromEnd(current.constData() + current.size(),
                                      target.constData() + target.size(), shorter);
    const qint64 slack = std::clamp<qint64>(suffix - (current.size() - q), 0, p);
    // The innermost block list that holds the whole change.
    const qint64 endMark = DiagramCodec::EncodedBlockEnd().size();
    OT_STGRGRP* block = nullptr;
    qint64 blockStart = 0;
    qint64 shift = 0;
    VisitOverlapping(root, 0, p - slack, q, [&](const Located& at) {
        auto* b = qobject_cast<OT_STGRGRP*>(at.element);
        if (!b) return;
        const qint64 k = std::max<qint64>(0, q - (at.End() - endMark));
        if (k > slack || at.start > p - k) return;
        if (!block || at.start > blockStart) {
            block = b;
            blockStart = at.start;
            shift = k;
        }
    });
    if (!block) return RestoreRootValues(target, p, q, delta);
    p -= shift;
    q -= shift;
    // Its children that the change touches are replaced by what the target has there.
    const qint64 end = std::max(q, p + 1);
    OT_STGRELEM* before = block;
    OT_STGRELEM* last = nullptr;
    qint64 a = p;
    qint64 b = p;
    for (OT_STGRELEM* c = block->First(); c; c = c->Next) {
        const qint64 start = blockStart + c->Place().offset;
        const qint64 stop = start + c->Place().size;
        if (start < end && stop > p) {
            if (!last) a = start;
            last = c;
            b = stop;
        } else if (!last && stop <= p) {
            before = c;
        } else if (last) {
            break;
        }
    }
    NodeList nodes;
    if (!ReadRecords(target.mid(a, b - a + delta), nodes)) return false;
    if (last && last == before->Next && nodes.size() == 1 && TakesTextInPlace(last, *nodes[0])) {
        // One statement or subroutine call took another text: it takes the target's in place,
        // as one built anew would hold it, so the chain, the rows around it and the scene's
        // items stay as they are.
        last->FromNode(*nodes[0]);
        last->RecordChanged();
        return true;
    }
    if (last) {
        OT_STGRELEM* c = before->Next;
        ElementChain::UnlinkRange(block, before, last);
        while (c) {
            OT_STGRELEM* next = c->Next;
            delete c;
            c = next;
        }
    }
    std::vector<OT_STGRELEM*> made;
    OT_STGRELEM* link = before;
    for (const auto& node : nodes) {
        OT_STGRELEM* e =
            CreateElementByName(KindInfo(node->kind).ClassName(), block, 0, 0, 100, 20);
        if (!e) return false;
        e->FromNode(*node);
        ElementChain::LinkBehind(block, link, e);
        link = e;
        made.push_back(e);
    }
    for (OT_STGRELEM* e : made) Perform(e, SGM_REATTACH, 0, 0);
    return true;
}

bool DocumentHistory::RestoreRootValues(const QByteArray& target, qint64 p, qint64 q,
                                        qint64 delta) {
    OT_STGRBASE* root = subject_.DiagramRoot();
    // The root's own values lie before and behind its top block; the block stays.
    const OT_STGROBJ::RecordPlace& place = root->Block->Place();
    const qint64 endMark = DiagramCodec::EncodedBlockEnd().size();
    const qint64 topStart = place.offset;
    const qint64 topEnd = place.offset + place.size - endMark;
    qint64 start = 0;
    qint64 end = 0;
    if (q <= topStart) {
        start = topStart + delta;
        end = topEnd + delta;
    } else if (p >= topEnd) {
        start = topStart;
        end = topEnd;
    } else {
        return false;
    }
    DiagramDocument values;
    if (!ReadRoot(target.left(start) + target.mid(end), values)) return false;
    TakeRootValues(root, values);
    return true;
}

bool DocumentHistory::ReadHead(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ValueReader reader(&buffer);
        subject_.ReadHead(reader);
        return true;
    } catch (const StreamError&) {
        return false;
    }
}

void DocumentHistory::RestoreWhole(const QByteArray& head, const QByteArray& body) {
    ++fullRebuilds_;
    OT_STGRBASE* root = subject_.DiagramRoot();
    root->Block->Clear();
    ReadHead(head);
    DiagramDocument document;
    // Bytes this history wrote itself always read back.
    const bool read = ReadRoot(body, document);
    Q_ASSERT(read);
    Q_UNUSED(read);
    root->Block->FromNodes(document.tree.block);
    TakeRootValues(root, document);
    Perform(root, SGM_REATTACH, 0, 0);
}

QString DocumentHistory::NameOf(const Change& head, const Change& body, const State& now) const {
    if (body.IsEmpty()) {
        auto read = [](QByteArray bytes, FontRecord& font, RecordRect& panel) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            try {
                ValueReader reader(&buffer);
                font.Read(reader);
                panel.Read(reader);
            } catch (const StreamError&) {
            }
        };
        FontRecord fontBefore, fontAfter;
        RecordRect panelBefore, panelAfter;
        read(last_.head, fontBefore, panelBefore);
        read(now.head, fontAfter, panelAfter);
        if (!(fontBefore == fontAfter)) return QStringLiteral("Schrift");
        if (panelBefore.left != panelAfter.left || panelBefore.top != panelAfter.top)
            return QStringLiteral("Verschieben");
        return QStringLiteral("Grösse ändern");
    }
    Q_UNUSED(head);
    if (now.records > last_.records) return QStringLiteral("Einfügen");
    if (now.records < last_.records) return QStringLiteral("Löschen");
    const qint64 p = body.at;
    if (p >= last_.topEnd) return QStringLiteral("Farben");
    // The value the change lies in, walked from the innermost record that holds it (both
    // states are the same up to the change, and the elements' places tell the present one).
    qint64 from = 0;
    VisitOverlapping(subject_.DiagramRoot(), 0, p, p, [&](const Located& at) {
        if (at.start <= p && p < at.End() && ElementRecord::IsElementRecord(at.element))
            from = std::max(from, at.start);
    });
    // Both states value by value over the change: one text that differs (and perhaps the
    // numbers its new size moved) is a text edit; numbers alone are widths; anything else
    // (other records, several texts) means elements changed places.
    const qint64 endWas = p + body.before.size();
    const qint64 endIs = p + body.after.size();
    qint64 a = from;
    qint64 b = from;
    int texts = 0;
    bool numbers = false;
    while ((a < endWas || b < endIs) && a < last_.body.size() && b < now.body.size()) {
        const ValueReader::Span was = ValueReader::SpanAt(last_.body, a);
        const ValueReader::Span is = ValueReader::SpanAt(now.body, b);
        if (was.tag != is.tag) return QStringLiteral("Verschieben");
        const QByteArrayView x(last_.body.constData() + was.start, was.end - was.start);
        const QByteArrayView y(now.body.constData() + is.start, is.end - is.start);
        if (x != y) {
            if (!was.IsString()) {
                numbers = true;
            } else {
                const QByteArrayView nameWas = x.sliced(std::min<qsizetype>(2, x.size()));
                const QByteArrayView nameIs = y.sliced(std::min<qsizetype>(2, y.size()));
                const QByteArray blockEnd = DiagramCodec::BlockEnd();
                if (nameWas == blockEnd || nameIs == blockEnd || KindOfClassName(nameWas) ||
                    KindOfClassName(nameIs))
                    return QStringLiteral("Verschieben");
                ++texts;
            }
        }
        a = was.end;
        b = is.end;
    }
    if (texts == 1) return QStringLiteral("Text ändern");
    if (texts == 0 && numbers) return QStringLiteral("Breite ändern");
    return QStringLiteral("Verschieben");
}

qint64 DocumentHistory::MemoryBytes() const {
    return StepBytes() + last_.head.capacity() + last_.body.capacity();
}

qint64 DocumentHistory::StepBytes() const {
    qint64 bytes = 0;
    for (int i = 0; i < stack_->count(); ++i)
        if (const auto* step = dynamic_cast<const HistoryStep*>(stack_->command(i)))
            bytes += step->Bytes();
    return bytes;
}

}  // namespace kp
