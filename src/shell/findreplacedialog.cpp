/*
 * Runs searching and replacing from a dialog that stays open beside the diagrams. Each command
 * builds a matcher from the fields, makes sure that a document is open, and leaves the work on the
 * texts to DiagramSearch over the documents of Scope. A hit goes through ShowFound, which
 * activates its document, selects the element and hands the match to the element's text window;
 * the outcome goes through Tell. The element holding such a match is kept in found_, and
 * ForgetFound must take the match back before another is set.
 */
#include "shell/findreplacedialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/diagramview.h"
#include "documents/documentwindow.h"
#include "documents/widgets/diagramkeyboard.h"
#include "elements/diagramroot.h"
#include "elements/elementtree.h"
#include "shell/diagramsearch.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "texts/textwindow.h"

namespace kp {

namespace {

const QString kWrapped = QStringLiteral("Suche am Anfang fortgesetzt");

// The accessible name states the field's purpose without the & of the visible label.
QLineEdit* Field(QWidget* parent, const QString& name) {
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(name);
    field->setMinimumWidth(220);
    return field;
}

}  // namespace

FindReplaceDialog::FindReplaceDialog(TMainForm& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("FindReplaceDialog"));
    setWindowTitle(QStringLiteral("Suchen und Ersetzen"));
    setModal(false);

