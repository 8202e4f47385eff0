/*
 * Drives the debugger attached to a main window with key presses, clicks and menu actions, and
 * compares what it marks, lists, prints and reports with expected values. A test builds a small
 * diagram, starts or steps it by F9 or F8, and waits while the event loop lets the run go on.
 * Statements passed to NewDocument sit at the top level, where Nth finds them by index; loop
 * bodies are filled through Add. The debugger belongs to one fixture's window, so both are set up
 * anew before a test.
 */
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include "documents/diagramview.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/widgets/colorsdialog.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementtree.h"
#include "elements/loops.h"
#include "shell/mainwindow.h"
#include "shell/rundebugger.h"
#include "support/mainwindowfixture.h"
#include "support/testelements.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

namespace {

// The element is looked up by its class name, so the standard elements must be registered before
// the first call. Nothing is laid out here: callers run LayoutRoot after their last Add, because
// ClickOn needs the final positions.
OT_STGRELEM* Add(OT_STGRGRP* block, const char* className, const char* text) {
    OT_STGRELEM* e = CreateElementByName(className, block, 0, 0, 100, 20);
    e->TextWindow->SetText(QByteArray(text));
    Append(block, e);
    return e;
}

// Counts from 0 along the top level only, so a statement inside a loop body is not reached. Gives
// null when the diagram has fewer statements. Tests that undo or redo call it again instead of
// keeping the old pointer.
OT_STGRELEM* Nth(TMDIChild* doc, int i) {
    OT_STGRELEM* e = doc->Root()->Block->First();
    while (i-- > 0 && e) e = e->Next;
    return e;
}

// Joins name and value of a row, so that x with the value 1 reads "x=1". Rows keep the order of
// the table, which a comparison therefore checks as well. Both cells of a row must hold an item,
// as neither is tested for null.
QStringList Rows(const QTableWidget* table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 0)->text() + QLatin1Char('=') + table->item(r, 1)->text();
    return out;
}

}  // namespace

