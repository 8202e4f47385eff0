#pragma once

#include <QtGlobal>

namespace kp {

/// Format versions as the element records receive them (`WriteData`/`ReadData`).
namespace FormatVersions {
constexpr qint16 Current = 32767;  ///< a save in the current format (tag "VODO-V01")
constexpr qint16 Clipboard = -1;   ///< element copies on the internal clipboard
constexpr qint16 NoSettings = 0;   ///< the root writes and reads no settings block
}  // namespace FormatVersions

/// The format a document came from, as its caption marks it: the version of its tag, or this
/// for a document of the old format, whose records carry no version at all. (It happens to be
/// the clipboard's record version too; the two are unrelated.)
constexpr qint16 kOldFormatDocument = -1;

}  // namespace kp
