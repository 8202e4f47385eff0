#include "elements/element.h"

#include <QBuffer>
#include <QGraphicsItem>
#include <QPainter>

#include "elements/diagramroot.h"
#include "elements/elementclipboard.h"
#include "elements/elementrecord.h"
#include "platform/paintersurface.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

bool IsColourState(quint8 s) {
    return s == ElementState::Normal || s == ElementState::Selected || s == ElementState::Recolour;
}

bool IsMarkerState(quint8 s) {
    return s == ElementState::InsertBefore || s == ElementState::InsertAfter ||
           s == ElementState::InsertInto;
}

const DiagramSettings& SettingsOf(const OT_STGRBASE* root) {
    static const DiagramSettings defaults;
    return root ? root->Settings : defaults;
}

}  // namespace

/// Paints the insert marker of its element above the element's children, from the element's
/// state: the marker is part of the picture, never an inversion left on the screen.
class InsertMarkItem final : public QGraphicsItem {
public:
    explicit InsertMarkItem(OT_STGROBJ* element) : QGraphicsItem(element), element_(element) {
        setZValue(1e6);
        setAcceptedMouseButtons(Qt::NoButton);
        setAcceptHoverEvents(false);
    }
    QRectF boundingRect() const override { return rect_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        PainterSurface surface(painter, element_->ClientRect());
        element_->DrawInsertMark(surface, element_->State);
    }
    /// Takes the element's present state and size; the size is kept so that the area the
    /// marker covered before is repainted too.
    void Refresh() {
        prepareGeometryChange();
        rect_ = QRectF(element_->ClientRect());
        setVisible(IsMarkerState(element_->State));
        update();
    }

private:
    OT_STGROBJ* element_;
    QRectF rect_;
};

OT_STGROBJ::OT_STGROBJ(ControlItem* owner) : ControlItem(owner) {
    AttachToRoot();
    State = ElementState::Normal;
}

OT_STGROBJ::~OT_STGROBJ() {
    // The marker, a child item, goes with the element's items.
    if (hasMark_) Marks().Drop(this);
}

OT_STGROBJ* OT_STGROBJ::ParentElement() const {
    // Every control is a QObject: the meta object's chain answers faster than the C++ type
    // information, on a path every change of a record or a layout climbs.
    return qobject_cast<OT_STGROBJ*>(Owner());
}

QList<OT_STGROBJ*> OT_STGROBJ::ChildElements() const {
    QList<OT_STGROBJ*> out;
    const QList<ControlItem*> children = ChildControls();
    for (ControlItem* c : children)
        if (auto* e = qobject_cast<OT_STGROBJ*>(c)) out.append(e);
    return out;
}

SideTable<OT_STGROBJ, InsertMarkItem*>& OT_STGROBJ::Marks() {
    // Kept to the end of the run, for elements freed late.
    static auto* marks = new SideTable<OT_STGROBJ, InsertMarkItem*>;
    return *marks;
}

InsertMarkItem* OT_STGROBJ::Mark() const {
    return hasMark_ ? Marks().Find(this).value_or(nullptr) : nullptr;
}

void OT_STGROBJ::UpdateInsertMark() {
    InsertMarkItem* mark = Mark();
    if (!mark) {
        if (!IsMarkerState(State)) return;
        mark = new InsertMarkItem(this);
        Marks().Set(this, mark);
        hasMark_ = true;
    }
    mark->Refresh();
}

void OT_STGROBJ::SetState(quint8 s) {
    // Normal beneath a normal element is what every element is that the root has not marked:
    // then nothing beneath it changes.
    const bool unchanged =
        s == State && s == ElementState::Normal && Root && !Root->MarksWithin(this);
    SetOwnState(s);
    if (IsColourState(s) && !unchanged) BroadcastState(s);
}

void OT_STGROBJ::SetOwnState(quint8 s) {
    if (s != State) {
        const quint8 old = State;
        if (s == ElementState::Normal || s == ElementState::Selected) {
            if (IsColourState(old)) {
                ApplyColors(s == ElementState::Selected);
                Invalidate();
            }
            if (Root) Root->CountSelection(s == ElementState::Selected);
        }
        State = s;
        if (Root) Root->NoteState(this);
        UpdateInsertMark();
        EnableText(IsColourState(s));
    }
}

void OT_STGROBJ::EnableText(bool flag) {
    if (TextWindow) TextWindow->SetPointerEnabled(flag);
}

