#include "core/fileoperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

namespace kp {

namespace {

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

}  // namespace

int FileOperations::CreateNew(const QString& name, const QString& likeFile) {
    int fd = -1;
    do {
        fd = ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // A file that replaces another keeps its permissions, whatever the umask says.
    struct stat like {};
    if (!likeFile.isEmpty() && ::stat(Native(likeFile).constData(), &like) == 0)
        ::fchmod(fd, like.st_mode & 07777);
    return fd;
}

bool FileOperations::Write(int handle, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(handle, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= n;
    }
    return true;
}

bool FileOperations::Sync(int handle) {
    return ::fsync(handle) == 0;
}

bool FileOperations::Close(int handle) {
    return ::close(handle) == 0;
}

bool FileOperations::Link(const QString& existing, const QString& newName) {
    return ::link(Native(existing).constData(), Native(newName).constData()) == 0;
}

bool FileOperations::Rename(const QString& from, const QString& to) {
    return ::rename(Native(from).constData(), Native(to).constData()) == 0;
}

bool FileOperations::Remove(const QString& name) {
    return ::unlink(Native(name).constData()) == 0;
}

bool FileOperations::SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace kp
