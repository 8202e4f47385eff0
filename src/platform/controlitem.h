#pragma once

#include <QFont>
#include <QGraphicsObject>

#include "platform/colorvalue.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"

namespace kp {

/// A windowed control of the diagram scene: a QGraphicsObject with integer bounds relative
/// to its parent item, which is also its owner (the owner frees it). It carries what a
/// control of the element tree needs: a background colour (own or the parent's), a font with
/// its colour (own or the parent's), a canvas pen and brush, alignment inside the parent, and
/// pointer events turned into messages for its handler.
///
/// A control that takes no pointer events (SetPointerEnabled(false)) lets them through to
/// the item beneath it, normally its owner.
class ControlItem : public QGraphicsObject, public MessageReceiver {
    Q_OBJECT

public:
    enum class Align : quint8 { None, Top, Bottom, Client };

    /// The item type of every control, so that a scene's items are told apart without a search
    /// through the class hierarchy.
    static constexpr int Type = QGraphicsItem::UserType + 1;
    int type() const override { return Type; }
    /// `item` as a control, or null.
    static ControlItem* Of(QGraphicsItem* item) {
        return item && item->type() == Type ? static_cast<ControlItem*>(item) : nullptr;
    }

    explicit ControlItem(ControlItem* owner = nullptr);
    ~ControlItem() override;

    // --- bounds, relative to the parent's client area ---
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    QRect BoundsRect() const { return QRect(left_, top_, width_, height_); }
    QRect ClientRect() const { return QRect(0, 0, width_, height_); }
    /// Sets the bounds. A control that does not show (hidden, or under a hidden item) keeps
    /// its new place here alone, and Qt's item takes it as the control shows again or as
    /// `SyncItemPositions` asks: moving the thousands of hidden rows behind a changed one
    /// costs Qt's item bookkeeping nothing.
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

    /// Changes whenever any control is made, moved, sized, given another owner or freed: what
    /// depends on where controls lie knows from it whether anything moved since it looked.
    static quint64 GeometryStamp();

    Align Alignment() const { return align_; }
    void SetAlignment(Align align);
    /// Places the aligned children again: top-aligned ones stacked from the top, bottom-aligned
    /// ones from the bottom, then the client-aligned one filling the rest of the client area
    /// less ClientInset. An aligned child that changes its size has its owner realign.
    void RealignChildren();
    /// Room kept free around aligned children (a frame).
    virtual int ClientInset() const { return 0; }

    ControlItem* Owner() const;
    QList<ControlItem*> ChildControls() const;
    /// Makes `owner` this control's owner and parent (possibly in another scene).
    void SetOwner(ControlItem* owner);

    // --- colour and font ---
    /// The background colour in force: the own one, or the parent's.
    ColorValue Color() const;
    void SetColor(ColorValue color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool follow);

    QFont Font() const;
    ColorValue FontColor() const;
    void SetFont(const QFont& font, ColorValue color);
    void SetFontColor(ColorValue color);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool follow);

    Pen& CanvasPen() { return canvasPen_; }
    Brush& CanvasBrush() { return canvasBrush_; }
    const Pen& CanvasPen() const { return canvasPen_; }
    const Brush& CanvasBrush() const { return canvasBrush_; }

    /// A transparent control erases no background: its parent's picture shows through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    bool PointerEnabled() const { return pointerEnabled_; }
    void SetPointerEnabled(bool enabled);

    /// Keeps the pointer inside `sceneRect` while a drag lasts (positions handed to the
    /// handler are clamped to it); an empty rectangle frees the pointer.
    void ConfinePointer(const QRectF& sceneRect);
    void FreePointer() { ConfinePointer(QRectF()); }
    /// The client area of this control in scene coordinates.
    QRectF SceneClientRect() const;
    /// Whether the control shows, as `isVisible()` says, kept by the control itself: a walk
    /// over many controls reads none of Qt's item data.
    bool Shown() const { return shown_; }
    /// Gives Qt's item of this control, and those of the controls above it, the place
    /// `BoundsRect` says: a control moved while it did not show may lag behind (see
    /// SetBounds). Whatever maps a control that may not show to the scene calls it first.
    void SyncItemPositions() const;

    void Invalidate() { update(); }

    // --- QGraphicsItem ---
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- MessageReceiver ---
    void WndProc(Message& m) override;
    QObject* ReceiverObject() override { return this; }

protected:
    /// Draws the control on its own surface, after the background has been erased.
    virtual void Paint(DrawSurface& surface);
    /// Fills the background of a control that is not transparent; the whole client area in
    /// its colour unless a control fills only a part of itself.
    virtual void FillBackground(DrawSurface& surface);
    /// Called after the size changed (before the children are realigned).
    virtual void Resized() {}
    /// Called when the font in force changed; `oldFont` is the one before.
    virtual void FontChanged(const QFont& oldFont) { Q_UNUSED(oldFont); }

public:
    /// A child control changed what it measures (a text window its text or font): an owner
    /// that keeps measured sizes forgets them.
    virtual void ChildMeasureChanged() {}

protected:
    /// Window activation is no event of a control: it stops here instead of walking down
    /// through every item beneath.
    bool sceneEvent(QEvent* event) override;
    /// A control that shows again takes the place it was given while it did not.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

    /// Whether this control wants pointer moves without a pressed button.
    void SetTracksHover(bool tracks);

private:
    void PropagateFontChange(const QFont& oldFont);
    void PropagateColorChange();
    void ColorInForceChanged(ColorValue old);
    QPoint ClampToConfinement(QPointF scenePos, QPointF localPos);
    void DeliverMouse(quint16 msg, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons,
                      QPointF scenePos, QPointF localPos);

    // Every element of a diagram is one or more controls: the fields are packed, the flags in
    // bits at the end, where a derived class's first small fields follow in the same word.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QFont font_;
    ColorValue color_ = clBtnFace;
    ColorValue fontColor_ = clBlack;
    Pen canvasPen_;
    Brush canvasBrush_;
    Align align_ = Align::None;
    bool parentColor_ : 1 = true;
    bool parentFont_ : 1 = true;
    bool transparent_ : 1 = false;
    bool pointerEnabled_ : 1 = true;
    bool tracksHover_ : 1 = true;
    bool realigning_ : 1 = false;
    bool shown_ : 1 = true;
    // Qt's item stands elsewhere than `left_`, `top_` say (moved while not shown).
    mutable bool placeLags_ : 1 = false;
};

/// The key state of a pointer message from Qt's modifiers and buttons.
quint16 KeyStateFrom(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);

}  // namespace kp
