#include "codeimport/teachingprograms.h"

/// The teaching programs in Java: the imported diagrams print what the programs print.
class TestProgramsJava : public QObject {
    Q_OBJECT
    kp::test::TeachingPrograms mPrograms{kp::SourceLanguage::Java, "java", "java"};

private Q_SLOTS:
    void diagramsRunLikeTheSource_data() { mPrograms.AddRows(); }
    void diagramsRunLikeTheSource() { mPrograms.Check(); }
};

QTEST_GUILESS_MAIN(TestProgramsJava)
#include "tst_programs_java.moc"
