#pragma once

#include <QByteArray>

#include "core/colorvalue.h"

namespace kp {

class ValueReader;
class ValueWriter;

/// The diagram font as a file stores it: face name, height in the window system's convention
/// (negative: character height in pixels; positive: cell height), colour, pitch and style bits.
/// Read fills the fields one after the other, so after a reader error the fields read so far
/// hold their values and the rest keep theirs.
struct FontRecord {
    enum Pitch : qint32 { DefaultPitch = 0, VariablePitch = 1, FixedPitch = 2 };
    enum Style : qint32 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    static constexpr int MaxNameLength = 31;
    /// Pixel sizes beyond this come only from damaged files; they are cut to it.
    static constexpr int MaxPixelSize = 1000;

    QByteArray name;  ///< code page 1252; empty keeps the font's name when applied
    qint32 height = -13;
    ColorValue color = clBlack;
    qint32 pitch = DefaultPitch;
    qint32 style = 0;

    void Write(ValueWriter& writer) const;
    void Read(ValueReader& reader);

    friend bool operator==(const FontRecord&, const FontRecord&) = default;
};

/// A rectangle of the document record: the document window's bounds (left, top, outer width,
/// outer height) or the host panel's placement (left, top in the scrollable area, inner width,
/// inner height). The fields are 16 bits wide: a wider value read keeps its low 16 bits, and a
/// value beyond their range is written at its limit.
struct RecordRect {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;

    void Write(ValueWriter& writer) const;
    void Read(ValueReader& reader);

    friend bool operator==(const RecordRect&, const RecordRect&) = default;
};

/// The document record that follows the format tag, without the root record behind it.
struct DocumentRecord {
    RecordRect window;
    FontRecord font;
    RecordRect panel;

    void Write(ValueWriter& writer) const;
    void Read(ValueReader& reader);

    friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;
};

}  // namespace kp
