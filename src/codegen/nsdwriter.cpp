/*
 * Turns a diagram tree into the bytes of an `.nsd` file. Write sets up a Writer on a byte array,
 * whose Root writes the title and the keywords and then descends through Block and Node, which
 * call each other down the tree. Before a text is written, its German or English leading words are
 * recognised and exchanged for the keywords given, and its inner words are put into English. The
 * same keywords go into the root's attributes and into the texts, so a file names the words it
 * uses.
 */
#include "codegen/nsdwriter.h"

#include <QXmlStreamWriter>
#include <array>

namespace kp {

namespace {

using nsd::Keywords;

// These words count only at the start of a line and as whole words, in any letter case: "lies n"
// is an input, "liest n" is not.
const QStringList kInputWords{QStringLiteral("Eingabe"), QStringLiteral("lies"),
                              QStringLiteral("input"), QStringLiteral("read")};
const QStringList kOutputWords{QStringLiteral("Ausgabe"), QStringLiteral("schreibe"),
                               QStringLiteral("output"), QStringLiteral("print")};
const QStringList kReturnWords{QStringLiteral("zur\u00FCck"), QStringLiteral("R\u00FCckgabe"),
                               QStringLiteral("return")};
// Unlike the lists above, these are compared with a branch's whole label, so "sonst 3" is an
// ordinary label.
const QStringList kDefaultLabels{QStringLiteral("sonst"), QStringLiteral("andernfalls"),
                                 QStringLiteral("default"), QStringLiteral("else")};

/// The language's German words and their English spelling, which the file's pseudo-code reads.
const std::array<std::pair<QString, QString>, 7>& EnglishWords() {
    static const std::array<std::pair<QString, QString>, 7> kTable{{
        {QStringLiteral("und"), QStringLiteral("and")},
        {QStringLiteral("oder"), QStringLiteral("or")},
        {QStringLiteral("nicht"), QStringLiteral("not")},
        {QStringLiteral("wahr"), QStringLiteral("true")},
        {QStringLiteral("falsch"), QStringLiteral("false")},
        {QStringLiteral("l\u00E4nge"), QStringLiteral("length")},
        {QStringLiteral("wurzel"), QStringLiteral("sqrt")},
    }};
    return kTable;
}

/// The words joined by single spaces, empty ones left out.
QString Phrase(const QStringList& words) {
    // Dropping the empty words lets callers pass unset keywords: {"", "a > b", ""} gives "a > b"
    // without stray spaces.
    QStringList kept;
    for (const QString& w : words)
        if (!w.trimmed().isEmpty()) kept << w.trimmed();
    return kept.join(u' ');
}

/// The lines of a node's text: CR LF, CR or LF separate them.
QStringList LinesOf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

/// The text on one line (for texts that are one condition or one label).
QString OneLine(const QString& text) {
    return Phrase(LinesOf(text));
}

/// A statement text split at its line ends and at every `;` outside quotes.
QStringList StatementLines(const QString& text) {
    QStringList out;
    for (const QString& line : LinesOf(text)) {
        // Collects one statement across pieces, so a quoted `;` does not split it: `x := 1; print
        // "a;b"` gives `x := 1` and `print "a;b"`. Quotes are matched within one line only; an
        // unclosed one ends with its line.
        QString current;
        nsd::ForEachPiece(line, [&](const QString& piece, bool quoted) {
            if (quoted) {
                current += piece;
                return;
            }
            const QStringList parts = piece.split(u';');
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0) {
                    out << current.trimmed();
                    current.clear();
                }
                current += parts[i];
            }
        });
        out << current.trimmed();
    }
    // Empty pieces between separators say nothing; an empty text stays one empty line.
    QStringList kept;
    for (const QString& l : out)
        if (!l.isEmpty()) kept << l;
    // With this line a caller gets at least one entry, so an empty statement is written as `""`
    // rather than as an attribute without lines.
    if (kept.isEmpty()) kept << QString();
    return kept;
}

