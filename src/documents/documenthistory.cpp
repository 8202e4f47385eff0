#include "documents/documenthistory.h"

#include <QBuffer>
#include <QUndoStack>
#include <algorithm>

#include "core/documentfile.h"
#include "core/documentrecord.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementchain.h"
#include "platform/postqueue.h"

namespace kp {

namespace {

const QByteArray kBlockEnd = QByteArrayLiteral("GRPEND");
const QByteArray kBlockEndValue = QByteArrayLiteral("\x06\x06GRPEND");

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

/// The value of an encoded value sequence that holds byte `pos`, found by walking the values
/// from `from` (a value's first byte): its tag and its bytes [start, end).
struct ValueSpan {
    char tag = 0;
    qint64 start = 0;
    qint64 end = 0;
};
ValueSpan ValueAt(const QByteArray& bytes, qint64 from, qint64 pos) {
    qint64 at = from;
    while (at < bytes.size()) {
        const char tag = bytes.at(at);
        qint64 size = 1;
        switch (tag) {
            case 0x02:
                size = 2;
                break;
            case 0x03:
                size = 3;
                break;
            case 0x04:
                size = 5;
                break;
            case 0x05:
                size = 11;
                break;
            case 0x06:
                size = at + 1 < bytes.size() ? 2 + quint8(bytes.at(at + 1)) : 2;
                break;
            default:
                break;
        }
        if (pos < at + size) return ValueSpan{tag, at, at + size};
        at += size;
    }
    return ValueSpan{0, at, at};
}

/// Reads element records from `bytes` (closed by a block's end mark) into `block`; the new
/// elements, or none when the bytes are not exactly such records.
std::vector<OT_STGRELEM*> ReadRecords(QByteArray bytes, OT_STGRGRP* block) {
    std::vector<OT_STGRELEM*> made;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    bool whole = false;
    try {
        ValueReader reader(&buffer);
        QByteArray name = reader.GetString();
        while (name != kBlockEnd) {
            OT_STGRELEM* e =
                StandsInBlocks(name) ? CreateElementByName(name, block, 0, 0, 100, 20) : nullptr;
            if (!e) break;
            made.push_back(e);
            e->ReadData(reader, FormatVersions::Current);
            name = reader.GetString();
        }
        whole = name == kBlockEnd && reader.Position() == bytes.size();
    } catch (const StreamError&) {
        whole = false;
    }
    if (!whole) {
        for (OT_STGRELEM* e : made) delete e;
        made.clear();
    }
    return made;
}

/// Every history of the run, and the joint action under way (0 for none).
QList<DocumentHistory*>& Histories() {
    static QList<DocumentHistory*> histories;
    return histories;
}
quint64 gJoint = 0;
quint64 gLastJoint = 0;
QString gJointName;

}  // namespace

/// One step of the history: the differing middles of head and body.
class HistoryStep final : public QUndoCommand {
public:
    HistoryStep(DocumentHistory& history, DocumentHistory::Change head,
                DocumentHistory::Change body, const QString& name, quint64 joint)
        : QUndoCommand(name),
          joint_(joint),
          history_(history),
          head_(std::move(head)),
          body_(std::move(body)) {}

    /// The joint action this step belongs to; 0 for none.
    const quint64 joint_;

