#pragma once

#include <QByteArray>
#include <QImage>

namespace kp {

/// Writes images as PNG files quickly: a picture of a diagram is mostly flat colour, so it
/// goes with a palette whenever it has no more than 256 colours (with their transparency),
/// else as RGB or RGBA; rows are stored unfiltered and deflated at a fast level. The image's
/// resolution is kept, so the picture keeps its physical size.
class PngWriter {
public:
    /// Rows or columns beyond this are refused: the common PNG readers do not read them.
    static constexpr int SideLimit = 1000000;

    /// The PNG file of `image`; empty for a null image or one beyond SideLimit.
    static QByteArray Encode(const QImage& image);
};

}  // namespace kp
