/*
 * Carries out a document's print, preview and export commands and turns their outcome into a file,
 * a printed page or clipboard content. A command takes the document's root, stops quietly if there
 * is none, clears the selection, asks the user where a choice is needed, and lays the diagram out
 * before its size is read or it is drawn. Printing and preview meet in PrintOnto; the window's
 * PDF, SVG and PNG exports meet in ExportDiagram, while the window's metafile commands draw into
 * an OT_WMF themselves. Errors travel back as texts, an empty one meaning that there is nothing to
 * report. The printer from ThePrinter is shared by all documents, so its set-up also decides the
 * pages of an exported PDF.
 */
#include "output/outputcommands.h"

#include <QAction>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>

#include "documents/detacheddiagram.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/widgets/prompter.h"
#include "elements/diagramroot.h"
#include "output/diagrampicture.h"
#include "output/export.h"
#include "output/outputunits.h"
#include "output/printing.h"
#include "platform/paintersurface.h"
#include "shell/outputhost.h"
#include "shell/username.h"

namespace kp {

namespace {

/// The window's own drawing tools as an export takes them over: a black pen, a brush of the
/// host panel's colour and the diagram font.
DrawingTools ToolsOf(ColorValue panelColor, const QFont& font) {
    DrawingTools tools;
    tools.pen = Pen{PenStyle::Solid, clBlack, 1};
    tools.brush = Brush{BrushStyle::Solid, panelColor};
    tools.font = font;
    return tools;
}

// Goes through ExportSource::Of, so the window's metafile and clipboard pictures start from the
// same colour and font as the files ExportDiagram writes.
DrawingTools WindowTools(const TMDIChild& window) {
    const ExportSource source = ExportSource::Of(window);
    return ToolsOf(source.panelColor, source.font);
}

/// The diagram drawn as the screen shows it, for programs that take no metafile.
QImage RenderPicture(OT_STGRBASE& root, const DrawingTools& tools, int ppi) {
    // An image with a side of 0 would be null and could not be painted on, so an empty diagram
    // still gets one pixel each way.
    QImage image(std::max(1, root.Width()), std::max(1, root.Height()),
                 QImage::Format_ARGB32_Premultiplied);
    // Fonts given in points are sized at the screen's resolution, as on the screen.
    const int dpm = qRound(ppi / 0.0254);
    // At 96 pixels per inch the value is 96 / 0.0254 = 3779.5, rounded to 3780 dots per metre. It
    // is set before the painter begins, so the painter works with it from the start.
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels; filling it gives the parts the diagram leaves untouched
    // the panel's colour.
    image.fill(ResolveColor(tools.brush.color));
    QPainter painter(&image);
    PainterSurface surface(&painter, image.rect());
    surface.SetPen(tools.pen);
    surface.SetBrush(tools.brush);
    surface.SetFont(tools.font);
    root.DrawTo(surface, QPoint(0, 0));
    return image;
}

}  // namespace

// Compares with ExtensionOf instead of texts of its own, so both directions agree. The suffix is
// what follows the last dot: "plan.old.PDF" gives Pdf, "plan.jpg" and a name without a dot give
// none. A new format has to join the list here as well as the switch in ExtensionOf.
std::optional<PictureFormat> FormatOfName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (PictureFormat f :
         {PictureFormat::Pdf, PictureFormat::Svg, PictureFormat::Png, PictureFormat::Wmf})
        if (suffix == ExtensionOf(f)) return f;
    return std::nullopt;
}

QString ExtensionOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::Pdf:
            return QStringLiteral("pdf");
        case PictureFormat::Svg:
            return QStringLiteral("svg");
        case PictureFormat::Png:
            return QStringLiteral("png");
        case PictureFormat::Wmf:
            return QStringLiteral("wmf");
    }
    // The enumerators have all returned above; this serves a value outside the enumeration.
    return QString();
}

