/*
 * Reads the XML of an NSD diagram into a diagram tree in one forward pass. Root takes the title
 * and the file's own keywords, then ReadInto, Children and Element call each other down the
 * nesting and fill the node lists. Elements without a counterpart in the tree, such as jumps or
 * parallel branches, become statements or sequences and are noted, while malformed XML, a wrong
 * outermost element or too deep nesting gives up the whole result. The stream's cursor is shared:
 * whoever enters an element must read on to its end, and attributes must be taken before the
 * cursor moves.
 */
#include "codeimport/nsdreader.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>
#include <functional>

#include "codeimport/codepagefit.h"

namespace kp {

namespace {

using nsd::Keywords;

/// HTML's named character entities that hand-written files use: every Latin-1 name and the
/// typographic ones of code page 1252, a few arrows and comparison signs. No other entity is
/// resolved; nothing is ever fetched.
class HtmlEntities final : public QXmlStreamEntityResolver {
public:
    HtmlEntities() {
        static const char16_t* const kLatin1[] = {
            u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",
            u"uml",    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",
            u"deg",    u"plusmn", u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot",
            u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest",
            u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
            u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
            u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",
            u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
            u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
            u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
            u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide",
            u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
        };
        // The position in kLatin1 is the code: `nbsp` gets 0xA0 and `Agrave`, 32 places on, 0xC0.
        // The 96 names end with `yuml` at 0xFF, so one name added or dropped in the middle shifts
        // all that follow.
        char16_t code = 0xA0;
        for (const char16_t* name : kLatin1) table_.insert(QString::fromUtf16(name), QChar(code++));
        static const std::pair<const char16_t*, char16_t> kOthers[] = {
            {u"euro", 0x20AC},   {u"OElig", 0x0152},  {u"oelig", 0x0153},  {u"Scaron", 0x0160},
            {u"scaron", 0x0161}, {u"Zcaron", 0x017D}, {u"zcaron", 0x017E}, {u"Yuml", 0x0178},
            {u"fnof", 0x0192},   {u"circ", 0x02C6},   {u"tilde", 0x02DC},  {u"ndash", 0x2013},
            {u"mdash", 0x2014},  {u"lsquo", 0x2018},  {u"rsquo", 0x2019},  {u"sbquo", 0x201A},
            {u"ldquo", 0x201C},  {u"rdquo", 0x201D},  {u"bdquo", 0x201E},  {u"dagger", 0x2020},
            {u"Dagger", 0x2021}, {u"bull", 0x2022},   {u"hellip", 0x2026}, {u"permil", 0x2030},
            {u"lsaquo", 0x2039}, {u"rsaquo", 0x203A}, {u"trade", 0x2122},  {u"larr", 0x2190},
            {u"rarr", 0x2192},   {u"ne", 0x2260},     {u"le", 0x2264},     {u"ge", 0x2265},
        };
        for (const auto& [name, code2] : kOthers)
            table_.insert(QString::fromUtf16(name), QChar(code2));
    }

    // Asked only for names the parser does not know itself; `&amp;` and XML's other four never
    // come here. A null string means that the name stays unresolved.
    QString resolveUndeclaredEntity(const QString& name) override {
        const auto it = table_.constFind(name);
        return it == table_.constEnd() ? QString() : QString(*it);
    }

private:
    QHash<QString, QChar> table_;
};

// The names Element has a branch for. A name listed here without a branch there would be read as
// an unknown element. SkipCounting counts these names only.
const QSet<QString>& ElementNames() {
    static const QSet<QString> kNames{
        QStringLiteral("instruction"), QStringLiteral("call"), QStringLiteral("jump"),
        QStringLiteral("alternative"), QStringLiteral("case"), QStringLiteral("while"),
        QStringLiteral("repeat"),      QStringLiteral("for"),  QStringLiteral("forever"),
        QStringLiteral("parallel"),    QStringLiteral("try"),
    };
    return kNames;
}

QString OneLine(const QStringList& lines) {
    QStringList kept;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) kept << l.trimmed();
    return kept.join(u' ');
}

/// "Zeilen 3, 7 und 9" for a finding of several elements.
QString LineList(const QList<qint64>& lines) {
    // The list must not be empty, as takeLast() needs an entry; Read asks isEmpty() before both
    // calls.
    QStringList numbers;
    for (qint64 n : lines) numbers << QString::number(n);
    if (numbers.size() == 1) return QStringLiteral("Zeile ") + numbers.front();
    const QString last = numbers.takeLast();
    return QStringLiteral("Zeilen ") + numbers.join(QStringLiteral(", ")) +
           QStringLiteral(" und ") + last;
}

// Reads one file and is then used up: the stream, the keywords and the findings belong to that
// file. ReadInto, Children and Element expect the stream on a start tag and, unless an error stops
// them, leave it on the matching end tag.
class Reader {
public:
    // fromRawData does not copy, so the bytes must outlive the Reader; NsdReader::Read keeps it
    // within one call.
    explicit Reader(QByteArrayView bytes)
        : xml_(QByteArray::fromRawData(bytes.data(), bytes.size())) {
        // With namespace processing on, a prefix without a declaration would be an error.
        // LocalName takes care of prefixes instead.
        xml_.setNamespaceProcessing(false);
        xml_.setEntityResolver(&entities_);
    }

