/*
 * Checks how font family names are prepared for a list and how a family missing from that list is
 * shown in a combo box. OfferedFontFamilies gets both made-up names and those of the system,
 * ShowFontFamily an editable box with two entries.
 */
#include <QComboBox>
#include <QFontDatabase>
#include <QTest>

#include "documents/widgets/fontfamilies.h"

using namespace kp;

class TestFontFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachFamilyOnceWithoutItsFoundry_data() {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("offered");
        // Both spellings lose their bracketed ending and become one "C059"; the result is sorted
        // as well.
        QTest::newRow("foundries of one family")
            << QStringList{QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]"),
                           QStringLiteral("Bitstream Charter")}
            << QStringList{QStringLiteral("Bitstream Charter"), QStringLiteral("C059")};
        // A sort by character code would put "liberation Mono" last, since small letters come
        // after capitals. Without regard to case, "Mono" comes before "Sans".
        QTest::newRow("sorted without regard to case")
            << QStringList{QStringLiteral("liberation Mono"), QStringLiteral("DejaVu Sans"),
                           QStringLiteral("Liberation Sans")}
            << QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("liberation Mono"),
                           QStringLiteral("Liberation Sans")};
        QTest::newRow("a family and one of its foundries")
            << QStringList{QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans [urw]")}
            << QStringList{QStringLiteral("Nimbus Sans")};
    }
    void eachFamilyOnceWithoutItsFoundry() {
        QFETCH(QStringList, families);
        QFETCH(QStringList, offered);
        QCOMPARE(OfferedFontFamilies(families), offered);
    }

    void theSystemsListNamesNoFoundry() {
        // The fonts depend on the machine, so only the form of the names is checked.
        const QStringList offered = OfferedFontFamilies(QFontDatabase::families());
        for (const QString& f : offered) QVERIFY2(!f.endsWith(QLatin1Char(']')), qPrintable(f));
    }

    void aSubstitutedFamilyCanBeChosenAgain() {
        QComboBox list;
        list.setEditable(true);
        list.addItems({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        // The name is not in the list, so it is added at the top and the two entries become three.
        // "arial" then finds it regardless of case, and "Liberation Sans" is already there, so the
        // count stays at three.
        ShowFontFamily(&list, QStringLiteral("Arial"));
        QCOMPARE(list.currentText(), QStringLiteral("Arial"));
        QCOMPARE(list.itemText(0), QStringLiteral("Arial"));
        QCOMPARE(list.count(), 3);
        // Once is enough.
        ShowFontFamily(&list, QStringLiteral("arial"));
        QCOMPARE(list.count(), 3);
        ShowFontFamily(&list, QStringLiteral("Liberation Sans"));
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.currentText(), QStringLiteral("Liberation Sans"));
    }
};

QTEST_MAIN(TestFontFamilies)
#include "tst_fontfamilies.moc"
