/*
 * Looks up the export languages in one table, in both directions: from a language to its names,
 * and from a format name or a file name back to the language. Names that match no row give
 * nullopt.
 */
#include "codegen/codelanguage.h"

#include <QFileInfo>
#include <array>

namespace kp::codegen {

namespace {

struct Row {
    CodeLanguage language;
    const char* format;
    const char* extension;
    const char* display;
};

// A new language needs a row and a higher count: without a row RowOf would answer with Python's,
// and a surplus count would leave a row of null names.
constexpr std::array<Row, 8> kRows{{
    {CodeLanguage::Python, "python", "py", "Python"},
    {CodeLanguage::Java, "java", "java", "Java"},
    {CodeLanguage::C, "c", "c", "C"},
    {CodeLanguage::Cpp, "cpp", "cpp", "C++"},
    {CodeLanguage::CSharp, "csharp", "cs", "C#"},
    {CodeLanguage::Pascal, "pascal", "pas", "Pascal"},
    {CodeLanguage::JavaScript, "javascript", "js", "JavaScript"},
    {CodeLanguage::Latex, "latex", "tex", "LaTeX"},
}};

const Row& RowOf(CodeLanguage language) {
    for (const Row& r : kRows)
        if (r.language == language) return r;
    return kRows.front();
}

}  // namespace

QString FormatName(CodeLanguage language) {
    return QString::fromLatin1(RowOf(language).format);
}
QString Extension(CodeLanguage language) {
    return QString::fromLatin1(RowOf(language).extension);
}
QString DisplayName(CodeLanguage language) {
    return QString::fromLatin1(RowOf(language).display);
}

std::optional<CodeLanguage> LanguageOfFormat(const QString& format) {
    for (const Row& r : kRows)
        if (format.compare(QLatin1String(r.format), Qt::CaseInsensitive) == 0) return r.language;
    return std::nullopt;
}

std::optional<CodeLanguage> LanguageOfFile(const QString& fileName) {
    // Takes what follows the last dot: a.b.cpp gives cpp, and a name without a dot gives an empty
    // suffix, which matches no row.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const Row& r : kRows)
        if (suffix.compare(QLatin1String(r.extension), Qt::CaseInsensitive) == 0) return r.language;
    return std::nullopt;
}

}  // namespace kp::codegen