    std::optional<NsdImport> Read(QString& error) {
        NsdImport result;
        if (xml_.readNextStartElement()) {
            const QString name = LocalName();
            if (name != QStringLiteral("root")) {
                // raiseError makes this a CustomError, whose text Reason passes on unchanged, and
                // it also ends the loop below.
                xml_.raiseError(QStringLiteral("das äußerste Element heißt \u00BB%1\u00AB, nicht "
                                               "\u00BBroot\u00AB")
                                    .arg(name));
            } else {
                Root(result.tree);
            }
        }
        // The rest of the file must be well-formed too.
        while (!xml_.atEnd() && !xml_.hasError()) xml_.readNext();
        if (xml_.hasError()) {
            error = QStringLiteral("Die Datei ist keine lesbare NSD-Datei: %1, Zeile %2")
                        .arg(Reason(), QString::number(xml_.lineNumber()));
            return std::nullopt;
        }
        // The notes stand in the order of reading. Comments and colours can occur on many
        // elements, so each gets one entry at the end naming all their line numbers.
        result.warnings = notes_;
        if (!comments_.isEmpty())
            result.warnings << QStringLiteral("%1: Kommentare werden nicht übernommen")
                                   .arg(LineList(comments_));
        if (!colours_.isEmpty())
            result.warnings
                << QStringLiteral("%1: Farben werden nicht übernommen").arg(LineList(colours_));
        return result;
    }

private:
    QString Reason() const {
        switch (xml_.error()) {
            case QXmlStreamReader::CustomError:
                return xml_.errorString();
            case QXmlStreamReader::PrematureEndOfDocumentError:
                // An end at the very start, with no column read, means that there was no content;
                // anywhere later the file breaks off.
                return xml_.lineNumber() <= 1 && xml_.columnNumber() == 0
                           ? QStringLiteral("die Datei ist leer")
                           : QStringLiteral("die Datei endet mitten im XML");
            case QXmlStreamReader::NotWellFormedError:
            case QXmlStreamReader::UnexpectedElementError:
            default:
                return QStringLiteral("das XML ist beschädigt");
        }
    }

    QString LocalName() const {
        const QString n = xml_.name().toString();
        const qsizetype colon = n.lastIndexOf(u':');
        return colon < 0 ? n : n.mid(colon + 1);
    }

    QString Attribute(const QString& name) const {
        return xml_.attributes().value(name).toString();
    }

    void Root(DiagramTree& tree) {
        // Only attributes that are present replace a default, and one that is present but empty
        // sets an empty keyword. This must come before ReadInto, since the elements are read with
        // these keywords.
        for (const nsd::KeywordAttribute& a : nsd::KeywordAttributes()) {
            const QString name = QString::fromUtf16(a.name);
            if (xml_.attributes().hasAttribute(name))
                keywords_.*a.member = Attribute(name).trimmed();
        }
        const qint64 line = xml_.lineNumber();
        Note(line);
        bool cut = false;
        // Characters are replaced before the cut because the limit counts bytes.
        tree.title = CodePageFit::Cut(
            Encodable(line, OneLine(nsd::SplitTextList(Attribute(QStringLiteral("text"))))), cut);
        if (cut) Cut(line);
        ReadInto(tree.block, 1);
    }

