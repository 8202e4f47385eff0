#pragma once

#include <QHash>
#include <QPointer>

#include "core/diagramsettings.h"
#include "core/diagramtree.h"
#include "elements/element.h"

namespace kp {

class OT_HMOVER;
class OT_STGRGRP;
class RootHost;

/// The root of one diagram: the frame with the title across the top, a bar of FrameWidth
/// pixels down the left and along the bottom, and the top block. It holds what every element
/// of the diagram reaches through its Root: the settings, the insert mode flag and the
/// selection counter. It lays out the whole diagram and grows its host panel; it never
/// shrinks by itself.
class OT_STGRBASE : public OT_STGROBJ {
    Q_OBJECT

public:
    /// `owner` is the host that holds the diagram (a `RootHost`) or any other control.
    explicit OT_STGRBASE(ControlItem* owner);
    QByteArray ClassName() const override { return QByteArrayLiteral("OT_STGRBASE"); }

    int FrameWidth = 20;
    OT_HMOVER* WidthHandle = nullptr;
    quint8 InsertMode = 0;
    // Wide enough for every element of the biggest diagram: a selection of more than 65,535
    // elements is still a selection.
    quint32 SelectedCount = 0;
    OT_STGRGRP* Block = nullptr;
    DiagramSettings Settings;

    /// The insert bands are 5 pixels wide at a view scale of 1; they grow with the picture and
    /// never shrink below 5 pixels on the screen.
    static constexpr int kInsertBand = 5;
    int InsertBand = kInsertBand;
    /// The band for a view that shows the diagram at `scale` (1 = 100 %).
    static int InsertBandForScale(double scale);
    /// The diagram is shown at `scale`: the insert bands and the width handles follow.
    void SetViewScale(double scale);

    /// The element the keyboard last acted on (see ElementTree::Current).
    QPointer<OT_STGROBJ> KeyboardElement;
    /// After a change made from the keyboard, the element to select again once the document
    /// has taken notice of the change (which clears every selection).
    QPointer<OT_STGROBJ> ReselectAfterChange;
    /// Selects ReselectAfterChange again, if set, and forgets it.
    void RestoreKeyboardSelection();

    /// Lays the diagram out; does nothing when nothing changed since the last layout (no
    /// element said `LayoutChanged`, the size and the frame stayed).
    void LayoutRoot();
    /// The generation of the kept minimal sizes: an element's kept sizes count only while
    /// they belong to the present one.
    quint64 LayoutGeneration() const { return layoutGeneration_; }
    /// Everything may have changed (a diagram read, an undo step applied, a font): every kept
    /// size is forgotten at once, and the next layout measures the whole diagram.
    void LayoutChangedEverywhere();
    /// An element changed: the next LayoutRoot lays out.
    void LayoutWanted() { layoutWanted_ = true; }
    /// Brings every element of the diagram back to the normal state. Only the elements that
    /// are in another state are visited, each alone, so a click costs the same in a diagram
    /// of any size.
    void DeselectAll();
    /// Hears that `element` of this diagram changed its state, or joined the diagram in one.
    void NoteState(OT_STGROBJ* element);
    /// The elements of the diagram that are in a state other than normal, in no order.
    QList<OT_STGROBJ*> MarkedElements() const;
    /// Whether an element owned by `element`, at any depth, is in a state other than normal.
    bool MarksWithin(const OT_STGROBJ* element) const;
    void CountSelection(bool selected);
    bool HasSelection() const { return SelectedCount > 0; }
    void ApplySettings(const DiagramSettings& settings);
    /// The colour blocks take: white when transparent, else the background colour.
    ColorValue BlockColor() const;

    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override;
    bool TrackInsertPosition(const Message& mouse) override;
    /// Takes the title, the frame width and the top block's elements of `tree` (built anew
    /// behind those the block holds). A tree read from a file is then held inside the
    /// diagram's width (HoldReadWidths), once the root has its size.
    void FromTree(const DiagramTree& tree);
    /// The diagram as a tree.
    DiagramTree ToTree();
    /// Holds the widths read from a file inside the diagram's width: the frame and every
    /// loop's bar, so that a damaged value cannot make the diagram grow without end.
    void HoldReadWidths();
    void DrawTo(DrawSurface& surface, QPoint origin) override;
    void DrawShape(DrawSurface& surface, QPoint origin) override;
    void ApplyColors(bool selected) override;
    int ComputeMinWidth() override;
    int ComputeMinHeight(int width) override;

    void WndProc(Message& m) override;

    /// The host that holds this root, if its owner is one.
    RootHost* Panel() const;

protected:
    void Paint(DrawSurface& surface) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    /// The elements of the diagram that are not in the normal state (selected, marked for an
    /// insert, neutral); an entry whose element was freed or left the diagram is skipped.
    QHash<OT_STGROBJ*, QPointer<OT_STGROBJ>> marked_;
    quint64 layoutGeneration_ = 1;
    bool layoutWanted_ = true;
    QSize laidOutSize_;
};

/// Lays out every diagram root in `scene` (the views call it before they paint, so a paint
/// never changes the geometry it is painting).
void LayoutRootsOf(class QGraphicsScene* scene);

/// The diagram root in `scene` (the first in stacking order where there are several), or none.
/// The one found is remembered for the scene, so that asking on every press costs nothing: the
/// scene's item list sorts every item of the diagram.
OT_STGRBASE* DiagramRootIn(const QGraphicsScene* scene);

}  // namespace kp
