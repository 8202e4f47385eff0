/*
 * Forms the top of a diagram: it creates the title's text window, the block that holds the
 * elements and the handle for the frame width, and keeps state they share, such as the settings,
 * the marked elements and the layout generation. A relayout message notes the change, runs
 * LayoutRoot and repaints. LayoutRoot asks for the minimal sizes, enlarges the panel or the root
 * where they are not met, and then gives the block its bounds. Trees are read and written through
 * the block. A table of roots by scene spares DiagramRootIn most searches of a scene's items.
 */
#include "elements/diagramroot.h"

#include <QCursor>
#include <QGraphicsScene>
#include <cmath>

#include "elements/block.h"
#include "elements/elementrecord.h"
#include "elements/loops.h"
#include "elements/roothost.h"
#include "elements/statements.h"
#include "elements/widthhandle.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

/// The root each scene was last seen to hold.
QHash<const QGraphicsScene*, QPointer<OT_STGRBASE>>& RootsOfScenes() {
    // The keys are only compared, never dereferenced; a QPointer turns null when its root is
    // destroyed, so an entry may outlive both.
    static QHash<const QGraphicsScene*, QPointer<OT_STGRBASE>> roots;
    return roots;
}

}  // namespace

OT_STGRBASE::OT_STGRBASE(ControlItem* owner) : OT_STGROBJ(owner) {
    Root = this;
    // Made inside its scene, it hears of no scene change: noted here.
    if (scene()) RootsOfScenes().insert(scene(), this);
    InsertMode = 0;
    SelectedCount = 0;
    FrameWidth = 20;
    SetAlignment(Align::Client);
    CanvasBrush().style = BrushStyle::Clear;
    // The diagram has the plain pointer of its own; the host panel's sizing cursors belong to
    // the panel's frame and would otherwise show through over the whole diagram.
    setCursor(Qt::ArrowCursor);

    TextWindow = new OT_TEXTWIND(this);
    TextWindow->SetAlignment(Align::Top);
    TextWindow->SetHeight(20);
    TextWindow->SetText(QByteArrayLiteral("Procedure"));

    const int textHeight = TextWindow->Height();
    Block = new OT_STGRGRP(this, FrameWidth, textHeight, Width() - FrameWidth,
                           Height() - FrameWidth - textHeight);
    Block->SetColor(clWhite);
    WidthHandle = new OT_HMOVER(this, FrameWidth);
    Settings = DiagramSettings();
    // ApplyColors reads Settings, so the defaults must be in place before it.
    ApplyColors(false);
}

// Null when the owner is no RootHost: LayoutRoot then resizes the root itself.
RootHost* OT_STGRBASE::Panel() const {
    return dynamic_cast<RootHost*>(Owner());
}

// The band is in diagram units, so it grows as the view shrinks: at scale 0.5 it doubles, at 1 and
// above it stays kInsertBand. The small subtraction keeps a rounding error in the division from
// adding a whole unit. The negated test also sends NaN, like zero and negative scales, to the
// plain band.
int OT_STGRBASE::InsertBandForScale(double scale) {
    if (!(scale > 0)) return kInsertBand;
    return std::max(kInsertBand, int(std::ceil(kInsertBand / scale - 1e-9)));
}

namespace {
void TellHandles(QGraphicsItem* item) {
    if (auto* handle = dynamic_cast<OT_HMOVER*>(item)) handle->BandChanged();
    const QList<QGraphicsItem*> children = item->childItems();
    for (QGraphicsItem* c : children) TellHandles(c);
}
}  // namespace

void OT_STGRBASE::SetViewScale(double scale) {
    const int band = InsertBandForScale(scale);
    if (band == InsertBand) return;
    InsertBand = band;
    TellHandles(this);
    if (RootHost* host = Panel()) host->ViewScaleChanged();
}

