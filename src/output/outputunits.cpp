/*
 * Measures the screen's logical resolution and converts font sizes into units of it, so that
 * screen, print and export agree on sizes.
 */
#include "output/outputunits.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kp {

int ScreenPpi() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen())
            return std::max(1, qRound(screen->logicalDotsPerInchY()));
    return 96;
}

int FontHeightInUnits(const QFont& font, int unitsPerInch) {
    if (font.pixelSize() > 0) return font.pixelSize();
    // A font with neither size counts as 10 points: 10 * 96 / 72 = 13.3, so 13 units at 96 per
    // inch.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    return std::max(1, int(std::floor(points * unitsPerInch / 72.0 + 0.5)));
}

QFont FontInUnits(const QFont& font, int unitsPerInch) {
    QFont f = font;
    f.setPixelSize(FontHeightInUnits(font, unitsPerInch));
    f.setKerning(false);
    return f;
}

}  // namespace kp
