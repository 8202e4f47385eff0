#pragma once

#include <QList>
#include <QMdiArea>

namespace kp {

class TMDIChild;

/// The main window's multi-document area: keeps the document windows and arranges them.
class DocumentArea : public QMdiArea {
    Q_OBJECT

public:
    explicit DocumentArea(QWidget* parent = nullptr);

    /// The open document windows (those not closing), first to last in creation order.
    QList<TMDIChild*> Documents() const;
    /// The active document window (or the current one while the program is in the
    /// background); none when there is none.
    TMDIChild* ActiveDocument() const;
    void AddDocument(TMDIChild* document);
    /// Moves the window into the area as far as its size allows.
    void KeepInside(QMdiSubWindow* frame);

    void Cascade();
    /// Tiles the windows without overlap, each wide rather than tall; an enlarged window
    /// takes its tile too.
    void TileWide();
    /// Lines up the icons of minimised windows along the bottom edge.
    void ArrangeIcons();
    /// Minimises every window, from the last to the first.
    void MinimiseAll();
    /// Brings the window at the bottom of the stack to the front.
    void NextWindow();
    /// Sends the active window to the bottom of the stack and activates the one behind it.
    void PreviousWindow();

private:
    QList<QMdiSubWindow*> OpenFrames(WindowOrder order) const;
};

}  // namespace kp
