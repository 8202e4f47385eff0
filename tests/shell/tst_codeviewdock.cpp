/*
 * Drives a main window with simulated clicks and keys and checks the dock that shows the active
 * document's generated code. init() builds a fixture and attaches the dock to its window; the
 * tests then put statements into documents, show the dock and read back its text, marked lines and
 * findings. Selection is checked in both directions: from a diagram element to code lines, and
 * from a clicked line to an element. Text and marks are mostly polled, because the dock may need
 * the event loop to catch up, while plain checks demand a result at once. The last test replaces
 * the fixture to see that a new window restores the view.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QUndoStack>

#include "documents/diagramview.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "platform/postqueue.h"
#include "shell/codeviewdock.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"
#include "support/smalldiagram.h"

using namespace kp;
using namespace kp::test;
using kp::codegen::CodeLanguage;

/// "Ansicht → &Programmcode": the active document's program beside the diagrams, following
/// edits, marking the selected element's lines, selecting an element by its line, copying.
class TestCodeViewDock : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture_;
    // Points at the dock attached to the fixture's window, so it is set to null before that window
    // goes and fetched again from AttachTo() for a new one.
    CodeViewDock* dock_ = nullptr;

    // Dereferences the fixture, so it may be called only between init() and cleanup(), and not
    // while a test has reset the fixture.
    TMainForm& Main() { return fixture_->Main(); }

    /// A shown document titled `title` with these statements, the dock showing it.
    TMDIChild* Document(const char* title, const QStringList& texts) {
        // Element texts are held as Windows-1252 bytes, so the Unicode statements are converted
        // first. The title further down is passed as raw bytes and should therefore stay plain
        // ASCII.
        QList<QByteArray> bytes;
        for (const QString& t : texts) bytes << cp1252::FromUnicode(t);
        TMDIChild* doc = fixture_->NewDocumentWithStatements(bytes);
        doc->Root()->TextWindow->SetText(QByteArray(title));
        doc->Frame()->resize(400, 300);
        // The layout runs after the title and the frame size are set. The queue is then flushed,
        // so that posted work is done before a test looks at the document.
        doc->Root()->LayoutRoot();
        FlushPostQueue();
        return doc;
    }
    // Follows the Next links of the top block: 0 gives the first statement, and a number past the
    // end gives null. Elements inside a loop body are not reached.
    OT_STGRELEM* Element(TMDIChild* doc, int n) {
        OT_STGRELEM* e = doc->Root()->Block->First();
        while (n-- > 0 && e) e = e->Next;
        return e;
    }
    // Plain text with one newline between lines, so it can be compared directly with the code of a
    // ProgramCode::Result.
    QString Code() const { return dock_->CodeEdit()->toPlainText(); }
    /// The first line of the code that holds `piece`, counted from 0.
    int LineOf(const QString& piece) const {
        const QStringList lines = Code().split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(piece)) return int(i);
        // No match gives -1, which is no line to click on, so tests first make sure that the piece
        // is in the code.
        return -1;
    }
    // Selects the way a user does, by a left click on the element's text, so the view's own mouse
    // handling is part of what is tested.
    void ClickOnElement(TMDIChild* doc, OT_STGRELEM* e) {
        // Positions are valid only after the layout, so it runs before the point is worked out.
        LayoutRootsOf(doc->Scene());
        // The point lies 6 units inside the text's corner. It goes from item to scene to viewport
        // coordinates, which takes scrolling and zoom into account.
        const QPoint at = doc->View()->mapFromScene(e->TextWindow->mapToScene(QPointF(6, 6)));
        QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, {}, at);
        FlushPostQueue();
    }
    // Clicks near the start of a code line, counted from 0 as LineOf() does.
    void ClickOnLine(int line) {
        QPlainTextEdit* edit = dock_->CodeEdit();
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        // The line is scrolled into view first, because cursorRect() is relative to the viewport
        // and a click outside the visible part would miss the line.
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
        // The cursor stands at the start of the line; two pixels to the right of it is still
        // within that line.
        const QPoint at = edit->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at);
        FlushPostQueue();
    }

private Q_SLOTS:
    // Each test starts with a new window and a newly attached dock. The clipboard is emptied
    // because it outlives the window, and text left by an earlier test could otherwise pass for a
    // copy.
    void init() {
        fixture_ = std::make_unique<MainWindowFixture>();
        dock_ = CodeViewDock::AttachTo(Main(), {});
        QApplication::clipboard()->clear();
    }
    // The plain pointer is dropped before the window it belongs to is destroyed.
    void cleanup() {
        dock_ = nullptr;
        fixture_.reset();
    }

    // The document exists before the dock is shown, so showing it must produce the code without
    // any edit to set it off.
    void theViewItemShowsTheProgramReadOnlyAndMonospaced() {
        TMDIChild* doc =
            Document("haupt", {QStringLiteral("x := 2"), QStringLiteral("Ausgabe x * 3")});
        QVERIFY(!dock_->isVisible());
        QVERIFY(Main().Ansicht1()->actions().contains(dock_->ShowItem()));
        QCOMPARE(dock_->ShowItem()->text(), QStringLiteral("&Programmcode"));
        // Below "&Element-Toolbox", with a mnemonic of its own.
        const QList<QAction*> view = Main().Ansicht1()->actions();
        // The item has to stand directly after the toolbox item; being somewhere in the menu is
        // not enough.
        QCOMPARE(view.indexOf(dock_->ShowItem()), view.indexOf(Main().ElementToolbox()) + 1);
        // Looks for "&P" in the other items regardless of case, since two items with the same
        // mnemonic would make Alt+letter ambiguous.
        for (QAction* item : view)
            if (item != dock_->ShowItem() && !item->isSeparator())
                QVERIFY2(!item->text().contains(QStringLiteral("&P"), Qt::CaseInsensitive),
                         qPrintable(item->text()));
        dock_->ShowItem()->trigger();
        QVERIFY(dock_->isVisible());
        QCOMPARE(Main().dockWidgetArea(dock_), Qt::RightDockWidgetArea);
        // The expected text comes from the generator itself, called for the same document and
        // language, so the test compares the dock with it and does not repeat the whole program
        // here.
        const ProgramCode::Result strict = ProgramCode::Make(
            *doc, Main().Documents(), {}, CodeLanguage::Python, ProgramCode::Mode::Strict,
            ProgramCode::ProgramNameOf(*doc, CodeLanguage::Python));
        QVERIFY(strict.ok);
        // Polled, so the text need not be there the moment trigger() returns.
        QTRY_COMPARE(Code(), strict.code);
        QVERIFY(Code().contains(QStringLiteral("x = 2")));
        QVERIFY(dock_->FindingsLabel()->isHidden());
        QVERIFY(dock_->CodeEdit()->isReadOnly());
        QVERIFY(QFontInfo(dock_->CodeEdit()->font()).fixedPitch());
        // Another language, chosen in the dock, and remembered by the main window.
        dock_->LanguageBox()->setFocus();
        // Down in the closed box moves one entry on, from Python to Java. The checks that follow
        // do not wait, so the code must have changed by the time the key has been handled.
        QTest::keyClick(dock_->LanguageBox(), Qt::Key_Down);
        QCOMPARE(dock_->Language(), CodeLanguage::Java);
        QVERIFY(Code().contains(QStringLiteral("public class Programm")));
        QCOMPARE(Main().CodeViewFormat(), QStringLiteral("java"));
    }

    void anEditShowsAtOnceAndFindingsStandAboveTheSkeleton() {
        TMDIChild* doc =
            Document("haupt", {QStringLiteral("x := 2"), QStringLiteral("Ausgabe x * 3")});
        // Shown before the edit, as the test is about a visible dock following a change.
        dock_->show();
        QTRY_VERIFY(Code().contains(QStringLiteral("x = 2")));
        // The first statement deleted by the keyboard: x is read before it is given.
        ClickOnElement(doc, Element(doc, 0));
        QCOMPARE(Element(doc, 0)->State, ElementState::Selected);
        // Deletes "x := 2" through the view's keyboard handling, so the dock learns of it as it
        // would from a user.
        QTest::keyClick(doc->View(), Qt::Key_Delete);
        FlushPostQueue();
        QTRY_VERIFY(!Code().contains(QStringLiteral("x = 2")));
        QVERIFY(!dock_->FindingsLabel()->isHidden());
        // With the assignment gone, "Ausgabe x * 3" is statement 1. "Ausgabe " takes 8 characters,
        // so the x stands in column 9.
        QVERIFY2(dock_->FindingsLabel()->text().contains(
                     QStringLiteral("Anweisung 1, Spalte 9: »x« wird gelesen")),
                 qPrintable(dock_->FindingsLabel()->text()));
        // The skeleton keeps the statement it could not translate as a comment, so the reader
        // still sees where it belongs.
        QVERIFY(Code().contains(QStringLiteral("# Ausgabe x * 3")));
        QVERIFY(dock_->Shown().skeleton);
    }

    void selectingAnElementMarksItsLinesAndALineSelectsItsElement() {
        // Created first, so that "haupt" is the active document afterwards. Its call of quadrat(x)
        // is what brings the routine's definition into the program shown.
        TMDIChild* routine = Document("quadrat(x)", {QStringLiteral("zurück x * x")});
        TMDIChild* doc =
            Document("haupt", {QStringLiteral("x := 2"), QStringLiteral("Ausgabe quadrat(x)")});
        QCOMPARE(Main().ActiveDocument(), doc);
        dock_->show();
        QTRY_VERIFY(Code().contains(QStringLiteral("def quadrat")));
        ClickOnElement(doc, Element(doc, 1));
        // The output statement is the first line with "print(", and it fills one line; hence one
        // marked line and one extra selection in the editor.
        const int output = LineOf(QStringLiteral("print("));
        QVERIFY(output >= 0);
        QTRY_COMPARE(dock_->MarkedLines(), QList<int>{output});
        QCOMPARE(dock_->CodeEdit()->extraSelections().size(), 1);

        // A click on the assignment's line selects the assignment.
        ClickOnLine(LineOf(QStringLiteral("x = 2")));
        QCOMPARE(Element(doc, 0)->State, ElementState::Selected);
        QCOMPARE(Element(doc, 1)->State, ElementState::Normal);
        QTRY_COMPARE(dock_->MarkedLines(), QList<int>{LineOf(QStringLiteral("x = 2"))});
        // A line of the routine selects its element in the routine's document.
        ClickOnLine(LineOf(QStringLiteral("return x * x")));
        // The clicked line came from another document, so the click must also make that document
        // the active one.
        QCOMPARE(Main().ActiveDocument(), routine);
        QCOMPARE(Element(routine, 0)->State, ElementState::Selected);
        // The file's own lines select nothing.
        ClickOnLine(0);
        // A line without an element leaves the selection as it was; it does not clear it.
        QCOMPARE(Element(routine, 0)->State, ElementState::Selected);
    }

    void aSelectedLoopMarksTheLinesOfWhatItHoldsAtEveryDepth() {
        TMDIChild* doc = Document("haupt", {QStringLiteral("i := 0")});
        // Loops nested deep, each counting, the innermost with an output.
        const int depth = 40;
        // Starts at the diagram's top block and moves into the body of the loop just added, so
        // each turn nests one level deeper.
        OT_STGRGRP* block = doc->Root()->Block;
        QList<OT_STGRWHILE*> loops;
        for (int d = 0; d < depth; ++d) {
            // The conditions run from "i < 1" outside to "i < 40" inside, which gives each loop a
            // head of its own.
            auto* loop = static_cast<OT_STGRWHILE*>(
                AddElement(block, "OT_STGRWHILE", QStringLiteral("solange i < %1").arg(d + 1)));
            loops << loop;
            block = loop->Body;
        }
        // Both statements go into the innermost body, where `block` points after the last turn.
        // "Ausgabe 0" is put into the top block instead, after the outermost loop, to mark where
        // its lines must end.
        AddElement(block, "OT_STGRSEQ", QStringLiteral("i := i + 1"));
        AddElement(block, "OT_STGRSEQ", QStringLiteral("Ausgabe i"));
        AddElement(doc->Root()->Block, "OT_STGRSEQ", QStringLiteral("Ausgabe 0"));
        doc->Root()->LayoutRoot();
        // The elements were added directly and not by a user's command, so the root is sent the
        // modification notice here.
        Perform(doc->Root(), SGM_NOTIFYDOC, NotifyDoc::Modified);
        FlushPostQueue();
        dock_->show();
        QTRY_VERIFY(Code().contains(QStringLiteral("print(i)")));
        // "while i < 10" contains this text too, but LineOf() returns the first match, and the
        // outermost loop's head stands above the others.
        const int first = LineOf(QStringLiteral("while i < 1"));
        const int output = LineOf(QStringLiteral("print(i)"));
        const int after = LineOf(QStringLiteral("print(0)"));
        QVERIFY(first >= 0 && output > first && after > output);
        const ProgramCode::Result& shown = dock_->Shown();
        // The outermost loop's lines run from its head to the innermost output and no further.
        const QList<int> outer = shown.LinesOf(loops.first());
        QCOMPARE(outer.first(), first);
        QVERIFY(outer.contains(output));
        QVERIFY(!outer.contains(after));
        QVERIFY(std::is_sorted(outer.begin(), outer.end()));
        // Each loop's lines hold those of the loops inside it.
        for (int d = 1; d < depth; ++d) {
            const QList<int> inner = shown.LinesOf(loops[d]);
            const QList<int> enclosing = shown.LinesOf(loops[d - 1]);
            // Strictly smaller, because the enclosing loop has at least its own head line in
            // addition.
            QVERIFY(inner.size() < enclosing.size());
            for (int line : inner) QVERIFY(enclosing.contains(line));
        }
        // Selecting the outermost loop marks what it holds at every depth.
        loops.first()->SetState(ElementState::Selected);
        // The state is set on the element without a click, and the marks must follow that as well.
        QTRY_COMPARE(dock_->MarkedLines(), outer);
        // An element inside, selected alone, marks its own lines.
        doc->Root()->DeselectAll();
        // The outermost loop was deselected first; otherwise its lines would stay marked and hide
        // those of the innermost one.
        loops.last()->SetState(ElementState::Selected);
        QTRY_COMPARE(dock_->MarkedLines(), shown.LinesOf(loops.last()));
    }

    void manyFindingsScrollWithoutGrowingTheWindow() {
        QStringList prose;
        // 300 sentences that are no statements of the language, each numbered so that the last
        // finding can be looked for by its text.
        for (int i = 0; i < 300; ++i) prose << QStringLiteral("Kaffee kochen %1").arg(i);
        Document("haupt", prose);
        Main().resize(900, 700);
        dock_->show();
        QTRY_VERIFY(!dock_->FindingsLabel()->isHidden());
        // Lets the pending layout happen before heights are measured.
        QApplication::processEvents();
        QVERIFY(dock_->FindingsLabel()->text().contains(QStringLiteral("Kaffee kochen 299")));
        // The findings scroll within a few lines; the code keeps its room and the window its
        // size.
        QVERIFY2(dock_->FindingsLabel()->parentWidget()->height() <
                     dock_->FindingsLabel()->fontMetrics().lineSpacing() * 10,
                 qPrintable(QString::number(dock_->FindingsLabel()->parentWidget()->height())));
        QVERIFY(dock_->CodeEdit()->height() > 100);
        QCOMPARE(Main().size(), QSize(900, 700));
    }

    // Checks WatchesScene() through show, hide, a change of document while hidden, and show again.
    void theViewListensToTheDiagramOnlyWhileItShows() {
        TMDIChild* doc =
            Document("haupt", {QStringLiteral("x := 2"), QStringLiteral("Ausgabe x * 3")});
        QVERIFY(!dock_->isVisible());
        QVERIFY(!dock_->WatchesScene());
        dock_->show();
        QTRY_VERIFY(Code().contains(QStringLiteral("x = 2")));
        QVERIFY(dock_->WatchesScene());
        dock_->hide();
        // Not polled: listening must have ended when hide() returns.
        QVERIFY(!dock_->WatchesScene());
        // Another document becomes active while the view is hidden: still nothing listens.
        TMDIChild* other = Document("zweites", {QStringLiteral("y := 3")});
        QCOMPARE(Main().ActiveDocument(), other);
        QVERIFY(!dock_->WatchesScene());
        // Shown again, it follows the active document and marks what is selected in it.
        dock_->show();
        // Listening starts with show() itself, while the text may follow later and is polled.
        QVERIFY(dock_->WatchesScene());
        QTRY_VERIFY(Code().contains(QStringLiteral("y = 3")));
        ClickOnElement(other, Element(other, 0));
        QTRY_COMPARE(dock_->MarkedLines(), QList<int>{LineOf(QStringLiteral("y = 3"))});
        Q_UNUSED(doc);
    }

    // A hidden view keeps no program (its text, line map and readings would stay as long as
    // the document); shown again it shows the program as it is then, marked and scrolled
    // where it was.
    void aHiddenViewKeepsNoProgramAndShowsItAgainWhereItWas() {
        QStringList texts;
        // 80 statements make the code longer than the editor is high, which the scrolling below
        // needs.
        for (int i = 0; i < 80; ++i) texts << QStringLiteral("x := %1").arg(i);
        TMDIChild* doc = Document("haupt", texts);
        dock_->show();
        QTRY_VERIFY(Code().contains(QStringLiteral("x = 79")));
        ClickOnElement(doc, Element(doc, 1));
        QTRY_COMPARE(dock_->MarkedLines(), QList<int>{LineOf(QStringLiteral("x = 1"))});
        const QList<int> marked = dock_->MarkedLines();
        QScrollBar* bar = dock_->CodeEdit()->verticalScrollBar();
        // Guards the test: without room to scroll, a restored position could not be told from the
        // top.
        QVERIFY(bar->maximum() > 20);
        // Half way down is neither the top nor the end; with a maximum of 21 it is 10.
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();

        dock_->hide();
        // Checked without waiting: text, line map and marks must be gone as soon as the dock is
        // hidden.
        QVERIFY(Code().isEmpty());
        QVERIFY(dock_->Shown().code.isEmpty());
        QVERIFY(dock_->Shown().lineElements.empty());
        QVERIFY(dock_->MarkedLines().isEmpty());
        // Changed while hidden: the text is read anew, not taken from a reading kept before.
        Element(doc, 40)->TextWindow->SetText(QByteArrayLiteral("x := 4000"));

        dock_->show();
        const ProgramCode::Result fresh = ProgramCode::Make(
            *doc, Main().Documents(), {}, CodeLanguage::Python, ProgramCode::Mode::Strict,
            ProgramCode::ProgramNameOf(*doc, CodeLanguage::Python));
        QVERIFY(fresh.ok);
        QTRY_COMPARE(Code(), fresh.code);
        QVERIFY(Code().contains(QStringLiteral("x = 4000")));
        // Statement 40 went from "x := 40" to "x := 4000" and still fills one line, so the line
        // numbers and the scroll value noted before hiding can be compared.
        QCOMPARE(dock_->MarkedLines(), marked);
        QCOMPARE(bar->value(), scrolled);
    }

    void theLatexViewMarksAndSelectsAsTheCodeDoes() {
        TMDIChild* doc =
            Document("haupt", {QStringLiteral("x := 2"), QStringLiteral("Ausgabe x * 3")});
        dock_->show();
        dock_->SetLanguage(CodeLanguage::Latex);
        QTRY_VERIFY(Code().contains(QStringLiteral("\\begin{struktogramm}")));
        ClickOnElement(doc, Element(doc, 1));
        // The first \assign[ belongs to "x := 2" and the output follows one line below. The next
        // check confirms that before the number is used for marks and clicks.
        const int output = LineOf(QStringLiteral("\\assign[")) + 1;
        QVERIFY(Code().split(QLatin1Char('\n'))[output].contains(QStringLiteral("Ausgabe")));
        QTRY_COMPARE(dock_->MarkedLines(), QList<int>{output});
        // One line up is the assignment, so the selection must move from the second statement to
        // the first.
        ClickOnLine(output - 1);
        QCOMPARE(Element(doc, 0)->State, ElementState::Selected);
        QCOMPARE(Element(doc, 1)->State, ElementState::Normal);
        // The document's own lines select nothing.
        ClickOnLine(0);
        QCOMPARE(Element(doc, 0)->State, ElementState::Selected);
    }

    void theButtonCopiesTheCode() {
        // Umlauts and the euro sign show that the text survives the way from Windows-1252 bytes
        // through the code to the clipboard.
        Document("haupt", {QStringLiteral("Ausgabe \"Grüße: 5 €\"")});
        dock_->show();
        QTRY_VERIFY(Code().contains(QStringLiteral("print(")));
        QTest::mouseClick(dock_->CopyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), Code());
        QVERIFY(Code().contains(QStringLiteral("Grüße: 5 €")));
    }

    void withoutADocumentTheViewSaysSo() {
        dock_->show();
        // Called directly, so the empty text and the message can be checked without waiting. The
        // message appears in the label that otherwise carries the findings.
        dock_->Refresh();
        QVERIFY(Code().isEmpty());
        QCOMPARE(dock_->FindingsLabel()->text(), QStringLiteral("Kein Struktogramm geöffnet."));
    }

    void theNextStartShowsTheViewAsItWasLeft_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void theNextStartShowsTheViewAsItWasLeft() {
        QFETCH(bool, shown);
        // Replaces the window from init() by one whose fixture has the settings option on; the
        // dock pointer goes first.
        dock_ = nullptr;
        fixture_.reset();
        MainWindowFixture::Options options;
        options.settings = true;
        fixture_ = std::make_unique<MainWindowFixture>(options);
        dock_ = CodeViewDock::AttachTo(Main(), {});
        QVERIFY(!dock_->isVisible());
        // Shown by its item, in C#; hidden again by the item when not to be shown.
        dock_->ShowItem()->trigger();
        // C# differs from the Python a new dock starts with, so finding it again proves that the
        // language was kept.
        dock_->SetLanguage(CodeLanguage::CSharp);
        // The item toggles: a second trigger hides the dock that the first one showed.
        if (!shown) dock_->ShowItem()->trigger();
        QCOMPARE(dock_->isVisible(), shown);
        dock_ = nullptr;
        // Close() and Open() act on the same fixture, which stands for leaving the program and
        // starting it again.
        fixture_->Close();
        fixture_->Open();
        dock_ = CodeViewDock::AttachTo(Main(), {});
        // Nothing is triggered after the second start, so attaching alone must bring back
        // visibility, the item's check mark and the language.
        QCOMPARE(dock_->isVisible(), shown);
        QCOMPARE(dock_->ShowItem()->isChecked(), shown);
        QCOMPARE(dock_->Language(), CodeLanguage::CSharp);
    }
};

QTEST_MAIN(TestCodeViewDock)
#include "tst_codeviewdock.moc"
