#pragma once

#include <QByteArray>
#include <optional>

#include "core/diagramnode.h"
#include "platform/controlitem.h"
#include "platform/messages.h"
#include "platform/sidetable.h"

namespace kp {

class OT_TEXTWIND;
class OT_STGRBASE;
class InsertMarkItem;

/// The base of every node of a diagram, the root included: the text window, the reference to
/// the root, the element state with selection and insert markers, insert tracking, colouring
/// from the diagram's settings, the relayout protocol, drawing onto a foreign surface and
/// copying to the internal clipboard.
class OT_STGROBJ : public ControlItem {
    Q_OBJECT

public:
    explicit OT_STGROBJ(ControlItem* owner);
    ~OT_STGROBJ() override;

    /// The name under which files and the class registry know the class.
    virtual QByteArray ClassName() const = 0;

    quint8 State = ElementState::Normal;  // first: it fills the room the control leaves

private:
    // Beside the state: which kept sizes hold (see MinWidth, MinHeight, SetElementBounds).
    bool minWidthKnown_ : 1 = false;
    bool minHeightKnown_ : 1 = false;
    bool arranged_ : 1 = false;
    /// Whether the element has an insert marker (see Marks).
    bool hasMark_ : 1 = false;
    /// See InChain.
    bool inChain_ : 1 = false;

public:
    OT_TEXTWIND* TextWindow = nullptr;  ///< owned through the item tree; none for blocks
    OT_STGRBASE* Root = nullptr;        ///< not owned

    // --- the element operations ---
    /// Puts the element into state `s`; a colour state (normal, selected, recolour) goes down
    /// to every element it owns, unless it is normal and stays so with nothing beneath marked.
    virtual void SetState(quint8 s);
    /// Puts this element alone into state `s`, telling none of the elements it owns.
    void SetOwnState(quint8 s);
    virtual void EnableText(bool flag);
    virtual void BroadcastState(quint8 s);
    virtual void SendToChildControls(quint16 msg, quint16 wParam, LParam lParam);
    virtual void SendToChildElements(quint16 msg, quint16 wParam, LParam lParam);
    virtual void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) = 0;
    virtual void OffsetToParent(QPoint& point) const;
    virtual void Arrange();
    virtual void AttachToRoot();
    /// Joins the diagram it now stands in, with everything it holds, and takes its colours.
    void Reattach();
    virtual void CopyToClipboard();
    /// Draws the marker of an insert state onto the surface (the marker layer paints it above
    /// the element's children from the state, so no stripe is ever left behind).
    virtual void DrawInsertMark(DrawSurface& surface, quint8 s);
    virtual bool TrackInsertPosition(const Message& mouse);
    /// Asks the parent with `SGM_QUERYINSERT`; the `QueryInsert` code is the wParam of `mouse`.
    virtual bool AskParentInsert(const Message& mouse);
    /// Takes the content of `node` (a node of this element's kind): its text, its kind's
    /// numbers and its blocks, whose elements are built anew.
    virtual void FromNode(const DiagramNode& node);
    /// The element's content into `node` (of its kind), blocks included.
    virtual void ToNode(DiagramNode& node);
    /// Draws the element (and what it owns) onto `surface`; `origin` is that of the PARENT.
    virtual void DrawTo(DrawSurface& surface, QPoint origin);
    virtual void DrawShape(DrawSurface& surface, QPoint origin);
    virtual void ApplyColors(bool selected);
    /// Places the element; it arranges what it holds only when its size changed or something
    /// it holds changed since it last did.
    virtual void SetElementBounds(int left, int top, int width, int height);
    /// The narrowest width the element can be laid out in, and its least height at `width`.
    /// Both are measured once and kept until `LayoutChanged` says that something they depend
    /// on changed (the height for the last width asked).
    int MinWidth();
    int MinHeight(int width);
    /// Something this element's minimal sizes or arrangement depend on changed (a text, a
    /// font, a child, a bar width, a split): they are measured anew here and in every
    /// enclosing element, and the diagram is laid out at the next occasion. An enclosing
    /// element already waiting for that ends the climb, so a second change costs nothing.
    void LayoutChanged();
    /// Something this element's record holds changed: its own values, a chain it holds or
    /// anything in an element it encloses. The mark climbs to the root and stops at an element
    /// already marked; the undo history writes marked records anew and copies the others.
    void RecordChanged();
    /// Where the element's record lay in the state the undo history recorded last: its first
    /// byte counted from its parent's (`parent`, the element the offset is relative to), its
    /// bytes, and the element records it holds (itself included). `changed` until recorded.
    struct RecordPlace {
        const QObject* parent = nullptr;
        qint64 offset = 0;
        qint64 size = 0;
        quint64 recording = 0;
        qint32 records = 0;  ///< a diagram holds far fewer than 2^31 elements
        bool changed = true;
    };
    RecordPlace& Place() { return recordPlace_; }
    /// The element left its chain: where its record lay no longer tells where it is, nor
    /// where the records it holds lie, even when it comes back to the same chain (a cut
    /// pasted back after the history recorded the diagram without it).
    void ForgetPlace() {
        recordPlace_.changed = true;
        recordPlace_.parent = nullptr;
    }
    /// Whether the element stands in the chain of the element that holds it; `ElementChain`
    /// alone sets it, as it links and unlinks.
    bool InChain() const { return inChain_; }
    void SetInChain(bool in) { inChain_ = in; }
    /// The element arranges what it holds at its next placement even at the same size (its
    /// owner changed something the arrangement reads, such as a case branch's drop).
    void ArrangeAgain() { arranged_ = false; }
    /// The climb of `LayoutChanged` passes this element: `child` is the element it holds that
    /// the change came through, none where the change is this element's own.
    virtual void LayoutChangedWithin(OT_STGROBJ* child) { Q_UNUSED(child); }
    /// What `MinWidth` and `MinHeight` measure, each kind in its own way.
    virtual int ComputeMinWidth();
    virtual int ComputeMinHeight(int width);

