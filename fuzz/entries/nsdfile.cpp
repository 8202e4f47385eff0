#include "codegen/nsdwriter.h"
#include "codeimport/nsdreader.h"
#include "entries/entrypoints.h"
#include "entries/faults.h"

namespace kp::fuzz {

namespace {

/// The first rule of a diagram that `nodes` break: a text over the file limit, a case branch
/// outside a multi-way branch, a multi-way branch without branches, a block where the kind has
/// none.
QString BrokenRule(const NodeList& nodes, bool inMultiWay) {
    for (const auto& n : nodes) {
        if (n->text.size() > DiagramNode::MaxTextBytes)
            return QStringLiteral("a text of %1 bytes").arg(n->text.size());
        if ((n->kind == NodeKind::CaseBranch) != inMultiWay)
            return QStringLiteral(
                "a case branch outside a multi-way branch, or another element in it");
        if (n->kind == NodeKind::MultiWayBranch && n->branches.empty())
            return QStringLiteral("a multi-way branch without branches");
        if (n->kind != NodeKind::MultiWayBranch && !n->branches.empty())
            return QStringLiteral("branches under an element of kind %1").arg(int(n->kind));
        const std::vector<const NodeList*> blocks = std::as_const(*n).Blocks();
        if (n->kind != NodeKind::WhileLoop && n->kind != NodeKind::RepeatLoop &&
            n->kind != NodeKind::CaseBranch && !n->body.empty())
            return QStringLiteral("a body under an element of kind %1").arg(int(n->kind));
        if (n->kind != NodeKind::TwoWayBranch && (!n->yes.empty() || !n->no.empty()))
            return QStringLiteral("columns under an element of kind %1").arg(int(n->kind));
        for (const NodeList* b : blocks)
            if (QString broken = BrokenRule(*b, false); !broken.isEmpty()) return broken;
        if (QString broken = BrokenRule(n->branches, true); !broken.isEmpty()) return broken;
    }
    return QString();
}

}  // namespace

QString CheckNsdFile(const QByteArray& input) {
    QString error;
    const std::optional<NsdImport> read = NsdReader::Read(input, error);
    if (!read) {
        if (!error.startsWith(QStringLiteral("Die Datei ist keine lesbare NSD-Datei: ")))
            return QStringLiteral("a refusal without the message: ") + error;
        return QString();
    }
    if (QString broken = BrokenRule(read->tree.block, false); !broken.isEmpty())
        return QStringLiteral("the diagram read breaks a rule: ") + broken;
    if (read->tree.title.size() > DiagramNode::MaxTextBytes)
        return QStringLiteral("a title of %1 bytes").arg(read->tree.title.size());

    // What the writer makes of a diagram read reads again; from then on a round trip changes
    // nothing: the language's forms the reader makes are the ones the writer turns back.
    const QByteArray written = NsdWriter::Write(read->tree);
    const std::optional<NsdImport> again = NsdReader::Read(written, error);
    if (!again) return QStringLiteral("the file written from it is refused: ") + error;
    const QByteArray rewritten = NsdWriter::Write(again->tree);
    const std::optional<NsdImport> third = NsdReader::Read(rewritten, error);
    if (!third) return QStringLiteral("the file written a second time is refused: ") + error;
    return DifferenceBetween(rewritten, NsdWriter::Write(third->tree),
                             QStringLiteral("a second round trip through .nsd"));
}

}  // namespace kp::fuzz
