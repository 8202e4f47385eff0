#include "codeimport/teachingprograms.h"

KP_TEACHING_PROGRAMS_TEST(TestProgramsJavaScript, kp::SourceLanguage::JavaScript, "javascript",
                          "js")

QTEST_GUILESS_MAIN(TestProgramsJavaScript)
#include "tst_programs_javascript.moc"
