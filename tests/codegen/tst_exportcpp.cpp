#include "languagetest.h"

/// The Cpp export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportCpp, kp::codegen::CodeLanguage::Cpp)

QTEST_GUILESS_MAIN(TestExportCpp)
#include "tst_exportcpp.moc"
