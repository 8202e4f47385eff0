#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace kp {

/// The element tool box: a small borderless window above the program's windows, owned by the
/// main window, with eight exclusive buttons that choose the insert mode (seven element kinds
/// and "Disable Insert"). Each button sends SGM_TOOLSELECTED with its element kind number to
/// the main window, which does the rest; the main window in turn tells the box which button
/// is down (SetButtonForMode) and whether the element buttons can be used
/// (EnableElementButtons). It has no caption bar: it is dragged by its title panel.
class TToolForm final : public QWidget {
    Q_OBJECT

public:
    /// `owner` is the main window; it receives SGM_TOOLSELECTED.
    explicit TToolForm(QWidget* owner);

    /// Presses the button of insert mode `mode` down: SelectBtn for 0, the element button for
    /// 101..107; any other number changes nothing.
    void SetButtonForMode(int mode);
    /// Enables or disables the seven element buttons together; SelectBtn always stays usable.
    void EnableElementButtons(bool flag);
    /// The place the box takes when no other is known: its right edge at the right edge of
    /// `area` and its top at the top of `area` (global coordinates: the main window's client
    /// area below its speed bar).
    void MoveToDefaultPlace(const QRect& area);
    /// Moves the box to its default place in `area` (a widget of the main window) and keeps it
    /// there while the main window moves or changes its size, until the user drags it; none
    /// ends that.
    void KeepAtDefaultPlaceIn(QWidget* area);

    /// The button that is down.
    QToolButton* DownButton() const;
    /// The element kind number a button sends (0 for SelectBtn).
    int KindOf(const QToolButton* button) const;
    /// The full hint of a control: the short part before "|" is its fly-over hint, the part
    /// after it (or the whole) goes to the status line.
    static QString HintOf(const QWidget* control);

    QWidget* TitelPanel = nullptr;
    QToolButton* SpeedButton1 = nullptr;  ///< the close button at the title's left edge
    QToolButton* SeqBtn = nullptr;
    QToolButton* SubBtn = nullptr;
    QToolButton* WhileBtn = nullptr;
    QToolButton* RepeatBtn = nullptr;
    QToolButton* IfBtn = nullptr;
    QToolButton* CaseBtn = nullptr;
    QToolButton* SelectBtn = nullptr;
    QToolButton* TagBtn = nullptr;

    /// Where the mouse went down on the title panel, in the panel's coordinates.
    QPoint KeptPoint;

    void TitelPanelMouseDown(QPoint p);
    void TitelPanelMouseMove(QPoint p, Qt::MouseButtons buttons);
    void TitelPanelMouseUp(Qt::MouseButtons buttonsStillDown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QToolButton* MakeButton(int kind, int column, int row, const QString& hint);
    void ButtonClick(int kind);

    QWidget* owner_;
    QWidget* buttonPanel_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QList<QToolButton*> elementButtons_;
    bool dragging_ = false;
    QPointer<QWidget> defaultArea_;
};

}  // namespace kp