    /// Reads the elements up to the end of the current XML element into `out`; blocks in
    /// between (`children`, `qTerminal`, ...) add their elements in their order.
    void ReadInto(NodeList& out, int depth) {
        // readNextStartElement() returns false at the end tag of the current element. That works
        // only because each call below consumes its child entirely; a child left half read would
        // end this loop too early.
        while (!xml_.hasError() && xml_.readNextStartElement()) {
            // Bounds the recursion, so a deeply nested file gives an error and not an exhausted
            // stack. Once raised, the error ends the loops of all outer levels, as they test
            // hasError().
            if (depth >= NsdReader::MaxDepth) {
                xml_.raiseError(QStringLiteral("die Elemente sind zu tief verschachtelt"));
                return;
            }
            if (IsElement())
                Element(out, depth + 1);
            else
                ReadInto(out, depth + 1);
        }
    }

    /// Reads the children of a structured element: each block into the list `target` names
    /// for it; an element that stands in no block goes where `target` puts an empty name.
    void Children(int depth, const std::function<NodeList&(const QString&)>& target) {
        // target is asked once for every child, even for a block that turns out empty, so it may
        // create something per block. Its argument is taken from the start tag before ReadInto
        // moves on.
        while (!xml_.hasError() && xml_.readNextStartElement()) {
            if (depth >= NsdReader::MaxDepth) {
                xml_.raiseError(QStringLiteral("die Elemente sind zu tief verschachtelt"));
                return;
            }
            if (IsElement())
                Element(target(QString()), depth + 1);
            else
                ReadInto(target(LocalName()), depth + 1);
        }
    }

    /// Whether the current XML element is a diagram element rather than a block: one of the
    /// known names, or an unknown name with a text (which is kept as a statement).
    bool IsElement() const {
        return ElementNames().contains(LocalName()) ||
               xml_.attributes().hasAttribute(QStringLiteral("text"));
    }

    void Note(qint64 line) {
        if (!Attribute(QStringLiteral("comment")).trimmed().isEmpty()) comments_ << line;
        const QString colour = Attribute(QStringLiteral("color")).trimmed();
        if (!colour.isEmpty() && colour.compare(QStringLiteral("ffffff"), Qt::CaseInsensitive) != 0)
            colours_ << line;
    }

    QString Encodable(qint64 line, const QString& text) {
        QStringList replaced;
        const QString out = CodePageFit::Encodable(text, replaced);
        if (!replaced.isEmpty())
            notes_ << QStringLiteral("Zeile %1: Zeichen außerhalb der Codepage 1252 ersetzt: %2")
                          .arg(QString::number(line), replaced.join(QStringLiteral(", ")));
        return out;
    }

    void Cut(qint64 line) {
        notes_ << QStringLiteral("Zeile %1: Text über %2 Bytes gekürzt")
                      .arg(QString::number(line), QString::number(CodePageFit::MaxBytes));
    }

    /// A node of `kind` with a text of one part (a condition, a label), cut at the limit.
    std::unique_ptr<DiagramNode> Single(NodeKind kind, qint64 line, const QString& text) {
        auto node = std::make_unique<DiagramNode>(kind);
        bool cut = false;
        node->text = CodePageFit::Cut(Encodable(line, text), cut);
        if (cut) Cut(line);
        return node;
    }

    /// Statements of `kind` holding the lines, as many as the limit needs.
    void Statements(NodeList& out, NodeKind kind, qint64 line, const QStringList& lines) {
        // Replacing comes first, since the split measures bytes. Every part becomes a node of its
        // own with the same kind, one after another in `out`.
        QStringList encodable;
        for (const QString& l : lines) encodable << Encodable(line, l);
        const QList<QByteArray> texts = CodePageFit::SplitStatements(encodable);
        if (texts.size() > 1)
            notes_ << QStringLiteral("Zeile %1: Text über %2 Bytes auf %3 Elemente verteilt")
                          .arg(QString::number(line), QString::number(CodePageFit::MaxBytes),
                               QString::number(texts.size()));
        for (const QByteArray& t : texts) out.push_back(std::make_unique<DiagramNode>(kind, t));
    }

