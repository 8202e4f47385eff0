#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QGraphicsView;

namespace kp {

/// The zoom of one diagram view, 25 % to 400 %: a true view scale, so the diagram keeps its
/// own pixels (layout, files, printing, export) and every pointer interaction maps through
/// the view. Ctrl+wheel over the view zooms around the pointer; the other commands keep the
/// middle of the view in place. Each change is shown in the status line of the window that
/// holds the view, and the diagrams of the view's scene learn the scale (their insert bands
/// and width handles follow it).
class ViewZoom : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinPercent = 25;
    static constexpr int kMaxPercent = 400;
    static constexpr int kPercents[] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

    explicit ViewZoom(QGraphicsView* view);

    int Percent() const { return percent_; }
    /// Shows the diagram at `percent` (kept within 25..400); `anchor` (viewport coordinates)
    /// stays over the same diagram point, the middle of the view when none.
    void SetPercent(int percent, std::optional<QPoint> anchor = std::nullopt);
    void ZoomIn(std::optional<QPoint> anchor = std::nullopt);
    void ZoomOut(std::optional<QPoint> anchor = std::nullopt);
    void Reset() { SetPercent(100); }

    /// The next step above and below `percent`.
    static int StepUp(int percent);
    static int StepDown(int percent);
    /// The status line text for a zoom.
    static QString StatusText(int percent);

Q_SIGNALS:
    void Changed(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view owns this object; while it is being torn down only the viewport is asked.
    QGraphicsView* view_;
    QPointer<QWidget> viewport_;
    int percent_ = 100;
};

}  // namespace kp
