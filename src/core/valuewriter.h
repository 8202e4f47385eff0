#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace kp {

/// Writes tagged values onto a byte stream: the one encoding of diagram files and of element
/// copies on the internal clipboard. All numbers are little-endian; strings are at most 255
/// bytes of code page 1252. The writer buffers; everything is on the device after Flush or
/// when the writer is destroyed. A failed write makes Failed() true.
class ValueWriter {
public:
    explicit ValueWriter(QIODevice* device, int bufferSize = 2048);
    ~ValueWriter();
    ValueWriter(const ValueWriter&) = delete;
    ValueWriter& operator=(const ValueWriter&) = delete;

    /// Bytes as they are stored (a longer text is cut to its first 255 bytes).
    void PutString(const QByteArray& bytes);
    void PutInteger(qint32 value);  ///< smallest of the 8-, 16- and 32-bit encodings
    void PutBoolean(bool value);
    void PutFloat(double value);  ///< as an 80-bit extended number
    void PutListBegin();
    void PutListEnd();
    /// Values encoded before (a record written earlier), copied as they are.
    void PutEncoded(QByteArrayView bytes);

    /// Writes what is buffered; false when the device refused bytes.
    bool Flush();
    bool Failed() const { return failed_; }

    /// Bytes written so far, buffered ones included.
    qint64 Position() const { return flushed_ + buffer_.size(); }

private:
    void PutBytes(const char* data, int size);

    QIODevice* device_;
    QByteArray buffer_;
    int bufferSize_;
    bool failed_ = false;
    qint64 flushed_ = 0;
};

}  // namespace kp
