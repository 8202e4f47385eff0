/*
 * Checks how CodePageFit turns text into pieces that a diagram file can hold. The table runs
 * SplitStatements under two cut rules, one for texts read from files and one for code, and Pieces
 * flattens the result into one comparable string. A separate slot covers the characters that
 * Encodable replaces and the notes it leaves.
 */
#include <QTest>

#include "codeimport/codepagefit.h"

using namespace kp;

namespace {

// A line break inside a piece shows as "|" and the border between two pieces as " / ". Latin-1 is
// enough for reading the bytes back, since the rows use only ASCII.
QString Pieces(const QStringList& lines, const CodePageFit::CutRule& rule) {
    QStringList out;
    for (const QByteArray& piece : CodePageFit::SplitStatements(lines, rule))
        out << QString::fromLatin1(piece).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return out.join(QStringLiteral(" / "));
}

QString Repeat(char c, int n) {
    return QString(n, QLatin1Char(c));
}

}  // namespace

/// Texts made to fit a diagram file: where a long statement is cut, by the rule of the file
/// readers and by the rule of code read in.
class TestCodePageFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutsWhereTheRuleSays_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("code");
        QTest::addColumn<QString>("pieces");
        // 9 + 150 + 1 + 150 + 1 = 311 characters, so one cut is the least it takes. Under the file
        // rule the second piece is the quote, 150, the blank and 103, exactly 255.
        const QString quoted =
            QStringLiteral("Ausgabe \"") + Repeat('a', 150) + u' ' + Repeat('b', 150) + u'"';
        QTest::newRow("code: at the blank inside the quotes")
            << QStringList{quoted} << true
            << QStringLiteral("Ausgabe \"") + Repeat('a', 150) + QStringLiteral(" / ") +
                   Repeat('b', 150) + u'"';
        // Outside the quotes only the blank after "Ausgabe" is left; the rest is cut at the
        // limit.
        QTest::newRow("file: never inside quotes")
            << QStringList{quoted} << false
            << QStringLiteral("Ausgabe / \"") + Repeat('a', 150) + u' ' + Repeat('b', 103) +
                   QStringLiteral(" / ") + Repeat('b', 47) + u'"';
        // The last blank is the fifth of 305 characters. The code rule passes over it and cuts at
        // 255; the file rule takes it and then still has to cut the 300 that follow into 255 and
        // 45.
        const QString early = QStringLiteral("x := ") + Repeat('y', 300);
        QTest::newRow("code: no cut in the first half")
            << QStringList{early} << true
            << early.left(255) + QStringLiteral(" / ") + early.mid(255);
        QTest::newRow("file: after the last blank, however early")
            << QStringList{early} << false
            << QStringLiteral("x := / ") + Repeat('y', 255) + QStringLiteral(" / ") +
                   Repeat('y', 45);
        // Two lines and the break between them take 120 + 2 + 120 = 242 bytes; a third would make
        // 364.
        const QStringList lines{Repeat('c', 120), Repeat('d', 120), Repeat('e', 120)};
        QTest::newRow("whole lines as long as they fit")
            << lines << true
            << Repeat('c', 120) + u'|' + Repeat('d', 120) + QStringLiteral(" / ") +
                   Repeat('e', 120);
        QTest::newRow("a text that fits stays whole")
            << QStringList{QStringLiteral("a := 1"), QString(), QStringLiteral("b := 2")} << false
            << QStringLiteral("a := 1||b := 2");
    }
    void cutsWhereTheRuleSays() {
        QFETCH(QStringList, lines);
        QFETCH(bool, code);
        QFETCH(QString, pieces);
        const QString actual =
            Pieces(lines, code ? CodePageFit::kCodeTexts : CodePageFit::kFileTexts);
        QCOMPARE(actual, pieces);
        // Checked on the raw bytes, because Pieces shortens each line break to one character.
        for (const QByteArray& piece : CodePageFit::SplitStatements(
                 lines, code ? CodePageFit::kCodeTexts : CodePageFit::kFileTexts))
            QVERIFY(piece.size() <= CodePageFit::MaxBytes);
    }

    void replacesWhatTheCodePageLacks() {
        QStringList notes;
        QCOMPARE(CodePageFit::Encodable(QStringLiteral("a ← b ≤ c ≠ 😀 ä"), notes),
                 QStringLiteral("a <- b <= c <> ? ä"));
        // One note per replaced character: the arrow, the two comparison signs and the emoji. The
        // umlaut is in the code page and adds none.
        QCOMPARE(notes.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestCodePageFit)
#include "tst_codepagefit.moc"
