#pragma once

#include <QObject>

namespace kp {

class MetafileSaveDialog;
class TMDIChild;
class TMainForm;

/// The output commands of one document window: printing, the header and footer font, and the
/// export as a metafile into a file or onto the system clipboard. It sits above the documents
/// and the shell: it takes the document's menu items and buttons and carries them out, so
/// neither the document window nor the main window knows how a diagram is printed.
class OutputCommands : public QObject {
    Q_OBJECT

public:
    /// Wires the document's print and export items; `main` (may be none) gives the user name
    /// for the printed footer. The commands live as long as the document.
    OutputCommands(TMDIChild& document, TMainForm* main);

    /// Gives every document of `main`, present and future, its output commands, and wires the
    /// main window's "Drucker&installation...".
    static void AttachTo(TMainForm& main);
    /// The output commands of `document`, if it has them.
    static OutputCommands* Of(const TMDIChild& document);

    void PrintItemClick();
    void PrinterFontClick();
    void ExportMetaItemClick();
    void ExportClipItemClick();
    /// "Drucker&installation...": the printer set-up, whose choice printing uses.
    static void PrintSetupItemClick(TMainForm& main);

    /// The save dialog of "Export to &Metafile..."; it keeps the name of the last export.
    MetafileSaveDialog* MetaSaveDlg = nullptr;

private:
    TMDIChild& document_;
    TMainForm* main_;
};

}  // namespace kp
