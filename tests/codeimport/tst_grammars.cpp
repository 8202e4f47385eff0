/*
 * Checks two tables: that a grammar loads for the languages SourceLanguages lists, and that a file
 * name leads to the right language. Each test slot is paired with a _data function, whose rows
 * QTest hands to it one at a time through QFETCH.
 */
#include <QTest>

#include "codeimport/sourcelanguage.h"

using namespace kp;

// Lets the enum be stored in a QVariant, which addColumn and QFETCH need for the language columns.
Q_DECLARE_METATYPE(kp::SourceLanguage)

/// The runtime and the grammars are pinned together: each grammar must load into the parser.
class TestGrammars : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyGrammarLoads_data() {
        QTest::addColumn<SourceLanguage>("language");
        for (SourceLanguage l : SourceLanguages()) QTest::newRow(qPrintable(LanguageName(l))) << l;
    }
    void everyGrammarLoads() {
        QFETCH(SourceLanguage, language);
        int abi = 0;
        QVERIFY(GrammarLoads(language, &abi));
        // Both bounds are included; on failure the message is the number that was found.
        QVERIFY2(abi >= 13 && abi <= 15, qPrintable(QString::number(abi)));
    }

    void languageFromExtension_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("known");
        QTest::addColumn<SourceLanguage>("language");
        QTest::newRow("py") << QStringLiteral("summe.py") << true << SourceLanguage::Python;
        // Neither upper case nor a leading directory may matter.
        QTest::newRow("java upper")
            << QStringLiteral("/a/Ggt.JAVA") << true << SourceLanguage::Java;
        QTest::newRow("c") << QStringLiteral("fak.c") << true << SourceLanguage::C;
        QTest::newRow("cpp") << QStringLiteral("fak.cpp") << true << SourceLanguage::Cpp;
        QTest::newRow("cc") << QStringLiteral("fak.cc") << true << SourceLanguage::Cpp;
        QTest::newRow("cs") << QStringLiteral("noten.cs") << true << SourceLanguage::CSharp;
        QTest::newRow("js") << QStringLiteral("fib.js") << true << SourceLanguage::JavaScript;
        // A row with known false still has to fill the language column, but the test does not
        // compare it then.
        QTest::newRow("txt") << QStringLiteral("fib.txt") << false << SourceLanguage::Python;
        QTest::newRow("none") << QStringLiteral("Makefile") << false << SourceLanguage::Python;
    }
    void languageFromExtension() {
        QFETCH(QString, file);
        QFETCH(bool, known);
        QFETCH(SourceLanguage, language);
        SourceLanguage found = SourceLanguage::Python;
        QCOMPARE(LanguageForFile(file, &found), known);
        if (known) QCOMPARE(found, language);
    }
};

QTEST_GUILESS_MAIN(TestGrammars)
#include "tst_grammars.moc"
