#pragma once

#include <tree_sitter/api.h>

#include "codeimport/sourcelanguage.h"

namespace kp {

/// The compiled-in tree-sitter grammar of a language.
const TSLanguage* GrammarOf(SourceLanguage language);

}  // namespace kp
