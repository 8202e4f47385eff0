#pragma once

#include <QString>
#include <QStringList>

namespace kp {

/// Makes texts fit what a diagram file holds.
namespace diagramtexts {

/// The text with every character code page 1252 cannot hold replaced: arrows and relations by
/// the ASCII forms the mini editor types for them (← "<-", ≤ "<=", ≠ "<>" ...), others by "?".
/// `replaced` is set when anything was replaced.
QString ForCodePage(const QString& text, bool* replaced);

/// Splits a text into pieces of at most `maxBytes` bytes in code page 1252 (a line break
/// counting as the two bytes CR LF): first at line breaks, then after an operator, a comma or
/// a blank, and only where there is none of them inside a word. Texts that fit come back whole.
QStringList Split(const QString& text, int maxBytes);

}  // namespace diagramtexts
}  // namespace kp
