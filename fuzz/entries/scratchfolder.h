#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace kp::fuzz {

/// A folder of this process for the files an entry point writes, in memory where the system
/// has such a folder (saving syncs every file), removed when the process ends.
inline QString ScratchFolder() {
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/kastenplaner-fuzz-XXXXXX")
                                    : QDir::tempPath() +
                                          QStringLiteral("/kastenplaner-fuzz-XXXXXX"));
    return folder.path();
}

}  // namespace kp::fuzz
