#include "fileformat/documentrecord.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "core/codepage1252.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"

namespace kp {

namespace {

/// A 16-bit field keeps the low 16 bits of the value read.
qint32 LowBits(qint32 v) {
    return qint16(quint16(quint32(v) & 0xFFFF));
}

/// A value written into a 16-bit field: at the field's limit when it lies beyond.
qint32 ClampToCoordinate(qint32 v) {
    return std::clamp<qint32>(v, -32768, 32767);
}

double ScreenDpi() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen()) return screen->logicalDotsPerInchY();
    return 96.0;
}

}  // namespace

qint32 FontHeightOf(const QFont& font) {
    if (font.pixelSize() > 0) return -font.pixelSize();
    return -qRound(font.pointSizeF() * ScreenDpi() / 72.0);
}

int PixelSizeForFontHeight(qint32 height, const QFont& font) {
    if (height == 0) return 0;
    qint64 pixels = 0;
    if (height < 0) {
        pixels = -qint64(height);
    } else {
        // A cell height counts the internal leading too: scale it by the font's em share of
        // ascent plus descent, measured at a size large enough to be exact.
        QFont probe(font);
        probe.setPixelSize(100);
        const QFontMetrics metrics(probe);
        const int cell = metrics.ascent() + metrics.descent();
        pixels = cell > 0 ? (qint64(height) * 100 + cell / 2) / cell : height;
    }
    return int(std::clamp<qint64>(pixels, 1, FontRecord::MaxPixelSize));
}

void FontRecord::Write(ValueWriter& writer) const {
    writer.PutString(name.left(MaxNameLength));
    writer.PutInteger(height);
    writer.PutInteger(color);
    writer.PutInteger(pitch);
    writer.PutInteger(style);
}

void FontRecord::Read(ValueReader& reader) {
    QByteArray n = reader.GetString();
    // Files converted from the old format end the name with a zero byte.
    const qsizetype zero = n.indexOf('\0');
    if (zero >= 0) n.truncate(zero);
    name = n.left(MaxNameLength);
    height = reader.GetInteger();
    color = reader.GetInteger();
    pitch = reader.GetInteger();
    style = reader.GetInteger();
}

FontRecord FontRecord::Of(const QFont& font, ColorValue color) {
    FontRecord r;
    r.name = cp1252::FromUnicode(font.family()).left(MaxNameLength);
    r.height = FontHeightOf(font);
    r.color = color;
    // A font that was never asked for a pitch keeps the default, so it is written back as read.
    if (!(font.resolveMask() & QFont::FixedPitchResolved))
        r.pitch = DefaultPitch;
    else
        r.pitch = font.fixedPitch() ? FixedPitch : VariablePitch;
    r.style = (font.bold() ? Bold : 0) | (font.italic() ? Italic : 0) |
              (font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0);
    return r;
}

FontRecord FontRecord::Of(const QFont& font, ColorValue color, const FontRecord& asRead) {
    FontRecord r = Of(font, color);
    // A cell height gives the character height it was read as: where the font still has that
    // size, the height goes back as it came.
    if (asRead.height > 0 && font.pixelSize() > 0 &&
        PixelSizeForFontHeight(asRead.height, font) == font.pixelSize())
        r.height = asRead.height;
    return r;
}

void FontRecord::ApplyTo(QFont& font) const {
    if (!name.isEmpty()) font.setFamily(cp1252::ToUnicode(name));
    if (const int pixels = PixelSizeForFontHeight(height, font); pixels > 0)
        font.setPixelSize(pixels);
    if (pitch == FixedPitch || pitch == VariablePitch) {
        font.setFixedPitch(pitch == FixedPitch);
    } else {
        font.setFixedPitch(false);
        font.setResolveMask(font.resolveMask() & ~uint(QFont::FixedPitchResolved));
    }
    font.setBold((style & Bold) != 0);
    font.setItalic((style & Italic) != 0);
    font.setUnderline((style & Underline) != 0);
    font.setStrikeOut((style & StrikeOut) != 0);
}

void RecordRect::Write(ValueWriter& writer) const {
    // A diagram may grow beyond the coordinates a file holds; it is saved at their limit, as
    // it would read back.
    writer.PutInteger(ClampToCoordinate(left));
    writer.PutInteger(ClampToCoordinate(top));
    writer.PutInteger(ClampToCoordinate(width));
    writer.PutInteger(ClampToCoordinate(height));
}

void RecordRect::Read(ValueReader& reader) {
    left = LowBits(reader.GetInteger());
    top = LowBits(reader.GetInteger());
    width = LowBits(reader.GetInteger());
    height = LowBits(reader.GetInteger());
}

void DocumentRecord::Write(ValueWriter& writer) const {
    window.Write(writer);
    font.Write(writer);
    panel.Write(writer);
}

void DocumentRecord::Read(ValueReader& reader) {
    window.Read(reader);
    font.Read(reader);
    panel.Read(reader);
}

}  // namespace kp
