#include "codegen/struktexwriter.h"

#include <QStringList>
#include <algorithm>

#include "language/parser.h"

namespace kp::codegen {

namespace {

/// A text line's height and a character's width at 10 pt, in millimetres, for the estimate;
/// struktex adds 2 mm to each box and grows a box whose text needs more room.
constexpr int kLineHeight = 5;
constexpr double kCharWidth = 2.0;
constexpr int kMinWidth = 40;
constexpr int kMaxWidth = 160;
/// The height of a case branch's label row under the head.
constexpr int kLabelHeight = 5;

QStringList Lines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    while (lines.size() > 1 && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
}

/// The longest line of any text in a block, in characters, with the indent of the loops it
/// stands in.
int WidestLine(const NodeList& list, int indent) {
    int widest = 0;
    for (const auto& node : list) {
        for (const QString& line : Lines(node->Text()))
            widest = std::max(widest, int(line.size()) + indent);
        const int inner = (node->kind == NodeKind::WhileLoop || node->kind == NodeKind::RepeatLoop)
                              ? indent + 3
                              : indent * 2;
        for (const NodeList* block : node->Blocks())
            widest = std::max(widest, WidestLine(*block, inner));
        for (const auto& branch : node->branches) {
            widest = std::max(widest, int(branch->Text().size()) * int(node->branches.size()));
            widest = std::max(widest, WidestLine(branch->body, inner * int(node->branches.size())));
        }
    }
    return widest;
}

class Writer {
public:
    Writer(const TexSizes& sizes, QString& out, std::vector<const DiagramNode*>* lines)
        : sizes_(sizes), out_(out), lines_(lines) {}

    /// Writes a block at `indent` and returns its height in millimetres.
    int Block(const NodeList& list, int depth) {
        int height = 0;
        for (const auto& node : list) height += Node(*node, depth);
        return height;
    }

private:
    int KnownHeight(const DiagramNode& node) const { return sizes_.heights.value(&node, 0); }

    int HeadHeight(const DiagramNode& node) {
        const int known = KnownHeight(node);
        if (known > 0) return known;
        int lines = int(Lines(node.Text()).size());
        if (node.kind == NodeKind::TwoWayBranch) lines += 1;  // the triangle's labels
        return std::max(1, lines) * kLineHeight + 2;
    }

    void Line(int depth, const QString& text) {
        out_ += QString(depth * 4, QLatin1Char(' ')) + text + QLatin1Char('\n');
        if (lines_) lines_->push_back(at_);
    }

    /// A text in a box that sets it as a paragraph: its lines one below the other.
    static QString Paragraph(const QString& text) {
        const QStringList lines = Lines(text);
        QStringList escaped;
        for (const QString& l : lines) escaped << StruktexWriter::Escape(l);
        QString s = escaped.join(QStringLiteral("\\\\ "));
        // A box is set as a paragraph when its text is wider than the box; the glue makes it
        // so for a text of several lines, and the paragraph's end drops it again.
        if (lines.size() > 1) s += QStringLiteral("\\hskip\\linewidth");
        return s;
    }

    /// A text in a box of one line (the case head and labels): its lines stacked.
    static QString Stacked(const QString& text) {
        const QStringList lines = Lines(text);
        QStringList escaped;
        for (const QString& l : lines) escaped << StruktexWriter::Escape(l);
        if (escaped.size() == 1) return escaped.first();
        return QStringLiteral("\\shortstack{") + escaped.join(QStringLiteral("\\\\ ")) +
               QLatin1Char('}');
    }

    int Node(const DiagramNode& node, int depth) {
        // Each line belongs to the innermost element it is written for.
        const DiagramNode* outer = at_;
        at_ = &node;
        const int height = NodeLines(node, depth);
        at_ = outer;
        return height;
    }

