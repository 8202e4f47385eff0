/*
 * Holds the diagrams a run may call and looks a routine up by name, first among the entries held,
 * then as a file in the caller's folder. Find passes a file it loads to Add, so a later call of it
 * needs no reading. LoadCalled does this ahead of a run, feeding the names from CalledNames to
 * Find until no entry is left to visit.
 */
#include "language/routinelibrary.h"

#include <QDir>
#include <QFileInfo>

namespace kp::lang {

const RoutineLibrary::Routine& RoutineLibrary::Add(std::shared_ptr<const DiagramTree> tree,
                                                   const QString& fileName) {
    auto r = std::make_unique<Routine>();
    // Must come before the move below, which leaves `tree` null.
    r->title = syntax_.OfTitle(tree->title);
    r->tree = std::move(tree);
    // Stored absolute because Find compares it with the absolute path it builds.
    r->fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    routines_.push_back(std::move(r));
    return *routines_.back();
}

const RoutineLibrary::Routine* RoutineLibrary::Find(const QString& name, const QString& callerFile,
                                                    QString& error) {
    for (const auto& r : routines_)
        if (r->Name() == name) return r.get();
    if (!callerFile.isEmpty() && loader_) {
        const QDir folder = QFileInfo(callerFile).absoluteDir();
        const QString wanted = name + QStringLiteral(".stg");
        const QStringList entries = folder.entryList(QDir::Files);
        // Listing the folder lets the letter case differ even where file names are case-sensitive:
        // a call of `sort` finds `Sort.STG`.
        for (const QString& entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            const QString path = folder.absoluteFilePath(entry);
            // A held file whose title differs from its file name slips past the search by title;
            // matching its path avoids loading it twice.
            for (const auto& r : routines_)
                if (r->fileName == path) return r.get();
            QString why;
            auto tree = loader_(path, why);
            if (!tree) {
                error = QStringLiteral("Das Unterprogramm »%1« lässt sich nicht aus %2 lesen: %3")
                            .arg(name, entry, why);
                return nullptr;
            }
            return &Add(std::move(tree), path);
        }
    }
    error = QStringLiteral("Das Unterprogramm »%1« gibt es nicht").arg(name);
    return nullptr;
}

namespace {

void CallsIn(const Expr& e, QStringList& names) {
    // Added before the operands are searched, so `f(g(f(1)))` gives f, then g.
    if (e.kind == ExprKind::Call && e.builtin == Builtin::None && !names.contains(e.text))
        names << e.text;
    for (const ExprPtr& o : e.operands) CallsIn(*o, names);
}

void CallsIn(const ElementSyntax& s, QStringList& names) {
    // Expressions the element does not use are null, as they are after a reading error.
    auto in = [&](const ExprPtr& e) {
        if (e) CallsIn(*e, names);
    };
    for (const Statement& st : s.statements) {
        in(st.target);
        in(st.value);
        for (const ExprPtr& v : st.values) in(v);
    }
    in(s.loop.condition);
    in(s.loop.from);
    in(s.loop.to);
    in(s.loop.collection);
    in(s.repeat.condition);
    in(s.condition);
}

void CallsIn(const NodeList& list, SyntaxCache& syntax, QStringList& names) {
    for (const auto& node : list) {
        CallsIn(*syntax.Of(*node), names);
        for (const NodeList* block : node->Blocks()) CallsIn(*block, syntax, names);
        for (const auto& branch : node->branches) CallsIn(branch->body, syntax, names);
    }
}

}  // namespace

QStringList RoutineLibrary::CalledNames(const DiagramTree& tree) {
    QStringList names;
    CallsIn(tree.block, syntax_, names);
    return names;
}

void RoutineLibrary::LoadCalled() {
    // Find may append to `routines_`, so this goes by index and asks for the size each time, which
    // also visits entries just loaded. Routines calling each other add nothing new, so the loop
    // ends.
    for (size_t i = 0; i < routines_.size(); ++i) {
        const Routine* r = routines_[i].get();
        const QString file = r->fileName;
        for (const QString& name : CalledNames(*r->tree)) {
            QString error;
            Find(name, file, error);
        }
    }
}

}  // namespace kp::lang
