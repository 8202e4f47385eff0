#include "codeimport/teachingprograms.h"

KP_TEACHING_PROGRAMS_TEST(TestProgramsPython, kp::SourceLanguage::Python, "python", "py")

QTEST_GUILESS_MAIN(TestProgramsPython)
#include "tst_programs_python.moc"
