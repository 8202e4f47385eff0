#include "languagetest.h"

/// The CSharp export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportCSharp, kp::codegen::CodeLanguage::CSharp)

QTEST_GUILESS_MAIN(TestExportCSharp)
#include "tst_exportcsharp.moc"
