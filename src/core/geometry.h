#pragma once

#include <QtGlobal>
#include <cmath>

namespace kp {

/// num / den rounded to the nearest integer, halves to the even neighbour, computed exactly in
/// 64 bits so geometric products never overflow. den must not be 0.
inline int RoundHalfEven(qint64 num, qint64 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {  // floor division
        r += den;
        --q;
    }
    const qint64 twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0))) ++q;
    return int(q);
}

/// A real rounded to the nearest integer, halves to the even neighbour.
inline int RoundHalfEven(double v) {
    return int(std::nearbyint(v));
}

}  // namespace kp
