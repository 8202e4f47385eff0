/*
 * Converts between colour values and Qt colours. A value of zero or more holds its red, green and
 * blue in its bytes; a negative one names a system colour, which is looked up in the application's
 * palette on each call, so a changed palette shows the next time a colour is resolved.
 */
#include "platform/colorvalue.h"

#include <QGuiApplication>
#include <QPalette>

namespace kp {

namespace {

QColor SystemColorFromPalette(int index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
        // Fixed, so it does not follow the palette.
        case SysColor::Desktop:
            return QColor(0, 128, 128);
        case SysColor::ActiveCaption:
            return pal.color(QPalette::Active, QPalette::Highlight);
        case SysColor::CaptionText:
            return pal.color(QPalette::Active, QPalette::HighlightedText);
        case SysColor::Window:
            return pal.color(QPalette::Base);
        case SysColor::WindowText:
            return pal.color(QPalette::Text);
        case SysColor::AppWorkspace:
            return pal.color(QPalette::Dark);
        case SysColor::Highlight:
            return pal.color(QPalette::Active, QPalette::Highlight);
        case SysColor::HighlightText:
            return pal.color(QPalette::Active, QPalette::HighlightedText);
        case SysColor::ButtonFace:
            return pal.color(QPalette::Button);
        case SysColor::ButtonShadow:
            return pal.color(QPalette::Dark);
        case SysColor::GrayText:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case SysColor::ButtonText:
            return pal.color(QPalette::ButtonText);
        case SysColor::ButtonHighlight:
            return pal.color(QPalette::Light);
        // An index without a case of its own still yields a colour, the window background.
        default:
            return pal.color(QPalette::Window);
    }
}

}  // namespace

// System colours count down from -1: -1 is index 0 and -6 is index 5.
QColor ResolveColor(ColorValue value) {
    // -(value + 1), not -value - 1: the smallest value has no positive counterpart.
    if (value < 0) return SystemColorFromPalette(-(value + 1));
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the third byte
    // are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

ColorValue ToColorValue(const QColor& color) {
    return Rgb(color.red(), color.green(), color.blue());
}

}  // namespace kp
