/*
 * Runs the main window against a settings file in a test folder and checks what it takes from the
 * file at start and what it writes back at the end. A test usually puts bytes into the file, opens
 * the window with Start, works on it through its menus and scripted dialogs, and ends with End,
 * after which the file is read again. Settings therefore have to be written before Start, and the
 * result read after End. All tests share one fixture pointer, which is built anew for each test
 * and each data row.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/colorsdialog.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/aboutbox.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "shell/recentfiles.h"
#include "shell/toolbox.h"
#include "shell/userdialog.h"
#include "shell/username.h"
#include "support/mainwindowfixture.h"

using namespace kp;

namespace {

// Separators become "-", so that a test can count them and find where a menu's groups begin.
QStringList Captions(const QMenu* menu) {
    QStringList out;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

/// The entries the File menu shows behind its last separator.
QStringList RecentItems(const QMenu* menu) {
    // For the captions Open, -, &1 a the last "-" is at index 1, and mid(2) yields &1 a. With the
    // separator at the very end the result is empty; with none at all lastIndexOf gives -1 and the
    // whole menu comes back.
    const QStringList all = Captions(menu);
    return all.mid(all.lastIndexOf(QStringLiteral("-")) + 1);
}

}  // namespace

// The private slots are what the test library runs: init and cleanup around every test and data
// row, and each function ending in _data once to supply the rows of its namesake. The helpers
// above the slots section are plain members and are not run as tests.
class TestMainWindowSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    TMainForm& Main() { return f_->Main(); }
    test::ScriptedPrompter& Ask() { return f_->ask; }

    // The fixture is built with the window unopened, so a test can prepare the settings file first
    // and then call this.
    TMainForm& Start() { return f_->Open(); }
    /// Closes the main window as the program ends: documents first, then the settings.
    void End() {
        // The close has to be accepted before the fixture shuts down. A test that has changed
        // diagrams clears their modified flags before it comes here.
        QVERIFY(Main().close());
        f_->Close(true);
    }

    QString IniPath() const { return f_->dir.filePath(QStringLiteral("VODO.INI")); }
    // WriteOnly truncates, so the bytes replace whatever the file held. The file object closes on
    // return, which puts the content on disk before a following Start reads it.
    void WriteIni(const QByteArray& bytes) {
        QFile f(IniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller.
    QByteArray Ini() const {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// A document saved under `name` in the test folder, active.
    TMDIChild* SavedDocument(const QString& name) {
        TMDIChild* doc = Main().OpenDocument(QString());
        const QString path = f_->dir.filePath(name);
        // Only a warning, because QVERIFY leaves its function with a bare return and cannot stand
        // in one that returns a pointer.
        if (!doc->SaveToFile(path)) qWarning("document not saved");
        doc->SetFileName(path);
        Main().Area()->setActiveSubWindow(doc->Frame());
        // Posted work has to run before the caller looks at the menus, since it follows the change
        // of the active window.
        FlushPostQueue();
        return doc;
    }
    void CloseDocument(TMDIChild* doc) {
        // The guard turns null once the document is destroyed. Closing the frame may delete it
        // only later, from the event loop, so the check below waits. The caller's pointer is dead
        // afterwards: read the file name and anything else needed from the document before calling
        // this.
        QPointer<TMDIChild> guard = doc;
        QVERIFY(doc->Frame()->close());
        QTRY_VERIFY(guard.isNull());
        FlushPostQueue();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init() {
        // Assigning a new fixture gives every test its own window and prompter, with no state left
        // from the test before.
        f_ = std::make_unique<test::MainWindowFixture>(
            test::MainWindowFixture::Options{.settings = true, .open = false});
        // Every dialog ends with OK unless the test drives it.
        Ask().button = QMessageBox::Ok;
        // The user name is set through a free function and not through the window, so it would
        // outlive the fixture and show up in the next test's caption.
        SetUserName(QString());
    }
    // Runs after a failed test too, so the window is gone before the next init.
    void cleanup() { f_.reset(); }

    void firstStartWithoutSettingsFile() {
        Start();
        QCOMPARE(Main().pos(), QPoint(50, 50));
        QCOMPARE(Main().size(), QSize(600, 400));
        QVERIFY(Main().ToolBox()->isVisible());
        QCOMPARE(Main().DefaultColors(), TColorsDlg::BuiltInDefaults());
        QVERIFY(Main().StartUpDlg());

        Main().FinishStart();
        // The order counts: the user dialog comes before the about box.
        QCOMPARE(Ask().DialogsRun(), QStringList({QStringLiteral("kp::TBenutzerDlg"),
                                                  QStringLiteral("kp::TAboutBox")}));
        QCOMPARE(Main().AboutBox()->VVersion->text(), QStringLiteral("97.05"));
        QCOMPARE(Main().AboutBox()->VDate->text(), QStringLiteral("22.3.98"));
        // Once the window stands on the screen, with its frame, the tool box is at the right
        // edge of the client area just below the speed bar.
        const QWidget* client = Main().centralWidget();
        const QPoint topRight = client->mapToGlobal(QPoint(client->width(), 0));
        // QRect::right() is left + width - 1, hence the + 1: a box at x = 500 that is 100 wide has
        // right() 599, and the edge it touches is 600.
        QCOMPARE(Main().ToolBox()->geometry().right() + 1, topRight.x());
        QCOMPARE(Main().ToolBox()->y(), topRight.y() + 30);

        // The place depends on the screen, so it is read while the window still exists and then
        // put into the expected text.
        const QPoint box = Main().ToolBox()->pos();
        End();
        // Compares the whole file, which also fixes the order of sections and keys. With no recent
        // files there is no [History] section.
        QCOMPARE(Ini(), QStringLiteral("[Desktop]\nPOSX=50\nPOSY=50\nHEIGHT=400\nWIDTH=600\n"
                                       "MAXIMIZED=0\n\n"
                                       "[Colors]\nText=0\nHintergrund=16777215\nTitelrahmen=-16\n"
                                       "Stift=0\nSelStift=16776960\nSelHintergrund=16711935\n"
                                       "Transparent=1\n\n"
                                       "[Vodo-ToolBox]\nPOSX=%1\nPOSY=%2\nVISIBLE=1\n\n"
                                       "[BenutzerInfo]\nBenutzer=\nStartUpDlg=1\n")
                            .arg(box.x())
                            .arg(box.y())
                            .toUtf8());
    }

    // Each missing key takes its own default: the width comes from the file, while the place stays
    // 50, 50 and the height 400.
    void onlyTheSavedWidthChanges() {
        WriteIni("[Desktop]\nWIDTH=800\n");
        Start();
        QCOMPARE(Main().pos(), QPoint(50, 50));
        QCOMPARE(Main().size(), QSize(800, 400));
    }

    void savedValuesAreTakenAndWrittenBack() {
        // Ten characters more than the name may have; the reading cuts it to 40, and the cut name
        // is what gets written back.
        const QByteArray fifty(50, 'u');
        // The values are spelt in several ways on purpose: decimal, $ and 0x for hexadecimal, and
        // yes for a switch. The comment line and the section the program does not know are there
        // to see whether they survive the writing.
        WriteIni(
            "; kept\n[Colors]\nTitelrahmen=-16\nStift=$FF\nHintergrund=0xFF00\nTransparent=0\n"
            "[Vodo-ToolBox]\nPOSX=300\nPOSY=200\nVISIBLE=yes\n"
            "[BenutzerInfo]\nBenutzer=" +
            fifty +
            "\nStartUpDlg=0\n"
            "[Fremd]\nKey=1\n"
            "[History]\nHistory0=/x.stg\n");
        Start();
        QCOMPARE(Main().DefaultColors().Titelrahmen, clBtnFace);
        // The red part is the lowest byte: $FF is 255 and gives Rgb(255, 0, 0), while 0xFF00 below
        // gives pure green.
        QCOMPARE(Main().DefaultColors().Stift, Rgb(255, 0, 0));
        QCOMPARE(Main().DefaultColors().Hintergrund, Rgb(0, 255, 0));
        // The file has no Text key, so this one colour is the default while its neighbours are
        // read.
        QCOMPARE(Main().DefaultColors().Text, clBlack);
        QVERIFY(!Main().DefaultColors().Transparent);
        QCOMPARE(Main().ToolBox()->pos(), QPoint(300, 200));
        QVERIFY(Main().ToolBox()->isVisible());
        QCOMPARE(UserName(), QString(40, QLatin1Char('u')));
        QCOMPARE(Main().windowTitle(), QStringLiteral("Ovra Kastenplaner [%1]").arg(UserName()));
        QVERIFY(!Main().StartUpDlg());
        QCOMPARE(Main().History()->Entries(), QStringList({QStringLiteral("/x.stg")}));

        // New documents take the colours; the start asks nothing.
        Main().FinishStart();
        QVERIFY(Ask().DialogsRun().isEmpty());
        // Finishing the start moves the tool box only to its default place; one with both
        // coordinates saved is left alone.
        QCOMPARE(Main().ToolBox()->pos(), QPoint(300, 200));
        TMDIChild* doc = Main().OpenDocument(QString());
        QCOMPARE(doc->Root()->Settings, Main().DefaultColors());
        // The document has no name, so closing it leaves the history as it was and the last check
        // on the file still holds.
        CloseDocument(doc);

        End();
        const QByteArray ini = Ini();
        // Values are replaced where they stand, with the comment and the key order kept. Numbers
        // come out in decimal whatever their spelling was: $FF as 255, 0xFF00 as 65280.
        QVERIFY(
            ini.startsWith("; kept\n[Colors]\nTitelrahmen=-16\nStift=255\nHintergrund=65280\n"
                           "Transparent=0\n"));
        QVERIFY(ini.contains("[Vodo-ToolBox]\nPOSX=300\nPOSY=200\nVISIBLE=1\n"));
        QVERIFY(
            ini.contains("[BenutzerInfo]\nBenutzer=" + QByteArray(40, 'u') + "\nStartUpDlg=0\n"));
        // A section the program does not use passes through unchanged.
        QVERIFY(ini.contains("[Fremd]\nKey=1\n"));
        QVERIFY(ini.endsWith("[History]\nHistory0=/x.stg\n"));
    }

    // Saved places and sizes off the screen, however large, leave every window with its title
    // bar on the screen.
    void savedPlacesOffTheScreenAreBroughtBack_data() {
        QTest::addColumn<QByteArray>("ini");
        // 2147483647 is the largest 32-bit signed integer, so adding even 1 to it in int
        // arithmetic overflows. The next row gives it to place and size together, where left +
        // width would do just that.
        QTest::newRow("huge width") << QByteArray("[Desktop]\nWIDTH=2147483647\n");
        QTest::newRow("huge everything") << QByteArray(
            "[Desktop]\nPOSX=2147483647\nPOSY=2147483647\nWIDTH=2147483647\n"
            "HEIGHT=2147483647\n[Vodo-ToolBox]\nPOSX=2147483647\nPOSY=2147483647\n");
        QTest::newRow("far to the left and above") << QByteArray(
            "[Desktop]\nPOSX=-5000\nPOSY=-5000\n[Vodo-ToolBox]\nPOSX=-900\n"
            "POSY=-900\n");
        QTest::newRow("another screen to the right") << QByteArray(
            "[Desktop]\nPOSX=3000\nPOSY=100\n[Vodo-ToolBox]\nPOSX=3500\n"
            "POSY=100\n");
    }
    void savedPlacesOffTheScreenAreBroughtBack() {
        QFETCH(QByteArray, ini);
        WriteIni(ini);
        Start();
        Main().FinishStart();
        // The available geometry leaves out panels and task bars, so a title bar inside it is not
        // hidden behind them.
        const QRect screen = Main().screen()->availableGeometry();
        const QRect frame = Main().frameGeometry();
        // The frame may be up to 50 pixels wider than the screen.
        QVERIFY2(frame.width() <= screen.width() + 50, qPrintable(QString::number(frame.width())));
        QVERIFY(frame.top() >= screen.top());
        // bottom() is the last row inside the screen, so bottom() + 1 is the first one below it:
        // at least 30 rows, enough for the title bar, remain visible.
        QVERIFY(frame.top() + 30 <= screen.bottom() + 1);
        // Together with the next line this keeps 100 columns within reach. On a screen from 0 to
        // 799 the frame must end at 99 or later and begin at 700 or earlier.
        QVERIFY(frame.right() >= screen.left() + 99);
        QVERIFY(frame.left() <= screen.right() - 99);
        // The tool box is held to more than the main window: it has to lie on the screen entirely.
        QVERIFY(screen.contains(Main().ToolBox()->frameGeometry()));
    }

    // The main window remembers being maximised; a file without the key opens as before.
    void maximisedMainWindowIsRemembered() {
        Start();
        Main().showMaximized();
        // The window system may carry out the change of state later, so the test waits for it.
        QTRY_VERIFY(Main().isMaximized());
        End();
        // The saved bounds are those of the normal state, not of the maximised window; otherwise
        // there would be no size to go back to.
        QVERIFY(
            Ini().contains("[Desktop]\nPOSX=50\nPOSY=50\nHEIGHT=400\nWIDTH=600\nMAXIMIZED=1\n"));
        // The old fixture has to go first: init alone would build the new one while the old window
        // still existed, because an assignment destroys the old object last. The settings file is
        // then written afresh for the new fixture.
        f_.reset();
        init();
        WriteIni("[Desktop]\nPOSX=50\nPOSY=50\nHEIGHT=400\nWIDTH=600\nMAXIMIZED=1\n");
        Start();
        QVERIFY(Main().isMaximized());
        // The bounds it goes back to are the saved ones.
        Main().showNormal();
        QTRY_COMPARE(Main().size(), QSize(600, 400));
        f_.reset();
        init();
        // The same file without MAXIMIZED, which has to count as 0.
        WriteIni("[Desktop]\nPOSX=50\nPOSY=50\nHEIGHT=400\nWIDTH=600\n");
        Start();
        QVERIFY(!Main().isMaximized());
    }

    // A tool box coordinate the file lacks falls back to the default place on its own.
    void toolBoxCoordinatesFallBackEachOnItsOwn_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("keepsX");
        QTest::addColumn<bool>("keepsY");
        // The two flags say which coordinate must come from the file. In this row x is 120 and y
        // is the default.
        QTest::newRow("only POSX") << QByteArray("[Vodo-ToolBox]\nPOSX=120\n") << true << false;
        QTest::newRow("only POSY") << QByteArray("[Vodo-ToolBox]\nPOSY=140\n") << false << true;
        QTest::newRow("both") << QByteArray("[Vodo-ToolBox]\nPOSX=120\nPOSY=140\n") << true << true;
        QTest::newRow("neither") << QByteArray("[Vodo-ToolBox]\nVISIBLE=1\n") << false << false;
    }
    void toolBoxCoordinatesFallBackEachOnItsOwn() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, keepsX);
        QFETCH(bool, keepsY);
        WriteIni(ini);
        Start();
        Main().FinishStart();
        // The default place: the right edge of the client area, just below the speed bar.
        const QWidget* client = Main().centralWidget();
        const QPoint topRight = client->mapToGlobal(QPoint(client->width(), 0));
        // The right edge less the width of the box: with the edge at 650 and a box 100 wide, x is
        // 550.
        const int defaultX = topRight.x() - Main().ToolBox()->width();
        const int defaultY = topRight.y() + 30;
        QCOMPARE(Main().ToolBox()->x(), keepsX ? 120 : defaultX);
        QCOMPARE(Main().ToolBox()->y(), keepsY ? 140 : defaultY);
    }

    void toolBoxCoversNoButtonOfTheBars() {
        WriteIni("[Vodo-ToolBox]\nVISIBLE=1\n");
        Start();
        Main().FinishStart();
        QVERIFY(Main().ToolBox()->isVisible());
        const QRect box = Main().ToolBox()->frameGeometry();
        // Buttons and box belong to different windows, so both are compared in screen coordinates.
        // findChildren also reaches buttons nested deeper in the panel, and the tool tip names the
        // covered one when the check fails.
        for (QToolButton* b : Main().SpeedPanel()->findChildren<QToolButton*>()) {
            const QRect button(b->mapToGlobal(QPoint(0, 0)), b->size());
            QVERIFY2(!box.intersects(button), qPrintable(b->toolTip()));
        }
        // It stands inside the document area.
        const QWidget* area = Main().Area();
        QVERIFY(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(box));
    }

    // A window manager moves the main window into its frame once it is shown: the tool box at
    // its default place goes along, so that it stays clear of the bars; dragged by the user
    // or placed as saved, it stays where it is.
    void toolBoxAtItsDefaultPlaceGoesAlongWithTheMainWindow_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("dragged");
        QTest::addColumn<bool>("follows");
        // The first two rows use the same file and differ only in the drag, so a difference in the
        // result comes from the drag alone.
        QTest::newRow("default place")
            << QByteArray("[Vodo-ToolBox]\nVISIBLE=1\n") << false << true;
        QTest::newRow("dragged by the user")
            << QByteArray("[Vodo-ToolBox]\nVISIBLE=1\n") << true << false;
        QTest::newRow("saved place")
            << QByteArray("[Vodo-ToolBox]\nVISIBLE=1\nPOSX=120\nPOSY=140\n") << false << false;
    }
    void toolBoxAtItsDefaultPlaceGoesAlongWithTheMainWindow() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, dragged);
        QFETCH(bool, follows);
        WriteIni(ini);
        Start();
        Main().FinishStart();
        TToolForm* box = Main().ToolBox();
        QVERIFY(box->isVisible());
        if (dragged) {
            // The box is dragged by this panel. The points are relative to it: pressed in the
            // middle, moved 30 to the left and 20 down, and released there.
            QWidget* title = box->TitelPanel;
            const QPoint grip(title->width() / 2, title->height() / 2);
            QTest::mousePress(title, Qt::LeftButton, {}, grip);
            QTest::mouseMove(title, grip + QPoint(-30, 20));
            QTest::mouseRelease(title, Qt::LeftButton, {}, grip + QPoint(-30, 20));
        }
        // Taken after the drag, so that only the move of the main window is measured.
        const QPoint before = box->pos();
        // Stands in for the window manager's shift: a box at 500, 80 that follows must end at 540,
        // 105.
        Main().move(Main().pos() + QPoint(40, 25));
        if (follows) {
            // The box follows when the move event arrives, which may be after move() has returned,
            // hence the waiting comparison.
            QTRY_COMPARE(box->pos(), before + QPoint(40, 25));
            const QWidget* area = Main().Area();
            // Following keeps the box at the default place itself, the top right corner of the
            // document area, and not just at the same distance.
            QCOMPARE(box->pos(), area->mapToGlobal(QPoint(area->width() - box->width(), 0)));
        } else {
            // That nothing happens cannot be waited for; 50 ms let the event loop deliver a move
            // that would wrongly take the box along.
            QTest::qWait(50);
            QCOMPARE(box->pos(), before);
        }
    }

    // The tool box is a tool window of the main window, which the window system keeps above
    // it: it is made so before it first shows.
    void toolBoxIsAToolWindowOfTheMainWindow() {
        WriteIni("[Vodo-ToolBox]\nVISIBLE=1\n");
        {
            // Not before the main window: a window system keeps a tool window above its main
            // window only when that is on the screen first.
            TMainForm::SettingsDirectory = f_->dir.path();
            // Built by hand and not through Start, so that the moment between construction and
            // show() can be observed. The block destroys this window before Start opens another.
            TMainForm early(nullptr, Ask().Handle());
            QVERIFY(!early.ToolBox()->isVisible());
            early.show();
            QVERIFY(early.ToolBox()->isVisible());
            // The transient parent is what the window system is told about the two windows, and it
            // must be in place as soon as the box is visible.
            QCOMPARE(early.ToolBox()->windowHandle()->transientParent(), early.windowHandle());
        }
        Start();
        QVERIFY(Main().ToolBox()->isVisible());
        QVERIFY(Main().ToolBox()->windowFlags() & Qt::Tool);
        // windowHandle() is null until a native window exists, so this guards the call on the next
        // line.
        QVERIFY(Main().ToolBox()->windowHandle());
        QCOMPARE(Main().ToolBox()->windowHandle()->transientParent(), Main().windowHandle());
    }

    // The saved 0 has to reach both the box and the check mark of its menu item, and come back as
    // 0 when the run ends.
    void hiddenToolBoxStaysHidden() {
        WriteIni("[Vodo-ToolBox]\nVISIBLE=0\n");
        Start();
        QVERIFY(Main().ToolBox()->isHidden());
        QVERIFY(!Main().ElementToolbox()->isChecked());
        End();
        QVERIFY(Ini().contains("VISIBLE=0\n"));
    }

    void failedWriteIsReportedAndTheRunEnds() {
        // A folder in the place of the file: it cannot be read or written.
        QVERIFY(QDir(f_->dir.path()).mkdir(QStringLiteral("VODO.INI")));
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The texts are copied while the message box exists, for the checks after the run.
        Ask().drive = [&](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
            }
            return int(QDialog::Accepted);
        };
        Start();
        // A file that cannot be read gives the same defaults as no file.
        QCOMPARE(Main().size(), QSize(600, 400));
        End();
        // One message for the whole run: the failed reading at the start is passed over in silence
        // and the failed writing is reported.
        QCOMPARE(Ask().DialogsRun(), QStringList({QStringLiteral("QMessageBox")}));
        QCOMPARE(text, QStringLiteral("Kann nicht nach VODO.INI schreiben."));
        QVERIFY(!title.isEmpty());
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(QFileInfo(IniPath()).isDir());
    }

    void withoutSettingsFolderNothingIsReadOrWritten() {
        WriteIni("[Desktop]\nWIDTH=800\n");
        // Cleared between init and Start, so the window opens without a folder. The file is there
        // all the same, to show that its width of 800 is not read and its bytes are not touched.
        TMainForm::SettingsDirectory.clear();
        Start();
        QCOMPARE(Main().width(), 600);
        QVERIFY(Main().ToolBox()->isHidden());
        End();
        QCOMPARE(Ini(), QByteArray("[Desktop]\nWIDTH=800\n"));
    }

    void recentFilesFollowTheActiveFileMenu() {
        Start();
        QCOMPARE(Main().History()->Menu(), Main().Datei1());
        // With no entries the menu ends in the separator behind which they will go.
        QCOMPARE(Captions(Main().Datei1()).last(), QStringLiteral("-"));
        TMDIChild* a = SavedDocument(QStringLiteral("a.stg"));
        TMDIChild* b = SavedDocument(QStringLiteral("b.stg"));
        QCOMPARE(Main().History()->Menu(), b->Commands().Datei1());
        Main().Area()->setActiveSubWindow(a->Frame());
        FlushPostQueue();
        QCOMPARE(Main().History()->Menu(), a->Commands().Datei1());
        // Both documents have the same File menu except for the history's own separator, which
        // only the menu now holding the entries has. That makes b's count one lower than a's.
        QCOMPARE(Captions(b->Commands().Datei1()).count(QStringLiteral("-")),
                 Captions(a->Commands().Datei1()).count(QStringLiteral("-")) - 1);

        // Closing one moves its name into the menu of the window that is active next.
        const QString pathA = a->FileName();
        CloseDocument(a);
        QCOMPARE(Main().History()->Menu(), b->Commands().Datei1());
        // The entry carries its number as the menu's shortcut key: "&1 " and then the full path.
        QCOMPARE(RecentItems(b->Commands().Datei1()), QStringList({QStringLiteral("&1 ") + pathA}));

        // An untitled document adds nothing.
        TMDIChild* untitled = Main().OpenDocument(QString());
        Main().Area()->setActiveSubWindow(untitled->Frame());
        CloseDocument(untitled);
        QCOMPARE(Main().History()->Count(), 1);

        // The last one closed puts the entries back into the main window's File menu.
        const QString pathB = b->FileName();
        CloseDocument(b);
        QCOMPARE(Main().History()->Menu(), Main().Datei1());
        // The newest name is first: b was closed after a and pushes it to number 2.
        QCOMPARE(RecentItems(Main().Datei1()),
                 QStringList({QStringLiteral("&1 ") + pathB, QStringLiteral("&2 ") + pathA}));
        QCOMPARE(Main().MenuBarMenus().first(), Main().Datei1());

        // Choosing an entry opens its file.
        Main().Datei1()->actions().last()->trigger();
        // The file is opened from the post queue and not within the click, so the queue has to run
        // before the documents are counted.
        FlushPostQueue();
        QCOMPARE(Main().Documents().size(), 1);
        QCOMPARE(Main().Documents().first()->FileName(), pathA);

        End();
        // Before the end the list is b, a. Ending the run closes a again, which moves it to the
        // front without listing it twice: a, b.
        QVERIFY(Ini().endsWith(
            QStringLiteral("[History]\nHistory0=%1\nHistory1=%2\n").arg(pathA, pathB).toUtf8()));
    }

    void documentsOpenAtTheEndAreRemembered() {
        Start();
        TMDIChild* first = SavedDocument(QStringLiteral("first.stg"));
        TMDIChild* second = SavedDocument(QStringLiteral("second.stg"));
        // The names are kept here because End closes both documents.
        const QString one = first->FileName();
        const QString two = second->FileName();
        End();
        // The windows close first to last: the last is the most recent.
        QVERIFY(Ini().endsWith(
            QStringLiteral("[History]\nHistory0=%1\nHistory1=%2\n").arg(two, one).toUtf8()));
    }

    void clearHistoryLeavesTheSeparator() {
        WriteIni("[History]\nHistory0=/a.stg\nHistory1=/b.stg\n");
        Start();
        QCOMPARE(RecentItems(Main().Datei1()).size(), 2);
        QVERIFY(Main().ClearHistory()->isEnabled());
        Main().ClearHistory()->trigger();
        QCOMPARE(Captions(Main().Datei1()).last(), QStringLiteral("-"));
        // Empty because nothing follows the last separator, which the line above has found at the
        // end of the menu.
        QCOMPARE(RecentItems(Main().Datei1()), QStringList());
        End();
        // The cleared entries have to leave the file as well, or the next start would bring them
        // back.
        QVERIFY(!Ini().contains("History0"));
    }

    void basisfarbenRecoloursEveryDiagram_data() {
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << int(QDialog::Accepted);
        QTest::newRow("Abbruch") << int(QDialog::Rejected);
    }
    void basisfarbenRecoloursEveryDiagram() {
        QFETCH(int, result);
        Start();
        TMDIChild* a = Main().OpenDocument(QString());
        TMDIChild* b = Main().OpenDocument(QString());
        const DiagramSettings before = Main().DefaultColors();
        const ColorValue red = Rgb(255, 0, 0);
        // The script changes the colours in both rows and only the result differs, so the
        // cancelled row shows that edits in the dialog reach neither the defaults nor the
        // diagrams.
        Ask().drive = [&](QDialog& d) {
            auto* colors = qobject_cast<TColorsDlg*>(&d);
            if (!colors) return int(QDialog::Rejected);
            TColorsDlg& dlg = *colors;
            dlg.show();
            // Warnings instead of QVERIFY, whose bare return does not fit a function that returns
            // int. They appear in the output without failing the test.
            if (dlg.Current != before) qWarning("dialog not filled with the defaults");
            // Called from the main window the dialog always concerns every diagram, so the choice
            // is hidden; from a document's menu it is offered.
            if (!dlg.CBSetGlobal->isHidden()) qWarning("Set Global shown");
            dlg.Current.Hintergrund = red;
            dlg.Current.Transparent = false;
            return result;
        };
        QVERIFY(Main().Basisfarben()->isEnabled());
        Main().Basisfarben()->trigger();
        QCOMPARE(Ask().DialogsRun(), QStringList({QStringLiteral("kp::TColorsDlg")}));
        DiagramSettings expected = before;
        if (result == QDialog::Accepted) {
            expected.Hintergrund = red;
            expected.Transparent = false;
        }
        QCOMPARE(Main().DefaultColors(), expected);
        QCOMPARE(a->Root()->Settings, expected);
        QCOMPARE(b->Root()->Settings, expected);
        // Diagrams whose colours changed have a change to keep.
        QCOMPARE(a->Modified(), result == QDialog::Accepted);
        QCOMPARE(b->Modified(), result == QDialog::Accepted);
        // The recolouring counts as a change; without this the documents would be closed as
        // modified.
        for (TMDIChild* doc : {a, b}) doc->SetModified(false);
        End();
        // Rgb(255, 0, 0) is stored as 255. After a cancel the key keeps the default 16777215, and
        // the line is not found.
        QCOMPARE(Ini().contains("Hintergrund=255\n"), result == QDialog::Accepted);
    }

    void documentBasisfarbeWithAndWithoutSetGlobal_data() {
        QTest::addColumn<bool>("global");
        QTest::newRow("this diagram") << false;
        QTest::newRow("Set Global") << true;
    }
    void documentBasisfarbeWithAndWithoutSetGlobal() {
        QFETCH(bool, global);
        Start();
        TMDIChild* a = Main().OpenDocument(QString());
        TMDIChild* b = Main().OpenDocument(QString());
        // Gives a a text colour of its own, different from the defaults, to show that the dialog
        // takes its text colour from the window's font.
        a->SetWindowFont(a->WindowFont(), Rgb(0, 0, 200));
        // The font change must not count: the check for a modified document further down is about
        // the dialog alone.
        a->SetModified(false);
        const DiagramSettings defaults = Main().DefaultColors();
        const ColorValue green = Rgb(0, 128, 0);
        Ask().drive = [&](QDialog& d) {
            auto* colors = qobject_cast<TColorsDlg*>(&d);
            if (!colors) return int(QDialog::Rejected);
            TColorsDlg& dlg = *colors;
            dlg.show();
            if (dlg.CBSetGlobal->isHidden()) qWarning("Set Global hidden");
            if (dlg.Current.Text != Rgb(0, 0, 200)) qWarning("text colour not the font's");
            dlg.Current.Stift = green;
            // The click happens only in the second row, and everything that differs for b and the
            // defaults comes from it.
            if (global) QTest::mouseClick(dlg.CBSetGlobal, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        QVERIFY(a->Commands().Basisfarbe()->isEnabled());
        a->Commands().Basisfarbe()->trigger();
        QCOMPARE(a->Root()->Settings.Stift, green);
        QCOMPARE(a->WindowFontColor(), Rgb(0, 0, 200));
        // Without Set Global the new pen colour stays with a, and b keeps the default it was
        // opened with.
        QCOMPARE(b->Root()->Settings.Stift, global ? green : defaults.Stift);
        QCOMPARE(Main().DefaultColors().Stift, global ? green : defaults.Stift);
        // Set Global makes the dialog's text colour everybody's as well.
        QCOMPARE(Main().DefaultColors().Text, global ? Rgb(0, 0, 200) : defaults.Text);
        // The colours are saved with the diagram: a change of them is one to keep.
        QVERIFY(a->Modified());
        // b is modified only if the dialog reached it.
        QCOMPARE(b->Modified(), global);
    }

    void benutzerSetsTheCaptionAndTheNextStart() {
        Start();
        Ask().drive = [&](QDialog& d) {
            if (auto* dlg = qobject_cast<TBenutzerDlg*>(&d)) {
                dlg->NameEdit->setText(QStringLiteral("Vuvod"));
                dlg->StartUpBox->setChecked(false);
            }
            return int(QDialog::Accepted);
        };
        QVERIFY(Main().BenutzerItem()->isEnabled());
        Main().BenutzerItem()->trigger();
        QCOMPARE(Main().windowTitle(), QStringLiteral("Ovra Kastenplaner [Vuvod]"));
        QVERIFY(!Main().StartUpDlg());
        End();
        QVERIFY(Ini().contains("[BenutzerInfo]\nBenutzer=Vuvod\nStartUpDlg=0\n"));

        // The next start asks no more, and the menu item still does.
        SetUserName(QString());
        // Forgets the dialogs of the first run, so that the list below covers the second start
        // alone.
        Ask().asked.clear();
        Start();
        QCOMPARE(Main().windowTitle(), QStringLiteral("Ovra Kastenplaner [Vuvod]"));
        Main().FinishStart();
        QCOMPARE(Ask().DialogsRun(), QStringList({QStringLiteral("kp::TAboutBox")}));
        Ask().drive = [&](QDialog& d) {
            // The name goes although the dialog returns Rejected, so the caption follows the
            // edited name whichever way the dialog ends. Without a name the brackets disappear
            // too.
            if (auto* dlg = qobject_cast<TBenutzerDlg*>(&d)) dlg->NameEdit->clear();
            return int(QDialog::Rejected);
        };
        Main().BenutzerItem()->trigger();
        QCOMPARE(Main().windowTitle(), QStringLiteral("Ovra Kastenplaner"));
    }

    void infoShowsTheAboutBox() {
        Start();
        QVERIFY(Main().Info1()->isEnabled());
        // The about box can still be read after its dialog has ended, and it shows the same
        // version and date as at the start.
        Main().Info1()->trigger();
        QCOMPARE(Ask().DialogsRun(), QStringList({QStringLiteral("kp::TAboutBox")}));
        QCOMPARE(Main().AboutBox()->VVersion->text(), QStringLiteral("97.05"));
        QCOMPARE(Main().AboutBox()->VDate->text(), QStringLiteral("22.3.98"));
    }
};

// Supplies main() with an application object and runs the slots. The class is declared in a source
// file, so its generated meta-object code has to be included below it.
QTEST_MAIN(TestMainWindowSettings)
#include "tst_mainwindowsettings.moc"
