#include "differentialtest.h"

/// The C export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialC, kp::codegen::CodeLanguage::C)

QTEST_GUILESS_MAIN(TestDifferentialC)
#include "tst_differentialc.moc"
