/*
 * Runs a whole main window as a user would, through menu items, shortcuts, clicks and scripted
 * dialog answers, and compares what then shows with German captions, titles and window positions.
 * Before each test, and before each data row of one, a new fixture is built; Main() reaches its
 * window and Ask() the prompter that answers and records dialogs. Functions ending in _data supply
 * the rows that QFETCH reads by column name. Some effects come at once and others by posted
 * events, so tests flush the post queue, send deferred deletes or poll with the QTRY macros before
 * they look.
 */
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/programstart.h"
#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "documents/loadingprogress.h"
#include "documents/widgets/menuaction.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "shell/recentfiles.h"
#include "support/mainwindowfixture.h"

using namespace kp;

namespace {

// Compares the whole caption, access key mark included, so "&Kopieren" is found and "Kopieren" is
// not. The first match wins, submenus are not entered, and a caption that is not there gives
// nullptr, which callers check before they use the item.
QAction* FindItem(QMenu* menu, const QString& caption) {
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items)
        if (ItemCaption(a) == caption) return a;
    return nullptr;
}

/// The items of a menu by their captions, a separator as "-".
QStringList ItemCaptions(QMenu* menu) {
    // Separators keep their place in the list, so an expected list also fixes how the items are
    // grouped and not just their order.
    QStringList out;
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items) out << (a->isSeparator() ? QStringLiteral("-") : ItemCaption(a));
    return out;
}

// The titles keep their "&", so a changed access key fails the comparison just as a changed word
// or order does.
QStringList Captions(const QList<QMenu*>& menus) {
    QStringList out;
    for (QMenu* m : menus) out << m->title();
    return out;
}

}  // namespace

// QtTest runs the private slots as tests, apart from initTestCase(), init(), cleanup() and the
// _data functions, which it calls around them. The fixture pointer is the one member and carries
// the window from init() through the test to cleanup().
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    // Usable from init() until the fixture is reset. References taken from it end with the
    // fixture, so they must not be kept from one test to the next.
    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }
    // Counts the "open" questions since the fixture was built and not since the last look, so a
    // test that opens the dialog twice expects 1 and then 2.
    int OpenDialogs() const { return int(f_->ask.Asked(QStringLiteral("open")).size()); }

