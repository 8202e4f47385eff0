/*
 * Builds a PNG file in memory from an image. A first pass over the pixels collects distinct
 * colours until a 257th turns up; that decides between palette indices and full colour samples. A
 * second pass writes the rows, which are then compressed and wrapped in chunks, each with its
 * length and checksum. The chunks' order is fixed by the format: header first, resolution and
 * palette before the image data, end mark last.
 */
#include "output/pngwriter.h"

#include <QHash>
#include <QtEndian>
#include <array>

namespace kp {

namespace {

// Runs the reflected CRC-32 over the bytes, eight bits at a time through a table built on the
// first call. The result is not yet inverted; Chunk does that last step.
quint32 Crc(const char* data, qsizetype size, quint32 crc = 0xFFFFFFFFu) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (qsizetype i = 0; i < size; ++i) crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

void PutU32(QByteArray& out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length, hence the start position noted after the length is written.
void Chunk(QByteArray& out, const char type[4], const QByteArray& data) {
    PutU32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    PutU32(out, Crc(out.constData() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

/// The zlib stream of `raw`, as the image data chunk holds it.
QByteArray Deflate(const QByteArray& raw) {
    // qCompress puts the length in front of the zlib stream.
    return qCompress(raw, 1).mid(4);
}

}  // namespace

QByteArray PngWriter::Encode(const QImage& source) {
    if (source.isNull() || source.width() > SideLimit || source.height() > SideLimit) return {};
    const bool alpha = source.hasAlphaChannel();
    // A premultiplied picture (what a painter draws into) is read as it is, without a copy;
    // its colours are divided out as they are written.
    const bool premultiplied = source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage image = premultiplied ? source
                                       : source.convertToFormat(alpha ? QImage::Format_ARGB32
                                                                      : QImage::Format_RGB32);
    auto plain = [premultiplied](quint32 px) { return premultiplied ? qUnpremultiply(px) : px; };
    const int w = image.width(), h = image.height();

    // The colours, as long as a palette holds them.
    QHash<quint32, quint8> index;
    // Holds pixels as they are stored in the image, premultiplied ones included, at the position
    // that index gives for them.
    QList<quint32> palette;
    bool paletted = true;
    for (int y = 0; y < h && paletted; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // The inverse of the first pixel differs from it in every colour bit, so the first pixel
        // is not mistaken for a repeat. Runs of one colour then skip the hash lookup.
        quint32 last = ~row[0];
        for (int x = 0; x < w; ++x) {
            // The top byte of an image without alpha carries no meaning; setting it keeps equal
            // colours from counting as different.
            const quint32 px = alpha ? row[x] : (row[x] | 0xFF000000u);
            if (px == last) continue;
            last = px;
            if (index.contains(px)) continue;
            // Reached by a colour not yet in the palette, so exactly 256 colours still fit and the
            // next one ends the attempt.
            if (palette.size() == 256) {
                paletted = false;
                break;
            }
            index.insert(px, quint8(palette.size()));
            palette.append(px);
        }
    }

    const int channels = paletted ? 1 : (alpha ? 4 : 3);
    QByteArray raw;
    // Each row has one extra byte for its filter type: 100 by 50 pixels with a palette take 50 *
    // (100 + 1) = 5050 bytes.
    raw.resize(qsizetype(h) * (qsizetype(w) * channels + 1));
    char* out = raw.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        *out++ = 0;  // no filter
        if (paletted) {
            quint32 last = ~row[0];
            quint8 at = 0;
            for (int x = 0; x < w; ++x) {
                // Must form the pixel exactly as the first pass did, or the lookup would miss and
                // yield index 0.
                const quint32 px = alpha ? row[x] : (row[x] | 0xFF000000u);
                if (px != last) {
                    last = px;
                    at = index.value(px);
                }
                *out++ = char(at);
            }
        } else {
            for (int x = 0; x < w; ++x) {
                const QRgb px = alpha ? plain(row[x]) : row[x];
                *out++ = char(qRed(px));
                *out++ = char(qGreen(px));
                *out++ = char(qBlue(px));
                if (alpha) *out++ = char(qAlpha(px));
            }
        }
    }

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    PutU32(header, quint32(w));
    PutU32(header, quint32(h));
    header.append(char(8));                                  // bits per sample
    header.append(char(paletted ? 3 : (alpha ? 6 : 2)));     // colour type
    header.append(char(0)).append(char(0)).append(char(0));  // deflate, filters, no interlace
    Chunk(png, "IHDR", header);
    // Left out when the image has no resolution, so readers are not given a size of zero.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        PutU32(phys, quint32(image.dotsPerMeterX()));
        PutU32(phys, quint32(image.dotsPerMeterY()));
        phys.append(char(1));  // per metre
        Chunk(png, "pHYs", phys);
    }
    if (paletted) {
        QByteArray colours, transparency;
        bool anyTransparent = false;
        for (quint32 c : palette) {
            const QRgb px = plain(c);
            colours.append(char(qRed(px))).append(char(qGreen(px))).append(char(qBlue(px)));
            transparency.append(char(qAlpha(px)));
            anyTransparent = anyTransparent || qAlpha(px) != 255;
        }
        // The transparency follows the palette, whose entries it matches one by one, and is left
        // out when all colours are opaque.
        Chunk(png, "PLTE", colours);
        if (anyTransparent) Chunk(png, "tRNS", transparency);
    }
    Chunk(png, "IDAT", Deflate(raw));
    Chunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace kp
