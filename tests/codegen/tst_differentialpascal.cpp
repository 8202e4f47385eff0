#include "differentialtest.h"

/// The Pascal export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialPascal, kp::codegen::CodeLanguage::Pascal)

QTEST_GUILESS_MAIN(TestDifferentialPascal)
#include "tst_differentialpascal.moc"
