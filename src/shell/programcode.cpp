#include "shell/programcode.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "codegen/codegenerator.h"
#include "codegen/codelinemap.h"
#include "codegen/languagehelpers.h"
#include "documents/documentwindow.h"
#include "elements/diagramtexsizes.h"
#include "elements/element.h"
#include "elements/elementnodes.h"
#include "language/checker.h"

namespace kp {

using codegen::CodeLanguage;

namespace {

/// How a finding names its diagram: the file's name, else the document's caption.
QString NameOf(const lang::RoutineLibrary::Routine& r,
               const QHash<const DiagramTree*, QString>& captions) {
    if (!r.fileName.isEmpty()) return QFileInfo(r.fileName).fileName();
    return captions.value(r.tree.get());
}

void Parents(const NodeList& list, const DiagramNode* parent,
             QHash<const DiagramNode*, const DiagramNode*>& out) {
    for (const auto& n : list) {
        out.insert(n.get(), parent);
        for (const NodeList* b : std::as_const(*n).Blocks()) Parents(*b, n.get(), out);
        Parents(n->branches, n.get(), out);
    }
}

}  // namespace

ProgramCode::Result ProgramCode::Make(TMDIChild& main, const QList<TMDIChild*>& open,
                                      const Loader& loader, CodeLanguage language, Mode mode,
                                      const QString& programName, bool withLines,
                                      std::shared_ptr<lang::SyntaxCache> syntax) {
    Result result;
    if (!main.Root()) return result;
    lang::RoutineLibrary library(loader);
    // The check reads the texts through the kept readings too (a copy of a hash is shared
    // until either changes), and hands back what it read anew.
    if (syntax) library.Syntax() = *syntax;
    ElementNodes::Origins origins;
    QHash<const DiagramTree*, QString> captions;
    auto add = [&](TMDIChild& document) {
        if (!document.Root()) return;
        auto tree = std::make_shared<DiagramTree>(ElementNodes::Tree(*document.Root(), &origins));
        captions.insert(tree.get(), document.Caption());
        library.Add(std::move(tree), document.FileName());
    };
    add(main);
    for (TMDIChild* document : open)
        if (document != &main) add(*document);
    library.LoadCalled();

    // The diagrams the program reaches: the main one and every routine its calls find.
    std::vector<const lang::RoutineLibrary::Routine*> reached{library.Routines().front().get()};
    QSet<const lang::RoutineLibrary::Routine*> seen{reached.front()};
    for (size_t i = 0; i < reached.size(); ++i) {
        const lang::RoutineLibrary::Routine& r = *reached[i];
        for (const QString& name : library.CalledNames(*r.tree)) {
            QString why;
            const lang::RoutineLibrary::Routine* called = library.Find(name, r.fileName, why);
            if (called && !seen.contains(called)) {
                seen.insert(called);
                reached.push_back(called);
            }
        }
    }
    std::vector<const DiagramTree*> diagrams;
    for (const auto& r : library.Routines())
        if (seen.contains(r.get())) diagrams.push_back(r->tree.get());

    if (language != CodeLanguage::Latex && mode != Mode::Skeleton) {
        for (const auto& r : library.Routines()) {
            if (!seen.contains(r.get())) continue;
            for (const lang::Finding& f : lang::Checker::Check(library, *r))
                result.findings << NameOf(*r, captions) + QStringLiteral(", ") + f.Text();
        }
    }
    if (syntax) *syntax = library.Syntax();
    codegen::CodeRequest request;
    request.language = language;
    request.programName = programName;
    request.checked = mode != Mode::Skeleton;
    request.withSkeleton = withLines;
    request.syntax = std::move(syntax);
    // LaTeX draws the diagram at the sizes the window lays it out with.
    if (language == CodeLanguage::Latex)
        request.texSizes = DiagramTexSizes::Of(*main.Root(), origins);
    request.skeleton =
        mode == Mode::Skeleton || (mode == Mode::Shown && !result.findings.isEmpty());
    codegen::CodeResult code;
    if (mode != Mode::Strict || result.findings.isEmpty())
        code = codegen::GenerateCode(diagrams, request);
    if (!code.ok && mode == Mode::Shown && !request.skeleton) {
        // What the generator refuses, the skeleton still writes.
        for (const auto& f : code.findings) result.findings << f.Describe();
        request.skeleton = true;
        code = codegen::GenerateCode(diagrams, request);
    } else if (!code.ok) {
        for (const auto& f : code.findings) result.findings << f.Describe();
    }
    result.ok = code.ok;
    result.skeleton = request.skeleton;
    if (!code.ok) return result;
    result.code = code.code;
    if (!withLines) return result;

    std::vector<const DiagramNode*> map;
    if (language == CodeLanguage::Latex)
        codegen::StruktexWriter::Document(*diagrams.front(), request.texSizes, &map);
    else
        map = codegen::CodeLineMap::Of(diagrams, language, code.code, code.skeleton);
    QHash<const DiagramNode*, const DiagramNode*> parents;
    for (const DiagramTree* d : diagrams) Parents(d->block, nullptr, parents);
    result.lineElements.reserve(map.size());
    for (size_t i = 0; i < map.size(); ++i) {
        OT_STGROBJ* element = map[i] ? origins.value(map[i]) : nullptr;
        result.lineElements.emplace_back(element);
        for (const DiagramNode* n = map[i]; n; n = parents.value(n))
            if (OT_STGROBJ* e = origins.value(n)) {
                QList<int>& lines = result.elementLines[e];
                if (lines.isEmpty()) result.elements << e;
                lines << int(i);
            }
    }
    return result;
}

QString ProgramCode::Result::RefusalText() const {
    return QStringLiteral("Nicht exportiert, die Prüfung meldet:\n  ") +
           findings.join(QStringLiteral("\n  "));
}

QString ProgramCode::ProgramNameOf(const TMDIChild& document, CodeLanguage language) {
    const QString base = document.FileName().isEmpty()
                             ? QStringLiteral("Programm")
                             : QFileInfo(document.FileName()).completeBaseName();
    return codegen::ProgramName(language, base);
}

QString ProgramCode::ProposedFileName(const TMDIChild& document, CodeLanguage language) {
    const QString ext = QLatin1Char('.') + codegen::Extension(language);
    if (document.FileName().isEmpty()) return QStringLiteral("Programm") + ext;
    const QFileInfo file(document.FileName());
    return file.absoluteDir().filePath(file.completeBaseName() + ext);
}

}  // namespace kp
