/*
 * Records one diagram picture as a metafile and hands it out as a file or as clipboard data; it
 * also asks for and proposes the name of the export file. The OT_WMF constructor settles the
 * recorded units and opens the recording, the caller draws on Surface(), and PlaceableMetafile
 * closes the recording and puts the header in front. File and clipboard both go through
 * PlaceableMetafile, so the drawing has to be complete before the first of them; the second then
 * gets the same bytes.
 */
#include "output/export.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>

#include "core/documentfile.h"
#include "core/geometry.h"
#include "documents/widgets/prompter.h"

namespace kp {

namespace {

const QString kWmfMime = QStringLiteral("image/x-wmf");
const QString kWmfMimeNew = QStringLiteral("image/wmf");

/// The units per inch a picture of `width` x `height` units at `unitsPerInch` is recorded
/// in: its own while it fits the records, else the most that let it fit (0: none do).
int RecordedUnits(int width, int height, int unitsPerInch) {
    const qint64 largest = std::max({width, height, 1});
    if (largest <= MetafileWriter::CoordinateLimit) return unitsPerInch;
    // The division rounds down, so the longer side stays within the limit: 50000 units at 96 per
    // inch give 96 * 32767 / 50000 = 62, and 50000 * 62 / 96 is recorded as 32292. Above 96 *
    // 32767 = 3145632 units the result is 0.
    return int(qint64(unitsPerInch) * MetafileWriter::CoordinateLimit / largest);
}

}  // namespace

OT_WMF::OT_WMF(int width, int height, int unitsPerInch)
    : Width(width),
      Height(height),
      UnitsPerInch(std::max(1, unitsPerInch)),
      RecordedUnitsPerInch(RecordedUnits(width, height, UnitsPerInch)),
      writer_(QRect(0, 0, width, height), UnitsPerInch) {
    // The scale has to be set before the first drawing or font, because records already written
    // are not scaled afterwards.
    if (RecordedUnitsPerInch != UnitsPerInch && Fits())
        writer_.SetScale(RecordedUnitsPerInch, UnitsPerInch);
    writer_.SetMapMode(MetaValue::MapAnisotropic);
    writer_.SelectBrush(Brush{BrushStyle::Clear, clBlack});
    writer_.SelectPen(Pen{PenStyle::Solid, clBlack, 0});
    // The writer does not scale mapping records, so the extent is passed in recorded units
    // already.
    writer_.SetWindowExt(RecordedSize());
}

QString OT_WMF::TooLargeText() {
    return QStringLiteral("Das Struktogramm ist zu groß für eine Windows-Metadatei");
}

QSize OT_WMF::RecordedSize() const {
    if (RecordedUnitsPerInch == UnitsPerInch || !Fits()) return QSize(Width, Height);
    return QSize(RoundHalfEven(qint64(Width) * RecordedUnitsPerInch, UnitsPerInch),
                 RoundHalfEven(qint64(Height) * RecordedUnitsPerInch, UnitsPerInch));
}

void OT_WMF::TakeOverTools(const DrawingTools& source) {
    // The setters change the surface's own tools without writing a record; the selections after
    // them write the records.
    writer_.SetBrush(source.brush);
    writer_.SetFont(source.font);
    writer_.SetPen(source.pen);
    writer_.SelectFont(source.font);
    writer_.SelectPen(source.pen);
    writer_.SelectBrush(source.brush);
}

QByteArray OT_WMF::PlaceableMetafile() {
    return PlaceableHeader(QRect(QPoint(0, 0), RecordedSize()), RecordedUnitsPerInch) +
           writer_.Metafile();
}

QString OT_WMF::WriteToFile(const QString& fileName) {
    if (!Fits()) return TooLargeText();
    const QByteArray bytes = PlaceableMetafile();
    // A link stays a link: the file it points to is the one replaced.
    const QFileInfo info(fileName);
    // A link whose target is missing has no canonical path, so fileName is passed on as it is.
    QSaveFile file(info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName);
    if (!file.open(QIODevice::WriteOnly)) return CannotCreateText(fileName);
    // Returning before a successful commit discards what QSaveFile has written so far, and the old
    // file keeps its contents.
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
            // The extent counts hundredths of a millimetre, 100000 to the metre: 960 units at 96
            // per inch are 25400 wide, which gives 3780 dots per metre. The test above keeps a
            // zero extent out of the division.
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
    // The prompter works on a copy, so a cancelled dialog leaves FileName as it was.
    if (!prompter.SaveMetafileAs(parent, name)) return false;
    FileName = name;
    return true;
}

QString MetafileNameFor(const QString& diagramFileName) {
    return ExportNameFor(diagramFileName, QStringLiteral(".WMF"));
}

QString ExportNameFor(const QString& diagramFileName, const QString& extension) {
    // Start of the name part, 0 without a separator. A dot before it belongs to a directory: in
    // "a.b/plan" the name starts at 4 and the last dot is at 1, so the result is "a.b/plan.WMF".
    qsizetype namePart = 0;
    for (QChar sep : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        namePart = std::max(namePart, diagramFileName.lastIndexOf(sep) + 1);
    const qsizetype dot = diagramFileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= namePart ? diagramFileName.left(dot) : diagramFileName;
    return stem + extension;
}

}  // namespace kp