    void undo() override { history_.Apply(head_, body_, true); }
    void redo() override {
        // Pushing redoes at once; the document is in that state already.
        if (pushed_) history_.Apply(head_, body_, false);
        pushed_ = true;
    }
    qint64 Bytes() const {
        return qint64(sizeof(*this)) + head_.before.size() + head_.after.size() +
               body_.before.size() + body_.after.size() + text().size() * 2;
    }

private:
    DocumentHistory& history_;
    DocumentHistory::Change head_;
    DocumentHistory::Change body_;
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

DocumentHistory::Change DocumentHistory::Difference(const QByteArray& from, const QByteArray& to) {
    const qint64 shorter = std::min(from.size(), to.size());
    const char* a = from.constData();
    const char* b = to.constData();
    const qint64 prefix = std::mismatch(a, a + shorter, b).first - a;
    qint64 suffix = 0;
    const qint64 room = shorter - prefix;
    while (suffix < room && a[from.size() - 1 - suffix] == b[to.size() - 1 - suffix]) ++suffix;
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
    state.map.Clear();
    state.map.records.reserve(last_.map.records.size() + 16);
    state.map.lists.reserve(last_.map.lists.size() + 16);
    state.head.clear();
    {
        QBuffer buffer(&state.head);
        buffer.open(QIODevice::WriteOnly);
        ValueWriter writer(&buffer, 256);
        subject_.WriteHead(writer);
    }
    state.body.clear();
    state.body.reserve(last_.body.size() + 1024);
    {
        QBuffer buffer(&state.body);
        buffer.open(QIODevice::WriteOnly);
        ValueWriter writer(&buffer, 1 << 16);
        writer.SetRecordMap(&state.map);
        root->WriteData(writer, FormatVersions::Current);
    }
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
    Change body = Difference(last_.body, now.body);
    const QString name = gJoint != 0             ? gJointName
                         : actionName_.isEmpty() ? NameOf(head, body, now)
                                                 : actionName_;
    actionName_.clear();
    if (head.IsEmpty() && body.IsEmpty()) return;
    last_ = std::move(now);
    stack_->push(new HistoryStep(*this, std::move(head), std::move(body), name, gJoint));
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
    // Only a document known to be in the last recorded state is patched in parts (its map
    // names live elements); any other is read anew.
    bool ok = fresh_;
    if (!ok) {
        State now;
        Capture(now);
        ok = now.head == last_.head && now.body == last_.body;
    }
    if (ok && !body.IsEmpty()) {
        const qint64 current = backwards ? body.after.size() : body.before.size();
        const qint64 target = backwards ? body.before.size() : body.after.size();
        ok = RestorePart(targetBody, body.at, body.at + current, target - current);
    }
    if (ok && !head.IsEmpty()) ok = ReadHead(targetHead);
    // Records read anew, fonts and placements given again: every kept size may be wrong.
    root->LayoutChangedEverywhere();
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

bool DocumentHistory::RestorePart(const QByteArray& target, qint64 p, qint64 q, qint64 delta) {
    const RecordMap& map = last_.map;
    const QByteArray& current = last_.body;
    // Where the same bytes repeat around the change, it may as well lie further to the
    // front: an element inserted at the end of a block shares the first byte of the block's
    // end mark with the common prefix. Sliding back is allowed as far as the common suffix
    // (taken without the prefix's limit) reaches.
    qint64 suffix = 0;
    const qint64 shorter = std::min(current.size(), target.size());
    while (suffix < shorter &&
           current.at(current.size() - 1 - suffix) == target.at(target.size() - 1 - suffix))
        ++suffix;
    const qint64 slack = std::clamp<qint64>(suffix - (current.size() - q), 0, p);
    // The innermost block list that holds the whole change.
    int deepest = -1;
    qint64 shift = 0;
    for (size_t i = 0; i < map.lists.size(); ++i) {
        const RecordMap::List& l = map.lists[i];
        const qint64 k = std::max<qint64>(0, q - l.end);
        if (k > slack || l.start > p - k) continue;
        if (deepest < 0 || l.start > map.lists[size_t(deepest)].start) {
            deepest = int(i);
            shift = k;
        }
    }
    if (deepest < 0) return RestoreRootValues(target, p, q, delta);
    p -= shift;
    q -= shift;
    auto* block = qobject_cast<OT_STGRGRP*>(map.lists[size_t(deepest)].block);
    if (!block) return false;
    // Its children that the change touches are replaced by what the target has there.
    const qint64 end = std::max(q, p + 1);
    OT_STGRELEM* before = block;
    OT_STGRELEM* last = nullptr;
    qint64 a = p;
    qint64 b = p;
    for (const RecordMap::Record& r : map.records) {
        if (r.list != deepest) continue;
        auto* e = qobject_cast<OT_STGRELEM*>(r.element);
        if (!e) return false;
        if (r.start < end && r.end > p) {
            if (!last) a = r.start;
            last = e;
            b = r.end;
        } else if (!last && r.end <= p) {
            before = e;
        }
    }
    const std::vector<OT_STGRELEM*> made =
        ReadRecords(target.mid(a, b - a + delta) + kBlockEndValue, block);
    if (made.empty() && b - a + delta > 0) return false;
    if (last) {
        OT_STGRELEM* c = before->Next;
        ElementChain::UnlinkRange(block, before, last);
        while (c) {
            OT_STGRELEM* next = c->Next;
            delete c;
            c = next;
        }
    }
    OT_STGRELEM* link = before;
    for (OT_STGRELEM* e : made) {
        ElementChain::LinkBehind(block, link, e);
        link = e;
    }
    for (OT_STGRELEM* e : made) Perform(e, SGM_REATTACH, 0, 0);
    return true;
}

bool DocumentHistory::RestoreRootValues(const QByteArray& target, qint64 p, qint64 q,
                                        qint64 delta) {
    const RecordMap& map = last_.map;
    if (map.lists.empty()) return false;
    // The root's own values lie before and behind its top block; the block stays.
    const RecordMap::List& top = map.lists.front();
    qint64 start = 0;
    qint64 end = 0;
    if (q <= top.start) {
        start = top.start + delta;
        end = top.end + delta;
    } else if (p >= top.end) {
        start = top.start;
        end = top.end;
    } else {
        return false;
    }
    QByteArray values = target.left(start) + target.mid(end);
    QBuffer buffer(&values);
    buffer.open(QIODevice::ReadOnly);
    OT_STGRBASE* root = subject_.DiagramRoot();
    try {
        ValueReader reader(&buffer);
        // The top block reads only its end mark and keeps its elements.
        root->ReadData(reader, FormatVersions::Current);
        return reader.Position() == values.size();
    } catch (const StreamError&) {
        return false;
    }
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
    QByteArray headBytes = head;
    QByteArray bodyBytes = body;
    QBuffer headBuffer(&headBytes);
    headBuffer.open(QIODevice::ReadOnly);
    QBuffer bodyBuffer(&bodyBytes);
    bodyBuffer.open(QIODevice::ReadOnly);
    try {
        ValueReader headReader(&headBuffer);
        subject_.ReadHead(headReader);
        ValueReader bodyReader(&bodyBuffer);
        root->ReadData(bodyReader, FormatVersions::Current);
    } catch (const StreamError&) {
        // Bytes this history wrote itself always read back.
        Q_ASSERT(false);
    }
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
    const size_t before = last_.map.records.size();
    const size_t after = now.map.records.size();
    if (after > before) return QStringLiteral("Einfügen");
    if (after < before) return QStringLiteral("Löschen");
    const qint64 p = body.at;
    if (!last_.map.lists.empty() && p >= last_.map.lists.front().end)
        return QStringLiteral("Farben");
    // The value the change lies in, walked from the innermost record that holds it.
    qint64 from = 0;
    for (const RecordMap::Record& r : last_.map.records)
        if (r.start <= p && p < r.end) from = r.start;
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
        const ValueSpan was = ValueAt(last_.body, a, a);
        const ValueSpan is = ValueAt(now.body, b, b);
        if (was.tag != is.tag) return QStringLiteral("Verschieben");
        const QByteArrayView x(last_.body.constData() + was.start, was.end - was.start);
        const QByteArrayView y(now.body.constData() + is.start, is.end - is.start);
        if (x != y) {
            if (was.tag != 0x06) {
                numbers = true;
            } else {
                const QByteArrayView nameWas = x.sliced(std::min<qsizetype>(2, x.size()));
                const QByteArrayView nameIs = y.sliced(std::min<qsizetype>(2, y.size()));
                if (nameWas == kBlockEnd || nameIs == kBlockEnd ||
                    IsElementClassRegistered(nameWas) || IsElementClassRegistered(nameIs))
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
    return StepBytes() + last_.head.capacity() + last_.body.capacity() +
           qint64(last_.map.lists.capacity() * sizeof(RecordMap::List)) +
           qint64(last_.map.records.capacity() * sizeof(RecordMap::Record));
}

qint64 DocumentHistory::StepBytes() const {
    qint64 bytes = 0;
    for (int i = 0; i < stack_->count(); ++i)
        if (const auto* step = dynamic_cast<const HistoryStep*>(stack_->command(i)))
            bytes += step->Bytes();
    return bytes;
}

}  // namespace kp
