#include "platform/controlitem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "platform/paintersurface.h"
#include "platform/sidetable.h"

namespace kp {

quint16 KeyStateFrom(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    quint16 keys = 0;
    if (buttons & Qt::LeftButton) keys |= KeyState::LeftButton;
    if (buttons & Qt::RightButton) keys |= KeyState::RightButton;
    if (buttons & Qt::MiddleButton) keys |= KeyState::MiddleButton;
    if (mods & Qt::ShiftModifier) keys |= KeyState::Shift;
    if (mods & Qt::ControlModifier) keys |= KeyState::Control;
    return keys;
}

namespace {

/// The font of a new control. Every control starts with this one object's data (a font is
/// shared until it changes), not with a copy of its own.
const QFont& DefaultControlFont() {
    // Kept to the end of the run: a font must not outlive the application's font data.
    static const QFont* font = [] {
        auto* f = new QFont;
        f->setFamily(QStringLiteral("Arial"));
        f->setPixelSize(13);
        return f;
    }();
    return *font;
}

/// The scene rectangles of the controls that confine the pointer now: a drag lasts, so a
/// control keeps none of its own. Kept to the end of the run, for controls freed late.
SideTable<ControlItem, QRectF>& Confinements() {
    static auto* confinements = new SideTable<ControlItem, QRectF>;
    return *confinements;
}

quint64 geometryStamp = 0;

}  // namespace

quint64 ControlItem::GeometryStamp() {
    return geometryStamp;
}

ControlItem::ControlItem(ControlItem* owner)
    : QGraphicsObject(nullptr), font_(DefaultControlFont()) {
    ++geometryStamp;
    // The flags go first: a flag that changes once the item is in a scene makes the scene's
    // index look the item up among every item not yet indexed, which is every item of a
    // diagram being read.
    setFlags(ItemClipsChildrenToShape | ItemClipsToShape);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    if (owner) setParentItem(owner);
}

ControlItem::~ControlItem() {
    ++geometryStamp;
    Confinements().Drop(this);
}

void ControlItem::SetBounds(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const bool sized = width != width_ || height != height_;
    if (sized || left != left_ || top != top_) ++geometryStamp;
    if (left != left_ || top != top_) {
        left_ = left;
        top_ = top;
        Q_ASSERT(shown_ == isVisible());
        if (shown_)
            setPos(left, top);
        else
            placeLags_ = true;
    }
    if (sized) {
        prepareGeometryChange();
        width_ = width;
        height_ = height;
        Resized();
        RealignChildren();
        if (align_ != Align::None)
            if (ControlItem* o = Owner(); o && !o->realigning_) o->RealignChildren();
    }
}

void ControlItem::SetAlignment(Align align) {
    align_ = align;
    if (ControlItem* o = Owner()) o->RealignChildren();
}

void ControlItem::RealignChildren() {
    if (realigning_) return;
    realigning_ = true;
    const int inset = ClientInset();
    QRect free(inset, inset, width_ - 2 * inset, height_ - 2 * inset);
    const QList<ControlItem*> children = ChildControls();
    for (ControlItem* c : children) {
        if (c->align_ != Align::Top) continue;
        c->SetBounds(free.left(), free.top(), std::max(free.width(), 0), c->height_);
        free.setTop(free.top() + c->height_);
    }
    for (ControlItem* c : children) {
        if (c->align_ != Align::Bottom) continue;
        c->SetBounds(free.left(), free.bottom() + 1 - c->height_, std::max(free.width(), 0),
                     c->height_);
        free.setBottom(free.bottom() - c->height_);
    }
    for (ControlItem* c : children) {
        if (c->align_ != Align::Client) continue;
        c->SetBounds(free.left(), free.top(), std::max(free.width(), 0),
                     std::max(free.height(), 0));
    }
    realigning_ = false;
}

ControlItem* ControlItem::Owner() const {
    return Of(parentItem());
}

QList<ControlItem*> ControlItem::ChildControls() const {
    QList<ControlItem*> out;
    const QList<QGraphicsItem*> items = childItems();
    out.reserve(items.size());
    for (QGraphicsItem* i : items)
        if (ControlItem* c = Of(i)) out.append(c);
    return out;
}

void ControlItem::SetOwner(ControlItem* owner) {
    ++geometryStamp;
    const QFont oldFont = Font();
    const ColorValue oldFontColor = FontColor();
    const ColorValue oldColor = Color();
    QGraphicsScene* target = owner ? owner->scene() : nullptr;
    if (target && scene() && scene() != target) {
        // Re-parenting alone does not carry a child item safely into another scene: it leaves
        // its old scene first, and the new parent then takes it into its own.
        setParentItem(nullptr);
        scene()->removeItem(this);
    }
    setParentItem(owner);
    // What follows the new owner shows what it showed before where the colour and font in
    // force stay (a cut and its paste back): then only this control repaints, and the walks
    // down its subtree (thousands of controls) are left out.
    const bool colorChanged = parentColor_ && Color() != oldColor;
    const bool fontChanged = parentFont_ && (Font() != oldFont || FontColor() != oldFontColor);
    if (colorChanged) PropagateColorChange();
    if (fontChanged) PropagateFontChange(oldFont);
    if (!colorChanged && !fontChanged && scene()) update();
}

ColorValue ControlItem::Color() const {
    if (parentColor_)
        if (ControlItem* o = Owner()) return o->Color();
    return color_;
}

void ControlItem::SetColor(ColorValue color) {
    if (!parentColor_ && color_ == color) return;
    const ColorValue old = Color();
    color_ = color;
    parentColor_ = false;
    ColorInForceChanged(old);
}

void ControlItem::SetParentColor(bool follow) {
    if (follow == parentColor_) return;
    const ColorValue old = Color();
    if (!follow) color_ = old;
    parentColor_ = follow;
    ColorInForceChanged(old);
}

void ControlItem::ColorInForceChanged(ColorValue old) {
    // The controls that follow this one show its colour in force: when that stays, so do
    // they, and only this control repaints.
    if (Color() != old)
        PropagateColorChange();
    else
        update();
}

void ControlItem::PropagateColorChange() {
    // Outside a scene there is nothing to repaint (a scene repaints what it takes in).
    if (scene()) update();
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* i : children)
        if (ControlItem* c = Of(i); c && c->parentColor_) c->PropagateColorChange();
}

