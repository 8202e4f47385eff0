#include "shell/insertmode.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/messages.h"
#include "shell/elementpictures.h"

namespace kp {

namespace {

// Whether we pushed a cursor onto the application's override stack; we only ever keep one
// entry there, so ending the mode pops exactly what we pushed.
bool gOverridden = false;

// The bent arrow: it comes down from the top, turns left and ends in its tip at (1, 14).
QPolygon ArrowShape() {
    return QPolygon({QPoint(1, 14), QPoint(7, 8), QPoint(7, 12), QPoint(11, 12), QPoint(11, 1),
                     QPoint(15, 1), QPoint(15, 16), QPoint(7, 16), QPoint(7, 20)});
}

}  // namespace

void SetInsertMode(int mode) {
    StoreInsertMode(mode);
    if (!qGuiApp) return;
    if (!IsInsertMode(mode)) {
        if (gOverridden) QGuiApplication::restoreOverrideCursor();
        gOverridden = false;
        return;
    }
    if (gOverridden)
        QGuiApplication::changeOverrideCursor(InsertCursor(mode));
    else
        QGuiApplication::setOverrideCursor(InsertCursor(mode));
    gOverridden = true;
}

QCursor InsertCursor(int mode) {
    if (!IsInsertMode(mode)) return QCursor(Qt::ArrowCursor);
    // Drawn in black and white on a transparent ground, then split into the two planes of a
    // two-colour cursor: the bitmap (black) and the mask (opaque).
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::white, 0));
        p.setBrush(Qt::black);
        p.drawPolygon(ArrowShape());
        const int kind = mode == InsertMode::Paste ? kPastePicture : KindForMode(mode);
        DrawElementPicture(p, QRect(16, 17, 16, 15), kind, true);
    }
    QImage bits(32, 32, QImage::Format_RGB32);
    QImage mask(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb px = picture.pixel(x, y);
            const bool opaque = qAlpha(px) >= 128;
            const bool dark = qGray(px) < 128;
            bits.setPixel(x, y, opaque && dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            mask.setPixel(x, y, opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 1, 14);
}

}  // namespace kp
