/*
 * Keeps one user name for the whole program, cut to length whenever it is set.
 */
#include "shell/username.h"

namespace kp {

namespace {

QString& Stored() {
    static QString name;
    return name;
}

}  // namespace

QString UserName() {
    return Stored();
}

void SetUserName(const QString& name) {
    Stored() = CutToUserNameLength(name);
}

QString CutToUserNameLength(const QString& name) {
    QString cut = name.left(kMaxUserNameLength);
    // Of 41 units whose 40th opens a surrogate pair, 39 stay.
    if (name.size() > kMaxUserNameLength && cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

}  // namespace kp
