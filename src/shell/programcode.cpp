/*
 * Turns a diagram window, with the routines its calls reach, into program source and a map from
 * the source lines back to the diagram's elements. Make copies the windows into trees, lets the
 * library look up called routines, gathers the check's findings for the reached ones and then has
 * the generator write the program or its skeleton. The copying also fills a table from node to
 * element, and that table later links output lines to elements. The line queries of the result
 * walk this nesting when asked.
 */
#include "shell/programcode.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "codegen/codegenerator.h"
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

// Enters the nodes of the list, and those nested in them, with the node that encloses them. Nodes
// of the outermost list get null, which ends a climb upwards.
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
    // Filled by the ElementNodes::Tree calls below, from a copied node to the element it was made
    // from. Diagrams read through the loader get no entries here, so their nodes lead to no
    // element.
    ElementNodes::Origins origins;
    QHash<const DiagramTree*, QString> captions;
    auto add = [&](TMDIChild& document) {
        if (!document.Root()) return;
        auto tree = std::make_shared<DiagramTree>(ElementNodes::Tree(*document.Root(), &origins));
        captions.insert(tree.get(), document.Caption());
        library.Add(std::move(tree), document.FileName());
    };
    // The main document goes in first: the search below starts at the library's front routine.
    add(main);
    for (TMDIChild* document : open)
        if (document != &main) add(*document);
    library.LoadCalled();

    // The diagrams the program reaches: the main one and every routine its calls find.
    std::vector<const lang::RoutineLibrary::Routine*> reached{library.Routines().front().get()};
    QSet<const lang::RoutineLibrary::Routine*> seen{reached.front()};
    // The vector grows while it is walked, hence the index instead of an iterator; `r` refers to
    // the routine itself and stays good after a push_back. If the main diagram calls A and A calls
    // B, `reached` grows from {main} to {main, A} to {main, A, B}. `seen` keeps recursive routines
    // from being added again, which would never end.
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
    // Taken in the library's order, not the order of discovery; the main diagram is its front and
    // so stays first for the generator.
    for (const auto& r : library.Routines())
        if (seen.contains(r.get())) diagrams.push_back(r->tree.get());

    // LaTeX and the skeleton skip the check, so a finding of the check can neither refuse them nor
    // turn LaTeX into a skeleton.
    if (language != CodeLanguage::Latex && mode != Mode::Skeleton) {
        for (const auto& r : library.Routines()) {
            if (!seen.contains(r.get())) continue;
            const QString name = NameOf(*r, captions) + QStringLiteral(", ");
            for (const lang::Finding& f : lang::Checker::Check(library, *r))
                result.findings << name + f.Text();
        }
    }
    // Handed back before the refusals below, so a refused program keeps its readings too, and
    // before `syntax` is moved into the request.
    if (syntax) *syntax = library.Syntax();
    codegen::CodeRequest request;
    request.language = language;
    request.programName = programName;
    request.checked = mode != Mode::Skeleton;
    request.withLines = withLines;
    request.syntax = std::move(syntax);
    // LaTeX draws the diagram at the sizes the window lays it out with.
    if (language == CodeLanguage::Latex)
        request.texSizes = DiagramTexSizes::Of(*main.Root(), origins);
    request.skeleton =
        mode == Mode::Skeleton || (mode == Mode::Shown && !result.findings.isEmpty());
    codegen::CodeResult code;
    // A strict program with findings does not reach the generator; the findings gathered so far
    // are what RefusalText then shows.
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
    // A Shown result can be ok and still hold findings: the skeleton was written, and they tell
    // why it is not the program.
    result.ok = code.ok;
    result.skeleton = request.skeleton;
    if (!code.ok) return result;
    result.code = code.code;
    if (!withLines) return result;

    const std::vector<const DiagramNode*>& map = code.lines;
    QHash<const DiagramNode*, const DiagramNode*> parents;
    for (const DiagramTree* d : diagrams) Parents(d->block, nullptr, parents);
    // The nearest node at or above `n` that an element stands for.
    const auto nearest = [&](const DiagramNode* n) {
        while (n && !origins.contains(n)) n = parents.value(n);
        return n;
    };
    // Each line belongs to its own element alone; an element's lines and those it encloses
    // are gathered when asked for, so a deep diagram keeps no list per level.
    QHash<const DiagramNode*, QList<int>> own;
    QList<const DiagramNode*> owners;
    result.lineElements.reserve(map.size());
    // One pass fills two tables. `lineElements` takes the line's exact node, so a node without an
    // element gives null, while `own` credits such a line to the nearest enclosing node that has
    // one.
    for (size_t i = 0; i < map.size(); ++i) {
        result.lineElements.emplace_back(map[i] ? origins.value(map[i]) : nullptr);
        if (const DiagramNode* n = nearest(map[i])) {
            QList<int>& lines = own[n];
            // Noted at a node's first line, so `owners` follows the order of the code, which the
            // hash does not keep.
            if (lines.isEmpty()) owners << n;
            lines << int(i);
        }
    }
    QSet<const DiagramNode*> linked;
    for (const DiagramNode* owner : std::as_const(owners)) {
        // Climbs from each owner and stops at a node already linked, because everything above it
        // was linked at that time; an element is thus entered once. For a loop with a body, the
        // loop goes to `outermost`, the body to `enclosed` of the loop, and the climb ends there.
        // An enclosing element without lines of its own still gets an entry, so that the walk
        // reaches what it encloses.
        for (const DiagramNode* n = owner; n && !linked.contains(n);) {
            linked.insert(n);
            OT_STGROBJ* e = origins.value(n);
            result.ownLines.insert(e, own.value(n));
            const DiagramNode* p = nearest(parents.value(n));
            if (p)
                result.enclosed[origins.value(p)] << e;
            else
                result.outermost << e;
            n = p;
        }
    }
    return result;
}