    SearchField = Field(this, QStringLiteral("Suchen nach"));
    ReplaceField = Field(this, QStringLiteral("Ersetzen durch"));
    auto* searchLabel = new QLabel(QStringLiteral("Suchen &nach:"), this);
    searchLabel->setBuddy(SearchField);
    auto* replaceLabel = new QLabel(QStringLiteral("Ersetzen &durch:"), this);
    replaceLabel->setBuddy(ReplaceField);
    MatchCaseBox = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this);
    WholeWordsBox = new QCheckBox(QStringLiteral("Nur ganze &Wörter"), this);
    AllDocumentsBox = new QCheckBox(QStringLiteral("In &allen offenen Struktogrammen"), this);

    FindNextBtn = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    // Return in a field or a box searches on; on a button it presses that button.
    FindNextBtn->setDefault(true);
    ReplaceBtn = new QPushButton(QStringLiteral("&Ersetzen"), this);
    ReplaceAllBtn = new QPushButton(QStringLiteral("&Alle ersetzen"), this);
    CloseBtn = new QPushButton(QStringLiteral("Schließen"), this);

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    // Room for two lines is kept from the start, so a message that wraps once does not shift the
    // layout.
    MessageLabel->setMinimumHeight(MessageLabel->fontMetrics().height() * 2);

    auto* form = new QGridLayout;
    form->addWidget(searchLabel, 0, 0);
    form->addWidget(SearchField, 0, 1);
    form->addWidget(replaceLabel, 1, 0);
    form->addWidget(ReplaceField, 1, 1);
    form->addWidget(MatchCaseBox, 2, 0, 1, 2);
    form->addWidget(WholeWordsBox, 3, 0, 1, 2);
    form->addWidget(AllDocumentsBox, 4, 0, 1, 2);
    form->setRowStretch(5, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FindNextBtn, ReplaceBtn, ReplaceAllBtn, CloseBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QGridLayout(this);
    top->addLayout(form, 0, 0);
    top->addLayout(buttons, 0, 1);
    top->addWidget(MessageLabel, 1, 0, 1, 2);

    connect(FindNextBtn, &QPushButton::clicked, this, [this] { FindNextClick(); });
    connect(ReplaceBtn, &QPushButton::clicked, this, [this] { ReplaceClick(); });
    connect(ReplaceAllBtn, &QPushButton::clicked, this, [this] { ReplaceAllClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(SearchField, &QLineEdit::textChanged, this, [this] { EnableButtons(); });
    // No textChanged has come yet, so the empty field's state is applied by hand: the three search
    // buttons start disabled.
    EnableButtons();
}

// Serves the first opening and later ones alike: on a dialog already visible show() changes
// nothing, and the next two calls bring it forward. With the old text selected, typing replaces
// it.
void FindReplaceDialog::Open() {
    show();
    raise();
    activateWindow();
    SearchField->setFocus();
    SearchField->selectAll();
}

TextMatcher FindReplaceDialog::Matcher() const {
    return TextMatcher(SearchField->text(),
                       {MatchCaseBox->isChecked(), WholeWordsBox->isChecked()});
}

// An empty list results only when the box is off and no document is active; the commands rule that
// out through AnyDocument first.
QList<TMDIChild*> FindReplaceDialog::Scope() const {
    if (AllDocumentsBox->isChecked()) return main_.Documents();
    if (TMDIChild* active = main_.ActiveDocument()) return {active};
    return {};
}

void FindReplaceDialog::EnableButtons() {
    const bool any = !SearchField->text().isEmpty();
    for (QPushButton* b : {FindNextBtn, ReplaceBtn, ReplaceAllBtn}) b->setEnabled(any);
}

QString FindReplaceDialog::NotFound() const {
    return QStringLiteral("„%1“ nicht gefunden").arg(SearchField->text());
}

void FindReplaceDialog::Tell(const QString& message) {
    MessageLabel->setText(message);
    main_.ShowStatusHint(message);
    // The label does not take the focus, so a screen reader learns of its new text through this
    // event.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(MessageLabel, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// found_ is a QPointer: if the element was deleted meanwhile it reads as null, and there is
// nothing to take back.
void FindReplaceDialog::ForgetFound() {
    if (found_ && found_->TextWindow) found_->TextWindow->ShowPartInEditor(std::nullopt);
    found_ = nullptr;
}

void FindReplaceDialog::ShowFound(TMDIChild* document, OT_STGROBJ* element,
                                  const TextMatch& match) {
    // This must come first: the new hit may lie in the same element, and clearing later would wipe
    // out the match just set.
    ForgetFound();
    if (document != main_.ActiveDocument() && document->Frame()) {
        main_.Area()->setActiveSubWindow(document->Frame());
        // The dialog keeps the keyboard.
        activateWindow();
    }
    DiagramKeyboard::SelectAndShow(document->Root(), element, document->View());
    element->TextWindow->ShowPartInEditor(match);
    found_ = element;
}

bool FindReplaceDialog::AnyDocument() {
    if (main_.ActiveDocument()) return true;
    Tell(QStringLiteral("Kein Struktogramm geöffnet"));
    return false;
}

void FindReplaceDialog::FindNextClick() {
    TMDIChild* active = main_.ActiveDocument();
    const TextMatcher matcher = Matcher();
    // The document test comes first because it tells the user what is missing, and because active
    // is dereferenced below. The matcher test is needed although the buttons are disabled for an
    // empty field, since the command methods are public.
    if (!AnyDocument() || matcher.MatchesNothing()) return;
    const std::optional<DiagramSearch::Hit> hit =
        DiagramSearch::FindNext(Scope(), active, ElementTree::Current(active->Root()), matcher);
    if (!hit) {
        Tell(NotFound());
        return;
    }
    ShowFound(hit->document, hit->element, hit->match);
    // The dialog keeps the keyboard, so it says what was found: a screen reader hears it.
    const QString found = ElementTree::SpokenName(hit->element);
    Tell(hit->wrapped ? kWrapped + QStringLiteral(" – ") + found : found);
}

// Replaces in the current element only if its text matches, then searches on from that element. A
// first press on an element without a match therefore only finds, and the next press replaces.
void FindReplaceDialog::ReplaceClick() {
    TMDIChild* active = main_.ActiveDocument();
    const TextMatcher matcher = Matcher();
    if (!AnyDocument() || matcher.MatchesNothing()) return;
    OT_STGROBJ* current = ElementTree::Current(active->Root());
    if (!current || !current->TextWindow || !matcher.Find(current->TextWindow->GetText())) {
        // Nothing to replace here: the first press finds.
        FindNextClick();
        return;
    }
    // The texts are compared because a replacement need not change anything: replacing x by x
    // leaves the same bytes, so changed is false and no reselection is asked for.
    const QByteArray before = current->TextWindow->GetText();
    const ReplaceCount count =
        DiagramSearch::ReplaceIn(active, current, matcher, ReplaceField->text());
    const bool changed = current->TextWindow->GetText() != before;
    // Searches after the replacement, so the hit's position refers to the text as it is now.
    const std::optional<DiagramSearch::Hit> hit =
        DiagramSearch::FindNext(Scope(), active, current, matcher);
    QString message = count.Message();
    if (hit) {
        ShowFound(hit->document, hit->element, hit->match);
        // The document's notice of the change clears its selection; the element found is
        // selected again after it.
        if (changed && hit->document == active) active->Root()->ReselectAfterChange = hit->element;
        if (hit->wrapped) message += QStringLiteral("; ") + kWrapped;
    } else {
        ForgetFound();
        // With nowhere to go on to, the element just replaced in is the one to be selected again.
        if (changed) active->Root()->ReselectAfterChange = current;
        message += QStringLiteral("; keine weitere Stelle gefunden");
    }
    Tell(message);
}

void FindReplaceDialog::ReplaceAllClick() {
    const TextMatcher matcher = Matcher();
    if (!AnyDocument() || matcher.MatchesNothing()) return;
    // A remembered match points into the text before the replacement, so it is dropped first.
    ForgetFound();
    const ReplaceCount count = DiagramSearch::ReplaceAll(Scope(), matcher, ReplaceField->text());
    Tell(count.FoundNothing() ? NotFound() : count.Message());
}

void FindReplaceDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        // F3 obeys the same condition as the button, and is used up even while the button is
        // disabled.
        if (FindNextBtn->isEnabled()) FindNextClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FindReplaceDialog::hideEvent(QHideEvent* event) {
    // Escape, the close button and the window frame all end in hiding the dialog, so this one
    // place takes the pending match back.
    ForgetFound();
    QDialog::hideEvent(event);
}

}  // namespace kp