// The values stand in the order of the struct's fields, which the initialisation relies on. A
// window without a panel gets the button face colour, and the root may be null, which
// ExportDiagram checks.
ExportSource ExportSource::Of(const TMDIChild& document) {
    return ExportSource{
        document.Root(),       document.Panel() ? document.Panel()->Color() : clBtnFace,
        document.WindowFont(), document.FileName(),
        document.HeaderFont(), document.HeaderFontColor()};
}

// Unlike a window, a detached diagram must have its panel here, as the colour is read from it
// directly.
ExportSource ExportSource::Of(const DetachedDiagram& diagram) {
    return ExportSource{diagram.Root(),     diagram.Panel()->Color(), diagram.Font(),
                        diagram.FileName(), diagram.HeaderFont(),     diagram.HeaderFontColor()};
}

// Works without a window or a dialog: everything it needs is in the arguments. Metafiles are drawn
// straight onto their own surface, the other formats share one DiagramPicture. A source without a
// root returns the empty text, just as a successful export does, so a caller that must tell them
// apart checks the root first.
QString OutputCommands::ExportDiagram(const ExportSource& source, const QString& fileName,
                                      const ExportChoice& choice, const QString& userName,
                                      const QDateTime& when) {
    OT_STGRBASE* root = source.root;
    if (!root) return QString();
    // The layout comes first because the picture's size is taken from the root's width and height
    // below.
    root->LayoutRoot();
    const int ppi = ScreenPpi();
    const DrawingTools tools = ToolsOf(source.panelColor, source.font);
    if (choice.format == PictureFormat::Wmf) {
        OT_WMF picture(root->Width(), root->Height(), ppi);
        // Asked before anything is drawn, so a diagram too large for a metafile ends here with its
        // text and no file is written.
        if (!picture.Fits()) return OT_WMF::TooLargeText();
        picture.TakeOverTools(tools);
        root->DrawTo(picture.Surface(), QPoint(0, 0));
        return picture.WriteToFile(fileName);
    }
    const DiagramPicture picture(*root, tools, ppi);
    switch (choice.format) {
        case PictureFormat::Svg:
            return picture.WriteSvg(fileName);
        case PictureFormat::Png:
            return picture.WritePng(fileName, choice.percent, choice.transparent);
        case PictureFormat::Pdf:
            // The single page has the diagram's own size, so the page layout, the user name and
            // the time are left unused; they matter for the paginated PDF below.
            if (choice.onePage) return picture.WritePdfPage(fileName);
            return picture.WritePdfPages(
                fileName, choice.pages,
                TextsOfPage(source.fileName, userName, when, source.headerFontColor),
                source.headerFont);
        // Already handled before the switch; the case is listed so that the switch names every
        // format.
        case PictureFormat::Wmf:
            break;
    }
    return QString();
}

// The document becomes the QObject parent and so deletes this object, which keeps the reference
// document_ valid for the object's life. It also lets Of find the commands again among the
// document's children.
OutputCommands::OutputCommands(TMDIChild& document, OutputHost* main)
    : QObject(&document), document_(document), main_(main) {
    setObjectName(QStringLiteral("OutputCommands"));
    // Made once per document, so the file name kept in the dialog carries over from one metafile
    // export to the next.
    MetaSaveDlg = new MetafileSaveDialog(&document);
    const DocumentCommands& commands = document.Commands();
    // Passing this as the context object ends the connections together with the commands, so no
    // lambda runs on a deleted object.
    connect(commands.PrintItem(), &QAction::triggered, this, [this] { PrintItemClick(); });
    connect(commands.PrinterFont(), &QAction::triggered, this, [this] { PrinterFontClick(); });
    connect(commands.ExportMetaItem(), &QAction::triggered, this,
            [this] { ExportMetaItemClick(); });
    // The button and the menu item above lead to the same handler.
    connect(commands.ExportWMFBtn(), &QToolButton::clicked, this,
            [this] { ExportMetaItemClick(); });
    connect(commands.ExportClipItem(), &QAction::triggered, this,
            [this] { ExportClipItemClick(); });
    connect(commands.PreviewItem(), &QAction::triggered, this, [this] { PreviewItemClick(); });
    connect(commands.ExportPdfItem(), &QAction::triggered, this,
            [this] { ExportPictureClick(PictureFormat::Pdf); });
    connect(commands.ExportSvgItem(), &QAction::triggered, this,
            [this] { ExportPictureClick(PictureFormat::Svg); });
    connect(commands.ExportPngItem(), &QAction::triggered, this,
            [this] { ExportPictureClick(PictureFormat::Png); });
}