/// The rest after the first of `words` that `text` starts with, or none.
std::optional<QString> AfterWord(const QString& text, const QStringList& words) {
    // The word must be at the very first character, so callers pass trimmed text. A text that is
    // only the word gives an empty string, which is not the same as none.
    for (const QString& w : words)
        if (nsd::StartsWithWord(text, w)) return text.mid(w.size()).trimmed();
    return std::nullopt;
}

// Writes one diagram as it walks the tree, in document order and without going back. Each method
// that opens an element also closes it, except Start, which leaves that to its caller.
class Writer {
public:
    Writer(QByteArray& out, const Keywords& keywords) : xml_(&out), k_(keywords) {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
    }

    // The stream accepts attributes only right after a start tag, so all of them, keywords
    // included, must be written before the `children` block. A title such as "max(a, b)" gives the
    // type "sub", one without a bracket "program".
    void Root(const DiagramTree& tree) {
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("root"));
        const QString title = OneLine(tree.Title());
        xml_.writeAttribute(QStringLiteral("text"), nsd::JoinTextList({title}));
        xml_.writeAttribute(QStringLiteral("comment"), QString());
        xml_.writeAttribute(QStringLiteral("color"), QStringLiteral("ffffff"));
        // A title with parameters is a routine; the first diagram run is the program.
        xml_.writeAttribute(QStringLiteral("type"), title.contains(u'(')
                                                        ? QStringLiteral("sub")
                                                        : QStringLiteral("program"));
        xml_.writeAttribute(QStringLiteral("style"), QStringLiteral("nice"));
        // Empty keywords are written too, as empty attributes.
        for (const nsd::KeywordAttribute& a : nsd::KeywordAttributes())
            xml_.writeAttribute(QString::fromUtf16(a.name), k_.*a.member);
        Block(QStringLiteral("children"), tree.block);
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    // An empty list still gives an empty element, so an empty branch or loop body keeps its place
    // in the file. The entries must not be null.
    void Block(const QString& name, const NodeList& nodes) {
        xml_.writeStartElement(name);
        for (const auto& n : nodes) Node(*n);
        xml_.writeEndElement();
    }

    // Opens an element with the attributes that the elements share and leaves it open, so the
    // caller can add more attributes, then blocks, and must end with writeEndElement.
    void Start(const QString& name, const QStringList& lines) {
        xml_.writeStartElement(name);
        xml_.writeAttribute(QStringLiteral("text"), nsd::JoinTextList(lines));
        xml_.writeAttribute(QStringLiteral("comment"), QString());
        xml_.writeAttribute(QStringLiteral("color"), QStringLiteral("ffffff"));
        xml_.writeAttribute(QStringLiteral("disabled"), QStringLiteral("0"));
    }

    // Writes one node and, through Block, everything below it. Each kind that has an element of
    // its own closes it before returning.
    void Node(const DiagramNode& n) {
        const QString text = n.Text();
        switch (n.kind) {
            case NodeKind::Statement:
            case NodeKind::Subroutine: {
                QStringList lines;
                // All statements of a node stay in one element, one line each: "a := 1; b := 2"
                // becomes the text `"a <- 1","b <- 2"`.
                for (const QString& l : StatementLines(text))
                    lines << NsdWriter::StatementLine(l, k_);
                Start(n.kind == NodeKind::Statement ? QStringLiteral("instruction")
                                                    : QStringLiteral("call"),
                      lines);
                xml_.writeEndElement();
                return;
            }
            case NodeKind::TwoWayBranch: {
                QString c = OneLine(text);
                if (const auto rest = AfterWord(
                        c, {QStringLiteral("wenn"), QStringLiteral("falls"), QStringLiteral("if")}))
                    c = *rest;
                // The question mark belongs to the diagram's wording, not to the condition: "wenn
                // x > 0?" is reduced to "x > 0". A space left before the mark is trimmed by
                // Phrase.
                if (c.endsWith(u'?')) c.chop(1);
                Start(QStringLiteral("alternative"),
                      {Phrase({k_.preAlt, NsdWriter::Expression(c), k_.postAlt})});
                Block(QStringLiteral("qTrue"), n.yes);
                Block(QStringLiteral("qFalse"), n.no);
                xml_.writeEndElement();
                return;
            }
            case NodeKind::MultiWayBranch:
                Case(n);
                return;
            case NodeKind::WhileLoop:
                WhileLoop(n);
                return;
            case NodeKind::RepeatLoop: {
                // The file's repeat loop names the condition that ends it. A text with "bis"
                // already does, and so is a text with neither word taken; one with "solange" says
                // when to go on and is negated. The brackets make "not" cover the whole condition:
                // "solange a oder b" becomes "not (a or b)".
                const QString t = OneLine(text);
                QString exit = t;
                if (const auto until =
                        AfterWord(t, {QStringLiteral("bis"), QStringLiteral("until")}))
                    exit = *until;
                else if (const auto whileC =
                             AfterWord(t, {QStringLiteral("solange"), QStringLiteral("while")}))
                    exit = QStringLiteral("not (%1)").arg(*whileC);
                Start(QStringLiteral("repeat"),
                      {Phrase({k_.preRepeat, NsdWriter::Expression(exit), k_.postRepeat})});
                Block(QStringLiteral("qRepeat"), n.body);
                xml_.writeEndElement();
                return;
            }
            case NodeKind::CaseBranch:
                // Only inside a multi-way branch (Case); a stray one keeps its body.
                for (const auto& c : n.body) Node(*c);
                return;
        }
    }

