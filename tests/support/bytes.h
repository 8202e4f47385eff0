#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kp::test {

/// Bytes written as hex digits; blanks between them are allowed ("020A 0214").
inline QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex));
}

/// A string value as the value writer stores it: tag 6, one length byte, the bytes.
inline QByteArray Str(const QByteArray& s) {
    return QByteArray("\x06") + char(s.size()) + s;
}

/// The whole file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Writes the file anew; false when it could not be written whole.
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace kp::test
