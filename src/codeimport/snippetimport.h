#pragma once

#include <QString>

#include "codeimport/codeimporter.h"

namespace kp {

/// The language a piece of code is most likely written in, from the marks of each (`def` and
/// colons, `#include`, `std::`, `System.out`, `Console.`, `console.log` ...); false when no
/// language stands out.
bool GuessLanguage(const QString& code, SourceLanguage* language);

/// What a piece of code pasted into a diagram becomes.
struct SnippetResult {
    NodeList nodes;
    std::vector<ImportMessage> warnings;
    std::optional<ImportMessage> error;
};

/// Reads a piece of code: a whole program (its main code, else its first routine), or
/// statements alone, which Java, C# and the C family only allow inside a routine: they are read
/// as the body of one (lines keep their numbers).
SnippetResult ImportSnippet(const QString& code, SourceLanguage language);

}  // namespace kp
