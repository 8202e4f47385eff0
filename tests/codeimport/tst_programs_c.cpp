#include "codeimport/teachingprograms.h"

KP_TEACHING_PROGRAMS_TEST(TestProgramsC, kp::SourceLanguage::C, "c", "c")

QTEST_GUILESS_MAIN(TestProgramsC)
#include "tst_programs_c.moc"
