/*
 * Draws the bevelled panel a diagram sits in and lets the user move or resize it with the mouse.
 * ModeAt turns a point into a drag mode, WndProc holds that mode from press to release, and until
 * the release only a separate outline item in the scene moves. The release sets the new bounds and
 * reports a modification, which the panel passes on to its owner window. Painting, grab zones,
 * outline and minimum size share the frame thickness, while the hosted root's InsertBand widens
 * the grab area beyond the frame.
 */
#include "documents/hostpanel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include "elements/diagramroot.h"

namespace kp {

/// The grey outline that shows where a dragged panel goes. It lies over the document's whole
/// area, above everything, and goes away with the drag without leaving anything behind.
class DragOutlineItem final : public QGraphicsItem {
public:
    DragOutlineItem() {
        setZValue(1e7);
        // Without accepted buttons a press on a spot the outline covers goes to the item beneath.
        setAcceptedMouseButtons(Qt::NoButton);
    }
    void SetOutline(const QRectF& rect, int width) {
        // Must come before rect_ changes, because the scene keeps track of the item by its
        // bounding rectangle.
        prepareGeometryChange();
        rect_ = rect;
        width_ = width;
    }
    QRectF boundingRect() const override { return rect_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QColor grey(120, 120, 120);
        const QRectF r = rect_;
        // At most half the shorter side, so opposite bands never overlap: an outline 4 high with
        // width 3 gets bands of 2.
        const qreal w = std::min<qreal>(width_, std::min(r.width(), r.height()) / 2);
        painter->fillRect(QRectF(r.left(), r.top(), r.width(), w), grey);
        painter->fillRect(QRectF(r.left(), r.bottom() - w, r.width(), w), grey);
        painter->fillRect(QRectF(r.left(), r.top() + w, w, r.height() - 2 * w), grey);
        painter->fillRect(QRectF(r.right() - w, r.top() + w, w, r.height() - 2 * w), grey);
    }

private:
    QRectF rect_;
    int width_ = 3;
};

OT_EXPANEL::OT_EXPANEL(MessageReceiver* ownerWindow) : ControlItem(nullptr) {
    // A panel, so that the scene activates this one item when its window becomes active,
    // rather than sorting all its items to find the top-level ones.
    setFlag(ItemIsPanel);
    SetOwnerWindow(ownerWindow);
    SetColor(clBtnFace);
    SetFrameWidth(3);
    SetBounds(0, 0, 185, 41);
}

OT_EXPANEL::~OT_EXPANEL() {
    delete outline_;
}

// Keeps the receiver as its QObject, which is turned back into a receiver when a notification is
// posted. Null leaves the panel without an owner.
void OT_EXPANEL::SetOwnerWindow(MessageReceiver* ownerWindow) {
    ownerWindow_ = ownerWindow ? ownerWindow->ReceiverObject() : nullptr;
}

// Splits the width, at least 3, into two equal bevels and the border between them, without losing
// a pixel: 3 gives 1 + 1 + 1, and 10 gives bevels of 3 around a border of 4. FrameThickness
// therefore adds up to the width again.
void OT_EXPANEL::SetFrameWidth(int w) {
    FrameWidthOf = std::max(w, 3);
    int a = FrameWidthOf;
    bevelWidth_ = (a + 1) / 3;
    a -= 2 * bevelWidth_;  // an outer and an inner bevel
    borderWidth_ = a;
    RealignChildren();
    update();
}

int OT_EXPANEL::FrameThickness() const {
    return borderWidth_ + 2 * bevelWidth_;
}

// The panel owns its control: a different one replaces and deletes the old, null only deletes it,
// and the same one again is just realigned.
void OT_EXPANEL::HostControl(ControlItem* c) {
    if (hosted_ && hosted_ != c) delete hosted_;
    hosted_ = c;
    if (c) {
        c->SetOwner(this);
        c->SetAlignment(Align::Client);
    }
    RealignChildren();
    update();
}

// How far the grab area extends past the frame. It is 0 while the band equals kInsertBand; with a
// band twice that and a thickness of 3 it is 6 - 3 = 3.
int OT_EXPANEL::OuterReach() const {
    const auto* root = dynamic_cast<const OT_STGRBASE*>(hosted_);
    const int band = root ? root->InsertBand : OT_STGRBASE::kInsertBand;
    const int f = FrameThickness();
    return f * band / OT_STGRBASE::kInsertBand - f;
}

void OT_EXPANEL::ViewScaleChanged() {
    // The reach is part of boundingRect, so a repaint alone would not tell the scene about the new
    // extent.
    prepareGeometryChange();
    update();
}

// Grows at the top, right and bottom but not at the left, where ModeAt offers no grip.
QRectF OT_EXPANEL::boundingRect() const {
    const int reach = OuterReach();
    return QRectF(0, -reach, Width() + reach, Height() + 2 * reach);
}

QPainterPath OT_EXPANEL::shape() const {
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

// The order of the tests decides the corners: bottom first, then top, then right. At 185 x 41 with
// thickness 3, y from 38 resizes the height, or both sides from x = 179; on the right edge, x from
// 182, both sides follow from y = 35. Points beyond the frame pass the same comparisons, so the
// outer reach acts like the edge next to it.
OT_EXPANEL::DragMode OT_EXPANEL::ModeAt(QPoint p) const {
    const int f = FrameThickness();
    const int w = Width();
    const int h = Height();
    if (p.y() >= h - f) return p.x() >= w - 2 * f ? DragMode::Diagonal : DragMode::Vertical;
    if (p.y() <= f) return DragMode::Move;
    if (p.x() >= w - f) return p.y() >= h - 2 * f ? DragMode::Diagonal : DragMode::Horizontal;
    return DragMode::None;
}

void OT_EXPANEL::DrawDragOutline(const QRect& r, bool) {
    if (!scene()) return;
    if (!outline_) {
        // Made at the first drag, then hidden and shown again. It has no parent item, so it takes
        // scene coordinates, hence the mapping below.
        outline_ = new DragOutlineItem;
        scene()->addItem(outline_);
    }
    LastOutline = r;
    outline_->SetOutline(mapRectToScene(QRectF(r)), FrameThickness());
    outline_->setVisible(true);
}

void OT_EXPANEL::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRect r = ClientRect();
    if (captured_) {
        // The drag look: silver with a black border.
        painter->fillRect(r, QColor(192, 192, 192));
        painter->setPen(QPen(Qt::black, 0));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    painter->fillRect(r, ResolveColor(Color()));
    const QColor light = ResolveColor(SystemColor(SysColor::ButtonHighlight));
    const QColor dark = ResolveColor(SystemColor(SysColor::ButtonShadow));
    // Works on its own copy of the rectangle, one pixel further in each round. The bottom and
    // right lines come last and so colour the two shared corners.
    auto bevel = [&](QRect b, const QColor& topLeft, const QColor& bottomRight) {
        for (int i = 0; i < bevelWidth_; ++i) {
            painter->setPen(QPen(topLeft, 0));
            painter->drawLine(b.topLeft(), b.topRight());
            painter->drawLine(b.topLeft(), b.bottomLeft());
            painter->setPen(QPen(bottomRight, 0));
            painter->drawLine(b.bottomLeft(), b.bottomRight());
            painter->drawLine(b.topRight(), b.bottomRight());
            b.adjust(1, 1, -1, -1);
        }
    };
    bevel(r.adjusted(0, 0, -1, -1), light, dark);  // raised outer bevel
    // With thickness 3, counted from the left, the outer bevel takes pixel 0, the border pixel 1
    // and the inner bevel pixel 2.
    const int inner = bevelWidth_ + borderWidth_;
    bevel(r.adjusted(inner, inner, -1 - inner, -1 - inner), dark, light);  // lowered inner
}

void OT_EXPANEL::WndProc(Message& m) {
    const QPoint p = m.Point();
    switch (m.msg) {
        case WM_MOUSEMOVE:
            if (!captured_) {
                cursorMode_ = ModeAt(p);
                switch (cursorMode_) {
                    case DragMode::Vertical:
                        setCursor(Qt::SizeVerCursor);
                        break;
                    case DragMode::Horizontal:
                        setCursor(Qt::SizeHorCursor);
                        break;
                    case DragMode::Diagonal:
                        setCursor(Qt::SizeFDiagCursor);
                        break;
                    case DragMode::Move:
                        setCursor(Qt::SizeAllCursor);
                        break;
                    case DragMode::None:
                        unsetCursor();
                        break;
                }
                return;
            }
            // The mode stays as the press set it, wherever the pointer goes. The panel keeps its
            // bounds meanwhile, so the points refer to an unchanged origin.
            switch (cursorMode_) {
                case DragMode::Vertical:
                    DrawDragOutline(QRect(0, 0, Width(), p.y()), false);
                    break;
                case DragMode::Horizontal:
                    DrawDragOutline(QRect(0, 0, p.x(), Height()), false);
                    break;
                case DragMode::Diagonal:
                    DrawDragOutline(QRect(0, 0, p.x(), p.y()), false);
                    break;
                case DragMode::Move:
                    DrawDragOutline(ClientRect().translated(p - DragStart), false);
                    break;
                case DragMode::None:
                    break;
            }
            return;
        case WM_LBUTTONDOWN: {
            cursorMode_ = ModeAt(p);
            captured_ = true;
            update();
            LastOutline = ClientRect();
            DragStart = p;
            if (cursorMode_ != DragMode::None) DrawDragOutline(LastOutline, true);
            // Stays empty when no view shows the scene; otherwise it is the visible part of the
            // first view, in scene coordinates.
            QRectF area;
            if (scene() && !scene()->views().isEmpty()) {
                QGraphicsView* v = scene()->views().first();
                area = v->mapToScene(v->viewport()->rect()).boundingRect();
            }
            ConfinePointer(area);
            return;
        }
        case WM_LBUTTONUP: {
            // A release without a press on the panel changes nothing.
            if (!captured_) return;
            captured_ = false;
            FreePointer();
            if (cursorMode_ != DragMode::None) {
                if (outline_) outline_->setVisible(false);
                int left = Left(), top = Top(), width = Width(), height = Height();
                switch (cursorMode_) {
                    case DragMode::Vertical:
                        height = p.y();
                        break;
                    case DragMode::Horizontal:
                        width = p.x();
                        break;
                    case DragMode::Diagonal:
                        height = p.y();
                        width = p.x();
                        break;
                    case DragMode::Move:
                        top += p.y() - DragStart.y();
                        left += p.x() - DragStart.x();
                        break;
                    case DragMode::None:
                        break;
                }
                const int f = FrameThickness();
                // Keeps room for both frame sides, also when the pointer ended above or left of
                // the origin: with thickness 3, a height of 5 or -20 becomes 7.
                if (height < 2 * f) height = 2 * f + 1;
                if (width < 2 * f) width = 2 * f + 1;
                SetBounds(left, top, width, height);
                // Goes to the panel itself, whose SGM_NOTIFYDOC case below hands it to the owner
                // window.
                Perform(this, SGM_NOTIFYDOC, NotifyDoc::Modified);
            }
            update();
            return;
        }
        case SGM_NOTIFYDOC:
            Post(AsReceiver(ownerWindow_.data()), SGM_NOTIFYDOC, m.wParam, m.lParam);
            return;
        default:
            ControlItem::WndProc(m);
    }
}

}  // namespace kp