// Later documents are served by the callback and those already open by the loop. The main window
// must outlive the callbacks, as they keep a plain pointer to it.
void OutputCommands::AttachTo(OutputHost& main) {
    OutputHost* host = &main;
    connect(main.PrintSetupItem(), &QAction::triggered, main.HostWindow(),
            [host] { PrintSetupItemClick(*host); });
    main.WhenDocumentOpened([host](TMDIChild* document) { new OutputCommands(*document, host); });
    // Documents opened before the commands were attached get theirs now.
    const QList<TMDIChild*> open = main.Documents();
    // A document that already has its commands is passed over; a second set would be connected to
    // the same items and run every command twice.
    for (TMDIChild* document : open)
        if (!document->findChild<OutputCommands*>(QString(), Qt::FindDirectChildrenOnly))
            new OutputCommands(*document, host);
}

// Searches direct children by type, whatever their name, which works because the constructor makes
// the document the parent. Gives null for a document without commands.
OutputCommands* OutputCommands::Of(const TMDIChild& document) {
    return document.findChild<OutputCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

// --- printing -------------------------------------------------------------------------------

void OutputCommands::PrintItemClick() {
    TMDIChild* window = &document_;
    OT_STGRBASE* root_ = document_.Root();
    if (!root_) return;
    // The page shows the diagram without a selection or insert marks.
    root_->DeselectAll();
    QPrinter& printer = ThePrinter();
    Prompter& ask = document_.Ask();
    // The page count below depends on the diagram's size, so the layout must be current before the
    // dialog opens.
    root_->LayoutRoot();
    // Without full page mode the printer's width and height are those of the printable area, from
    // which the pages are planned.
    printer.setFullPage(false);
    QString userName;
    if (main_) userName = main_->UserName();
    // Counted with fitting switched off, so the dialog is given the number of pages at full size;
    // with fitting the count would be 1.
    const int pages =
        PrintPageCount(printer, *root_, TextsOfPage(document_.FileName(), userName, ask.Now()),
                       document_.HeaderFont(), ScreenPpi(), false);
    // Printed into a file, the diagram goes beside its own file, named after it.
    const QString proposal = document_.FileName().isEmpty()
                                 ? QString()
                                 : ExportNameFor(document_.FileName(), QStringLiteral(".pdf"));
    // A cancelled dialog ends the command before anything is printed.
    if (!ask.Print(printer, window, FitOnOnePage, pages, proposal)) return;
    const QString error = PrintOnto(printer, FitOnOnePage);
    // Errors of printing and of file creation are shown with a full stop behind the text.
    if (!error.isEmpty()) ask.ShowError(window, error + QLatin1Char('.'));
}

// The common path of printing and preview, which is why both give the same pages. It lays the
// diagram out and reads the clock itself, so the header carries the time of this run and not the
// time the dialog was opened. Without a main window the user name stays empty.
QString OutputCommands::PrintOnto(QPrinter& printer, bool fitOnOnePage) {
    OT_STGRBASE* root = document_.Root();
    if (!root) return QString();
    QString userName;
    if (main_) userName = main_->UserName();
    root->LayoutRoot();
    return PrintDiagram(printer, *root, document_.FileName(), userName, document_.HeaderFont(),
                        document_.Ask().Now(), ScreenPpi(), fitOnOnePage,
                        document_.HeaderFontColor());
}

void OutputCommands::PreviewItemClick() {
    OT_STGRBASE* root = document_.Root();
    if (!root) return;
    // The preview shows what printing gives: no selection, no insert marks.
    root->DeselectAll();
    // The callback writes to this local variable, so it has to run before PreviewPrint returns. If
    // the preview is drawn several times, the last run decides whether an error is shown.
    QString error;
    document_.Ask().PreviewPrint(
        ThePrinter(), &document_, FitOnOnePage,
        [this, &error](QPrinter& printer, bool fit) { error = PrintOnto(printer, fit); });
    if (!error.isEmpty()) document_.Ask().ShowError(&document_, error + QLatin1Char('.'));
}

// The dialog works on copies, so a cancelled choice leaves the document as it was. Printing and
// the paginated PDF read both values from the document when they next run.
void OutputCommands::PrinterFontClick() {
    QFont font = document_.HeaderFont();
    ColorValue color = document_.HeaderFontColor();
    if (!document_.Ask().ChooseHeaderFont(&document_, font, color)) return;
    document_.SetHeaderFont(font);
    document_.SetHeaderFontColor(color);
}

// Changes the shared printer, so the choice holds for all documents and also for the page layout
// of later PDF exports.
void OutputCommands::PrintSetupItemClick(OutputHost& main) {
    main.Ask().SetUpPrinter(ThePrinter(), main.HostWindow());
}

// --- export ---------------------------------------------------------------------------------

void OutputCommands::ExportMetaItemClick() {
    TMDIChild* window = &document_;
    OT_STGRBASE* root_ = document_.Root();
    const QString fileName_ = document_.FileName();
    if (!root_) return;
    root_->DeselectAll();
    // A saved diagram proposes a name made from its own on each export; an unsaved one leaves the
    // dialog with the name it had last.
    if (!fileName_.isEmpty()) MetaSaveDlg->FileName = MetafileNameFor(fileName_);
    if (!MetaSaveDlg->Execute(document_.Ask(), window)) return;
    // A read-only file is replaced only when the user says so, as a diagram's file is.
    if (!document_.MayWriteOver(MetaSaveDlg->FileName)) return;

    root_->LayoutRoot();
    OT_WMF picture(root_->Width(), root_->Height(), ScreenPpi());
    // The tools are handed over before the drawing, so that it begins with the window's pen, brush
    // and font.
    picture.TakeOverTools(WindowTools(document_));
    root_->DrawTo(picture.Surface(), QPoint(0, 0));
    const QString error = picture.WriteToFile(MetaSaveDlg->FileName);
    if (!error.isEmpty()) document_.Ask().ShowError(window, error + QLatin1Char('.'));
}

// The order of the options and of their items is a contract with ChoiceOf, which reads the answers
// by position. Moving an item here without changing the index there would silently select
// something else.
PictureDialog OutputCommands::DialogOf(PictureFormat format) {
    const QString all = QStringLiteral("Alle Files [*.*] (*)");
    switch (format) {
        case PictureFormat::Pdf:
            return PictureDialog{QStringLiteral("Als PDF-Datei exportieren"),
                                 {QStringLiteral("PDF-Datei [*.PDF] (*.pdf)"), all},
                                 QStringLiteral("pdf"),
                                 {{QStringLiteral("&Seiten:"),
                                   {QStringLiteral("Druckseiten"),
                                    QStringLiteral("eine Seite in Struktogrammgröße")}}}};
        case PictureFormat::Svg:
            return PictureDialog{QStringLiteral("Als SVG-Datei exportieren"),
                                 {QStringLiteral("SVG-Grafik [*.SVG] (*.svg)"), all},
                                 QStringLiteral("svg"),
                                 {}};
        case PictureFormat::Png: {
            QStringList scales;
            // The texts follow the order of PngScales, so an item's position is also the position
            // of its scale in ChoiceOf.
            for (const int percent : DiagramPicture::PngScales())
                scales << QStringLiteral("%1 %").arg(percent);
            return PictureDialog{QStringLiteral("Als PNG-Datei exportieren"),
                                 {QStringLiteral("PNG-Bild [*.PNG] (*.png)"), all},
                                 QStringLiteral("png"),
                                 {{QStringLiteral("&Größe:"), scales},
                                  {QStringLiteral("&Hintergrund:"),
                                   {QStringLiteral("weiß"), QStringLiteral("durchsichtig")}}}};
        }
        case PictureFormat::Wmf:
            break;
    }
    // A metafile has its own dialog class, so it gets an empty description here.
    return PictureDialog{};
}

// Turns positions into settings. A position missing from the list reads as 0, the first item, so
// an empty list is valid. For PNG with the scales 100, 200 and 300, the positions {1, 1} give 200
// per cent and a transparent background.
ExportChoice OutputCommands::ChoiceOf(PictureFormat format, const QList<int>& chosen) {
    ExportChoice choice;
    choice.format = format;
    if (format == PictureFormat::Pdf) choice.onePage = chosen.value(0) == 1;
    if (format == PictureFormat::Png) {
        const QList<int> scales = DiagramPicture::PngScales();
        // A position outside the list of scales falls back to the first scale.
        choice.percent = scales.value(chosen.value(0), scales.first());
        choice.transparent = chosen.value(1) == 1;
    }
    return choice;
}

void OutputCommands::ExportPictureClick(PictureFormat format) {
    OT_STGRBASE* root = document_.Root();
    if (!root) return;
    root->DeselectAll();
    Prompter& ask = document_.Ask();
    // The diagram's name with the format's extension, or the name of the last export.
    const QString extension = QLatin1Char('.') + ExtensionOf(format);
    // Empty until this format has been exported once from this document.
    QString name = exportNames_.value(format);
    if (!document_.FileName().isEmpty()) name = ExportNameFor(document_.FileName(), extension);
    int filter = 0;
    QList<int> chosen = exportOptions_.value(format);
    if (!ask.SaveExportAs(&document_, DialogOf(format), name, filter, chosen)) return;
    // Kept as soon as the dialog is accepted, so the name and options are proposed again even if
    // the user then declines to overwrite the file.
    exportNames_[format] = name;
    exportOptions_[format] = chosen;
    if (!document_.MayWriteOver(name)) return;

    ExportChoice choice = ChoiceOf(format, chosen);
    // ChoiceOf knows nothing of the printer, so the paper and margins for a paginated PDF are
    // added here.
    choice.pages = ThePrinter().pageLayout();
    QString userName;
    if (main_) userName = main_->UserName();
    const QString error =
        ExportDiagram(ExportSource::Of(document_), name, choice, userName, ask.Now());
    if (!error.isEmpty()) ask.ShowError(&document_, error + QLatin1Char('.'));
}

void OutputCommands::ExportClipItemClick() {
    OT_STGRBASE* root_ = document_.Root();
    if (!root_) return;
    root_->DeselectAll();

    // Both pictures below take their size from the root, so one layout serves them.
    root_->LayoutRoot();
    const int ppi = ScreenPpi();
    const DrawingTools tools = WindowTools(document_);
    OT_WMF picture(root_->Width(), root_->Height(), ppi);
    // Checked before drawing, so a diagram too large for a metafile leaves the clipboard
    // untouched.
    if (!picture.Fits()) {
        document_.Ask().ShowError(&document_, OT_WMF::TooLargeText() + QLatin1Char('.'));
        return;
    }
    picture.TakeOverTools(tools);
    root_->DrawTo(picture.Surface(), QPoint(0, 0));
    // The image is drawn with the same tools and resolution as the metafile, so a program gets the
    // same picture whichever of the two it takes.
    picture.PutOnClipboard(RenderPicture(*root_, tools, ppi), &document_, document_.Ask());
}

}  // namespace kp
