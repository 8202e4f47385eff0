#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

#include "core/diagramdocument.h"
#include "core/documentfile.h"

namespace kp {

class FileOperations;
class ValueReader;
class ValueWriter;

/// The one reader and writer of diagram files as data: the format tag, the document record,
/// the root record with every element record and the block ends, and the settings block, for
/// every tag the program reads ("VODO-V" and a number) and writes ("VODO-V01", or an earlier
/// version's). Files of the old generation are read by `OldFormatReader`. Reading fills a
/// `DiagramDocument` value by value and stops at the first faulty value with the reader's
/// German text ("Ungültiger Wert der Eigenschaft", "Stream-Read-Fehler ", "Klasse %s nicht
/// gefunden"); what was read until then stays in the document. Element records on the
/// clipboard use the same element functions.
class DiagramCodec {
public:
    /// Reads a whole file from the start of `file` (opened for reading), either generation.
    static LoadOutcome Read(QIODevice& file, DiagramDocument& document);
    /// Opens and reads `fileName` (regular files only); `progress` hears of every piece read.
    static LoadOutcome ReadFile(const QString& fileName, DiagramDocument& document,
                                const LoadProgress& progress = {});

    /// Writes the tag ("VODO-V01" unless `document.earlierFormat`, else the tag of its
    /// version) and the document; false when a write failed.
    static bool Write(QIODevice& device, const DiagramDocument& document);
    /// The bytes Write writes.
    static QByteArray Bytes(const DiagramDocument& document);
    /// Saves into `fileName` with the backup, as SaveDiagramFile does.
    static SaveOutcome SaveFile(const QString& fileName, const DiagramDocument& document,
                                FileOperations& ops);

    /// The document record and the root record behind the tag, read with `formatVersion`.
    static void ReadBody(ValueReader& reader, qint16 formatVersion, DiagramDocument& document);
    static void WriteBody(ValueWriter& writer, qint16 formatVersion,
                          const DiagramDocument& document);
    /// The root record: title, frame width, top block, and unless `formatVersion` is 0 the
    /// settings block.
    static void ReadRoot(ValueReader& reader, qint16 formatVersion, DiagramDocument& document);
    static void WriteRoot(ValueWriter& writer, qint16 formatVersion,
                          const DiagramDocument& document);

    /// A block list: element records up to the block end ("GRPEND", compared exactly). Each
    /// node is in the list before its data is read. Counts one level of nesting.
    static void ReadBlock(ValueReader& reader, NodeList& block);
    static void WriteBlock(ValueWriter& writer, const NodeList& block);
    /// The data of a node after its class name (the root's layout for none). A multi-way
    /// branch without branches is written with one new case branch, so that it reads back.
    static void ReadData(ValueReader& reader, DiagramNode& node);
    static void WriteData(ValueWriter& writer, const DiagramNode& node);
    /// An element record: the class name, then the data. Names of kinds a block cannot hold
    /// fail with "Klasse %s nicht gefunden".
    static std::unique_ptr<DiagramNode> ReadElement(ValueReader& reader);
    /// An element record of any kind, case branches included (as the clipboard holds them).
    static std::unique_ptr<DiagramNode> ReadAnyElement(ValueReader& reader);
    static void WriteElement(ValueWriter& writer, const DiagramNode& node);

    /// "GRPEND".
    static QByteArray BlockEnd();
    /// The block end as it is encoded.
    static QByteArray EncodedBlockEnd();
    static void WriteBlockEnd(ValueWriter& writer);

    /// What a record holds beside its own values, written by the caller (the undo history
    /// copies the records it wrote before where nothing in them changed): each block list
    /// with its end (numbered as `DiagramNode::Blocks` names them, the root's top block 0)
    /// and each case branch's data.
    class RecordParts {
    public:
        virtual ~RecordParts() = default;
        virtual void WriteBlock(ValueWriter& writer, int block) = 0;
        virtual int Branches() const { return 0; }
        virtual void WriteBranch(ValueWriter& writer, int branch) = 0;
    };
    /// The data of `values` (its own values; its blocks and branches are ignored), with the
    /// parts from `parts`.
    static void WriteData(ValueWriter& writer, const DiagramNode& values, RecordParts& parts);
    static void WriteElement(ValueWriter& writer, const DiagramNode& values, RecordParts& parts);
    /// The root record of `values` (its block ignored) with the top block from `parts`, and
    /// the settings block unless none is given.
    static void WriteRoot(ValueWriter& writer, const DiagramTree& values,
                          const DiagramSettings* settings, RecordParts& parts);
};

}  // namespace kp
