#include "codegen/codelinemap.h"

#include <QSet>
#include <QStringList>

#include "codegen/languagehelpers.h"

namespace kp::codegen {

namespace {

/// A node as the skeleton writes it: the comment lines of its text.
struct Entry {
    const DiagramNode* node = nullptr;
    int parent = -1;  ///< index in the same diagram's entries
    QStringList comments;
    bool used = false;
};

void Collect(const NodeList& list, int parent, CodeLanguage l, std::vector<Entry>& out) {
    for (const auto& n : list) {
        Entry e;
        e.node = n.get();
        e.parent = parent;
        for (const QString& line : n->Text().split(QStringLiteral("\r\n")))
            e.comments << CommentLine(l, line).trimmed();
        const int self = int(out.size());
        out.push_back(std::move(e));
        for (const NodeList* b : std::as_const(*n).Blocks()) Collect(*b, self, l, out);
        Collect(n->branches, self, l, out);
    }
}

int Indent(const QString& line) {
    int i = 0;
    while (i < line.size() && line[i] == QLatin1Char(' ')) ++i;
    return i;
}

QStringList LinesOfText(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

/// The node of every skeleton line.
std::vector<const DiagramNode*> MapSkeleton(const std::vector<const DiagramTree*>& diagrams,
                                            CodeLanguage l, const QStringList& lines) {
    std::vector<std::vector<Entry>> entries(diagrams.size());
    for (size_t d = 0; d < diagrams.size(); ++d) Collect(diagrams[d]->block, -1, l, entries[d]);

    struct Open {
        int entry;
        int indent;
        int pending;  ///< the next of the entry's comment lines still to come
    };
    std::vector<Open> stack;
    size_t diagram = 0;
    size_t cursor = 0;
    std::vector<const DiagramNode*> out(size_t(lines.size()), nullptr);
    // Only a comment can start an element's lines.
    const QString mark = CommentLine(l, QString());

    auto find = [&](const QString& trimmed, size_t& d, size_t& at) {
        auto search = [&](size_t dd, size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const Entry& e = entries[dd][i];
                if (!e.used && e.comments.front() == trimmed) {
                    d = dd;
                    at = i;
                    return true;
                }
            }
            return false;
        };
        if (diagram < entries.size()) {
            if (search(diagram, cursor, entries[diagram].size())) return true;
            if (search(diagram, 0, cursor)) return true;
        }
        for (size_t dd = 0; dd < entries.size(); ++dd)
            if (dd != diagram && search(dd, 0, entries[dd].size())) return true;
        return false;
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        const int indent = Indent(line);
        // A further line of the text of the element being written.
        if (!stack.empty()) {
            Open& top = stack.back();
            const Entry& e = entries[diagram][size_t(top.entry)];
            if (top.pending < e.comments.size() && e.comments[top.pending] == trimmed) {
                ++top.pending;
                out[size_t(i)] = e.node;
                continue;
            }
        }
        size_t d = 0, at = 0;
        if (trimmed.startsWith(mark) && find(trimmed, d, at)) {
            if (d != diagram) stack.clear();
            diagram = d;
            cursor = at + 1;
            Entry& e = entries[d][at];
            e.used = true;
            // The elements left open that do not enclose this one are done.
            while (!stack.empty()) {
                int p = e.parent;
                while (p >= 0 && p != stack.back().entry) p = entries[d][size_t(p)].parent;
                if (p >= 0) break;
                stack.pop_back();
            }
            stack.push_back(Open{int(at), indent, 1});
            out[size_t(i)] = e.node;
            continue;
        }
        // A line of code: it belongs to the innermost element it is not left of.
        while (!stack.empty() && indent < stack.back().indent) stack.pop_back();
        if (!stack.empty()) out[size_t(i)] = entries[diagram][size_t(stack.back().entry)].node;
    }
    return out;
}

}  // namespace

std::vector<const DiagramNode*> CodeLineMap::Of(const std::vector<const DiagramTree*>& diagrams,
                                                CodeLanguage language, const QString& code,
                                                const QString& skeleton) {
    const QStringList skeletonLines = LinesOfText(skeleton);
    const std::vector<const DiagramNode*> map = MapSkeleton(diagrams, language, skeletonLines);
    if (code == skeleton) return map;
    // The strict program's lines are the skeleton's without the comments: each is found as
    // the next skeleton line equal to it.
    const QStringList lines = LinesOfText(code);
    std::vector<const DiagramNode*> out(size_t(lines.size()), nullptr);
    qsizetype s = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        qsizetype k = s;
        while (k < skeletonLines.size() && skeletonLines[k] != lines[i]) ++k;
        if (k == skeletonLines.size()) continue;  // not in the skeleton: the file's own
        out[size_t(i)] = map[size_t(k)];
        s = k + 1;
    }
    return out;
}

std::vector<int> CodeLineMap::LinesOf(const std::vector<const DiagramNode*>& map,
                                      const DiagramNode& node) {
    QSet<const DiagramNode*> inside;
    std::vector<const DiagramNode*> todo{&node};
    while (!todo.empty()) {
        const DiagramNode* n = todo.back();
        todo.pop_back();
        inside.insert(n);
        for (const NodeList* b : n->Blocks())
            for (const auto& c : *b) todo.push_back(c.get());
        for (const auto& c : n->branches) todo.push_back(c.get());
    }
    std::vector<int> lines;
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i] && inside.contains(map[i])) lines.push_back(int(i));
    return lines;
}

}  // namespace kp::codegen