// The request is taken out first, so it serves once. If its element is gone or under another root,
// the present selection stays as it is.
void OT_STGRBASE::RestoreKeyboardSelection() {
    const QPointer<OT_STGROBJ> e = ReselectAfterChange;
    ReselectAfterChange = nullptr;
    if (!e || e->Root != this) return;
    DeselectAll();
    e->SetState(ElementState::Selected);
    KeyboardElement = e;
}

ColorValue OT_STGRBASE::BlockColor() const {
    return Settings.Transparent ? clWhite : Settings.Hintergrund;
}

void OT_STGRBASE::LayoutChangedEverywhere() {
    // OT_STGRGRP::Arrange compares generations: after a new one, a block places every row again
    // instead of starting at its first changed child.
    ++layoutGeneration_;
    // The elements keep a generation's low 32 bits, and 0 there means none.
    if (quint32(layoutGeneration_) == 0) ++layoutGeneration_;
    layoutWanted_ = true;
}

void OT_STGRBASE::LayoutRoot() {
    // The size is compared too, so a resize from outside is laid out even when no change was
    // noted.
    if (!layoutWanted_ && !WidthHandle->Moved && laidOutSize_ == QSize(Width(), Height())) return;
    if (WidthHandle->Moved) {
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
        FrameWidth = WidthHandle->Position;
        LayoutChanged();
    }
    if (FrameWidth < 5) {
        FrameWidth = 5;
        LayoutChanged();
    }
    // A change made while laying out (a split fitted anew) asks for the next layout.
    layoutWanted_ = false;
    RootHost* panel = Panel();
    // The width is settled before the height, because the minimal height depends on it. Sizes are
    // only ever raised here, so a root larger than its minimum keeps its size.
    const int minWidth = MinWidth();
    if (Width() < minWidth) {
        if (panel)
            panel->SetInnerWidth(minWidth);
        else
            SetWidth(minWidth);
    }
    const int w = Width();
    TextWindow->AdjustHeight();
    // The block starts below the title, but no nearer to the top than the frame is wide;
    // ComputeMinHeight uses the same maximum.
    const int t = std::max(TextWindow->Height(), FrameWidth);
    const int minHeight = MinHeight(w);
    if (Height() < minHeight) {
        if (panel)
            panel->SetInnerHeight(minHeight);
        else
            SetHeight(minHeight);
    }
    const int h = Height();
    WidthHandle->SetPosition(FrameWidth, t, h - FrameWidth);
    // With w 200, h 150, a frame of 20 and t 20, the block covers x 21 to 198 and y 20 to 128.
    // This leaves column 20 and rows 19 and 129 to the lines of DrawShape, and column 199 to the
    // outer border.
    Block->SetElementBounds(FrameWidth + 1, t, w - FrameWidth - 2, h - FrameWidth - t - 1);
    laidOutSize_ = QSize(Width(), Height());
}

int OT_STGRBASE::ComputeMinWidth() {
    return std::max(Block->MinWidth() + FrameWidth + 3, TextWindow->GetMinWidth());
}

// Must mirror the sums in LayoutRoot: with a top of 20, a block minimum of 60 and a frame of 20
// this gives 101, from which LayoutRoot hands the block exactly 60 again.
int OT_STGRBASE::ComputeMinHeight(int width) {
    return std::max(TextWindow->HeightForWidth(width), FrameWidth) +
           Block->MinHeight(width - FrameWidth - 2) + FrameWidth + 1;
}

void OT_STGRBASE::Paint(DrawSurface& surface) {
    surface.Rectangle(0, 0, Width(), Height());
    DrawShape(surface, QPoint(0, 0));
}

void OT_STGRBASE::DrawShape(DrawSurface& surface, QPoint origin) {
    const int x = origin.x();
    const int y = origin.y();
    const int w = Width();
    const int h = Height();
    QPolygon line;
    line << QPoint(x + w - 1, y + Block->Top() - 1)
         << QPoint(x + Block->Left() - 1, y + Block->Top() - 1)
         << QPoint(x + Block->Left() - 1, y + h - FrameWidth - 1)
         << QPoint(x + w - 1, y + h - FrameWidth - 1);
    surface.Polyline(line);
}