    // The first line is the selector, then comes one label per branch, and the `qCase` blocks
    // follow in the order of the labels. Labels "1", "sonst", "2" are written as "1", "2",
    // "default", with the body of "sonst" moved to the last block.
    void Case(const DiagramNode& n) {
        QStringList lines{
            Phrase({k_.preCase, NsdWriter::Expression(OneLine(n.Text())), k_.postCase})};
        // The branch taken when no other matches: the last one labelled so (one before it
        // with such a label is an ordinary branch, as the file's reading makes it).
        const DiagramNode* otherwise = nullptr;
        for (auto b = n.branches.rbegin(); b != n.branches.rend() && !otherwise; ++b)
            if (kDefaultLabels.contains(OneLine((*b)->Text()), Qt::CaseInsensitive))
                otherwise = b->get();
        // Keeps the order in which the labels were added, because the blocks can be written only
        // after Start has written all the labels.
        std::vector<const DiagramNode*> order;
        for (const auto& b : n.branches) {
            if (b.get() == otherwise) continue;
            order.push_back(b.get());
            lines << NsdWriter::Expression(OneLine(b->Text()));
        }
        // The file's last branch is always the one taken when no other matches.
        lines << (otherwise ? QStringLiteral("default") : QStringLiteral("%"));
        Start(QStringLiteral("case"), lines);
        for (const DiagramNode* b : order) Block(QStringLiteral("qCase"), b->body);
        static const NodeList kNothing;
        // Written even when no branch is the default one, so that the "%" label has a block too
        // and labels and blocks stay equal in number.
        Block(QStringLiteral("qCase"), otherwise ? otherwise->body : kNothing);
        xml_.writeEndElement();
    }