QFont ControlItem::Font() const {
    if (parentFont_)
        if (ControlItem* o = Owner()) return o->Font();
    return font_;
}

ColorValue ControlItem::FontColor() const {
    if (parentFont_)
        if (ControlItem* o = Owner()) return o->FontColor();
    return fontColor_;
}

void ControlItem::SetFont(const QFont& font, ColorValue color) {
    const QFont oldFont = Font();
    const ColorValue oldColor = FontColor();
    const bool wasParent = parentFont_;
    font_ = font;
    fontColor_ = color;
    parentFont_ = false;
    if (wasParent || oldFont != font || oldColor != color) PropagateFontChange(oldFont);
}

void ControlItem::SetFontColor(ColorValue color) {
    SetFont(Font(), color);
}

void ControlItem::SetParentFont(bool follow) {
    if (follow == parentFont_) return;
    const QFont oldFont = Font();
    if (!follow) {
        font_ = Font();
        fontColor_ = FontColor();
    }
    parentFont_ = follow;
    PropagateFontChange(oldFont);
}

void ControlItem::PropagateFontChange(const QFont& oldFont) {
    FontChanged(oldFont);
    if (scene()) update();
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* i : children)
        if (ControlItem* c = Of(i); c && c->parentFont_) c->PropagateFontChange(oldFont);
}

void ControlItem::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void ControlItem::SetTracksHover(bool tracks) {
    tracksHover_ = tracks;
    setAcceptHoverEvents(tracks && pointerEnabled_);
}

void ControlItem::SetPointerEnabled(bool enabled) {
    pointerEnabled_ = enabled;
    setAcceptedMouseButtons(enabled ? (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)
                                    : Qt::NoButton);
    setAcceptHoverEvents(enabled && tracksHover_);
}

QRectF ControlItem::SceneClientRect() const {
    SyncItemPositions();
    return mapRectToScene(QRectF(ClientRect()));
}

void ControlItem::SyncItemPositions() const {
    for (const ControlItem* c = this; c; c = c->Owner()) {
        if (!c->placeLags_) continue;
        c->placeLags_ = false;
        const_cast<ControlItem*>(c)->setPos(c->left_, c->top_);
    }
}

QVariant ControlItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Qt sends both changes to every item of a subtree that is hidden or shown: reading the
    // flag and the item's own state costs little, converting the value costs a lookup.
    if (change == ItemVisibleChange && placeLags_ && value.toBool()) {
        // Placed before it shows, so that the scene shows it where it is.
        placeLags_ = false;
        setPos(left_, top_);
    } else if (change == ItemVisibleHasChanged) {
        shown_ = isVisible();
    }
    return QGraphicsObject::itemChange(change, value);
}

