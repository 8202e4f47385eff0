#include "differentialtest.h"

/// The Python export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialPython, kp::codegen::CodeLanguage::Python)

QTEST_GUILESS_MAIN(TestDifferentialPython)
#include "tst_differentialpython.moc"