    // Sorts a loop by its text: over a list, counting, endless, or with a condition. A header that
    // one reader refuses falls through to the next test, so an incomplete "für i" ends up as a
    // `while` element with its text as the condition.
    void WhileLoop(const DiagramNode& n) {
        const QString t = OneLine(n.Text());
        if (const auto each =
                nsd::ReadEachHeader(t,
                                    {QStringLiteral("f\u00FCr jedes"), QStringLiteral("for each"),
                                     QStringLiteral("foreach")},
                                    {QStringLiteral("in")})) {
            const QString list = NsdWriter::Expression(each->list);
            Start(QStringLiteral("for"),
                  {Phrase({k_.preForIn, each->variable, k_.postForIn, list})});
            // These attributes repeat the header in separate parts. They have to come before the
            // block, while the start tag is still open.
            xml_.writeAttribute(QStringLiteral("counterVar"), each->variable);
            xml_.writeAttribute(QStringLiteral("valueList"), list);
            xml_.writeAttribute(QStringLiteral("style"), QStringLiteral("TRAVERSAL"));
            Block(QStringLiteral("qFor"), n.body);
            xml_.writeEndElement();
            return;
        }
        if (const auto count =
                nsd::ReadCountingHeader(t, {QStringLiteral("f\u00FCr"), QStringLiteral("for")},
                                        {QStringLiteral("bis"), QStringLiteral("to")},
                                        {QStringLiteral("Schritt"), QStringLiteral("step")})) {
            const QString from = NsdWriter::Expression(count->from);
            const QString to = NsdWriter::Expression(count->to);
            // The step attribute is written in any case, but the text names a step only when it is
            // not 1. With the default keywords, "für i := 1 bis 10" gives "for i <- 1 to 10", and
            // a step of 2 adds "by 2".
            const QString step = count->step.isEmpty() ? QStringLiteral("1") : count->step;
            QStringList words{k_.preFor, count->variable, QStringLiteral("<-"),
                              from,      k_.postFor,      to};
            if (step != QStringLiteral("1")) words << k_.stepFor << step;
            Start(QStringLiteral("for"), {Phrase(words)});
            xml_.writeAttribute(QStringLiteral("counterVar"), count->variable);
            xml_.writeAttribute(QStringLiteral("startValue"), from);
            xml_.writeAttribute(QStringLiteral("endValue"), to);
            xml_.writeAttribute(QStringLiteral("stepConst"), step);
            xml_.writeAttribute(QStringLiteral("style"), QStringLiteral("COUNTER"));
            Block(QStringLiteral("qFor"), n.body);
            xml_.writeEndElement();
            return;
        }
        QString c = t;
        if (const auto rest = AfterWord(t, {QStringLiteral("solange"), QStringLiteral("while")}))
            c = *rest;
        // Only a condition that is nothing but the word counts as endless; "wahr und x" stays a
        // `while`. Both spellings are tested because the text has not been through Expression yet.
        if (c.compare(QStringLiteral("wahr"), Qt::CaseInsensitive) == 0 ||
            c.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
            // The empty list gives an empty text attribute, as this element has no condition to
            // show.
            Start(QStringLiteral("forever"), {});
            Block(QStringLiteral("qForever"), n.body);
            xml_.writeEndElement();
            return;
        }
        Start(QStringLiteral("while"),
              {Phrase({k_.preWhile, NsdWriter::Expression(c), k_.postWhile})});
        Block(QStringLiteral("qWhile"), n.body);
        xml_.writeEndElement();
    }

    QXmlStreamWriter xml_;
    // Held by reference, so the keywords must outlive the writer; Write keeps both within one
    // call.
    const Keywords& k_;
};

}  // namespace

// Exchanges whole words outside quotes and leaves operators alone: "nicht (a oder b)" becomes "not
// (a or b)". Assignments are changed in StatementLine only.
QString NsdWriter::Expression(const QString& text) {
    return nsd::ReplaceWords(text, EnglishWords());
}

// Expects a single statement, as StatementLines delivers it. The leading word is tested first and
// the first list that matches decides; only a line without one has its `:=` turned into `<-`. With
// the default keywords, "Ausgabe wurzel(x)" becomes "OUTPUT sqrt(x)", and "x := wahr" becomes "x
// <- true".
QString NsdWriter::StatementLine(const QString& line, const Keywords& keywords) {
    const QString l = line.trimmed();
    if (const auto rest = AfterWord(l, kInputWords)) return Phrase({keywords.input, *rest});
    if (const auto rest = AfterWord(l, kOutputWords))
        return Phrase({keywords.output, Expression(*rest)});
    if (const auto rest = AfterWord(l, kReturnWords))
        return Phrase({keywords.preReturn, Expression(*rest)});
    return Expression(nsd::ReplaceOperator(l, QStringLiteral(":="), QStringLiteral("<-")));
}

// Each call uses its own Writer, so nothing carries over from one diagram to the next. The array
// is complete once Root has ended the document.
QByteArray NsdWriter::Write(const DiagramTree& tree, const Keywords& keywords) {
    QByteArray out;
    Writer w(out, keywords);
    w.Root(tree);
    return out;
}

}  // namespace kp
