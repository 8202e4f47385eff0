/*
 * Reads values that each begin with a tag byte, through a buffer filled from the device. PeekByte
 * and ReadBytes refill it when it is used up and throw StreamError when nothing more comes; the
 * typed getters build on them, and most throw for a wrong tag too. As the buffer reads ahead, the
 * device stands at or beyond Position() until the destructor seeks back. SpanAt works apart from
 * all this, on bytes already in memory.
 */
#include "core/valuereader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/codepage1252.h"

namespace kp {

StreamError::StreamError(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text) {}

QString ValueReader::InvalidValueText() {
    return QStringLiteral("Ungültiger Wert der Eigenschaft");
}

QString ValueReader::ReadErrorText() {
    return QStringLiteral("Stream-Read-Fehler ");
}

QString ClassNotFoundText(const QByteArray& name) {
    return QStringLiteral("Klasse %1 nicht gefunden").arg(cp1252::ToUnicode(name));
}

namespace {

// Decodes an 80-bit extended real, least significant byte first, whose mantissa holds its leading
// 1 explicitly. For 1.0 the mantissa is 2^63 and the exponent 16383, which gives 2^63 * 2^-63.
// Mantissas of more than 53 bits are rounded to fit a double.
double DecodeExtended(const unsigned char in[10]) {
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | in[i];
    const int top = in[8] | (in[9] << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & 0x7FFF;
    double value = 0.0;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit leading bit; infinity has no other bit set.
        value = (mantissa << 1) == 0 ? INFINITY : NAN;
    } else if (mantissa != 0) {
        // value = mantissa * 2^(exponent - 16383 - 63)
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}

}  // namespace

// The lower limit matters because Fill takes an empty read for the end of the data, which a size
// of 0 would always give.
ValueReader::ValueReader(QIODevice* device, int bufferSize)
    : device_(device), bufferSize_(std::max(bufferSize, 16)) {
    bufferStart_ = device_ ? device_->pos() : 0;
}

// The device must outlive the reader. One that is sequential or closed does not get the bytes
// back.
ValueReader::~ValueReader() {
    // Give back what was read ahead.
    if (device_ && device_->isOpen() && !device_->isSequential()) device_->seek(Position());
}

qint64 ValueReader::Position() const {
    return bufferStart_ + pos_;
}

bool ValueReader::Span::IsString() const {
    return tag == 0x06;
}

// Measures the value at `at` without decoding it. Tags not listed take one byte, and a value that
// is cut off ends with the bytes.
ValueReader::Span ValueReader::SpanAt(QByteArrayView bytes, qint64 at) {
    if (at >= bytes.size()) return Span{at, at, 0};
    const char tag = bytes.at(at);
    qint64 size = 1;
    switch (tag) {
        case 0x02:
            size = 2;
            break;
        case 0x03:
            size = 3;
            break;
        case 0x04:
            size = 5;
            break;
        case 0x05:
            size = 11;
            break;
        case 0x06:
            // A length byte of 3 makes 5 bytes: tag, length and text. The cast keeps lengths above
            // 127 from turning negative.
            size = at + 1 < bytes.size() ? 2 + quint8(bytes.at(at + 1)) : 2;
            break;
        default:
            break;
    }
    return Span{at, std::min<qint64>(at + size, bytes.size()), tag};
}

void ValueReader::EnterNesting() {
    // Tested before counting, so a throw leaves the depth as it was.
    if (nesting_ >= maxNesting_) throw StreamError(InvalidValueText());
    ++nesting_;
}

bool ValueReader::Fill() {
    if (!device_) return false;
    // The start moves on by the bytes dropped, so Position() stays the same: 100 + 7 becomes 107 +
    // 0.
    bufferStart_ += pos_;
    buffer_.remove(0, pos_);
    pos_ = 0;
    const QByteArray more = device_->read(bufferSize_);
    if (more.isEmpty()) return false;
    buffer_.append(more);
    return true;
}

quint8 ValueReader::PeekByte() {
    if (pos_ >= buffer_.size() && !Fill()) throw StreamError(ReadErrorText());
    return static_cast<quint8>(buffer_[pos_]);
}

quint8 ValueReader::ReadByte() {
    const quint8 b = PeekByte();
    ++pos_;
    return b;
}

void ValueReader::ReadBytes(char* out, int n) {
    // As byte after byte, a piece of the buffer at a time.
    while (n > 0) {
        if (pos_ >= buffer_.size() && !Fill()) throw StreamError(ReadErrorText());
        // With 4 bytes left and 10 wanted, this takes 4, and the next round refills for the other
        // 6.
        const int piece = std::min(n, int(buffer_.size()) - pos_);
        std::memcpy(out, buffer_.constData() + pos_, size_t(piece));
        pos_ += piece;
        out += piece;
        n -= piece;
    }
}

QByteArray ValueReader::GetString() {
    if (ReadByte() != 0x06) throw StreamError(InvalidValueText());
    const int n = ReadByte();
    QByteArray s(n, Qt::Uninitialized);
    ReadBytes(s.data(), n);
    return s;
}

qint32 ValueReader::GetInteger() {
    // The tag gives the width. Each width is sign-extended: the single byte 0xFF reads as -1.
    switch (ReadByte()) {
        case 0x02:
            return qint8(ReadByte());
        case 0x03: {
            const quint8 lo = ReadByte();
            const quint8 hi = ReadByte();
            return qint16(quint16(lo | (hi << 8)));
        }
        case 0x04: {
            quint32 v = 0;
            for (int i = 0; i < 4; ++i) v |= quint32(ReadByte()) << (8 * i);
            return qint32(v);
        }
        default:
            throw StreamError(InvalidValueText());
    }
}

bool ValueReader::GetBoolean() {
    // Any other tag is used up as well and gives false instead of an error.
    return ReadByte() == 0x09;
}

double ValueReader::GetFloat() {
    if (ReadByte() != 0x05) throw StreamError(InvalidValueText());
    unsigned char bytes[10];
    ReadBytes(reinterpret_cast<char*>(bytes), 10);
    return DecodeExtended(bytes);
}

void ValueReader::GetListBegin() {
    if (ReadByte() != 0x01) throw StreamError(InvalidValueText());
}

void ValueReader::GetListEnd() {
    if (ReadByte() != 0x00) throw StreamError(InvalidValueText());
}

bool ValueReader::AtListEnd() {
    // Only looks at the byte, so GetListEnd must still read the mark.
    return PeekByte() == 0x00;
}

}  // namespace kp
