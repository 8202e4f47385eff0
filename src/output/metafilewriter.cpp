/*
 * Turns drawing calls into the byte records of a Windows metafile. A drawing method first brings
 * the recording's tools in line with the surface's own, then appends its record through Emit. Two
 * models of the player's state make this work: recorded_ holds what is selected at this point of
 * the recording, and table_ mirrors the player's object table, so both must change in step with
 * the records written. A clip saves and restores recorded_ along with the recording, and Metafile
 * closes the recording and puts the header before the records.
 */
#include "output/metafilewriter.h"

#include <QRegion>
#include <QtEndian>
#include <algorithm>

#include "core/codepage1252.h"
#include "core/geometry.h"
#include "output/outputunits.h"

namespace kp {

namespace {

// Appends the low 16 bits, low byte first; a negative value is stored as its two's complement, -1
// as FF FF. Nothing is clamped here, so callers must bring coordinates into range beforehand.
void PutWord(QByteArray& out, int v) {
    const quint16 w = quint16(v);
    out.append(char(w & 0xFF));
    out.append(char(w >> 8));
}

void PutDword(QByteArray& out, quint32 v) {
    PutWord(out, int(v & 0xFFFF));
    PutWord(out, int(v >> 16));
}

/// Coordinates are 16-bit in a metafile.
int Coord(int v) {
    // Clamping keeps an outlying point on its own side of the picture: 40000 becomes 32767, where
    // cutting it to 16 bits would give -25536.
    return std::clamp(v, -32768, 32767);
}

quint32 ColorRef(ColorValue color) {
    return quint32(ToColorValue(ResolveColor(color))) & 0x00FFFFFF;
}

}  // namespace

// Realize recognises an object by comparing these bytes, so pens that should share a table entry
// must give identical parameters.
QByteArray PenParams(const Pen& pen) {
    QByteArray p;
    switch (pen.style) {
        case PenStyle::Solid:
            PutWord(p, MetaValue::PenSolid);
            break;
        case PenStyle::Dotted:
            PutWord(p, MetaValue::PenDot);
            break;
        case PenStyle::None:
            // Every invisible pen is the same object.
            PutWord(p, MetaValue::PenNull);
            PutDword(p, 0);
            PutDword(p, 0);
            return p;
    }
    PutWord(p, Coord(std::max(0, pen.width)));
    PutWord(p, 0);
    PutDword(p, ColorRef(pen.color));
    return p;
}

QByteArray BrushParams(const Brush& brush) {
    QByteArray p;
    if (brush.style == BrushStyle::Clear) {
        // The colour of a hollow brush is dropped, so that all hollow brushes share one table
        // entry.
        PutWord(p, MetaValue::BrushNull);
        PutDword(p, 0);
    } else {
        PutWord(p, MetaValue::BrushSolid);
        PutDword(p, ColorRef(brush.color));
    }
    PutWord(p, 0);  // hatch
    return p;
}

QByteArray FontParams(const QFont& font, int unitsPerInch, int numerator, int denominator) {
    QByteArray p;
    int height = FontHeightInUnits(font, unitsPerInch);
    // The height is scaled like the coordinates: 16 units at 62/96 become 10. It stays at least 1,
    // since a height of 0 would ask the player for its default size.
    if (numerator != denominator)
        height = std::max(1, RoundHalfEven(qint64(height) * numerator, std::max(1, denominator)));
    // A negative height asks for that character height, the internal leading not counted.
    PutWord(p, -std::min(height, 32767));
    PutWord(p, 0);  // width: the font's own
    PutWord(p, 0);  // escapement
    PutWord(p, 0);  // orientation
    PutWord(p, std::clamp(int(font.weight()), 0, 1000));
    p.append(char(font.italic() ? 1 : 0));
    p.append(char(font.underline() ? 1 : 0));
    p.append(char(font.strikeOut() ? 1 : 0));
    p.append(char(0));  // character set: ANSI
    p.append(char(0));  // output precision: default
    p.append(char(0));  // clipping precision: default
    p.append(char(0));  // quality: default
    p.append(char(font.fixedPitch() ? 1 : 0));
    // At most 31 bytes of the name are kept, so the 32-byte field ends in at least one zero byte.
    // The fields before it take 18 bytes, which makes 50 in all, an even number as Emit requires.
    QByteArray face = cp1252::FromUnicode(font.family()).left(MetaValue::FaceNameBytes - 1);
    face.append(QByteArray(MetaValue::FaceNameBytes - face.size(), '\0'));
    p.append(face);
    return p;
}

QByteArray PlaceableHeader(const QRect& bounds, int unitsPerInch) {
    QByteArray h;
    PutDword(h, 0x9AC6CDD7);
    PutWord(h, 0);  // handle
    PutWord(h, Coord(bounds.left()));
    PutWord(h, Coord(bounds.top()));
    // Left plus width, because QRect::right() lies one short of the edge.
    PutWord(h, Coord(bounds.left() + bounds.width()));
    PutWord(h, Coord(bounds.top() + bounds.height()));
    PutWord(h, std::clamp(unitsPerInch, 1, 0xFFFF));
    PutDword(h, 0);  // reserved
    quint16 sum = 0;
    // At this point the header holds exactly the 20 bytes the checksum covers; the sum itself is
    // appended afterwards.
    for (int i = 0; i < h.size(); i += 2) sum ^= qFromLittleEndian<quint16>(h.constData() + i);
    PutWord(h, sum);
    return h;
}

QSize MetafilePictureExtent(int width, int height, int unitsPerInch) {
    const qint64 ppi = std::max(1, unitsPerInch);
    // An inch has 2540 hundredths of a millimetre, so 960 units at 96 per inch give 25400, or 254
    // mm.
    return QSize(RoundHalfEven(qint64(width) * 2540, ppi),
                 RoundHalfEven(qint64(height) * 2540, ppi));
}

// ---------------------------------------------------------------------------------------

MetafileWriter::MetafileWriter(const QRect& visible, int unitsPerInch)
    : visible_(visible), unitsPerInch_(std::max(1, unitsPerInch)) {}

void MetafileWriter::SetScale(int numerator, int denominator) {
    // Both parts are kept at 1 or more, so C never divides by zero.
    scaleNum_ = std::max(1, numerator);
    scaleDen_ = std::max(1, denominator);
}

int MetafileWriter::C(int v) const {
    if (scaleNum_ == scaleDen_) return Coord(v);
    // The value is scaled before it is clamped: at 62/96, 50000 becomes 32292 and fits, while
    // clamping first would move it to 21162. The product is formed in 64 bits so that it cannot
    // overflow.
    return Coord(RoundHalfEven(qint64(v) * scaleNum_, scaleDen_));
}

// Appends one record: its size in words, the function number and the parameters. The size counts
// its own two words and the function word, so a record with two parameter words has size 5. The
// parameters must fill whole words, and after Close the record is silently dropped.
void MetafileWriter::Emit(quint16 function, const QByteArray& params) {
    if (closed_) return;
    Q_ASSERT(params.size() % 2 == 0);
    const quint32 words = 3 + quint32(params.size() / 2);
    PutDword(records_, words);
    PutWord(records_, function);
    records_.append(params);
    // The metafile header states the size of the largest record.
    largestRecord_ = std::max(largestRecord_, words);
}

void MetafileWriter::EmitWords(quint16 function, std::initializer_list<int> words) {
    QByteArray p;
    for (int w : words) PutWord(p, w);
    Emit(function, p);
}

void MetafileWriter::SetMapMode(int mode) {
    EmitWords(MetaRecord::SetMapMode, {mode});
}

// The mapping records name y before x.
void MetafileWriter::SetWindowOrg(QPoint origin) {
    // Coordinates of the mapping are clamped but not scaled.
    EmitWords(MetaRecord::SetWindowOrg, {Coord(origin.y()), Coord(origin.x())});
}

void MetafileWriter::SetWindowExt(QSize extent) {
    EmitWords(MetaRecord::SetWindowExt, {Coord(extent.height()), Coord(extent.width())});
}

void MetafileWriter::SetViewportOrg(QPoint origin) {
    EmitWords(MetaRecord::SetViewportOrg, {Coord(origin.y()), Coord(origin.x())});
}

void MetafileWriter::SetViewportExt(QSize extent) {
    EmitWords(MetaRecord::SetViewportExt, {Coord(extent.height()), Coord(extent.width())});
}

// --- the object table ----------------------------------------------------------------------

bool MetafileWriter::Selected(int index) const {
    // Saved states count as well: restoring one selects its objects again, so they must still be
    // in the table.
    auto holds = [index](const RecordedState& s) {
        return s.pen == index || s.brush == index || s.font == index;
    };
    return holds(recorded_) || std::any_of(saved_.begin(), saved_.end(), holds);
}

// Returns an empty index for a new object, deleting an old one if the table is full. The entry
// stays empty, so the caller has to write the creation record before asking for another slot. With
// indices 0 and 2 in use, the next object gets 1 and the one after it 3; any other choice would
// make later selections name the wrong object.
int MetafileWriter::FreeSlot() {
    // A new object takes the lowest free index, as the player counts them.
    for (int i = 0; i < table_.size(); ++i)
        if (!table_[i]) return i;
    if (table_.size() < ObjectLimit) {
        table_.append(std::nullopt);
        return int(table_.size() - 1);
    }
    int oldest = -1;
    // No entry is empty here, since the first loop would have returned it, so every lastUse can be
    // read.
    for (int i = 0; i < table_.size(); ++i) {
        if (Selected(i)) continue;
        if (oldest < 0 || table_[i]->lastUse < table_[oldest]->lastUse) oldest = i;
    }
    if (oldest < 0) {
        // Everything is selected somewhere (only with a table far smaller than the tools in
        // use): the table grows rather than lose a selected object.
        table_.append(std::nullopt);
        return int(table_.size() - 1);
    }
    // The deletion is recorded too, so the player's index becomes free together with this one.
    EmitWords(MetaRecord::DeleteObject, {oldest});
    table_[oldest].reset();
    return oldest;
}

// Looks for an entry with the same function and parameter bytes and marks it as just used;
// otherwise it records a new object. It does not select the object.
int MetafileWriter::Realize(quint16 function, const QByteArray& params) {
    ++useClock_;
    for (int i = 0; i < table_.size(); ++i) {
        if (table_[i] && table_[i]->function == function && table_[i]->params == params) {
            table_[i]->lastUse = useClock_;
            return i;
        }
    }
    // The slot comes first, because FreeSlot may write a deletion that has to precede the creation
    // record.
    const int slot = FreeSlot();
    Emit(function, params);
    table_[slot] = TableObject{function, params, useClock_};
    return slot;
}

// Writes the selection unconditionally; the Realize methods for pen, brush and font compare the
// index first to save the record.
void MetafileWriter::SelectInto(int& slot, int index) {
    EmitWords(MetaRecord::SelectObject, {index});
    slot = index;
}

void MetafileWriter::SelectPen(const Pen& pen) {
    // The creation record is written while the argument is evaluated, so it precedes the
    // selection. pen_ is left alone.
    SelectInto(recorded_.pen, Realize(MetaRecord::CreatePenIndirect, PenParams(pen)));
}

void MetafileWriter::SelectBrush(const Brush& brush) {
    SelectInto(recorded_.brush, Realize(MetaRecord::CreateBrushIndirect, BrushParams(brush)));
}

void MetafileWriter::SelectFont(const QFont& font) {
    SelectInto(recorded_.font, Realize(MetaRecord::CreateFontIndirect,
                                       FontParams(font, unitsPerInch_, scaleNum_, scaleDen_)));
}

// --- the surface's tools reach the recording -----------------------------------------------

void MetafileWriter::RealizePen() {
    // While Realize runs, recorded_.pen still names the old pen, which keeps FreeSlot from
    // deleting an object that is selected.
    const int index = Realize(MetaRecord::CreatePenIndirect, PenParams(pen_));
    if (recorded_.pen != index) SelectInto(recorded_.pen, index);
}

void MetafileWriter::RealizeBrush(const Brush& brush) {
    const int index = Realize(MetaRecord::CreateBrushIndirect, BrushParams(brush));
    if (recorded_.brush != index) SelectInto(recorded_.brush, index);
}

void MetafileWriter::RealizeBackground() {
    // The mode also decides whether the gaps of a dotted line are filled.
    const int mode = transparent_ ? MetaValue::BkTransparent : MetaValue::BkOpaque;
    if (recorded_.bkMode == mode) return;
    EmitWords(MetaRecord::SetBkMode, {mode});
    recorded_.bkMode = mode;
}

void MetafileWriter::RealizeText() {
    const int index = Realize(MetaRecord::CreateFontIndirect,
                              FontParams(font_, unitsPerInch_, scaleNum_, scaleDen_));
    if (recorded_.font != index) SelectInto(recorded_.font, index);
    const quint32 color = ColorRef(textColor_);
    if (recorded_.textColor != color) {
        // A colour takes two words, so it goes through PutDword instead of EmitWords.
        QByteArray p;
        PutDword(p, color);
        Emit(MetaRecord::SetTextColor, p);
        recorded_.textColor = color;
    }
    if (recorded_.textAlign != textAlign_) {
        EmitWords(MetaRecord::SetTextAlign, {textAlign_});
        recorded_.textAlign = textAlign_;
    }
    RealizeBackground();
}

// --- drawing -------------------------------------------------------------------------------

void MetafileWriter::TextOut(int x, int y, const QString& text) {
    // Emit would drop the record after Close, but Realize would still change the object table,
    // whose size goes into the header; so the drawing methods leave before it.
    if (closed_ || text.isEmpty()) return;
    RealizeText();
    // The record counts its bytes in 16 bits; a diagram's texts are far shorter.
    const QByteArray bytes = cp1252::FromUnicode(text).left(0x7FFF);
    QByteArray p;
    PutWord(p, int(bytes.size()));
    p.append(bytes);
    // The padding byte fills the last word and is not counted: a text of 3 bytes is recorded with
    // count 3 and takes 4 bytes.
    if (bytes.size() % 2) p.append('\0');
    PutWord(p, C(y));
    PutWord(p, C(x));
    Emit(MetaRecord::TextOut, p);
}

void MetafileWriter::LineTo(int x, int y) {
    if (closed_) return;
    RealizePen();
    RealizeBackground();
    // MoveTo only notes the point, and its record is written here when the player stands
    // elsewhere. Three joined lines thus cost one MoveTo and three LineTo records. An unknown
    // position differs from every point, so the first line always gets its MoveTo.
    if (recorded_.position != current_)
        EmitWords(MetaRecord::MoveTo, {C(current_.y()), C(current_.x())});
    EmitWords(MetaRecord::LineTo, {C(y), C(x)});
    current_ = QPoint(x, y);
    recorded_.position = current_;
}

void MetafileWriter::Polyline(const QPolygon& points) {
    if (closed_) return;
    // A polyline record neither uses nor moves the player's position, so only current_ changes; a
    // LineTo that follows writes a MoveTo if it needs one. A single point just moves the position.
    if (!points.isEmpty()) current_ = points.last();
    if (points.size() < 2) return;
    RealizePen();
    RealizeBackground();
    // The record counts its points in 16 bits; a longer line goes on from its last point.
    constexpr int maxPoints = 0x7FFF;
    // Each step is one less than maxPoints, so neighbouring records share a point and the line has
    // no gap. 40000 points become one record of points 0 to 32766 and one of 32766 to 39999.
    for (qsizetype start = 0; start + 1 < points.size(); start += maxPoints - 1) {
        const qsizetype n = std::min<qsizetype>(maxPoints, points.size() - start);
        QByteArray p;
        PutWord(p, int(n));
        for (qsizetype i = start; i < start + n; ++i) {
            // Here x comes before y, unlike in the line and rectangle records.
            PutWord(p, C(points[i].x()));
            PutWord(p, C(points[i].y()));
        }
        Emit(MetaRecord::Polyline, p);
    }
}

void MetafileWriter::Rectangle(int left, int top, int right, int bottom) {
    if (closed_ || right <= left || bottom <= top) return;
    RealizePen();
    RealizeBrush(brush_);
    RealizeBackground();
    // The record stores the corners in reverse order, from bottom to left.
    EmitWords(MetaRecord::Rectangle, {C(bottom), C(right), C(top), C(left)});
}

void MetafileWriter::FillRect(const QRect& rect, const Brush& brush) {
    if (closed_ || brush.style == BrushStyle::Clear || rect.isEmpty()) return;
    // The pattern of the selected brush copied onto the cells: the brush stays selected
    // until the surface's own brush is needed again.
    RealizeBrush(brush);
    QByteArray p;
    PutDword(p, MetaValue::PatCopy);
    // The size is the difference of the recorded ends, so adjoining areas still meet after
    // rounding. At 62/96, rows 10 to 20 are recorded as 6 to 13, a height of 7; scaling the height
    // 10 by itself would give 6 and leave a gap.
    PutWord(p, L(rect.top(), rect.height()));
    PutWord(p, L(rect.left(), rect.width()));
    PutWord(p, C(rect.top()));
    PutWord(p, C(rect.left()));
    Emit(MetaRecord::PatBlt, p);
}

void MetafileWriter::InvertRect(const QRect& rect) {
    if (closed_ || rect.isEmpty()) return;
    QByteArray p;
    // Inverting uses neither pen nor brush, so no tool is brought up to date first.
    PutDword(p, MetaValue::DstInvert);
    PutWord(p, L(rect.top(), rect.height()));
    PutWord(p, L(rect.left(), rect.width()));
    PutWord(p, C(rect.top()));
    PutWord(p, C(rect.left()));
    Emit(MetaRecord::PatBlt, p);
}

void MetafileWriter::SetClipPolygon(const QPolygon& polygon) {
    if (closed_) return;
    // Only the first clip saves the state. A further polygon replaces the region within the same
    // saved state, so a single ClearClip removes it.
    if (!clipped_) {
        EmitWords(MetaRecord::SaveDC, {});
        saved_.append(recorded_);
        clipped_ = true;
    }
    // Kept in the surface's own units for ClipBox, while the region below is built from scaled
    // points.
    clipBounds_ = QRegion(polygon, Qt::WindingFill).boundingRect();
    QPolygon recorded = polygon;
    for (QPoint& point : recorded) point = QPoint(C(point.x()), C(point.y()));
    const QRegion region(recorded, Qt::WindingFill);
    const QRect bounds = region.boundingRect();

    // The region as bands of equal top and bottom, each a row of left-right pairs.
    QByteArray scans;
    int scanCount = 0;
    int maxScan = 0;
    auto it = region.begin();
    while (it != region.end()) {
        // QRegion yields its rectangles from top to bottom and, within a band, from left to right,
        // so one pass can group them.
        const int top = it->top();
        const int bottom = it->top() + it->height();
        QList<QRect> band;
        while (it != region.end() && it->top() == top && it->top() + it->height() == bottom)
            band.append(*it++);
        // The count is of x values, two per rectangle, and is written at both ends of the band. A
        // band from row 0 to 5 with one rectangle from x 0 to 10 is recorded as 2, 0, 5, 0, 10, 2.
        const int count = int(band.size()) * 2;
        PutWord(scans, count);
        PutWord(scans, top);
        PutWord(scans, bottom);
        for (const QRect& r : band) {
            PutWord(scans, r.left());
            PutWord(scans, r.left() + r.width());
        }
        PutWord(scans, count);
        ++scanCount;
        maxScan = std::max(maxScan, count);
    }
    QByteArray p;
    PutWord(p, 0);  // next in chain
    PutWord(p, MetaValue::RegionType);
    PutDword(p, 0);  // object count
    // The 22 bytes are the eleven words of fixed fields; with the single band of 12 bytes above,
    // the size is 34.
    PutWord(p, int(std::min<qsizetype>(22 + scans.size(), 0x7FFF)));
    PutWord(p, scanCount);
    PutWord(p, maxScan);
    PutWord(p, bounds.left());
    PutWord(p, bounds.top());
    PutWord(p, bounds.left() + bounds.width());
    PutWord(p, bounds.top() + bounds.height());
    p.append(scans);

    // Selecting a region copies it, so the object is freed at once.
    const int slot = FreeSlot();
    Emit(MetaRecord::CreateRegion, p);
    EmitWords(MetaRecord::SelectClipRegion, {slot});
    EmitWords(MetaRecord::DeleteObject, {slot});
    table_[slot].reset();
}

void MetafileWriter::ClearClip() {
    if (closed_ || !clipped_) return;
    EmitWords(MetaRecord::RestoreDC, {-1});
    // The player falls back to the tools it had before the clip, so recorded_ must do the same, or
    // later drawing would skip selections it needs. table_ is not restored: objects created during
    // the clip still exist.
    recorded_ = saved_.takeLast();
    clipped_ = false;
}

QRect MetafileWriter::ClipBox() const {
    // The result is empty when the polygon lies wholly outside the picture.
    return clipped_ ? visible_.intersected(clipBounds_) : visible_;
}

// --- the finished metafile -----------------------------------------------------------------

void MetafileWriter::Close() {
    if (closed_) return;
    // An open clip is ended first, so that the saved state is restored before the end record; once
    // closed_ is set, Emit would drop the restoring record.
    ClearClip();
    Emit(MetaRecord::Eof);
    closed_ = true;
}

// May be called again: Close then does nothing, and the same bytes are built from the stored
// records.
QByteArray MetafileWriter::Metafile() {
    Close();
    constexpr quint32 headerWords = 9;
    QByteArray out;
    PutWord(out, 1);  // kept in memory
    PutWord(out, int(headerWords));
    PutWord(out, 0x0300);  // version
    // The total counts words, header included: a recording with nothing but its end record has 9 +
    // 3 = 12.
    PutDword(out, headerWords + quint32(records_.size() / 2));
    // The table does not shrink, so its size is the largest number of slots in use at one time,
    // clip regions included.
    PutWord(out, int(table_.size()));
    PutDword(out, largestRecord_);
    PutWord(out, 0);  // members: none
    out.append(records_);
    return out;
}

}  // namespace kp
