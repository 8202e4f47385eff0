#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <optional>

#include "platform/drawsurface.h"

namespace kp {

/// Function numbers of the Windows metafile records this program writes.
namespace MetaRecord {
constexpr quint16 Eof = 0x0000;
constexpr quint16 SaveDC = 0x001E;
constexpr quint16 SetBkMode = 0x0102;
constexpr quint16 SetMapMode = 0x0103;
constexpr quint16 RestoreDC = 0x0127;
constexpr quint16 SelectClipRegion = 0x012C;
constexpr quint16 SelectObject = 0x012D;
constexpr quint16 SetTextAlign = 0x012E;
constexpr quint16 DeleteObject = 0x01F0;
constexpr quint16 SetTextColor = 0x0209;
constexpr quint16 SetWindowOrg = 0x020B;
constexpr quint16 SetWindowExt = 0x020C;
constexpr quint16 SetViewportOrg = 0x020D;
constexpr quint16 SetViewportExt = 0x020E;
constexpr quint16 LineTo = 0x0213;
constexpr quint16 MoveTo = 0x0214;
constexpr quint16 CreatePenIndirect = 0x02FA;
constexpr quint16 CreateFontIndirect = 0x02FB;
constexpr quint16 CreateBrushIndirect = 0x02FC;
constexpr quint16 Polyline = 0x0325;
constexpr quint16 Rectangle = 0x041B;
constexpr quint16 TextOut = 0x0521;
constexpr quint16 PatBlt = 0x061D;
constexpr quint16 CreateRegion = 0x06FF;
}  // namespace MetaRecord

/// Values inside the records.
namespace MetaValue {
constexpr int MapAnisotropic = 8;
constexpr int BkTransparent = 1;
constexpr int BkOpaque = 2;
constexpr quint16 PenSolid = 0;
constexpr quint16 PenDot = 2;
constexpr quint16 PenNull = 5;
constexpr quint16 BrushSolid = 0;
constexpr quint16 BrushNull = 1;
constexpr quint32 PatCopy = 0x00F00021;
constexpr quint32 DstInvert = 0x00550009;
constexpr quint16 RegionType = 6;
constexpr int FaceNameBytes = 32;
}  // namespace MetaValue

/// A drawing surface that records what is drawn on it as a Windows metafile in memory.
///
/// The surface's pen, brush, font, text colour, alignment and background mode are its own
/// tools; they reach the recording only when something is drawn with them, and only when they
/// differ from what the recording has selected, so a diagram that sets its pen before every
/// line costs one record per real change. Pens, brushes and fonts live in the metafile's
/// object table and are reused while they are there; the table is kept to `ObjectLimit`
/// entries by deleting the least recently used object that nothing has selected.
///
/// The line rule of the surface (a line covers its start and stops one pixel short of its end)
/// is that of the metafile's LineTo and Polyline, so lines are recorded as they are drawn.
class MetafileWriter final : public DrawSurface {
public:
    /// `visible` is the area ClipBox reports (the picture); `unitsPerInch` the logical units
    /// per inch, which size the fonts given in points.
    MetafileWriter(const QRect& visible, int unitsPerInch);

    static constexpr int ObjectLimit = 32;

    /// The largest coordinate a record holds.
    static constexpr int CoordinateLimit = 32767;
    /// From now on every drawn coordinate and font height is recorded scaled by
    /// `numerator` / `denominator` (rounded, halves to the even neighbour), so that a picture
    /// larger than the records' 16-bit coordinates fits them; the mapping records are written
    /// as given. ClipBox stays in the surface's own units.
    void SetScale(int numerator, int denominator);

    // Records of the mapping, written at once.
    void SetMapMode(int mode);
    void SetWindowOrg(QPoint origin);
    void SetWindowExt(QSize extent);
    void SetViewportOrg(QPoint origin);
    void SetViewportExt(QSize extent);

    /// Select a tool into the recording at once, whatever this surface's own tools are; the
    /// next drawing selects this surface's tools again where they differ.
    void SelectPen(const Pen& pen);
    void SelectBrush(const Brush& brush);
    void SelectFont(const QFont& font);

