/*
 * Turns diagram documents into streams of typed values and back, for whole files and for single
 * element records. Loading and saving go through a private adapter that the document file
 * functions call back once the tag is handled; from there the record, the root and the nested
 * blocks follow in a fixed order. Reading recurses from block to element data and back to blocks,
 * each block closed by an end marker where a class name could stand. Writing mirrors that order,
 * but takes nested content from a RecordParts object. Reader and writer must change together.
 */
#include "core/diagramcodec.h"

#include <QBuffer>

#include "core/elementkinds.h"
#include "core/fileoperations.h"
#include "core/oldformatreader.h"
#include "core/valuereader.h"
#include "core/valuewriter.h"

namespace kp {

namespace {

/// A 16-bit field keeps the low 16 bits of the value read.
qint32 LowBits(qint32 v) {
    // The result is signed: 65535 gives -1 and 70000 gives 4464.
    return qint16(quint16(quint32(v) & 0xFFFF));
}

/// A document as loading and saving see it, read into and written from a DiagramDocument.
class CodecDocument final : public FiledDocument {
public:
    explicit CodecDocument(DiagramDocument& document) : read_(&document), write_(&document) {}
    // Leaves read_ null, so an object made from a const document may only be given to the writing
    // functions.
    explicit CodecDocument(const DiagramDocument& document) : write_(&document) {}

    void ReadDocument(ValueReader& reader, qint16 formatVersion) override {
        read_->origin = DiagramDocument::Origin::Tagged;
        read_->formatVersion = formatVersion;
        DiagramCodec::ReadBody(reader, formatVersion, *read_);
    }
    void WriteDocument(ValueWriter& writer, qint16 formatVersion) override {
        DiagramCodec::WriteBody(writer, formatVersion, *write_);
    }
    bool ReadOldDocument(QIODevice& file) override {
        file.seek(2);
        // True means a faulty file: LoadDiagramFrom turns it into BadFormat.
        return OldFormatReader::Read(file, *read_);
    }

private:
    DiagramDocument* read_ = nullptr;
    const DiagramDocument* write_;
};

/// The file's version and whether it is to be saved in an earlier format, kept in the
/// document too.
void NoteOutcome(const LoadOutcome& out, DiagramDocument& document) {
    // LoadDiagramFrom turns a StreamError into an outcome, so this also runs after a failed load
    // and marks the partly read document.
    document.formatVersion = out.formatVersion;
    document.earlierFormat = out.oldFormat;
}

/// The parts of a node: its own blocks and branches.
class NodeParts final : public DiagramCodec::RecordParts {
public:
    explicit NodeParts(const DiagramNode& node) : node_(node) {}
    void WriteBlock(ValueWriter& writer, int block) override {
        // Only a two-way branch looks at the block number: 0 is yes, 1 is no, the order ReadData
        // reads them in.
        const NodeList& list = node_.kind != NodeKind::TwoWayBranch ? node_.body
                               : block == 0                         ? node_.yes
                                                                    : node_.no;
        DiagramCodec::WriteBlock(writer, list);
    }
    int Branches() const override { return int(node_.branches.size()); }
    void WriteBranch(ValueWriter& writer, int branch) override {
        // No class name goes before a branch's data, since ReadData knows from the list that each
        // entry is a case branch.
        DiagramCodec::WriteData(writer, *node_.branches[size_t(branch)]);
    }

private:
    const DiagramNode& node_;
};

/// The top block of a tree.
class TreeParts final : public DiagramCodec::RecordParts {
public:
    explicit TreeParts(const DiagramTree& tree) : tree_(tree) {}
    void WriteBlock(ValueWriter& writer, int) override {
        DiagramCodec::WriteBlock(writer, tree_.block);
    }
    void WriteBranch(ValueWriter&, int) override {}

private:
    const DiagramTree& tree_;
};

}  // namespace

// ReadBlock compares this with the string that would otherwise be a class name, so no element kind
// may carry this name.
QByteArray DiagramCodec::BlockEnd() {
    return QByteArrayLiteral("GRPEND");
}

QByteArray DiagramCodec::EncodedBlockEnd() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ValueWriter writer(&buffer, 16);
        WriteBlockEnd(writer);
    }
    return buffer.data();
}

void DiagramCodec::WriteBlockEnd(ValueWriter& writer) {
    writer.PutString(BlockEnd());
}

// For a tagged file the document should be a new one: ReadBlock appends to the list it is given,
// so nodes already in the top block would stay in front of those read.
LoadOutcome DiagramCodec::Read(QIODevice& file, DiagramDocument& document) {
    CodecDocument filed(document);
    const LoadOutcome out = LoadDiagramFrom(file, filed);
    NoteOutcome(out, document);
    return out;
}

