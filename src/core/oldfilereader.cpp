/*
 * Decodes the basic values of the old files: little-endian words, bytes, 48-bit reals and texts
 * behind a length word. All of them go through Read, which seeks to a position of its own first,
 * so Skip merely moves that number and a gap beyond the end shows at the next read.
 */
#include "core/oldfilereader.h"

#include <cmath>

#include "core/codepage1252.h"

namespace kp {

namespace {
// Far deeper than any diagram a person draws, far shallower than the stack allows.
constexpr int kMaxDepth = 200;
}  // namespace

OT_OLDFREADER::OT_OLDFREADER(QIODevice* stream)
    : stream_(stream), pos_(stream ? stream->pos() : 0) {}

// Gives n bytes even after a failure, so callers may index the result unchecked. The position
// moves on by n in any case.
QByteArray OT_OLDFREADER::Read(int n) {
    QByteArray bytes;
    if (stream_ && stream_->seek(pos_)) bytes = stream_->read(n);
    pos_ += n;
    if (bytes.size() < n) {
        ErrorFlag = true;
        pastEnd_ = true;
        bytes.append(QByteArray(n - bytes.size(), '\0'));  // a short read gives zeros
    }
    return bytes;
}

void OT_OLDFREADER::Skip(qint64 n) {
    pos_ += n;
}

quint16 OT_OLDFREADER::ReadWord() {
    const QByteArray b = Read(2);
    return quint16(quint8(b[0]) | (quint8(b[1]) << 8));
}

quint8 OT_OLDFREADER::ReadByte() {
    return quint8(Read(1)[0]);
}

double DecodeReal48(const unsigned char b[6]) {
    const int e = b[0];
    if (e == 0) return 0.0;
    const quint64 f = quint64(b[1]) | (quint64(b[2]) << 8) | (quint64(b[3]) << 16) |
                      (quint64(b[4]) << 24) | (quint64(b[5] & 0x7F) << 32);
    // The bytes 130, 0, 0, 0, 0, 0x40 give f = 2^38, a fraction of 0.5, and so 1.5 * 2^1 = 3.0.
    const double v = std::ldexp(1.0 + std::ldexp(double(f), -39), e - 129);
    return (b[5] & 0x80) ? -v : v;
}

double OT_OLDFREADER::ReadReal48() {
    const QByteArray b = Read(6);
    return DecodeReal48(reinterpret_cast<const unsigned char*>(b.constData()));
}

QByteArray OT_OLDFREADER::ReadText() {
    const int n = ReadWord();
    QByteArray text = Read(std::min(n, 255));
    // A length of 300 keeps 255 bytes and passes over 45, so the next field is met at its start.
    if (n > 255) Skip(n - 255);
    return text;
}

bool OT_OLDFREADER::Enter() {
    if (depth_ >= kMaxDepth) {
        ErrorFlag = true;
        return false;
    }
    ++depth_;
    return true;
}

void ReadOldSubRecords(OT_OLDFREADER& reader, int count,
                       const std::function<bool(quint16 code, int index)>& read) {
    for (int i = 0; i < count && !reader.PastEnd(); ++i)
        if (!read(reader.ReadWord(), i)) reader.ErrorFlag = true;
}

int ReadOldHandlePosition(OT_OLDFREADER& reader) {
    reader.Skip(35);
    return reader.ReadSignedWord();
}

}  // namespace kp
