// Elements outside the view are hidden from Qt's scene walks: the picture, what a press hits and
// what a click selects stay exactly as with every element shown.
#include <QGraphicsScene>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documenthistory.h"
#include "documents/documentwindow.h"
#include "documents/elementhit.h"
#include "documents/offscreenelements.h"
#include "documents/widgets/viewzoom.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/statements.h"
#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/standinowner.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

void AddStatement(OT_STGRGRP* block, int n) {
    auto* s = new OT_STGRSEQ(block, 0, 0, 100, 20);
    s->TextWindow->SetText("x := " + QByteArray::number(n));
    block->AppendChild(s);
}

struct Fixture {
    explicit Fixture(bool nested) {
        Open();
        OT_STGRGRP* top = doc->Root()->Block;
        for (int i = 0; i < 150; ++i) {
            if (nested && i % 10 == 3) {
                auto* loop = new OT_STGRWHILE(top, 0, 0, 100, 20);
                top->AppendChild(loop);
                for (int j = 0; j < 4; ++j) AddStatement(loop->Body, 1000 * i + j);
            } else {
                AddStatement(top, i);
            }
        }
        Settle();
    }
    /// Two loops one under the other, each taller than the view.
    Fixture(int firstLoop, int secondLoop) {
        Open();
        for (int statements : {firstLoop, secondLoop}) {
            auto* loop = new OT_STGRWHILE(doc->Root()->Block, 0, 0, 100, 20);
            doc->Root()->Block->AppendChild(loop);
            for (int j = 0; j < statements; ++j) AddStatement(loop->Body, j);
        }
        Settle();
    }
    void Open() {
        RegisterStandardElements();
        owner.show();
        doc = new TMDIChild(&owner, QString(), 1, owner.toolbarHost, DiagramSettings());
        owner.area->addSubWindow(doc->Frame());
        doc->Frame()->show();
        doc->SetClientSize(240, 200);
        QApplication::setActiveWindow(&owner);
        owner.area->setActiveSubWindow(doc->Frame());
    }
    ~Fixture() {
        FlushPostQueue();
        delete doc->Frame();
        FlushPostQueue();
    }
    void Settle() {
        FlushPostQueue();
        QApplication::processEvents();
        doc->View()->viewport()->repaint();
        FlushPostQueue();
    }
    DiagramView* View() const { return doc->View(); }
    QWidget* Viewport() const { return doc->View()->viewport(); }
    /// The element Qt's scene finds at a viewport point (the owner of the topmost item).
    OT_STGROBJ* HitAt(QPoint p) const {
        const QList<QGraphicsItem*> hit = View()->items(p);
        for (QGraphicsItem* item : hit)
            for (QGraphicsItem* i = item; i; i = i->parentItem())
                if (auto* e = dynamic_cast<OT_STGROBJ*>(i)) return e;
        return nullptr;
    }
    QList<OT_STGROBJ*> Selected() const {
        QList<OT_STGROBJ*> out;
        Collect(doc->Root(), out);
        return out;
    }
    static void Collect(OT_STGROBJ* e, QList<OT_STGROBJ*>& out) {
        if (e->State == ElementState::Selected) out.append(e);
        const QList<OT_STGROBJ*> children = e->ChildElements();
        for (OT_STGROBJ* c : children) Collect(c, out);
    }
    /// Points to press at: on the centre, the corners and the edges of every statement in view.
    QList<QPoint> Probes() const {
        QList<QPoint> out;
        QList<OT_STGROBJ*> all;
        AllElements(doc->Root(), all);
        for (OT_STGROBJ* e : all) {
            if (!dynamic_cast<OT_STGRSEQ*>(e)) continue;
            const QRectF r = e->mapRectToScene(QRectF(e->ClientRect()));
            for (const QPointF& p :
                 {r.center(), r.topLeft(), QPointF(r.right() - 1, r.bottom() - 1),
                  QPointF(r.center().x(), r.bottom()), QPointF(r.left() - 1, r.center().y())}) {
                const QPoint v = View()->mapFromScene(p);
                if (Viewport()->rect().contains(v)) out.append(v);
            }
        }
        return out;
    }
    static void AllElements(OT_STGROBJ* e, QList<OT_STGROBJ*>& out) {
        out.append(e);
        const QList<OT_STGROBJ*> children = e->ChildElements();
        for (OT_STGROBJ* c : children) AllElements(c, out);
    }
    int HiddenCount() const {
        QList<OT_STGROBJ*> all;
        AllElements(doc->Root(), all);
        int n = 0;
        for (OT_STGROBJ* e : all)
            if (!OffscreenElements::Shown(e)) ++n;
        return n;
    }

