#pragma once

#include <QString>
#include <optional>

namespace kp::codegen {

/// The languages a diagram can be exported to.
enum class CodeLanguage : quint8 { Python, Java, C, Cpp, CSharp, Pascal, JavaScript, Latex };

/// The `--format` name (`python`, `java`, `c`, `cpp`, `csharp`, `pascal`, `javascript`,
/// `latex`) and the file extension without the dot.
QString FormatName(CodeLanguage language);
QString Extension(CodeLanguage language);
/// The name the user reads ("Python", "C#").
QString DisplayName(CodeLanguage language);
std::optional<CodeLanguage> LanguageOfFormat(const QString& format);
std::optional<CodeLanguage> LanguageOfFile(const QString& fileName);

}  // namespace kp::codegen
