#include "output/outputcommands.h"

#include <QAction>
#include <QPainter>
#include <QToolButton>

#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "elements/diagramroot.h"
#include "output/export.h"
#include "output/outputunits.h"
#include "output/printing.h"
#include "platform/paintersurface.h"
#include "shell/mainwindow.h"
#include "shell/username.h"
#include "widgets/prompter.h"

namespace kp {

namespace {

/// The window's own drawing tools as an export takes them over: a black pen, a brush of the
/// host panel's colour and the diagram font.
DrawingTools WindowTools(const TMDIChild& window) {
    DrawingTools tools;
    tools.pen = Pen{PenStyle::Solid, clBlack, 1};
    tools.brush = Brush{BrushStyle::Solid, window.Panel() ? window.Panel()->Color() : clBtnFace};
    tools.font = window.WindowFont();
    return tools;
}

/// The diagram drawn as the screen shows it, for programs that take no metafile.
QImage RenderPicture(OT_STGRBASE& root, const DrawingTools& tools, int ppi) {
    QImage image(std::max(1, root.Width()), std::max(1, root.Height()),
                 QImage::Format_ARGB32_Premultiplied);
    // Fonts given in points are sized at the screen's resolution, as on the screen.
    const int dpm = qRound(ppi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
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

OutputCommands::OutputCommands(TMDIChild& document, TMainForm* main)
    : QObject(&document), document_(document), main_(main) {
    setObjectName(QStringLiteral("OutputCommands"));
    MetaSaveDlg = new MetafileSaveDialog(&document);
    const DocumentCommands& commands = document.Commands();
    connect(commands.PrintItem(), &QAction::triggered, this, [this] { PrintItemClick(); });
    connect(commands.PrinterFont(), &QAction::triggered, this, [this] { PrinterFontClick(); });
    connect(commands.ExportMetaItem(), &QAction::triggered, this,
            [this] { ExportMetaItemClick(); });
    connect(commands.ExportWMFBtn(), &QToolButton::clicked, this,
            [this] { ExportMetaItemClick(); });
    connect(commands.ExportClipItem(), &QAction::triggered, this,
            [this] { ExportClipItemClick(); });
}

void OutputCommands::AttachTo(TMainForm& main) {
    TMainForm* window = &main;
    connect(main.PrintSetupItem, &QAction::triggered, window,
            [window] { PrintSetupItemClick(*window); });
    connect(&main, &TMainForm::DocumentOpened, window,
            [window](TMDIChild* document) { new OutputCommands(*document, window); });
    // Documents opened before the commands were attached get theirs now.
    const QList<TMDIChild*> open = main.Documents();
    for (TMDIChild* document : open)
        if (!document->findChild<OutputCommands*>(QString(), Qt::FindDirectChildrenOnly))
            new OutputCommands(*document, window);
}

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
    if (!ask.Print(printer, window)) return;
    QString userName;
    if (main_) userName = main_->UserName();
    root_->LayoutRoot();
    const QString error =
        PrintDiagram(printer, *root_, document_.FileName(), userName, document_.HeaderFont(),
                     ask.Now(), ScreenPpi(), document_.HeaderFontColor());
    // Errors of printing and of file creation are shown with a full stop behind the text.
    if (!error.isEmpty()) ask.ShowError(window, error + QLatin1Char('.'));
}

void OutputCommands::PrinterFontClick() {
    QFont font = document_.HeaderFont();
    ColorValue color = document_.HeaderFontColor();
    if (!document_.Ask().ChooseHeaderFont(&document_, font, color)) return;
    document_.SetHeaderFont(font);
    document_.SetHeaderFontColor(color);
}

void OutputCommands::PrintSetupItemClick(TMainForm& main) {
    main.Ask().SetUpPrinter(ThePrinter(), &main);
}

// --- export ---------------------------------------------------------------------------------

void OutputCommands::ExportMetaItemClick() {
    TMDIChild* window = &document_;
    OT_STGRBASE* root_ = document_.Root();
    const QString fileName_ = document_.FileName();
    if (!root_) return;
    root_->DeselectAll();
    if (!fileName_.isEmpty()) MetaSaveDlg->FileName = MetafileNameFor(fileName_);
    if (!MetaSaveDlg->Execute(document_.Ask(), window)) return;

    root_->LayoutRoot();
    OT_WMF picture(root_->Width(), root_->Height(), ScreenPpi());
    picture.TakeOverTools(WindowTools(document_));
    root_->DrawTo(picture.Surface(), QPoint(0, 0));
    const QString error = picture.WriteToFile(MetaSaveDlg->FileName);
    if (!error.isEmpty()) document_.Ask().ShowError(window, error + QLatin1Char('.'));
}

void OutputCommands::ExportClipItemClick() {
    OT_STGRBASE* root_ = document_.Root();
    if (!root_) return;
    root_->DeselectAll();

    root_->LayoutRoot();
    const int ppi = ScreenPpi();
    const DrawingTools tools = WindowTools(document_);
    OT_WMF picture(root_->Width(), root_->Height(), ppi);
    picture.TakeOverTools(tools);
    root_->DrawTo(picture.Surface(), QPoint(0, 0));
    picture.PutOnClipboard(RenderPicture(*root_, tools, ppi), &document_, document_.Ask());
}

}  // namespace kp
