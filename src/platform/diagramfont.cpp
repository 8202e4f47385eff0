#include "platform/diagramfont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "core/codepage1252.h"
#include "core/oldfilereader.h"
#include "core/oldformatreader.h"

namespace kp {

namespace {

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

QFont NewDiagramFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

QFont NewHeaderFont() {
    return QFont(QStringLiteral("Arial"), 10);
}

FontRecord FontRecordOf(const QFont& font, ColorValue color) {
    FontRecord r;
    r.name = cp1252::FromUnicode(font.family()).left(FontRecord::MaxNameLength);
    r.height = FontHeightOf(font);
    r.color = color;
    // A font that was never asked for a pitch keeps the default, so it is written back as read.
    if (!(font.resolveMask() & QFont::FixedPitchResolved))
        r.pitch = FontRecord::DefaultPitch;
    else
        r.pitch = font.fixedPitch() ? FontRecord::FixedPitch : FontRecord::VariablePitch;
    r.style = (font.bold() ? FontRecord::Bold : 0) | (font.italic() ? FontRecord::Italic : 0) |
              (font.underline() ? FontRecord::Underline : 0) |
              (font.strikeOut() ? FontRecord::StrikeOut : 0);
    return r;
}

FontRecord FontRecordOf(const QFont& font, ColorValue color, const FontRecord& asRead) {
    FontRecord r = FontRecordOf(font, color);
    // A cell height gives the character height it was read as: where the font still has that
    // size, the height goes back as it came.
    if (asRead.height > 0 && font.pixelSize() > 0 &&
        PixelSizeForFontHeight(asRead.height, font) == font.pixelSize())
        r.height = asRead.height;
    return r;
}

void ApplyFontRecord(const FontRecord& record, QFont& font) {
    if (!record.name.isEmpty()) font.setFamily(cp1252::ToUnicode(record.name));
    if (const int pixels = PixelSizeForFontHeight(record.height, font); pixels > 0)
        font.setPixelSize(pixels);
    if (record.pitch == FontRecord::FixedPitch || record.pitch == FontRecord::VariablePitch) {
        font.setFixedPitch(record.pitch == FontRecord::FixedPitch);
    } else {
        font.setFixedPitch(false);
        font.setResolveMask(font.resolveMask() & ~uint(QFont::FixedPitchResolved));
    }
    font.setBold((record.style & FontRecord::Bold) != 0);
    font.setItalic((record.style & FontRecord::Italic) != 0);
    font.setUnderline((record.style & FontRecord::Underline) != 0);
    font.setStrikeOut((record.style & FontRecord::StrikeOut) != 0);
}

QFont OldFontOf(const OldFontRecord& record, const QFont& base) {
    QFont font = base;
    font.setBold(record.weight > 600);
    font.setItalic(record.italic);
    font.setUnderline(record.underline);
    font.setStrikeOut(record.strikeOut);
    if (!record.face.isEmpty()) font.setFamily(cp1252::ToUnicode(record.face));
    if (const int px = PixelSizeForFontHeight(record.height, font); px > 0) font.setPixelSize(px);
    return font;
}

QFont ReadOldFont(OT_OLDFREADER& reader, const QFont& base) {
    return OldFontOf(OldFormatReader::ReadFont(reader), base);
}

}  // namespace kp
