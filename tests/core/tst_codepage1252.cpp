/*
 * Tests the conversion between Unicode text and Windows-1252 bytes in both directions, for whole
 * strings and for single characters. Characters outside the code page give -1 when asked for alone
 * and a question mark inside a string.
 */
#include <QTest>

#include "core/codepage1252.h"

using namespace kp;

class TestCodePage1252 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Covers the few byte values to which Windows-1252 assigns no character as well: each must
    // still become one character of its own that can be encoded back.
    void everyByteSurvivesARoundTrip() {
        QByteArray all;
        for (int b = 0; b < 256; ++b) all.append(char(b));
        const QString text = cp1252::ToUnicode(all);
        QCOMPARE(text.size(), 256);
        QVERIFY(cp1252::CanEncode(text));
        QCOMPARE(cp1252::FromUnicode(text), all);
    }

    // A byte of -1 means that the character cannot be encoded.
    void characters_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("byte");
        QTest::newRow("umlaut") << QStringLiteral("ä") << 0xE4;
        QTest::newRow("sharp s") << QStringLiteral("ß") << 0xDF;
        QTest::newRow("euro") << QStringLiteral("€") << 0x80;
        QTest::newRow("dagger") << QStringLiteral("†") << 0x86;
        QTest::newRow("en dash") << QStringLiteral("–") << 0x96;
        QTest::newRow("degree") << QStringLiteral("°") << 0xB0;
        QTest::newRow("greek alpha: not in the code page") << QStringLiteral("α") << -1;
        QTest::newRow("cjk: not in the code page") << QStringLiteral("中") << -1;
    }
    void characters() {
        QFETCH(QString, character);
        QFETCH(int, byte);
        QCOMPARE(cp1252::FromUnicode(character.at(0)), byte);
        QCOMPARE(cp1252::CanEncode(character), byte >= 0);
        // Only a real byte can be turned back; -1 has no character.
        if (byte >= 0) QCOMPARE(cp1252::ToUnicode(QByteArray(1, char(byte))), character);
    }

    void unencodableCharactersBecomeQuestionMarks() {
        QCOMPARE(cp1252::FromUnicode(QStringLiteral("aαb")), QByteArrayLiteral("a?b"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage1252)
#include "tst_codepage1252.moc"
