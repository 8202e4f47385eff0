#pragma once

#include <QDialog>

#include "core/diagramsettings.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kp {

class Prompter;

/// The strip of the colours dialog's model that shows the line colour: a line one pixel high
/// across it, on the colour of the block it lies in.
class ColorLineStrip : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QColor LineColor() const { return line_; }
    void SetLineColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor line_ = Qt::black;
};

/// "Struktogramm-Farben": edits one colour record of a diagram on a small live model of a
/// diagram (title frame, a block with a line and a text, a selected element); a double click
/// on a part of the model chooses its colour. The caller writes Current, may hide
/// CBSetGlobal, runs the dialog and reads Current (and CBSetGlobal) after OK.
class TColorsDlg : public QDialog {
    Q_OBJECT

public:
    /// The colour choosers of the double clicks are asked through `prompter`.
    TColorsDlg(QWidget* owner, Prompter& prompter);

    /// The colours of a diagram as long as nobody chose others.
    static DiagramSettings BuiltInDefaults() { return DiagramSettings{}; }

    /// The values being edited.
    DiagramSettings Current = BuiltInDefaults();
    /// What "Default" goes back to.
    DiagramSettings Default = BuiltInDefaults();

    // --- the model ---
    QFrame* Bevel = nullptr;
    QFrame* Base = nullptr;      ///< title frame
    QLabel* Titel = nullptr;     ///< " Titel": text colour
    QFrame* SeqPanel = nullptr;  ///< the block
    QLabel* Sequenz1 = nullptr;  ///< " Sequenz": block background
    ColorLineStrip* LinePanel = nullptr;
    QFrame* SelSequenz = nullptr;  ///< the selected element's background
    QLabel* SelText = nullptr;     ///< " 'Selected'": its foreground

    QCheckBox* CBTransparent = nullptr;
    QCheckBox* CBSetGlobal = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DefaultBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    /// Whether the caller is to make the result the defaults of every diagram.
    bool SetGlobal() const;

    /// Brings the model in line with Current.
    void RefreshModel();

    void BaseDblClick();
    void TitelDblClick();
    void Sequenz1DblClick();
    void LinePanelDblClick();
    void SelSequenzDblClick();
    void SelTextDblClick();
    void CBTransparentClick();
    void DefaultBtnClick();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditColor(ColorValue& field, bool endsTransparency);
    void SetTransparentBox(bool checked);

    Prompter& prompter_;
};

}  // namespace kp
