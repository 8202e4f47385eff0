/*
 * Asks stat, which follows symbolic links, what a name stands for at this moment, and accepts
 * regular files only. An empty name, a folder or a missing file gives the default stamp, so two
 * such stamps compare equal, and does not count as read-only.
 */
#include "core/filestamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>

namespace kp {

FileStamp FileStamp::Of(const QString& fileName) {
    FileStamp stamp;
    struct stat st {};
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedSeconds = qint64(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = qint64(st.st_mtim.tv_nsec);
    return stamp;
}

bool IsReadOnlyFile(const QString& fileName) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(fileName);
    if (fileName.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // An administrator may write anything: the permissions say what the file is meant to be.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    // errno is looked at only after access has failed, so a number left by an earlier call is not
    // mistaken for its result.
    return ::access(native.constData(), W_OK) != 0 && errno == EACCES;
}

}  // namespace kp
