#pragma once

#include <QString>
#include <vector>

namespace kp {

/// The programming languages the code import reads.
enum class SourceLanguage { Python, Java, C, Cpp, CSharp, JavaScript };

/// Every language the import reads, in the order of menus and messages.
const std::vector<SourceLanguage>& SourceLanguages();

/// The language's name as the user sees it ("Python", "C++", "C#" ...).
QString LanguageName(SourceLanguage language);

/// The language a file name's extension stands for (.py, .java, .c, .cpp/.cc/.cxx/.hpp,
/// .cs, .js/.mjs; any case); false when the extension is none of them.
bool LanguageForFile(const QString& fileName, SourceLanguage* language);

/// Whether the language's grammar loads into the parser (its ABI is one the runtime reads);
/// `abi` receives the grammar's ABI version.
bool GrammarLoads(SourceLanguage language, int* abi = nullptr);

}  // namespace kp
