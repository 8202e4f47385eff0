#include "differentialtest.h"

/// The JavaScript export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialJavaScript, kp::codegen::CodeLanguage::JavaScript)

QTEST_GUILESS_MAIN(TestDifferentialJavaScript)
#include "tst_differentialjavascript.moc"
