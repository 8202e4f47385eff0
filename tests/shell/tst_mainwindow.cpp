#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "documents/documentwindow.h"
#include "documents/menuaction.h"
#include "elements/classregistry.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "shell/programstart.h"

using namespace kp;

namespace {

QStringList Captions(const QList<QMenu*>& menus) {
    QStringList out;
    for (QMenu* m : menus) out << m->title();
    return out;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TMainForm> main_;

    TMainForm& Main() { return *main_; }

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }

    void init() {
        main_ = std::make_unique<TMainForm>();
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        QApplication::setActiveWindow(main_.get());
    }

    void cleanup() {
        FlushPostQueue();
        main_.reset();
        FlushPostQueue();
    }

    void menuBarWithAndWithoutDocuments() {
        const QStringList without = {QStringLiteral("&Datei"), QStringLiteral("&Ansicht"),
                                     QStringLiteral("&Optionen"), QStringLiteral("&Fenster"),
                                     QStringLiteral("&Hilfe")};
        QCOMPARE(Captions(Main().MenuBarMenus()), without);
        QVERIFY(!Main().WindowCascadeItem->isEnabled());

        TMDIChild* doc = Main().OpenDocument(QString());
        FlushPostQueue();
        QCOMPARE(Captions(Main().MenuBarMenus()),
                 QStringList({QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                              QStringLiteral("VoDo-&Element"), QStringLiteral("&Ansicht"),
                              QStringLiteral("&Optionen"), QStringLiteral("&Fenster"),
                              QStringLiteral("&Hilfe")}));
        // The document's own groups stand in the bar, not the main window's.
        QCOMPARE(Main().MenuBarMenus().first(), doc->Datei1);
        QCOMPARE(Main().MenuBarMenus().at(4), doc->Optionen1);
        QVERIFY(Main().WindowCascadeItem->isEnabled());
        QVERIFY(Main().WindowMinimizeItem->isEnabled());

        QVERIFY(doc->Frame()->close());
        QTRY_VERIFY(Main().Documents().isEmpty());
        FlushPostQueue();
        QTRY_COMPARE(Captions(Main().MenuBarMenus()), without);
        QVERIFY(!Main().WindowTileItem->isEnabled());
        QVERIFY(Main().NextWindow->isEnabled());
    }

    void firstNewDocumentIsNumberedAndShowsItsChange() {
        Main().FileNewItem->trigger();
        QCOMPARE(Main().Documents().size(), 1);
        TMDIChild* doc = Main().Documents().first();
        QCOMPARE(doc->Frame()->windowTitle(), QStringLiteral("\"Struktogramm\"-1"));
        Perform(doc, SGM_NOTIFYDOC, 1, 0);
        QCOMPARE(doc->Frame()->windowTitle(), QStringLiteral("* \"Struktogramm\"-1"));
        Main().FileNewItem->trigger();
        QCOMPARE(Main().Documents().at(1)->Caption(), QStringLiteral("\"Struktogramm\"-2"));
    }

    void commandLineOpensDiagramFilesOnly() {
        QStringList opened;
        OpenCommandLineFiles({QStringLiteral("a.stg"), QStringLiteral("B.STG"),
                              QStringLiteral("c.stg.old"), QStringLiteral("d.txt")},
                             [&](const QString& name) { opened << name; });
        QCOMPARE(opened, QStringList({QStringLiteral("a.stg"), QStringLiteral("B.STG"),
                                      QStringLiteral("c.stg.old")}));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
