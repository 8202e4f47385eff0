#include "differentialtest.h"

/// The C# export of random diagrams, run beside the interpreter.
KP_DIFFERENTIAL_TEST(TestDifferentialCSharp, kp::codegen::CodeLanguage::CSharp)

QTEST_GUILESS_MAIN(TestDifferentialCSharp)
#include "tst_differentialcsharp.moc"
