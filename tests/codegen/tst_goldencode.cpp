/*
 * Exports a few diagrams in eight languages and compares the result with stored files, or writes
 * those files when asked to. The sample name and the language's extension together name both the
 * test row and the file. Three samples are looked up by name in Samples(), while the skeleton
 * sample is built in the test itself.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "codegen/codegenerator.h"
#include "samplediagrams.h"

using namespace kp;
using codegen::CodeLanguage;

Q_DECLARE_METATYPE(kp::codegen::CodeLanguage)

/// The code every language's export writes for a few diagrams, byte for byte as in
/// tests/codegen/golden/, so that a change of style shows in review. KP_UPDATE_GOLDEN=1
/// writes the files anew.
class TestGoldenCode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Crosses four samples with eight languages, which makes 32 rows. "Geruest" alone is exported
    // as a skeleton. Two languages sharing an extension would share a golden file.
    void codeIsAsInTheGoldenFile_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<bool>("skeleton");
        for (const char* sample : {"Fallauswahl", "Unterprogramme", "ReihungAusgeben", "Geruest"})
            for (CodeLanguage l : {CodeLanguage::Python, CodeLanguage::Java, CodeLanguage::C,
                                   CodeLanguage::Cpp, CodeLanguage::CSharp, CodeLanguage::Pascal,
                                   CodeLanguage::JavaScript, CodeLanguage::Latex})
                QTest::addRow("%s.%s", sample, qPrintable(codegen::Extension(l)))
                    << QString::fromLatin1(sample) << l << (qstrcmp(sample, "Geruest") == 0);
    }
    void codeIsAsInTheGoldenFile() {
        QFETCH(QString, sample);
        QFETCH(CodeLanguage, language);
        QFETCH(bool, skeleton);
        std::vector<samples::Sample> all = samples::Samples();
        std::vector<DiagramTree> prose;
        if (skeleton) {
            using namespace samples;
            // Prose mixed with one real output statement, which a strict export would refuse.
            prose.push_back(Diagram("Kaffee kochen",
                                    Block(S("Wasser einfüllen\nAusgabe \"an\""),
                                          While("solange das Wasser kocht", Block(S("warten"))),
                                          If("Milch?", Block(S("Milch dazu"))))));
        }
        // Starts at the local list and moves to a sample of the same name if there is one. On the
        // other rows the local list is empty, so their names must match an entry of Samples().
        const std::vector<DiagramTree>* diagrams = &prose;
        for (const auto& s : all)
            if (s.name == sample) diagrams = &s.diagrams;
        // Points into `all` or `prose`, so neither may change or go away before the code is
        // generated.
        std::vector<const DiagramTree*> pointers;
        for (const DiagramTree& d : *diagrams) pointers.push_back(&d);
        codegen::CodeRequest request;
        request.language = language;
        request.skeleton = skeleton;
        request.programName = sample;
        const codegen::CodeResult r = codegen::GenerateCode(pointers, request);
        // Stands before the update below, so a refused export cannot overwrite a golden file.
        QVERIFY(r.ok);
        const QString name = QStringLiteral(KP_GOLDEN_DIR "/") + sample + QLatin1Char('.') +
                             codegen::Extension(language);
        // Being set is enough, even with the value 0. The row then returns without comparing
        // anything.
        if (qEnvironmentVariableIsSet("KP_UPDATE_GOLDEN")) {
            QDir().mkpath(QStringLiteral(KP_GOLDEN_DIR));
            QFile out(name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(r.code.toUtf8());
            return;
        }
        QFile golden(name);
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(name));
        // The file is opened without the Text flag, so line ends are compared as stored and a
        // checkout that turns LF into CRLF fails.
        QCOMPARE(r.code, QString::fromUtf8(golden.readAll()));
    }
};

QTEST_GUILESS_MAIN(TestGoldenCode)
#include "tst_goldencode.moc"
