#pragma once

#include <QByteArray>
#include <QIODevice>
#include <functional>

namespace kp {

class OT_STGRBASE;

/// Reads files of the program's earlier generation: fixed-size fields and 16-bit class codes.
/// It never throws: a short read, an unexpected sub-record code or a nesting deeper than a
/// diagram can sensibly be sets ErrorFlag. Reading goes on with the next record after an
/// unexpected code; once the file has ended (PastEnd) the readers built on it create no more
/// elements, so a garbled file ends quickly with the part read so far.
class OT_OLDFREADER {
public:
    explicit OT_OLDFREADER(QIODevice* stream);

    /// Old-format codes of the records.
    enum Code : quint16 {
        FileMarker = 1010,
        Statement = 1002,
        Block = 1003,
        Subroutine = 1004,
        WhileLoop = 1005,
        RepeatLoop = 1006,
        IfBranch = 1007,
        MultiWayBranch = 1008,
        CaseBranch = 1009,
        WidthHandle = 1101,
        PlainText = 1201,
        TriangleText = 1202,
        TrapeziumText = 1203,
    };

    void Skip(qint64 n);
    quint16 ReadWord();
    qint16 ReadSignedWord() { return qint16(ReadWord()); }
    quint8 ReadByte();
    double ReadReal48();
    /// A word n, then n bytes of which the first 255 are kept.
    QByteArray ReadText();

    /// Entered by every record that holds others; too deep a nesting is an error.
    bool Enter();
    void Leave() { --depth_; }

    /// A read came up short: the file has ended, and every further read gives zeros.
    bool PastEnd() const { return pastEnd_; }

    bool ErrorFlag = false;

private:
    QByteArray Read(int n);
    QIODevice* stream_;
    qint64 pos_;
    int depth_ = 0;
    bool pastEnd_ = false;
};

/// Reads `count` sub-records, each a code word and the record of that code, in any order.
/// `read` reads the record of a code allowed in that place and returns true, or returns
/// false for any other code, which sets the error flag and goes on with the next pair. Stops
/// early once the file has ended.
void ReadOldSubRecords(OT_OLDFREADER& reader, int count,
                       const std::function<bool(quint16 code, int index)>& read);

/// The record of a width handle: 35 skipped bytes, then its position.
int ReadOldHandlePosition(OT_OLDFREADER& reader);

/// The 48-bit real of the old files: exponent byte (bias 129, 0 means zero), 39-bit fraction
/// least significant byte first, sign in the top bit of the last byte.
double DecodeReal48(const unsigned char bytes[6]);

}  // namespace kp
