#include "documents/widgets/dialogfit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>

namespace kp {

QWidget* DialogOwnerFor(QWidget* parent) {
    if (parent && parent->window()->isVisible()) return parent;
    if (QWidget* active = QApplication::activeWindow()) return active;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return parent;
}

void FitTitle(QDialog& dialog) {
    // The title bar's font is the window system's; the application font stands in for it.
    const QFontMetrics metrics(QApplication::font());
    // The frame's icon and its buttons (close, perhaps maximise) take room of their own.
    const int width = metrics.horizontalAdvance(dialog.windowTitle()) + 6 * metrics.height() + 24;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // A message box sizes itself by its texts; a spacer across its grid widens it.
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    if (dialog.minimumWidth() < width) dialog.setMinimumWidth(width);
}

}  // namespace kp
