#include "differentialtest.h"

/// The Java export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialJava, kp::codegen::CodeLanguage::Java)

QTEST_GUILESS_MAIN(TestDifferentialJava)
#include "tst_differentialjava.moc"
