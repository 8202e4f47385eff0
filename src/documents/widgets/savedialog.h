#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace kp {

/// The save dialog of "Speichern &unter...": a file dialog for saving, placed on the screen
/// centred horizontally and a third of the free height down, that reports which filter of its
/// list the user picked (the document window chooses the file format by it).
class OT_SAVEDLG {
public:
    explicit OT_SAVEDLG(QWidget* owner = nullptr);

    /// Pairs of description and pattern separated by "|", e.g. "Texte (*.txt)|*.txt".
    QString Filter;
    QString DefaultExt;  ///< appended to a name typed without extension
    QString FileName;    ///< preset before, the chosen file after Execute
    QString InitialDir;
    QString Title;
    bool OverwritePrompt = false;
    bool HideReadOnly = false;
    bool PathMustExist = false;
    int FilterIndex = 1;  ///< counted from 1; preset before, the filter in use after
    /// After Execute: the chosen name's extension is not DefaultExt.
    bool ExtensionDiffers = false;

    /// Shows the dialog; true when the user confirmed a name. A cancelled dialog leaves the
    /// file name and the filter index as they were.
    bool Execute();

    /// The descriptions of the filter list, in order.
    QStringList FilterDescriptions() const;

    /// Where a dialog of `dialog` size goes on a screen of `screen` size.
    static QPoint PlacementOnScreen(QSize screen, QSize dialog);

private:
    QWidget* owner_;
};

}  // namespace kp
