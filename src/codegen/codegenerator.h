#pragma once

#include <QString>
#include <vector>

#include "codegen/codelanguage.h"
#include "codegen/lowering.h"
#include "codegen/struktexwriter.h"

namespace kp::codegen {

struct CodeRequest {
    CodeLanguage language = CodeLanguage::Python;
    /// Writes a program even from a diagram with findings: every text as a comment, prose as
    /// a no-op, prose conditions as a stub that is false.
    bool skeleton = false;
    /// LaTeX: only the environment.
    bool texFragment = false;
    /// The output file's name without its extension: Java's public class, Pascal's program.
    QString programName = QStringLiteral("Programm");
    TexSizes texSizes;
    /// The caller has run the check on these diagrams and it found nothing: it is not run again.
    bool checked = false;
    /// The skeleton is wanted as well (the line map reads it): written from the same lowering.
    bool withSkeleton = false;
    /// Where the texts' readings come from (see LoweredProgram::Lower); null: a cache of its own.
    std::shared_ptr<lang::SyntaxCache> syntax;
};

struct CodeResult {
    /// False when findings refuse the diagram; `code` is empty then.
    bool ok = false;
    QString code;
    /// With `withSkeleton`: the skeleton of the same diagrams (`code` itself for a skeleton).
    QString skeleton;
    std::vector<Finding> findings;
};

/// Turns diagrams into a program: the first is the main program, the others the routines its
/// calls may find (by title). Strict unless `skeleton`: a finding refuses the whole program.
CodeResult GenerateCode(const std::vector<const DiagramTree*>& diagrams,
                        const CodeRequest& request);

}  // namespace kp::codegen
