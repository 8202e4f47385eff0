#include "codeimport/teachingprograms.h"

/// The teaching programs in CSharp: the imported diagrams print what the programs print.
class TestProgramsCSharp : public QObject {
    Q_OBJECT
    kp::test::TeachingPrograms mPrograms{kp::SourceLanguage::CSharp, "csharp", "cs"};

private Q_SLOTS:
    void diagramsRunLikeTheSource_data() { mPrograms.AddRows(); }
    void diagramsRunLikeTheSource() { mPrograms.Check(); }
};

QTEST_GUILESS_MAIN(TestProgramsCSharp)
#include "tst_programs_csharp.moc"