private Q_SLOTS:
    // Runs once ahead of all tests, whereas init() runs again for each of them. The first test
    // already creates an element by its class name.
    void initTestCase() { RegisterStandardElements(); }

    void init() {
        // Built without the clipboard option; the one test that needs a TSTGRCLIPBOARD puts its
        // own on the stack.
        f_ = std::make_unique<test::MainWindowFixture>(
            test::MainWindowFixture::Options{.clipboard = false});
    }

    // Runs after a failed test too, so a window left half way through does not reach the next one.
    // A test may have reset the fixture itself; resetting an empty pointer does nothing.
    void cleanup() { f_.reset(); }

    void openingALongFileShowsItsProgress_data() {
        QTest::addColumn<int>("showAfterMs");
        QTest::addColumn<bool>("cancel");
        // A delay of 60000 ms is far longer than the reading takes, so the dialog stays away; the
        // two rows with 0 ask for it at once.
        QTest::newRow("quickly read: no progress") << 60000 << false;
        QTest::newRow("progress shown, read to the end") << 0 << false;
        QTest::newRow("progress shown and cancelled") << 0 << true;
    }

    void openingALongFileShowsItsProgress() {
        QFETCH(int, showAfterMs);
        QFETCH(bool, cancel);
        // A file of many pieces as the reader takes them.
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("lang.stg"));
        constexpr int kStatements = 3000;
        {
            // Builds the file with the program's own writer. The inner block limits `doc` and
            // `block` to this step, as both are gone once the frame is deleted.
            TMDIChild* doc = Main().OpenDocument(QString());
            OT_STGRGRP* block = doc->Root()->Block;
            for (int i = 0; i < kStatements; ++i)
                block->AppendChild(CreateElementByName("OT_STGRSEQ", block, 0, 0, 100, 20));
            QVERIFY(doc->SaveToFile(name));
            // Deleting the frame sends no close event, so the changed document raises no question
            // about saving. The flush then works off what was posted meanwhile, before the counts
            // below are taken.
            delete doc->Frame();
            FlushPostQueue();
        }
        // The starting values are taken after the file was built and saved, so the checks at the
        // end measure the opening alone.
        const QStringList recent = Main().History()->Entries();
        const qsizetype questions = Ask().asked.size();
        // The delay is a static value shared by the whole process, so the old one is kept here and
        // put back right after the opening. That has to come before the checks, since a failing
        // QCOMPARE returns at once and would leave the changed delay to later tests.
        const int savedDelay = LoadingProgress::ShowAfterMs;
        LoadingProgress::ShowAfterMs = showAfterMs;

        // The user: looks at the dialog as soon as it shows, and cancels it if so minded.
        QString label, button;
        bool modal = false, painted = false;
        // OpenDocument() does not return until the file is read or given up, so this "user" can
        // act just when events are handled during the reading. With an interval of 0 the timer is
        // due each time that happens.
        QTimer user;
        user.setInterval(0);
        connect(&user, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // The cast gives nullptr when no modal widget is active or it is of another type. A
            // label that is already filled marks the dialog as handled, so the look and the click
            // happen once however often the timer fires.
            if (!dialog || !dialog->isVisible() || !label.isEmpty()) return;
            label = dialog->labelText();
            modal = dialog->windowModality() == Qt::ApplicationModal;
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            if (!buttons.isEmpty()) button = buttons.first()->text();
            // Painting goes on while the file is read.
            painted = !dialog->grab().isNull();
            // The click comes last because it can end the dialog; label, modality, button text and
            // picture have been taken by then.
            if (cancel && !buttons.isEmpty()) QTest::mouseClick(buttons.first(), Qt::LeftButton);
        });
        user.start();
        TMDIChild* opened = Main().OpenDocument(name);
        user.stop();
        LoadingProgress::ShowAfterMs = savedDelay;
        FlushPostQueue();
        // Objects handed to deleteLater() wait for an event that is not delivered while the test
        // function runs outside an event loop. Sending it here removes them, so the findChildren()
        // checks below see just what is really left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The label doubles as the sign that the dialog was seen: with 60000 it must be empty,
        // with 0 it must be filled.
        QCOMPARE(label.isEmpty(), showAfterMs > 0);
        if (showAfterMs == 0) {
            QCOMPARE(label, QStringLiteral("Struktogramm wird geladen ..."));
            QCOMPARE(button, QStringLiteral("Abbrechen"));
            QVERIFY(modal);
            QVERIFY(painted);
        }
        QCOMPARE(Ask().asked.size(), questions);  // no message, no question
        // The dialog is gone either way.
        QVERIFY(Main().findChildren<QProgressDialog*>().isEmpty());
        // A cancelled opening gives nullptr and must leave nothing behind: no document, no child
        // object, no empty frame in the area and no new entry among the recent files.
        if (cancel) {
            QVERIFY(!opened);
            QVERIFY(Main().Documents().isEmpty());
            QVERIFY(Main().findChildren<TMDIChild*>().isEmpty());
            QVERIFY(Main().findChildren<QMdiSubWindow*>().isEmpty());
            QCOMPARE(Main().History()->Entries(), recent);
        } else {
            QVERIFY(opened);
            QCOMPARE(Main().Documents(), QList<TMDIChild*>{opened});
            // All 3000 statements must arrive, so showing the dialog between the pieces loses none
            // and doubles none. Reading them in must not count as a change either.
            QCOMPARE(opened->Root()->Block->Children().size(), kStatements);
            QVERIFY(!opened->Modified());
        }
    }

    void menuBarWithAndWithoutDocuments() {
        const QStringList without = {QStringLiteral("&Datei"), QStringLiteral("&Ansicht"),
                                     QStringLiteral("&Optionen"), QStringLiteral("&Fenster"),
                                     QStringLiteral("&Hilfe")};
        QCOMPARE(Captions(Main().MenuBarMenus()), without);
        // Commands that arrange windows are off while there is nothing to arrange; they are
        // checked again after a document opens and after it closes.
        QVERIFY(!Main().WindowCascadeItem()->isEnabled());

        TMDIChild* doc = Main().OpenDocument(QString());
        FlushPostQueue();
        // An open document adds "&Bearbeiten" and "VoDo-&Element" behind "&Datei", which makes
        // seven menus out of five and moves "&Optionen" from index 2 to index 4.
        QCOMPARE(Captions(Main().MenuBarMenus()),
                 QStringList({QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                              QStringLiteral("VoDo-&Element"), QStringLiteral("&Ansicht"),
                              QStringLiteral("&Optionen"), QStringLiteral("&Fenster"),
                              QStringLiteral("&Hilfe")}));
        // The document's own groups stand in the bar, not the main window's.
        QCOMPARE(Main().MenuBarMenus().first(), doc->Commands().Datei1());
        QCOMPARE(Main().MenuBarMenus().at(4), doc->Commands().Optionen1());
        QVERIFY(Main().WindowCascadeItem()->isEnabled());
        QVERIFY(Main().WindowMinimizeItem()->isEnabled());

        QVERIFY(doc->Frame()->close());
        // The close is accepted at once, but the document may leave the list later, so the check
        // polls while events run. The bar is polled in the same way below, after the flush.
        QTRY_VERIFY(Main().Documents().isEmpty());
        FlushPostQueue();
        QTRY_COMPARE(Captions(Main().MenuBarMenus()), without);
        QVERIFY(!Main().WindowTileItem()->isEnabled());
        // Unlike tiling, the command for the next window stays enabled with no document open.
        QVERIFY(Main().NextWindow()->isEnabled());
    }

    void firstNewDocumentIsNumberedAndShowsItsChange() {
        Main().FileNewItem()->trigger();
        QCOMPARE(Main().Documents().size(), 1);
        TMDIChild* doc = Main().Documents().first();
        QCOMPARE(doc->Frame()->windowTitle(), QStringLiteral("\"Struktogramm\"-1"));
        // Sends the notice a change would send, without editing anything. The title gains "* " in
        // front and keeps its number.
        Perform(doc, SGM_NOTIFYDOC, NotifyDoc::Modified);
        QCOMPARE(doc->Frame()->windowTitle(), QStringLiteral("* \"Struktogramm\"-1"));
        Main().FileNewItem()->trigger();
        // The count goes on from 1 to 2, and the second caption carries no mark although the first
        // document is changed.
        QCOMPARE(Main().Documents().at(1)->Caption(), QStringLiteral("\"Struktogramm\"-2"));
    }

    void selectingElementsEnablesTheEditCommands() {
        // Stands for this test alone, and stays empty throughout, which the check on the paste
        // commands below relies on.
        TSTGRCLIPBOARD clipboard;
        TMDIChild* doc = Main().OpenDocument(QString());
        FlushPostQueue();
        const QStringList commands = {QStringLiteral("Löschen"), QStringLiteral("&Ausschneiden"),
                                      QStringLiteral("&Kopieren"), QStringLiteral("Cut && Add"),
                                      QStringLiteral("Copy && Add")};
        for (const QString& c : commands) {
            // Looks for the item before asking it anything, so a missing caption fails with its
            // name instead of calling through nullptr. The later loops use the same captions
            // without looking again.
            QVERIFY2(FindItem(doc->Commands().Bearbeiten1(), c), qPrintable(c));
            QVERIFY2(!FindItem(doc->Commands().Bearbeiten1(), c)->isEnabled(), qPrintable(c));
        }
        QVERIFY(!doc->Commands().CutBtn()->isEnabled());

        // A real click on the root's title frame selects the diagram.
        QWidget* vp = doc->View()->viewport();
        // The point (8, 35) is given in the root's own coordinates. It goes to the scene and then
        // to viewport pixels, because mouseClick() takes a position within the widget it clicks.
        const QPoint onFrame = doc->View()->mapFromScene(doc->Root()->mapToScene(QPointF(8, 35)));
        QTest::mouseClick(vp, Qt::LeftButton, {}, onFrame);
        // The selection is there as soon as the click returns, so it is checked before the flush;
        // the state of the menu items and buttons is checked after it.
        QVERIFY(doc->Root()->HasSelection());
        FlushPostQueue();
        for (const QString& c : commands)
            QVERIFY2(FindItem(doc->Commands().Bearbeiten1(), c)->isEnabled(), qPrintable(c));
        QVERIFY(doc->Commands().CutBtn()->isEnabled());
        QVERIFY(doc->Commands().CopyBtn()->isEnabled());
        // Nothing in the copy/paste list: nothing to paste.
        QVERIFY(!doc->Commands().InsertElem()->isEnabled());
        QVERIFY(!doc->Commands().PasteBtn()->isEnabled());

        // Goes back to no selection by the keyboard, which shows that the commands are switched
        // off again and not just on.
        QTest::keyClick(doc->View(), Qt::Key_Escape);
        FlushPostQueue();
        for (const QString& c : commands)
            QVERIFY2(!FindItem(doc->Commands().Bearbeiten1(), c)->isEnabled(), qPrintable(c));
    }

    void germanShortcutNames_data() {
        // `menu` and `caption` find the item, `shown` is the German text beside it, and `keys` is
        // the sequence Qt really answers to. The last two are separate, so a translated name
        // cannot hide a wrong key.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("close") << QStringLiteral("&Datei") << QStringLiteral("S&chließen")
                               << QStringLiteral("Strg+F4") << QKeySequence(Qt::CTRL | Qt::Key_F4);
        QTest::newRow("save") << QStringLiteral("&Datei") << QStringLiteral("&Speichern")
                              << QStringLiteral("F2") << QKeySequence(Qt::Key_F2);
        QTest::newRow("export to clipboard")
            << QStringLiteral("&Datei") << QStringLiteral("Export to &Clipboard")
            << QStringLiteral("Alt+C") << QKeySequence(Qt::ALT | Qt::Key_C);
        QTest::newRow("delete") << QStringLiteral("&Bearbeiten") << QStringLiteral("Löschen")
                                << QStringLiteral("Entf") << QKeySequence(Qt::Key_Delete);
        // The "&&" is an escaped ampersand that shows as one "&". FindItem() compares the
        // unprocessed caption, so the row must spell both.
        QTest::newRow("cut and add")
            << QStringLiteral("&Bearbeiten") << QStringLiteral("Cut && Add")
            << QStringLiteral("Umsch+Strg+X") << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_X);
        QTest::newRow("copy and add")
            << QStringLiteral("&Bearbeiten") << QStringLiteral("Copy && Add")
            << QStringLiteral("Umsch+Strg+C") << QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C);
        QTest::newRow("minimal size")
            << QStringLiteral("&Bearbeiten") << QStringLiteral("&Minimale Grösse")
            << QStringLiteral("Alt+F5") << QKeySequence(Qt::ALT | Qt::Key_F5);
        QTest::newRow("previous window")
            << QStringLiteral("&Fenster") << QStringLiteral("Vorhergehendes")
            << QStringLiteral("Umsch+F6") << QKeySequence(Qt::SHIFT | Qt::Key_F6);
        QTest::newRow("next window") << QStringLiteral("&Fenster") << QStringLiteral("Nächstes")
                                     << QStringLiteral("F6") << QKeySequence(Qt::Key_F6);
        // The first plus in "Strg++" joins the parts and the second is the key itself; "Strg+-"
        // below is built the same way.
        QTest::newRow("zoom in") << QStringLiteral("&Ansicht") << QStringLiteral("Ver&größern")
                                 << QStringLiteral("Strg++")
                                 << QKeySequence(Qt::CTRL | Qt::Key_Plus);
        QTest::newRow("zoom out") << QStringLiteral("&Ansicht") << QStringLiteral("Ver&kleinern")
                                  << QStringLiteral("Strg+-")
                                  << QKeySequence(Qt::CTRL | Qt::Key_Minus);
        QTest::newRow("original size")
            << QStringLiteral("&Ansicht") << QStringLiteral("&Originalgröße")
            << QStringLiteral("Strg+0") << QKeySequence(Qt::CTRL | Qt::Key_0);
    }
    void germanShortcutNames() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(QKeySequence, keys);
        // "&Bearbeiten" stands in the bar only with a document, so one is opened for every row,
        // even for those whose menu would be there without it.
        Main().OpenDocument(QString());
        // Stays nullptr when no title matches, so a misspelt or missing menu fails at the check
        // after the loop and not inside FindItem().
        QMenu* m = nullptr;
        const QList<QMenu*> menus = Main().MenuBarMenus();
        for (QMenu* candidate : menus)
            if (candidate->title() == menu) m = candidate;
        QVERIFY(m);
        QAction* item = FindItem(m, caption);
        QVERIFY(item);
        QCOMPARE(ItemShortcutText(item), shown);
        QCOMPARE(item->shortcut(), keys);
    }

    void fileMenuOfTheBar_data() {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<QStringList>("items");
        // The same "-" that ItemCaptions() writes for a separator, so the lists below can be
        // compared directly.
        const QString sep = QStringLiteral("-");
        QTest::newRow("no document") << false
                                     << QStringList{QStringLiteral("&Neu"),
                                                    QStringLiteral("&Öffnen..."),
                                                    QStringLiteral("&Import aus Programmcode..."),
                                                    sep,
                                                    QStringLiteral("Drucker&installation..."),
                                                    sep,
                                                    QStringLiteral("&Beenden")};
        // The items that work on a diagram, such as saving, exporting and printing, come in
        // between; new, open, import, printer setup and quit stand in both lists.
        QTest::newRow("a document") << true
                                    << QStringList{QStringLiteral("&Neu"),
                                                   QStringLiteral("&Öffnen..."),
                                                   QStringLiteral("&Import aus Programmcode..."),
                                                   QStringLiteral("S&chließen"),
                                                   QStringLiteral("&Speichern"),
                                                   QStringLiteral("Speichern &unter..."),
                                                   sep,
                                                   QStringLiteral("Export to &Metafile..."),
                                                   QStringLiteral("Export to PD&F..."),
                                                   QStringLiteral("Export to S&VG..."),
                                                   QStringLiteral("Export to PN&G..."),
                                                   QStringLiteral("Export als &NSD..."),
                                                   QStringLiteral("Export als &Programmcode..."),
                                                   QStringLiteral("Export to &Clipboard"),
                                                   sep,
                                                   QStringLiteral("&Drucken..."),
                                                   QStringLiteral("Seiten&ansicht..."),
                                                   QStringLiteral("Drucker&installation..."),
                                                   sep,
                                                   QStringLiteral("&Beenden")};
    }
    void fileMenuOfTheBar() {
        // The same checks run on whichever menu comes first in the bar: the active document's own,
        // or the main window's when none is open. Just the leading items are compared, with mid(0,
        // items.size()), so entries that follow them do not disturb the result.
        QFETCH(bool, withDocument);
        QFETCH(QStringList, items);
        if (withDocument) Main().OpenDocument(QString());
        QMenu* file = Main().MenuBarMenus().first();
        QCOMPARE(file,
                 withDocument ? Main().ActiveDocument()->Commands().Datei1() : Main().Datei1());
        // The recent files follow behind the items.
        QCOMPARE(ItemCaptions(file).mid(0, items.size()), items);
        // The items both menus show are the main window's own, whichever menu shows them.
        for (QAction* shared : {Main().FileNewItem(), Main().FileOpenItem(),
                                Main().PrintSetupItem(), Main().Beenden()})
            QVERIFY2(file->actions().contains(shared), qPrintable(ItemCaption(shared)));
    }

    void exportItemsHaveKeysOfTheirOwn_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("program code") << QStringLiteral("Export als &Programmcode...");
        QTest::newRow("PDF") << QStringLiteral("Export to PD&F...");
    }
    void exportItemsHaveKeysOfTheirOwn() {
        QFETCH(QString, caption);
        Main().OpenDocument(QString());
        const QStringList items = ItemCaptions(Main().ActiveDocument()->Commands().Datei1());
        QVERIFY(items.contains(caption));
        // Takes the letter behind the first "&" in lower case: "Export to PD&F..." gives "f" and
        // "Export als &Programmcode..." gives "p". A caption without a mark, or with one at its
        // very end, gives the null character, which matches neither of the two.
        auto key = [](const QString& c) {
            const qsizetype at = c.indexOf(QLatin1Char('&'));
            return at < 0 || at + 1 >= c.size() ? QChar() : c.at(at + 1).toLower();
        };
        // The item itself is among those counted, so 1 means that no other item of the menu shares
        // its key.
        qsizetype same = 0;
        for (const QString& item : items) same += key(item) == key(caption) ? 1 : 0;
        QCOMPARE(same, qsizetype(1));
    }

    void documentsFileItemsRunOnce() {
        // Each command runs once, however many documents show the item.
        TMDIChild* first = Main().OpenDocument(QString());
        Main().OpenDocument(QString());
        // Two documents are open and the item of the first is triggered: 3 means one new document,
        // while 4 would mean that both documents had answered.
        first->Commands().FileNewItem()->trigger();
        QCOMPARE(Main().Documents().size(), 3);
        // The same for a command that asks: one dialog, although two documents show the item.
        first->Commands().FileOpenItem()->trigger();
        QCOMPARE(OpenDialogs(), 1);
    }

    void documentsAskThePrompterTheMainWindowHasNow() {
        // Documents open before the prompter was replaced ask the new one, as later ones do.
        TMDIChild* before = Main().OpenDocument(QString());
        // Lives in this function, so the main window that uses it has to be taken down before the
        // function ends. The reset at the end does that ahead of cleanup().
        test::ScriptedPrompter other;
        Main().SetPrompter(other.Handle());
        TMDIChild* after = Main().OpenDocument(QString());
        before->Commands().FileSaveAsItem()->trigger();
        after->Commands().FileSaveAsItem()->trigger();
        Main().FileOpenItem()->trigger();
        // One "save" comes from the document opened before the exchange and one from the later
        // one, and the "open" from the main window. The fixture's first prompter must not have
        // been asked at all.
        QCOMPARE(other.Asked(QStringLiteral("save")).size(), 2);
        QCOMPARE(other.Asked(QStringLiteral("open")).size(), 1);
        QVERIFY(Ask().asked.isEmpty());
        // The main window goes before `other`.
        f_.reset();
    }

    void shortcutsWorkFromTheMergedMenu() {
        // The same key is pressed without a document and then with one, when "&Datei" is a
        // different menu. The total goes 1, 2, so each press opens one dialog and the two menus do
        // not both answer.
        QTest::keyClick(&Main(), Qt::Key_F3);
        QCOMPARE(OpenDialogs(), 1);
        TMDIChild* doc = Main().OpenDocument(QString());
        QTest::keyClick(&Main(), Qt::Key_F3);  // now from the document's "&Datei"
        QCOMPARE(OpenDialogs(), 2);

        // Sent to the view and not to the main window, as the focus lies there while someone is
        // drawing.
        QTest::keyClick(doc->View(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(Main().Documents().isEmpty());
    }

    void desktopShortcutsWorkBesideTheOwnOnes() {
        // Where no key of the program's own uses them; the menu shows them only for items
        // without a key of their own.
        QCOMPARE(ItemShortcutText(Main().FileNewItem()), QStringLiteral("Strg+N"));
        // F3 is shown although Ctrl+O works as well, as the key press further down shows; an item
        // with a key of its own goes on showing that one.
        QCOMPARE(ItemShortcutText(Main().FileOpenItem()), QStringLiteral("F3"));
        QCOMPARE(ItemShortcutText(Main().Beenden()), QStringLiteral("Alt+F4"));
        QTest::keyClick(&Main(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Main().Documents().size(), 1);
        TMDIChild* doc = Main().Documents().first();
        QCOMPARE(ItemShortcutText(doc->Commands().PrintItem()), QStringLiteral("Strg+P"));
        QCOMPARE(ItemShortcutText(doc->Commands().FileSaveItem()), QStringLiteral("F2"));
        QTest::keyClick(doc->View(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(OpenDialogs(), 1);
        // The document is new and has no file yet, so saving leads to the question for a name, and
        // that question proves that the key arrived.
        QTest::keyClick(doc->View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ask().Asked(QStringLiteral("save")).size(), 1);
        // Counts how often the item is triggered, so the test needs to know nothing about what
        // printing does afterwards.
        QSignalSpy print(doc->Commands().PrintItem(), &QAction::triggered);
        QTest::keyClick(doc->View(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(print.size(), 1);
        // Comes last because it closes the main window. Its visibility is polled, as the window
        // need not be gone when the key press returns.
        QTest::keyClick(doc->View(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!Main().isVisible());
    }

    void optionItemsHaveAccessKeys() {
        QCOMPARE(ItemCaptions(Main().Optionen1()),
                 (QStringList{QStringLiteral("&Schrift ..."), QStringLiteral("Basis&farben ..."),
                              QStringLiteral("-"), QStringLiteral("&History-Einträge löschen"),
                              QStringLiteral("&Benutzer ...")}));
        TMDIChild* doc = Main().OpenDocument(QString());
        QCOMPARE(ItemCaption(doc->Commands().Basisfarbe()), QStringLiteral("Basis&farbe ..."));
        // Within these menus no access key stands twice.
        for (QMenu* menu : {Main().Optionen1(), doc->Commands().Optionen1()}) {
            // A new set for each menu: the same letter may stand in two menus, but not twice in
            // one.
            QSet<QChar> keys;
            for (QAction* a : menu->actions()) {
                // Escaped ampersands go first, or they would be taken for an access key: "Cut &&
                // Add" becomes a caption without a mark and is skipped, while "Basis&farbe ..."
                // still yields "f".
                const QString caption = ItemCaption(a).replace(QStringLiteral("&&"), QString());
                const qsizetype at = caption.indexOf(QLatin1Char('&'));
                // Separators and items without a mark have no key to compare. The second condition
                // keeps at(at + 1) within the string when the mark is the last character.
                if (at < 0 || at + 1 >= caption.size()) continue;
                const QChar key = caption.at(at + 1).toLower();
                QVERIFY2(!keys.contains(key), qPrintable(menu->title() + QLatin1Char(' ') + key));
                keys.insert(key);
            }
        }
    }

    void openDialogAnswerOpensTheDocument() {
        // Both answers have to be in place before the click, since the dialog and the message are
        // over when it returns: the name is for the file dialog, the button for the message that
        // follows.
        Ask().openName = QStringLiteral("/tmp/nowhere/x.stg");
        Ask().button = QMessageBox::Ok;
        Main().OpenBtn()->click();
        const QStringList messages = Ask().MessageTexts();
        // A file that cannot be opened is reported, and still gives a window with its name.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(Main().Documents().size(), 1);
        QCOMPARE(Main().Documents().first()->Caption(), QStringLiteral("x.stg"));
    }

    void activeDocumentsButtonBarFillsTheSpeedBar() {
        TMDIChild* first = Main().OpenDocument(QString());
        // The bar of the active document is moved by giving it another parent: it sits in the main
        // window's host while its document is active.
        QCOMPARE(first->Commands().SymbolLeiste()->parentWidget(), Main().ToolbarHost());
        QVERIFY(first->Commands().SymbolLeiste()->isVisible());
        TMDIChild* second = Main().OpenDocument(QString());
        QCOMPARE(second->Commands().SymbolLeiste()->parentWidget(), Main().ToolbarHost());
        // When the second document takes over, the first one's bar goes back to its own document,
        // so the host does not hold two bars at a time.
        QCOMPARE(first->Commands().SymbolLeiste()->parentWidget(), first);
        QCOMPARE(Main().ActiveDocument(), second);
        // Activating a window by hand must exchange both the button bar and the menus, just as
        // opening a document does.
        Main().Area()->setActiveSubWindow(first->Frame());
        QCOMPARE(first->Commands().SymbolLeiste()->parentWidget(), Main().ToolbarHost());
        QCOMPARE(Main().MenuBarMenus().first(), first->Commands().Datei1());
        QVERIFY(Main().Area()->Documents().size() == 2);
        Main().Area()->closeAllSubWindows();
        QTRY_VERIFY(Main().Documents().isEmpty());
        // The search goes through all levels, so a bar left in the host, or a single button of
        // one, would be found after its document has closed.
        QTRY_VERIFY(Main().ToolbarHost()->findChildren<QWidget*>().isEmpty());
    }

    void tileGivesWideWindowsWithoutOverlap_data() {
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("columns");
        // The expected columns equal the whole part of the square root of the count: 2 and 3
        // windows give 1, 4 and 5 give 2. Few columns are what keeps the tiles wide.
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("four") << 4 << 2;
        QTest::newRow("five") << 5 << 2;
    }
    void tileGivesWideWindowsWithoutOverlap() {
        QFETCH(int, windows);
        QFETCH(int, columns);
        for (int i = 0; i < windows; ++i) Main().OpenDocument(QString());
        // An enlarged window takes its tile too.
        Main().ActiveDocument()->ToggleEnlarged();
        Main().WindowTileItem()->trigger();
        const QList<TMDIChild*> docs = Main().Documents();
        // Frame positions count from the corner of the area's viewport, so the rectangle starts at
        // (0, 0) and can be compared with them directly.
        const QRect area(QPoint(0, 0), Main().Area()->viewport()->size());
        // Tiles of one column share their left edge, so the number of different edges is the
        // number of columns: five windows in two columns leave 2 entries.
        QSet<int> lefts;
        qint64 covered = 0;
        for (int i = 0; i < docs.size(); ++i) {
            const QRect g = docs[i]->Frame()->geometry();
            QVERIFY(area.contains(g));
            QVERIFY(!docs[i]->Enlarged());
            QVERIFY2(g.width() > g.height(), "each tile is wide rather than tall");
            lefts << g.left();
            covered += qint64(g.width()) * g.height();
            // Starting at i + 1 checks each pair once, which makes 10 pairs for five windows, and
            // keeps a tile from being compared with itself.
            for (int j = i + 1; j < docs.size(); ++j)
                QVERIFY(!g.intersects(docs[j]->Frame()->geometry()));
        }
        // Each tile lies inside the area and no two overlap, so an equal sum of surfaces means
        // that there is no gap either, not even a strip of one pixel from a rounded division.
        QCOMPARE(covered, qint64(area.width()) * area.height());
        QCOMPARE(int(lefts.size()), columns);
    }

    void newWindowsComeEnlargedWhenTheActiveOneIs() {
        TMDIChild* first = Main().OpenDocument(QString());
        // Taken before the window is enlarged; the reopened file at the end must come back to
        // exactly this rectangle.
        const QRect normal = first->Frame()->geometry();
        first->ToggleEnlarged();
        QVERIFY(first->Enlarged());
        const QRect area = first->Frame()->parentWidget()->rect();
        QCOMPARE(first->Frame()->geometry(), area);
        // The new window takes over the state of the active one, so it fills the same rectangle
        // without being toggled itself.
        TMDIChild* second = Main().OpenDocument(QString());
        QCOMPARE(Main().ActiveDocument(), second);
        QVERIFY(second->Enlarged());
        QCOMPARE(second->Frame()->geometry(), area);
        // Saved while enlarged, a window reopens at the bounds it had before.
        const QString name = f_->Path("gross.stg");
        // An empty string is the expected result here; comparing with it prints the returned text
        // if there is one.
        QCOMPARE(first->WriteVodoFile(name), QString());
        // With the change mark cleared there is nothing unsaved to ask about when the frame
        // closes. The first document has to be gone before its file is opened again.
        first->SetModified(false);
        first->Frame()->close();
        QTRY_COMPARE(Main().Documents().size(), 1);
        // The remaining window has to go back to normal size first. A new window copies the active
        // one's state, as shown above, and that would hide the bounds read from the file.
        second->ToggleEnlarged();
        QVERIFY(!second->Enlarged());
        TMDIChild* again = Main().OpenDocument(name);
        QVERIFY(again);
        QVERIFY(!again->Enlarged());
        QCOMPARE(again->Frame()->geometry(), normal);
    }

    void minimiseAllGoesFromTheLastToTheFirst() {
        for (int i = 0; i < 3; ++i) Main().OpenDocument(QString());
        QStringList order;
        // The connections end with this object. It is declared after `order` and so destroyed
        // before it, which matters because the frames live on until cleanup() and change state
        // again there or below, when `order` may be gone.
        QObject listening;
        const QList<TMDIChild*> docs = Main().Documents();
        for (TMDIChild* d : docs)
            connect(d->Frame(), &QMdiSubWindow::windowStateChanged, &listening,
                    [&order, d](Qt::WindowStates, Qt::WindowStates now) {
                        // A frame can report several state changes, so a caption is entered the
                        // first time it turns up minimised and repeats are left out. That keeps
                        // the order of the first reports.
                        if (now & Qt::WindowMinimized && !order.contains(d->Caption()))
                            order << d->Caption();
                    });
        Main().WindowMinimizeItem()->trigger();
        // The documents were opened as 1, 2, 3, and the command must reach them as 3, 2, 1.
        QCOMPARE(order, QStringList({QStringLiteral("\"Struktogramm\"-3"),
                                     QStringLiteral("\"Struktogramm\"-2"),
                                     QStringLiteral("\"Struktogramm\"-1")}));
        for (TMDIChild* d : docs) QVERIFY(d->Frame()->isMinimized());
        Main().WindowArrangeItem()->trigger();
        const int bottom = Main().Area()->viewport()->height();
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the + 1:
        // in an area 400 high, an icon on the lower edge has bottom() 399.
        for (TMDIChild* d : docs) QCOMPARE(d->Frame()->geometry().bottom() + 1, bottom);
    }

    void nextAndPreviousWalkTheStack() {
        // The stack from bottom to top starts as a b c. Next raises the bottom window: b c a, then
        // c a b. Previous sends the top one down: b c a with a in front, then a b c with c in
        // front. Next and previous therefore undo each other step by step.
        TMDIChild* a = Main().OpenDocument(QString());
        TMDIChild* b = Main().OpenDocument(QString());
        TMDIChild* c = Main().OpenDocument(QString());
        QCOMPARE(Main().ActiveDocument(), c);
        Main().NextWindow()->trigger();  // the bottom of the stack comes to the front
        QCOMPARE(Main().ActiveDocument(), a);
        Main().NextWindow()->trigger();
        QCOMPARE(Main().ActiveDocument(), b);
        Main().Vorhergehendes1()->trigger();  // b goes to the bottom, the one behind it is active

        QCOMPARE(Main().ActiveDocument(), a);
        Main().Vorhergehendes1()->trigger();
        QCOMPARE(Main().ActiveDocument(), c);
    }

    void windowListShowsTheMarkedTitles() {
        TMDIChild* a = Main().OpenDocument(QString());
        Main().OpenDocument(QString());
        Perform(a, SGM_NOTIFYDOC, NotifyDoc::Modified);
        // Brings the list up to date by hand, as the test reads the menu's actions without opening
        // it.
        Main().UpdateWindowList();
        QStringList listed;
        QString checked;
        const QList<QAction*> items = Main().Window1()->actions();
        // The window entries are picked out by two signs together, a leading "&" and being
        // checkable; the fixed commands of the menu do not have both.
        for (QAction* item : items)
            if (item->text().startsWith(QLatin1Char('&')) && item->isCheckable()) {
                listed << item->text();
                if (item->isChecked()) checked = item->text();
            }
        QCOMPARE(listed, QStringList({QStringLiteral("&1 * \"Struktogramm\"-1"),
                                      QStringLiteral("&2 \"Struktogramm\"-2")}));
        // The mark follows the active window, which is the one opened last, and not the changed
        // one.
        QCOMPARE(checked, QStringLiteral("&2 \"Struktogramm\"-2"));
        // Choosing an entry activates its window.
        for (QAction* item : items)
            if (item->text().startsWith(QStringLiteral("&1 "))) item->trigger();
        QCOMPARE(Main().ActiveDocument(), a);
    }

    void hintsGoToTheStatusLineAndTheToolTip() {
        QCOMPARE(Main().OpenBtn()->toolTip(), QStringLiteral("Öffnen"));
        QCOMPARE(Main().OpenBtn()->statusTip(), QStringLiteral("Struktogramm aus Datei laden"));
        QCOMPARE(Main().NewBtn()->statusTip(), QStringLiteral("Neues Struktogramm"));
        // The status line is filled by the tip event that follows the pointer entering the button.
        // That takes event handling, so the text is polled.
        QTest::mouseMove(Main().OpenBtn(), QPoint(5, 5));
        QTRY_COMPARE(Main().StatusText(), QStringLiteral("Struktogramm aus Datei laden"));
        TMDIChild* doc = Main().OpenDocument(QString());
        QCOMPARE(doc->Commands().FontList()->toolTip(), QStringLiteral("Schriftart wählen"));
        QCOMPARE(doc->Commands().FontList()->statusTip(),
                 QStringLiteral("Zeichensatz aus Liste auswählen"));
        // Sends the item's status tip without opening the menu or hovering over it. The event is
        // delivered directly, so the text can be compared at once.
        doc->Commands().FileCloseItem()->showStatusText(Main().menuBar());
        QCOMPARE(Main().StatusText(), QStringLiteral("Aktuelles Struktogramm schließen"));
    }

    void captionCarriesTheUserName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none") << QString() << QStringLiteral("Ovra Kastenplaner");
        QTest::newRow("a name") << QStringLiteral("Vuvod")
                                << QStringLiteral("Ovra Kastenplaner [Vuvod]");
        // The limit counts the name alone: 45 characters are cut to 40, and the brackets are added
        // around what is left. An empty name, as in the first row, gives no brackets at all.
        QTest::newRow("cut to 40 characters")
            << QString(45, QLatin1Char('x'))
            << QStringLiteral("Ovra Kastenplaner [") + QString(40, QLatin1Char('x')) +
                   QStringLiteral("]");
    }
    void captionCarriesTheUserName() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Main().SetUserName(name);
        QCOMPARE(Main().windowTitle(), caption);
    }

    void newDefaultSettingsReachEveryDocument() {
        TMDIChild* a = Main().OpenDocument(QString());
        TMDIChild* b = Main().OpenDocument(QString());
        DiagramSettings s;
        // Values chosen for this test are set on a fresh object, and the whole object is compared
        // afterwards, so a field that is not passed on shows up as well.
        s.Transparent = false;
        s.Stift = Rgb(0, 0, 200);
        s.Text = Rgb(90, 0, 0);
        // The notice goes to the main window alone. From there the settings must reach its
        // defaults, both open documents and, further down, one opened later.
        Perform(&Main(), SGM_NOTIFYMAIN, NotifyMain::NewDefaults, s);
        QCOMPARE(Main().DefaultColors(), s);
        QCOMPARE(a->Root()->Settings, s);
        QCOMPARE(b->Root()->Settings, s);
        // The text colour is kept in the settings and as the window's font colour; both have to
        // follow.
        QCOMPARE(b->WindowFontColor(), s.Text);
        TMDIChild* c = Main().OpenDocument(QString());
        QCOMPARE(c->Root()->Settings, s);
        QCOMPARE(c->WindowFontColor(), s.Text);
    }

    void defaultFontChangesOnlyTheNextNewDiagram() {
        TMDIChild* before = Main().OpenDocument(QString());
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(15);
        // The answer of the font dialog, a font together with a colour, is laid ready before the
        // item is triggered, because the trigger asks for it at once.
        Ask().fontChoice = {{font, Rgb(0, 100, 0)}};
        Main().Schrift1()->trigger();
        // The open document keeps its font and is not marked as changed, in contrast to the
        // default colours above, which reach open documents too.
        QCOMPARE(before->WindowFont().family(), QStringLiteral("Arial"));
        QVERIFY(!before->Modified());
        TMDIChild* after = Main().OpenDocument(QString());
        QCOMPARE(after->WindowFont().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(after->WindowFontColor(), Rgb(0, 100, 0));
        QCOMPARE(after->Commands().FontList()->currentText(), QStringLiteral("Liberation Serif"));
        // Starting with a chosen default font is not an edit, so the new document must come
        // without the change mark.
        QVERIFY(!after->Modified());
        QCOMPARE(Main().DefaultColors().Text, Rgb(0, 100, 0));
    }

    void clipboardIndicatorShowsTheKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("picture");
        QTest::newRow("statement") << 1 << 1 << true;
        QTest::newRow("while loop") << 7 << 7 << true;
        QTest::newRow("empty") << 0 << 0 << false;
        QTest::newRow("above 7 changes nothing") << 8 << 3 << true;
    }
    void clipboardIndicatorShowsTheKind() {
        QFETCH(int, kind);
        QFETCH(int, shown);
        QFETCH(bool, picture);
        // Puts a known kind in place first, so that each row starts from a shown picture. Kind 0
        // must then take the picture away, while kind 8 must be ignored and leave this 3 standing.
        Perform(&Main(), SGM_CLIPBOARDKIND, ElementKind::IfBranch, 0);
        Perform(&Main(), SGM_CLIPBOARDKIND, quint16(kind), 0);
        QCOMPARE(Main().ClipboardKind(), shown);
        QCOMPARE(!Main().ClpboardImage()->pixmap().isNull(), picture);
    }

    void helpShowsContentsSearchAndTopicOne() {
        Main().HelpInhalt()->trigger();
        QVERIFY(Main().Help());
        QVERIFY(Main().Help()->isVisible());
        QCOMPARE(Main().Help()->CurrentTopic(), 1);
        // The full number of topics is remembered, so the test does not depend on how many there
        // are; the search must narrow the list, and the empty search must bring back this same
        // number.
        const int all = int(Main().Help()->ListedTopics().size());
        QVERIFY(all >= 3);
        Main().Help()->ShowSearch(QStringLiteral("Umsch+F6"));
        QCOMPARE(Main().Help()->ListedTopics(), QStringList({QStringLiteral("Fenster anordnen")}));
        Main().HelpSuchen()->trigger();  // an empty key lists everything
        QCOMPARE(Main().Help()->ListedTopics().size(), all);
        // Moves off topic 1 first. Otherwise the check after F1 would hold even if the key did
        // nothing.
        Main().Help()->ShowTopic(4);
        QCOMPARE(Main().Help()->CurrentTopic(), 4);
        // A shortcut of a window answers while that window is active, and the help window has been
        // opened since, so the main window is made active before the key is sent.
        QApplication::setActiveWindow(&Main());
        QTest::keyClick(&Main(), Qt::Key_F1);
        QCOMPARE(Main().Help()->CurrentTopic(), 1);
    }

    void fileMenuShowsEveryItemToAssistiveTechnology() {
        // The names of the file menu's items as assistive technology walks them: each child
        // must name the menu as its parent.
        auto walk = [this](QStringList& names) {
            // Fetched anew on each call, because the first menu of the bar changes as documents
            // open and close.
            QMenu* file = Main().MenuBarMenus().first();
            QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
            // The checking macros leave by a plain return, which ends this lambda. That is why it
            // returns nothing and hands the names back through a reference.
            QVERIFY(menu);
            // Separators are actions too, so they count as children here and the two numbers match
            // item for item.
            QCOMPARE(menu->childCount(), int(file->actions().size()));
            for (int i = 0; i < menu->childCount(); ++i) {
                QAccessibleInterface* item = menu->child(i);
                QVERIFY(item);
                QVERIFY(item->parent());
                // Some actions are shown by the main window's menu and by those of documents. The
                // parent must be the menu being walked and not another one that shows the same
                // action.
                QCOMPARE(item->parent()->object(), file);
                names << item->text(QAccessible::Name);
            }
        };
        auto holdsTheSharedItems = [](const QStringList& names) {
            for (const char* shared : {"Neu", "Öffnen...", "Druckerinstallation...", "Beenden"})
                if (!std::any_of(names.begin(), names.end(), [shared](const QString& n) {
                        // The start of the name is enough, so further text behind the caption does
                        // no harm. The names come without the access key mark, and the literals
                        // are read as UTF-8 because of the "Ö".
                        return n.startsWith(QString::fromUtf8(shared));
                    }))
                    return false;
            return true;
        };
        QStringList names;
        walk(names);
        QVERIFY2(holdsTheSharedItems(names), qPrintable(names.join(QLatin1Char('|'))));
        // Two rounds, so the shared items pass to a document's menu and back twice; the second
        // round starts from a menu that has already lost and regained them.
        for (int round = 0; round < 2; ++round) {
            TMDIChild* doc = Main().OpenDocument(QString());
            FlushPostQueue();
            // walk() appends, so names left from the last walk would let a missing item pass.
            names.clear();
            walk(names);
            QVERIFY2(holdsTheSharedItems(names), qPrintable(names.join(QLatin1Char('|'))));
            doc->Frame()->close();
            QTRY_VERIFY(Main().Documents().isEmpty());
            // Lets deferred deletions happen before the next walk, so the items are looked at
            // after the closed document's objects have been taken down.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            FlushPostQueue();
            names.clear();
            walk(names);
            QVERIFY2(holdsTheSharedItems(names), qPrintable(names.join(QLatin1Char('|'))));
        }
    }

    void helpTopicListShowsEveryTitleWhole() {
        Main().HelpInhalt()->trigger();
        // The list gets its final width when the window is laid out and shown, so measuring has to
        // wait until then.
        QVERIFY(QTest::qWaitForWindowExposed(Main().Help()));
        auto* list = Main().Help()->findChild<QListWidget*>();
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            // The viewport is what remains inside the frame and beside a scroll bar, so its width
            // is the room a title really has. A title that does not fit is named in the message.
            const int needed = list->fontMetrics().horizontalAdvance(item->text());
            QVERIFY2(list->viewport()->width() >= needed, qPrintable(item->text()));
        }
    }

    void closingTheMainWindowClosesEveryDocument() {
        Main().OpenDocument(QString());
        Main().OpenDocument(QString());
        // True means that the close was accepted; neither document was changed, so nothing stands
        // against it. The windows may go a little later, hence the polling.
        QVERIFY(Main().close());
        QTRY_VERIFY(Main().Area()->subWindowList().isEmpty());
    }

    void commandLineOpensDiagramFilesOnly() {
        QStringList opened;
        // The callback takes the place of opening, so no file has to exist. The letter case does
        // not matter, and "c.stg.old" passes although it does not end in .stg, while "d.txt" is
        // left out.
        OpenCommandLineFiles({QStringLiteral("a.stg"), QStringLiteral("B.STG"),
                              QStringLiteral("c.stg.old"), QStringLiteral("d.txt")},
                             [&](const QString& name) { opened << name; });
        // The relative names must arrive as absolute ones, resolved against the current directory
        // and in the order given.
        const QDir here = QDir::current();
        QCOMPARE(opened, QStringList({here.absoluteFilePath(QStringLiteral("a.stg")),
                                      here.absoluteFilePath(QStringLiteral("B.STG")),
                                      here.absoluteFilePath(QStringLiteral("c.stg.old"))}));
    }
};

// Supplies main() with the QApplication the widgets need. The class with Q_OBJECT is defined in a
// .cpp file, so its generated moc code has to be included at the end, after the class.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
