#include "codeimport/teachingprograms.h"

KP_TEACHING_PROGRAMS_TEST(TestProgramsCSharp, kp::SourceLanguage::CSharp, "csharp", "cs")

QTEST_GUILESS_MAIN(TestProgramsCSharp)
#include "tst_programs_csharp.moc"
