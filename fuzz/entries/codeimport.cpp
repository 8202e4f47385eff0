/*
 * Feeds arbitrary bytes to the code importer and reports the first broken rule as text.
 * CheckCodeImport splits the input into language and source, then passes the block of each
 * resulting diagram to BrokenRule. That walks the tree recursively, a node before its children,
 * and an empty string travelling back up means nothing was found.
 */
#include "codeimport/codeimporter.h"
#include "entries/entrypoints.h"

namespace kp::fuzz {

namespace {

/// The rules every imported diagram keeps, whatever the source: texts that fit the file and
/// multi-way branches with a branch.
QString BrokenRule(const NodeList& list, int depth) {
    for (const auto& n : list) {
        if (n->text.size() > DiagramNode::MaxTextBytes)
            return QStringLiteral("a text of %1 bytes").arg(n->text.size());
        if (n->kind == NodeKind::MultiWayBranch && n->branches.empty())
            return QStringLiteral("a multi-way branch without branches");
        for (const NodeList* block : n->Blocks())
            if (QString broken = BrokenRule(*block, depth + 1); !broken.isEmpty()) return broken;
        // Case branches are nodes too, so their own texts and blocks get the same checks.
        if (QString broken = BrokenRule(n->branches, depth + 1); !broken.isEmpty()) return broken;
    }
    return QString();
}

}  // namespace

QString CheckCodeImport(const QByteArray& input) {
    if (input.isEmpty()) return QString();
    const std::vector<SourceLanguage>& languages = SourceLanguages();
    // Without the unsigned cast, bytes from 128 up could turn negative; with six languages, byte
    // 200 picks index 2.
    const SourceLanguage language = languages[size_t(quint8(input[0])) % languages.size()];
    const ImportResult result = ImportCode(input.mid(1), language, QStringLiteral("main"));
    if (result.error && !result.diagrams.empty())
        return QStringLiteral("diagrams beside a syntax error");
    for (const ImportedDiagram& d : result.diagrams) {
        // The title belongs to no node, so BrokenRule would miss it.
        if (d.diagram.title.size() > DiagramNode::MaxTextBytes)
            return QStringLiteral("a title of %1 bytes").arg(d.diagram.title.size());
        if (QString broken = BrokenRule(d.diagram.block, 0); !broken.isEmpty())
            return LanguageName(language) + QStringLiteral(": ") + broken;
    }
    return QString();
}

}  // namespace kp::fuzz
