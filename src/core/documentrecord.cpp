#include "core/documentrecord.h"

#include <algorithm>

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

}  // namespace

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
