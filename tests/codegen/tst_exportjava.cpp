#include "languagetest.h"

/// The Java export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportJava, kp::codegen::CodeLanguage::Java)

QTEST_GUILESS_MAIN(TestExportJava)
#include "tst_exportjava.moc"