    int NodeLines(const DiagramNode& node, int depth) {
        const int head = HeadHeight(node);
        const QString h = QStringLiteral("[%1]").arg(head);
        switch (node.kind) {
            case NodeKind::Statement:
                Line(depth, QStringLiteral("\\assign%1{%2}").arg(h, Paragraph(node.Text())));
                return head;
            case NodeKind::Subroutine:
                Line(depth, QStringLiteral("\\sub%1{%2}").arg(h, Paragraph(node.Text())));
                return head;
            case NodeKind::WhileLoop: {
                Line(depth, QStringLiteral("\\while%1{%2}").arg(h, Paragraph(node.Text())));
                const int body = Block(node.body, depth + 1);
                Line(depth, QStringLiteral("\\whileend"));
                return head + body;
            }
            case NodeKind::RepeatLoop: {
                Line(depth, QStringLiteral("\\until%1{%2}").arg(h, Paragraph(node.Text())));
                const int body = Block(node.body, depth + 1);
                Line(depth, QStringLiteral("\\untilend"));
                return head + body;
            }
            case NodeKind::TwoWayBranch: {
                const int left = std::clamp(int(node.splitRatio * 100 + 0.5), 1, 99);
                Line(depth, QStringLiteral("\\ifthenelse%1{%2}{%3}{%4}{J}{N}")
                                .arg(h)
                                .arg(left)
                                .arg(100 - left)
                                .arg(Paragraph(node.Text())));
                const int yes = Block(node.yes, depth + 1);
                Line(depth, QStringLiteral("\\change"));
                const int no = Block(node.no, depth + 1);
                Line(depth, QStringLiteral("\\ifend"));
                return head + std::max(yes, no);
            }
            case NodeKind::MultiWayBranch:
                return Case(node, head, depth);
            case NodeKind::CaseBranch:
                return Block(node.body, depth);
        }
        return head;
    }

    int Case(const DiagramNode& node, int head, int depth) {
        // The default branch stands on the right, as struktex draws it; the others keep their
        // order.
        std::vector<const DiagramNode*> branches;
        const DiagramNode* fallback = nullptr;
        for (const auto& b : node.branches) {
            const auto labels = cache_.Of(*b);
            if (!fallback && !labels->error && labels->labels.isDefault)
                fallback = b.get();
            else
                branches.push_back(b.get());
        }
        if (fallback) branches.push_back(fallback);
        if (branches.empty()) {
            // A multi-way branch without branches (never in a file) draws as its head alone.
            Line(depth, QStringLiteral("\\assign%1{%2}")
                            .arg(QStringLiteral("[%1]").arg(head), Paragraph(node.Text())));
            return head;
        }
        // A laid-out multi-way branch's height holds its labels; an estimate adds them.
        const int top = KnownHeight(node) > 0 ? head : head + kLabelHeight;
        Line(depth, QStringLiteral("\\case[%1]{4}{%2}{%3}{%4}")
                        .arg(top)
                        .arg(branches.size())
                        .arg(Stacked(node.Text()), Stacked(branches.front()->Text())));
        int tallest = 0;
        for (size_t i = 0; i < branches.size(); ++i) {
            if (i > 0) {
                const bool right = branches[i] == fallback;
                at_ = branches[i];
                Line(depth, QStringLiteral("\\switch%1{%2}")
                                .arg(right ? QStringLiteral("[r]") : QString(),
                                     Stacked(branches[i]->Text())));
                at_ = &node;
            }
            tallest = std::max(tallest, Block(branches[i]->body, depth + 1));
        }
        Line(depth, QStringLiteral("\\caseend"));
        return top + tallest;
    }