void OT_STGROBJ::BroadcastState(quint8 s) {
    SendToChildElements(SGM_SETSTATE, s, 0);
}

void OT_STGROBJ::SendToChildControls(quint16 msg, quint16 wParam, LParam lParam) {
    const QList<ControlItem*> children = ChildControls();
    for (ControlItem* c : children) Send(c, msg, wParam, lParam);
}

void OT_STGROBJ::SendToChildElements(quint16 msg, quint16 wParam, LParam lParam) {
    const QList<OT_STGROBJ*> children = ChildElements();
    for (OT_STGROBJ* c : children) Send(c, msg, wParam, lParam);
}

int OT_STGROBJ::InsertBand() const {
    return Root ? Root->InsertBand : OT_STGRBASE::kInsertBand;
}

int OT_STGROBJ::MarkStripe() const {
    // 4 of the 5 band pixels.
    return std::max(4, InsertBand() * 4 / OT_STGRBASE::kInsertBand);
}

void OT_STGROBJ::OffsetToParent(QPoint& point) const {
    point += QPoint(Left(), Top());
}

void OT_STGROBJ::Arrange() {
    if (TextWindow) TextWindow->SetWidth(Width());
}

void OT_STGROBJ::AttachToRoot() {
    // Sizes kept under another diagram's generations mean nothing here.
    const OT_STGRBASE* before = Root;
    if (auto* root = qobject_cast<OT_STGRBASE*>(this))
        Root = root;
    else if (OT_STGROBJ* parent = ParentElement())
        Root = parent->Root;
    if (Root != before) layoutGeneration_ = 0;
    if (Root && State != ElementState::Normal) Root->NoteState(this);
}

void OT_STGROBJ::Reattach() {
    AttachToRoot();
    ApplyColors(false);
    // Straight down the items, without a list of elements made for each: a pasted loop holds
    // thousands.
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* i : children)
        if (auto* e = qobject_cast<OT_STGROBJ*>(ControlItem::Of(i))) Perform(e, SGM_REATTACH);
}

void OT_STGROBJ::CopyToClipboard() {
    ElementClipboard* clipboard = TheClipboard();
    if (!clipboard) return;
    if (const auto node = ElementRecord::NodeOf(this)) clipboard->AddCopy(*node);
}

void OT_STGROBJ::DrawInsertMark(DrawSurface& surface, quint8 s) {
    const QRect clip = surface.ClipBox();
    const int stripe = MarkStripe();
    if (s == ElementState::InsertBefore)
        surface.InvertRect(QRect(clip.left(), clip.top(), clip.width(), stripe));
    else if (s == ElementState::InsertAfter)
        surface.InvertRect(QRect(clip.left(), clip.bottom() + 1 - stripe, clip.width(), stripe));
}

bool OT_STGROBJ::TrackInsertPosition(const Message& mouse) {
    const bool taken = AskParentInsert(mouse);
    SetState(ElementState::Neutral);
    return taken;
}

bool OT_STGROBJ::AskParentInsert(const Message& mouse) {
    ControlItem* parent = Owner();
    if (!parent) return false;
    return Perform(parent, SGM_QUERYINSERT, mouse.wParam, mouse.Point() + QPoint(Left(), Top())) !=
           0;
}

void OT_STGROBJ::FromNode(const DiagramNode& node) {
    if (TextWindow) TextWindow->SetText(node.text);
}

void OT_STGROBJ::ToNode(DiagramNode& node) {
    node.text = TextWindow ? TextWindow->GetText() : QByteArray();
}

void OT_STGROBJ::DrawTo(DrawSurface& surface, QPoint origin) {
    OffsetToParent(origin);
    DrawShape(surface, origin);
    if (TextWindow)
        TextWindow->RenderText(surface, origin + QPoint(TextWindow->Left(), TextWindow->Top()));
}

void OT_STGROBJ::DrawShape(DrawSurface&, QPoint) {}

void OT_STGROBJ::ApplyColors(bool selected) {
    const DiagramSettings& settings = SettingsOf(Root);
    if (selected) {
        SetColor(settings.SelHintergrund);
        SetFontColor(settings.SelStift);
        CanvasBrush() = Brush{BrushStyle::Solid, Color()};
        CanvasPen().color = settings.SelStift;
    } else {
        // Straight to the colour it shows: following the owner first and taking its own
        // colour after that would repaint everything it holds twice.
        if (const std::optional<ColorValue> own = NormalColor())
            SetColor(*own);
        else
            SetParentColor(true);
        SetParentFont(true);
        CanvasBrush().style = BrushStyle::Clear;
        CanvasPen().color = settings.Stift;
    }
    Invalidate();
}

