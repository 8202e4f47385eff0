#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <stdexcept>

namespace kp {

/// An error of the value reader or of file creation. Its text is what the user sees,
/// followed by a full stop.
class StreamError : public std::runtime_error {
public:
    explicit StreamError(const QString& text);
    QString Text() const { return text_; }

private:
    QString text_;
};

/// Reads the tagged values that ValueWriter writes. A value of the wrong kind or a stream that
/// ends in the middle of a value throws StreamError with the texts
/// "Ungültiger Wert der Eigenschaft" and "Stream-Read-Fehler ". The reader may read ahead;
/// when it is destroyed the device is set back to just behind the last value consumed.
class ValueReader {
public:
    explicit ValueReader(QIODevice* device, int bufferSize = 2048);
    ~ValueReader();
    ValueReader(const ValueReader&) = delete;
    ValueReader& operator=(const ValueReader&) = delete;

    QByteArray GetString();
    qint32 GetInteger();  ///< any of the three integer encodings, sign-extended
    bool GetBoolean();    ///< true only for the true tag; any other byte is false
    double GetFloat();
    void GetListBegin();
    void GetListEnd();
    bool AtListEnd();  ///< the next byte is the list-end tag (not consumed)

    /// Position of the next value in the device.
    qint64 Position() const;

    /// One encoded value within `bytes`, found without reading it: where it ends and whether
    /// it is a string (for comparing two encodings value by value).
    struct Span {
        qint64 start = 0;
        qint64 end = 0;
        char tag = 0;
        bool IsString() const;
    };
    static Span SpanAt(QByteArrayView bytes, qint64 at);

    /// Records nest (a block holds elements that hold blocks); a damaged or hostile file could
    /// nest them deep enough to exhaust the stack. Readers of nested records enter a level
    /// (see NestingLevel); beyond MaxNesting levels the value counts as invalid.
    static constexpr int MaxNesting = 1000;
    /// A lower limit for this reader (tests of deep files need not build a thousand levels).
    void SetMaxNesting(int levels) { maxNesting_ = levels; }
    void EnterNesting();
    void LeaveNesting() { --nesting_; }
    int Nesting() const { return nesting_; }

    static QString InvalidValueText();  ///< "Ungültiger Wert der Eigenschaft"
    static QString ReadErrorText();     ///< "Stream-Read-Fehler "

private:
    quint8 ReadByte();
    quint8 PeekByte();
    void ReadBytes(char* out, int n);
    bool Fill();

    QIODevice* device_;
    QByteArray buffer_;
    int pos_ = 0;
    qint64 bufferStart_ = 0;
    int bufferSize_;
    int nesting_ = 0;
    int maxNesting_ = MaxNesting;
};

/// One level of record nesting for as long as it lives.
class NestingLevel {
public:
    explicit NestingLevel(ValueReader& reader) : reader_(reader) { reader_.EnterNesting(); }
    ~NestingLevel() { reader_.LeaveNesting(); }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    ValueReader& reader_;
};

/// The text for a class name that no element class is registered under.
QString ClassNotFoundText(const QByteArray& name);  ///< "Klasse %s nicht gefunden"

}  // namespace kp
