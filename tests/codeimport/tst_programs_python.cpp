#include "codeimport/teachingprograms.h"

/// The teaching programs in Python: the imported diagrams print what the programs print.
class TestProgramsPython : public QObject {
    Q_OBJECT
    kp::test::TeachingPrograms mPrograms{kp::SourceLanguage::Python, "python", "py"};

private Q_SLOTS:
    void diagramsRunLikeTheSource_data() { mPrograms.AddRows(); }
    void diagramsRunLikeTheSource() { mPrograms.Check(); }
};

QTEST_GUILESS_MAIN(TestProgramsPython)
#include "tst_programs_python.moc"
