#pragma once

#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/colorvalue.h"

class QDialog;
class QFont;
class QMimeData;
class QPrinter;
class QWidget;

namespace kp {

class OT_SAVEDLG;

/// A choice of an export beside its file name: a label and the items to choose among.
struct DialogOption {
    QString label;      ///< "&Größe:"
    QStringList items;  ///< "100 %", "200 %", "300 %"
};

/// A save dialog of a picture export.
struct PictureDialog {
    QString title;          ///< "Als PDF-Datei exportieren"
    QStringList filters;    ///< "PDF-Datei [*.PDF] (*.pdf)", "Alle Files [*.*] (*)"
    QString defaultSuffix;  ///< "pdf"
    /// The format's choices, shown in the dialog below the name.
    QList<DialogOption> options;
};

/// The title of the program's error boxes: the application's name.
QString ApplicationTitle();

/// Every question the program puts to the user: its message boxes, file, font, colour and
/// print dialogs, and its own dialogs (colours, user name, About box); and the two answers
/// the desktop gives it, the system clipboard's and the clock's. The main window owns the one
/// the program uses (QtPrompter); the document windows, the colours dialog, printing and the
/// export reach it through their owner, and a test puts one of its own in its place.
class Prompter {
public:
    virtual ~Prompter() = default;

    /// A message box with the German button captions; returns the button pressed.
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons) = 0;
    /// The program's error box: `text` as it is, titled with the program's name, "OK".
    void ShowError(QWidget* parent, const QString& text);

    /// "Struktogramm laden": the name of an existing file; empty when cancelled.
    virtual QString OpenDiagramName(QWidget* parent) = 0;
    /// "Import aus Programmcode": the name of an existing program file; empty when cancelled
    /// (and from a prompter that cannot ask).
    virtual QString OpenSourceName(QWidget* parent) {
        (void)parent;
        return QString();
    }
    /// "Code einfügen": the language of the code, one of `names`; true with `index` set when
    /// the user chose one (and false from a prompter that cannot ask).
    virtual bool ChooseSourceLanguage(QWidget* parent, const QStringList& names, int& index) {
        (void)parent;
        (void)names;
        (void)index;
        return false;
    }
    /// The save dialog of "Speichern &unter...", preset by `dialog`; true when the user
    /// confirmed a name, which `dialog` then holds with the filter picked.
    virtual bool SaveDiagramAs(OT_SAVEDLG& dialog) = 0;
    /// "Als WindowsMetaFile exportieren", preset with `fileName`; true when confirmed, the
    /// chosen name then in `fileName`.
    virtual bool SaveMetafileAs(QWidget* parent, QString& fileName) = 0;
    /// The save dialog of a picture export, asking before it overwrites a file, preset with
    /// `fileName` and the filter `filter` (counted from 0); true when confirmed, the chosen
    /// name and filter then in them.
    virtual bool SavePictureAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                               int& filter) = 0;
    /// The save dialog of "Export als &Programmcode...": as a picture export's, with the
    /// check box "Nur Gerüst" preset by `skeleton`, which then holds the choice.
    virtual bool SaveProgramAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                               int& filter, bool& skeleton) {
        (void)skeleton;
        return SavePictureAs(parent, dialog, fileName, filter);
    }
    /// The save dialog of a picture export with the dialog's options below the name, preset
    /// with the items `chosen` names (one index per option), which then hold the choice.
    virtual bool SaveExportAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                              int& filter, QList<int>& chosen) {
        (void)chosen;
        return SavePictureAs(parent, dialog, fileName, filter);
    }

    /// The font dialog with the font's colour; true on OK, the choice in `font` and `color`.
    virtual bool ChooseFont(QWidget* parent, QFont& font, ColorValue& color) = 0;
    /// The font dialog of the printed header and footer, with the colour among its effects;
    /// true on OK, the choice in `font` and `color`.
    virtual bool ChooseHeaderFont(QWidget* parent, QFont& font, ColorValue& color) = 0;
    /// The colour chooser, preset with `color`; true on OK, the choice in `color`.
    virtual bool ChooseColor(QWidget* parent, ColorValue& color) = 0;

    /// The print dialog, with the choice to print into a file and "Auf eine Seite
    /// verkleinern", preset with `fitOnOnePage`, and a page range within the `pageCount` pages
    /// of the diagram; printing into a file proposes `fileName`. False when cancelled, else the
    /// choices in `fitOnOnePage` and the printer.
    virtual bool Print(QPrinter& printer, QWidget* parent, bool& fitOnOnePage, int pageCount,
                       const QString& fileName) = 0;
    /// The print preview of what `paint` prints, with "Auf eine Seite verkleinern" preset
    /// with `fitOnOnePage`: `paint` draws the pages whenever the choice changes and when the
    /// user prints from the preview. The last choice ends in `fitOnOnePage`.
    virtual void PreviewPrint(QPrinter& printer, QWidget* parent, bool& fitOnOnePage,
                              const std::function<void(QPrinter& printer, bool fit)>& paint) = 0;
    /// The printer set-up: the choice of the printer and its options, without printing;
    /// false when cancelled.
    virtual bool SetUpPrinter(QPrinter& printer, QWidget* parent) = 0;

    /// Runs one of the program's own dialogs modally; returns its result code.
    virtual int Run(QDialog& dialog) = 0;

    /// Hands the data to the system clipboard (which takes it over); false when the clipboard
    /// did not take it.
    virtual bool PlaceOnClipboard(QMimeData* data) = 0;
    /// The date and time now.
    virtual QDateTime Now() = 0;
};

/// The prompter of the running program: Qt's dialogs, the system clipboard, the clock.
class QtPrompter : public Prompter {
public:
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    QString OpenDiagramName(QWidget* parent) override;
    QString OpenSourceName(QWidget* parent) override;
    bool ChooseSourceLanguage(QWidget* parent, const QStringList& names, int& index) override;
    bool SaveDiagramAs(OT_SAVEDLG& dialog) override;
    bool SaveMetafileAs(QWidget* parent, QString& fileName) override;
    bool SavePictureAs(QWidget* parent, const PictureDialog& dialog, QString& fileName,
                       int& filter) override;
    bool SaveProgramAs(QWidget* parent, const PictureDialog& dialog, QString& fileName, int& filter,
                       bool& skeleton) override;
    bool SaveExportAs(QWidget* parent, const PictureDialog& dialog, QString& fileName, int& filter,
                      QList<int>& chosen) override;
    bool ChooseFont(QWidget* parent, QFont& font, ColorValue& color) override;
    bool ChooseHeaderFont(QWidget* parent, QFont& font, ColorValue& color) override;
    bool ChooseColor(QWidget* parent, ColorValue& color) override;
    bool Print(QPrinter& printer, QWidget* parent, bool& fitOnOnePage, int pageCount,
               const QString& fileName) override;
    void PreviewPrint(QPrinter& printer, QWidget* parent, bool& fitOnOnePage,
                      const std::function<void(QPrinter& printer, bool fit)>& paint) override;
    bool SetUpPrinter(QPrinter& printer, QWidget* parent) override;
    int Run(QDialog& dialog) override;
    bool PlaceOnClipboard(QMimeData* data) override;
    QDateTime Now() override;
};

}  // namespace kp
