#include "languagetest.h"

/// The Pascal export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportPascal, kp::codegen::CodeLanguage::Pascal)

QTEST_GUILESS_MAIN(TestExportPascal)
#include "tst_exportpascal.moc"
