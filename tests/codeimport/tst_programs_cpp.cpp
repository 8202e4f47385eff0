#include "codeimport/teachingprograms.h"

KP_TEACHING_PROGRAMS_TEST(TestProgramsCpp, kp::SourceLanguage::Cpp, "cpp", "cpp")

QTEST_GUILESS_MAIN(TestProgramsCpp)
#include "tst_programs_cpp.moc"
