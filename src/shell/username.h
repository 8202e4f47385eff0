#pragma once

#include <QString>

namespace kp {

/// The longest user name the program keeps.
inline constexpr int kMaxUserNameLength = 40;

/// The user name of the run: shown in the main window's caption and printed in the footer of
/// every page; empty at first.
QString UserName();
/// Keeps the first 40 characters of `name`.
void SetUserName(const QString& name);

/// The first 40 characters of `name`; a character outside the basic plane is kept whole or
/// not at all.
QString CutToUserNameLength(const QString& name);

}  // namespace kp
