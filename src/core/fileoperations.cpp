/*
 * Carries out the single steps of a save as POSIX calls on bare file descriptors. Nearly every
 * result passes through one check, which stores errno when a call failed and leaves the stored
 * number alone on success, so LastError() tells something only right after a failure. CreateNew
 * and OpenExisting hand out a descriptor that the caller passes to the other methods and must give
 * to Close in the end.
 */
#include "core/fileoperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

namespace kp {

namespace {

// The result is a temporary, so its constData() is valid only within the full expression that
// makes the system call.
QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

}  // namespace

// Must follow the system call directly, since any call in between may change errno.
bool FileOperations::Noted(bool ok) {
    if (!ok) lastError_ = errno;
    return ok;
}

int FileOperations::CreateNew(const QString& name, const QString& likeFile) {
    int fd = -1;
    do {
        // O_EXCL makes an existing name fail with EEXIST instead of opening that file.
        fd = ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (!Noted(fd >= 0)) return -1;
    // A file that replaces another keeps its permissions, whatever the umask says.
    struct stat like {};
    // The mask drops the file type bits: 0100640 becomes 0640. Without a readable likeFile the new
    // file keeps 0666 less the umask.
    if (!likeFile.isEmpty() && ::stat(Native(likeFile).constData(), &like) == 0)
        ::fchmod(fd, like.st_mode & 07777);
    return fd;
}

int FileOperations::OpenExisting(const QString& name) {
    int fd = -1;
    do {
        // There is no O_TRUNC, so a shorter new content needs Truncate after it.
        fd = ::open(Native(name).constData(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return Noted(fd >= 0) ? fd : -1;
}

bool FileOperations::TakeOwner(int handle, const QString& likeFile) {
    struct stat like {};
    struct stat now {};
    if (!Noted(::stat(Native(likeFile).constData(), &like) == 0)) return false;
    if (!Noted(::fstat(handle, &now) == 0)) return false;
    if (now.st_uid == like.st_uid && now.st_gid == like.st_gid) return true;
    if (!Noted(::fchown(handle, like.st_uid, like.st_gid) == 0)) return false;
    // A change of owner clears the set-user and set-group bits.
    return Noted(::fchmod(handle, like.st_mode & 07777) == 0);
}

bool FileOperations::Reserve(int handle, qint64 size) {
    if (size <= 0) return true;
    const int error = ::posix_fallocate(handle, 0, off_t(size));
    // File systems that cannot reserve say so; writing will tell then.
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS) return true;
    // posix_fallocate returns its error instead of setting errno, from which Noted takes it.
    errno = error;
    return Noted(false);
}

bool FileOperations::Write(int handle, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: of 10 bytes with 4 taken, the next round offers
        // the other 6.
        const ssize_t n = ::write(handle, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno; an older number would be noted otherwise.
        if (n == 0) errno = ENOSPC;
        if (!Noted(n > 0)) return false;
        data += n;
        left -= n;
    }
    return true;
}

bool FileOperations::Truncate(int handle, qint64 size) {
    return Noted(::ftruncate(handle, off_t(size)) == 0);
}

bool FileOperations::Sync(int handle) {
    return Noted(::fsync(handle) == 0);
}

bool FileOperations::Close(int handle) {
    return Noted(::close(handle) == 0);
}

bool FileOperations::Link(const QString& existing, const QString& newName) {
    return Noted(::link(Native(existing).constData(), Native(newName).constData()) == 0);
}

bool FileOperations::Rename(const QString& from, const QString& to) {
    return Noted(::rename(Native(from).constData(), Native(to).constData()) == 0);
}

bool FileOperations::Remove(const QString& name) {
    return Noted(::unlink(Native(name).constData()) == 0);
}

bool FileOperations::SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!Noted(fd >= 0)) return false;
    // Noted before the close, which could replace the errno of a failed fsync.
    const bool synced = Noted(::fsync(fd) == 0);
    ::close(fd);
    return synced;
}

}  // namespace kp
