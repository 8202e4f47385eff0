/*
 * Checks the tagged binary encoding that ValueWriter produces and ValueReader takes apart, both
 * against byte sequences written out by hand and by round trips. Written gathers the bytes a
 * lambda puts through a writer, and ReadError runs a lambda on given bytes and turns a thrown
 * StreamError into its text, so a test can compare bytes and errors as plain values. The table
 * functions ending in _data feed the tests of the same name, one run per row. The later tests put
 * a reader or writer directly on a QBuffer, because they look at buffering, the device position,
 * refused writes and nesting.
 */
#include <QBuffer>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

#include "core/valuereader.h"
#include "core/valuewriter.h"
#include "support/bytes.h"

using namespace kp;
using kp::test::Hex;

namespace {

// Returns the bytes that `write` puts through a fresh writer; PutInteger(20), for instance, gives
// 02 14.
QByteArray Written(const std::function<void(ValueWriter&)>& write) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer buffers and no Flush is called here, so it has to be destroyed at the end of
        // this inner scope before the buffer's data is taken. Without the braces the returned
        // bytes could be incomplete.
        ValueWriter writer(&buffer);
        write(writer);
    }
    return buffer.data();
}

/// Runs `read` on the bytes and returns the error text, or an empty text when none was thrown.
QString ReadError(const QByteArray& bytes, const std::function<void(ValueReader&)>& read) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ValueReader reader(&buffer);
    try {
        read(reader);
    } catch (const StreamError& e) {
        // Only StreamError is turned into text; an exception of another type leaves the helper and
        // ends the test. Variables the lambda had set before the throw keep their new values.
        return e.Text();
    }
    return QString();
}

// Both texts are compared exactly, so the blank at the end of kReadError counts. The full stop
// seen in message boxes is not part of either text.
const QString kInvalid = QStringLiteral("Ungültiger Wert der Eigenschaft");
const QString kReadError = QStringLiteral("Stream-Read-Fehler ");

}  // namespace

// Qt Test runs the private slots in the order of their declaration. A slot with a partner ending
// in _data runs once per row of that table, so the two names have to match.
class TestValueCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integers_data();
    void integers();
    void integerOfAnyWidth_data();
    void integerOfAnyWidth();
    void floats_data();
    void floats();
    void floatKnownBytes_data();
    void floatKnownBytes();
    void strings_data();
    void strings();
    void booleansAreLenient_data();
    void booleansAreLenient();
    void listMarkers();
    void wrongTags_data();
    void wrongTags();
    void truncatedValues_data();
    void truncatedValues();
    void errorTexts();
    void readerGivesBackWhatItReadAhead_data();
    void readerGivesBackWhatItReadAhead();
    void writerBuffersAcrossItsBufferSize();
    void writerReportsRefusedBytes();
    void nestingIsBounded();
};

// The tag gives the width: 02 for one byte, 03 for two, 04 for four, the number following in two's
// complement with the low byte first. The rows lie on both sides of each change of width, since
// the writer has to pick the shortest form: 127 is 02 7F, but 128 needs 03 80 00.
void TestValueCodec::integers_data() {
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("20") << 20 << Hex("0214");
    QTest::newRow("0") << 0 << Hex("0200");
    QTest::newRow("127") << 127 << Hex("027F");
    QTest::newRow("128") << 128 << Hex("038000");
    QTest::newRow("-1") << -1 << Hex("02FF");
    QTest::newRow("-13") << -13 << Hex("02F3");
    QTest::newRow("-128") << -128 << Hex("0280");
    // -129 is 0xFF7F in 16 bits, hence 7F FF with the low byte first.
    QTest::newRow("-129") << -129 << Hex("037FFF");
    QTest::newRow("427") << 427 << Hex("03AB01");
    QTest::newRow("32767") << 32767 << Hex("03FF7F");
    QTest::newRow("-32768") << -32768 << Hex("030080");
    QTest::newRow("32768") << 32768 << Hex("0400800000");
    QTest::newRow("-32769") << -32769 << Hex("04FF7FFFFF");
    // The value is positive, so its fourth byte is 00; four bytes FF would read back as -1.
    QTest::newRow("white") << 0x00FFFFFF << Hex("04FFFFFF00");
    QTest::newRow("aqua") << 0x00FFFF00 << Hex("0400FFFF00");
    QTest::newRow("int32 max") << std::numeric_limits<qint32>::max() << Hex("04FFFFFF7F");
    QTest::newRow("int32 min") << std::numeric_limits<qint32>::min() << Hex("0400000080");
}

