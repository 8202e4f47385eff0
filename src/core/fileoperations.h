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
    /// Opens the existing file `name` for writing from its start, without shortening it (a
    /// save in place). Returns a handle, or -1.
    virtual int OpenExisting(const QString& name);
    /// Gives the open file the owner and group of the file `likeFile` (and then its
    /// permissions again, which a change of owner may take away); true when it has them.
    virtual bool TakeOwner(int handle, const QString& likeFile);
    /// Makes sure that `size` bytes fit into the open file, so that writing them cannot run
    /// out of room half way; true where the file system cannot tell in advance.
    virtual bool Reserve(int handle, qint64 size);
    /// Writes all of `bytes`; false if not all of them could be written.
    virtual bool Write(int handle, const QByteArray& bytes);
    /// Cuts the open file to `size` bytes.
    virtual bool Truncate(int handle, qint64 size);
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
    /// The system's error number of the last call that failed (ENOSPC, EACCES, ...).
    virtual int LastError() const { return lastError_; }

protected:
    /// Notes the error of a failed call; returns `ok`.
    bool Noted(bool ok);

private:
    int lastError_ = 0;
};

}  // namespace kp