void OT_STGROBJ::SetElementBounds(int left, int top, int width, int height) {
    // What an element holds is placed relative to it: moved, it need not arrange again.
    const bool unchanged = Root && arranged_ &&
                           layoutGeneration_ == quint32(Root->LayoutGeneration()) &&
                           width == Width() && height == Height();
    SetBounds(left, top, width, height);
    if (unchanged) return;
    // Marked before it arranges: a change found while arranging (a split fitted anew) clears
    // the mark again, here and around it, so the next layout comes back.
    if (Root) {
        SyncLayoutGeneration();
        arranged_ = true;
    }
    ArrangeAndNoteShape();
}

void OT_STGROBJ::ArrangeAndNoteShape() {
    if (!TextWindow) {
        Arrange();
        return;
    }
    // A shaped text (a branch's triangle, a case label's slope) measures its height by the
    // shape and the margin its last arrangement gave it: when they change, so may the least
    // heights measured before, here and around.
    const int shape = TextWindow->ShapePos;
    const int margin = TextWindow->TopMargin;
    Arrange();
    if (TextWindow->ShapePos != shape || TextWindow->TopMargin != margin) LayoutChanged();
}

void OT_STGROBJ::SyncLayoutGeneration() {
    const quint32 generation = quint32(Root->LayoutGeneration());
    if (layoutGeneration_ == generation) return;
    layoutGeneration_ = generation;
    minWidthKnown_ = minHeightKnown_ = arranged_ = false;
}

int OT_STGROBJ::MinWidth() {
    if (!Root) return ComputeMinWidth();
    SyncLayoutGeneration();
    if (!minWidthKnown_) {
        minWidth_ = ComputeMinWidth();
        minWidthKnown_ = true;
    }
    return minWidth_;
}

int OT_STGROBJ::MinHeight(int width) {
    if (!Root) return ComputeMinHeight(width);
    SyncLayoutGeneration();
    if (!minHeightKnown_ || minHeightWidth_ != width) {
        minHeight_ = ComputeMinHeight(width);
        minHeightWidth_ = width;
        minHeightKnown_ = true;
    }
    return minHeight_;
}

void OT_STGROBJ::RecordChanged() {
    for (OT_STGROBJ* e = this; e && !(e != this && e->recordPlace_.changed); e = e->ParentElement())
        e->recordPlace_.changed = true;
}

void OT_STGROBJ::LayoutChanged() {
    // Whatever the layout depends on that changed may be part of the record too.
    RecordChanged();
    LayoutChangedWithin(nullptr);
    if (!Root) return;
    Root->LayoutWanted();
    const quint32 generation = quint32(Root->LayoutGeneration());
    for (OT_STGROBJ *e = this, *below = nullptr; e; below = e, e = e->ParentElement()) {
        if (below) e->LayoutChangedWithin(below);
        const bool known = e->layoutGeneration_ == generation &&
                           (e->minWidthKnown_ || e->minHeightKnown_ || e->arranged_);
        // An enclosing element that keeps nothing is already waiting, and so is everything
        // around it; the element itself forgets in any case.
        if (!known && e != this) break;
        e->minWidthKnown_ = e->minHeightKnown_ = e->arranged_ = false;
    }
}

int OT_STGROBJ::ComputeMinWidth() {
    return TextWindow ? TextWindow->GetMinWidth() : 20;
}

int OT_STGROBJ::ComputeMinHeight(int) {
    return 20;
}

void OT_STGROBJ::Paint(DrawSurface& surface) {
    DrawShape(surface, QPoint(0, 0));
}

void OT_STGROBJ::Resized() {
    if (InsertMarkItem* mark = Mark()) mark->Refresh();
}

void OT_STGROBJ::OnLeftButtonDown(Message& m) {
    if (!Root || Root->InsertMode != 0) return;
    const quint8 s = State;
    if (s <= ElementState::Selected && !(m.wParam & KeyState::Control)) Root->DeselectAll();
    if (s == ElementState::Selected)
        SetState(ElementState::Normal);
    else if (s == ElementState::Normal)
        SetState(ElementState::Selected);
}

void OT_STGROBJ::OnMouseMove(Message& m) {
    if (Root && Root->InsertMode == 1) TrackInsertPosition(m);
}

