#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace kp::cp1252 {

/// Texts of diagrams are kept and stored as bytes of the Windows code page 1252.
/// These conversions are exact in both directions for every character the code page holds.

/// Decodes bytes; the five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
/// control characters of the same number, so every byte sequence survives a round trip.
QString ToUnicode(QByteArrayView bytes);

/// The byte for a character, or -1 when the code page cannot hold it.
int FromUnicode(QChar c);

/// Whether every character of the text can be stored in code page 1252.
bool CanEncode(const QString& text);

/// Encodes a text; characters the code page cannot hold become '?'.
QByteArray FromUnicode(const QString& text);

}  // namespace kp::cp1252