    /// Skips the rest of the current element; returns how many elements it held.
    int SkipCounting() {
        // Counts by level, without recursion. For a `while` holding `children` with one
        // `instruction` the level goes 1, 2, 3 and back to 0, and the count is 1, as `children` is
        // a block and no element name.
        int count = 0;
        int level = 1;
        while (level > 0 && !xml_.hasError() && !xml_.atEnd()) {
            const QXmlStreamReader::TokenType t = xml_.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++level;
                if (ElementNames().contains(LocalName())) ++count;
            } else if (t == QXmlStreamReader::EndElement) {
                --level;
            }
        }
        return count;
    }

    // Turns the element under the cursor into nodes at the end of `out`. Name, line and text are
    // copied first because the branches move the stream. Each branch reads up to the end tag
    // through SkipCounting, ReadInto or Children; a new branch must do so as well.
    void Element(NodeList& out, int depth) {
        const QString name = LocalName();
        const qint64 line = xml_.lineNumber();
        const QStringList lines = nsd::SplitTextList(Attribute(QStringLiteral("text")));
        Note(line);
        const QString disabled = Attribute(QStringLiteral("disabled")).trimmed();
        if (disabled == QStringLiteral("1") ||
            disabled.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
            // Nothing of a disabled loop's body is kept: its text alone becomes a statement, or
            // several if it is too long, and its keywords are not translated.
            const int inner = SkipCounting();
            Statements(out, NodeKind::Statement, line, lines);
            notes_ << (inner == 0 ? QStringLiteral("Zeile %1: deaktiviertes Element "
                                                   "\u00BB%2\u00AB als Anweisung mit seinem "
                                                   "Text übernommen")
                                        .arg(QString::number(line), name)
                                  : QStringLiteral("Zeile %1: deaktiviertes Element "
                                                   "\u00BB%2\u00AB als Anweisung mit seinem "
                                                   "Text übernommen, ohne die %3 Elemente darin")
                                        .arg(QString::number(line), name, QString::number(inner)));
            return;
        }

        if (name == QStringLiteral("instruction") || name == QStringLiteral("call")) {
            QStringList translated;
            for (const QString& l : lines) translated << NsdReader::InstructionLine(l, keywords_);
            Statements(out,
                       name == QStringLiteral("call") ? NodeKind::Subroutine : NodeKind::Statement,
                       line, translated);
            // Also needed when nothing is inside, as it takes the stream to the end tag. Elements
            // found within an instruction follow it in the same list.
            ReadInto(out, depth);
        } else if (name == QStringLiteral("jump")) {
            Statements(out, NodeKind::Statement, line, lines);
            notes_ << QStringLiteral("Zeile %1: Sprung \u00BB%2\u00AB als Anweisung übernommen")
                          .arg(QString::number(line), OneLine(lines));
            ReadInto(out, depth);
        } else if (name == QStringLiteral("alternative")) {
            auto node =
                Single(NodeKind::TwoWayBranch, line,
                       nsd::StripKeywords(OneLine(lines), keywords_.preAlt, keywords_.postAlt));
            DiagramNode& n = *node;
            Children(depth, [&n](const QString& block) -> NodeList& {
                // `qFalse` alone goes to the no side; `qTrue`, other blocks and elements outside a
                // block go to the yes side.
                return block == QStringLiteral("qFalse") ? n.no : n.yes;
            });
            out.push_back(std::move(node));
        } else if (name == QStringLiteral("case")) {
            Case(out, depth, line, lines);
        } else if (name == QStringLiteral("while") || name == QStringLiteral("repeat") ||
                   name == QStringLiteral("forever") || name == QStringLiteral("for")) {
            // Loop must run before Children, because a `for` header may come from attributes of
            // this start tag.
            auto node = Loop(name, line, lines);
            DiagramNode& n = *node;
            Children(depth, [&n](const QString&) -> NodeList& { return n.body; });
            out.push_back(std::move(node));
        } else if (name == QStringLiteral("parallel")) {
            if (!OneLine(lines).isEmpty()) Statements(out, NodeKind::Statement, line, lines);
            int branches = 0;
            NodeList sequence;
            Children(depth, [&](const QString& block) -> NodeList& {
                if (!block.isEmpty()) ++branches;
                return sequence;
            });
            for (auto& s : sequence) out.push_back(std::move(s));
            notes_ << QStringLiteral("Zeile %1: parallele Zweige nacheinander übernommen")
                          .arg(QString::number(line));
        } else if (name == QStringLiteral("try")) {
            // Three lists make the result independent of the order in the file: body, then the
            // element's text, then `qCatch`, then `qFinally`. Blocks of other names and loose
            // elements count as body.
            NodeList body, handler, last;
            Children(depth, [&](const QString& block) -> NodeList& {
                if (block == QStringLiteral("qCatch")) return handler;
                if (block == QStringLiteral("qFinally")) return last;
                return body;
            });
            for (auto& s : body) out.push_back(std::move(s));
            if (!OneLine(lines).isEmpty()) Statements(out, NodeKind::Statement, line, lines);
            for (auto& s : handler) out.push_back(std::move(s));
            for (auto& s : last) out.push_back(std::move(s));
            notes_ << QStringLiteral(
                          "Zeile %1: Ausnahmebehandlung als Folge übernommen: erst "
                          "der Versuch, dann die Behandlung und der Abschluss")
                          .arg(QString::number(line));
        } else {
            // Reached only with a `text` attribute, as IsElement treats an unknown name without
            // one as a block.
            Statements(out, NodeKind::Statement, line, lines);
            notes_ << QStringLiteral(
                          "Zeile %1: unbekanntes Element \u00BB%2\u00AB als "
                          "Anweisung mit seinem Text übernommen")
                          .arg(QString::number(line), name);
            ReadInto(out, depth);
        }
    }

