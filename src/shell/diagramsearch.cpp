/*
 * Walks the element trees of open diagrams depth first and runs a TextMatcher over the texts it
 * meets, to find the next match or to replace them all. No search position is kept between calls:
 * the caller goes on by passing the element of the last hit as `after`. ReplaceAll sends each text
 * through ReplaceIn and adds up the counts, which Message turns into a German sentence. Texts are
 * read and written through an element's TextWindow, and elements without one are passed over.
 */
#include "shell/diagramsearch.h"

#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "elements/diagramroot.h"
#include "elements/elementtree.h"
#include "platform/messages.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

// Only exactly 1 takes the singular, so zero reads "0 Stellen".
QString Counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

/// Every element below `e` (blocks too), in display order.
void Collect(OT_STGROBJ* e, QList<OT_STGROBJ*>& out) {
    // A parent is listed ahead of its children, so the root comes first.
    out.append(e);
    const QList<OT_STGROBJ*> children = ElementTree::Children(e);
    for (OT_STGROBJ* c : children) Collect(c, out);
}

// A null root gives an empty list, so the callers need no check of their own.
QList<OT_STGROBJ*> InDisplayOrder(OT_STGRBASE* root) {
    QList<OT_STGROBJ*> out;
    if (root) Collect(root, out);
    return out;
}

std::optional<TextMatch> MatchIn(OT_STGROBJ* e, const TextMatcher& matcher) {
    if (!e->TextWindow) return std::nullopt;
    return matcher.Find(e->TextWindow->GetText());
}

}  // namespace

ReplaceCount& ReplaceCount::operator+=(const ReplaceCount& other) {
    places += other.places;
    elements += other.elements;
    tooLong += other.tooLong;
    cannotEncode += other.cannotEncode;
    return *this;
}

// The first part is written even when nothing was replaced: three places too long and no others
// give "0 Stellen in 0 Elementen ersetzt, 3 Stellen übersprungen (...)".
QString ReplaceCount::Message() const {
    QString text = Counted(places, "Stelle", "Stellen") + QStringLiteral(" in ") +
                   Counted(elements, "Element", "Elementen") + QStringLiteral(" ersetzt");
    if (tooLong > 0)
        text += QStringLiteral(", ") + Counted(tooLong, "Stelle", "Stellen") +
                QStringLiteral(" übersprungen (Text länger als 255 Bytes)");
    if (cannotEncode > 0)
        text += QStringLiteral(", ") + Counted(cannotEncode, "Stelle", "Stellen") +
                QStringLiteral(" übersprungen (Zeichen, die die Datei nicht speichern kann)");
    return text;
}

QString DiagramSearch::StepName() {
    return QStringLiteral("Ersetzen");
}

QList<OT_STGROBJ*> DiagramSearch::TextElements(OT_STGRBASE* root) {
    QList<OT_STGROBJ*> out = InDisplayOrder(root);
    out.removeIf([](const OT_STGROBJ* e) { return !e->TextWindow; });
    return out;
}

std::optional<DiagramSearch::Hit> DiagramSearch::FindNext(const QList<TMDIChild*>& documents,
                                                          TMDIChild* start, OT_STGROBJ* after,
                                                          const TextMatcher& matcher) {
    if (matcher.MatchesNothing() || !start) return std::nullopt;
    const qsizetype first = std::max<qsizetype>(documents.indexOf(start), 0);
    // An empty list counts as one document, `start` itself, which also keeps the modulo in docAt
    // from dividing by zero.
    const qsizetype count = documents.isEmpty() ? 1 : documents.size();
    auto docAt = [&](qsizetype i) { return documents.isEmpty() ? start : documents[i % count]; };
    // The start document from behind `after`, the others, then the start document up to
    // `after` itself.
    for (qsizetype step = 0; step <= count; ++step) {
        TMDIChild* doc = step == count ? start : docAt(first + step);
        // The full list is used, not TextElements, so that `after` has a position even when it is
        // an element without a text.
        const QList<OT_STGROBJ*> elements = InDisplayOrder(doc->Root());
        const qsizetype at = after ? elements.indexOf(after) : -1;
        qsizetype from = 0;
        qsizetype to = elements.size();
        if (step == 0) {
            from = at + 1;
        } else if (step == count) {
            // Without `after` in the start document, step 0 has already searched it from the top,
            // so a second pass would find nothing new.
            if (at < 0) break;
            to = at + 1;
        }
        // With three documents and the start at index 1, the steps visit 1, 2, 0 and 1 again; the
        // sum reaches 3 at document 0, and hits from there on count as wrapped.
        for (qsizetype i = from; i < to; ++i)
            if (std::optional<TextMatch> m = MatchIn(elements[i], matcher))
                return Hit{doc, elements[i], *m, first + step >= count};
    }
    return std::nullopt;
}

ReplaceCount DiagramSearch::ReplaceIn(TMDIChild* document, OT_STGROBJ* element,
                                      const TextMatcher& matcher, const QString& replacement) {
    ReplaceCount count;
    if (!element || !element->TextWindow) return count;
    const QByteArray before = element->TextWindow->GetText();
    const TextReplacement r = matcher.ReplaceAll(before, replacement);
    // A text is replaced as a whole or left as it was: its places go into exactly one of the three
    // counters, and `elements` rises only for a replacement.
    switch (r.outcome) {
        case TextReplacement::Outcome::None:
            break;
        case TextReplacement::Outcome::TooLong:
            count.tooLong = r.places;
            break;
        case TextReplacement::Outcome::CannotEncode:
            count.cannotEncode = r.places;
            break;
        case TextReplacement::Outcome::Replaced:
            count.places = r.places;
            count.elements = 1;
            // Replacing a word by itself still counts as replaced, but names no step, sets no text
            // and sends no notification.
            if (r.text == before) break;
            if (document) document->History().NameAction(StepName());
            element->TextWindow->SetText(r.text);
            // The change climbs to the document as an edit in the mini editor does.
            Send(element, SGM_NOTIFYDOC, NotifyDoc::Modified);
            break;
    }
    return count;
}

ReplaceCount DiagramSearch::ReplaceAll(const QList<TMDIChild*>& documents,
                                       const TextMatcher& matcher, const QString& replacement) {
    ReplaceCount count;
    if (matcher.MatchesNothing()) return count;
    for (TMDIChild* doc : documents) {
        // The elements are listed before the first text of the document changes.
        const QList<OT_STGROBJ*> elements = TextElements(doc->Root());
        for (OT_STGROBJ* e : elements) count += ReplaceIn(doc, e, matcher, replacement);
    }
    return count;
}

}  // namespace kp
