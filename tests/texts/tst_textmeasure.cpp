#include <QTest>

#include "texts/textmeasure.h"

using namespace kp;

class TestTextMeasure : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every opened file may name a font of its own: the tables of measured fonts must not pile
    // up, and a measure in use must keep its table when the cache starts afresh.
    void fontTablesStayFewAndMeasuresInUseKeepTheirs() {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(13);
        const FontMeasure kept(arial);
        const QByteArray text = "Anweisung";
        const int width = kept.Width(text);
        QVERIFY(width > 0);
        for (int i = 1; i <= 3 * FontMeasure::MaxCachedFonts; ++i) {
            QFont other(QStringLiteral("Arial"));
            other.setPixelSize(20 + i);
            const FontMeasure measure(other);
            QVERIFY(measure.Width(text) > width);
            QVERIFY(FontMeasure::CachedFonts() <= FontMeasure::MaxCachedFonts);
        }
        QCOMPARE(kept.Width(text), width);
        QCOMPARE(FontMeasure(arial).Width(text), width);
    }

    // The measures the text windows share are kept the same way.
    void sharedMeasuresStayFewAndThoseInUseStay() {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(14);
        const std::shared_ptr<const FontMeasure> kept = FontMeasure::Shared(arial);
        const QByteArray text = "Bedingung";
        const int width = kept->Width(text);
        QCOMPARE(FontMeasure::Shared(arial), kept);
        for (int i = 1; i <= 3 * FontMeasure::MaxCachedFonts; ++i) {
            QFont other(QStringLiteral("Arial"));
            other.setPixelSize(300 + i);
            QVERIFY(FontMeasure::Shared(other)->Width(text) > width);
            QVERIFY(FontMeasure::CachedFonts() <= FontMeasure::MaxCachedFonts);
        }
        QCOMPARE(kept->Width(text), width);
        QCOMPARE(FontMeasure::Shared(arial)->Width(text), width);
    }
};

QTEST_MAIN(TestTextMeasure)
#include "tst_textmeasure.moc"