/// The debugger in the window, driven by keys and clicks as a user drives it.
class TestRunDebugger : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture_;
    // Comes from AttachTo in init and is not deleted by this class. cleanup leaves the pointer as
    // it is, so it may be used only until the fixture is closed.
    RunDebugger* debugger_ = nullptr;

    TMDIChild* NewDocument(const QList<QByteArray>& statements) {
        TMDIChild* doc = fixture_->NewDocumentWithStatements(statements);
        doc->View()->setFocus();
        return doc;
    }
    // Looks up the active document at each press. That matters once a step into a call has brought
    // another document to the front: the next key goes there and still has to reach the debugger.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(fixture_->Main().ActiveDocument()->View()->viewport(), Qt::Key(key),
                        modifiers);
    }
    // Clicks the centre of the element's rectangle, converted from scene to viewport coordinates.
    // This needs a finished layout; on a diagram not yet laid out the click could land elsewhere.
    void ClickOn(TMDIChild* doc, OT_STGROBJ* e) {
        DiagramView* view = doc->View();
        const QPoint at = view->mapFromScene(e->sceneBoundingRect().center().toPoint());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // Keeps events going for up to 10 seconds and gives false if the run is still going then. With
    // no run active it gives true at once, so the key before it must already have started the run.
    bool WaitForEnd() {
        return QTest::qWaitFor([this] { return !debugger_->IsRunning(); }, 10000);
    }

private Q_SLOTS:
    // Done once, before the first init, because Add creates its elements by class name.
    void initTestCase() { RegisterStandardElements(); }
    void init() {
        fixture_ = std::make_unique<MainWindowFixture>();
        debugger_ = RunDebugger::AttachTo(fixture_->Main());
    }
    void cleanup() {
        fixture_->Close();
        fixture_.reset();
    }

    void menuFollowsTheElementMenu() {
        NewDocument({"x := 1"});
        const QList<QMenu*> menus = fixture_->Main().MenuBarMenus();
        const int at = int(menus.indexOf(fixture_->Main().VoDoElement()));
        QVERIFY(at >= 0);
        // value() gives null past the end of the list, so a debugger menu that is not there fails
        // the comparison instead of reading out of range.
        QCOMPARE(menus.value(at + 1), debugger_->Menu());
        QStringList texts;
        for (QAction* a : debugger_->Menu()->actions()) texts << a->text();
        // The tab parts an item's label from its key. The empty strings stand for the separators,
        // which have no text.
        QCOMPARE(texts,
                 QStringList({QStringLiteral("&Starten\tF9"), QStringLiteral("Einzel&schritt\tF8"),
                              QStringLiteral("Schritt ü&ber Aufruf\tUmsch+F8"),
                              QStringLiteral("&Anhalten"), QStringLiteral("Ab&brechen\tUmsch+F9"),
                              QString(), QStringLiteral("&Haltepunkt\tF7"),
                              QStringLiteral("Alle Haltepunkte &löschen"), QString(),
                              QStringLiteral("&Prüfen")}));
        // Before a run only starting, the breakpoint and the check apply.
        debugger_->UpdateItems();
        QVERIFY(debugger_->StartItem->isEnabled());
        QVERIFY(!debugger_->PauseItem->isEnabled());
        QVERIFY(!debugger_->AbortItem->isEnabled());
        // No breakpoint has been set yet, so there is nothing to clear.
        QVERIFY(!debugger_->ClearBreakpointsItem->isEnabled());
        QVERIFY(!debugger_->StartItem->statusTip().isEmpty());
    }

    void stepShowsTheNextElementAndTheVariables() {
        TMDIChild* doc = NewDocument(
            {"x := 1; a := {1, 2, 3}", "t := \"\xE4\"" /* code page 1252 */, "Ausgabe x + 1, t"});
        // With no run active, F8 starts one and halts before the first statement. The mark thus
        // shows the element to run next, and the variable table is still empty.
        Key(Qt::Key_F8);
        QTRY_VERIFY(debugger_->IsPaused());
        QCOMPARE(debugger_->MarkedElement(), Nth(doc, 0));
        QCOMPARE(Rows(debugger_->Variables), QStringList());
        // One step runs a whole element: both assignments in the first statement are done before
        // the next halt, which gives two rows.
        Key(Qt::Key_F8);
        QTRY_COMPARE(debugger_->MarkedElement(), Nth(doc, 1));
        QCOMPARE(Rows(debugger_->Variables),
                 QStringList({QStringLiteral("x=1"), QStringLiteral("a={1, 2, 3}")}));
        // Only while paused may the run go on; pausing applies while it runs.
        QVERIFY(debugger_->StepItem->isEnabled());
        QVERIFY(!debugger_->PauseItem->isEnabled());
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        // x + 1 gives 2 and t follows without a space between them. The byte E4 in the statement
        // has to come out as the letter ä.
        QCOMPARE(debugger_->OutputText->toPlainText(), QStringLiteral("2ä\n"));
        QCOMPARE(debugger_->OutputText->accessibleName(), QStringLiteral("Ausgabe"));
        QVERIFY(debugger_->OutputText->isReadOnly());
        QVERIFY(!debugger_->MarkedElement());
        // A new start clears the output.
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        // The same single line as after the first run; without clearing, it would stand there
        // twice.
        QCOMPARE(debugger_->OutputText->toPlainText(), QStringLiteral("2ä\n"));
    }

    void breakpointStopsTheRun() {
        TMDIChild* doc = NewDocument({"i := 0"});
        auto* loop = static_cast<OT_STGRLOOP*>(Add(doc->Root()->Block, "OT_STGRWHILE", "i < 3"));
        OT_STGRELEM* body = Add(loop->Body, "OT_STGRSEQ", "i := i + 1");
        doc->Root()->LayoutRoot();
        ClickOn(doc, body);
        // F7 acts on the selected element, so the click must have reached the loop body and not
        // the loop around it.
        QCOMPARE(ElementTree::Current(doc->Root()), static_cast<OT_STGROBJ*>(body));
        Key(Qt::Key_F7);
        QVERIFY(debugger_->HasBreakpoint(body));
        Key(Qt::Key_F9);
        QTRY_VERIFY(debugger_->IsPaused());
        QCOMPARE(debugger_->MarkedElement(), static_cast<OT_STGROBJ*>(body));
        // The halt comes before the marked statement runs, so i is still 0 in the first pass.
        QCOMPARE(Rows(debugger_->Variables), QStringList({QStringLiteral("i=0")}));
        Key(Qt::Key_F9);
        // Waiting for the value and not just for a pause ties the check to the second halt: the
        // body has run once, i has gone from 0 to 1, and the breakpoint has stopped the next pass.
        QTRY_COMPARE(Rows(debugger_->Variables), QStringList({QStringLiteral("i=1")}));
        QVERIFY(debugger_->IsPaused());
        // F7 again takes the breakpoint away; the run goes to its end.
        Key(Qt::Key_F7);
        QVERIFY(!debugger_->HasBreakpoint(body));
        // From i=1 the loop still has two passes to go, at 1 and at 2, and ends at 3. With the
        // breakpoint left in place this would halt again and WaitForEnd would time out.
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
    }

    // Once the run goes on or ends, the values of the last pause stay for a look back,
    // greyed, with a note of when they are from; a new start clears them.
    void variablesOfTheLastPauseAreMarkedAsPast() {
        TMDIChild* doc = NewDocument({"i := 0"});
        auto* loop = static_cast<OT_STGRLOOP*>(Add(doc->Root()->Block, "OT_STGRWHILE", "i < 2"));
        OT_STGRELEM* body = Add(loop->Body, "OT_STGRSEQ", "i := i + 1");
        doc->Root()->LayoutRoot();
        ClickOn(doc, body);
        Key(Qt::Key_F7);
        Key(Qt::Key_F9);
        QTRY_VERIFY(debugger_->IsPaused());
        const QTableWidget* table = debugger_->Variables;
        // Every value in the table's own colour, or every one greyed.
        auto greyed = [table](bool expected) {
            const QColor past = table->palette().color(QPalette::Disabled, QPalette::Text);
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < 2; ++c) {
                    // An item without a colour of its own has a brush of style NoBrush. Its colour
                    // value says nothing then, so the style is tested first and such a cell counts
                    // as not greyed.
                    const QBrush b = table->item(r, c)->foreground();
                    if ((b.style() != Qt::NoBrush && b.color() == past) != expected) return false;
                }
            return table->rowCount() > 0;
        };
        // If the palette drew disabled and active text in the same colour, greyed() could not tell
        // past values from present ones.
        QVERIFY(table->palette().color(QPalette::Disabled, QPalette::Text) !=
                table->palette().color(QPalette::Active, QPalette::Text));
        QVERIFY(greyed(false));
        // isHidden tells whether the note itself is hidden, whether or not the widgets around it
        // are on the screen.
        QVERIFY(debugger_->VariablesNote->isHidden());
        // On to the end: the last values stay, marked as past.
        Key(Qt::Key_F7);
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        // The loop has counted i up to 2 by now. The table still shows 0, the value at the last
        // halt, and not the final one.
        QCOMPARE(Rows(table), QStringList({QStringLiteral("i=0")}));
        QVERIFY(greyed(true));
        QVERIFY(!debugger_->VariablesNote->isHidden());
        QCOMPARE(debugger_->VariablesNote->text(),
                 QStringLiteral("Stand beim letzten Halt; die Ausführung ist zu Ende."));
        // A new run starts with none.
        Key(Qt::Key_F8);
        QTRY_VERIFY(debugger_->IsPaused());
        // The new run halts before its first statement, so an empty table here shows that the old
        // i=0 is gone; the next step brings it back in the normal colour.
        QCOMPARE(Rows(table), QStringList());
        QVERIFY(debugger_->VariablesNote->isHidden());
        Key(Qt::Key_F8);
        QTRY_COMPARE(Rows(table), QStringList({QStringLiteral("i=0")}));
        QVERIFY(greyed(false));
        QVERIFY(debugger_->VariablesNote->isHidden());
    }

    void breakpointSurvivesUndoAndRedoOfAnotherEdit() {
        TMDIChild* doc = NewDocument({"x := 1", "x := 2", "x := 3"});
        ClickOn(doc, Nth(doc, 2));
        Key(Qt::Key_F7);
        QVERIFY(debugger_->HasBreakpoint(Nth(doc, 2)));
        QUndoStack* stack = doc->History().Stack();
        // The statements made in code become one step of the history; then another
        // element's text changes: a second step.
        doc->SetModified(true);
        // An undo step is recorded some time after SetModified, so the count is waited for.
        // Changing the next text before that could merge both changes into one step.
        QTRY_COMPARE(stack->count(), 1);
        Nth(doc, 0)->TextWindow->SetText(QByteArrayLiteral("x := 10"));
        doc->SetModified(true);
        QTRY_COMPARE(stack->count(), 2);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(stack->index(), 1);
        // Checked first, because the lines below look up the statements again after the undo and
        // would otherwise be given null.
        QVERIFY(Nth(doc, 2));
        QCOMPARE(Nth(doc, 0)->TextWindow->GetText(), QByteArrayLiteral("x := 1"));
        QVERIFY(debugger_->HasBreakpoint(Nth(doc, 2)));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QTRY_COMPARE(stack->index(), 2);
        QVERIFY(debugger_->HasBreakpoint(Nth(doc, 2)));
        // The breakpoint must stay with the third statement and not pass to the one whose text was
        // changed and restored.
        QVERIFY(!debugger_->HasBreakpoint(Nth(doc, 0)));
        // The run stops there.
        Key(Qt::Key_F9);
        QTRY_VERIFY(debugger_->IsPaused());
        QCOMPARE(debugger_->MarkedElement(), Nth(doc, 2));
        // Ends the paused run, so that cleanup does not close the window in the middle of it.
        Key(Qt::Key_F9, Qt::ShiftModifier);
    }

    void inputDialogAsksAndItsCancelStops() {
        NewDocument({"Eingabe \"Zahl?\", n", "Ausgabe n * 2"});
        QStringList prompts;
        // The fixture calls this in place of a user at the dialog; the returned value is the
        // dialog's result. The window title is noted to show that the dialog came up exactly once.
        fixture_->ask.drive = [&](QDialog& dialog) {
            prompts << dialog.windowTitle();
            auto* field = dialog.findChild<QLineEdit*>();
            QTest::keyClicks(field, QStringLiteral("21"));
            return int(QDialog::Accepted);
        };
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        QCOMPARE(prompts, QStringList({QStringLiteral("Eingabe")}));
        // The typed 21 is used as a number: 21 * 2 gives 42.
        QCOMPARE(debugger_->OutputText->toPlainText(), QStringLiteral("42\n"));

        // Cancelling ends the run quietly. The output is empty, since the start cleared the 42 and
        // the second statement is not reached, and no error message is shown.
        fixture_->ask.drive = [](QDialog&) { return int(QDialog::Rejected); };
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        QCOMPARE(debugger_->OutputText->toPlainText(), QString());
        QVERIFY(fixture_->ask.MessageTexts().isEmpty());
    }

    void abortEndsAnEndlessLoop() {
        TMDIChild* doc = NewDocument({"i := 0"});
        // The condition is the constant "wahr", so the loop cannot end by itself and only the
        // abort can stop it.
        auto* loop = static_cast<OT_STGRLOOP*>(Add(doc->Root()->Block, "OT_STGRWHILE", "wahr"));
        Add(loop->Body, "OT_STGRSEQ", "i := i + 1");
        doc->Root()->LayoutRoot();
        Key(Qt::Key_F9);
        // The run has to give way to the event loop between statements; otherwise this wait would
        // not return and the abort key would not get through.
        QTest::qWait(100);
        QVERIFY(debugger_->IsRunning());
        QVERIFY(debugger_->PauseItem->isEnabled());
        Key(Qt::Key_F9, Qt::ShiftModifier);
        // Checked without waiting: the run must be over by the time the key press returns.
        QVERIFY(!debugger_->IsRunning());
        QCOMPARE(fixture_->Main().StatusText(), QStringLiteral("Die Ausführung ist abgebrochen."));
    }

    void editOfTheRunningDiagramStopsTheRun() {
        TMDIChild* doc = NewDocument({"x := 1", "x := 2"});
        Key(Qt::Key_F8);
        QTRY_VERIFY(debugger_->IsPaused());
        // Every edit reports itself here; its undo step follows once it has settled.
        Nth(doc, 1)->TextWindow->SetText(QByteArrayLiteral("x := 3"));
        doc->SetModified(true);
        QTRY_VERIFY(!debugger_->IsRunning());
        QCOMPARE(
            fixture_->Main().StatusText(),
            QStringLiteral("Das Struktogramm wurde geändert; die Ausführung ist abgebrochen."));
        QVERIFY(!debugger_->MarkedElement());
    }

    void stepIntoACallOpensTheCalledFile() {
        {
            // A routine beside the main program, saved as the editor saves it.
            TMDIChild routine(nullptr, QString(), 1, nullptr, TColorsDlg::BuiltInDefaults());
            // The text of the root is the routine's heading; it names the parameter x that
            // receives the 3 from the call.
            routine.Root()->TextWindow->SetText(QByteArrayLiteral("quadrat(x)"));
            // The literal is split after the umlaut because a hex escape takes in as many hex
            // digits as follow. The c of "ck" is one, so written in one piece it would become part
            // of the escape.
            Add(routine.Root()->Block, "OT_STGRSEQ",
                "zur\xFC"
                "ck x * x");
            routine.Root()->LayoutRoot();
            QVERIFY(routine.WriteVodoFile(fixture_->Path("quadrat.stg")).isEmpty());
            routine.SetModified(false);
        }
        TMDIChild* doc = NewDocument({"y := quadrat(3)", "Ausgabe y"});
        QVERIFY(doc->WriteVodoFile(fixture_->Path("haupt.stg")).isEmpty());
        // The caller gets a file name in the folder that also holds quadrat.stg, which is where
        // the called routine is to be found.
        doc->SetFileName(fixture_->Path("haupt.stg"));
        Key(Qt::Key_F8);
        QTRY_VERIFY(debugger_->IsPaused());
        QCOMPARE(debugger_->MarkedElement(), Nth(doc, 0));
        // The called file is already open as a second document at the first halt, before the call
        // has been entered.
        QCOMPARE(fixture_->Main().Documents().size(), 2);
        Key(Qt::Key_F8);
        // The halt in the caller also counts as paused, so the mark must have moved as well before
        // the callee is looked at.
        QTRY_VERIFY(debugger_->IsPaused() && debugger_->MarkedElement() != Nth(doc, 0));
        TMDIChild* called = fixture_->Main().ActiveDocument();
        QVERIFY(called != doc);
        QCOMPARE(debugger_->MarkedElement(), Nth(called, 0));
        // Inside the routine its own variables are listed: just the parameter, with the value
        // passed in.
        QCOMPARE(Rows(debugger_->Variables), QStringList({QStringLiteral("x=3")}));
        // Back in the caller after the call.
        Key(Qt::Key_F8);
        // One step runs the return and finishes the assignment to y in the caller; the next halt
        // is at the following statement.
        QTRY_COMPARE(debugger_->MarkedElement(), Nth(doc, 1));
        QCOMPARE(fixture_->Main().ActiveDocument(), doc);
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        QCOMPARE(debugger_->OutputText->toPlainText(), QStringLiteral("9\n"));
    }

    void runtimeErrorIsToldAndItsElementSelected() {
        TMDIChild* doc = NewDocument({"Ausgabe 1", "x := 1 div 0"});
        Key(Qt::Key_F9);
        QVERIFY(WaitForEnd());
        // The message counts statements from 1 while Nth counts from 0, so "Anweisung 2" is
        // Nth(doc, 1).
        QCOMPARE(fixture_->ask.MessageTexts(),
                 QStringList({QStringLiteral("Fehler in »Procedure«, Anweisung 2 »x := 1 div 0«: "
                                             "Division durch 0")}));
        QCOMPARE(ElementTree::Current(doc->Root()), static_cast<OT_STGROBJ*>(Nth(doc, 1)));
        // Output written before the error stays.
        QCOMPARE(debugger_->OutputText->toPlainText(), QStringLiteral("1\n"));
    }

    void checkListsFindingsAndAClickSelects() {
        TMDIChild* doc = NewDocument({"x := 1", "Kaffee kochen", "Ausgabe y"});
        debugger_->CheckItem->trigger();
        QVERIFY(debugger_->FindingsDock->isVisible());
        QListWidget* list = debugger_->Findings;
        QCOMPARE(list->count(), 2);
        // Columns count from 1. "Kaffee" takes 1 to 6 and the blank 7, so column 8 is the start of
        // "kochen", the word that cannot follow.
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("Anweisung 2, Spalte 8: Nicht verstanden: »Kaffee kochen«"));
        // Here "Ausgabe" takes 7 columns and the blank the 8th, which puts y at 9.
        QCOMPARE(list->item(1)->text(),
                 QStringLiteral("Anweisung 3, Spalte 9: »y« wird gelesen, bevor es einen Wert "
                                "bekommt"));
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the list itself.
        const QRect row = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(ElementTree::Current(doc->Root()), static_cast<OT_STGROBJ*>(Nth(doc, 2)));
    }

    // The three rows cover the three wordings: none, one in the singular, and a number with the
    // plural. In the last row each statement brings one finding.
    void checkCountsItsFindingsInTheStatusLine_data() {
        QTest::addColumn<QList<QByteArray>>("statements");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << QList<QByteArray>{"x := 1", "Ausgabe x"}
                              << QStringLiteral("Die Prüfung findet nichts.");
        QTest::newRow("one") << QList<QByteArray>{"x := 1", "Ausgabe y"}
                             << QStringLiteral("Die Prüfung meldet ein Problem.");
        QTest::newRow("two") << QList<QByteArray>{"Kaffee kochen", "Ausgabe y"}
                             << QStringLiteral("Die Prüfung meldet 2 Probleme.");
    }
    void checkCountsItsFindingsInTheStatusLine() {
        QFETCH(QList<QByteArray>, statements);
        QFETCH(QString, status);
        NewDocument(statements);
        debugger_->CheckItem->trigger();
        QCOMPARE(fixture_->Main().StatusText(), status);
    }
};

QTEST_MAIN(TestRunDebugger)
#include "tst_rundebugger.moc"
