/*
 * Checks the list of recently used files: its order and limit, its keys in the INI file, and the
 * items it keeps at the end of a menu. AddFile puts a name at the front, and an attached menu
 * follows the change. Choosing an item leads by the number in its caption back to the entry, whose
 * name goes to OnOpen. Load and Save pass the entries through a ProfileFile, whose own Save must
 * follow before the disk shows them.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "shell/profilefile.h"
#include "shell/recentfiles.h"
#include "support/inifixture.h"

using namespace kp;
using kp::test::IniFixture;

namespace {

// Gives the menu as a plain list that can be compared in one step; a separator is shown as "-" so
// that its place can be checked too.
QStringList Captions(const QMenu& menu) {
    QStringList out;
    const QList<QAction*> actions = menu.actions();
    for (const QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

/// A File menu with its own three items.
struct FileMenu {
    QMenu menu;
    // With three items here, an attached list has its separator at index 3 and its first entry at
    // index 4; the tests below count on these numbers.
    FileMenu() {
        menu.addAction(QStringLiteral("&Neu"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("&Beenden"));
    }
};

}  // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closingAgainMovesToTheFrontInItsNewCase() {
        FileMenu m;
        THistoryList list;
        list.Attach(&m.menu);
        list.AddFile(QStringLiteral("C:\\A.STG"));
        list.AddFile(QStringLiteral("C:\\B.STG"));
        // Equal to the first name but for case, so it replaces that entry instead of adding a
        // third, moves to the front and brings its new spelling.
        list.AddFile(QStringLiteral("c:\\a.stg"));
        QCOMPARE(Captions(m.menu),
                 QStringList({QStringLiteral("&Neu"), QStringLiteral("-"),
                              QStringLiteral("&Beenden"), QStringLiteral("-"),
                              QStringLiteral("&1 c:\\a.stg"), QStringLiteral("&2 C:\\B.STG")}));
    }

    void onlyTheLettersAToZCountAsTheSame() {
        THistoryList list;
        list.AddFile(QStringLiteral("/daten/Ä.stg"));
        list.AddFile(QStringLiteral("/DATEN/ä.STG"));
        QCOMPARE(list.Count(), 2);
        // Matches /DATEN/ä.STG, since only A to Z letters differ in case, but not /daten/Ä.stg.
        // The count stays 2.
        list.AddFile(QStringLiteral("/daten/ä.stg"));
        QCOMPARE(list.Entries(),
                 QStringList({QStringLiteral("/daten/ä.stg"), QStringLiteral("/daten/Ä.stg")}));
    }

    void theEleventhFileDropsTheOldest() {
        IniFixture ini;
        THistoryList list;
        QCOMPARE(list.Maximum(), 10);
        // Entry 0 is the newest. The eleventh name pushes out /f1.stg, which leaves /f11.stg down
        // to /f2.stg.
        for (int i = 1; i <= 11; ++i) list.AddFile(QStringLiteral("/f%1.stg").arg(i));
        QCOMPARE(list.Count(), 10);
        QCOMPARE(list.Entry(0), QStringLiteral("/f11.stg"));
        QCOMPARE(list.Entry(9), QStringLiteral("/f2.stg"));
        // This fills the section held by ini.file; the bytes reach the disk with the next call.
        QVERIFY(list.Save(ini.file, QStringLiteral("History")));
        QVERIFY(ini.file.Save());
        QByteArray expected = "[History]\n";
        for (int i = 0; i < 10; ++i)
            expected +=
                "History" + QByteArray::number(i) + "=/f" + QByteArray::number(11 - i) + ".stg\n";
        QCOMPARE(ini.Contents(), expected);
    }

    void gapsCloseUpOnLoadAndSave() {
        IniFixture ini;
        // History1 is empty and History10 lies past the last key of a list of ten, History9, so
        // neither becomes an entry.
        ini.Write(
            "[Desktop]\nWIDTH=800\n\n[History]\nHistory0=/a.stg\nHistory1=\n"
            "History2=/c.stg\nHistory10=/too-far.stg\n");
        THistoryList list;
        // Load has to replace what the list holds, so this name must not turn up afterwards.
        list.AddFile(QStringLiteral("/replaced.stg"));
        list.Load(ini.file, QStringLiteral("History"));
        QCOMPARE(list.Entries(), QStringList({QStringLiteral("/a.stg"), QStringLiteral("/c.stg")}));
        // The section is written afresh: /c.stg moves from History2 to History1, and the old
        // History2 and History10 must not stay behind.
        QVERIFY(list.Save(ini.file, QStringLiteral("History")));
        QVERIFY(ini.file.Save());
        QCOMPARE(
            ini.Contents(),
            QByteArray("[Desktop]\nWIDTH=800\n\n[History]\nHistory0=/a.stg\nHistory1=/c.stg\n"));
    }

    void clearLeavesALoneSeparatorAndAnEmptySection() {
        IniFixture ini;
        ini.Write("[History]\nHistory0=/a.stg\nHistory1=/b.stg\n");
        FileMenu m;
        THistoryList list;
        list.Load(ini.file, QStringLiteral("History"));
        list.Attach(&m.menu);
        // Three items of the menu, one separator and two entries.
        QCOMPARE(m.menu.actions().size(), 3 + 1 + 2);
        list.Clear();
        QCOMPARE(Captions(m.menu), QStringList({QStringLiteral("&Neu"), QStringLiteral("-"),
                                                QStringLiteral("&Beenden"), QStringLiteral("-")}));
        // Saving an empty list still has to remove the old keys, or the cleared names would return
        // at the next Load.
        QVERIFY(list.Save(ini.file, QStringLiteral("History")));
        QVERIFY(ini.file.Save());
        QVERIFY(!ini.Contents().contains("History0"));
    }

    void attachMovesTheItemsToAnotherMenu() {
        FileMenu mainMenu;
        FileMenu documentMenu;
        // A fourth item makes the two menus differ, so a BaseCount kept from the first menu would
        // show.
        documentMenu.menu.addAction(QStringLiteral("&Speichern"));
        THistoryList list;
        list.AddFile(QStringLiteral("/a.stg"));
        list.Attach(&mainMenu.menu);
        QCOMPARE(list.BaseCount(), 3);
        // BaseCount is the number of items a menu has without the list's own. Attaching elsewhere
        // first takes the separator and the entries out of the old menu, which is back to 3.
        list.Attach(&documentMenu.menu);
        QCOMPARE(list.BaseCount(), 4);
        QCOMPARE(Captions(mainMenu.menu).size(), 3);
        QCOMPARE(Captions(documentMenu.menu).mid(4),
                 QStringList({QStringLiteral("-"), QStringLiteral("&1 /a.stg")}));
        list.Attach(&mainMenu.menu);
        QCOMPARE(Captions(documentMenu.menu).size(), 4);
        QCOMPARE(Captions(mainMenu.menu).size(), 5);
    }

    void aMenuThatIsGoneIsLeftAlone() {
        FileMenu mainMenu;
        THistoryList list;
        list.AddFile(QStringLiteral("/a.stg"));
        {
            // The menu is destroyed at the end of this block while the list is still attached to
            // it.
            FileMenu closing;
            list.Attach(&closing.menu);
        }
        QCOMPARE(list.Menu(), nullptr);
        // Without a menu the name just goes into the list; the next Attach builds the items from
        // it.
        list.AddFile(QStringLiteral("/b.stg"));
        list.Attach(&mainMenu.menu);
        QCOMPARE(Captions(mainMenu.menu).mid(3),
                 QStringList({QStringLiteral("-"), QStringLiteral("&1 /b.stg"),
                              QStringLiteral("&2 /a.stg")}));
    }

    void choosingAnEntryOpensItsFile() {
        FileMenu m;
        THistoryList list;
        // Added in reverse, so that /a.stg ends up first and /c.stg third.
        for (const char* name : {"/c.stg", "/b.stg", "/a.stg"})
            list.AddFile(QString::fromLatin1(name));
        list.Attach(&m.menu);
        QList<std::pair<QObject*, QString>> opened;
        list.OnOpen = [&](QObject* sender, const QString& name) { opened.append({sender, name}); };
        m.menu.actions().at(5)->trigger();  // "&2 /b.stg"
        QCOMPARE(opened.size(), 1);
        // The handler gets the menu as sender, not the item that was chosen.
        QCOMPARE(opened.first().first, &m.menu);
        QCOMPARE(opened.first().second, QStringLiteral("/b.stg"));

        // An entry whose file opens moves the list about; the chosen item goes afterwards.
        list.OnOpen = [&](QObject*, const QString& name) { list.AddFile(name); };
        // QPointer turns null when the action is deleted. The order is still a, b, c, because
        // choosing /b.stg above did not move it; moving is left to the handler's AddFile.
        QPointer<QAction> chosen = m.menu.actions().at(6);  // "&3 /c.stg"
        chosen->trigger();
        QCOMPARE(list.Entry(0), QStringLiteral("/c.stg"));
        QCOMPARE(m.menu.actions().at(4)->text(), QStringLiteral("&1 /c.stg"));
        // The item must outlive its own triggered signal, so its deletion is deferred. No event
        // loop runs here, so the pending deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(chosen.isNull());
    }

    // An "&" in a name is shown as itself and does not take the item's key letter.
    void ampersandsInNamesAreShown() {
        FileMenu m;
        THistoryList list;
        list.AddFile(QStringLiteral("/Bauer & Sohn/R&D.stg"));
        list.Attach(&m.menu);
        QAction* item = m.menu.actions().at(4);
        // In a menu text "&&" shows one "&", while a single one marks the key letter; that stays
        // with the number.
        QCOMPARE(item->text(), QStringLiteral("&1 /Bauer && Sohn/R&&D.stg"));
        QString opened;
        list.OnOpen = [&](QObject*, const QString& name) { opened = name; };
        item->trigger();
        // The name comes from the list, not from the caption, so the doubled signs do not reach
        // the handler.
        QCOMPARE(opened, QStringLiteral("/Bauer & Sohn/R&D.stg"));
    }

    void theItemHandlerReadsTheNumberFromTheCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "&1 /x.stg"
                               << "/a.stg";
        QTest::newRow("second, whatever the name") << "&2 anything"
                                                   << "/b.stg";
        // Captions count from 1 and entries from 0: "&1" means Entry(0), and 0 has no entry.
        QTest::newRow("zero") << "&0 /a.stg"
                              << "";
        QTest::newRow("beyond the list") << "&3 /a.stg"
                                         << "";
        QTest::newRow("no number") << "&x /a.stg"
                                   << "";
        // The number has to be followed by a blank, so this is refused although entry 1 exists.
        QTest::newRow("no blank") << "&1"
                                  << "";
    }
    void theItemHandlerReadsTheNumberFromTheCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        THistoryList list;
        list.AddFile(QStringLiteral("/b.stg"));
        list.AddFile(QStringLiteral("/a.stg"));
        QString opened;
        list.OnOpen = [&](QObject*, const QString& name) { opened = name; };
        // The item belongs to no menu, so ItemClick has nothing but the caption to go by. For a
        // refused caption the handler is not called and the text stays as it was made.
        QAction item(caption);
        list.ItemClick(&item);
        QCOMPARE(opened, expected);
    }

    void withoutAHandlerAnEntryDoesNothing() {
        FileMenu m;
        THistoryList list;
        list.AddFile(QStringLiteral("/a.stg"));
        list.Attach(&m.menu);
        // OnOpen was never set, so the click must pass without a call and leave the list as it is.
        m.menu.actions().last()->trigger();
        QCOMPARE(list.Count(), 1);
    }
};

// QMenu is a widget and needs the QApplication that this macro creates.
QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