// Starts the walk at the element itself, so only its own subtree is visited. For null the walk
// begins at the outermost elements but marks none, and the list is empty.
QList<int> ProgramCode::Result::LinesOf(const OT_STGROBJ* element) const {
    return MarkedLines([element](const OT_STGROBJ* e) { return e == element; }, element);
}

QList<int> ProgramCode::Result::MarkedLines(const std::function<bool(const OT_STGROBJ*)>& marked,
                                            const OT_STGROBJ* within) const {
    QList<int> lines;
    // Depth first with a stack of its own: a diagram may nest as deep as a file holds.
    std::vector<std::pair<const OT_STGROBJ*, bool>> stack;
    if (within) {
        stack.emplace_back(within, false);
    } else {
        for (const QPointer<OT_STGROBJ>& e : outermost) stack.emplace_back(e.data(), false);
    }
    while (!stack.empty()) {
        const auto [e, enclosing] = stack.back();
        stack.pop_back();
        // The mark is passed down, so everything inside a marked element counts as marked. An
        // element deleted since Make reads as null here and is not put to `marked`.
        const bool mark = enclosing || (e && marked(e));
        if (mark) lines << ownLines.value(e);
        for (const QPointer<OT_STGROBJ>& c : enclosed.value(e)) stack.emplace_back(c.data(), mark);
    }
    // The stack gives lines element by element: a loop owning 2 and 5 around a body owning 3 and 4
    // gives 2, 5, 3, 4. Sorting restores the order of the code.
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString ProgramCode::Result::RefusalText() const {
    return QStringLiteral("Nicht exportiert, die Prüfung meldet:\n  ") +
           findings.join(QStringLiteral("\n  "));
}

QString ProgramCode::ProgramNameOf(const TMDIChild& document, CodeLanguage language) {
    // Only the last suffix is cut off: "sort.v2.stg" gives "sort.v2", which ProgramName then fits
    // to the language.
    const QString base = document.FileName().isEmpty()
                             ? QStringLiteral("Programm")
                             : QFileInfo(document.FileName()).completeBaseName();
    return codegen::ProgramName(language, base);
}

// A saved document gives an absolute path beside its file, one never saved a bare name without a
// folder.
QString ProgramCode::ProposedFileName(const TMDIChild& document, CodeLanguage language) {
    const QString ext = QLatin1Char('.') + codegen::Extension(language);
    if (document.FileName().isEmpty()) return QStringLiteral("Programm") + ext;
    const QFileInfo file(document.FileName());
    return file.absoluteDir().filePath(file.completeBaseName() + ext);
}

}  // namespace kp
