/*
 * Builds records of the old file format in memory, so that tests need no stored sample files. Each
 * OldBytes method appends to `bytes` and returns the object, so a chain of calls reads in the
 * order of the record. The free functions nest these pieces: finished entries go into a block, the
 * block into a root record, and that into a whole file.
 */
#pragma once

#include <QByteArray>

namespace kp::test {

/// Writes records of the old format.
struct OldBytes {
    QByteArray bytes;
    // Low byte first: 1003 is 0x03EB and is written as EB 03. Bits above the lowest 16 are
    // dropped.
    OldBytes& Word(int v) {
        bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return *this;
    }
    OldBytes& Byte(int v) {
        bytes.append(char(v));
        return *this;
    }
    OldBytes& Zeros(int n) {
        bytes.append(QByteArray(n, '\0'));
        return *this;
    }
    OldBytes& Text(const QByteArray& t) {
        Word(int(t.size()));
        bytes.append(t);
        return *this;
    }
    OldBytes& TextWindow(const QByteArray& t) { return Zeros(35).Text(t); }
    OldBytes& Handle(int position) { return Word(1101).Zeros(35).Word(position); }
    OldBytes& Statement(const QByteArray& t, int code = 1002) {
        return Word(code).Zeros(9).TextWindow(t).Zeros(30);
    }
    /// A block holding `inner` (already encoded elements, each with its code) of `n` entries.
    OldBytes& Block(int n, const QByteArray& inner) {
        // `n` is written as given and not compared with `inner`, so the caller must keep the two
        // in step.
        Word(1003).Zeros(5).Word(n);
        bytes.append(inner);
        return Zeros(28);
    }
    OldBytes& Real(const QByteArray& six) {
        bytes.append(six);
        return *this;
    }
};

inline QByteArray StatementRecord(const QByteArray& t, int code = 1002) {
    return OldBytes().Statement(t, code).bytes;
}

inline QByteArray WhileRecord(const QByteArray& cond, int bar, const QByteArray& bodyEntries,
                              int n) {
    OldBytes b;
    b.Word(1005).Zeros(7);
    b.Word(1201).TextWindow(cond);
    // The handle gets one less than the bar stored at the end: a bar of 30 writes 29 here and 30
    // there.
    b.Handle(bar - 1);
    b.Block(n, bodyEntries);
    b.Zeros(28).Word(bar).Zeros(6);
    return b.bytes;
}

inline QByteArray RootRecord(const QByteArray& title, const QByteArray& blockEntries, int n) {
    OldBytes b;
    b.Word(1201).TextWindow(title);
    b.Handle(30);
    b.Block(n, blockEntries);
    b.Text("unused").Zeros(12).Word(300 + 8).Word(200 + 27).Zeros(8).Word(30).Zeros(6);
    return b.bytes;
}

/// A whole old file: marker, 7 skipped bytes, the root record and the diagram font.
inline QByteArray OldFile(const QByteArray& rootRecord, const QByteArray& face = "Arial") {
    OldBytes b;
    b.Word(1010).Zeros(7);
    b.bytes.append(rootRecord);
    // The mask gives the two's complement word: -16 becomes 0xFFF0, written as F0 FF.
    b.Word(-16 & 0xFFFF).Zeros(6).Word(700).Byte(0).Byte(0).Byte(0).Zeros(5);
    b.bytes.append(face).append('\0');
    return b.bytes;
}

}  // namespace kp::test
