/*
 * Drives the root of a diagram through a fixture and checks its geometry, layout, width handle,
 * selection, settings and drawing. Layout tests put elements into the top block, call LayoutRoot
 * and compare the bounds, while selection tests set states directly and expect DeselectAll to
 * bring them back to Normal. Messages go through a post queue, so a test that looks at a recorder
 * flushes the queue first. The numbers in the expectations follow from a new root of 200 by 100
 * with a frame width of 20.
 */
#include <QMap>
#include <QTest>
#include <memory>

#include "elements/widthhandle.h"
#include "platform/postqueue.h"
#include "support/messagerecorder.h"
#include "support/recordingsurface.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;
using namespace kp::test;

class TestDiagramRoot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row. The recorder set as receiver
    // is a local of its test and gone by now, so the receiver is reset before the queue is
    // flushed.
    void cleanup() {
        SetMainWindowReceiver(nullptr);
        FlushPostQueue();
    }

    void newDiagramHasTitleBarsAndAnEmptyBlock() {
        DiagramFixture f;
        OT_STGRBASE* root = f.root;
        QCOMPARE(root->TextWindow->GetText(), QByteArrayLiteral("Procedure"));
        QCOMPARE(root->FrameWidth, 20);
        QCOMPARE(root->BoundsRect(), QRect(3, 3, 200, 100));
        // The block starts below the title, which takes at least the frame width. With t = 20 the
        // block is 200 - 22 = 178 wide and 100 - 20 - 20 - 1 = 59 high, the last 1 being the line
        // above the bottom frame.
        const int t = std::max(root->TextWindow->Height(), 20);
        QCOMPARE(root->Block->BoundsRect(), QRect(21, t, 200 - 22, 100 - 20 - t - 1));
        QVERIFY(root->Block->Children().isEmpty());
        QCOMPARE(root->WidthHandle->Position, 20);
        // The handle is 4 wide and centred on its position, so position 20 gives left 18. It
        // reaches one pixel lower than the block.
        QCOMPARE(root->WidthHandle->BoundsRect(), QRect(18, t, 4, 100 - 20 - t));
        QCOMPARE(root->Root, root);
        QCOMPARE(root->Block->Root, root);

        RecordingSurface s;
        root->DrawShape(s, QPoint(0, 0));
        // The inner edge is one open line: along the top at t - 1 from the right, down at x 20 and
        // back to the right at 79, which is 100 - 20 - 1.
        QCOMPARE(s.log,
                 QStringList{QStringLiteral("polyline 199,%1 20,%1 20,79 199,79").arg(t - 1)});
    }

    void minimalSizesFollowTheBlockAndTheTitle() {
        DiagramFixture f;
        OT_STGRBASE* root = f.root;
        const int title = root->TextWindow->HeightForWidth(200);
        // Title, an empty block of 20, the bottom frame of 20 and one line: a title no higher than
        // 20 gives 61.
        QCOMPARE(root->MinHeight(200), std::max(title, 20) + 20 + 20 + 1);
        QCOMPARE(root->MinWidth(), std::max(20 + 20 + 3, root->TextWindow->GetMinWidth()));
    }

    void aLayoutMeasuresOnlyWhatChangedSinceTheLast() {
        // Two loops side by side in the top block, each holding one leaf that counts how
        // often it is measured.
        struct CountingLeaf : TestElement {
            using TestElement::TestElement;
            int measured = 0;
            // The height still comes from the base class, so counting does not change the layout.
            int ComputeMinHeight(int width) override {
                ++measured;
                return TestElement::ComputeMinHeight(width);
            }
        };
        DiagramFixture f;
        CountingLeaf* leaves[2];
        TestCompound* loops[2];
        for (int i = 0; i < 2; ++i) {
            loops[i] = new TestCompound(f.root->Block);
            Append(f.root->Block, loops[i]);
            leaves[i] = new CountingLeaf(loops[i]->Body, 20);
            Append(loops[i]->Body, leaves[i]);
        }
        // The first layout has to measure both leaves; it also fixes the positions that the later
        // steps compare with.
        f.root->LayoutRoot();
        QVERIFY(leaves[0]->measured > 0 && leaves[1]->measured > 0);
        const QRect second = loops[1]->BoundsRect();

        // With the counters at zero, the second layout shows what it measures by itself. Nothing
        // has changed, so that must be nothing at all.
        leaves[0]->measured = leaves[1]->measured = 0;
        f.root->LayoutRoot();
        QCOMPARE(leaves[0]->measured + leaves[1]->measured, 0);

        // Only the first leaf changes, from 20 to 50. Its own loop is measured again, while the
        // second loop keeps its result and just moves down by 50 - 20 = 30.
        leaves[0]->SetMinHeight(50);
        f.root->LayoutRoot();
        QCOMPARE(leaves[1]->measured, 0);
        QVERIFY(leaves[0]->measured > 0);
        QCOMPARE(loops[0]->Height(), 50);
        // The unchanged loop moves down.
        QCOMPARE(loops[1]->Top(), second.top() + 30);

        // A wider panel arranges everything at the new width.
        f.panel->SetInnerWidth(f.panel->InnerWidth() + 40);
        f.root->LayoutRoot();
        // The leaf is 10 narrower than the loop around it, so it gets the loop's old width plus
        // the 40 added to the panel, minus 10.
        QCOMPARE(leaves[1]->Width(), second.width() + 40 - 10);
    }

    void aTitleWiderThanTheBlockWidensTheRoot() {
        DiagramFixture f;
        // A name without blanks offers no place to break the line, which pushes the title's
        // minimum width beyond the 200 a new root has.
        f.root->TextWindow->SetText(
            QByteArrayLiteral("Ein_sehr_langer_Prozedurname_ohne_jede_Leerstelle_dazwischen"));
        const int wanted = f.root->TextWindow->GetMinWidth();
        QVERIFY(wanted > 200);
        f.root->LayoutRoot();
        QCOMPARE(f.root->Width(), wanted);
        QCOMPARE(f.panel->InnerWidth(), wanted);
    }

    void theRootGrowsButNeverShrinks() {
        DiagramFixture f;
        // Six elements of 30 need 180, more than the whole root has at first, so the layout must
        // make it grow.
        for (int i = 0; i < 6; ++i) Append(f.root->Block, new TestElement(f.root->Block, 30));
        f.root->LayoutRoot();
        const int grown = f.root->Height();
        QCOMPARE(grown, f.root->MinHeight(f.root->Width()));
        // The panel leaves 3 pixels on each side of the root, which sits at 3,3, hence 6 more in
        // height.
        QCOMPARE(f.panel->Height(), grown + 6);
        // An empty block would need far less room, but the layout keeps the height it finds.
        f.root->Block->Clear();
        f.root->LayoutRoot();
        QCOMPARE(f.root->Height(), grown);
        // The minimal-size command: the panel becomes tiny, the layout grows it back.
        f.panel->SetBounds(0, 0, 20, 20);
        // Starting from a panel that is too small, the root ends at exactly its minimum in both
        // directions.
        f.root->LayoutRoot();
        QCOMPARE(f.root->Height(), f.root->MinHeight(f.root->Width()));
        QCOMPARE(f.root->Width(), f.root->MinWidth());
    }

    void draggingTheWidthHandleSetsTheFrameWidth_data() {
        QTest::addColumn<int>("releaseX");  // in the root's coordinates
        QTest::addColumn<int>("frameWidth");
        QTest::newRow("wider") << 45 << 45;
        QTest::newRow("below the floor of 5") << 2 << 5;
    }
    void draggingTheWidthHandleSetsTheFrameWidth() {
        QFETCH(int, releaseX);
        QFETCH(int, frameWidth);
        MessageRecorder doc;
        DiagramFixture f;
        f.panel->SetOwnerWindow(&doc);
        f.Show();
        OT_HMOVER* handle = f.root->WidthHandle;
        QWidget* vp = f.view->viewport();
        // The press is at x 2 of the handle, which is 18 + 2 = 20 in the root and so equals the
        // current position. The x of the release is therefore the new frame width, without an
        // offset to add.
        const QPoint start = f.ViewPoint(handle, {2, 10});
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        QTest::mouseMove(vp, f.ViewPoint(f.root, {releaseX, 20}));
        QVERIFY(handle->Dragging);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.ViewPoint(f.root, {releaseX, 20}));
        QVERIFY(!handle->Dragging);
        QCOMPARE(f.root->FrameWidth, frameWidth);
        QCOMPARE(handle->Position, frameWidth);
        QVERIFY(!handle->Moved);
        // A notice that was posted during the drag reaches the recorder only now, so counting
        // comes after the flush.
        FlushPostQueue();
        QCOMPARE(doc.Count(SGM_NOTIFYDOC, NotifyDoc::Modified),
                 1);  // the document becomes modified
    }

    void deselectAllDuringAnInsertModeEndsIt() {
        MessageRecorder main;
        SetMainWindowReceiver(&main);
        DiagramFixture f;
        Perform(f.root, SGM_STARTINSERT);
        FlushPostQueue();
        QVERIFY(main.log.isEmpty());  // starting posts nothing
        QCOMPARE(f.root->InsertMode, quint8(1));
        f.root->DeselectAll();
        FlushPostQueue();
        QCOMPARE(main.log, QStringList{QStringLiteral("5403:0")});
        // The deselection sent the main window one message. The mode itself is checked only after
        // SGM_ENDINSERT has been performed on the root.
        Perform(f.root, SGM_ENDINSERT);
        QCOMPARE(f.root->InsertMode, quint8(0));
    }

    void deselectAllReachesEveryMarkedElement_data() {
        // What is marked before the deselection, by name: a, c (holding b1 and b2), d, the
        // root; "moved" is an element selected in another diagram and then moved into this one.
        QTest::addColumn<QString>("selectedNames");
        QTest::addColumn<QString>("neutralNames");
        QTest::newRow("nothing") << QString() << QString();
        QTest::newRow("a statement") << QStringLiteral("a") << QString();
        QTest::newRow("a compound with what it holds") << QStringLiteral("c") << QString();
        QTest::newRow("an element inside a compound") << QStringLiteral("b2") << QString();
        QTest::newRow("several, as with Ctrl") << QStringLiteral("a b1 d") << QString();
        QTest::newRow("the whole diagram") << QStringLiteral("root") << QString();
        QTest::newRow("left marked by an insert mode") << QString() << QStringLiteral("b1 d");
        QTest::newRow("selected and marked") << QStringLiteral("c") << QStringLiteral("a");
        QTest::newRow("moved in while selected") << QStringLiteral("moved") << QString();
    }

    void deselectAllReachesEveryMarkedElement() {
        QFETCH(QString, selectedNames);
        QFETCH(QString, neutralNames);
        const QStringList selected = selectedNames.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList neutral = neutralNames.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        DiagramFixture f;
        OT_STGRGRP* block = f.root->Block;
        // The rows name their elements, so the map ties each name to the object. The root is in it
        // from the start and is checked like the others.
        QMap<QString, OT_STGROBJ*> named{{QStringLiteral("root"), f.root}};
        auto add = [&](const QString& name, OT_STGRGRP* into, OT_STGRELEM* e) {
            Append(into, e);
            named[name] = e;
        };
        add(QStringLiteral("a"), block, new TestElement(block));
        auto* c = new TestCompound(block);
        add(QStringLiteral("c"), block, c);
        add(QStringLiteral("b1"), c->Body, new TestElement(c->Body));
        add(QStringLiteral("b2"), c->Body, new TestElement(c->Body));
        add(QStringLiteral("d"), block, new TestElement(block));
        if (selected.contains(QStringLiteral("moved"))) {
            DiagramFixture other;
            auto* e = new TestElement(other.root->Block);
            Append(other.root->Block, e);
            e->SetState(ElementState::Selected);
            // The other fixture is destroyed at the end of this scope, so the element needs its
            // new owner before that to live on in this diagram.
            e->SetOwner(block);
            Append(block, e);
            Perform(e, SGM_REATTACH);
            e->SetState(ElementState::Selected);  // the reattachment recoloured it only
            named[QStringLiteral("moved")] = e;
        }
        for (const QString& n : selected) named[n]->SetState(ElementState::Selected);
        for (const QString& n : neutral) named[n]->SetState(ElementState::Neutral);
        // An element that came selected was counted by the diagram it came from.
        if (!selected.contains(QStringLiteral("moved")))
            QCOMPARE(f.root->HasSelection(), !selected.isEmpty());

        f.root->DeselectAll();
        // All named objects are looked at, marked or not, and the key tells which one failed.
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            QVERIFY2(it.value()->State == ElementState::Normal, qPrintable(it.key()));
        QVERIFY(!f.root->HasSelection());
        // Selecting again after that works as on a fresh diagram.
        named[QStringLiteral("b1")]->SetState(ElementState::Selected);
        f.root->DeselectAll();
        QCOMPARE(named[QStringLiteral("b1")]->State, ElementState::Normal);
    }

    void anElementThatLeftKeepsItsStateInItsNewDiagram() {
        DiagramFixture first;
        DiagramFixture second;
        auto* e = new TestElement(first.root->Block);
        Append(first.root->Block, e);
        e->SetState(ElementState::Selected);
        // Cut into the other diagram, still selected there.
        first.root->Block->Next = nullptr;
        // The block's Next is the head of its element list, so clearing it took the element out of
        // the first diagram while its state stayed Selected.
        e->SetOwner(second.root->Block);
        Append(second.root->Block, e);
        // The first diagram must no longer touch an element that has moved on; only its new
        // diagram may reset it.
        first.root->DeselectAll();
        QCOMPARE(e->State, ElementState::Selected);
        second.root->DeselectAll();
        QCOMPARE(e->State, ElementState::Normal);
        // Freed while selected: the diagram it was in deselects the rest without it.
        auto* gone = new TestElement(second.root->Block);
        Append(second.root->Block, gone);
        gone->SetState(ElementState::Selected);
        e->SetState(ElementState::Selected);
        // The list is relinked by hand to hold just e, so that nothing in the block points to the
        // other element when it is deleted.
        second.root->Block->Next = e;
        e->Next = nullptr;
        delete gone;
        second.root->DeselectAll();
        QCOMPARE(e->State, ElementState::Normal);
    }

    void theRootOfASceneFollowsTheRoot() {
        QGraphicsScene empty;
        QCOMPARE(DiagramRootIn(&empty), nullptr);
        QCOMPARE(DiagramRootIn(nullptr), nullptr);
        // Held by a pointer so that the test can free the whole fixture half way through.
        auto f = std::make_unique<DiagramFixture>();
        QCOMPARE(DiagramRootIn(&f->scene), f->root);
        QCOMPARE(DiagramRootIn(&f->scene), f->root);  // asked again: the same
        // The root moves to another scene: found there, and no longer in its first.
        QGraphicsScene other;
        f->scene.removeItem(f->panel);
        other.addItem(f->panel);
        QCOMPARE(DiagramRootIn(&f->scene), nullptr);
        QCOMPARE(DiagramRootIn(&other), f->root);
        // Another diagram in its place after the first is freed.
        other.removeItem(f->panel);
        f->scene.addItem(f->panel);
        // Whatever the lookup remembers from the earlier calls must not outlive the root, or the
        // queries below would return a freed object.
        f.reset();
        DiagramFixture second;
        QCOMPARE(DiagramRootIn(&second.scene), second.root);
        QCOMPARE(DiagramRootIn(&other), nullptr);
    }

    void newSettingsRecolourAndClearTheSelection() {
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block);
        Append(f.root->Block, e);
        e->SetState(ElementState::Selected);
        DiagramSettings s;
        s.Transparent = false;
        s.Titelrahmen = Rgb(10, 20, 30);
        s.Stift = Rgb(1, 1, 1);
        s.Text = Rgb(9, 9, 9);
        // The element is selected when the settings arrive. Afterwards it is Normal and draws with
        // Stift, not with a selection colour.
        f.root->ApplySettings(s);
        QCOMPARE(e->State, ElementState::Normal);
        QVERIFY(!f.root->HasSelection());
        QCOMPARE(e->CanvasPen().color, Rgb(1, 1, 1));
        QCOMPARE(f.root->CanvasBrush().style, BrushStyle::Solid);
        QCOMPARE(f.root->CanvasBrush().color, Rgb(10, 20, 30));
        QCOMPARE(f.root->FontColor(), Rgb(9, 9, 9));
        // Transparent: a clear brush and the host's font.
        s.Transparent = true;
        f.root->ApplySettings(s);
        QCOMPARE(f.root->CanvasBrush().style, BrushStyle::Clear);
        QVERIFY(f.root->ParentFont());
    }

    void drawToDrawsFrameTitleAndBlock() {
        DiagramFixture f;
        Append(f.root->Block, new TestElement(f.root->Block));
        f.root->LayoutRoot();
        RecordingSurface s;
        f.root->DrawTo(s, QPoint(0, 0));
        QCOMPARE(s.log.first(), QStringLiteral("rect 0,0 200,100"));
        QVERIFY(s.log.filter(QStringLiteral("fill")).isEmpty());  // transparent: no fill
        // The title is the only text, as the test element draws none.
        QCOMPARE(s.Texts().size(), 1);
        QVERIFY(s.Texts().first().endsWith(QStringLiteral("Procedure")));

        DiagramSettings opaque;
        opaque.Transparent = false;
        f.root->ApplySettings(opaque);
        RecordingSurface s2;
        f.root->DrawTo(s2, QPoint(0, 0));
        const int t = f.root->Block->Top();
        // With t = 20 the fill is 20,19 179x60: it starts on the inner line and covers x 20 to 198
        // and y 19 to 78, leaving the outer frame lines alone.
        QCOMPARE(s2.log.filter(QStringLiteral("fill")),
                 QStringList{QStringLiteral("fill 20,%1 179x%2").arg(t - 1).arg(79 - t + 1)});
    }

    void relayoutRequestsClimbToTheRoot() {
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block, 20);
        Append(f.root->Block, e);
        f.root->LayoutRoot();
        e->SetMinHeight(300);
        // The element is told about its own change, and the root has to react without LayoutRoot
        // being called here. The flush lets a queued layout run first.
        Perform(e, SGM_RELAYOUT, RelayoutCode::Changed);
        FlushPostQueue();
        QVERIFY(f.root->Height() >= 300);
        QCOMPARE(e->Height(), f.root->Block->Height());
    }
};

QTEST_MAIN(TestDiagramRoot)
#include "tst_diagramroot.moc"
