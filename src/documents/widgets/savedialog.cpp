/*
 * Runs the program's own save dialog from public fields that serve as presets before Execute and
 * as results after it. Execute turns the "|" list into Qt filters, shows the dialog and writes the
 * results back once a name is confirmed. A small event filter places the dialog on its screen the
 * first time it appears.
 */
#include "documents/widgets/savedialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace kp {

namespace {

/// Moves the dialog into place the first time it is shown; every event goes on as usual.
class Placer : public QObject {
public:
    // The dialog is also the parent, so the filter is deleted together with it.
    explicit Placer(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show && !placed_) {
            // Set before the move and never reset, so a dialog hidden and shown again stays where
            // the user put it.
            placed_ = true;
            QScreen* screen =
                dialog_->screen() ? dialog_->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                const QRect area = screen->geometry();
                dialog_->move(area.topLeft() + OT_SAVEDLG::PlacementOnScreen(
                                                   area.size(), dialog_->frameGeometry().size()));
            }
        }
        // False lets the dialog handle the event itself; true would swallow its show event.
        return false;
    }

private:
    QWidget* dialog_;
    bool placed_ = false;
};

}  // namespace

OT_SAVEDLG::OT_SAVEDLG(QWidget* owner) : owner_(owner) {}

QPoint OT_SAVEDLG::PlacementOnScreen(QSize screen, QSize dialog) {
    // A dialog of 800 x 600 on a screen of 1920 x 1080 gets (560, 160). The result is relative to
    // the screen's corner, which the caller adds.
    return QPoint((screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 3);
}

QStringList OT_SAVEDLG::FilterDescriptions() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps over pairs: "Bilder|*.bmp;*.wmf" becomes "Bilder (*.bmp *.wmf)", while "Texte
    // (*.txt)|*.txt" is taken as it is. A last description without a pattern also passes
    // unchanged.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
        // The file dialog takes its patterns from the parentheses at the end of a filter.
        if (parts[i].endsWith(QLatin1Char(')')) || pattern.isEmpty())
            out << parts[i];
        else
            out << parts[i] + QStringLiteral(" (") +
                       QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return out;
}

bool OT_SAVEDLG::Execute() {
    QFileDialog dialog(owner_ ? owner_->window() : nullptr, Title, InitialDir);
    // The platform's own dialog cannot be placed; ours can.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    const QStringList filters = FilterDescriptions();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0. With two filters, a FilterIndex of 5 is
        // limited to 2 and selects entry 1.
        dialog.selectNameFilter(
            filters.value(std::clamp<qsizetype>(FilterIndex, 1, filters.size()) - 1));
    }
    dialog.setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty()) {
        const QFileInfo preset(FileName);
        // The folder of an absolute preset name is used only when InitialDir does not already name
        // one.
        if (InitialDir.isEmpty() && preset.isAbsolute()) dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    }
    new Placer(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = chosen.first();
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    // An unknown filter leaves FilterIndex at its preset.
    if (index >= 0) FilterIndex = int(index) + 1;
    // The comparison ignores case and the dot: with DefaultExt "stg", "a.STG" does not differ and
    // "a.nsd" does.
    ExtensionDiffers = QFileInfo(FileName).suffix().compare(DefaultExt, Qt::CaseInsensitive) != 0;
    return true;
}

}  // namespace kp
