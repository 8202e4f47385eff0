/*
 * Builds a document by walking the old records in file order: the root, the blocks with their
 * elements, then the font. All functions share one reader and the records carry no offsets, so
 * each must use up exactly its own bytes, and values nobody needs are still read or skipped.
 * ReadBlock and ReadElement call each other down the tree, with records that hold others taking a
 * nesting level from the reader. Damage only sets the reader's flag, and the nodes built so far
 * stay.
 */
#include "core/oldformatreader.h"

#include "core/elementkinds.h"
#include "core/formatversions.h"
#include "core/oldfilereader.h"

namespace kp {

namespace {

/// A text window record: 35 skipped bytes, then the text.
QByteArray ReadTextWindow(OT_OLDFREADER& reader) {
    reader.Skip(35);
    return reader.ReadText();
}

/// A shaped text window record: a text window record and the position of its shape.
QByteArray ReadShapedTextWindow(OT_OLDFREADER& reader) {
    QByteArray text = ReadTextWindow(reader);
    // Read only to get past its two bytes.
    reader.ReadSignedWord();
    return text;
}

/// The three sub-records of a root or loop: its text, its width handle and its block.
void ReadTextHandleAndBlock(OT_OLDFREADER& reader, QByteArray& text, NodeList& block) {
    // The records are told apart by code, so their order is free. A second text would replace the
    // first, while a second block would add its elements to the same list.
    ReadOldSubRecords(reader, 3, [&](quint16 code, int) {
        switch (code) {
            case OT_OLDFREADER::PlainText:
                text = ReadTextWindow(reader);
                return true;
            case OT_OLDFREADER::WidthHandle:
                ReadOldHandlePosition(reader);
                return true;
            case OT_OLDFREADER::Block:
                OldFormatReader::ReadBlock(reader, block);
                return true;
            default:
                return false;
        }
    });
}

/// One level of nesting for as long as it lives; `entered` is false beyond the limit.
class OldLevel {
public:
    explicit OldLevel(OT_OLDFREADER& reader) : reader_(reader), entered(reader.Enter()) {}
    ~OldLevel() {
        // A refused Enter did not raise the depth, so leaving here would make the count lower than
        // the real nesting.
        if (entered) reader_.Leave();
    }
    // A copy would call Leave a second time for one Enter.
    OldLevel(const OldLevel&) = delete;
    OldLevel& operator=(const OldLevel&) = delete;

private:
    OT_OLDFREADER& reader_;

public:
    const bool entered;
};

void ReadCaseBranch(OT_OLDFREADER& reader, DiagramNode& node) {
    const OldLevel level(reader);
    if (!level.entered) return;
    reader.Skip(7);
    ReadOldSubRecords(reader, 2, [&](quint16 code, int) {
        switch (code) {
            case OT_OLDFREADER::TrapeziumText:
                node.text = ReadShapedTextWindow(reader);
                return true;
            case OT_OLDFREADER::Block:
                OldFormatReader::ReadBlock(reader, node.body);
                return true;
            default:
                return false;
        }
    });
    reader.Skip(28 + 4);
}

}  // namespace

bool OldFormatReader::Read(QIODevice& file, DiagramDocument& document) {
    // The reader starts where the device stands now, so the file marker must have been read
    // already.
    OT_OLDFREADER reader(&file);
    ReadDocument(reader, document);
    return reader.ErrorFlag;
}

void OldFormatReader::ReadDocument(OT_OLDFREADER& reader, DiagramDocument& document) {
    // Set before the first record is read, so that a damaged document is marked as an old one too.
    document.origin = DiagramDocument::Origin::Old;
    document.formatVersion = kOldFormatDocument;
    document.earlierFormat = true;
    reader.Skip(7);
    ReadRoot(reader, document);
    document.oldFont = ReadFont(reader);
}

void OldFormatReader::ReadRoot(OT_OLDFREADER& reader, DiagramDocument& document) {
    const OldLevel level(reader);
    if (!level.entered) return;
    DiagramTree& tree = document.tree;
    ReadTextHandleAndBlock(reader, tree.title, tree.block);
    // Read and dropped: its length varies, so a fixed Skip could not pass it.
    reader.ReadText();
    reader.Skip(12);
    // Both sizes are stored larger than they are kept: 648 becomes 640 here, and 507 becomes 480
    // in the height. A file cut short gives zeros and thus -8 and -27.
    document.oldWidth = reader.ReadSignedWord() - 8;
    document.oldHeight = reader.ReadSignedWord() - 27;
    reader.Skip(8);
    tree.frameWidth = reader.ReadSignedWord();
    reader.Skip(6);
}

void OldFormatReader::ReadBlock(OT_OLDFREADER& reader, NodeList& block) {
    const OldLevel level(reader);
    if (!level.entered) return;
    reader.Skip(5);
    const int n = reader.ReadWord();
    // Past the end of a damaged file every code reads as 0; stop there instead of reading
    // thousands of empty entries.
    for (int i = 0; i < n && !reader.PastEnd(); ++i) {
        const ElementKindInfo* kind = KindOfOldCode(reader.ReadWord());
        if (!kind) continue;
        // The node joins the block before its record is read, so a record that breaks off still
        // leaves the element with the values read up to there.
        block.push_back(NewNode(kind->kind));
        ReadElement(reader, *block.back());
    }
    reader.Skip(28);
}

// Expects the code word to be read already and the kind set from it. Each case passes over the
// fixed bytes around the values it keeps, and these counts must add up to the whole record, or the
// next code is read from the wrong place.
void OldFormatReader::ReadElement(OT_OLDFREADER& reader, DiagramNode& node) {
    switch (node.kind) {
        case NodeKind::Statement:
        case NodeKind::Subroutine:
            // These records hold no others and therefore take no nesting level.
            reader.Skip(9);
            node.text = ReadTextWindow(reader);
            reader.Skip(30);
            return;
        case NodeKind::WhileLoop:
        case NodeKind::RepeatLoop: {
            const OldLevel level(reader);
            if (!level.entered) return;
            reader.Skip(7);
            ReadTextHandleAndBlock(reader, node.text, node.body);
            reader.Skip(28);
            // The width stands behind the nested block, so it can be read only once the whole
            // block has been used up.
            node.barWidth = reader.ReadSignedWord();
            reader.Skip(6);
            return;
        }
        case NodeKind::TwoWayBranch: {
            const OldLevel level(reader);
            if (!level.entered) return;
            reader.Skip(7);
            // The index counts all sub-records, not just blocks. In the order text, handle, block,
            // block the blocks have the indexes 2 and 3, so the first fills `yes` and the second
            // `no`.
            ReadOldSubRecords(reader, 4, [&](quint16 code, int i) {
                switch (code) {
                    case OT_OLDFREADER::TriangleText:
                        node.text = ReadShapedTextWindow(reader);
                        return true;
                    case OT_OLDFREADER::WidthHandle:
                        ReadOldHandlePosition(reader);
                        return true;
                    case OT_OLDFREADER::Block:
                        // The fourth record is the "N" side; a block in an earlier place the
                        // "J" side.
                        ReadBlock(reader, i == 3 ? node.no : node.yes);
                        return true;
                    default:
                        return false;
                }
            });
            reader.Skip(28);
            node.splitRatio = reader.ReadReal48();
            reader.Skip(8);
            return;
        }
        case NodeKind::MultiWayBranch: {
            const OldLevel level(reader);
            if (!level.entered) return;
            reader.Skip(5);
            // Only the low byte counts: 0x0104 gives 4. The number includes the text, so 4 can
            // stand for a text and three branches.
            const int n = reader.ReadWord() & 0xFF;
            // A branch that the new node already holds would otherwise stand in front of those
            // from the file.
            node.branches.clear();
            ReadOldSubRecords(reader, n, [&](quint16 code, int) {
                switch (code) {
                    case OT_OLDFREADER::TriangleText:
                        node.text = ReadShapedTextWindow(reader);
                        return true;
                    case OT_OLDFREADER::CaseBranch:
                        node.branches.push_back(NewNode(NodeKind::CaseBranch));
                        ReadCaseBranch(reader, *node.branches.back());
                        return true;
                    default:
                        return false;
                }
            });
            // A record that holds no branch leaves the one every multi-way branch has.
            if (node.branches.empty()) node.branches.push_back(NewNode(NodeKind::CaseBranch));
            reader.Skip(28 + 4);
            return;
        }
        case NodeKind::CaseBranch:
            // ReadCaseBranch takes a nesting level itself, so none is taken here.
            ReadCaseBranch(reader, node);
            return;
    }
}

OldFontRecord OldFormatReader::ReadFont(OT_OLDFREADER& reader) {
    OldFontRecord font;
    font.height = reader.ReadSignedWord();
    reader.Skip(6);
    font.weight = reader.ReadWord();
    font.italic = reader.ReadByte() != 0;
    font.underline = reader.ReadByte() != 0;
    font.strikeOut = reader.ReadByte() != 0;
    reader.Skip(5);
    // Stops at the zero that ends the name and leaves the rest of the 32 bytes unread. That works
    // because the font is the last thing ReadDocument reads; a field read after it would need the
    // remainder skipped first.
    for (int i = 0; i < 32; ++i) {
        const quint8 c = reader.ReadByte();
        if (c == 0 || reader.PastEnd()) break;
        font.face.append(char(c));
    }
    // A field without a zero gives 32 characters, of which 31 are kept.
    font.face.truncate(31);
    return font;
}

}  // namespace kp
