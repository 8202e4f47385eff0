#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/diagramdocument.h"

namespace kp {

/// The diagram file formats the converter reads and writes besides pictures.
enum class DiagramFormat {
    Stg,  ///< the program's own files
    Nsd,  ///< the XML files of other Struktogramm editors
};

/// Conversions between diagram files without a window: `.stg` to `.nsd` and back. Reading an
/// `.nsd` file gives a document with the diagram and the settings a new document has; what the
/// reading changed comes back as warnings.
class DiagramConversion {
public:
    /// The format a name ends in (".stg", ".nsd", any letter case), or none.
    static std::optional<DiagramFormat> FormatOfName(const QString& name);
    /// The format of an option value ("stg", "nsd"), or none.
    static std::optional<DiagramFormat> FormatOfValue(const QString& value);
    static QString ExtensionOf(DiagramFormat format);
    /// Whether `fileName` is to be read as an `.nsd` file: by its name, or, whatever its name,
    /// by content that starts as XML does.
    static bool IsNsdFile(const QString& fileName);

    /// Reads a diagram file of either format into `document`; returns the message for a file
    /// that cannot be read (empty when it was), and the reading's warnings.
    static QString Read(const QString& fileName, DiagramDocument& document, QStringList& warnings);
    /// Writes `document` as `format` into `fileName`; returns the message, empty on success.
    static QString Write(DiagramDocument document, const QString& fileName, DiagramFormat format);
    /// Reads `input` and writes it as `format` into `output`.
    static QString Convert(const QString& input, const QString& output, DiagramFormat format,
                           QStringList& warnings);

    /// A new document holding `tree`, as a diagram read from an `.nsd` file starts: the
    /// window's place and size of a new document, the panel growing with the diagram.
    static DiagramDocument DocumentOf(DiagramTree tree);
};

}  // namespace kp
