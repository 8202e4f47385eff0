#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/diagramtree.h"
#include "language/parser.h"

namespace kp::lang {

/// The diagrams a run may call, and how a routine is found by name: among the diagrams
/// added (the open documents, or the files of the command line) by the name in their title,
/// else as `<name>.stg` (in any letter case) in the folder of the calling diagram, which is
/// then loaded and added.
class RoutineLibrary {
public:
    struct Routine {
        std::shared_ptr<const DiagramTree> tree;
        /// The file it was read from; empty for a diagram never saved.
        QString fileName;
        /// The title as the language reads it (name and parameters); `error` set for a title
        /// that is prose.
        std::shared_ptr<const ElementSyntax> title;

        QString Name() const { return title->error ? QString() : title->routine.name; }
    };

    /// Reads a diagram file; null with `error` set when it cannot.
    using Loader =
        std::function<std::shared_ptr<const DiagramTree>(const QString& fileName, QString& error)>;

    RoutineLibrary() = default;
    explicit RoutineLibrary(Loader loader) : loader_(std::move(loader)) {}

    /// Adds a diagram; returns its entry.
    const Routine& Add(std::shared_ptr<const DiagramTree> tree, const QString& fileName = {});
    const std::vector<std::unique_ptr<Routine>>& Routines() const { return routines_; }

    /// The routine `name` as a diagram read from `callerFile` calls it; null with `error` set
    /// (German) when there is none.
    const Routine* Find(const QString& name, const QString& callerFile, QString& error);

    /// Finds, and so loads, every routine the diagrams added call, and those they call, so
    /// that a run finds them without reading a file (the window reads files on its own
    /// thread only). Calls that find nothing are left for the run to report.
    void LoadCalled();

    /// The names of the routines a diagram calls, in the order of the diagram, each once.
    QStringList CalledNames(const DiagramTree& tree);

    SyntaxCache& Syntax() { return syntax_; }

private:
    Loader loader_;
    SyntaxCache syntax_;
    std::vector<std::unique_ptr<Routine>> routines_;
};

}  // namespace kp::lang