    void SetPen(const Pen& pen) override { pen_ = pen; }
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    Brush CurrentBrush() const override { return brush_; }
    void SetFont(const QFont& font) override { font_ = font; }
    QFont CurrentFont() const override { return font_; }
    void SetTextColor(ColorValue color) override { textColor_ = color; }
    void SetTextAlign(int flags) override { textAlign_ = flags; }
    int CurrentTextAlign() const override { return textAlign_; }
    void SetBackgroundTransparent(bool transparent) override { transparent_ = transparent; }

    void TextOut(int x, int y, const QString& text) override;
    void MoveTo(int x, int y) override { current_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void Polyline(const QPolygon& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const QRect& rect, const Brush& brush) override;
    void InvertRect(const QRect& rect) override;
    /// The region is recorded inside a saved state of the recording; ClearClip restores that
    /// state, which is the one way a metafile has to drop a clipping region again.
    void SetClipPolygon(const QPolygon& polygon) override;
    void ClearClip() override;
    QRect ClipBox() const override;

    /// Ends the recording with the end record; what is drawn afterwards is not recorded.
    void Close();
    bool IsClosed() const { return closed_; }
    /// The metafile: its header, the records and the end record. Closes the recording.
    QByteArray Metafile();

private:
    /// What the recording has selected; saved and restored with its state.
    struct RecordedState {
        int pen = -1;
        int brush = -1;
        int font = -1;
        quint32 textColor = 0;
        int textAlign = 0;
        int bkMode = MetaValue::BkOpaque;
        /// Unknown at the start: a picture may be played where a position is set already.
        std::optional<QPoint> position;
    };
    struct TableObject {
        quint16 function;
        QByteArray params;
        quint64 lastUse;
    };

    /// A coordinate as recorded: scaled and kept in 16 bits.
    int C(int v) const;
    /// A length from `from` on, as recorded: the difference of the recorded ends.
    int L(int from, int length) const { return C(from + length) - C(from); }

    void Emit(quint16 function, const QByteArray& params = {});
    void EmitWords(quint16 function, std::initializer_list<int> words);
    /// The table index of an object with these creation parameters, created when needed.
    int Realize(quint16 function, const QByteArray& params);
    int FreeSlot();
    bool Selected(int index) const;
    void SelectInto(int& slot, int index);
    void RealizePen();
    void RealizeBrush(const Brush& brush);
    void RealizeBackground();
    void RealizeText();

    QRect visible_;
    int unitsPerInch_;
    int scaleNum_ = 1;
    int scaleDen_ = 1;
    Pen pen_;
    Brush brush_;
    QFont font_;
    ColorValue textColor_ = clBlack;
    int textAlign_ = TextAlign::Left | TextAlign::Top;
    bool transparent_ = false;
    QPoint current_;
    bool clipped_ = false;
    QRect clipBounds_;

    RecordedState recorded_;
    QList<RecordedState> saved_;
    QList<std::optional<TableObject>> table_;
    quint64 useClock_ = 0;
    QByteArray records_;
    quint32 largestRecord_ = 0;
    bool closed_ = false;
};

/// The creation parameters of the tools as the metafile stores them (colours resolved).
QByteArray PenParams(const Pen& pen);
QByteArray BrushParams(const Brush& brush);
/// The font's height is that of `unitsPerInch`, scaled by `numerator` / `denominator`.
QByteArray FontParams(const QFont& font, int unitsPerInch, int numerator = 1, int denominator = 1);

/// The 22 bytes that make a metafile placeable: key, bounding box, logical units per inch and
/// the checksum (the exclusive or of the ten words before it).
QByteArray PlaceableHeader(const QRect& bounds, int unitsPerInch);

/// The size of a picture of `width` x `height` logical units as a metafile picture on a
/// clipboard states it: in hundredths of a millimetre, rounded, halves to the even neighbour.
QSize MetafilePictureExtent(int width, int height, int unitsPerInch);

}  // namespace kp
