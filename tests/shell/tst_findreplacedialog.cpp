/*
 * Drives the find-and-replace dialog of a real main window with key presses and checks what the
 * user would notice: the selected element, the message in the dialog and the status line, the
 * texts of the diagrams and the undo steps. A test builds its diagrams from one-line specs, brings
 * the dialog up with Strg+F, fills in the fields and boxes, presses keys or buttons and then
 * compares. The dialog has to be opened before the fields are filled, since the helpers type
 * wherever the keyboard focus is. They deliver posted work after a key press, so the comparisons
 * see its results. Dialog, documents and main window come from a fixture that is built anew for
 * every test run.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include "core/codepage1252.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/widgets/diagramaccessible.h"
#include "documents/widgets/menuaction.h"
#include "documents/widgets/viewzoom.h"
#include "elements/elementtree.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/findreplacedialog.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"
#include "support/smalldiagram.h"
#include "texts/editordriver.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

// The note about going round the end. A find puts it in front of the element's name, joined by " –
// "; a replacement puts it behind its counts, after "; ".
const QString kWrapped = QStringLiteral("Suche am Anfang fortgesetzt");

// --- diagrams written as one line --------------------------------------------------------
//
//   T'title'                   the diagram's title (else "Procedure")
//   S'text'  U'text'           statement, subroutine call
//   W'text'{...}  R'text'{...} while loop, repeat loop with their bodies
//   I'text'{...}{...}          two-way branch with its yes and no sides
//   C'text'['l1'{...} 'l2']    multi-way branch: the labels (and bodies) of its first
//                              branches; the others keep "Fall"

class DiagramSpec {
public:
    // Keeps its own copy of the spec. The read position only moves forward, so one object builds
    // one diagram.
    explicit DiagramSpec(const QString& spec) : s_(spec) {}

    // The title is optional but has to come first; without it the root keeps the text it was
    // created with. With "T'eins' S'x := 1' S'y'" the root gets the text "eins" and its block two
    // statements.
    void Into(OT_STGRBASE* root) {
        Skip();
        if (At(u'T')) {
            ++p_;
            root->TextWindow->SetText(cp1252::FromUnicode(Quoted()));
        }
        Elements(root->Block);
    }

private:
    // Looks at the next character without taking it. Blanks in front of it are skipped, so a spec
    // may put them between its tokens; at the end of the spec the answer is false.
    bool At(char16_t c) {
        Skip();
        return p_ < s_.size() && s_[p_] == c;
    }
    void Skip() {
        while (p_ < s_.size() && s_[p_] == u' ') ++p_;
    }
    // A mistake in a spec is a mistake in the test, so it stops the whole program through qFatal.
    // The number printed is the index in the spec, counted from 0.
    void Expect(char16_t c) {
        if (!At(c)) qFatal("diagram spec: '%c' expected at %d", char(c), int(p_));
        ++p_;
    }
    // Takes the characters between two apostrophes exactly as they stand, blanks and "\r\n"
    // included. There is no escape sign, so a text cannot hold an apostrophe itself.
    QString Quoted() {
        Expect(u'\'');
        const qsizetype end = s_.indexOf(u'\'', p_);
        const QString text = s_.mid(p_, end - p_);
        p_ = end + 1;
        return text;
    }
    void Body(OT_STGRGRP* block) {
        Expect(u'{');
        Elements(block);
        Expect(u'}');
    }
    // Adds elements to one block until the spec ends or a closing brace comes up. The brace is
    // left in place, because Body, which calls this for nested blocks, expects it afterwards. The
    // check for the brace also skips blanks, so the next character read is the letter of the kind.
    void Elements(OT_STGRGRP* block) {
        while (p_ < s_.size() && !At(u'}')) {
            const char16_t kind = s_[p_++].unicode();
            const QString text = Quoted();
            switch (kind) {
                case u'S':
                    AddElement(block, "OT_STGRSEQ", text);
                    break;
                case u'U':
                    AddElement(block, "OT_STGRSUB", text);
                    break;
                case u'W':
                    // The cast relies on the class name passed to AddElement. Both kinds of loop
                    // are reached through OT_STGRLOOP, which holds the body.
                    Body(static_cast<OT_STGRLOOP*>(AddElement(block, "OT_STGRWHILE", text))->Body);
                    break;
                case u'R':
                    Body(static_cast<OT_STGRLOOP*>(AddElement(block, "OT_STGRREPEAT", text))->Body);
                    break;
                case u'I': {
                    auto* f = static_cast<OT_STGRIF*>(AddElement(block, "OT_STGRIF", text));
                    // Both sides need their braces, even an empty side; the first pair fills
                    // LeftBranch, the second RightBranch.
                    Body(f->LeftBranch);
                    Body(f->RightBranch);
                    break;
                }
                case u'C': {
                    auto* m = static_cast<OT_STGRCASE*>(AddElement(block, "OT_STGRCASE", text));
                    // The new element brings its branches along, and the spec only relabels the
                    // first of them. It must not name more than there are: C'k'['x x x'] shows up
                    // in the tests as one label of its own followed by two times "Fall".
                    const QList<OT_STGRTAG*> branches = m->Branches();
                    Expect(u'[');
                    for (int i = 0; !At(u']'); ++i) {
                        branches.at(i)->TextWindow->SetText(cp1252::FromUnicode(Quoted()));
                        // The braces after a label are optional; a label without them leaves its
                        // branch's body as it was.
                        if (At(u'{')) Body(branches.at(i)->Body);
                    }
                    Expect(u']');
                    break;
                }
                default:
                    qFatal("diagram spec: unknown kind at %d", int(p_));
            }
        }
    }

    QString s_;
    qsizetype p_ = 0;
};

// Gives "-" for a null element and for one without a text window, which lets a test compare
// "nothing selected" like any other text.
QString TextOf(const OT_STGROBJ* e) {
    return e && e->TextWindow ? cp1252::ToUnicode(e->TextWindow->GetText()) : QStringLiteral("-");
}

/// Every text of the diagram in display order, joined by "|".
void Walk(OT_STGROBJ* e, QStringList& out) {
    // An element comes before its children, so a loop's condition precedes its body and a branch
    // label the statements below it. Elements without a text window add nothing, but their
    // children are still visited.
    if (e->TextWindow) out << TextOf(e);
    const QList<OT_STGROBJ*> children = ElementTree::Children(e);
    for (OT_STGROBJ* c : children) Walk(c, out);
}
// The root's text comes first, so a diagram whose spec sets no title begins with "Procedure": S'a'
// gives "Procedure|a".
QString Texts(TMDIChild* doc) {
    QStringList out;
    Walk(doc->Root(), out);
    return out.join(QLatin1Char('|'));
}

}  // namespace

class TestFindReplaceDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture_;
    TMainForm& Main() { return fixture_->Main(); }
    FindReplaceDialog* Dialog() { return Main().FindReplace(); }

    /// A new document holding the diagram of `spec`, with an empty history.
    TMDIChild* Open(const QString& spec) {
        TMDIChild* doc = Main().OpenDocument(QString());
        // A fixed size, so that the size of the view does not depend on the window layout.
        doc->Frame()->resize(500, 400);
        DiagramSpec(spec).Into(doc->Root());
        doc->Root()->LayoutRoot();
        FlushPostQueue();
        // Done last, after the layout and the posted work, so that whatever was recorded while
        // building is gone. The tests count undo steps from 0 and expect an undone document to be
        // unmodified.
        doc->History().Reset();
        return doc;
    }

    /// Presses a key where the keyboard focus is, as the user would.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        // A closed modal dialog gives the activation back to the main window, as the window
        // system does.
        if (!QApplication::activeModalWidget() && !QApplication::activeWindow())
            QApplication::setActiveWindow(&Main());
        // The widget with the focus comes first, then the active window, then the main window, so
        // there is a receiver even when nothing has the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target) target = QApplication::activeWindow();
        if (!target) target = &Main();
        QTest::keyClick(target, key, mods);
        FlushPostQueue();
    }
    /// Strg+F in the document's view: the dialog comes up, active, in the search field.
    void OpenDialog(TMDIChild* doc) {
        // The order matters: a widget gets the keyboard focus only in the active window. With the
        // view focused, Strg+F goes to this document's view, and `doc` is the one the dialog
        // starts from.
        QApplication::setActiveWindow(&Main());
        Main().Area()->setActiveSubWindow(doc->Frame());
        doc->View()->setFocus();
        Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Dialog());
        QVERIFY(Dialog()->isVisible());
        // The window system activates the dialog it was asked to (the offscreen one does not).
        QApplication::setActiveWindow(Dialog());
        // QVERIFY and QCOMPARE return from the function they stand in. A failure in a helper like
        // this one marks the test as failed, but the calling test runs on.
        QVERIFY(QTest::qWaitForWindowActive(Dialog()));
        QCOMPARE(QApplication::focusWidget(), Dialog()->SearchField);
    }
    /// Types into the field with the focus (after selecting what it holds).
    void TypeOver(const QString& text) {
        // Deleting what is selected, rather than typing over it, makes an empty `text` work too:
        // the field then ends up empty, as replacing by nothing needs. The field must already have
        // the focus.
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        TypeText(QApplication::focusWidget(), text);
        FlushPostQueue();
    }
    /// Presses a button or a box by its mnemonic. Where another control shares the letter,
    /// Alt and the letter only move the focus between them; then Space presses the one
    /// that has the focus.
    void Press(QAbstractButton* button, Qt::Key mnemonic) {
        // Alt+W belongs to both "Nur ganze &Wörter" and "&Weitersuchen", Alt+A to both "In &allen
        // offenen Struktogrammen" and "&Alle ersetzen". If the wanted button already has the
        // focus, the first Alt+W moves it to the other control and the second brings it back, and
        // then Space presses it; hence more than one try. The loop ends as soon as a click is
        // counted, because a second one would undo the tick of a box.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        for (int i = 0; i < 3 && clicked.isEmpty(); ++i) {
            QWidget* before = QApplication::focusWidget();
            Key(mnemonic, Qt::AltModifier);
            if (QApplication::focusWidget() == button && before != button) {
                Key(Qt::Key_Space);
                break;
            }
            if (QApplication::focusWidget() != before) continue;
            // A letter of its own: the button is pressed as its click is shown.
            clicked.wait(1000);
        }
        FlushPostQueue();
        // Exactly one click, neither a missed nor a doubled one.
        QCOMPARE(clicked.count(), 1);
    }
    // Pressing toggles, so the box must be unticked beforehand; a ticked one would be cleared and
    // the check below would fail.
    void Tick(QCheckBox* box, Qt::Key mnemonic) {
        Press(box, mnemonic);
        QVERIFY(box->isChecked());
    }
    /// Types the search text and ticks the boxes named in `options`: c case, w whole words,
    /// a all documents.
    void Search(const QString& text, const QString& options = {}) {
        // Alt+N is the mnemonic of the label "Suchen &nach:" and moves the focus to the field that
        // is its buddy. The focus is checked before typing, so that the text cannot end up in
        // another widget. The boxes are only ever ticked here, never cleared: a letter missing
        // from `options` leaves its box as it is.
        Key(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Dialog()->SearchField);
        TypeOver(text);
        if (options.contains(u'c')) Tick(Dialog()->MatchCaseBox, Qt::Key_G);
        if (options.contains(u'w')) Tick(Dialog()->WholeWordsBox, Qt::Key_W);
        if (options.contains(u'a')) Tick(Dialog()->AllDocumentsBox, Qt::Key_A);
    }
    void ReplaceBy(const QString& text) {
        // Alt+D reaches the field through its label, "Ersetzen &durch:".
        Key(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Dialog()->ReplaceField);
        TypeOver(text);
    }
    /// The text of the element selected in the active document, "-" for none.
    QString Selected() {
        // Asks the active document, so after a search through several documents the answer comes
        // from the one the search moved to.
        TMDIChild* doc = Main().ActiveDocument();
        return TextOf(doc ? ElementTree::Current(doc->Root()) : nullptr);
    }
    QString Message() { return Dialog()->MessageLabel->text(); }

private Q_SLOTS:
    // Qt Test calls init and cleanup around every test function and every data row, so no row sees
    // the documents, ticked boxes or search texts of the row before.
    void init() { fixture_ = std::make_unique<MainWindowFixture>(); }
    void cleanup() { fixture_.reset(); }

    void theDialogAsTheEditMenuOpensIt() {
        TMDIChild* doc = Open(QStringLiteral("S'a'"));
        QAction* item = doc->Commands().FindReplaceItem();
        QCOMPARE(item->text(), QStringLiteral("&Suchen und Ersetzen...\tStrg+F"));
        QVERIFY(doc->Commands().Bearbeiten1()->actions().contains(item));
        // The File menu's F3 stays "Öffnen...".
        QCOMPARE(ItemShortcutText(doc->Commands().FileOpenItem()), QStringLiteral("F3"));
        doc->View()->setFocus();
        Key(Qt::Key_F3);
        // The fixture records the question for a file. This one press stays the only one: the same
        // count is compared again after F3 was pressed in the dialog.
        QCOMPARE(fixture_->ask.Asked(QStringLiteral("open")).size(), 1);
        OpenDialog(doc);
        FindReplaceDialog* dlg = Dialog();
        QVERIFY(!dlg->isModal());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Suchen und Ersetzen"));
        QCOMPARE(dlg->MatchCaseBox->text(), QStringLiteral("&Groß-/Kleinschreibung beachten"));
        QCOMPARE(dlg->WholeWordsBox->text(), QStringLiteral("Nur ganze &Wörter"));
        QCOMPARE(dlg->AllDocumentsBox->text(), QStringLiteral("In &allen offenen Struktogrammen"));
        QCOMPARE(dlg->FindNextBtn->text(), QStringLiteral("&Weitersuchen"));
        QCOMPARE(dlg->ReplaceBtn->text(), QStringLiteral("&Ersetzen"));
        QCOMPARE(dlg->ReplaceAllBtn->text(), QStringLiteral("&Alle ersetzen"));
        QCOMPARE(dlg->CloseBtn->text(), QStringLiteral("Schließen"));
        // Only labels with a buddy count, since these are the ones whose mnemonic leads to a
        // field. Sorting makes the comparison independent of the order in which the children are
        // found.
        QStringList labels;
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (l->buddy()) labels << l->text();
        labels.sort();
        QCOMPARE(labels, QStringList({QStringLiteral("Ersetzen &durch:"),
                                      QStringLiteral("Suchen &nach:")}));
        // Nothing to search for: nothing to press.
        QVERIFY(!dlg->FindNextBtn->isEnabled());
        QVERIFY(!dlg->ReplaceAllBtn->isEnabled());
        // Screen readers name the fields.
        QCOMPARE(QAccessible::queryAccessibleInterface(dlg->SearchField)->text(QAccessible::Name),
                 QStringLiteral("Suchen nach"));
        QCOMPARE(QAccessible::queryAccessibleInterface(dlg->ReplaceField)->text(QAccessible::Name),
                 QStringLiteral("Ersetzen durch"));
        // Esc closes it; Strg+F brings it back with the text selected.
        TypeOver(QStringLiteral("a"));
        Key(Qt::Key_Escape);
        QVERIFY(!dlg->isVisible());
        OpenDialog(doc);
        // Closing only hides the dialog: the same object comes back, and the pointer taken earlier
        // stays good.
        QCOMPARE(Dialog(), dlg);
        QCOMPARE(dlg->SearchField->selectedText(), QStringLiteral("a"));
        // With the last diagram closed there is nothing to search in.
        doc->Frame()->close();
        FlushPostQueue();
        QVERIFY(Main().Documents().isEmpty());
        QApplication::setActiveWindow(dlg);
        dlg->SearchField->setFocus();
        Key(Qt::Key_F3);
        QCOMPARE(Message(), QStringLiteral("Kein Struktogramm geöffnet"));
        // Still the one question from the start of the test: F3 in the dialog searched, even with
        // no diagram open, and did not reach the File menu.
        QCOMPARE(fixture_->ask.Asked(QStringLiteral("open")).size(), 1);
        // "Schließen" closes it as well.
        for (int i = 0; i < 12 && QApplication::focusWidget() != dlg->CloseBtn; ++i)
            Key(Qt::Key_Tab);
        Key(Qt::Key_Space);
        QVERIFY(!dlg->isVisible());
    }

    void findNextWalksTheMatches_data() {
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("options");
        // What each F3 selects, joined by "|"; "*" before one: the search went round the end to
        // find it.
        QTest::addColumn<QString>("found");
        // Case is ignored unless the box is ticked, and the title is searched before the
        // statements. "x" holds no match and is passed over; after "SUMME" the search returns to
        // the title.
        const QString sums = QStringLiteral("T'Summe bilden' S'summe := 0' S'x' S'SUMME'");
        QTest::newRow("title and texts, case ignored")
            << sums << "summe"
            << ""
            << "Summe bilden|summe := 0|SUMME|*Summe bilden";
        QTest::newRow("case counts") << sums << "summe"
                                     << "c"
                                     << "summe := 0|*summe := 0";
        const QString names =
            QStringLiteral("S'min := 0' S'i := i + 1' W'solange i < n'{S'a[i] := min'} S'ist'");
        // F3 goes from element to element, not from place to place: "i := i + 1" holds two matches
        // but is selected once, and the next press is already at "solange i < n".
        QTest::newRow("inside names")
            << names << "i"
            << ""
            << "min := 0|i := i + 1|solange i < n|a[i] := min|ist|*min := 0";
        QTest::newRow("whole words") << names << "i"
                                     << "w"
                                     << "i := i + 1|solange i < n|a[i] := min|*i := i + 1";
        // "maßgröße" is no match because ß counts as a letter, and "größe_2" is none because the
        // underscore belongs to the word. That leaves the first and the last statement.
        QTest::newRow("whole words with umlauts and ß")
            << "S'größe := 1' S'maßgröße := 2' S'x := größe_2' S'y := größe + 1'"
            << "größe"
            << "w"
            << "größe := 1|y := größe + 1|*größe := 1";
        QTest::newRow("multi-line texts")
            << "S'erste Zeile' S'noch eine\r\nzweite Zeile\r\ndritte' S'zwei'"
            << "zweite"
            << ""
            << "noch eine\r\nzweite Zeile\r\ndritte|*noch eine\r\nzweite Zeile\r\ndritte";
        // A branch label is an element of its own that can be selected. It comes before the body
        // of its branch, so "zwei" is found first and "eins + zwei" after it.
        QTest::newRow("case branch labels")
            << "C'wahl'['eins' 'zwei'{S'eins + zwei'} 'drei'] S'ende'"
            << "zwei"
            << ""
            << "zwei|eins + zwei|*zwei";
        // The two single "x" near the end are different elements: the head of the multi-way branch
        // and the statement in its first branch. The label "1" between them does not match.
        QTest::newRow("branch heads, both sides, loop bodies")
            << "I'x > 0'{S'y := x'}{R'bis x'{S'x := x - 1'}} C'x'['1'{S'x'}]"
            << "x"
            << "w"
            << "x > 0|y := x|bis x|x := x - 1|x|x|*x > 0";
        // The second press finds the element that is already selected, and this still counts as
        // going round.
        QTest::newRow("one match: round to itself") << "S'a' S'b' S'c'"
                                                    << "b"
                                                    << ""
                                                    << "b|*b";
        QTest::newRow("nothing") << "T'Titel' S'a'"
                                 << "zzz"
                                 << ""
                                 << "-";
    }
    void findNextWalksTheMatches() {
        QFETCH(QString, diagram);
        QFETCH(QString, pattern);
        QFETCH(QString, options);
        QFETCH(QString, found);
        TMDIChild* doc = Open(diagram);
        OpenDialog(doc);
        Search(pattern, options);
        // The expected stops are split at "|", so no text in these rows may contain that
        // character.
        const QStringList presses = found.split(u'|');
        for (const QString& expected : presses) {
            Key(Qt::Key_F3);
            if (expected == QLatin1String("-")) {
                QCOMPARE(Selected(), QStringLiteral("-"));
                QCOMPARE(Message(), QStringLiteral("„%1“ nicht gefunden").arg(pattern));
                QCOMPARE(Main().StatusText(), Message());
                continue;
            }
            const bool wrapped = expected.startsWith(u'*');
            QCOMPARE(Selected(), wrapped ? expected.mid(1) : expected);
            // What was found is said in the dialog and the status line, after the note that
            // the search went round.
            const QString spoken = ElementTree::SpokenName(ElementTree::Current(doc->Root()));
            QCOMPARE(Message(), wrapped ? kWrapped + QStringLiteral(" – ") + spoken : spoken);
            QCOMPARE(Main().StatusText(), Message());
            // The dialog keeps the keyboard.
            QCOMPARE(QApplication::activeWindow(), Dialog());
        }
        // Nothing was changed, and F3 never reached "Öffnen...".
        QCOMPARE(doc->History().Stack()->count(), 0);
        QVERIFY(fixture_->ask.Asked(QStringLiteral("open")).isEmpty());
    }

    void searchStartsBehindTheSelection() {
        TMDIChild* doc = Open(QStringLiteral("S'a1' S'a2' S'a3'"));
        doc->View()->setFocus();
        // Alt+Down twice: the second statement.
        Key(Qt::Key_Down, Qt::AltModifier);
        Key(Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(Selected(), QStringLiteral("a2"));
        OpenDialog(doc);
        Search(QStringLiteral("a"));
        // Return in the search field searches on, as F3 and "Weitersuchen" do.
        Key(Qt::Key_Return);
        QCOMPARE(Selected(), QStringLiteral("a3"));
        QVERIFY(Dialog()->isVisible());
        // Return on a box searches on too; on another button it presses that one.
        Tick(Dialog()->MatchCaseBox, Qt::Key_G);
        Key(Qt::Key_Return);
        // Behind "a3" there is nothing left, so the search goes round the end. The title
        // "Procedure" holds no "a", which makes "a1" the next match.
        QCOMPARE(Selected(), QStringLiteral("a1"));
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Dialog()->WholeWordsBox);
        for (int i = 0; i < 8 && QApplication::focusWidget() != Dialog()->CloseBtn; ++i)
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Dialog()->CloseBtn);
        Key(Qt::Key_Return);
        QVERIFY(!Dialog()->isVisible());
        OpenDialog(doc);
        // The selection outlives closing and reopening the dialog, so the presses that follow go
        // on from it: first "a2", then "a3", then round the end to "a1".
        QCOMPARE(Selected(), QStringLiteral("a1"));
        Press(Dialog()->FindNextBtn, Qt::Key_W);
        QCOMPARE(Selected(), QStringLiteral("a2"));
        Press(Dialog()->FindNextBtn, Qt::Key_W);
        Press(Dialog()->FindNextBtn, Qt::Key_W);
        QCOMPARE(Selected(), QStringLiteral("a1"));
        QCOMPARE(Message(), kWrapped + QStringLiteral(" – Anweisung: a1"));
    }

    void theMiniEditorShowsTheMatch_data() {
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("start");
        // Positions count from 0: "Summe" takes 0 to 4, the blank 5, so "bild" starts at 6.
        QTest::newRow("title") << "T'Summe bilden'"
                               << "bild"
                               << "bild" << 6;
        // A line break counts as one position in the editor although the stored text has "\r\n"
        // for it. "eins" takes 0 to 3, the break 4, "zwei" 5 to 8, the blank 9, so "drei" starts
        // at 10.
        QTest::newRow("second line") << "S'eins\r\nzwei drei'"
                                     << "drei"
                                     << "drei" << 10;
        // The first match in the element is the one selected, spelled as in the text: "C" at 4,
        // not the "c" behind it.
        QTest::newRow("third line, case ignored") << "T'Titel' S'a\r\nb\r\nC := c + 1'"
                                                  << "c"
                                                  << "C" << 4;
        QTest::newRow("case branch label") << "C'k'['x' 'ende']"
                                           << "end"
                                           << "end" << 0;
    }
    void theMiniEditorShowsTheMatch() {
        QFETCH(QString, diagram);
        QFETCH(QString, pattern);
        QFETCH(QString, selected);
        QFETCH(int, start);
        TMDIChild* doc = Open(diagram);
        OpenDialog(doc);
        Search(pattern);
        Key(Qt::Key_F3);
        QVERIFY(Selected() != QLatin1String("-"));
        // Back in the diagram, Return opens the element's text with the match selected.
        QApplication::setActiveWindow(&Main());
        doc->View()->setFocus();
        QString shown;
        int at = -1;
        // The driver has to exist before Return is pressed, as its function runs while the editor
        // is open. It only notes the values and closes the editor; comparing happens afterwards in
        // the test itself, where a failed check ends the test.
        EditorDriver driver([&](TMiniEditDlg* dlg) {
            const QTextCursor c = dlg->Textfeld->textCursor();
            shown = c.selectedText();
            at = c.selectionStart();
            dlg->reject();
        });
        Key(Qt::Key_Return);
        QVERIFY(driver.Opened());
        QCOMPARE(shown, selected);
        QCOMPARE(at, start);
        // Once: the next edit shows the whole text again.
        EditorDriver again([&](TMiniEditDlg* dlg) {
            shown = dlg->Textfeld->textCursor().selectedText();
            dlg->reject();
        });
        Key(Qt::Key_Return);
        QVERIFY(again.Opened());
        const QByteArray whole = ElementTree::Current(doc->Root())->TextWindow->GetText();
        // With everything selected, the editor counts one character for each line break where the
        // stored text has two bytes. For "eins\r\nzwei drei" that is 15 bytes less 1, so 14
        // characters. Bytes and characters can be compared because Windows-1252 uses one byte per
        // character.
        QCOMPARE(shown.size(), whole.size() - whole.count("\r\n"));
    }

    void theElementFoundIsScrolledIntoView_data() {
        QTest::addColumn<int>("percent");
        for (int percent : {50, 100, 200, 400})
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(percent))) << percent;
    }
    void theElementFoundIsScrolledIntoView() {
        QFETCH(int, percent);
        QString spec;
        // Sixty statements come before the wanted one, and "unten" occurs in none of them.
        for (int i = 0; i < 60; ++i) spec += QStringLiteral("S'Anweisung %1' ").arg(i);
        spec += QStringLiteral("S'ganz unten'");
        TMDIChild* doc = Open(spec);
        doc->Zoom().SetPercent(percent);
        OpenDialog(doc);
        Search(QStringLiteral("unten"));
        Key(Qt::Key_F3);
        QCOMPARE(Selected(), QStringLiteral("ganz unten"));
        OT_STGROBJ* e = ElementTree::Current(doc->Root());
        QGraphicsView* view = doc->View();
        // Scene coordinates are mapped to the viewport, where the visible area is the viewport's
        // rectangle. It is enough that part of the element shows. The check is repeated for a
        // while, so scrolling may take place after the key press.
        QTRY_VERIFY(view->viewport()->rect().intersects(
            view->mapFromScene(e->SceneClientRect()).boundingRect()));
    }

    void screenReadersReachTheElementFound() {
        InstallDiagramAccessibility();
        TMDIChild* doc = Open(QStringLiteral("S'a' W'solange b'{S'c'}"));
        OpenDialog(doc);
        Search(QStringLiteral("b"));
        Key(Qt::Key_F3);
        OT_STGROBJ* found = ElementTree::Current(doc->Root());
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(found);
        QVERIFY(element);
        // While the dialog has the keyboard, only the selected state is expected of the element;
        // the focused state is checked once the dialog is closed.
        QVERIFY(element->state().selected);
        // The dialog, which keeps the focus, names it.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(Dialog()->MessageLabel)->text(QAccessible::Name),
            QStringLiteral("Schleife: solange b"));
        // Closed, it hands the keyboard back to the diagram, where the element has the focus.
        Key(Qt::Key_Escape);
        QApplication::setActiveWindow(&Main());
        QTRY_VERIFY(doc->View()->hasFocus());
        QVERIFY(element->state().focused);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(doc->View());
        // Comparing the pointers works because Qt hands out the same interface for an object as
        // long as it exists.
        QCOMPARE(view->focusChild(), element);
    }

    void replaceReplacesInTheSelectedElementAndGoesOn() {
        TMDIChild* doc = Open(QStringLiteral("S'i := 1' S'min := i' S'j := 2' S'i := i + j'"));
        OpenDialog(doc);
        Search(QStringLiteral("i"), QStringLiteral("w"));
        ReplaceBy(QStringLiteral("k"));
        // Nothing found yet: the first press finds.
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        // The first press changes nothing: no element had been found yet that could be replaced
        // in.
        QCOMPARE(Selected(), QStringLiteral("i := 1"));
        QCOMPARE(doc->History().Stack()->count(), 0);
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        QCOMPARE(Texts(doc), QStringLiteral("Procedure|k := 1|min := i|j := 2|i := i + j"));
        QCOMPARE(Selected(), QStringLiteral("min := i"));
        QCOMPARE(Message(), QStringLiteral("1 Stelle in 1 Element ersetzt"));
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        QCOMPARE(Selected(), QStringLiteral("i := i + j"));
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        QCOMPARE(Texts(doc), QStringLiteral("Procedure|k := 1|min := k|j := 2|k := k + j"));
        // One press replaces every match in the selected element, here both "i" of "i := i + j".
        // With no match left, the selection stays on the element just changed.
        QCOMPARE(Message(),
                 QStringLiteral("2 Stellen in 1 Element ersetzt; keine weitere Stelle gefunden"));
        QCOMPARE(Selected(), QStringLiteral("k := k + j"));
        // One step per replacement, each named.
        QUndoStack* stack = doc->History().Stack();
        // Four presses but three steps: the first only searched. The last step covers two places,
        // and undoing it brings both back.
        QCOMPARE(stack->count(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(stack->text(i), QStringLiteral("Ersetzen"));
        stack->undo();
        QCOMPARE(Texts(doc), QStringLiteral("Procedure|k := 1|min := k|j := 2|i := i + j"));
    }

    void replaceGoesOnIntoTheNextDocument() {
        TMDIChild* one = Open(QStringLiteral("S'x := 1'"));
        TMDIChild* two = Open(QStringLiteral("S'x := 2' S'y'"));
        OpenDialog(two);
        Search(QStringLiteral("x"), QStringLiteral("a"));
        // 250 letters, a blank and "Zeichen" make 258 characters, already more than the 255 bytes
        // a text may have.
        ReplaceBy(QStringLiteral("%1 Zeichen").arg(QString(250, u'z')));
        // The first press finds; the second cannot replace (the text would be too long)
        // and goes on into the next document, round the end.
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        QCOMPARE(Main().ActiveDocument(), two);
        QCOMPARE(Selected(), QStringLiteral("x := 2"));
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        // "two" was opened last, so going on from it leads round the end to "one", and the note
        // about that is joined to the counts. Nothing was changed, so "two" gets no undo step.
        QCOMPARE(Message(), QStringLiteral("0 Stellen in 0 Elementen ersetzt, 1 Stelle "
                                           "übersprungen (Text länger als 255 Bytes); ") +
                                kWrapped);
        QCOMPARE(Main().ActiveDocument(), one);
        QCOMPARE(Selected(), QStringLiteral("x := 1"));
        QCOMPARE(two->History().Stack()->count(), 0);
        // A short replacement: replaced in the first document, and on into the second.
        ReplaceBy(QStringLiteral("w"));
        // "x := 1" is still the match found by the press before, so this press replaces at once.
        // Changing the replacement text in between does not discard the match.
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        QCOMPARE(Texts(one), QStringLiteral("Procedure|w := 1"));
        QCOMPARE(Main().ActiveDocument(), two);
        QCOMPARE(Selected(), QStringLiteral("x := 2"));
        QCOMPARE(Message(), QStringLiteral("1 Stelle in 1 Element ersetzt"));
        Press(Dialog()->ReplaceBtn, Qt::Key_E);
        QCOMPARE(Texts(two), QStringLiteral("Procedure|w := 2|y"));
        QCOMPARE(Selected(), QStringLiteral("w := 2"));
        QCOMPARE(Message(),
                 QStringLiteral("1 Stelle in 1 Element ersetzt; keine weitere Stelle gefunden"));
        QCOMPARE(one->History().Stack()->count(), 1);
        QCOMPARE(two->History().Stack()->count(), 1);
        QCOMPARE(two->History().Stack()->undoText(), QStringLiteral("Ersetzen"));
    }

    void replaceAll_data() {
        QTest::addColumn<QString>("diagram");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // 1 + 2 + 3 + 3 + 3 places make 12: two statements, the loop's condition, the statement in
        // its body and the branch label. "y" and "k" do not count as elements changed.
        QTest::newRow("twelve places in five elements")
            << "S'x' S'x x' S'y' W'x x x'{S'x x x'} C'k'['x x x']"
            << "x"
            << ""
            << "z"
            << "Procedure|z|z z|y|z z z|z z z|k|z z z|Fall|Fall"
            << "12 Stellen in 5 Elementen ersetzt";
        // "i := i + 1" has two places; the title, "i := 0", the loop's condition, "i > 9", "fertig
        // := i", the branch head and its label have one each. That makes 9 places in 8 elements.
        // "fertig" and "ii" only contain the letter and stay.
        QTest::newRow("a name, whole words, everywhere")
            << "T'i zählen' S'i := 0' W'solange i < min'{S'i := i + 1'} "
               "I'i > 9'{S'ok'}{S'fertig := i'} C'i'['i'{S'ii'} 'sonst']"
            << "i"
            << "w"
            << "zaehler"
            << "zaehler zählen|zaehler := 0|solange zaehler < min|zaehler := zaehler + 1|"
               "zaehler > 9|ok|fertig := zaehler|zaehler|zaehler|ii|sonst|Fall"
            << "9 Stellen in 8 Elementen ersetzt";
        QTest::newRow("case counts") << "S'Summe' S'summe' S'SUMME'"
                                     << "summe"
                                     << "c"
                                     << "s"
                                     << "Procedure|Summe|s|SUMME"
                                     << "1 Stelle in 1 Element ersetzt";
        // The blank at the end of the pattern belongs to it: "; " goes as a whole and leaves "a :=
        // b" without a trailing blank.
        QTest::newRow("by nothing") << "S'a := b; ' S'c := d; '"
                                    << "; "
                                    << ""
                                    << ""
                                    << "Procedure|a := b|c := d"
                                    << "2 Stellen in 2 Elementen ersetzt";
        QTest::newRow("into a multi-line text") << "S'wenn\r\ndann x\r\nsonst x'"
                                                << "x"
                                                << "w"
                                                << "y"
                                                << "Procedure|wenn\r\ndann y\r\nsonst y"
                                                << "2 Stellen in 1 Element ersetzt";
        const QString long250 = QString(250, u'a');
        // The first text has 250 + 2 = 252 bytes; putting five letters in place of one would make
        // it 256, so it is skipped. The limit holds for each element by itself, and the other two
        // are still replaced.
        QTest::newRow("not beyond 255 bytes")
            << QStringLiteral("S'%1 x' S'x' S'x x'").arg(long250) << "x"
            << "w"
            << "worte" << QStringLiteral("Procedure|%1 x|worte|worte worte").arg(long250)
            << "3 Stellen in 2 Elementen ersetzt, 1 Stelle übersprungen (Text länger als 255 "
               "Bytes)";
        // 249 + 2 bytes less 1 plus 5 is exactly 255, which is still allowed.
        QTest::newRow("exactly 255 bytes")
            << QStringLiteral("S'%1 x'").arg(QString(249, u'a')) << "x"
            << "w"
            << "yyyyy" << QStringLiteral("Procedure|%1 yyyyy").arg(QString(249, u'a'))
            << "1 Stelle in 1 Element ersetzt";
        // Texts are stored in Windows-1252, which has no "≤". The places are counted as skipped
        // and the texts stay as they were.
        QTest::newRow("a character the file cannot hold")
            << "S'a <= b' S'c <= d'"
            << "<="
            << ""
            << "≤"
            << "Procedure|a <= b|c <= d"
            << "0 Stellen in 0 Elementen ersetzt, 2 Stellen übersprungen (Zeichen, die die "
               "Datei nicht speichern kann)";
        QTest::newRow("umlauts the file holds") << "S'Groesse := Groesse * 2'"
                                                << "Groesse"
                                                << "w"
                                                << "Größe"
                                                << "Procedure|Größe := Größe * 2"
                                                << "2 Stellen in 1 Element ersetzt";
        QTest::newRow("nothing found") << "S'a'"
                                       << "q"
                                       << ""
                                       << "r"
                                       << "Procedure|a"
                                       << "„q“ nicht gefunden";
    }
    void replaceAll() {
        QFETCH(QString, diagram);
        QFETCH(QString, pattern);
        QFETCH(QString, options);
        QFETCH(QString, replacement);
        QFETCH(QString, after);
        QFETCH(QString, message);
        TMDIChild* doc = Open(diagram);
        const QString before = Texts(doc);
        OpenDialog(doc);
        Search(pattern, options);
        ReplaceBy(replacement);
        Press(Dialog()->ReplaceAllBtn, Qt::Key_A);
        QCOMPARE(Texts(doc), after);
        QCOMPARE(Message(), message);
        QCOMPARE(Main().StatusText(), message);
        QUndoStack* stack = doc->History().Stack();
        // Rows in which nothing could be replaced must leave no undo step behind, not even an
        // empty one.
        if (after == before) {
            QCOMPARE(stack->count(), 0);
            return;
        }
        // One step, undone and redone as one, from the document's keys.
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Ersetzen"));
        QCOMPARE(ItemCaption(doc->Commands().UndoItem()), QStringLiteral("&Rückgängig: Ersetzen"));
        // The keys have to go to the diagram's view: in the dialog they would act on the text
        // field that has the focus.
        QApplication::setActiveWindow(&Main());
        doc->View()->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Texts(doc), before);
        QVERIFY(!doc->Modified());
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Texts(doc), after);
        QVERIFY(doc->Modified());
    }

    void severalOpenDocuments() {
        TMDIChild* one = Open(QStringLiteral("T'eins' S'x := 1' S'y'"));
        TMDIChild* two = Open(QStringLiteral("T'zwei' S'y' S'x := 2'"));
        TMDIChild* three = Open(QStringLiteral("T'drei' S'z'"));
        OpenDialog(two);
        Search(QStringLiteral("x"));
        // Only the active diagram at first.
        Key(Qt::Key_F3);
        QCOMPARE(Selected(), QStringLiteral("x := 2"));
        Key(Qt::Key_F3);
        QCOMPARE(Message(), kWrapped + QStringLiteral(" – Anweisung: x := 2"));
        QCOMPARE(Main().ActiveDocument(), two);
        // Then every open one, from the active one on and round.
        Tick(Dialog()->AllDocumentsBox, Qt::Key_A);
        Key(Qt::Key_F3);
        // From "two" the search passes "three", which has no match, and goes round the end to
        // "one", hence the note. The next press moves from "one" to "two" in opening order, so the
        // message comes without it.
        QCOMPARE(Main().ActiveDocument(), one);
        QCOMPARE(Selected(), QStringLiteral("x := 1"));
        QCOMPARE(Message(), kWrapped + QStringLiteral(" – Anweisung: x := 1"));
        QCOMPARE(QApplication::activeWindow(), Dialog());
        Key(Qt::Key_F3);
        QCOMPARE(Main().ActiveDocument(), two);
        QCOMPARE(Selected(), QStringLiteral("x := 2"));
        QCOMPARE(Message(), QStringLiteral("Anweisung: x := 2"));

        // Replacing in all of them: one step in each document that changed.
        ReplaceBy(QStringLiteral("w"));
        Press(Dialog()->ReplaceAllBtn, Qt::Key_A);
        QCOMPARE(Message(), QStringLiteral("2 Stellen in 2 Elementen ersetzt"));
        QCOMPARE(Texts(one), QStringLiteral("eins|w := 1|y"));
        QCOMPARE(Texts(two), QStringLiteral("zwei|y|w := 2"));
        QCOMPARE(one->History().Stack()->count(), 1);
        QCOMPARE(two->History().Stack()->count(), 1);
        QCOMPARE(three->History().Stack()->count(), 0);
        QCOMPARE(one->History().Stack()->undoText(), QStringLiteral("Ersetzen"));
        // Undone in one document, the other keeps its change.
        one->History().Undo();
        QCOMPARE(Texts(one), QStringLiteral("eins|x := 1|y"));
        QCOMPARE(Texts(two), QStringLiteral("zwei|y|w := 2"));

        // Without the box, only the active document.
        Press(Dialog()->AllDocumentsBox, Qt::Key_A);
        QVERIFY(!Dialog()->AllDocumentsBox->isChecked());
        Key(Qt::Key_N, Qt::AltModifier);
        TypeOver(QStringLiteral("y"));
        Press(Dialog()->ReplaceAllBtn, Qt::Key_A);
        QCOMPARE(Message(), QStringLiteral("1 Stelle in 1 Element ersetzt"));
        QCOMPARE(Texts(one), QStringLiteral("eins|x := 1|y"));
        // The replace field still holds "w" from before. "one" has a "y" as well but is not the
        // active document, so it stays as it was.
        QCOMPARE(Texts(Main().ActiveDocument()), QStringLiteral("zwei|w|w := 2"));
    }
};

// Supplies main() with the application object the widgets need. The .moc file included below must
// come after the class, because the class with Q_OBJECT is declared in this .cpp file and not in a
// header.
QTEST_MAIN(TestFindReplaceDialog)
#include "tst_findreplacedialog.moc"
