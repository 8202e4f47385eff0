/*
 * Converts between code page 1252 bytes and UTF-16, passing values through unchanged except for
 * bytes 0x80..0x9F, which kHigh maps in both directions.
 */
#include "core/codepage1252.h"

namespace kp::cp1252 {

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

QString ToUnicode(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the table without
        // this cast.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

int FromUnicode(QChar c) {
    const char16_t u = c.unicode();
    // U+0080..U+009F go to the table: U+0081 is found at index 1 and gives 0x81, but U+0080 gives
    // -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

bool CanEncode(const QString& text) {
    for (QChar c : text)
        if (FromUnicode(c) < 0) return false;
    return true;
}

QByteArray FromUnicode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = FromUnicode(c);
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}

}  // namespace kp::cp1252
