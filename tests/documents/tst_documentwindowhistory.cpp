/*
 * Drives the main window with simulated clicks, keys, drags and dialog answers, and checks that
 * edits to a diagram can be undone and redone exactly. Equality is judged on the bytes a document
 * writes, so the usual path is: build a diagram, store and close it, open it, take the bytes,
 * edit, take them again, then compare after undo and redo. The helpers find elements by their
 * position in the small diagram and drain the post queue after their input, so its order of
 * elements and that flushing carry the tests. Clipboard contents, the title marker and the undo
 * stack are checked along the way.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "core/elementkinds.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/colorsdialog.h"
#include "documents/widgets/menuaction.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/twowaybranch.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "platform/sceneremovalbatch.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "shell/toolbox.h"
#include "support/mainwindowfixture.h"
#include "support/smalldiagram.h"
#include "texts/editordriver.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// The edits that Do can carry out on the small diagram. Each one is expected to leave exactly one
// step on the undo stack, which is why copying, which leaves the document as it is, has no entry
// here.
enum class Edit {
    ToolBoxInsert,
    MenuInsert,
    Delete,
    Cut,
    CutAndAdd,
    PasteThree,
    TextEdit,
    BranchTextEdit,
    WidthHandleDrag,
    FrameDrag,
    Font,
    BaseColour,
    MinimalSize,
    KeyboardMove,
};

/// How the user undoes and redoes: the menu items, the keys or the buttons.
enum class Way { Menu, Keys, Buttons };

// Turns a point in the item's own coordinates into viewport pixels, the form the QTest mouse
// functions take. Adding half a unit aims at the middle of a cell instead of its corner: local
// (20, 8) becomes (20.5, 8.5) before it is mapped. The result holds for the current scroll
// position and layout, so it has to be computed again after either changes.
QPoint At(TMDIChild* doc, const QGraphicsItem* item, QPoint local) {
    return doc->View()->mapFromScene(item->mapToScene(QPointF(local) + QPointF(0.5, 0.5)));
}

}  // namespace

// QTest keeps the data columns in QVariants, so both enums must be known to the meta-type system
// before addColumn and QFETCH can use them. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Way)

class TestDocumentWindowHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> fixture_;

    test::ScriptedPrompter& Ask() { return fixture_->ask; }
    TSTGRCLIPBOARD& Clipboard() { return fixture_->Clipboard(); }
    // Counts the message questions put to the user since init built the fixture. Because the count
    // starts at 0 for each row, a test can demand that closing or editing asked nothing at all.
    int Questions() { return int(Ask().Asked(QStringLiteral("message")).size()); }
    TMainForm& Main() { return fixture_->Main(); }

    /// A file with a small diagram: statement "n := 10", a while loop holding "i := i + 1",
    /// a two-way branch with "y := 1" on its yes side and an empty no side.
    QString SmallFile() {
        TMDIChild* doc = Main().OpenDocument(QString());
        OT_STGRGRP* top = doc->Root()->Block;
        // The order of insertion fixes the indexes the tests rely on: this statement is child 0 of
        // the top block, the loop child 1 and the branch child 2. Loop and Branch look them up by
        // these numbers, so a new element may only be added at the end.
        test::AddElement(top, "OT_STGRSEQ", QStringLiteral("n := 10"));
        auto* w = static_cast<OT_STGRWHILE*>(
            test::AddElement(top, "OT_STGRWHILE", QStringLiteral("solange i < n")));
        test::AddElement(w->Body, "OT_STGRSEQ", QStringLiteral("i := i + 1"));
        auto* f =
            static_cast<OT_STGRIF*>(test::AddElement(top, "OT_STGRIF", QStringLiteral("x > 0")));
        test::AddElement(f->LeftBranch, "OT_STGRSEQ", QStringLiteral("y := 1"));
        // The panel is given its size here and not left to the default. The minimal-size and
        // frame-drag rows need a panel that can still change, since an edit that leaves the
        // written bytes as they were fails the test.
        doc->Panel()->SetBounds(10, 10, 300, 260);
        const QString name = StoredAndClosed(doc, QStringLiteral("klein.stg"));
        if (name.isEmpty()) qWarning("could not write the file");
        return name;
    }

    /// Lays `doc` out, writes it to `fileName` in the fixture and closes it: the file's path,
    /// or an empty string if it could not be written.
    QString StoredAndClosed(TMDIChild* doc, const QString& fileName) {
        doc->Root()->LayoutRoot();
        const QString name = fixture_->Path(fileName);
        // WriteVodoFile answers with an empty string on success and with something else on
        // failure, hence the isEmpty test. The result is kept until the window is closed, so a
        // failed write still leaves no open document behind.
        const bool written = doc->WriteVodoFile(name).isEmpty();
        // Clearing the flag before closing keeps the question about saving from being asked. It
        // would otherwise be counted by Questions, and the test that expects 0 questions at its
        // end would fail.
        doc->SetModified(false);
        doc->Frame()->close();
        FlushPostQueue();
        return written ? name : QString();
    }

    // Opens the file and brings the document into a state where mouse positions can be trusted:
    // its frame active, the client area large enough, the diagram laid out, and queued posts and
    // events handled. Element pointers and sizes should be read after this returns. The window
    // opened last is the active one, so tests with two documents must activate the other again
    // themselves.
    TMDIChild* Open(const QString& name) {
        TMDIChild* doc = Main().OpenDocument(name);
        Main().Area()->setActiveSubWindow(doc->Frame());
        QApplication::setActiveWindow(&Main());
        // Room for the whole panel, its frame included.
        doc->SetClientSize(420, 380);
        doc->Root()->LayoutRoot();
        FlushPostQueue();
        QCoreApplication::processEvents();
        return doc;
    }

    /// The bytes a save would write now (without marking anything saved).
    QByteArray Written(TMDIChild* doc) {
        FlushPostQueue();
        const QString name = fixture_->Path("probe.stg");
        // Removing the last probe first means that a write which fails cannot be mistaken for a
        // good one by reading old bytes. Failure gives an empty array, and two empty arrays
        // compare equal, so a caller should check at least one result for content.
        QFile::remove(name);
        if (!doc->WriteVodoFile(name).isEmpty()) return QByteArray();
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray();
        return file.readAll();
    }

    void ClickAt(TMDIChild* doc, const QGraphicsItem* item, QPoint local,
                 Qt::KeyboardModifiers keys = {}) {
        // The position is computed once and used for both the move and the click, so the view sees
        // the pointer arrive before the button goes down. The queue is flushed afterwards because
        // the effect of a click may have been posted and not yet carried out.
        const QPoint p = At(doc, item, local);
        QTest::mouseMove(doc->View()->viewport(), p);
        QTest::mouseClick(doc->View()->viewport(), Qt::LeftButton, keys, p);
        FlushPostQueue();
    }

    // Parks the pointer three pixels from the lower right corner before a key is sent, so that it
    // no longer rests on the element just clicked. The text edits in Do skip this on purpose:
    // there the pointer has to lie on the statement when the key arrives.
    void AwayFromTexts(TMDIChild* doc) {
        QWidget* viewport = doc->View()->viewport();
        QTest::mouseMove(viewport, QPoint(viewport->width() - 3, viewport->height() - 3));
    }

    void Drag(TMDIChild* doc, const QGraphicsItem* item, QPoint from, QPoint by) {
        QWidget* viewport = doc->View()->viewport();
        const QPoint start = At(doc, item, from);
        QTest::mouseMove(viewport, start);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // Moves in four steps, as a hand would, and the last one lands exactly on start + by. For
        // by = (15, 0) the offsets are 4, 8, 11 and 15, because dividing a QPoint rounds to the
        // nearest whole pixel.
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(viewport, start + by * i / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + by);
        FlushPostQueue();
    }

    // QList::value gives a null pointer for an index outside the list, where at() would assert.
    // Callers that use the result directly must therefore know that the child exists.
    static OT_STGRELEM* Child(OT_STGRGRP* block, int i) { return block->Children().value(i); }
    // The cast is unchecked and holds only while the loop is child 1. Once the first statement has
    // been cut the loop moves to index 0 and the branch to 1, and neither Loop nor Branch may be
    // used until an undo has brought the statement back.
    static OT_STGRWHILE* Loop(TMDIChild* doc) {
        return static_cast<OT_STGRWHILE*>(Child(doc->Root()->Block, 1));
    }
    static OT_STGRIF* Branch(TMDIChild* doc) {
        return static_cast<OT_STGRIF*>(Child(doc->Root()->Block, 2));
    }

    // Carries out one edit the way a user would, through the mouse, keys, menus and dialogs,
    // without touching the history directly. The document must be active and still hold the small
    // diagram's three top elements, because the branch is looked up before the switch, whichever
    // edit is asked for. PasteThree also needs a clipboard that has been filled beforehand.
    void Do(TMDIChild* doc, Edit edit) {
        OT_STGRGRP* top = doc->Root()->Block;
        OT_STGRGRP* no = Branch(doc)->RightBranch;
        const QPoint middleOfNo(no->Width() / 2, no->Height() / 2);
        switch (edit) {
            // Inserting takes two actions: the tool box button chooses the element, and the click
            // into the empty no side places it. The main window is made active again in between,
            // since the first click went to another window.
            case Edit::ToolBoxInsert:
                Main().ToolBox()->show();
                QTest::mouseClick(Main().ToolBox()->SeqBtn, Qt::LeftButton);
                QApplication::setActiveWindow(&Main());
                ClickAt(doc, no, middleOfNo);
                break;
            case Edit::MenuInsert:
                Main().InsertWhileLoop()->trigger();
                ClickAt(doc, no, middleOfNo);
                break;
            case Edit::Delete:
                ClickAt(doc, Child(top, 0), {20, 8});
                AwayFromTexts(doc);
                QTest::keyClick(doc->View(), Qt::Key_Delete);
                break;
            case Edit::Cut:
                ClickAt(doc, Child(top, 0), {20, 8});
                AwayFromTexts(doc);
                QTest::keyClick(doc->View(), Qt::Key_X, Qt::ControlModifier);
                break;
            // Takes the statement inside the loop's body rather than a top element, so this row
            // also covers a cut from a nested block. With an empty clipboard the added list holds
            // just this one element.
            case Edit::CutAndAdd:
                ClickAt(doc, Child(Loop(doc)->Body, 0), {20, 8});
                AwayFromTexts(doc);
                QTest::keyClick(doc->View(), Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier);
                break;
            case Edit::PasteThree:
                QTest::keyClick(doc->View(), Qt::Key_V, Qt::ControlModifier);
                ClickAt(doc, no, middleOfNo);
                break;
            case Edit::TextEdit:
            case Edit::BranchTextEdit: {
                // A statement's text, or one on a side of the two-way branch.
                OT_STGRELEM* first =
                    edit == Edit::TextEdit ? Child(top, 0) : Child(Branch(doc)->LeftBranch, 0);
                // Nothing is clicked here: the pointer resting on the statement, 6 units below its
                // top edge, tells Ctrl+E which text to edit. Moving it away first, as the other
                // key edits do, would leave the key without its target.
                QTest::mouseMove(doc->View()->viewport(), At(doc, first, {first->Width() / 2, 6}));
                // Inside the branch a longer text makes its side wider.
                const QString typed = edit == Edit::TextEdit
                                          ? QStringLiteral(" + 1")
                                          : QStringLiteral(" + Zwischensumme_aller_Werte");
                // The driver has to exist before Ctrl+E is sent, because its callback types into
                // the editor once that has opened. The Return at the end takes the text over, and
                // Opened then proves that the callback's editor really appeared.
                test::EditorDriver driver([typed](TMiniEditDlg* dlg) {
                    test::TypeText(dlg->Textfeld, typed);
                    QTest::keyClick(dlg->Textfeld, Qt::Key_Return);
                });
                QTest::keyClick(doc->View(), Qt::Key_E, Qt::ControlModifier);
                QVERIFY(driver.Opened());
                QApplication::setActiveWindow(&Main());
                break;
            }
            case Edit::WidthHandleDrag: {
                OT_HMOVER* handle = Loop(doc)->WidthHandle;
                Drag(doc, handle, {handle->Width() / 2, handle->Height() / 2}, {15, 0});
                break;
            }
            case Edit::FrameDrag: {
                // With a panel 260 high the press lands at y = 258, one of the last three rows,
                // 257 to 259, and the drag pulls that edge down by 40. Pressing further up would
                // hit the diagram instead of the frame.
                OT_EXPANEL* panel = doc->Panel();
                // Its bottom edge, inside the frame's three pixels.
                Drag(doc, panel, {panel->Width() / 2, panel->Height() - 2}, {0, 40});
                break;
            }
            case Edit::Font: {
                // The choice is stored in the prompter before the command is triggered, since the
                // command asks for it while it runs. Only the pixel size of the current font is
                // changed, and the colour travels with it as the second half of the pair.
                QFont font = doc->WindowFont();
                font.setPixelSize(17);
                Ask().fontChoice = std::make_pair(font, Rgb(0, 0, 160));
                doc->Commands().Schrift1()->trigger();
                break;
            }
            case Edit::BaseColour:
                // The callback stands in for the user at the dialog. A dialog of another type is
                // rejected, so an unexpected one leads to no change and is then noticed by the
                // comparison of bytes.
                Ask().drive = [](QDialog& d) {
                    auto* colors = qobject_cast<TColorsDlg*>(&d);
                    if (!colors) return int(QDialog::Rejected);
                    colors->Current.Hintergrund = Rgb(255, 255, 200);
                    colors->Current.Transparent = false;
                    return int(QDialog::Accepted);
                };
                doc->Commands().Basisfarbe()->trigger();
                break;
            case Edit::MinimalSize:
                doc->Commands().MinSize()->trigger();
                break;
            case Edit::KeyboardMove:
                ClickAt(doc, Child(top, 0), {20, 8});
                AwayFromTexts(doc);
                QTest::keyClick(doc->View(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
                break;
        }
        // Brings work posted by the edit to its end, so that the caller sees the finished state of
        // the undo stack, the title and the commands.
        FlushPostQueue();
    }

    void Undo(TMDIChild* doc, Way way) {
        switch (way) {
            case Way::Menu:
                doc->Commands().UndoItem()->trigger();
                break;
            case Way::Keys:
                AwayFromTexts(doc);
                QTest::keyClick(doc->View(), Qt::Key_Z, Qt::ControlModifier);
                break;
            case Way::Buttons:
                QTest::mouseClick(doc->Commands().UndoBtn(), Qt::LeftButton);
                break;
        }
        FlushPostQueue();
    }

    // The parameter otherKeys matters only for Way::Keys, where it picks Shift+Ctrl+Z in place of
    // Ctrl+Y. The menu and the buttons have a single way to redo and ignore it.
    void Redo(TMDIChild* doc, Way way, bool otherKeys = false) {
        switch (way) {
            case Way::Menu:
                doc->Commands().RedoItem()->trigger();
                break;
            case Way::Keys:
                AwayFromTexts(doc);
                if (otherKeys)
                    QTest::keyClick(doc->View(), Qt::Key_Z,
                                    Qt::ShiftModifier | Qt::ControlModifier);
                else
                    QTest::keyClick(doc->View(), Qt::Key_Y, Qt::ControlModifier);
                break;
            case Way::Buttons:
                QTest::mouseClick(doc->Commands().RedoBtn(), Qt::LeftButton);
                break;
        }
        FlushPostQueue();
    }

    // Reads the marker from the window title, so it tests what the user sees. Modified() gives the
    // document's own flag, and the tests check both where the two might drift apart.
    static bool Marked(TMDIChild* doc) {
        return doc->Frame()->windowTitle().startsWith(QStringLiteral("* "));
    }

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }

    // QTest calls this before each test function and each of its data rows, so no row inherits
    // documents, clipboard contents or counted questions from the one before.
    void init() {
        fixture_ = std::make_unique<test::MainWindowFixture>();
        // "Save the changes?" is answered "no".
        Ask().button = QMessageBox::No;
    }

    void cleanup() {
        // Posts still waiting are delivered while the windows they may refer to exist. Destroying
        // the fixture first would leave them for a later row.
        FlushPostQueue();
        fixture_.reset();
    }

    // The rows pair each edit with one way of undoing instead of trying all combinations: five use
    // the keys, five the menu and four the buttons. The third column is the step's name as the
    // menu caption shows it, which is why "Cut && Add" has its ampersand doubled; a single one
    // would mark a shortcut letter.
    void everyEditUndoesAndRedoesToTheSameFile_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("step");
        QTest::newRow("insert from the tool box")
            << Edit::ToolBoxInsert << Way::Keys << QStringLiteral("Einfügen");
        QTest::newRow("insert from the menu")
            << Edit::MenuInsert << Way::Buttons << QStringLiteral("Einfügen");
        QTest::newRow("delete") << Edit::Delete << Way::Menu << QStringLiteral("Löschen");
        QTest::newRow("cut") << Edit::Cut << Way::Keys << QStringLiteral("Ausschneiden");
        QTest::newRow("cut and add")
            << Edit::CutAndAdd << Way::Buttons << QStringLiteral("Cut && Add");
        QTest::newRow("paste of three elements")
            << Edit::PasteThree << Way::Menu << QStringLiteral("Einfügen");
        QTest::newRow("text in the mini editor")
            << Edit::TextEdit << Way::Keys << QStringLiteral("Text ändern");
        QTest::newRow("text inside a two-way branch")
            << Edit::BranchTextEdit << Way::Menu << QStringLiteral("Text ändern");
        QTest::newRow("width-handle drag")
            << Edit::WidthHandleDrag << Way::Buttons << QStringLiteral("Breite ändern");
        QTest::newRow("frame drag")
            << Edit::FrameDrag << Way::Menu << QStringLiteral("Grösse ändern");
        QTest::newRow("diagram font") << Edit::Font << Way::Keys << QStringLiteral("Schrift");
        QTest::newRow("base colour")
            << Edit::BaseColour << Way::Buttons << QStringLiteral("Basisfarbe");
        QTest::newRow("minimal size")
            << Edit::MinimalSize << Way::Menu << QStringLiteral("Minimale Grösse");
        QTest::newRow("move with the keyboard")
            << Edit::KeyboardMove << Way::Keys << QStringLiteral("Verschieben");
    }
    void everyEditUndoesAndRedoesToTheSameFile() {
        QFETCH(Edit, edit);
        QFETCH(Way, way);
        QFETCH(QString, step);
        const QString file = SmallFile();
        TMDIChild* doc = Open(file);
        // Opened from a file: nothing to undo, nothing changed.
        QVERIFY(!doc->Commands().UndoItem()->isEnabled());
        QVERIFY(!doc->Commands().UndoBtn()->isEnabled());
        QVERIFY(!Marked(doc));
        if (edit == Edit::PasteThree) {
            // Three elements wait on the clipboard: copied one after the other.
            OT_STGRGRP* top = doc->Root()->Block;
            // Ctrl+C starts a new list and Shift+Ctrl+C adds to it, so the list grows from 1 to 2
            // to 3. This must happen before the first bytes are taken, and it may leave no undo
            // step, as the stack is expected to hold exactly 1 after the paste.
            ClickAt(doc, Child(top, 0), {20, 8});
            AwayFromTexts(doc);
            QTest::keyClick(doc->View(), Qt::Key_C, Qt::ControlModifier);
            ClickAt(doc, Child(Loop(doc)->Body, 0), {20, 8});
            AwayFromTexts(doc);
            QTest::keyClick(doc->View(), Qt::Key_C, Qt::ShiftModifier | Qt::ControlModifier);
            ClickAt(doc, Child(Branch(doc)->LeftBranch, 0), {20, 8});
            AwayFromTexts(doc);
            QTest::keyClick(doc->View(), Qt::Key_C, Qt::ShiftModifier | Qt::ControlModifier);
            FlushPostQueue();
            QCOMPARE(Clipboard().PasteList().size(), 3);
        }
        // The reference is a fresh write of the opened document and not the file on disk, so both
        // sides of each comparison come from the same window after the same layout.
        const QByteArray before = Written(doc);
        QVERIFY(!before.isEmpty());

        Do(doc, edit);
        const QByteArray after = Written(doc);
        // Guards against an edit that missed its target: if nothing had changed, the comparisons
        // after undo and redo would all pass without proving anything.
        QVERIFY(after != before);
        QVERIFY(Marked(doc));
        QCOMPARE(doc->History().Stack()->count(), 1);
        QCOMPARE(ItemCaption(doc->Commands().UndoItem()), QStringLiteral("&Rückgängig: ") + step);
        QCOMPARE(ItemShortcutText(doc->Commands().UndoItem()), QStringLiteral("Strg+Z"));
        QVERIFY(doc->Commands().UndoItem()->isEnabled());
        QVERIFY(!doc->Commands().RedoItem()->isEnabled());

        Undo(doc, way);
        QCOMPARE(Written(doc), before);
        // Back at the state of the file: no marker, no question before closing.
        QVERIFY(!Marked(doc));
        QVERIFY(!doc->Modified());
        QVERIFY(!doc->Commands().UndoItem()->isEnabled());
        QVERIFY(doc->Commands().RedoBtn()->isEnabled());
        QCOMPARE(ItemCaption(doc->Commands().RedoItem()),
                 QStringLiteral("&Wiederherstellen: ") + step);

        Redo(doc, way);
        QCOMPARE(Written(doc), after);
        QVERIFY(Marked(doc));
        Undo(doc, way);
        QCOMPARE(Written(doc), before);
        // The second redo uses the other shortcut, so a row with Way::Keys covers Ctrl+Y above and
        // Shift+Ctrl+Z here. It also shows that the step survives going back and forth more than
        // once.
        Redo(doc, way, true);
        QCOMPARE(Written(doc), after);
        QVERIFY(Marked(doc));
        QCOMPARE(Questions(), 0);
        // Each of them was patched in place, not read anew.
        QCOMPARE(doc->History().FullRebuilds(), 0);
    }

    void cutAndPasteOfManyElements_data() {
        QTest::addColumn<bool>("nested");
        // Enough elements that the scene takes them out in one batch.
        QTest::newRow("siblings of one block") << false;
        QTest::newRow("one loop holding them") << true;
    }

    void cutAndPasteOfManyElements() {
        QFETCH(bool, nested);
        // Of 1200 statements the first 900 are cut, so 300 stay and the new first one reads
        // "s900". In the nested case all 1200 sit in one loop, which is cut as a single element.
        const int count = 1200;
        const int cut = 900;
        TMDIChild* made = Main().OpenDocument(QString());
        OT_STGRGRP* block = made->Root()->Block;
        if (nested)
            block = static_cast<OT_STGRWHILE*>(
                        test::AddElement(block, "OT_STGRWHILE", QStringLiteral("solange wahr")))
                        ->Body;
        for (int i = 0; i < count; ++i)
            test::AddElement(block, "OT_STGRSEQ", QStringLiteral("s%1").arg(i));
        // One statement stays behind the loop, so that the top block is not empty after the cut.
        // It is the target of the later paste and the pattern for font and colours.
        if (nested) test::AddElement(made->Root()->Block, "OT_STGRSEQ", QStringLiteral("danach"));
        const QString name = StoredAndClosed(made, QStringLiteral("viele.stg"));
        QVERIFY(!name.isEmpty());

        TMDIChild* doc = Open(name);
        OT_STGRGRP* top = doc->Root()->Block;
        const QByteArray before = Written(doc);
        // In the flat case these are the statements s0 to s899; in the nested case they are the
        // loop and the statement after it, of which only the loop is selected. The pointers are
        // kept on purpose, to check later that the same objects come back.
        const QList<OT_STGRELEM*> children = nested ? top->Children() : top->Children().mid(0, cut);
        const qsizetype itemsBefore = doc->Scene()->items().size();
        OT_STGRELEM* const first = children[0];
        const QList<OT_STGRELEM*> selected = nested ? QList<OT_STGRELEM*>{first} : children;
        // The first by a click, the others as a selection that large is made.
        ClickAt(doc, first, {first->Width() - 4, 2});
        for (OT_STGRELEM* e : selected) Send(e, SGM_SELECT, SelectCode::Select, 0);
        FlushPostQueue();
        qsizetype itemsCut = 0;
        for (OT_STGRELEM* e : selected) itemsCut += SceneRemovalBatch::CountItems(e, 1 << 20);
        // Checks the premise of the test: with fewer scene items than this threshold the data
        // would be too small for the batch removal it is meant to exercise.
        QVERIFY(itemsCut >= SceneRemovalBatch::kWorthwhileItems);
        AwayFromTexts(doc);
        QTest::keyClick(doc->View(), Qt::Key_X, Qt::ControlModifier);
        FlushPostQueue();

        // Every cut item left the document's scene, in order, and the scene keeps no index.
        QCOMPARE(doc->Scene()->items().size(), itemsBefore - itemsCut);
        QCOMPARE(doc->Scene()->itemIndexMethod(), QGraphicsScene::NoIndex);
        QVERIFY(!SceneRemovalBatch::IsOpen(doc->Scene()));
        // The comparison is by pointer, so the clipboard must hold the very elements that were
        // cut, in the order of the diagram, and not copies of them.
        const QList<OT_STGRELEM*> held = Clipboard().PasteList();
        QCOMPARE(held, selected);
        if (nested) {
            QCOMPARE(Child(top, 0)->TextWindow->GetText(), QByteArrayLiteral("danach"));
        } else {
            QCOMPARE(top->Children().size(), count - cut);
            QCOMPARE(Child(top, 0)->TextWindow->GetText(),
                     QByteArray("s") + QByteArray::number(cut));
        }
        // The document is marked as changed, and the main window shows the list's kind.
        QVERIFY(doc->Modified());
        QVERIFY(Marked(doc));
        QCOMPARE(Main().ClipboardKind(), int(KindOfClassName(first->ClassName())->kind));
        const QByteArray after = Written(doc);
        QCOMPARE(doc->History().Stack()->count(), 1);

        Undo(doc, Way::Keys);
        QCOMPARE(Written(doc), before);
        Redo(doc, Way::Keys);
        QCOMPARE(Written(doc), after);

        // Pasted back before what stayed: the diagram is the file again, byte for byte.
        QTest::keyClick(doc->View(), Qt::Key_V, Qt::ControlModifier);
        // Child 0 is looked up anew because undo and redo have run in between. The click lies 2
        // units below its upper edge, which puts the elements before it and not after. Pasting
        // then empties the clipboard, so its kind goes back to 0.
        ClickAt(doc, Child(top, 0), {Child(top, 0)->Width() / 2, 2});
        QVERIFY(!Clipboard().HasContent());
        QCOMPARE(Main().ClipboardKind(), 0);
        QCOMPARE(Written(doc), before);
        if (!nested) QCOMPARE(top->Children().mid(0, cut), children);
        // What came back belongs to the diagram and shows as what never left it.
        OT_STGRELEM* stayed = nested ? Child(top, 1) : Child(top, cut);
        // For the loop its body is examined, reached through the pointer kept from before the cut.
        // That way all 1200 nested statements are checked, and not just the loop that was pasted.
        const QList<OT_STGRELEM*> back =
            nested ? static_cast<OT_STGRWHILE*>(first)->Body->Children() : children;
        for (OT_STGRELEM* e : back) {
            QCOMPARE(e->Root, doc->Root());
            QCOMPARE(e->State, ElementState::Normal);
            QCOMPARE(e->Color(), stayed->Color());
            QCOMPARE(e->TextWindow->Font(), stayed->TextWindow->Font());
            QCOMPARE(e->TextWindow->FontColor(), stayed->TextWindow->FontColor());
            QCOMPARE(e->TextWindow->Color(), stayed->TextWindow->Color());
        }
        // The latest step is the paste, so this undo takes the elements out again and gives the
        // bytes as they were after the cut, not those of the file.
        Undo(doc, Way::Keys);
        QCOMPARE(Written(doc), after);
        QCOMPARE(doc->History().FullRebuilds(), 0);
    }

    void aCutFromSeveralBlocksIsOneStep() {
        // Elements of the top block and of a loop's body, cut together: the list holds them
        // in the diagram's order, the document is marked once the cut is done, and undo and
        // redo give the bytes before and after.
        TMDIChild* made = Open(SmallFile());
        // After these two additions the loop's body holds 2 statements and the top block 4
        // elements. The cut below takes one from the body and two from the top, which leaves 1 and
        // 2.
        test::AddElement(Loop(made)->Body, "OT_STGRSEQ", QStringLiteral("j := j + 1"));
        test::AddElement(made->Root()->Block, "OT_STGRSEQ", QStringLiteral("Ausgabe i"));
        const QString name = StoredAndClosed(made, QStringLiteral("zwei Blöcke.stg"));
        QVERIFY(!name.isEmpty());

        TMDIChild* doc = Open(name);
        OT_STGRGRP* top = doc->Root()->Block;
        OT_STGRGRP* body = Loop(doc)->Body;
        const QByteArray before = Written(doc);
        OT_STGRELEM* inLoop = Child(body, 1);
        OT_STGRELEM* last = Child(top, 3);
        OT_STGRELEM* firstOfTop = Child(top, 0);
        ClickAt(doc, firstOfTop, {20, 8});
        ClickAt(doc, inLoop, {20, 8}, Qt::ControlModifier);
        ClickAt(doc, last, {20, 8}, Qt::ControlModifier);
        QCOMPARE(last->State, ElementState::Selected);
        // Selecting alone must not count as a change; the marker may appear only with the cut.
        QVERIFY(!Marked(doc));
        AwayFromTexts(doc);
        QTest::keyClick(doc->View(), Qt::Key_X, Qt::ControlModifier);
        FlushPostQueue();
        QCOMPARE(Clipboard().PasteList(), (QList<OT_STGRELEM*>{firstOfTop, inLoop, last}));
        QCOMPARE(top->Children().size(), 2);
        QCOMPARE(body->Children().size(), 1);
        QVERIFY(doc->Modified());
        QVERIFY(Marked(doc));
        QCOMPARE(doc->History().Stack()->count(), 1);
        const QByteArray after = Written(doc);
        Undo(doc, Way::Keys);
        QCOMPARE(Written(doc), before);
        QVERIFY(!Marked(doc));
        Redo(doc, Way::Keys);
        QCOMPARE(Written(doc), after);
        QVERIFY(Marked(doc));
        // Saved, then another cut from the same blocks (as the history rebuilt them): marked
        // again, one more step.
        top = doc->Root()->Block;
        // Here the loop is child 0 and the branch child 1, since the statement before them has
        // been cut; Loop would find the branch instead. Cutting the branch and the body's last
        // statement then leaves the loop alone in the top block.
        body = static_cast<OT_STGRWHILE*>(Child(top, 0))->Body;
        doc->SetModified(false);
        QVERIFY(!Marked(doc));
        ClickAt(doc, Child(top, 1), {20, 8});
        ClickAt(doc, Child(body, 0), {20, 8}, Qt::ControlModifier);
        AwayFromTexts(doc);
        QTest::keyClick(doc->View(), Qt::Key_X, Qt::ControlModifier);
        FlushPostQueue();
        QCOMPARE(top->Children().size(), 1);
        QVERIFY(Marked(doc));
        QCOMPARE(doc->History().Stack()->count(), 2);
    }

    void cutElementsTakeTheFontOfTheDiagramTheyArePastedInto() {
        // Statements cut from diagrams of two fonts make one list, which takes the font of the
        // first: each is measured in the font it stands in, and pasted into the diagram of the
        // bigger font both show as the one that never left it.
        const QString file = SmallFile();
        const QString copy = file + QStringLiteral(".gross.stg");
        QVERIFY(QFile::copy(file, copy));
        TMDIChild* small = Open(file);
        TMDIChild* big = Open(copy);
        QFont font = small->WindowFont();
        // A QFont has its size either in pixels or in points, and pixelSize() is -1 when it was
        // set in points. Doubling whichever one is in use keeps the test independent of the
        // platform's default font.
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() * 2);
        else
            font.setPointSizeF(font.pointSizeF() * 2);
        big->SetWindowFont(font, big->WindowFontColor());
        FlushPostQueue();
        big->Root()->LayoutRoot();
        OT_STGRGRP* bigTop = big->Root()->Block;
        OT_STGRELEM* fromBig = Child(bigTop, 0);
        OT_STGRELEM* fromSmall = Child(small->Root()->Block, 0);
        // The height is noted while the statement still stands in its own diagram. In the
        // clipboard it takes on the smaller font, so this number could not be had from it
        // afterwards.
        const int bigHeight = fromBig->Height();
        QVERIFY(bigHeight > fromSmall->Height());

        Main().Area()->setActiveSubWindow(small->Frame());
        ClickAt(small, fromSmall, {20, 8});
        AwayFromTexts(small);
        QTest::keyClick(small->View(), Qt::Key_X, Qt::ControlModifier);
        Main().Area()->setActiveSubWindow(big->Frame());
        ClickAt(big, fromBig, {20, 8});
        AwayFromTexts(big);
        // Shift+Ctrl+X appends to the list begun in the other document. A plain Ctrl+X would
        // replace it and lose the small statement.
        QTest::keyClick(big->View(), Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier);
        FlushPostQueue();
        QCOMPARE(Clipboard().PasteList(), (QList<OT_STGRELEM*>{fromSmall, fromBig}));
        QCOMPARE(fromBig->TextWindow->Font(), fromSmall->TextWindow->Font());
        QVERIFY(fromBig->TextWindow->Font() != font);

        QTest::keyClick(big->View(), Qt::Key_V, Qt::ControlModifier);
        ClickAt(big, Child(bigTop, 0), {Child(bigTop, 0)->Width() / 2, 2});
        QCOMPARE(Child(bigTop, 0), fromSmall);
        QCOMPARE(Child(bigTop, 1), fromBig);
        big->Root()->LayoutRoot();
        for (OT_STGRELEM* e : {fromSmall, fromBig}) {
            QCOMPARE(e->Root, big->Root());
            QCOMPARE(e->TextWindow->Font(), font);
            QCOMPARE(e->Height(), bigHeight);
        }
    }

    void cutThenUndoKeepsWhatWasCutForPasting() {
        TMDIChild* doc = Open(SmallFile());
        OT_STGRGRP* top = doc->Root()->Block;
        ClickAt(doc, Child(top, 0), {20, 8});
        AwayFromTexts(doc);
        QTest::keyClick(doc->View(), Qt::Key_X, Qt::ControlModifier);
        FlushPostQueue();
        QCOMPARE(top->Children().size(), 2);
        QCOMPARE(Clipboard().PasteList().size(), 1);
        Undo(doc, Way::Keys);
        QCOMPARE(top->Children().size(), 3);
        QCOMPARE(Child(top, 0)->TextWindow->GetText(), QByteArrayLiteral("n := 10"));
        // The clipboard is as the cut left it: the statement can still be pasted.
        QCOMPARE(Clipboard().PasteList().size(), 1);
        QVERIFY(doc->Commands().InsertElem()->isEnabled());
        QTest::keyClick(doc->View(), Qt::Key_V, Qt::ControlModifier);
        // The branch can be looked up at index 2 again because the undo has brought the first
        // statement back. The diagram then holds that statement while the clipboard still holds
        // the one that was cut, so the text may appear in both places after the paste.
        OT_STGRGRP* no = Branch(doc)->RightBranch;
        ClickAt(doc, no, {no->Width() / 2, no->Height() / 2});
        QCOMPARE(no->Children().size(), 1);
        QCOMPARE(Child(no, 0)->TextWindow->GetText(), QByteArrayLiteral("n := 10"));
        QCOMPARE(Child(top, 0)->TextWindow->GetText(), QByteArrayLiteral("n := 10"));
        // The paste is the step to undo now; the cut can be redone no more.
        QCOMPARE(ItemCaption(doc->Commands().UndoItem()), QStringLiteral("&Rückgängig: Einfügen"));
        QVERIFY(!doc->Commands().RedoItem()->isEnabled());
    }

    void twoDocumentsKeepTheirOwnHistories() {
        const QString file = SmallFile();
        TMDIChild* one = Open(file);
        Do(one, Edit::Delete);
        const QByteArray oneAfter = Written(one);
        // The same diagram in a second file: one file opens in one window only.
        const QString copy = file + QStringLiteral(".zwei.stg");
        // The deletion in the first window has not been saved, so the copied file still holds the
        // whole diagram, and Do finds its three elements in the second window.
        QVERIFY(QFile::copy(file, copy));
        TMDIChild* two = Open(copy);
        const QByteArray twoBefore = Written(two);
        QVERIFY(!two->Commands().UndoItem()->isEnabled());
        Do(two, Edit::MinimalSize);
        Undo(two, Way::Keys);
        QCOMPARE(Written(two), twoBefore);
        QCOMPARE(Written(one), oneAfter);
        QVERIFY(Marked(one));
        QVERIFY(one->Commands().UndoItem()->isEnabled());
        // Opening the second document made it the active one. The first is activated again before
        // its keys are sent, so that the undo goes to the right history.
        Main().Area()->setActiveSubWindow(one->Frame());
        Undo(one, Way::Keys);
        QVERIFY(!Marked(one));
        QVERIFY(two->Commands().RedoItem()->isEnabled());
    }

    void aMoveIntoAnotherDocumentIsOneStepOfBoth_data() {
        QTest::addColumn<bool>("undoInTheSource");
        QTest::newRow("undone in the target") << false;
        QTest::newRow("undone in the source") << true;
    }
    void aMoveIntoAnotherDocumentIsOneStepOfBoth() {
        QFETCH(bool, undoInTheSource);
        const QString file = SmallFile();
        // Two files of the same content: a file already shown is not opened twice.
        const QString copy = fixture_->Path("klein2.stg");
        QVERIFY(QFile::copy(file, copy));
        Main().resize(1100, 700);
        TMDIChild* from = Open(file);
        TMDIChild* to = Open(copy);
        // Side by side, the source active.
        from->Frame()->setGeometry(0, 0, 500, 440);
        to->Frame()->setGeometry(520, 0, 500, 440);
        Main().Area()->setActiveSubWindow(from->Frame());
        FlushPostQueue();
        QCoreApplication::processEvents();
        const QByteArray fromBefore = Written(from);
        const QByteArray toBefore = Written(to);

        // The first statement is dragged with the mouse onto the empty side of the other
        // document's branch.
        OT_STGRELEM* moved = Child(from->Root()->Block, 0);
        ClickAt(from, moved, {20, 8});
        QWidget* source = from->View()->viewport();
        QWidget* target = to->View()->viewport();
        const QPoint start = At(from, moved, {20, 8});
        OT_STGRGRP* no = Branch(to)->RightBranch;
        // The end point is held in global coordinates because the drag crosses from one viewport
        // to another, and each of them has its own origin.
        const QPoint end = target->mapToGlobal(At(to, no, {no->Width() / 2, no->Height() / 2}));
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        // The first move goes 2 pixels beyond the platform's drag distance, so that the press
        // turns into a drag and is not taken for a click.
        QTest::mouseMove(source, start + QPoint(QApplication::startDragDistance() + 2, 0));
        for (int i = 1; i <= 4; ++i) {
            const QPoint g =
                source->mapToGlobal(start) + (end - source->mapToGlobal(start)) * i / 4;
            // The first three quarters of the way are reported to the source viewport and the last
            // step to the target, so that the target sees the pointer before the button is
            // released over it.
            QWidget* over = i < 4 ? source : target;
            QTest::mouseMove(over, over->mapFromGlobal(g));
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(end));
        FlushPostQueue();
        QCOMPARE(Child(Branch(to)->RightBranch, 0)->TextWindow->GetText(),
                 QByteArrayLiteral("n := 10"));
        QCOMPARE(from->Root()->Block->Children().size(), 2);
        const QByteArray fromAfter = Written(from);
        const QByteArray toAfter = Written(to);

        // The window that took the drop is the active one; both name the one step alike.
        QCOMPARE(Main().Area()->activeSubWindow(), to->Frame());
        for (TMDIChild* doc : {from, to}) {
            QCOMPARE(doc->History().Stack()->count(), 1);
            QCOMPARE(ItemCaption(doc->Commands().UndoItem()),
                     QStringLiteral("&Rückgängig: Verschieben"));
        }

        // Undone in either window, both halves go back: the element is neither lost nor
        // doubled.
        TMDIChild* undoing = undoInTheSource ? from : to;
        Main().Area()->setActiveSubWindow(undoing->Frame());
        Undo(undoing, Way::Keys);
        QCOMPARE(Written(from), fromBefore);
        QCOMPARE(Written(to), toBefore);
        QVERIFY(!Marked(from));
        QVERIFY(!Marked(to));
        QVERIFY(from->Commands().RedoItem()->isEnabled());
        QVERIFY(to->Commands().RedoItem()->isEnabled());

        // Redone in the other window, both halves come again.
        TMDIChild* redoing = undoInTheSource ? to : from;
        Main().Area()->setActiveSubWindow(redoing->Frame());
        Redo(redoing, Way::Menu);
        QCOMPARE(Written(from), fromAfter);
        QCOMPARE(Written(to), toAfter);
        Undo(redoing, Way::Buttons);
        QCOMPARE(Written(from), fromBefore);
        QCOMPARE(Written(to), toBefore);
    }

    void aSaveIsTheNewCleanState() {
        TMDIChild* doc = Open(SmallFile());
        Do(doc, Edit::Delete);
        const QByteArray deleted = Written(doc);
        // The save makes the state after one step the clean one. Undo therefore leads away from it
        // and sets the marker, although the diagram is then as it was first opened, and redo leads
        // back and clears it.
        QVERIFY(doc->SaveToFile(doc->FileName()));
        QVERIFY(!Marked(doc));
        Undo(doc, Way::Menu);
        QVERIFY(Marked(doc));
        // Closing now asks (and the answer "no" lets it close).
        QVERIFY(doc->CanClose());
        QCOMPARE(Questions(), 1);
        Redo(doc, Way::Menu);
        QVERIFY(!Marked(doc));
        QCOMPARE(Written(doc), deleted);
        QFile saved(doc->FileName());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), deleted);
    }

    void theEditMenuStartsWithUndoAndRedo() {
        TMDIChild* doc = Open(SmallFile());
        // The positions in the menu are fixed: undo, redo, a separator, then cut. Before the first
        // edit the captions carry no step name, so they end without the colon that the other tests
        // expect.
        const QList<QAction*> items = doc->Commands().Bearbeiten1()->actions();
        QCOMPARE(items.at(0), doc->Commands().UndoItem());
        QCOMPARE(items.at(1), doc->Commands().RedoItem());
        QVERIFY(items.at(2)->isSeparator());
        QCOMPARE(ItemCaption(items.at(3)), QStringLiteral("&Ausschneiden"));
        QCOMPARE(ItemCaption(doc->Commands().UndoItem()), QStringLiteral("&Rückgängig"));
        QCOMPARE(ItemCaption(doc->Commands().RedoItem()), QStringLiteral("&Wiederherstellen"));
        QCOMPARE(ItemShortcutText(doc->Commands().RedoItem()), QStringLiteral("Strg+Y"));
        // The order of the list matters, as the first shortcut is the one shown in the menu,
        // "Strg+Y". The second one works without being displayed.
        QCOMPARE(doc->Commands().RedoItem()->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)}));
        QCOMPARE(doc->Commands().UndoItem()->statusTip(),
                 QStringLiteral("Letzte Änderung am Struktogramm zurücknehmen"));
        QCOMPARE(doc->Commands().RedoItem()->statusTip(),
                 QStringLiteral("Zurückgenommene Änderung wiederherstellen"));
        // The buttons stand behind the font button and name the step in their tips.
        QCOMPARE(doc->Commands().UndoBtn()->x(), 333);
        QCOMPARE(doc->Commands().RedoBtn()->x(), 357);
        Do(doc, Edit::Delete);
        // The tip has the same wording as the menu caption but without the ampersand, which is a
        // shortcut mark only in the menu.
        QCOMPARE(doc->Commands().UndoBtn()->toolTip(), QStringLiteral("Rückgängig: Löschen"));
        QCOMPARE(doc->Commands().UndoBtn()->statusTip(),
                 QStringLiteral("Letzte Änderung am Struktogramm zurücknehmen"));
    }
};

// The macro supplies main with a QApplication, which the widgets need. As the class with Q_OBJECT
// is defined in a source file, the output of moc has to be included after it.
QTEST_MAIN(TestDocumentWindowHistory)
#include "tst_documentwindowhistory.moc"
