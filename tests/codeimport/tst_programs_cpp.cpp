#include "codeimport/teachingprograms.h"

/// The teaching programs in Cpp: the imported diagrams print what the programs print.
class TestProgramsCpp : public QObject {
    Q_OBJECT
    kp::test::TeachingPrograms mPrograms{kp::SourceLanguage::Cpp, "cpp", "cpp"};

private Q_SLOTS:
    void diagramsRunLikeTheSource_data() { mPrograms.AddRows(); }
    void diagramsRunLikeTheSource() { mPrograms.Check(); }
};

QTEST_GUILESS_MAIN(TestProgramsCpp)
#include "tst_programs_cpp.moc"
