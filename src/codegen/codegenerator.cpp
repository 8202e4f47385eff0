#include "codegen/codegenerator.h"

#include "codegen/codewriter.h"
#include "language/checker.h"

namespace kp::codegen {

using L = CodeLanguage;

namespace {

/// The check of the main diagram and of every routine it reaches, as a run finds them.
std::vector<Finding> CheckFindings(const std::vector<const DiagramTree*>& diagrams) {
    lang::RoutineLibrary library;
    for (const DiagramTree* d : diagrams) library.Add(std::make_shared<DiagramTree>(d->Clone()));
    std::vector<Finding> out;
    for (const auto& routine : library.Routines())
        for (const lang::Finding& f : lang::Checker::Check(library, *routine))
            out.push_back(Finding{routine->tree->Title(), QString(), f.Text()});
    return out;
}

}  // namespace

CodeResult GenerateCode(const std::vector<const DiagramTree*>& diagrams,
                        const CodeRequest& request) {
    CodeResult result;
    if (diagrams.empty()) return result;
    if (request.language == L::Latex) {
        result.ok = true;
        result.code = request.texFragment
                          ? StruktexWriter::Fragment(*diagrams.front(), request.texSizes)
                          : StruktexWriter::Document(*diagrams.front(), request.texSizes);
        return result;
    }
    if (!request.skeleton && !request.checked) {
        // Strict: the check's findings, in its own words, refuse the program.
        result.findings = CheckFindings(diagrams);
        if (!result.findings.empty()) return result;
    }
    LoweredProgram program = LoweredProgram::Lower(diagrams, request.skeleton, request.syntax);
    result.findings = program.findings;
    if (!request.skeleton && !result.findings.empty()) return result;
    result.ok = true;
    result.code = CodeWriter(program, request).Run();
    if (request.withSkeleton) {
        if (request.skeleton) {
            result.skeleton = result.code;
        } else {
            // Without findings, the skeleton's lowering is the strict one: only the writing
            // differs.
            CodeRequest other = request;
            other.skeleton = true;
            program.skeleton = true;
            result.skeleton = CodeWriter(program, other).Run();
        }
    }
    return result;
}

}  // namespace kp::codegen
