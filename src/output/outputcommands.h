#pragma once

#include <QDateTime>
#include <QFont>
#include <QMap>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <optional>

#include "core/colorvalue.h"
#include "documents/widgets/prompter.h"
#include "output/diagrampicture.h"

class QPrinter;

namespace kp {

/// The picture formats a diagram is exported to.
enum class PictureFormat { Pdf, Svg, Png, Wmf };

/// What an export writes: the format and its choices.
struct ExportChoice {
    PictureFormat format = PictureFormat::Pdf;
    /// PNG: the scale in per cent (100, 200 or 300) and the background.
    int percent = 100;
    bool transparent = false;
    /// PDF: one page of the diagram's own size instead of printed pages, and the page of
    /// printed pages.
    bool onePage = false;
    QPageLayout pages = DiagramPicture::DefaultPageLayout();
};

/// The format a file name's extension names (".pdf", ".svg", ".png", ".wmf", in any letter
/// case); none for another.
std::optional<PictureFormat> FormatOfName(const QString& fileName);
/// The extension of a format's files, without the dot: "pdf", "svg", "png", "wmf".
QString ExtensionOf(PictureFormat format);

class DetachedDiagram;
class MetafileSaveDialog;
class OT_STGRBASE;
class TMDIChild;
class OutputHost;

/// What an export draws: a diagram and what of its document the picture shows (the host
/// panel's colour and the diagram font as the drawing tools; the file's name and the header
/// font on printed pages).
struct ExportSource {
    OT_STGRBASE* root = nullptr;
    ColorValue panelColor = clBtnFace;
    QFont font;
    QString fileName;
    QFont headerFont;
    ColorValue headerFontColor = clBlack;

    /// The diagram of a document window.
    static ExportSource Of(const TMDIChild& document);
    /// A diagram read without a window.
    static ExportSource Of(const DetachedDiagram& diagram);
};

/// The output commands of one document window: printing and its preview, the header and
/// footer font, and the export as a metafile into a file or onto the system clipboard and as
/// PDF, SVG and PNG files. It sits above the documents
/// and the shell: it takes the document's menu items and buttons and carries them out, so
/// neither the document window nor the main window knows how a diagram is printed.
class OutputCommands : public QObject {
    Q_OBJECT

public:
    /// Wires the document's print and export items; `main` (may be none) gives the user name
    /// for the printed footer. The commands live as long as the document.
    OutputCommands(TMDIChild& document, OutputHost* main);

    /// Gives every document of `main`, present and future, its output commands, and wires the
    /// main window's "Drucker&installation...".
    static void AttachTo(OutputHost& main);
    /// The output commands of `document`, if it has them.
    static OutputCommands* Of(const TMDIChild& document);

    void PrintItemClick();
    /// "Seiten&ansicht...": the print preview of what printing gives, with the same choice.
    void PreviewItemClick();
    void PrinterFontClick();
    void ExportMetaItemClick();
    void ExportClipItemClick();
    /// "Export to PD&F...", "Export to S&VG...", "Export to PN&G...".
    void ExportPictureClick(PictureFormat format);

    /// The save dialog of an export to `format` (not WMF).
    static PictureDialog DialogOf(PictureFormat format);
    /// What the items `chosen` of that dialog's options choose (a missing one: the first).
    static ExportChoice ChoiceOf(PictureFormat format, const QList<int>& chosen);
    /// "Drucker&installation...": the printer set-up, whose choice printing uses.
    static void PrintSetupItemClick(OutputHost& main);

    /// Exports the source's diagram into `fileName` as `choice` says; a paginated PDF
    /// carries `userName` and `when` in its header and footer. Returns the error text, empty
    /// on success. The menu's exports and the command line's converter both come here.
    static QString ExportDiagram(const ExportSource& source, const QString& fileName,
                                 const ExportChoice& choice, const QString& userName,
                                 const QDateTime& when);

    /// The save dialog of "Export to &Metafile..."; it keeps the name of the last export.
    MetafileSaveDialog* MetaSaveDlg = nullptr;

    /// Whether printing and the preview shrink a diagram larger than the page onto one page:
    /// the last choice in this document.
    bool FitOnOnePage = false;

private:
    /// Prints (or previews) onto `printer`; returns the error text.
    QString PrintOnto(QPrinter& printer, bool fitOnOnePage);

    TMDIChild& document_;
    OutputHost* main_;
    /// The name and the options of each format's last export.
    QMap<PictureFormat, QString> exportNames_;
    QMap<PictureFormat, QList<int>> exportOptions_;
};

}  // namespace kp