    test::StandInOwner owner;
    TMDIChild* doc = nullptr;
};

/// Scrolls or zooms as the row says.
void Place(Fixture& f, const QString& place) {
    if (place == QLatin1String("scrolled to the middle")) {
        f.View()->verticalScrollBar()->setValue(f.View()->verticalScrollBar()->maximum() / 2);
    } else if (place == QLatin1String("scrolled to the end")) {
        f.View()->verticalScrollBar()->setValue(f.View()->verticalScrollBar()->maximum());
    } else if (place == QLatin1String("zoomed out")) {
        f.doc->Zoom().SetPercent(25);
    } else if (place == QLatin1String("zoomed in, scrolled")) {
        f.doc->Zoom().SetPercent(200);
        f.View()->verticalScrollBar()->setValue(f.View()->verticalScrollBar()->maximum() / 3);
        f.View()->horizontalScrollBar()->setValue(7);
    }
}

/// Where `c` lies in the scene by its own bounds and those of its owners (not by Qt's item).
QRect ExactSceneRect(const ControlItem* c) {
    QPoint at(c->Left(), c->Top());
    for (const ControlItem* o = c->Owner(); o; o = o->Owner()) at += QPoint(o->Left(), o->Top());
    return QRect(at, c->ClientRect().size());
}

/// Changes the height of the first statement of the top block, as the row says, with the view
/// at the top: every row behind it moves, most of them outside the view.
void ChangeTheFirstRow(Fixture& f, const QString& edit) {
    // The history starts from the diagram as built, so that an undo goes back to it.
    f.doc->History().Reset();
    OT_STGRELEM* first = f.doc->Root()->Block->First();
    QByteArray words;
    for (int i = 0; i < 60; ++i) words += "w ";
    const auto setText = [&](const QByteArray& text) {
        first->TextWindow->SetText(text);
        Perform(f.doc, SGM_NOTIFYDOC, NotifyDoc::Modified);
        f.Settle();
    };
    if (edit == QLatin1String("deleted")) {
        Send(first, SGM_SELECT, SelectCode::Select, 0);
        f.Settle();
        f.doc->Commands().DeleteElem()->trigger();
        f.Settle();
        return;
    }
    setText(words);
    if (edit == QLatin1String("shrunk")) setText("y := 1");
    if (edit == QLatin1String("undone")) {
        f.doc->Commands().UndoItem()->trigger();
        f.Settle();
        QCOMPARE(f.doc->History().FullRebuilds(), 0);
    }
}

}  // namespace

