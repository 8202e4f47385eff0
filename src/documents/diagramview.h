#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <functional>
#include <optional>

#include "documents/hostpanel.h"

namespace kp {

class OT_EXPANEL;
class OT_STGRBASE;

/// The scrollable area of a document window: shows the diagram's scene on the desktop
/// colour, reaching 20 pixels beyond the host panel's right and bottom edges. The document
/// lays its diagram out before every paint (`BeforePaint`), and hears of key presses and of
/// presses on the background through its hooks.
class DiagramView : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr int kMargin = 20;
    static constexpr int kStep = 20;

    DiagramView(QGraphicsScene* scene, QWidget* parent);

    void SetPanel(OT_EXPANEL* panel) { panel_ = panel; }
    /// Makes the scrollable area follow the panel's present bounds.
    void SyncScrollArea();
    /// Hides the elements that lie wholly outside the viewport and `kHideMargin` around it, and
    /// shows the others (`OffscreenElements`), where a control moved or the view shows another
    /// part since the last time. Runs before each paint and before the scene hit-tests a press,
    /// a double click, a release or a pointer move (and the drag filter its own).
    void HideOffscreen();
    /// With hiding off every element is shown (the picture and what a click hits stay the same).
    void SetHiding(bool on);
    bool Hiding() const { return hiding_; }
    static constexpr int kHideMargin = 64;

    /// Where the pointer was last seen over the view (viewport coordinates); none once it
    /// has left.
    std::optional<QPoint> PointerPos() const { return pointer_; }

    std::function<void()> BeforePaint;
    std::function<void(QKeyEvent*)> KeyDown;
    std::function<void()> BackgroundPressed;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    static void SameInEveryActivation(QWidget* viewport);

    QPointer<OT_EXPANEL> panel_;
    std::optional<QPoint> pointer_;
    bool painting_ = false;
    bool hiding_ = true;
    // What the last walk of `HideOffscreen` saw.
    bool walked_ = false;
    QPointer<OT_STGRBASE> walkedRoot_;
    QRect walkedKeep_;
    quint64 walkedStamp_ = 0;
};

}  // namespace kp