void TestValueCodec::integers() {
    QFETCH(qint32, value);
    QFETCH(QByteArray, bytes);
    // Both sides are turned into spaced hex text so that a failing row shows readable bytes.
    QCOMPARE(Written([&](ValueWriter& w) { w.PutInteger(value); }).toHex(' '), bytes.toHex(' '));
    qint32 read = 0;
    QCOMPARE(ReadError(bytes, [&](ValueReader& r) { read = r.GetInteger(); }), QString());
    QCOMPARE(read, value);
}

// The numbers here take more bytes than the writer would spend, so they are read but not compared
// with written bytes. The third column is what the low 16 bits mean as a signed number.
void TestValueCodec::integerOfAnyWidth_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint16>("field16");
    QTest::newRow("20 in 16 bits") << Hex("031400") << 20 << qint16(20);
    QTest::newRow("20 in 32 bits") << Hex("0414000000") << 20 << qint16(20);
    QTest::newRow("-1 in 32 bits") << Hex("04FFFFFFFF") << -1 << qint16(-1);
    QTest::newRow("-128 in 16 bits") << Hex("0380FF") << -128 << qint16(-128);
    QTest::newRow("wide value, low bits 20") << Hex("0414000100") << 0x10014 << qint16(20);
    // 0x1FFFE is 131070; its low 16 bits are 0xFFFE, which is -2 in a signed 16-bit field.
    QTest::newRow("wide value, low bits negative") << Hex("04FEFF0100") << 0x1FFFE << qint16(-2);
}

// Files of other writers may spend more bytes than needed; a narrow field keeps the low bits.
void TestValueCodec::integerOfAnyWidth() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, value);
    QFETCH(qint16, field16);
    qint32 read = 0;
    QCOMPARE(ReadError(bytes, [&](ValueReader& r) { read = r.GetInteger(); }), QString());
    QCOMPARE(read, value);
    // The reader returns the full 32-bit value; the narrowing happens in this cast, as it would
    // when the value is assigned to a 16-bit field.
    QCOMPARE(qint16(read), field16);
}

// 1/3 and 0.1 have no finite binary form and fill the whole mantissa. The smallest denormal lies
// below the exponent range of normal doubles, and the infinities need the reserved exponent, so
// these rows take other paths than plain numbers.
void TestValueCodec::floats_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("0") << 0.0;
    QTest::newRow("1") << 1.0;
    QTest::newRow("-2.5") << -2.5;
    QTest::newRow("1/3") << 1.0 / 3.0;
    QTest::newRow("0.1") << 0.1;
    QTest::newRow("pi") << 3.14159265358979323846;
    QTest::newRow("tiny") << 1e-300;
    QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("huge") << std::numeric_limits<double>::max();
    QTest::newRow("-huge") << -std::numeric_limits<double>::max();
    QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
}

void TestValueCodec::floats() {
    QFETCH(double, value);
    const QByteArray bytes = Written([&](ValueWriter& w) { w.PutFloat(value); });
    // One tag byte and ten bytes of extended precision, whatever the value.
    QCOMPARE(bytes.size(), 11);
    QCOMPARE(bytes.at(0), char(0x05));
    double read = 0;
    QCOMPARE(ReadError(bytes, [&](ValueReader& r) { read = r.GetFloat(); }), QString());
    QCOMPARE(read, value);  // every double fits the extended format exactly
    // 0.0 and -0.0 compare as equal, so the sign needs a check of its own.
    QCOMPARE(std::signbit(read), std::signbit(value));
}

