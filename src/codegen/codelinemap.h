#pragma once

#include <QString>
#include <vector>

#include "codegen/codelanguage.h"
#include "core/diagramtree.h"

namespace kp::codegen {

/// Which element each line of a generated program comes from. The skeleton of a program
/// writes every element's text as a comment above the element's code; these comments, read
/// in the order of the diagrams, tell where each element's lines begin, and the indentation
/// where they end (a loop's or a branch's lines reach over its body to its closing line).
class CodeLineMap {
public:
    /// The node of each line of `code` (null for the file's own lines: its header, helpers,
    /// declarations). `skeleton` is the skeleton of the same diagrams in the same language;
    /// `code` is either that skeleton or the strict program, whose lines are the skeleton's
    /// without the comments.
    static std::vector<const DiagramNode*> Of(const std::vector<const DiagramTree*>& diagrams,
                                              CodeLanguage language, const QString& code,
                                              const QString& skeleton);
    /// The lines of one node and of everything it encloses, counted from 0.
    static std::vector<int> LinesOf(const std::vector<const DiagramNode*>& map,
                                    const DiagramNode& node);
};

}  // namespace kp::codegen
