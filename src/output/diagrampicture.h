#pragma once

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QString>

#include "output/export.h"

namespace kp {

class OT_STGROBJ;
struct PageTexts;

/// A laid-out diagram as a picture file: SVG, PNG or PDF. Every format lets the diagram draw
/// itself through `DrawTo` onto a scaled drawing surface, so each shows what the screen shows:
/// its texts as real text in the diagram's font, its colours, and lines one diagram pixel wide
/// at every scale. The diagram's units are screen pixels, `ppi` of them to the inch.
class DiagramPicture {
public:
    /// `tools` are the drawing tools the surface holds before the diagram draws, as the
    /// metafile export takes them over from the window.
    DiagramPicture(OT_STGROBJ& diagram, const DrawingTools& tools, int ppi);

    /// Scales of the PNG export, in per cent.
    static QList<int> PngScales() { return {100, 200, 300}; }

    /// The diagram as an image at `percent` of its size, on white or on a transparent
    /// background; its resolution states the diagram's physical size.
    QImage Image(int percent, bool transparent) const;
    /// The SVG document of the diagram's size.
    QByteArray Svg() const;

    /// The files; each is replaced only once it is written whole. They return the error text
    /// ("Kann Datei ... nicht erstellen", "Stream-Write-Fehler "), empty on success.
    QString WritePng(const QString& fileName, int percent, bool transparent) const;
    /// The message for a PNG taller or wider than its readers take, or one there is no memory
    /// for.
    static QString PngTooLargeText();
    QString WriteSvg(const QString& fileName) const;
    /// One page of the diagram's own size, without header and footer.
    QString WritePdfPage(const QString& fileName) const;
    /// Paginated as printing does it on pages of `layout`, with the header and footer.
    QString WritePdfPages(const QString& fileName, const QPageLayout& layout,
                          const PageTexts& texts, const QFont& headerFont) const;

    /// The page of a paginated PDF when nothing else is chosen: A4 upright, 10 mm margins.
    static QPageLayout DefaultPageLayout();

private:
    void Draw(QPainter& painter) const;

    OT_STGROBJ& diagram_;
    DrawingTools tools_;
    int ppi_;
};

}  // namespace kp