void OT_STGRBASE::DrawTo(DrawSurface& surface, QPoint origin) {
    const int x = origin.x();
    const int y = origin.y();
    surface.SetPen(CanvasPen());
    surface.SetFont(Font());
    surface.SetBrush(CanvasBrush());
    surface.SetTextColor(FontColor());
    surface.Rectangle(x, y, x + Width(), y + Height());
    if (CanvasBrush().style == BrushStyle::Solid)
        surface.FillRect(QRect(QPoint(x + Block->Left() - 1, y + Block->Top() - 1),
                               QPoint(x + Width() - 2, y + Height() - FrameWidth - 2)),
                         Brush{BrushStyle::Solid, Block->Color()});
    DrawShape(surface, origin);
    TextWindow->RenderText(surface, origin);
    Block->DrawTo(surface, origin);
}

void OT_STGRBASE::ApplyColors(bool selected) {
    OT_STGROBJ::ApplyColors(selected);
    if (!selected && !Settings.Transparent) {
        CanvasBrush() = Brush{BrushStyle::Solid, Settings.Titelrahmen};
        SetFontColor(Settings.Text);
    }
}

void OT_STGRBASE::DeselectAll() {
    if (InsertMode == 1) Post(MainWindowReceiver(), SGM_ENDINSERT, 0, 0);
    // Every element that is not normal is marked: each becomes normal alone, and the
    // elements beneath it that are normal already hear nothing.
    const QHash<OT_STGROBJ*, QPointer<OT_STGROBJ>> marked = std::exchange(marked_, {});
    // The loop runs over the set taken out of marked_, so a change to marked_ by NoteState cannot
    // disturb it.
    for (const QPointer<OT_STGROBJ>& e : marked) {
        if (!e || e->Root != this || e->State == ElementState::Normal) continue;
        e->SetOwnState(ElementState::Normal);
    }
    if (SelectedCount > 0) {
        SelectedCount = 0;
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::RelayToMain, WParam(NotifyMain::UpdateMenus));
    }
}

// The elements come in hash order, not in the order of the diagram.
QList<OT_STGROBJ*> OT_STGRBASE::MarkedElements() const {
    QList<OT_STGROBJ*> out;
    out.reserve(marked_.size());
    for (const QPointer<OT_STGROBJ>& e : marked_)
        if (e && e->Root == this && e->State != ElementState::Normal) out.append(e);
    return out;
}

// The element's own mark does not count. The value is checked before use, since the key of a
// destroyed element may still be in the table.
bool OT_STGRBASE::MarksWithin(const OT_STGROBJ* element) const {
    for (auto it = marked_.cbegin(); it != marked_.cend(); ++it)
        if (it.key() != element && it.value() && element->isAncestorOf(it.value())) return true;
    return false;
}

void OT_STGRBASE::NoteState(OT_STGROBJ* element) {
    // Recolouring passes over the whole diagram and ends in the normal state at once.
    if (element->State == ElementState::Normal || element->State == ElementState::Recolour)
        marked_.remove(element);
    else
        marked_.insert(element, element);
}

// The menus are told only when the count leaves or reaches zero: 0 to 1 sends a notice, 1 to 2
// does not. The count is unsigned, so it is not lowered at zero, where it would wrap.
void OT_STGRBASE::CountSelection(bool selected) {
    const quint32 old = SelectedCount;
    if (selected)
        ++SelectedCount;
    else if (SelectedCount > 0)
        --SelectedCount;
    if ((old == 0) != (SelectedCount == 0))
        Perform(this, SGM_NOTIFYDOC, NotifyDoc::RelayToMain, WParam(NotifyMain::UpdateMenus));
}

// The settings go in first, since BlockColor and ApplyColors read them; Normal must follow
// Recolour so that the pass ends in the normal state.
void OT_STGRBASE::ApplySettings(const DiagramSettings& settings) {
    Settings = settings;
    RecordChanged();
    SetState(ElementState::Recolour);
    SetState(ElementState::Normal);
}

