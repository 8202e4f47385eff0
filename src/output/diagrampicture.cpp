/*
 * Renders one laid-out diagram as PNG, SVG or PDF. Draw paints it through a ScaledSurface onto
 * whatever painter a format supplies; only the paginated PDF goes through PrintPages instead. The
 * file writers hand a callback to WriteWhole, which replaces the file on success and otherwise
 * returns an error text. Sizes start as diagram units, `ppi_` to the inch, and each format
 * converts them to its own resolution.
 */
#include "output/diagrampicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "core/codepage1252.h"
#include "core/documentfile.h"
#include "elements/element.h"
#include "output/pngwriter.h"
#include "output/printing.h"
#include "output/scaledsurface.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

/// Writes the bytes `write` gives into the file, replacing it only once they are all there.
QString WriteWhole(const QString& fileName, const std::function<bool(QIODevice& out)>& write) {
    // A link stays a link: the file it points to is the one replaced.
    const QFileInfo info(fileName);
    // exists() follows the link, so a link whose target is gone has no canonical path and the
    // given name is used.
    QSaveFile file(info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName);
    if (!file.open(QIODevice::WriteOnly)) return CannotCreateText(fileName);
    // If `write` returns false, commit() is skipped and QSaveFile drops what was written, leaving
    // the old file in place.
    if (!write(file) || !file.commit()) return WriteErrorText();
    return QString();
}

QString Title() {
    return PrintProgramName();
}

}  // namespace

// The diagram is held by reference and must outlive this object. `ppi` is kept at 1 or more
// because the PDF page size divides by it.
DiagramPicture::DiagramPicture(OT_STGROBJ& diagram, const DrawingTools& tools, int ppi)
    : diagram_(diagram), tools_(tools), ppi_(std::max(1, ppi)) {}

// Draws in diagram units from the origin; a caller that wants another size scales the painter
// first, as Image and WritePdfPage do.
void DiagramPicture::Draw(QPainter& painter) const {
    ScaledSurface surface(&painter, QRect(0, 0, diagram_.Width(), diagram_.Height()), ppi_);
    surface.SetPen(tools_.pen);
    surface.SetBrush(tools_.brush);
    surface.SetFont(tools_.font);
    diagram_.DrawTo(surface, QPoint(0, 0));
}

QImage DiagramPicture::Image(int percent, bool transparent) const {
    percent = std::clamp(percent, 1, 1000);
    // Rounded up, so that the last row and column of the diagram keep their pixels.
    const QSize size(std::max(1, int((qint64(diagram_.Width()) * percent + 99) / 100)),
                     std::max(1, int((qint64(diagram_.Height()) * percent + 99) / 100)));
    QImage image(size, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The density grows with the scale, so the physical size stays the same: 96 ppi at 200 percent
    // is 192 dots per inch, or 7559 per metre.
    const int dpm = qRound(ppi_ * percent / 100.0 / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    image.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&image);
    painter.scale(percent / 100.0, percent / 100.0);
    Draw(painter);
    return image;
}

QByteArray DiagramPicture::Svg() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size(std::max(1, diagram_.Width()), std::max(1, diagram_.Height()));
    svg.setSize(size);
    // With the view box equal to the size, one SVG unit is one diagram unit.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(ppi_);
    // The document is the diagram, titled as it is; the description names the program.
    const QString title =
        diagram_.TextWindow ? cp1252::ToUnicode(diagram_.TextWindow->GetText()) : QString();
    // A missing text window or an empty text falls back to the program's name.
    svg.setTitle(title.isEmpty() ? Title() : title);
    svg.setDescription(QStringLiteral("Struktogramm, erstellt mit %1").arg(Title()));
    {
        // The inner block ends the painter before `bytes` is returned; QSvgGenerator writes the
        // document out only when painting ends.
        QPainter painter(&svg);
        Draw(painter);
    }
    return bytes;
}

QString DiagramPicture::WritePng(const QString& fileName, int percent, bool transparent) const {
    // Rounds up as Image does, in 64 bits and before any pixel memory is taken: 101 units at 150
    // percent give (15150 + 99) / 100 = 152.
    const qint64 width = (qint64(diagram_.Width()) * percent + 99) / 100;
    const qint64 height = (qint64(diagram_.Height()) * percent + 99) / 100;
    if (std::max(width, height) > PngWriter::SideLimit) return PngTooLargeText();
    const QImage image = Image(percent, transparent);
    // A QImage whose memory could not be allocated is null.
    if (image.isNull()) return PngTooLargeText();
    const QByteArray png = PngWriter::Encode(image);
    return WriteWhole(fileName, [&png](QIODevice& out) { return out.write(png) == png.size(); });
}

QString DiagramPicture::PngTooLargeText() {
    return QStringLiteral(
               "Das Bild ist zu groß für eine PNG-Datei (höchstens %1 Bildpunkte "
               "hoch und breit)")
        .arg(PngWriter::SideLimit);
}

QString DiagramPicture::WriteSvg(const QString& fileName) const {
    const QByteArray bytes = Svg();
    return WriteWhole(fileName,
                      [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

QString DiagramPicture::WritePdfPage(const QString& fileName) const {
    return WriteWhole(fileName, [this](QIODevice& out) {
        QPdfWriter pdf(&out);
        pdf.setTitle(Title());
        pdf.setCreator(Title());
        // The page is the diagram at its size on the screen, in points.
        const QSizeF points(std::max(1, diagram_.Width()) * 72.0 / ppi_,
                            std::max(1, diagram_.Height()) * 72.0 / ppi_);
        // 800 units at 96 ppi make a page 600 points wide. ExactMatch keeps Qt from snapping a
        // size close to a standard page onto that page.
        pdf.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        // Four device dots per diagram unit; the painter's scale below brings the drawing back to
        // units, so 96 ppi gives 384 dpi and a scale of 4.
        pdf.setResolution(ppi_ * 4);
        QPainter painter;
        if (!painter.begin(&pdf)) return false;
        painter.scale(pdf.logicalDpiX() / double(ppi_), pdf.logicalDpiY() / double(ppi_));
        Draw(painter);
        // The painter must end inside the callback, so that the PDF is complete before WriteWhole
        // commits the file.
        return painter.end();
    });
}

QString DiagramPicture::WritePdfPages(const QString& fileName, const QPageLayout& layout,
                                      const PageTexts& texts, const QFont& headerFont) const {
    QString error;
    const QString fileError = WriteWhole(fileName, [&](QIODevice& out) {
        QPdfWriter pdf(&out);
        pdf.setTitle(Title());
        pdf.setCreator(Title());
        pdf.setPageLayout(layout);
        pdf.setResolution(600);
        error = PrintPages(pdf, diagram_, texts, headerFont, ppi_, false);
        // Returning false on an error makes WriteWhole discard the file.
        return error.isEmpty();
    });
    // The text from PrintPages wins over WriteWhole's general write error. If the file could not
    // be opened, `error` is still empty and `fileError` is returned.
    return error.isEmpty() ? fileError : error;
}

QPageLayout DiagramPicture::DefaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

}  // namespace kp
