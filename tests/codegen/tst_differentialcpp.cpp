#include "differentialtest.h"

/// The C++ export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialCpp, kp::codegen::CodeLanguage::Cpp)

QTEST_GUILESS_MAIN(TestDifferentialCpp)
#include "tst_differentialcpp.moc"
