/*
 * Ties each source language to its display name, its file suffixes and its tree-sitter grammar.
 * GrammarOf maps a language to the grammar function linked in from C, and GrammarLoads tries that
 * grammar on a throwaway parser. The functions keep no state between calls apart from constant
 * tables.
 */
#include "codeimport/sourcelanguage.h"

#include <QFileInfo>
#include <memory>

#include "codeimport/grammars.h"

extern "C" {
// The grammars are C code: without C linkage these declarations would be mangled as C++ names and
// would not link.
const TSLanguage* tree_sitter_python(void);
const TSLanguage* tree_sitter_java(void);
const TSLanguage* tree_sitter_c(void);
const TSLanguage* tree_sitter_cpp(void);
const TSLanguage* tree_sitter_c_sharp(void);
const TSLanguage* tree_sitter_javascript(void);
}

namespace kp {

const std::vector<SourceLanguage>& SourceLanguages() {
    // GuessLanguage indexes its scores by position in this list, so the list and its score array
    // have to keep the same length.
    static const std::vector<SourceLanguage> all = {
        SourceLanguage::Python, SourceLanguage::Java,   SourceLanguage::C,
        SourceLanguage::Cpp,    SourceLanguage::CSharp, SourceLanguage::JavaScript};
    return all;
}

QString LanguageName(SourceLanguage language) {
    switch (language) {
        case SourceLanguage::Python:
            return QStringLiteral("Python");
        case SourceLanguage::Java:
            return QStringLiteral("Java");
        case SourceLanguage::C:
            return QStringLiteral("C");
        case SourceLanguage::Cpp:
            return QStringLiteral("C++");
        case SourceLanguage::CSharp:
            return QStringLiteral("C#");
        case SourceLanguage::JavaScript:
            return QStringLiteral("JavaScript");
    }
    return QString();
}

bool LanguageForFile(const QString& fileName, SourceLanguage* language) {
    static const struct {
        const char* suffix;
        SourceLanguage language;
    } kSuffixes[] = {
        {"py", SourceLanguage::Python},     {"java", SourceLanguage::Java},
        {"c", SourceLanguage::C},           {"cpp", SourceLanguage::Cpp},
        {"cc", SourceLanguage::Cpp},        {"cxx", SourceLanguage::Cpp},
        {"hpp", SourceLanguage::Cpp},       {"cs", SourceLanguage::CSharp},
        {"js", SourceLanguage::JavaScript}, {"mjs", SourceLanguage::JavaScript},
    };
    // suffix() is the part after the last dot, so `a.test.JS` gives `js` once lowered; a name
    // without a dot gives an empty suffix and no match.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const auto& s : kSuffixes) {
        if (suffix == QLatin1String(s.suffix)) {
            *language = s.language;
            return true;
        }
    }
    return false;
}

const TSLanguage* GrammarOf(SourceLanguage language) {
    switch (language) {
        case SourceLanguage::Python:
            return tree_sitter_python();
        case SourceLanguage::Java:
            return tree_sitter_java();
        case SourceLanguage::C:
            return tree_sitter_c();
        case SourceLanguage::Cpp:
            return tree_sitter_cpp();
        case SourceLanguage::CSharp:
            return tree_sitter_c_sharp();
        case SourceLanguage::JavaScript:
            return tree_sitter_javascript();
    }
    return nullptr;
}

bool GrammarLoads(SourceLanguage language, int* abi) {
    const TSLanguage* grammar = GrammarOf(language);
    // Written before the parser is tried, so the caller learns the version of a refused grammar
    // too; 0 stands for no grammar.
    if (abi) *abi = grammar ? int(ts_language_abi_version(grammar)) : 0;
    // The deleter frees the parser on return, whether or not it took the grammar.
    const std::unique_ptr<TSParser, decltype(&ts_parser_delete)> parser(ts_parser_new(),
                                                                        ts_parser_delete);
    return grammar && ts_parser_set_language(parser.get(), grammar);
}

}  // namespace kp
