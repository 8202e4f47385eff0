#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include "output/metafilewriter.h"

class QMimeData;
class QWidget;

namespace kp {

class Prompter;

/// The tools a drawing surface holds.
struct DrawingTools {
    Pen pen;
    Brush brush;
    QFont font;
};

/// A picture of a diagram being recorded as a metafile, for a file or the system clipboard.
/// Its logical units are screen pixels, `unitsPerInch` of them to the inch. A picture wider
/// or taller than the records' 16-bit coordinates is recorded in coarser units, fewer to the
/// inch, so that it fits them and keeps its physical size; one too large even for that is
/// refused (Fits).
class OT_WMF {
public:
    /// Opens the recording: anisotropic mapping, a hollow brush, a black pen, and the window
    /// extent of the picture's size.
    OT_WMF(int width, int height, int unitsPerInch);

    /// Whether the picture fits a metafile at all.
    bool Fits() const { return RecordedUnitsPerInch >= 1; }
    /// "Das Struktogramm ist zu groß für eine Windows-Metadatei" (without a full stop).
    static QString TooLargeText();

    /// The source's tools become this picture's tools and are selected into the recording:
    /// font, pen and brush, in this order.
    void TakeOverTools(const DrawingTools& source);
    /// What the diagram draws on.
    DrawSurface& Surface() { return writer_; }
    /// Ends the recording if it is still open.
    void Close() { writer_.Close(); }

    /// The placeable metafile: its 22-byte header, then the metafile. Closes the recording.
    QByteArray PlaceableMetafile();
    /// Writes the placeable metafile into the file, replacing it only once the whole picture
    /// is written. Returns the error text, empty on success.
    QString WriteToFile(const QString& fileName);

    /// The data for the system clipboard: the placeable metafile as "image/x-wmf" (and
    /// "image/wmf"), and `picture` as an image whose resolution gives it the picture's size.
    QMimeData* ClipboardData(const QImage& picture);
    /// Puts ClipboardData on the system clipboard through `prompter` and beeps; when the
    /// clipboard does not take it, tells the user and leaves the clipboard alone. Returns
    /// whether it is there.
    bool PutOnClipboard(const QImage& picture, QWidget* parent, Prompter& prompter);

    const int Width;
    const int Height;
    const int UnitsPerInch;
    /// The units the records count in: the picture's own, or coarser ones for a picture
    /// beyond the 16-bit coordinates; 0 when it does not fit at all.
    const int RecordedUnitsPerInch;
    /// The picture's size in recorded units: the window extent and the placeable bounds.
    QSize RecordedSize() const;

private:
    MetafileWriter writer_;
};

/// The save dialog of the metafile export. One belongs to each document window and keeps the
/// name it had last.
class MetafileSaveDialog : public QObject {
    Q_OBJECT

public:
    explicit MetafileSaveDialog(QObject* parent);
    QString FileName;
    /// Asks for the name through `prompter`; false when the user cancels. On success
    /// FileName is the chosen name.
    bool Execute(Prompter& prompter, QWidget* parent);
};

/// The name the export proposes for a diagram file: its extension (from the last "." of the
/// name part) replaced by ".WMF", or ".WMF" appended to a name without one.
QString MetafileNameFor(const QString& diagramFileName);
/// The same with another extension (".PDF").
QString ExportNameFor(const QString& diagramFileName, const QString& extension);

}  // namespace kp