LoadOutcome DiagramCodec::ReadFile(const QString& fileName, DiagramDocument& document,
                                   const LoadProgress& progress) {
    CodecDocument filed(document);
    const LoadOutcome out = LoadDiagramFile(fileName, filed, progress);
    NoteOutcome(out, document);
    return out;
}

bool DiagramCodec::Write(QIODevice& device, const DiagramDocument& document) {
    CodecDocument filed(document);
    // The version counts only with earlierFormat. A document with version 0 and earlierFormat
    // false still gets the current tag and a settings block; with earlierFormat true it gets
    // "VODO-V00" and no such block.
    return WriteDiagramTo(device, document.earlierFormat, document.formatVersion, filed);
}

QByteArray DiagramCodec::Bytes(const DiagramDocument& document) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Write(buffer, document);
    return buffer.data();
}

SaveOutcome DiagramCodec::SaveFile(const QString& fileName, const DiagramDocument& document,
                                   FileOperations& ops) {
    CodecDocument filed(document);
    return SaveDiagramFile(fileName, document.earlierFormat, document.formatVersion, filed, ops);
}

void DiagramCodec::ReadBody(ValueReader& reader, qint16 formatVersion, DiagramDocument& document) {
    DocumentRecord& r = document.record;
    int& n = document.recordValues;
    // Counted up after each value is stored, so a StreamError leaves the exact number read. A
    // failure at the font colour, the seventh value, leaves 6; a complete record gives 4 + 5 + 4 =
    // 13.
    n = 0;
    auto rect = [&](RecordRect& rect) {
        rect.left = LowBits(reader.GetInteger());
        ++n;
        rect.top = LowBits(reader.GetInteger());
        ++n;
        rect.width = LowBits(reader.GetInteger());
        ++n;
        rect.height = LowBits(reader.GetInteger());
        ++n;
    };
    rect(r.window);
    QByteArray name = reader.GetString();
    // Files converted from the old format end the name with a zero byte.
    if (const qsizetype zero = name.indexOf('\0'); zero >= 0) name.truncate(zero);
    r.font.name = name.left(FontRecord::MaxNameLength);
    ++n;
    r.font.height = reader.GetInteger();
    ++n;
    r.font.color = reader.GetInteger();
    ++n;
    r.font.pitch = reader.GetInteger();
    ++n;
    r.font.style = reader.GetInteger();
    ++n;
    rect(r.panel);
    ReadRoot(reader, formatVersion, document);
}

void DiagramCodec::WriteBody(ValueWriter& writer, qint16 formatVersion,
                             const DiagramDocument& document) {
    document.record.Write(writer);
    WriteRoot(writer, formatVersion, document);
}

void DiagramCodec::ReadRoot(ValueReader& reader, qint16 formatVersion, DiagramDocument& document) {
    DiagramTree& tree = document.tree;
    tree.title = reader.GetString();
    tree.frameWidth = qint16(reader.GetInteger());
    ReadBlock(reader, tree.block);
    // Version 0 ends with the top block: settings keeps its values and settingsRead stays as it
    // was.
    if (formatVersion == 0) return;
    // The values go into a copy that replaces the settings only when all six were read, so a
    // failure half way changes nothing. The copy also carries Text over, which is not in the
    // block.
    DiagramSettings s = document.settings;
    s.Transparent = reader.GetBoolean();
    s.Titelrahmen = reader.GetInteger();
    s.Hintergrund = reader.GetInteger();
    s.Stift = reader.GetInteger();
    s.SelStift = reader.GetInteger();
    s.SelHintergrund = reader.GetInteger();
    document.settings = s;
    document.settingsRead = true;
}

void DiagramCodec::WriteRoot(ValueWriter& writer, qint16 formatVersion,
                             const DiagramDocument& document) {
    TreeParts parts(document.tree);
    WriteRoot(writer, document.tree, formatVersion == 0 ? nullptr : &document.settings, parts);
}

void DiagramCodec::WriteRoot(ValueWriter& writer, const DiagramTree& values,
                             const DiagramSettings* settings, RecordParts& parts) {
    writer.PutString(values.title);
    writer.PutInteger(values.frameWidth);
    parts.WriteBlock(writer, 0);
    if (!settings) return;
    const DiagramSettings& s = *settings;
    writer.PutBoolean(s.Transparent);
    writer.PutInteger(s.Titelrahmen);
    writer.PutInteger(s.Hintergrund);
    writer.PutInteger(s.Stift);
    writer.PutInteger(s.SelStift);
    writer.PutInteger(s.SelHintergrund);
}

void DiagramCodec::ReadBlock(ValueReader& reader, NodeList& block) {
    // Every nested record passes through a block, so this bounds the recursion of any file.
    const NestingLevel level(reader);
    QByteArray name = reader.GetString();
    while (name != BlockEnd()) {
        const ElementKindInfo* kind = KindOfClassName(name);
        if (!kind || !kind->standsInBlocks) throw StreamError(ClassNotFoundText(name));
        // Added first so that, if ReadData throws, the half-read node and the children it already
        // has stay in the tree.
        block.push_back(NewNode(kind->kind));
        ReadData(reader, *block.back());
        name = reader.GetString();
    }
}

