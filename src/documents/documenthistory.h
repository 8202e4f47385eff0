#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

#include "elements/elementrecord.h"

class QUndoStack;

namespace kp {

class OT_STGRBASE;
class ValueReader;
class ValueWriter;

/// The undo history of one document. Every edit reports itself with NoteChange (the document
/// does so wherever it becomes modified); once the user action has settled (every message it
/// posted has run) the history compares the document's state with the state it recorded last
/// and pushes the difference as one step. The state is what saving writes without the
/// window's placement: the head (font and panel placement) and the body (the root record with
/// every element). A step keeps only the differing middle of each state, so a text edit costs
/// a few bytes however big the diagram is. Undo and redo rebuild only the records that
/// differ, checked against the bytes they must give; the whole diagram is read anew only when
/// that check fails.
class DocumentHistory : public QObject {
    Q_OBJECT

public:
    /// What the history needs of its document.
    class Subject {
    public:
        virtual ~Subject() = default;
        /// The values around the diagram, as saving writes them: font record and panel
        /// placement.
        virtual void WriteHead(ValueWriter& writer) = 0;
        virtual void ReadHead(ValueReader& reader) = 0;
        virtual OT_STGRBASE* DiagramRoot() const = 0;
        /// After an undo or redo: lay out, show and update the commands.
        virtual void Restored() = 0;
    };

    /// While one lives, the steps that any documents record are one joint step called `name`:
    /// undoing it in one document undoes it in the others, redoing it redoes it there (a move
    /// from one document into another). It settles what its action posted before it ends.
    class JointAction {
    public:
        explicit JointAction(const QString& name);
        ~JointAction();
        JointAction(const JointAction&) = delete;
        JointAction& operator=(const JointAction&) = delete;
    };

    explicit DocumentHistory(Subject& subject, QObject* parent = nullptr);
    ~DocumentHistory() override;

    QUndoStack* Stack() const { return stack_; }

    /// Forgets every step; the present state is the saved one.
    void Reset();
    /// An edit changed the document; the step is recorded when the user action has settled.
    void NoteChange();
    /// The step of the action now running is called `name` (else it is named by what changed).
    void NameAction(const QString& name);
    /// Records a change still waiting for its action to settle.
    void Settle();
    /// The present state is the saved one (after settling what is waiting).
    void MarkSaved();
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    /// True while an undo or redo rebuilds the diagram: changes then are not edits.
    bool Restoring() const { return restoring_; }

    /// Bytes held for the history: the steps and the last recorded state.
    qint64 MemoryBytes() const;
    /// Bytes held by the steps alone.
    qint64 StepBytes() const;
    /// How many undos and redos had to read the whole diagram anew (for the benchmark).
    int FullRebuilds() const { return fullRebuilds_; }

    /// One state's bytes: the head, the body, how many element records the body holds and
    /// where its top block's end mark lies; `recording` numbers the writing. `copied` are the
    /// stretches of the body copied from the writing numbered `copiedFrom`.
    struct State {
        QByteArray head;
        QByteArray body;
        qint64 records = 0;
        qint64 topEnd = 0;
        quint64 recording = 0;
        std::vector<ElementRecord::Copied> copied;
        quint64 copiedFrom = 0;
    };
    /// A differing middle: at `at`, `before` was replaced by `after`.
    struct Change {
        qint64 at = 0;
        QByteArray before;
        QByteArray after;
        bool IsEmpty() const { return before.isEmpty() && after.isEmpty(); }
        friend bool operator==(const Change&, const Change&) = default;
    };
    /// The differing middle of `from` and `to`. `same`, when given, are stretches of `to` known
    /// to equal `from` where they began `shift` bytes earlier (in order, as a writing copied
    /// them): only a stretch whose shift matches the end it is compared from is passed over
    /// unread.
    static Change Difference(const QByteArray& from, const QByteArray& to,
                             const std::vector<ElementRecord::Copied>* same = nullptr);

private:
    friend class HistoryStep;
    void Capture(State& state);
    /// Brings the document from the last recorded state to the one the changes lead to.
    void Apply(const Change& head, const Change& body, bool backwards);
    bool RestorePart(const QByteArray& target, qint64 p, qint64 q, qint64 delta);
    bool RestoreRootValues(const QByteArray& target, qint64 p, qint64 q, qint64 delta);
    bool ReadHead(QByteArray bytes);
    void RestoreWhole(const QByteArray& head, const QByteArray& body);
    QString NameOf(const Change& head, const Change& body, const State& now) const;
    void ScheduleSettle();
    /// Undoes (or redoes) this history's steps until its step of the joint action `joint` is
    /// undone (or done); nothing when it has none.
    void UndoUpTo(quint64 joint);
    void RedoUpTo(quint64 joint);
    /// The joint action of the step that undo (or redo) would take next; 0 for none.
    quint64 JointOfNext(bool undo) const;
    /// Where this history's step of `joint` stands on its stack; -1 when it has none.
    int IndexOfJoint(quint64 joint) const;
    void FollowJoint(quint64 joint, bool undo);

    Subject& subject_;
    QUndoStack* stack_;
    State last_;
    /// The body written last and its number: the elements' places tell where they lie in it.
    struct Written {
        QByteArray body;
        quint64 recording = 0;
    } written_;
    bool pending_ = false;
    bool settleScheduled_ = false;
    bool restoring_ = false;
    /// Set while an undo or redo runs right behind a capture: the map names live elements.
    bool fresh_ = false;
    QString actionName_;
    int fullRebuilds_ = 0;
};

}  // namespace kp