class TestOffscreenElements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { FlushPostQueue(); }

    void hidingChangesNothingSeenOrHit_data() {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<QString>("place");
        for (bool nested : {false, true}) {
            for (const char* place : {"at the top", "scrolled to the middle", "scrolled to the end",
                                      "zoomed out", "zoomed in, scrolled"}) {
                const QByteArray name = QByteArray(nested ? "nested, " : "flat, ") + place;
                QTest::newRow(name.constData()) << nested << QString::fromLatin1(place);
            }
        }
    }
    void hidingChangesNothingSeenOrHit() {
        QFETCH(bool, nested);
        QFETCH(QString, place);
        Fixture f(nested);
        Place(f, place);
        f.Settle();
        if (place != QLatin1String("zoomed out")) QVERIFY(f.HiddenCount() > 0);

        // Every probe hits what it hits with every element shown.
        const QList<QPoint> probes = f.Probes();
        QVERIFY(probes.size() > 10);
        QList<OT_STGROBJ*> hidden;
        for (QPoint p : probes) hidden.append(f.HitAt(p));
        const QImage hiddenPicture = f.Viewport()->grab().toImage();
        f.View()->SetHiding(false);
        QCOMPARE(f.HiddenCount(), 0);
        for (qsizetype i = 0; i < probes.size(); ++i) QCOMPARE(f.HitAt(probes[i]), hidden[i]);
        QCOMPARE(f.Viewport()->grab().toImage(), hiddenPicture);

        // A click selects the same elements either way.
        QList<QList<OT_STGROBJ*>> shownSelections;
        for (QPoint p : probes) {
            QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, p);
            FlushPostQueue();
            shownSelections.append(f.Selected());
            QTest::qWait(QApplication::doubleClickInterval() / 20 + 1);
        }
        f.View()->SetHiding(true);
        for (qsizetype i = 0; i < probes.size(); ++i) {
            QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, probes[i]);
            FlushPostQueue();
            QCOMPARE(f.Selected(), shownSelections[i]);
            QTest::qWait(QApplication::doubleClickInterval() / 20 + 1);
        }
    }

    void elementsMovedIntoViewAreHitBeforeThePaint_data() {
        QTest::addColumn<bool>("byLayout");
        QTest::newRow("scrolled") << false;
        QTest::newRow("grown by the layout") << true;
    }
    void elementsMovedIntoViewAreHitBeforeThePaint() {
        // A scroll or a layout brings a hidden element into the view: the next press finds it,
        // before any paint.
        QFETCH(bool, byLayout);
        Fixture f(false);
        QScrollBar* bar = f.View()->verticalScrollBar();
        if (byLayout) {
            bar->setValue(bar->maximum() / 2);
            f.Settle();
        }
        const qreal viewTop = f.View()->mapToScene(QPoint(0, 0)).y();
        const qreal viewBottom = f.View()->mapToScene(QPoint(0, f.Viewport()->height())).y();
        OT_STGRSEQ* target = nullptr;
        OT_STGRGRP* top = f.doc->Root()->Block;
        for (OT_STGRELEM* e = top->First(); e; e = e->Next) {
            const QRectF r = e->mapRectToScene(QRectF(e->ClientRect()));
            if (byLayout ? r.bottom() < viewTop - DiagramView::kHideMargin - 4
                         : r.top() > viewBottom + 2 * DiagramView::kHideMargin && !target)
                target = dynamic_cast<OT_STGRSEQ*>(e);
        }
        QVERIFY(target);
        QVERIFY(!OffscreenElements::Shown(target));
        if (byLayout) {
            QByteArray words;
            for (int i = 0; i < 120; ++i) words += "w ";
            target->TextWindow->SetText(words);
            Perform(f.doc, SGM_NOTIFYDOC, NotifyDoc::Modified);
            FlushPostQueue();
            QVERIFY(target->mapRectToScene(QRectF(target->ClientRect())).bottom() > viewTop + 20);
        } else {
            bar->setValue(int(target->mapToScene(QPointF(0, 0)).y()) - 10);
        }
        QVERIFY(!OffscreenElements::Shown(target));
        const QPoint at(f.Viewport()->width() / 2, 12);
        QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, at);
        FlushPostQueue();
        QCOMPARE(target->State, ElementState::Selected);
    }

    void aLoopComingIntoViewShowsOnlyWhatLiesInView_data() {
        QTest::addColumn<bool>("byDelete");
        QTest::newRow("scrolled to") << false;
        QTest::newRow("moved up by a delete") << true;
    }
    void aLoopComingIntoViewShowsOnlyWhatLiesInView() {
        // A loop that was hidden as a whole comes into view: the statements of its body in view
        // show, those below the view stay hidden, and the picture and hits are those of a view
        // that hides nothing.
        QFETCH(bool, byDelete);
        Fixture f(30, 60);
        auto* first = qobject_cast<OT_STGRLOOP*>(f.doc->Root()->Block->First());
        auto* second = qobject_cast<OT_STGRLOOP*>(first->Next);
        QVERIFY(!OffscreenElements::Shown(second));
        if (byDelete) {
            const QPointF head = first->mapToScene(QPointF(first->Width() / 2, 3));
            QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, f.View()->mapFromScene(head));
            FlushPostQueue();
            QCOMPARE(first->State, ElementState::Selected);
            // What the menu's command (its key in the main window) runs.
            f.doc->DeleteElemClick();
            FlushPostQueue();
            QCOMPARE(f.doc->Root()->Block->First(), second);
        } else {
            QScrollBar* bar = f.View()->verticalScrollBar();
            bar->setValue(int(second->mapToScene(QPointF(0, 0)).y()) - 40);
        }
        f.Settle();
        QVERIFY(OffscreenElements::Shown(second));
        const QRectF view = f.View()->mapToScene(f.Viewport()->rect()).boundingRect();
        int shown = 0;
        int hidden = 0;
        for (OT_STGRELEM* c = second->Body->First(); c; c = c->Next) {
            const QRectF r = c->mapRectToScene(QRectF(c->ClientRect()));
            if (r.intersects(view)) {
                QVERIFY(c->isVisible());
                ++shown;
            } else if (r.top() > view.bottom() + 2 * DiagramView::kHideMargin) {
                QVERIFY(!OffscreenElements::Shown(c));
                ++hidden;
            }
        }
        QVERIFY(shown > 3);
        QVERIFY(hidden > 20);
        const QList<QPoint> probes = f.Probes();
        QList<OT_STGROBJ*> hits;
        for (QPoint p : probes) hits.append(f.HitAt(p));
        const QImage picture = f.Viewport()->grab().toImage();
        f.View()->SetHiding(false);
        QCOMPARE(f.HiddenCount(), 0);
        QCOMPARE(f.Viewport()->grab().toImage(), picture);
        for (qsizetype i = 0; i < probes.size(); ++i) QCOMPARE(f.HitAt(probes[i]), hits[i]);
    }

    void elementHitFindsWhatTheSceneFinds_data() { hidingChangesNothingSeenOrHit_data(); }
    void elementHitFindsWhatTheSceneFinds() {
        // Over a grid of the whole viewport, on every statement's edges and on the width
        // handles: the walk from the panel names the element and the handle the scene names.
        QFETCH(bool, nested);
        QFETCH(QString, place);
        Fixture f(nested);
        Place(f, place);
        f.Settle();
        QList<QPoint> probes = f.Probes();
        for (int y = 0; y < f.Viewport()->height(); y += 5)
            for (int x = 0; x < f.Viewport()->width(); x += 7) probes.append(QPoint(x, y));
        QList<OT_STGROBJ*> all;
        Fixture::AllElements(f.doc->Root(), all);
        int onHandles = 0;
        for (OT_STGROBJ* e : all) {
            OT_HMOVER* handle = e == f.doc->Root() ? f.doc->Root()->WidthHandle : nullptr;
            if (auto* loop = dynamic_cast<OT_STGRLOOP*>(e)) handle = loop->WidthHandle;
            if (!handle || !handle->isVisible()) continue;
            const QRectF r = handle->mapRectToScene(handle->boundingRect());
            for (const QPointF& p : {r.center(), r.topLeft(), QPointF(r.right(), r.center().y())}) {
                const QPoint v = f.View()->mapFromScene(p);
                if (f.Viewport()->rect().contains(v)) probes.append(v);
            }
        }
        for (QPoint p : probes) {
            bool sceneHandle = false;
            OT_STGROBJ* scene = nullptr;
            const QList<QGraphicsItem*> hit = f.View()->items(p);
            for (QGraphicsItem* item : hit) {
                if (dynamic_cast<OT_HMOVER*>(item)) sceneHandle = true;
                for (QGraphicsItem* i = item; i && !scene; i = i->parentItem())
                    scene = dynamic_cast<OT_STGROBJ*>(i);
                if (scene) break;
            }
            bool walkHandle = false;
            OT_STGROBJ* walk = ElementHit::At(f.View(), p, &walkHandle);
            if (walk != scene || walkHandle != sceneHandle)
                qWarning() << "at" << p << (walk ? walk->ClassName() : QByteArray())
                           << (scene ? scene->ClassName() : QByteArray());
            QCOMPARE(walk, scene);
            QCOMPARE(walkHandle, sceneHandle);
            if (sceneHandle) ++onHandles;
        }
        QVERIFY(onHandles > 0);
    }

    void rowsMovedWhileHiddenShowWhereTheyAre_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("place");
        for (const char* edit : {"grown", "shrunk", "deleted", "undone"}) {
            for (const char* place : {"scrolled to the middle", "scrolled to the end"}) {
                const QByteArray name = QByteArray(edit) + ", " + place;
                QTest::newRow(name.constData())
                    << QString::fromLatin1(edit) << QString::fromLatin1(place);
            }
        }
    }
    void rowsMovedWhileHiddenShowWhereTheyAre() {
        // The first row of a long block changes its height while the rows behind it lie outside
        // the view; scrolled to them, each shows, is painted and is hit where its bounds say.
        QFETCH(QString, edit);
        QFETCH(QString, place);
        Fixture f(false);
        ChangeTheFirstRow(f, edit);
        Place(f, place);
        f.Settle();
        QVERIFY(f.HiddenCount() > 0);
        QList<OT_STGROBJ*> all;
        Fixture::AllElements(f.doc->Root(), all);
        QList<OT_STGRSEQ*> inView;
        for (OT_STGROBJ* e : all) {
            // Whatever shows stands in the scene where its bounds say, text windows included.
            for (const ControlItem* c : {static_cast<const ControlItem*>(e),
                                         static_cast<const ControlItem*>(e->TextWindow)}) {
                if (!c || !c->isVisible()) continue;
                QCOMPARE(c->mapRectToScene(QRectF(c->ClientRect())).toRect(), ExactSceneRect(c));
            }
            auto* st = dynamic_cast<OT_STGRSEQ*>(e);
            const QRect r = ExactSceneRect(e);
            if (st && f.Viewport()->rect().contains(f.View()->mapFromScene(QPointF(r.center()))))
                inView.append(st);
        }
        QVERIFY(inView.size() > 3);

        // A real click at the middle of each row in the view selects that row.
        for (OT_STGRSEQ* st : inView) {
            const QPoint at = f.View()->mapFromScene(QPointF(ExactSceneRect(st).center()));
            QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, at);
            FlushPostQueue();
            QCOMPARE(f.Selected(), QList<OT_STGROBJ*>{st});
            QTest::qWait(QApplication::doubleClickInterval() / 20 + 1);
        }
        f.doc->Root()->DeselectAll();
        f.Settle();

        // The picture is the one with every row shown, and so is every row's place then.
        const QImage picture = f.Viewport()->grab().toImage();
        f.View()->SetHiding(false);
        QCOMPARE(f.Viewport()->grab().toImage(), picture);
        for (OT_STGROBJ* e : all)
            QCOMPARE(e->mapRectToScene(QRectF(e->ClientRect())).toRect(), ExactSceneRect(e));
    }

    void placesAskedOfHiddenRowsAreExact() {
        // Moved while hidden, a row still maps to the scene where it is once asked.
        Fixture f(false);
        ChangeTheFirstRow(f, QStringLiteral("grown"));
        OT_STGRELEM* last = f.doc->Root()->Block->First();
        while (last->Next) last = last->Next;
        QVERIFY(!last->isVisible());
        QCOMPARE(last->SceneClientRect().toRect(), ExactSceneRect(last));
        last->TextWindow->SyncItemPositions();
        QCOMPARE(last->TextWindow->mapRectToScene(QRectF(last->TextWindow->ClientRect())).toRect(),
                 ExactSceneRect(last->TextWindow));
    }

    void onlyOtherHidingCountsAsHidden() {
        // The accessibility tree reports elements outside the view as ever, not as hidden.
        Fixture f(true);
        QList<OT_STGROBJ*> all;
        Fixture::AllElements(f.doc->Root(), all);
        OT_STGROBJ* inner = nullptr;  // a statement in a loop, outside the view
        for (OT_STGROBJ* e : all)
            if (!e->isVisible() && dynamic_cast<OT_STGRSEQ*>(e) &&
                dynamic_cast<OT_STGRLOOP*>(e->ParentElement()->ParentElement()))
                inner = e;
        QVERIFY(inner);
        QVERIFY(!OffscreenElements::HiddenOtherwise(inner));
        QVERIFY(!OffscreenElements::HiddenOtherwise(inner->TextWindow));
        // Hidden for another reason, it counts as hidden, and so do the items it holds.
        inner->TextWindow->setVisible(false);
        QVERIFY(OffscreenElements::HiddenOtherwise(inner->TextWindow));
        inner->ParentElement()->ParentElement()->setVisible(true);
        f.doc->Root()->Block->setVisible(false);
        QVERIFY(OffscreenElements::HiddenOtherwise(inner));
        f.doc->Root()->Block->setVisible(true);
        QVERIFY(!OffscreenElements::HiddenOtherwise(inner));
    }
};

QTEST_MAIN(TestOffscreenElements)
#include "tst_offscreenelements.moc"