void DiagramCodec::WriteBlock(ValueWriter& writer, const NodeList& block) {
    for (const auto& node : block) WriteElement(writer, *node);
    WriteBlockEnd(writer);
}

// Reads the values in the order WriteData puts them. The switch has no default: a new kind needs a
// case here and in WriteData, or only its text would be kept.
void DiagramCodec::ReadData(ValueReader& reader, DiagramNode& node) {
    node.text = reader.GetString();
    switch (node.kind) {
        case NodeKind::Statement:
        case NodeKind::Subroutine:
            return;
        case NodeKind::WhileLoop:
        case NodeKind::RepeatLoop:
            node.barWidth = qint16(reader.GetInteger());
            ReadBlock(reader, node.body);
            return;
        case NodeKind::TwoWayBranch:
            node.splitRatio = reader.GetFloat();
            ReadBlock(reader, node.yes);
            ReadBlock(reader, node.no);
            return;
        case NodeKind::MultiWayBranch:
            // The branches a new multi-way branch has go; the list holds at least one.
            node.branches.clear();
            // Added before the list begin is read, so a failure there leaves one new branch and
            // not an empty list.
            node.branches.push_back(NewNode(NodeKind::CaseBranch));
            reader.GetListBegin();
            ReadData(reader, *node.branches.back());
            while (!reader.AtListEnd()) {
                node.branches.push_back(NewNode(NodeKind::CaseBranch));
                ReadData(reader, *node.branches.back());
            }
            reader.GetListEnd();
            return;
        case NodeKind::CaseBranch:
            ReadBlock(reader, node.body);
            return;
    }
}

void DiagramCodec::WriteData(ValueWriter& writer, const DiagramNode& node) {
    // Recursion runs through the parts: NodeParts comes back to WriteData for each child, which
    // then gets parts of its own.
    NodeParts parts(node);
    WriteData(writer, node, parts);
}

void DiagramCodec::WriteData(ValueWriter& writer, const DiagramNode& node, RecordParts& parts) {
    writer.PutString(node.text);
    switch (node.kind) {
        case NodeKind::Statement:
        case NodeKind::Subroutine:
            return;
        case NodeKind::WhileLoop:
        case NodeKind::RepeatLoop:
            writer.PutInteger(node.barWidth);
            parts.WriteBlock(writer, 0);
            return;
        case NodeKind::TwoWayBranch:
            writer.PutFloat(node.splitRatio);
            parts.WriteBlock(writer, 0);
            parts.WriteBlock(writer, 1);
            return;
        case NodeKind::MultiWayBranch: {
            writer.PutListBegin();
            const int branches = parts.Branches();
            // RecordParts::Branches returns 0 unless overridden, so parts for a multi-way branch
            // must override it, or this single new branch is written in place of the real ones.
            if (branches == 0) WriteData(writer, *NewNode(NodeKind::CaseBranch));
            for (int i = 0; i < branches; ++i) parts.WriteBranch(writer, i);
            writer.PutListEnd();
            return;
        }
        case NodeKind::CaseBranch:
            parts.WriteBlock(writer, 0);
            return;
    }
}

// Unlike ReadBlock, this hands over only complete nodes: when ReadData throws, the node is
// destroyed with everything read into it.
std::unique_ptr<DiagramNode> DiagramCodec::ReadElement(ValueReader& reader) {
    const QByteArray name = reader.GetString();
    const ElementKindInfo* kind = KindOfClassName(name);
    if (!kind || !kind->standsInBlocks) throw StreamError(ClassNotFoundText(name));
    auto node = NewNode(kind->kind);
    ReadData(reader, *node);
    return node;
}

std::unique_ptr<DiagramNode> DiagramCodec::ReadAnyElement(ValueReader& reader) {
    const QByteArray name = reader.GetString();
    const ElementKindInfo* kind = KindOfClassName(name);
    if (!kind) throw StreamError(ClassNotFoundText(name));
    auto node = NewNode(kind->kind);
    ReadData(reader, *node);
    return node;
}

void DiagramCodec::WriteElement(ValueWriter& writer, const DiagramNode& node) {
    writer.PutString(KindInfo(node.kind).ClassName());
    WriteData(writer, node);
}

void DiagramCodec::WriteElement(ValueWriter& writer, const DiagramNode& values,
                                RecordParts& parts) {
    // The kind of values decides the name and the layout, so parts must belong to a node of that
    // kind.
    writer.PutString(KindInfo(values.kind).ClassName());
    WriteData(writer, values, parts);
}

}  // namespace kp