    /// Rows and columns along the edges that mean "insert here" (or "ask the enclosing
    /// element") while inserting, in diagram pixels; the diagram's view sets it by its scale.
    int InsertBand() const;
    /// The thickness of an insert stripe: 4 pixels, thicker where the bands are wider, so
    /// that the stripe stays visible at a low view scale.
    int MarkStripe() const;

    /// The element's parent as an element (none for the root).
    OT_STGROBJ* ParentElement() const;
    /// The owned elements, in the owner's component order.
    QList<OT_STGROBJ*> ChildElements() const;

    void WndProc(Message& m) override;

protected:
    /// The colour the element shows while it is not selected; none follows its owner's.
    virtual std::optional<ColorValue> NormalColor() const { return std::nullopt; }
    void Paint(DrawSurface& surface) override;
    /// A marker covers the element: it follows the element's size.
    void Resized() override;

    virtual void OnLeftButtonDown(Message& m);
    virtual void OnMouseMove(Message& m);
    virtual void OnMouseLeave(Message& m);

    /// A text window of this element changed what it measures.
    void ChildMeasureChanged() override { LayoutChanged(); }

private:
    void UpdateInsertMark();
    /// Whether the kept sizes belong to the diagram's present layout generation; drops them
    /// when not (the root starts a new generation when everything may have changed).
    void SyncLayoutGeneration();
    void ArrangeAndNoteShape();
    /// The insert markers of the elements that showed one: kept outside the elements, as
    /// few ever do. A marker, once made, stays with its element.
    static SideTable<OT_STGROBJ, InsertMarkItem*>& Marks();
    InsertMarkItem* Mark() const;
    RecordPlace recordPlace_;

    /// The root's layout generation the kept sizes belong to (its low 32 bits: the root
    /// skips those that are 0, which means none).
    quint32 layoutGeneration_ = 0;
    int minWidth_ = 0;
    int minHeight_ = 0;
    int minHeightWidth_ = 0;
};

/// An element that can stand in a block: the chain link `Next`, the constructor with a
/// position, and a button release in an insert state that becomes an insertion request.
class OT_STGRELEM : public OT_STGROBJ {
    Q_OBJECT

public:
    /// CreateAt: left, top and width from the arguments; the height is 20 until the first
    /// layout (the height argument is not used).
    OT_STGRELEM(ControlItem* owner, int left, int top, int width, int height);

    OT_STGRELEM* Next = nullptr;  ///< next element of the same chain; not owned

    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override;
    bool TrackInsertPosition(const Message& mouse) override;
    void DrawTo(DrawSurface& surface, QPoint origin) override;

    void WndProc(Message& m) override;

protected:
    virtual void OnLeftButtonUp(Message& m);
};

}  // namespace kp