void OT_STGROBJ::OnMouseLeave(Message& m) {
    if (State >= ElementState::InsertBefore && State <= ElementState::Neutral &&
        !ClientRect().contains(m.Point()))
        SetState(ElementState::Normal);
}

void OT_STGROBJ::WndProc(Message& m) {
    switch (m.msg) {
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(m);
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(m);
            break;
        case CM_MOUSELEAVE:
            OnMouseLeave(m);
            break;
        case SGM_SELECT:
            SetState(m.Is(SelectCode::Deselect) ? ElementState::Normal : ElementState::Selected);
            break;
        case SGM_SETSTATE:
            SetState(quint8(m.wParam & 0xFF));
            break;
        case SGM_RELAYOUT:
            LayoutChanged();
            if (MinWidth() > Width() || MinHeight(Width()) > Height()) {
                Post(Owner(), SGM_RELAYOUT, RelayoutCode::Changed);
            } else {
                ArrangeAndNoteShape();
                Invalidate();
            }
            break;
        case SGM_REATTACH:
            Reattach();
            break;
        case SGM_QUERYINSERT:
            if (m.Is(QueryInsert::DecideHere)) {
                Message mouse{WM_MOUSEMOVE, 0, m.Point(), 0};
                m.result = TrackInsertPosition(mouse) ? 1 : 0;
            } else if (m.Is(QueryInsert::NeutralUpwards)) {
                SetState(ElementState::Neutral);
                Perform(Owner(), SGM_QUERYINSERT, QueryInsert::NeutralUpwards, m.lParam);
            }
            break;
        case SGM_EDITSEL:
            if (m.Is(EditSel::Delete))
                Post(Owner(), SGM_REMOVECHILD, RemoveCode::Delete, ObjectRef(this));
            else if (m.Is(EditSel::Cut))
                Post(Owner(), SGM_REMOVECHILD, RemoveCode::Cut, ObjectRef(this));
            else if (m.Is(EditSel::Copy))
                CopyToClipboard();
            break;
        case SGM_NOTIFYDOC:
            Post(Owner(), SGM_NOTIFYDOC, m.wParam, m.lParam);
            break;
        default:
            ControlItem::WndProc(m);
            break;
    }
}

// --- OT_STGRELEM ---

OT_STGRELEM::OT_STGRELEM(ControlItem* owner, int left, int top, int width, int)
    : OT_STGROBJ(owner) {
    SetBounds(left, top, width, 20);
}

void OT_STGRELEM::ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) {
    if (State == ElementState::Selected) Perform(this, msg, wParam, lParam);
    if (Next) Next->ForwardToChain(msg, wParam, lParam);
}

bool OT_STGRELEM::TrackInsertPosition(const Message& mouse) {
    const QPoint p = mouse.Point();
    const int w = Width();
    const int h = Height();
    const int band = InsertBand();
    Message copy = mouse;
    copy.wParam = WParam((p.x() >= band && p.x() < w - band) ? QueryInsert::NeutralUpwards
                                                             : QueryInsert::DecideHere);
    const bool taken = AskParentInsert(copy);
    if (taken) {
        SetState(ElementState::Neutral);
        return true;
    }
    const bool branchPending = PendingIsBranch();
    if (!branchPending && p.y() < band) {
        SetState(ElementState::InsertBefore);
        return true;
    }
    if (!branchPending && p.y() > h - band - 1) {
        SetState(ElementState::InsertAfter);
        return true;
    }
    SetState(ElementState::Neutral);
    return false;
}

void OT_STGRELEM::DrawTo(DrawSurface& surface, QPoint origin) {
    OT_STGROBJ::DrawTo(surface, origin);
    if (Next) Next->DrawTo(surface, origin);
}

void OT_STGRELEM::OnLeftButtonUp(Message& m) {
    switch (State) {
        case ElementState::InsertBefore:
            Send(Owner(), SGM_INSERTHERE, InsertWhere::Before, ObjectRef(this));
            break;
        case ElementState::InsertAfter:
            Send(Owner(), SGM_INSERTHERE, InsertWhere::After, ObjectRef(this));
            break;
        case ElementState::InsertInto:
            Perform(this, SGM_INSERTHERE, InsertWhere::After, ObjectRef(this));
            break;
        default:
            if (Root && Root->InsertMode == 1) Perform(Owner(), m);
            break;
    }
}

void OT_STGRELEM::WndProc(Message& m) {
    if (m.msg == WM_LBUTTONUP) {
        OnLeftButtonUp(m);
        return;
    }
    OT_STGROBJ::WndProc(m);
}

}  // namespace kp