void ControlItem::ConfinePointer(const QRectF& sceneRect) {
    if (sceneRect.isEmpty())
        Confinements().Drop(this);
    else
        Confinements().Set(this, sceneRect);
}

QRectF ControlItem::boundingRect() const {
    return QRectF(0, 0, width_, height_);
}

void ControlItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    const QRect visible =
        option ? option->exposedRect.toAlignedRect().intersected(ClientRect()) : ClientRect();
    PainterSurface surface(painter, visible);
    if (!transparent_) FillBackground(surface);
    surface.SetPen(canvasPen_);
    surface.SetBrush(canvasBrush_);
    surface.SetFont(Font());
    surface.SetTextColor(FontColor());
    Paint(surface);
}

void ControlItem::Paint(DrawSurface&) {}

void ControlItem::FillBackground(DrawSurface& surface) {
    surface.FillRect(ClientRect(), Brush{BrushStyle::Solid, Color()});
}

void ControlItem::WndProc(Message&) {}

QPoint ControlItem::ClampToConfinement(QPointF scenePos, QPointF localPos) {
    const std::optional<QRectF> found = Confinements().Find(this);
    if (!found) return localPos.toPoint();
    const QRectF confinement = *found;
    const QPointF clamped(std::clamp(scenePos.x(), confinement.left(), confinement.right() - 1),
                          std::clamp(scenePos.y(), confinement.top(), confinement.bottom() - 1));
    if (clamped != scenePos && scene()) {
        // Put the real pointer back inside, as a confined pointer would be.
        const QList<QGraphicsView*> views = scene()->views();
        for (QGraphicsView* v : views)
            if (v->viewport()->underMouse())
                QCursor::setPos(v->viewport()->mapToGlobal(v->mapFromScene(clamped)));
    }
    return mapFromScene(clamped).toPoint();
}

void ControlItem::DeliverMouse(quint16 msg, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons,
                               QPointF scenePos, QPointF localPos) {
    const QPoint p = ClampToConfinement(scenePos, localPos);
    Message m{msg, KeyStateFrom(mods, buttons), p, 0};
    WndProc(m);
}

namespace {
quint16 ButtonMessage(Qt::MouseButton b, quint16 left) {
    // left, right and middle variants of down/up/double click are three numbers apart
    switch (b) {
        case Qt::RightButton:
            return quint16(left + 3);
        case Qt::MiddleButton:
            return quint16(left + 6);
        default:
            return left;
    }
}
}  // namespace

bool ControlItem::sceneEvent(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        return true;
    return QGraphicsObject::sceneEvent(event);
}

void ControlItem::mousePressEvent(QGraphicsSceneMouseEvent* e) {
    e->accept();
    DeliverMouse(ButtonMessage(e->button(), WM_LBUTTONDOWN), e->modifiers(), e->buttons(),
                 e->scenePos(), e->pos());
}

void ControlItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
    DeliverMouse(WM_MOUSEMOVE, e->modifiers(), e->buttons(), e->scenePos(), e->pos());
}

void ControlItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
    DeliverMouse(ButtonMessage(e->button(), WM_LBUTTONUP), e->modifiers(), e->buttons(),
                 e->scenePos(), e->pos());
}

void ControlItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e) {
    e->accept();
    DeliverMouse(ButtonMessage(e->button(), WM_LBUTTONDBLCLK), e->modifiers(), e->buttons(),
                 e->scenePos(), e->pos());
}

void ControlItem::hoverEnterEvent(QGraphicsSceneHoverEvent* e) {
    // Entering a child directly enters its ancestors too; the move belongs to the child alone,
    // as a pointer message goes only to the window under the pointer.
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* c : children)
        if (c->isVisible() && c->acceptHoverEvents() && c->contains(c->mapFromParent(e->pos())))
            return;
    DeliverMouse(WM_MOUSEMOVE, e->modifiers(), Qt::NoButton, e->scenePos(), e->pos());
}

void ControlItem::hoverMoveEvent(QGraphicsSceneHoverEvent* e) {
    DeliverMouse(WM_MOUSEMOVE, e->modifiers(), Qt::NoButton, e->scenePos(), e->pos());
}

void ControlItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* e) {
    Message m{CM_MOUSELEAVE, 0, e->pos().toPoint(), 0};
    WndProc(m);
}

}  // namespace kp
