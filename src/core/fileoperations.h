#pragma once

#include <QByteArray>
#include <QString>

namespace kp {

/// The file system calls that a save is made of, one call for each step, so that a test can
/// let any one of them fail or stop there as if the program had been killed. The default
/// implementation works on the disk (POSIX calls).
class FileOperations {
public:
    virtual ~FileOperations() = default;

    /// Creates the file `name`, which must not exist yet, for writing. It gets the permissions
    /// of the file `likeFile` if that exists, else the usual ones for a new file. Returns a
    /// handle, or -1.
    virtual int CreateNew(const QString& name, const QString& likeFile);
    /// Writes all of `bytes`; false if not all of them could be written.
    virtual bool Write(int handle, const QByteArray& bytes);
    /// Flushes what was written to the disk.
    virtual bool Sync(int handle);
    virtual bool Close(int handle);
    /// A second name for the file `existing` (a hard link); false where the file system has
    /// none or `newName` exists.
    virtual bool Link(const QString& existing, const QString& newName);
    /// Gives the file `from` the name `to` in one step; a file under `to` is replaced.
    virtual bool Rename(const QString& from, const QString& to);
    virtual bool Remove(const QString& name);
    /// Flushes the folder's entries (the names just given) to the disk.
    virtual bool SyncFolder(const QString& folder);
};

}  // namespace kp