// After tag 05 come eight mantissa bytes, low byte first, whose top bit is the explicit leading
// one, then 16 bits with the sign and an exponent biased by 16383. For 0.75 = 1.5 * 2^-1 the
// mantissa ends in C0 and the exponent is 16382 = 0x3FFE, stored as FE 3F. For -2 the exponent
// 0x4000 and the sign bit give 0xC000, stored as 00 C0.
void TestValueCodec::floatKnownBytes_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0.5") << 0.5 << Hex("050000000000000080FE3F");
    QTest::newRow("1") << 1.0 << Hex("050000000000000080FF3F");
    QTest::newRow("-2") << -2.0 << Hex("05000000000000008000C0");
    QTest::newRow("0.75") << 0.75 << Hex("0500000000000000C0FE3F");
    QTest::newRow("0") << 0.0 << Hex("0500000000000000000000");
    // Differs from 0 in the sign bit alone, the 80 in the last byte.
    QTest::newRow("-0") << -0.0 << Hex("0500000000000000000080");
}

void TestValueCodec::floatKnownBytes() {
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Written([&](ValueWriter& w) { w.PutFloat(value); }).toHex(' '), bytes.toHex(' '));
}

// Tag 06, one length byte, then the characters as they are. A length of one byte cannot exceed
// 255, which is why the last two rows stand at that limit and beyond it.
void TestValueCodec::strings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray() << Hex("0600");
    QTest::newRow("GRPEND") << QByteArray("GRPEND") << Hex("060647525045 4E44");
    // F6 and 80 pass through unchanged, with no conversion to another encoding. The text has nine
    // bytes, so the length byte is 09.
    QTest::newRow("code page 1252 bytes")
        << QByteArray("L\xF6schen \x80") << Hex("06094CF6736368656E2080");
    QTest::newRow("line break kept") << QByteArray("a\r\nb") << Hex("0604610D0A62");
    const QByteArray exact(255, 'x');
    QTest::newRow("255 bytes") << exact << (Hex("06FF") + exact);
    QTest::newRow("300 bytes cut to 255")
        << QByteArray(300, 'y') << (Hex("06FF") + QByteArray(255, 'y'));
}

void TestValueCodec::strings() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Written([&](ValueWriter& w) { w.PutString(text); }).toHex(' '), bytes.toHex(' '));
    // The preset text differs from every row, so the empty row cannot pass unless GetString really
    // delivered an empty text.
    QByteArray read("not read");
    QCOMPARE(ReadError(bytes, [&](ValueReader& r) { read = r.GetString(); }), QString());
    // left(255) returns shorter texts whole, so one comparison serves the cut row and the others.
    QCOMPARE(read, text.left(255));
}

// Of the bytes listed, 09 alone means true; the others give false without an error. The remaining
// getters refuse a foreign tag instead, see wrongTags.
void TestValueCodec::booleansAreLenient_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("value");
    QTest::newRow("true") << Hex("09") << true;
    QTest::newRow("false") << Hex("08") << false;
    QTest::newRow("integer tag") << Hex("02") << false;
    QTest::newRow("string tag") << Hex("06") << false;
    QTest::newRow("0x07") << Hex("07") << false;
    QTest::newRow("0xFF") << Hex("FF") << false;
}

void TestValueCodec::booleansAreLenient() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, value);
    // Starts as the opposite of the expected value, so a read that assigns nothing fails the test.
    bool read = !value;
    qint32 next = 0;
    // The boolean takes exactly one byte: the value behind it is read from the next byte.
    QCOMPARE(ReadError(bytes + Hex("022A"),
                       [&](ValueReader& r) {
                           read = r.GetBoolean();
                           // The appended bytes 02 2A are the integer 42. A boolean read that took
                           // no byte or two would make this read fail or give another number.
                           next = r.GetInteger();
                       }),
             QString());
    QCOMPARE(read, value);
    QCOMPARE(next, 42);
    QCOMPARE(Written([&](ValueWriter& w) {
                 w.PutBoolean(true);
                 w.PutBoolean(false);
             }),
             Hex("0908"));
}