    // The first text line is the selector, the others are the labels, matched to the blocks by
    // position. With the lines "x", "1", "2", "%" and two blocks, a third branch is added and
    // labelled "sonst"; since it is empty and its label in the file is "%", it is removed again,
    // and the branches "1" and "2" remain.
    void Case(NodeList& out, int depth, qint64 line, const QStringList& lines) {
        auto node =
            Single(NodeKind::MultiWayBranch, line,
                   nsd::StripKeywords(lines.value(0), keywords_.preCase, keywords_.postCase));
        DiagramNode& n = *node;
        Children(depth, [&n](const QString& block) -> NodeList& {
            // A named block opens a new branch; an element outside a block joins the latest one,
            // or opens the first. The returned reference survives later growth of the vector, as
            // the nodes are held by pointer.
            if (!block.isEmpty() || n.branches.empty())
                n.branches.push_back(std::make_unique<DiagramNode>(NodeKind::CaseBranch));
            return n.branches.back()->body;
        });
        const QStringList labels = lines.mid(1);
        // More labels than blocks give branches with empty bodies. In the opposite case value()
        // below yields an empty label for surplus blocks before the last.
        while (n.branches.size() < size_t(labels.size()))
            n.branches.push_back(std::make_unique<DiagramNode>(NodeKind::CaseBranch));
        for (size_t i = 0; i < n.branches.size(); ++i) {
            // The last branch is taken when no other matches, whatever its label says.
            const bool last = i + 1 == n.branches.size();
            const QString label =
                last ? QStringLiteral("sonst") : labels.value(qsizetype(i)).trimmed();
            bool cut = false;
            n.branches[i]->text = CodePageFit::Cut(Encodable(line, label), cut);
            if (cut) Cut(line);
        }
        // "%" marks a file's case without a default branch.
        if (n.branches.size() > 1 && labels.size() == qsizetype(n.branches.size()) &&
            labels.back().trimmed() == QStringLiteral("%") && n.branches.back()->body.empty())
            n.branches.pop_back();
        out.push_back(std::move(node));
    }

    // Makes the node with its header only; the caller fills the body. A condition `x > 0` becomes
    // "solange x > 0" in a `while` and "bis x > 0" in a `repeat`, and an empty one stays empty
    // rather than leaving a lone word.
    std::unique_ptr<DiagramNode> Loop(const QString& name, qint64 line, const QStringList& lines) {
        const QString text = OneLine(lines);
        if (name == QStringLiteral("forever"))
            return Single(NodeKind::WhileLoop, line, QStringLiteral("solange wahr"));
        if (name == QStringLiteral("while")) {
            const QString c = nsd::StripKeywords(text, keywords_.preWhile, keywords_.postWhile);
            return Single(NodeKind::WhileLoop, line,
                          c.isEmpty() ? QString() : QStringLiteral("solange ") + c);
        }
        if (name == QStringLiteral("repeat")) {
            const QString c = nsd::StripKeywords(text, keywords_.preRepeat, keywords_.postRepeat);
            return Single(NodeKind::RepeatLoop, line,
                          c.isEmpty() ? QString() : QStringLiteral("bis ") + c);
        }
        return Single(NodeKind::WhileLoop, line, ForHeader(line, text));
    }

