#pragma once

#include <QByteArray>

#include "core/diagramsettings.h"
#include "core/diagramtree.h"
#include "core/documentrecord.h"

namespace kp {

/// The diagram font of an old file: a logical font description of the window system.
struct OldFontRecord {
    qint16 height = 0;   ///< as FontRecord::height; 0 leaves the size alone
    quint16 weight = 0;  ///< above 600: bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QByteArray face;  ///< at most 31 bytes of code page 1252; empty keeps the name

    friend bool operator==(const OldFontRecord&, const OldFontRecord&) = default;
};

/// A whole diagram file as data: where it came from, the document record, the diagram tree
/// and the settings block. Reading fills it value by value, so after an error it holds what
/// was read before it (`recordValues`, `settingsRead` and the tree's partial nodes say how
/// far reading came); writing writes exactly what it holds.
struct DiagramDocument {
    enum class Origin {
        New,     ///< not read from a file
        Tagged,  ///< a file of tagged values
        Old,     ///< a file of the old generation (first word 1010)
    };
    /// The number of values of a complete document record.
    static constexpr int RecordValueCount = 13;

    Origin origin = Origin::New;
    /// The format version of the tag (1 for "VODO-V01"), -1 for the old format; for writing:
    /// the version of an earlier format, or anything when `earlierFormat` is false.
    qint16 formatVersion = 0;
    /// To be saved in an earlier format: the tag was not exactly "VODO-V01", or the file is
    /// of the old format.
    bool earlierFormat = false;

    DocumentRecord record;
    /// How many values of the record were read (all 13 once it is complete). Writing always
    /// writes all of them.
    int recordValues = 0;
    DiagramTree tree;
    /// The colours of the settings block. `Text` is not part of it: it is the font colour.
    DiagramSettings settings;
    /// The settings block was read whole (never for format version 0).
    bool settingsRead = false;

    /// Only for the old format: the diagram font, and the root's size in the file (the
    /// panel's inner size, may be negative in a damaged file).
    OldFontRecord oldFont;
    int oldWidth = 0;
    int oldHeight = 0;

    /// The format version the root record is written with: the earlier one, else 32767.
    qint16 WrittenVersion() const;
};

}  // namespace kp
