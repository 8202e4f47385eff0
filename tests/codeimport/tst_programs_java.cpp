#include "codeimport/teachingprograms.h"

KP_TEACHING_PROGRAMS_TEST(TestProgramsJava, kp::SourceLanguage::Java, "java", "java")

QTEST_GUILESS_MAIN(TestProgramsJava)
#include "tst_programs_java.moc"