    /// A `for` element's text in the language: read from its text with the file's keywords,
    /// else from its counter attributes; kept as it stands (and reported) when neither reads.
    QString ForHeader(qint64 line, const QString& text) {
        // The order of attempts matters: a traversal from the text, then from the attributes, then
        // a count from the text, then from the attributes. So the text wins over the attributes,
        // and a traversal that cannot be read still gets its chance as a count.
        const QString style = Attribute(QStringLiteral("style")).trimmed().toUpper();
        const QString counter = Attribute(QStringLiteral("counterVar")).trimmed();
        if (style == QStringLiteral("TRAVERSAL") || nsd::StartsWithWord(text, keywords_.preForIn)) {
            std::optional<nsd::EachHeader> each =
                nsd::ReadEachHeader(text, {keywords_.preForIn}, {keywords_.postForIn});
            if (!each && !counter.isEmpty() &&
                xml_.attributes().hasAttribute(QStringLiteral("valueList")))
                each = nsd::EachHeader{counter, Attribute(QStringLiteral("valueList")).trimmed()};
            if (each) return QStringLiteral("für jedes %1 in %2").arg(each->variable, each->list);
        }
        std::optional<nsd::CountingHeader> count = nsd::ReadCountingHeader(
            text, {keywords_.preFor}, {keywords_.postFor}, {keywords_.stepFor});
        // The attributes serve only with a counter name and both bounds present; a missing
        // `stepConst` gives an empty step.
        if (!count && !counter.isEmpty() &&
            xml_.attributes().hasAttribute(QStringLiteral("startValue")) &&
            xml_.attributes().hasAttribute(QStringLiteral("endValue")))
            count = nsd::CountingHeader{counter, Attribute(QStringLiteral("startValue")).trimmed(),
                                        Attribute(QStringLiteral("endValue")).trimmed(),
                                        Attribute(QStringLiteral("stepConst")).trimmed()};
        if (count) {
            QString header =
                QStringLiteral("für %1 := %2 bis %3").arg(count->variable, count->from, count->to);
            // From 1 to 10 with step 1 or none gives "für i := 1 bis 10"; step 2 adds " Schritt
            // 2".
            if (!count->step.isEmpty() && count->step != QStringLiteral("1"))
                header += QStringLiteral(" Schritt ") + count->step;
            return header;
        }
        notes_ << QStringLiteral(
                      "Zeile %1: Zählschleife \u00BB%2\u00AB nicht erkannt, ihr Text "
                      "steht unverändert in der Schleife")
                      .arg(QString::number(line), text);
        return text;
    }

    QXmlStreamReader xml_;
    HtmlEntities entities_;
    Keywords keywords_ = Keywords::Defaults();
    QStringList notes_;
    // Line numbers of elements whose comment or colour is lost, gathered by Note and reported by
    // Read.
    QList<qint64> comments_;
    QList<qint64> colours_;
};

}  // namespace

// An input or output line gets its keyword exchanged and is returned at once, so arrows in the
// rest of it stay. With `INPUT` as the input keyword, "INPUT x" becomes "Eingabe x". In other
// lines both arrow forms become the assignment sign: "x <- 5" gives "x := 5".
QString NsdReader::InstructionLine(const QString& line, const Keywords& keywords) {
    const QString l = line.trimmed();
    for (const auto& [word, ours] : {std::pair{keywords.input, QStringLiteral("Eingabe")},
                                     std::pair{keywords.output, QStringLiteral("Ausgabe")}})
        if (nsd::StartsWithWord(l, word.trimmed())) {
            const QString rest = l.mid(word.trimmed().size()).trimmed();
            return rest.isEmpty() ? ours : ours + u' ' + rest;
        }
    QString out = nsd::ReplaceOperator(l, QStringLiteral("<-"), QStringLiteral(":="));
    return nsd::ReplaceOperator(out, QStringLiteral("\u2190"), QStringLiteral(":="));
}

std::optional<NsdImport> NsdReader::Read(QByteArrayView bytes, QString& error) {
    Reader reader(bytes);
    return reader.Read(error);
}

}  // namespace kp
