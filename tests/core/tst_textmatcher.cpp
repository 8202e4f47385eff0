/*
 * Checks finding and replacing in text held as code page 1252 bytes, while patterns and
 * replacements are given as Unicode strings. The search tests compare byte positions and lengths,
 * including where a name begins and ends when whole words are asked for. The replace tests compare
 * the outcome, the number of places and the new bytes, with 255 bytes as the longest result
 * accepted.
 */
#include <QTest>

#include "core/codepage1252.h"
#include "core/textmatcher.h"

using namespace kp;

namespace {

/// The matches as "start+length" pairs, e.g. "0+1 5+1".
QString Places(const QList<TextMatch>& matches) {
    QStringList out;
    // Order counts in the comparison, and an empty list gives an empty string, which is what the
    // rows without a match expect.
    for (const TextMatch& m : matches) out << QStringLiteral("%1+%2").arg(m.start).arg(m.length);
    return out.join(QLatin1Char(' '));
}

// Encoding first makes each umlaut one byte, so the expected positions equal character positions
// in the row's text.
QByteArray Bytes(const QString& text) {
    return cp1252::FromUnicode(text);
}

}  // namespace

class TestTextMatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsEveryPlace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("places");
        QTest::newRow("plain, every place") << "i := i + 1"
                                            << "i" << false << false << "0+1 5+1";
        QTest::newRow("inside a name without whole words") << "min := i"
                                                           << "i" << false << false << "1+1 7+1";
        QTest::newRow("whole words: not inside min") << "min := i"
                                                     << "i" << false << true << "7+1";
        QTest::newRow("whole words: a name ending in a digit") << "i1 := i"
                                                               << "i" << false << true << "6+1";
        QTest::newRow("whole words: the underscore belongs to the name")
            << "i_max, i"
            << "i" << false << true << "7+1";
        // The i stands at 15 because ö, ß and ä take one byte each; in UTF-8 it would be at 19.
        // The i in "öi" and in "iä" touches an umlaut and is passed over.
        QTest::newRow("whole words: umlauts belong to the name") << "Größe, öi, iä, i"
                                                                 << "i" << false << true << "15+1";
        QTest::newRow("whole words: ß belongs to the name") << "ßx x"
                                                            << "x" << false << true << "3+1";
        QTest::newRow("whole words: accented letters too") << "éa a"
                                                           << "a" << false << true << "3+1";
        QTest::newRow("whole words: operators and brackets end a name")
            << "a[i]+(i)-i*i/i"
            << "i" << false << true << "2+1 6+1 9+1 11+1 13+1";
        QTest::newRow("whole words: a line break ends a name")
            << "x := 1\r\ni := x"
            << "x" << false << true << "0+1 13+1";
        // The b right before the match is a name character, yet the match counts: the pattern
        // begins with "+", which cannot continue a name. A boundary is needed only where the
        // pattern's own edge is a name character.
        QTest::newRow("whole words: a pattern's blank edge cuts nothing")
            << "ab+ 1"
            << "+ 1" << false << true << "2+3";
        // The ende at 0 is not followed by " gut", and the one at 6 runs on into "zeit", so only
        // the place at 16 is left.
        QTest::newRow("whole words: a name of several words")
            << "ende, endezeit, ende gut"
            << "ende gut" << false << true << "16+8";
        QTest::newRow("case ignored") << "Summe summe SUMME"
                                      << "summe" << false << false << "0+5 6+5 12+5";
        QTest::newRow("case ignored: umlauts too") << "ÄRGER ärger"
                                                   << "ärger" << false << false << "0+5 6+5";
        QTest::newRow("case counts") << "Summe summe SUMME"
                                     << "summe" << true << false << "6+5";
        // The search goes on after the end of a match, so "aa" is found at 0 and 2 but not at 1.
        QTest::newRow("no overlap") << "aaaa"
                                    << "aa" << false << false << "0+2 2+2";
        // The line break counts as two bytes: 10 for the first line, 2 for the break and 6 for
        // "Zeile " give 18.
        QTest::newRow("second line of a text") << "Zeile eins\r\nZeile zwei"
                                               << "zwei" << false << false << "18+4";
        QTest::newRow("nothing") << "Anweisung"
                                 << "x" << false << false << "";
        QTest::newRow("empty pattern finds nothing") << "Anweisung"
                                                     << "" << false << false << "";
        QTest::newRow("empty text") << ""
                                    << "a" << false << false << "";
        // The text holds "<" on purpose: a pattern encoded with a look-alike for "≤" would wrongly
        // match at 2.
        QTest::newRow("a character the code page lacks") << "a < b"
                                                         << "≤" << false << false << "";
    }
    void findsEveryPlace() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(QString, places);
        // Both options are bool and given by position, case first and whole words second, so
        // swapping them would still compile.
        const TextMatcher matcher(pattern, {matchCase, wholeWords});
        QCOMPARE(Places(matcher.FindAll(Bytes(text))), places);
    }

    void findStartsWhereAsked() {
        const TextMatcher matcher(QStringLiteral("i"), {false, true});
        const QByteArray text = QByteArrayLiteral("i := i + 1");
        QCOMPARE(matcher.Find(text, 0), std::optional<TextMatch>(TextMatch{0, 1}));
        // Starting at 1 skips the match at 0, and the next i is at 5. From 6 on there is none, and
        // a start beyond the 10 bytes of the text also gives nullopt.
        QCOMPARE(matcher.Find(text, 1), std::optional<TextMatch>(TextMatch{5, 1}));
        QCOMPARE(matcher.Find(text, 6), std::nullopt);
        QCOMPARE(matcher.Find(text, 99), std::nullopt);
    }

    void nameCharacters_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("inName");
        // "Š" and "œ" lie in the 0x80 to 0x9F range of the code page, as does "€", which is no
        // name character, so a test by byte range would not do.
        for (const char* c : {"a", "Z", "0", "9", "_", "ä", "Ö", "ü", "ß", "é", "Š", "œ"})
            QTest::newRow(c) << QString::fromUtf8(c) << true;
        // "²" counts as a number in Unicode but not as a decimal digit, and it must not be part of
        // a name.
        for (const char* c : {" ", "\t", "\r", "\n", ":", "=", "+", "-", "(", "]", ".", ",", "'",
                              "\"", "€", "°", "²", "§"})
            QTest::newRow(qPrintable(QStringLiteral("not: %1").arg(QString::fromUtf8(c))))
                << QString::fromUtf8(c) << false;
    }
    void nameCharacters() {
        QFETCH(QString, character);
        QFETCH(bool, inName);
        // Only the first UTF-16 unit is tested, so each row must hold exactly one character of one
        // unit.
        QCOMPARE(TextMatcher::IsNameCharacter(character.front()), inName);
    }

    void replaceAll_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("places");
        QTest::addColumn<QByteArray>("result");
        using O = TextReplacement::Outcome;
        QTest::newRow("every place")
            << QByteArray("i := i + 1") << "i"
            << "zaehler" << int(O::Replaced) << 2 << QByteArray("zaehler := zaehler + 1");
        QTest::newRow("by nothing") << QByteArray("a + b") << " + b"
                                    << "" << int(O::Replaced) << 1 << QByteArray("a");
        // The expected bytes are split into two literals because the "e" would otherwise be read
        // as a further digit of the hex escape \xdf.
        QTest::newRow("umlauts into the code page") << QByteArray("Groesse := 1") << "Groesse"
                                                    << "Größe" << int(O::Replaced) << 1
                                                    << QByteArray(
                                                           "Gr\xf6\xdf"
                                                           "e := 1");
        // Without a match the result text is empty rather than a copy of the input, so callers
        // must look at the outcome before using it.
        QTest::newRow("no match") << QByteArray("Anweisung") << "x"
                                  << "y" << int(O::None) << 0 << QByteArray();
        // 248 letters and " 12345" make 254 bytes, and the replacement is one byte longer, which
        // gives 255 and still fits.
        QTest::newRow("grows to exactly 255 bytes")
            << QByteArray(248, 'a') + " 12345"
            << "12345"
            << "654321" << int(O::Replaced) << 1 << QByteArray(248, 'a') + " 654321";
        // One letter more than in the row before: 255 bytes would become 256, so no text is
        // returned, though the place is still counted.
        QTest::newRow("would grow to 256 bytes")
            << QByteArray(249, 'a') + " 12345"
            << "12345"
            << "654321" << int(O::TooLong) << 1 << QByteArray();
        // The text has 245 bytes and each replacement adds 9. One would give 254 and fit, both
        // give 263, so the length has to be judged with all places replaced, and nothing is
        // replaced in part.
        QTest::newRow("too long only with every place")
            << QByteArray(120, 'x') + " i " + QByteArray(120, 'y') + " i"
            << "i"
            << "abcdefghij" << int(O::TooLong) << 2 << QByteArray();
        // A replacement that cannot be encoded is refused instead of being written with a
        // substitute character; the place found is still reported.
        QTest::newRow("a character the code page lacks")
            << QByteArray("a <= b") << "<="
            << "≤" << int(O::CannotEncode) << 1 << QByteArray();
        QTest::newRow("the euro sign it has")
            << QByteArray("10 EUR") << "EUR"
            << "€" << int(O::Replaced) << 1 << QByteArray("10 \x80");
    }
    void replaceAll() {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(int, outcome);
        QFETCH(int, places);
        QFETCH(QByteArray, result);
        // All rows run with case ignored and whole words on, so a new row's pattern must stand as
        // a whole word to be found.
        const TextMatcher matcher(pattern, {false, true});
        const TextReplacement r = matcher.ReplaceAll(text, replacement);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.places, places);
        QCOMPARE(r.text, result);
    }
};

// Runs without a GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTextMatcher)
#include "tst_textmatcher.moc"
