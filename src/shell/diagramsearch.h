#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/textmatcher.h"

namespace kp {

class OT_STGRBASE;
class OT_STGROBJ;
class TMDIChild;

/// What a replacement came to: the places replaced and the elements they were in, and the
/// places left as they were because the new text would be too long or the replacement holds
/// a character the file cannot keep.
struct ReplaceCount {
    int places = 0;
    int elements = 0;
    int tooLong = 0;
    int cannotEncode = 0;

    ReplaceCount& operator+=(const ReplaceCount& other);
    bool FoundNothing() const { return places + tooLong + cannotEncode == 0; }
    /// "12 Stellen in 5 Elementen ersetzt", with the places left out behind it.
    QString Message() const;
};

/// Searching and replacing in the texts of open diagrams: the titles, the element texts and
/// the case branch labels, in display order (the order the keyboard walks).
class DiagramSearch {
public:
    /// The name of the undo step a replacement makes in each document it changes.
    static QString StepName();

    /// A match found: its document, its element and where in the element's text it lies;
    /// `wrapped` when the search went past the end of the last document to find it.
    struct Hit {
        TMDIChild* document = nullptr;
        OT_STGROBJ* element = nullptr;
        TextMatch match;
        bool wrapped = false;
    };

    /// The elements of a diagram that have a text, in display order: the root (its title)
    /// first.
    static QList<OT_STGROBJ*> TextElements(OT_STGRBASE* root);

    /// The next element whose text matches, after `after` in `start` (none: from the top of
    /// `start`), then through the documents behind `start` in `documents`, from the first
    /// again, and back to `after` itself.
    static std::optional<Hit> FindNext(const QList<TMDIChild*>& documents, TMDIChild* start,
                                       OT_STGROBJ* after, const TextMatcher& matcher);

    /// Replaces every match in the text of `element`, which belongs to `document`; a change
    /// is a step named StepName() in the document's history.
    static ReplaceCount ReplaceIn(TMDIChild* document, OT_STGROBJ* element,
                                  const TextMatcher& matcher, const QString& replacement);
    /// Replaces every match in every text of `documents`: one step in each document changed.
    static ReplaceCount ReplaceAll(const QList<TMDIChild*>& documents, const TextMatcher& matcher,
                                   const QString& replacement);
};

}  // namespace kp