    const TexSizes& sizes_;
    QString& out_;
    std::vector<const DiagramNode*>* lines_;
    const DiagramNode* at_ = nullptr;
    lang::SyntaxCache cache_;
};

QString Environment(const DiagramTree& diagram, const TexSizes& sizes,
                    std::vector<const DiagramNode*>* lines) {
    QString body;
    std::vector<const DiagramNode*> bodyLines;
    Writer writer(sizes, body, lines ? &bodyLines : nullptr);
    const int height = std::max(1, writer.Block(diagram.block, 1));
    int width = sizes.width;
    if (width <= 0)
        width =
            std::clamp(int(WidestLine(diagram.block, 0) * kCharWidth) + 8, kMinWidth, kMaxWidth);
    QString title = StruktexWriter::Escape(diagram.Title().simplified());
    QString out;
    // The title is an optional argument: braced, so that a `]` in it does not end it.
    out += QStringLiteral("\\begin{struktogramm}(%1,%2)[{%3}]\n").arg(width).arg(height).arg(title);
    // No hyphen is added to any text: a line breaks only between words.
    out += QStringLiteral("    \\hyphenpenalty=10000 \\exhyphenpenalty=10000\n");
    out += body;
    out += QStringLiteral("\\end{struktogramm}\n");
    if (lines) {
        lines->insert(lines->end(), 2, nullptr);
        lines->insert(lines->end(), bodyLines.begin(), bodyLines.end());
        lines->push_back(nullptr);
    }
    return out;
}

}  // namespace

QString StruktexWriter::Escape(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'#':
                out += QStringLiteral("\\#");
                break;
            case u'$':
                out += QStringLiteral("\\$");
                break;
            case u'%':
                out += QStringLiteral("\\%");
                break;
            case u'&':
                out += QStringLiteral("\\&");
                break;
            case u'_':
                out += QStringLiteral("\\_");
                break;
            case u'{':
                out += QStringLiteral("\\{");
                break;
            case u'}':
                out += QStringLiteral("\\}");
                break;
            case u'~':
                out += QStringLiteral("\\textasciitilde{}");
                break;
            case u'^':
                out += QStringLiteral("\\textasciicircum{}");
                break;
            case u'\\':
                out += QStringLiteral("\\textbackslash{}");
                break;
            case u'<':
                out += QStringLiteral("\\textless{}");
                break;
            case u'>':
                out += QStringLiteral("\\textgreater{}");
                break;
            case u'|':
                out += QStringLiteral("\\textbar{}");
                break;
            case u'"':
                out += QStringLiteral("\\textquotedbl{}");
                break;
            case u'\'':
                out += QStringLiteral("\\textquotesingle{}");
                break;
            case u'`':
                out += QStringLiteral("\\textasciigrave{}");
                break;
            // Ligatures of the T1 fonts: `--` is a dash, `,,` a low quote.
            case u'-':
                out += QStringLiteral("-{}");
                break;
            case u',':
                out += QStringLiteral(",{}");
                break;
            case 0x20AC:
                out += QStringLiteral("\\texteuro{}");
                break;
            case 0x02C6:
                out += QStringLiteral("\\textasciicircum{}");
                break;
            case 0x02DC:
                out += QStringLiteral("\\textasciitilde{}");
                break;
            case 0x0192:
                out += QStringLiteral("\\textflorin{}");
                break;
            case 0x00A0:
                out += QStringLiteral("~");
                break;
            case u'\t':
                out += QLatin1Char(' ');
                break;
            default:
                if (c.unicode() < 0x20) break;  // control characters do not print
                out += c;
        }
    }
    return out;
}

QString StruktexWriter::Document(const DiagramTree& diagram, const TexSizes& sizes,
                                 std::vector<const DiagramNode*>* lines) {
    QString out;
    out += QStringLiteral("%% ") + diagram.Title().simplified() +
           QStringLiteral(" (aus dem Struktogramm erzeugt)\n");
    out += QStringLiteral(
        "\\documentclass{article}\n"
        "\\usepackage[T1]{fontenc}\n"
        "\\usepackage[utf8]{inputenc}\n"
        "\\usepackage{lmodern}\n"
        "\\usepackage{textcomp}\n"
        "\\usepackage[german]{struktex}\n"
        "\\pagestyle{empty}\n"
        "\\begin{document}\n"
        "\\noindent\n");
    if (lines) lines->assign(size_t(out.count(QLatin1Char('\n'))), nullptr);
    out += Environment(diagram, sizes, lines);
    out += QStringLiteral("\\end{document}\n");
    if (lines) lines->push_back(nullptr);
    return out;
}

QString StruktexWriter::Fragment(const DiagramTree& diagram, const TexSizes& sizes,
                                 std::vector<const DiagramNode*>* lines) {
    if (lines) lines->clear();
    return Environment(diagram, sizes, lines);
}

}  // namespace kp::codegen
