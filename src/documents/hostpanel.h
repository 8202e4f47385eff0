#pragma once

#include <QPointer>

#include "elements/roothost.h"
#include "platform/controlitem.h"

namespace kp {

class DragOutlineItem;

/// The framed panel that carries one diagram root in a document (or in the internal
/// clipboard's window). Dragging its top edge moves it, dragging the right edge, the bottom
/// edge or the bottom-right corner resizes it, with a grey outline showing the new place; after
/// a drag it tells the document window (SGM_NOTIFYDOC 1). Every SGM_NOTIFYDOC that reaches it
/// is posted on to the window that owns it.
class OT_EXPANEL : public ControlItem, public RootHost {
    Q_OBJECT

public:
    /// `ownerWindow` receives the SGM_NOTIFYDOC messages; may be none.
    explicit OT_EXPANEL(MessageReceiver* ownerWindow);
    ~OT_EXPANEL() override;

    void SetFrameWidth(int w);
    int FrameThickness() const;
    /// Frees the present hosted control and makes `c` fill the panel inside its frame.
    void HostControl(ControlItem* c);
    ControlItem* HostedControl() const { return hosted_; }

    int InnerWidth() const { return Width() - 2 * FrameWidthOf; }
    int InnerHeight() const { return Height() - 2 * FrameWidthOf; }
    void SetInnerWidth(int w) override { SetWidth(w + 2 * FrameWidthOf); }
    void SetInnerHeight(int h) override { SetHeight(h + 2 * FrameWidthOf); }

    void SetOwnerWindow(MessageReceiver* ownerWindow);

    int FrameWidthOf = 3;
    QRect LastOutline;
    QPoint DragStart;

    int ClientInset() const override { return FrameWidthOf; }
    void WndProc(Message& m) override;

    /// How far beyond its top, right and bottom edges the frame can be taken hold of: nothing
    /// at a view scale of 1 and above; below, the frame reaches out so that it stays about as
    /// wide on the screen as at 100 %.
    int OuterReach() const;
    void ViewScaleChanged() override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    enum class DragMode { None, Vertical, Horizontal, Diagonal, Move };
    DragMode ModeAt(QPoint p) const;
    void DrawDragOutline(const QRect& r, bool first);

    ControlItem* hosted_ = nullptr;
    QPointer<QObject> ownerWindow_;
    DragMode cursorMode_ = DragMode::None;
    bool captured_ = false;
    DragOutlineItem* outline_ = nullptr;
    int bevelWidth_ = 1;
    int borderWidth_ = 1;
};

}  // namespace kp
