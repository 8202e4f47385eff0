#pragma once

#include <QString>
#include <QtGlobal>

namespace kp {

/// What a file on the disk is at one moment, as far as telling a change goes: which file it
/// is (device and file number, through links) and when and to what size it was last written.
/// A file that another program rewrote, or replaced by a new one, has another stamp.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    /// The stamp of the regular file `fileName` now; one that does not exist for anything else.
    static FileStamp Of(const QString& fileName);
    bool operator==(const FileStamp&) const = default;
};

/// Whether nobody may write the file `fileName` (no write permission at all), or this process
/// may not.
bool IsReadOnlyFile(const QString& fileName);

}  // namespace kp