// A list carries no count: 01 opens it, 00 closes it, and the values stand in between. A reader
// therefore loops until AtListEnd and then takes the end marker with GetListEnd.
void TestValueCodec::listMarkers() {
    QCOMPARE(Written([](ValueWriter& w) {
                 w.PutListBegin();
                 w.PutString("a");
                 w.PutListEnd();
             }),
             Hex("01060161 00"));
    QStringList seen;
    QCOMPARE(ReadError(Hex("0106016100"),
                       [&](ValueReader& r) {
                           r.GetListBegin();
                           while (!r.AtListEnd()) seen << QString::fromLatin1(r.GetString());
                           r.GetListEnd();
                       }),
             QString());
    QCOMPARE(seen, QStringList{QStringLiteral("a")});
    // Looking does not consume: the list end can still be required afterwards.
    QCOMPARE(ReadError(Hex("00"),
                       [](ValueReader& r) {
                           // A failing check inside a lambda returns from the lambda alone; Qt
                           // Test still records the failure.
                           QVERIFY(r.AtListEnd());
                           QVERIFY(r.AtListEnd());
                           r.GetListEnd();
                           // Two looks and one read have moved the position by a single byte.
                           QCOMPARE(r.Position(), 1);
                       }),
             QString());
}

// Each row pairs a marker or value with a getter meant for another kind. The getter travels
// through the table as a std::function, and QFETCH has to name the same type as addColumn, hence
// the same alias in both functions.
void TestValueCodec::wrongTags_data() {
    using Read = std::function<void(ValueReader&)>;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Read>("read");
    const Read getString = [](ValueReader& r) { r.GetString(); };
    const Read getInteger = [](ValueReader& r) { r.GetInteger(); };
    const Read getFloat = [](ValueReader& r) { r.GetFloat(); };
    const Read getListBegin = [](ValueReader& r) { r.GetListBegin(); };
    const Read getListEnd = [](ValueReader& r) { r.GetListEnd(); };
    QTest::newRow("string from integer") << Hex("0214") << getString;
    QTest::newRow("string from true") << Hex("09") << getString;
    QTest::newRow("string from list end") << Hex("00") << getString;
    QTest::newRow("integer from string") << Hex("0600") << getInteger;
    QTest::newRow("integer from float") << Hex("050000000000000080FE3F") << getInteger;
    QTest::newRow("integer from true") << Hex("09") << getInteger;
    QTest::newRow("integer from list begin") << Hex("01") << getInteger;
    // Four bytes follow the unknown tag, so the expected error can come from the tag and not from
    // missing data.
    QTest::newRow("integer from 0x07") << Hex("0700000000") << getInteger;
    QTest::newRow("float from integer") << Hex("0214") << getFloat;
    QTest::newRow("float from string") << Hex("0600") << getFloat;
    QTest::newRow("list begin from list end") << Hex("00") << getListBegin;
    QTest::newRow("list begin from string") << Hex("0600") << getListBegin;
    QTest::newRow("list end from list begin") << Hex("01") << getListEnd;
    QTest::newRow("list end from integer") << Hex("0200") << getListEnd;
}

void TestValueCodec::wrongTags() {
    using Read = std::function<void(ValueReader&)>;
    QFETCH(QByteArray, bytes);
    QFETCH(Read, read);
    // The exact text matters: a wrong tag has to be told apart from input that ends too soon,
    // which gives kReadError.
    QCOMPARE(ReadError(bytes, read), kInvalid);
}

