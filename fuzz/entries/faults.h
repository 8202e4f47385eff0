#pragma once

#include <QByteArray>
#include <QString>

namespace kp::fuzz {

/// Empty when `expected` and `actual` are the same bytes; else which of them `what` changed
/// and where they first differ.
inline QString DifferenceBetween(const QByteArray& expected, const QByteArray& actual,
                                 const QString& what) {
    if (expected == actual) return QString();
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return QStringLiteral("%1, %2 bytes become %3 bytes, first difference at offset %4 (%5 / %6)")
        .arg(what)
        .arg(expected.size())
        .arg(actual.size())
        .arg(at)
        .arg(QString::fromLatin1(expected.mid(at, 16).toHex(' ')),
             QString::fromLatin1(actual.mid(at, 16).toHex(' ')));
}

}  // namespace kp::fuzz
