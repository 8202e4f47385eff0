#include "languagetest.h"

/// The Python export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportPython, kp::codegen::CodeLanguage::Python)

QTEST_GUILESS_MAIN(TestExportPython)
#include "tst_exportpython.moc"
