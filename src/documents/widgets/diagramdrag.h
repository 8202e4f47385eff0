#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QGraphicsView;
class QMouseEvent;

namespace kp {

class OT_STGRBASE;
class OT_STGROBJ;
class OT_STGRELEM;

/// Drag and drop of elements between the diagram views it is attached to. Pressing on a
/// selected element and moving beyond the platform's start distance takes the element (the
/// top of the selected part under the pointer) along: the diagram under the pointer shows
/// the insert markers of an insert mode, and the release moves the element to the marked
/// place, or with Ctrl held puts a copy there. Esc cancels; a release where nothing can be
/// inserted changes nothing. A plain click on a selected element still acts as a click: its
/// press is held back until the button goes up without a drag.
class DiagramDrag : public QObject {
    Q_OBJECT

public:
    /// Lets `view` start drags and take drops.
    static DiagramDrag* Attach(QGraphicsView* view);

    /// Whether a drag is under way.
    static bool Dragging();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DiagramDrag(QGraphicsView* view);
    bool Press(QMouseEvent* e);
    bool Move(QMouseEvent* e);
    bool Release(QMouseEvent* e);
    void Start();
    void Track(QPoint global, Qt::KeyboardModifiers mods);
    void Drop(QPoint global, Qt::KeyboardModifiers mods);
    void Cancel();
    void EndTracking();

    // The view owns this filter; while it is being torn down only the viewport is asked.
    QGraphicsView* view_;
    QPointer<QWidget> viewport_;
};

}  // namespace kp
