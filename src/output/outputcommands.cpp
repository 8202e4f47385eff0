// The output side of the document window and the main window: printing, the header and
// footer font, the printer set-up, and the export as a metafile into a file or onto the
// system clipboard.

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QToolButton>

#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "elements/diagramroot.h"
#include "output/export.h"
#include "output/outputunits.h"
#include "output/printing.h"
#include "platform/paintersurface.h"
#include "shell/mainwindow.h"
#include "shell/username.h"

namespace kp {

namespace {

QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Ovra Kastenplaner") : name;
}

/// Errors of file creation and of printing go to the application's error box, with a full
/// stop behind the text.
void ShowOutputError(QWidget* parent, const QString& text) {
    if (TMDIChild::FileMessage)
        TMDIChild::FileMessage(parent, QMessageBox::Critical, ApplicationTitle(),
                               text + QLatin1Char('.'), QMessageBox::Ok);
}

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

void TMDIChild::ConnectOutputCommands() {
    MetaSaveDlg = new MetafileSaveDialog(this);
    connect(PrintItem, &QAction::triggered, this, [this] { PrintItemClick(); });
    connect(PrinterFont, &QAction::triggered, this, [this] { PrinterFontClick(); });
    connect(ExportMetaItem, &QAction::triggered, this, [this] { ExportMetaItemClick(); });
    connect(ExportWMFBtn, &QToolButton::clicked, this, [this] { ExportMetaItemClick(); });
    connect(ExportClipItem, &QAction::triggered, this, [this] { ExportClipItemClick(); });
}

// --- printing -------------------------------------------------------------------------------

void TMDIChild::PrintItemClick() {
    if (!root_) return;
    // The page shows the diagram without a selection or insert marks.
    root_->DeselectAll();
    QPrinter& printer = ThePrinter();
    if (!PrintDialogs::Print || !PrintDialogs::Print(printer, this)) return;
    QString userName;
    if (auto* main = qobject_cast<TMainForm*>(owner_.data())) userName = main->UserName();
    root_->LayoutRoot();
    const QString error = PrintDiagram(
        printer, *root_, FileName(), userName, HeaderFont,
        PrintDialogs::Now ? PrintDialogs::Now() : QDateTime::currentDateTime(), ScreenPpi());
    if (!error.isEmpty()) ShowOutputError(this, error);
}

void TMDIChild::PrinterFontClick() {
    QFont font = HeaderFont;
    if (PrintDialogs::ChooseHeaderFont && PrintDialogs::ChooseHeaderFont(this, font))
        HeaderFont = font;
}

void TMainForm::PrintSetupItemClick() {
    if (PrintDialogs::Setup) PrintDialogs::Setup(ThePrinter(), this);
}

// --- export ---------------------------------------------------------------------------------

void TMDIChild::ExportMetaItemClick() {
    if (!root_) return;
    root_->DeselectAll();
    if (!fileName_.isEmpty()) MetaSaveDlg->FileName = MetafileNameFor(fileName_);
    if (!MetaSaveDlg->Execute(this)) return;

    root_->LayoutRoot();
    OT_WMF picture(root_->Width(), root_->Height(), ScreenPpi());
    picture.TakeOverTools(WindowTools(*this));
    root_->DrawTo(picture.Surface(), QPoint(0, 0));
    const QString error = picture.WriteToFile(MetaSaveDlg->FileName);
    if (!error.isEmpty()) ShowOutputError(this, error);
}

void TMDIChild::ExportClipItemClick() {
    if (!root_) return;
    root_->DeselectAll();

    root_->LayoutRoot();
    const int ppi = ScreenPpi();
    const DrawingTools tools = WindowTools(*this);
    OT_WMF picture(root_->Width(), root_->Height(), ppi);
    picture.TakeOverTools(tools);
    root_->DrawTo(picture.Surface(), QPoint(0, 0));
    picture.PutOnClipboard(RenderPicture(*root_, tools, ppi), this);
}

}  // namespace kp