// The rows hold whole values; the test makes the cut versions itself.
void TestValueCodec::truncatedValues_data() {
    using Read = std::function<void(ValueReader&)>;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Read>("read");
    QTest::newRow("string") << Hex("06054142434445") << Read([](ValueReader& r) { r.GetString(); });
    QTest::newRow("int8") << Hex("027F") << Read([](ValueReader& r) { r.GetInteger(); });
    QTest::newRow("int16") << Hex("03AB01") << Read([](ValueReader& r) { r.GetInteger(); });
    QTest::newRow("int32") << Hex("04FFFFFF00") << Read([](ValueReader& r) { r.GetInteger(); });
    QTest::newRow("float") << Hex("050000000000000080FE3F")
                           << Read([](ValueReader& r) { r.GetFloat(); });
    QTest::newRow("boolean") << Hex("09") << Read([](ValueReader& r) { r.GetBoolean(); });
    QTest::newRow("list begin") << Hex("01") << Read([](ValueReader& r) { r.GetListBegin(); });
    QTest::newRow("list end") << Hex("00") << Read([](ValueReader& r) { r.GetListEnd(); });
    // Even a look needs a byte to look at, so on empty input AtListEnd raises the read error
    // instead of answering true or false.
    QTest::newRow("at list end") << Hex("00") << Read([](ValueReader& r) { r.AtListEnd(); });
}

// A value cut anywhere, even before its tag, is a read error, never a wrong value.
void TestValueCodec::truncatedValues() {
    using Read = std::function<void(ValueReader&)>;
    QFETCH(QByteArray, bytes);
    QFETCH(Read, read);
    // The uncut bytes have to be read without error first; otherwise the errors below could have
    // another cause than the cut.
    QCOMPARE(ReadError(bytes, read), QString());
    // For 03 AB 01 this tries zero, one and two bytes: no tag, a tag alone, and half a number.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        QCOMPARE(ReadError(bytes.left(n), read), kReadError);
}

void TestValueCodec::errorTexts() {
    QCOMPARE(ValueReader::InvalidValueText(), kInvalid);
    QCOMPARE(ValueReader::ReadErrorText(), kReadError);
    QCOMPARE(ClassNotFoundText("OT_STGRXYZ"), QStringLiteral("Klasse OT_STGRXYZ nicht gefunden"));
    // The class name comes as single bytes from a file: FC and DF have to appear as ü and ß in the
    // message.
    QCOMPARE(ClassNotFoundText("Gr\xFC\xDF"), QStringLiteral("Klasse Grüß nicht gefunden"));
    const StreamError e(kReadError);
    QCOMPARE(e.Text(), kReadError);
}

void TestValueCodec::readerGivesBackWhatItReadAhead_data() {
    QTest::addColumn<int>("bufferSize");
    // All the test data is 997 bytes long, so 2048 can hold it in one piece, while 16 forces
    // refills and texts longer than the buffer.
    QTest::newRow("default buffer") << 2048;
    QTest::newRow("small buffer") << 16;
}

// Whoever reads after the reader (the old-format reader, the tag check before the document)
// must find the device just behind the last value taken.
void TestValueCodec::readerGivesBackWhatItReadAhead() {
    QFETCH(int, bufferSize);
    // Texts of bytes that differ, so that a piece read from the wrong place of the buffer shows.
    const auto text = [](int n) {
        QByteArray t(n, Qt::Uninitialized);
        // The start letter depends on the length: text(3) is "def", text(4) is "efgh".
        for (int k = 0; k < n; ++k) t[k] = char('a' + (n + k) % 26);
        return t;
    };
    QByteArray bytes;
    for (int i = 0; i < 40; ++i)
        bytes += Written([&](ValueWriter& w) {
            w.PutString(text(i));
            w.PutInteger(i * 1000);
        });
    bytes += "tail";
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(0);
    qint64 expected = 0;
    {
        ValueReader reader(&buffer, bufferSize);
        // Stops after 25 of the 40 pairs, so that bytes read ahead but not taken are left over.
        for (int i = 0; i < 25; ++i) {
            QCOMPARE(reader.GetString(), text(i));
            QCOMPARE(reader.GetInteger(), i * 1000);
        }
        // This is 424 here: 300 letters and 50 bytes of tags and lengths for the texts, 2 bytes
        // for the integer 0 and 3 for each of the 24 others.
        expected = reader.Position();
        QVERIFY(expected < bytes.size() - 100);
    }
    // Checked after the scope, because the device is put back at the latest when the reader is
    // destroyed.
    QCOMPARE(buffer.pos(), expected);
    {
        // A second reader goes on where the first stopped.
        ValueReader reader(&buffer, bufferSize);
        QCOMPARE(reader.GetString(), text(25));
    }
    buffer.seek(bytes.size() - 4);
    QCOMPARE(buffer.readAll(), QByteArray("tail"));
    // A reader that starts in the middle counts from there.
    buffer.seek(2);
    {
        ValueReader reader(&buffer, bufferSize);
        // The first text is empty and takes the two bytes 06 00, so offset 2 is where the integer
        // 0 begins; its two bytes end at 4.
        QCOMPARE(reader.Position(), 2);
        QCOMPARE(reader.GetInteger(), 0);
        QCOMPARE(reader.Position(), 4);
    }
    QCOMPARE(buffer.pos(), 4);
}

