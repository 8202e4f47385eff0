// The document's view when its window is activated and deactivated: the window's frame shows
// the change, the diagram's picture does not (the view does not paint its elements for it), and
// the view keeps the keyboard and the scene its focus.

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "documents/diagramview.h"
#include "documents/documentwindow.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "elements/element.h"
#include "shell/mainwindow.h"
#include "support/mainwindowfixture.h"

using namespace kp;

namespace {

bool Activate(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

/// `w` painted afresh.
QImage Picture(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// What the window shows of `w` now, as painted last.
QImage OnScreen(QWidget* w) {
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestDiagramView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void activationLeavesTheDiagramAsItIs_data() {
        QTest::addColumn<bool>("scrolled");
        QTest::addColumn<bool>("selected");
        QTest::newRow("at the top") << false << false;
        QTest::newRow("scrolled") << true << false;
        QTest::newRow("a statement selected") << false << true;
    }
    void activationLeavesTheDiagramAsItIs() {
        QFETCH(bool, scrolled);
        QFETCH(bool, selected);
        test::MainWindowFixture f;
        QList<QByteArray> texts;
        for (int i = 0; i < 60; ++i) texts << QByteArray("x := x + ") + QByteArray::number(i);
        TMDIChild* doc = f.NewDocumentWithStatements(texts);
        QVERIFY(doc);
        doc->SetClientSize(300, 240);
        DiagramView* view = doc->View();
        QWidget* viewport = view->viewport();
        Settle();
        if (scrolled) view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        if (selected) {
            OT_STGRELEM* e = doc->Root()->Block->First()->Next;
            const QPoint at =
                view->mapFromScene(e->mapToScene(QPointF(e->Width() / 2, e->Height() / 2)));
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QCOMPARE(e->State, ElementState::Selected);
        }
        Settle();
        QVERIFY(QApplication::focusWidget() == view);
        const QImage active = Picture(viewport);
        QVERIFY(!active.isNull());
        QVERIFY(OnScreen(viewport) == active);

        QWidget other;
        other.resize(120, 80);
        other.show();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(Activate(&other));
            Settle();
            QVERIFY(!doc->Scene()->hasFocus());
            // Inactive, the diagram is drawn as it is in the active window.
            QVERIFY(Picture(viewport) == active);
            QVERIFY(Activate(&f.Main()));
            Settle();
            QVERIFY(QApplication::focusWidget() == view);
            QVERIFY(doc->Scene()->hasFocus());
            QVERIFY(Picture(viewport) == active);
            QVERIFY(OnScreen(viewport) == active);
        }

        // The first click after coming back selects as any click does and shows what a fresh
        // paint of the diagram shows.
        OT_STGRELEM* target = doc->Root()->Block->First()->Next->Next;
        const QPoint at = view->mapFromScene(
            target->mapToScene(QPointF(target->Width() / 2, target->Height() / 2)));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        Settle();
        QCOMPARE(target->State, ElementState::Selected);
        const QImage afterClick = Picture(viewport);
        QVERIFY(afterClick != active);
        QVERIFY(OnScreen(viewport) == afterClick);
    }
};

QTEST_MAIN(TestDiagramView)
#include "tst_diagramview.moc"
