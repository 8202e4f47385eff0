/*
 * Encodes values as a tag byte, followed where needed by a little-endian payload, and gathers them
 * in a buffer that goes to the device in blocks. The Put methods end in PutBytes, which flushes
 * once the buffer reaches its limit; only a large block given to PutEncoded bypasses the buffer,
 * after a flush that keeps the bytes in call order. A refused write sets a flag that nothing here
 * resets, so one look at the result after the last value covers all the writes before it.
 */
#include "core/valuewriter.h"

#include <cmath>
#include <cstring>

namespace kp {

namespace {

enum Tag : char {
    kListEnd = 0x00,
    kListBegin = 0x01,
    kInt8 = 0x02,
    kInt16 = 0x03,
    kInt32 = 0x04,
    kExtended = 0x05,
    kString = 0x06,
    kFalse = 0x08,
    kTrue = 0x09,
};

/// The 10 bytes of an x87 80-bit extended number: 64-bit significand with an explicit
/// integer bit, then 15 bits of exponent (bias 16383) and the sign, little-endian.
void EncodeExtended(double value, unsigned char out[10]) {
    std::memset(out, 0, 10);
    // Zero has no leading 1 bit to normalise: frexp would give the exponent 0 and the code below a
    // stored exponent of 16382. All bytes stay zero instead, and -0.0 keeps only its sign bit.
    if (value == 0.0) {
        if (std::signbit(value)) out[9] = 0x80;
        return;
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    quint64 mantissa = 0;
    int exponent = 0;
    if (std::isinf(magnitude)) {
        exponent = 0x7FFF;
        mantissa = quint64(1) << 63;
    } else if (std::isnan(magnitude)) {
        exponent = 0x7FFF;
        mantissa = quint64(3) << 62;
    } else {
        int e2 = 0;
        const double fraction = std::frexp(magnitude, &e2);  // magnitude = fraction * 2^e2
        // fraction in [0.5, 1): the integer bit stands for 2^(e2 - 1).
        mantissa = quint64(std::ldexp(fraction, 64));
        // For 1.0, frexp gives 0.5 and e2 = 1, so the mantissa is 2^63 and the exponent 16383
        // (0x3FFF); the last three bytes become 80 FF 3F.
        exponent = e2 - 1 + 16383;
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    const int top = exponent | (negative ? 0x8000 : 0);
    out[8] = static_cast<unsigned char>(top & 0xFF);
    out[9] = static_cast<unsigned char>((top >> 8) & 0xFF);
}

}  // namespace

ValueWriter::ValueWriter(QIODevice* device, int bufferSize)
    : device_(device), bufferSize_(std::max(bufferSize, 16)) {
    buffer_.reserve(bufferSize_);
}

// The device must outlive the writer. The result of this last flush is lost, so a caller who needs
// it calls Flush first.
ValueWriter::~ValueWriter() {
    Flush();
}

void ValueWriter::PutBytes(const char* data, int size) {
    buffer_.append(data, size);
    if (buffer_.size() >= bufferSize_) Flush();
}

void ValueWriter::PutEncoded(QByteArrayView bytes) {
    if (bytes.size() < bufferSize_) {
        PutBytes(bytes.data(), int(bytes.size()));
        return;
    }
    Flush();
    if (!device_ || device_->write(bytes.data(), bytes.size()) != bytes.size()) failed_ = true;
    // Counted even when the device refused the bytes: Position tells what was handed over, not
    // what arrived.
    flushed_ += bytes.size();
}

bool ValueWriter::Flush() {
    if (buffer_.isEmpty()) return !failed_;
    if (!device_ || device_->write(buffer_) != buffer_.size()) failed_ = true;
    flushed_ += buffer_.size();
    buffer_.clear();
    return !failed_;
}

void ValueWriter::PutString(const QByteArray& bytes) {
    // The length is a single byte, so 300 bytes are stored as length 255 and the first 255 bytes.
    const int n = int(std::min<qsizetype>(bytes.size(), 255));
    const char head[2] = {kString, char(n)};
    PutBytes(head, 2);
    PutBytes(bytes.constData(), n);
}

// The short forms are signed: 200 does not fit 8 bits and becomes 03 C8 00, and 40000 does not fit
// 16 bits and becomes 04 40 9C 00 00.
void ValueWriter::PutInteger(qint32 value) {
    char bytes[5];
    if (value >= -128 && value <= 127) {
        bytes[0] = kInt8;
        bytes[1] = char(value);
        PutBytes(bytes, 2);
    } else if (value >= -32768 && value <= 32767) {
        bytes[0] = kInt16;
        bytes[1] = char(value & 0xFF);
        bytes[2] = char((value >> 8) & 0xFF);
        PutBytes(bytes, 3);
    } else {
        const auto u = quint32(value);
        bytes[0] = kInt32;
        for (int i = 0; i < 4; ++i) bytes[1 + i] = char((u >> (8 * i)) & 0xFF);
        PutBytes(bytes, 5);
    }
}

void ValueWriter::PutBoolean(bool value) {
    const char tag = value ? kTrue : kFalse;
    PutBytes(&tag, 1);
}

void ValueWriter::PutFloat(double value) {
    unsigned char bytes[11];
    bytes[0] = kExtended;
    EncodeExtended(value, bytes + 1);
    PutBytes(reinterpret_cast<const char*>(bytes), 11);
}

void ValueWriter::PutListBegin() {
    const char tag = kListBegin;
    PutBytes(&tag, 1);
}

void ValueWriter::PutListEnd() {
    const char tag = kListEnd;
    PutBytes(&tag, 1);
}

}  // namespace kp