void OT_STGRBASE::ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) {
    Block->ForwardToChain(msg, wParam, lParam);
}

bool OT_STGRBASE::TrackInsertPosition(const Message&) {
    return false;
}

void OT_STGRBASE::WndProc(Message& m) {
    switch (m.msg) {
        case SGM_STARTINSERT:
            // Cleared before DeselectAll, which in insert mode would post the end of the very
            // insertion that starts here.
            InsertMode = 0;
            DeselectAll();
            InsertMode = 1;
            return;
        case SGM_ENDINSERT:
            InsertMode = 0;
            return;
        case SGM_RELAYOUT:
            LayoutChanged();
            LayoutRoot();
            Invalidate();
            return;
        default:
            OT_STGROBJ::WndProc(m);
    }
}

void OT_STGRBASE::FromTree(const DiagramTree& tree) {
    if (TextWindow) TextWindow->SetText(tree.title);
    // Narrowed to 16 signed bits: 40000 would become -25536, which LayoutRoot raises to 5.
    FrameWidth = qint16(tree.frameWidth);
    Block->FromNodes(tree.block);
}

DiagramTree OT_STGRBASE::ToTree() {
    DiagramTree tree;
    tree.title = TextWindow ? TextWindow->GetText() : QByteArray();
    tree.frameWidth = FrameWidth;
    Block->ToNodes(tree.block);
    return tree;
}

namespace {

/// Holds the bar of every loop beneath `element` within `width`, inner loops first. Only the
/// elements are walked (their text windows and handles hold none); statements, the most, hold
/// no element.
void HoldBarWidths(OT_STGROBJ* element, int width) {
    if (qobject_cast<OT_STGRSEQ*>(element)) return;
    ElementRecord::ForEachPart(element, [width](OT_STGROBJ* e) { HoldBarWidths(e, width); });
    if (auto* loop = qobject_cast<OT_STGRLOOP*>(element)) loop->HoldBarWidth(width);
}

}  // namespace

void OT_STGRBASE::HoldReadWidths() {
    // Inner loops first: their bars count in the minimal width of the bodies around them.
    HoldBarWidths(Block, Width());
    // The frame is cut to the root's width, with a limit no lower than the 5 that LayoutRoot
    // demands: 500 at a width of 300 becomes 300.
    const int frame = std::min(FrameWidth, std::max(Width(), 5));
    if (frame != FrameWidth) RecordChanged();
    FrameWidth = frame;
}

// Leaving a scene gives a null value and keeps the old entry; DiagramRootIn notices by comparing
// scenes.
QVariant OT_STGRBASE::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Noted as it enters a scene, so that finding it never has to sort the scene's items.
    if (change == ItemSceneHasChanged)
        if (auto* scene = value.value<QGraphicsScene*>()) RootsOfScenes().insert(scene, this);
    return OT_STGROBJ::itemChange(change, value);
}

// An entry counts only while its root is alive and still in this scene. Otherwise the items are
// searched, and the entry is replaced or, when no root turns up, removed.
OT_STGRBASE* DiagramRootIn(const QGraphicsScene* scene) {
    if (!scene) return nullptr;
    auto& found = RootsOfScenes();
    if (const auto it = found.constFind(scene);
        it != found.cend() && *it && (*it)->scene() == scene)
        return *it;
    const QList<QGraphicsItem*> items = scene->items();
    for (QGraphicsItem* item : items)
        if (auto* root = dynamic_cast<OT_STGRBASE*>(item)) {
            found.insert(scene, root);
            return root;
        }
    found.remove(scene);
    return nullptr;
}

// Goes through the items rather than the table, which holds one root per scene, so that several
// roots in a scene are all laid out.
void LayoutRootsOf(QGraphicsScene* scene) {
    if (!scene) return;
    const QList<QGraphicsItem*> top = scene->items();
    for (QGraphicsItem* item : top)
        if (auto* root = dynamic_cast<OT_STGRBASE*>(item)) root->LayoutRoot();
}

}  // namespace kp
