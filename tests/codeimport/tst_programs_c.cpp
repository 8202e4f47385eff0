#include "codeimport/teachingprograms.h"

/// The teaching programs in C: the imported diagrams print what the programs print.
class TestProgramsC : public QObject {
    Q_OBJECT
    kp::test::TeachingPrograms mPrograms{kp::SourceLanguage::C, "c", "c"};

private Q_SLOTS:
    void diagramsRunLikeTheSource_data() { mPrograms.AddRows(); }
    void diagramsRunLikeTheSource() { mPrograms.Check(); }
};

QTEST_GUILESS_MAIN(TestProgramsC)
#include "tst_programs_c.moc"