void TestValueCodec::writerBuffersAcrossItsBufferSize() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ValueWriter writer(&buffer, 16);
        // The lengths run from 0 to 255 and then from 0 to 43, so values end at varying places in
        // the 16-byte buffer and many are longer than it.
        for (int i = 0; i < 300; ++i) writer.PutString(QByteArray(i % 256, char('a' + i % 26)));
        QVERIFY(writer.Flush());
        QVERIFY(!writer.Failed());
        // No Flush follows this value, so it arrives only if the writer passes on its remainder
        // when it is destroyed.
        writer.PutInteger(7);
    }
    QBuffer in;
    in.setData(buffer.data());
    in.open(QIODevice::ReadOnly);
    ValueReader reader(&in, 16);
    for (int i = 0; i < 300; ++i)
        QCOMPARE(reader.GetString(), QByteArray(i % 256, char('a' + i % 26)));
    QCOMPARE(reader.GetInteger(), 7);
    // The reader ends exactly at the last byte: nothing was written twice or in excess.
    QCOMPARE(reader.Position(), buffer.data().size());
}

// A buffer opened for reading refuses writes. The Put calls report nothing themselves, so a caller
// learns of the failure from Flush or Failed.
void TestValueCodec::writerReportsRefusedBytes() {
    QBuffer readOnly;
    readOnly.setData(QByteArray());
    readOnly.open(QIODevice::ReadOnly);
    ValueWriter writer(&readOnly);
    writer.PutString("Anweisung");
    QVERIFY(!writer.Failed());  // still in the buffer
    QVERIFY(!writer.Flush());
    QVERIFY(writer.Failed());
    writer.PutInteger(1);
    QVERIFY(!writer.Flush());  // a failure is never forgotten
}

void TestValueCodec::nestingIsBounded() {
    QBuffer buffer;
    buffer.setData(QByteArray());
    buffer.open(QIODevice::ReadOnly);
    ValueReader reader(&buffer);
    // Each call holds one NestingLevel on its stack frame, so descend(3) has three alive at the
    // deepest point. The lambda calls itself through the captured variable, which needs a declared
    // type, not auto.
    std::function<int(int)> descend = [&](int depth) -> int {
        const NestingLevel level(reader);
        return depth == 1 ? reader.Nesting() : descend(depth - 1);
    };
    QCOMPARE(descend(ValueReader::MaxNesting), ValueReader::MaxNesting);
    QCOMPARE(reader.Nesting(), 0);
    try {
        // The level beyond the limit throws while it is being constructed, and C++ runs no
        // destructor for such an object. The count of 0 below therefore also shows that the
        // refused level is not left counted.
        descend(ValueReader::MaxNesting + 1);
        QFAIL("nesting beyond the limit was accepted");
    } catch (const StreamError& e) {
        QCOMPARE(e.Text(), kInvalid);
    }
    QCOMPARE(reader.Nesting(), 0);  // every level left on the way out
}

// Only core classes are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestValueCodec)
#include "tst_valuecodec.moc"
