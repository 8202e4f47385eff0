#include "languagetest.h"

/// The JavaScript export: the sample diagrams built and run with the language's tools.
KP_LANGUAGE_TEST(TestExportJavaScript, kp::codegen::CodeLanguage::JavaScript)

QTEST_GUILESS_MAIN(TestExportJavaScript)
#include "tst_exportjavascript.moc"
