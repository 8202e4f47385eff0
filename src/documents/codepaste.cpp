/*
 * Turns the text on the system clipboard into diagram elements and inserts them into a document.
 * Language, parsing and the place are settled in turn before the first element is created, so each
 * early return comes before anything is inserted. What stops the paste is shown as an error, while
 * the importer's warnings follow in one message after the insertion.
 */
#include "documents/codepaste.h"

#include <QClipboard>
#include <QGuiApplication>

#include "codeimport/snippetimport.h"
#include "core/elementkinds.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/widgets/prompter.h"
#include "elements/diagramroot.h"
#include "elements/elementmover.h"
#include "elements/elementtree.h"

namespace kp {

namespace {

const QString kTitle = QStringLiteral("Code einfügen");
constexpr int kListedWarnings = 15;

}  // namespace

void CodePaste::Run(TMDIChild& document) {
    Prompter& ask = document.Ask();
    QWidget* parent = document.Frame();
    const QString code = QGuiApplication::clipboard()->text();
    if (code.trimmed().isEmpty()) {
        ask.ShowError(parent, QStringLiteral("Die Zwischenablage enthält keinen Programmcode."));
        return;
    }
    SourceLanguage language;
    if (!GuessLanguage(code, &language)) {
        QStringList names;
        for (SourceLanguage l : SourceLanguages()) names << LanguageName(l);
        int index = 0;
        // Cancelling the question ends the paste without a message; an index outside the list is
        // treated the same way.
        if (!ask.ChooseSourceLanguage(parent, names, index) || index < 0 || index >= names.size())
            return;
        language = SourceLanguages()[size_t(index)];
    }
    SnippetResult snippet = ImportSnippet(code, language);
    if (snippet.error) {
        ask.ShowError(parent,
                      LanguageName(language) + QStringLiteral(": ") + snippet.error->ToString());
        return;
    }
    OT_STGRBASE* root = document.Root();
    const std::optional<InsertPlace> place =
        ElementMover::PlaceAfter(root, ElementTree::Current(root), false);
    if (!place) {
        ask.ShowError(parent, QStringLiteral("Hier lässt sich kein Code einfügen."));
        return;
    }
    QList<OT_STGRELEM*> elements;
    for (const auto& node : snippet.nodes) {
        OT_STGRELEM* e = ElementMover::CreateFor(KindInfo(node->kind).ClassName(), *place);
        // A node for which no element can be made is left out, and the others still go in.
        if (!e) continue;
        e->FromNode(*node);
        elements << e;
    }
    // With no elements the history gets no step name, but the warnings below are still shown.
    if (!elements.isEmpty()) {
        // One step of the history, however many elements came.
        document.History().NameAction(kTitle);
        ElementMover::InsertAt(elements, *place);
    }
    if (!snippet.warnings.empty()) {
        QStringList lines;
        // At most 15 warnings are listed: 18 give 15 lines and "... und 3 weitere", exactly 15
        // give no extra line.
        for (size_t i = 0; i < snippet.warnings.size() && i < size_t(kListedWarnings); ++i)
            lines << snippet.warnings[i].ToString();
        if (snippet.warnings.size() > size_t(kListedWarnings))
            lines << QStringLiteral("... und %1 weitere")
                         .arg(snippet.warnings.size() - size_t(kListedWarnings));
        ask.Message(parent, QMessageBox::Warning, kTitle,
                    QStringLiteral("Nicht alles hat eine Entsprechung im Struktogramm:\n\n") +
                        lines.join(u'\n'),
                    QMessageBox::Ok);
    }
}

}  // namespace kp
