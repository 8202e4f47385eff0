#include "codeimport/teachingprograms.h"

/// The teaching programs in JavaScript: the imported diagrams print what the programs print.
class TestProgramsJavaScript : public QObject {
    Q_OBJECT
    kp::test::TeachingPrograms mPrograms{kp::SourceLanguage::JavaScript, "javascript", "js"};

private Q_SLOTS:
    void diagramsRunLikeTheSource_data() { mPrograms.AddRows(); }
    void diagramsRunLikeTheSource() { mPrograms.Check(); }
};

QTEST_GUILESS_MAIN(TestProgramsJavaScript)
#include "tst_programs_javascript.moc"
