#pragma once

#include <QString>
#include <optional>

#include "codeimport/nsdreader.h"
#include "core/diagramdocument.h"

namespace kp {

/// `.nsd` files on the disk, for the window and the converter alike: which files are ones,
/// reading one into a document as a diagram read from it starts, writing a diagram as one.
class NsdFile {
public:
    /// Whether the name ends in ".nsd" (any letter case).
    static bool HasNsdName(const QString& fileName);
    /// Whether `fileName` is to be read as an `.nsd` file: by its name, or, whatever its name,
    /// by content that starts as XML does (the program's own files begin with a tag byte or
    /// the old format's first word, never with a blank or "<").
    static bool IsNsd(const QString& fileName);

    /// Reads the file; none, with `error` set to the message for the user, when it cannot be
    /// opened or is no readable `.nsd` file.
    static std::optional<NsdImport> Read(const QString& fileName, QString& error);
    /// A document holding `tree` as a new document has it: the window's usual size, the
    /// panel growing with the diagram, the default colours.
    static DiagramDocument DocumentOf(DiagramTree tree);

    /// Writes the diagram as an `.nsd` file (a complete file or none); returns the message for
    /// the user, empty on success.
    static QString Write(const DiagramTree& tree, const QString& fileName);
};

}  // namespace kp
