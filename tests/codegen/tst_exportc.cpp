#include "languagetest.h"

/// The C export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportC, kp::codegen::CodeLanguage::C)

QTEST_GUILESS_MAIN(TestExportC)
#include "tst_exportc.moc"
