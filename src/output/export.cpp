#include "output/export.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>

#include "fileformat/documentfile.h"
#include "fileformat/geometry.h"
#include "widgets/prompter.h"

namespace kp {

namespace {

const QString kWmfMime = QStringLiteral("image/x-wmf");
const QString kWmfMimeNew = QStringLiteral("image/wmf");

}  // namespace

OT_WMF::OT_WMF(int width, int height, int unitsPerInch)
    : Width(width),
      Height(height),
      UnitsPerInch(std::max(1, unitsPerInch)),
      writer_(QRect(0, 0, width, height), UnitsPerInch) {
    writer_.SetMapMode(MetaValue::MapAnisotropic);
    writer_.SelectBrush(Brush{BrushStyle::Clear, clBlack});
    writer_.SelectPen(Pen{PenStyle::Solid, clBlack, 0});
    writer_.SetWindowExt(QSize(width, height));
}

void OT_WMF::TakeOverTools(const DrawingTools& source) {
    writer_.SetBrush(source.brush);
    writer_.SetFont(source.font);
    writer_.SetPen(source.pen);
    writer_.SelectFont(source.font);
    writer_.SelectPen(source.pen);
    writer_.SelectBrush(source.brush);
}

QByteArray OT_WMF::PlaceableMetafile() {
    return PlaceableHeader(QRect(0, 0, Width, Height), UnitsPerInch) + writer_.Metafile();
}

QString OT_WMF::WriteToFile(const QString& fileName) {
    const QByteArray bytes = PlaceableMetafile();
    // A link stays a link: the file it points to is the one replaced.
    const QFileInfo info(fileName);
    QSaveFile file(info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName);
    if (!file.open(QIODevice::WriteOnly)) return CannotCreateText(fileName);
    if (file.write(bytes) != bytes.size() || !file.commit()) return WriteErrorText();
    return QString();
}

QMimeData* OT_WMF::ClipboardData(const QImage& picture) {
    auto* data = new QMimeData;
    const QByteArray bytes = PlaceableMetafile();
    data->setData(kWmfMime, bytes);
    data->setData(kWmfMimeNew, bytes);
    if (!picture.isNull()) {
        // The image states the picture's size as the metafile picture would.
        QImage image = picture;
        const QSize extent = MetafilePictureExtent(Width, Height, UnitsPerInch);
        if (extent.width() > 0 && extent.height() > 0) {
            image.setDotsPerMeterX(RoundHalfEven(qint64(Width) * 100000, extent.width()));
            image.setDotsPerMeterY(RoundHalfEven(qint64(Height) * 100000, extent.height()));
        }
        data->setImageData(image);
    }
    return data;
}

bool OT_WMF::PutOnClipboard(const QImage& picture, QWidget* parent, Prompter& prompter) {
    if (!prompter.PlaceOnClipboard(ClipboardData(picture))) {
        prompter.Message(
            parent, QMessageBox::Information, QStringLiteral("Information"),
            QStringLiteral("Das Clipboard wird von einer anderen Anwendung verwendet!"),
            QMessageBox::Ok);
        return false;
    }
    QApplication::beep();
    return true;
}

// ---------------------------------------------------------------------------------------

MetafileSaveDialog::MetafileSaveDialog(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MetaSaveDlg"));
}

bool MetafileSaveDialog::Execute(Prompter& prompter, QWidget* parent) {
    QString name = FileName;
    if (!prompter.SaveMetafileAs(parent, name)) return false;
    FileName = name;
    return true;
}

QString MetafileNameFor(const QString& diagramFileName) {
    qsizetype namePart = 0;
    for (QChar sep : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        namePart = std::max(namePart, diagramFileName.lastIndexOf(sep) + 1);
    const qsizetype dot = diagramFileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= namePart ? diagramFileName.left(dot) : diagramFileName;
    return stem + QStringLiteral(".WMF");
}

}  // namespace kp
