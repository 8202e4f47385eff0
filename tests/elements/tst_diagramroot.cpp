#include <QTest>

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
        const int t = std::max(root->TextWindow->Height(), 20);
        QCOMPARE(root->Block->BoundsRect(), QRect(21, t, 200 - 22, 100 - 20 - t - 1));
        QVERIFY(root->Block->Children().isEmpty());
        QCOMPARE(root->WidthHandle->Position, 20);
        QCOMPARE(root->WidthHandle->BoundsRect(), QRect(18, t, 4, 100 - 20 - t));
        QCOMPARE(root->Root, root);
        QCOMPARE(root->Block->Root, root);

        RecordingSurface s;
        root->DrawShape(s, QPoint(0, 0));
        QCOMPARE(s.log,
                 QStringList{QStringLiteral("polyline 199,%1 20,%1 20,79 199,79").arg(t - 1)});
    }

    void minimalSizesFollowTheBlockAndTheTitle() {
        DiagramFixture f;
        OT_STGRBASE* root = f.root;
        const int title = root->TextWindow->HeightForWidth(200);
        QCOMPARE(root->MinHeight(200), std::max(title, 20) + 20 + 20 + 1);
        QCOMPARE(root->MinWidth(), std::max(20 + 20 + 3, root->TextWindow->GetMinWidth()));
    }

    void aTitleWiderThanTheBlockWidensTheRoot() {
        DiagramFixture f;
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
        for (int i = 0; i < 6; ++i) Append(f.root->Block, new TestElement(f.root->Block, 30));
        f.root->LayoutRoot();
        const int grown = f.root->Height();
        QCOMPARE(grown, f.root->MinHeight(f.root->Width()));
        QCOMPARE(f.panel->Height(), grown + 6);
        f.root->Block->Clear();
        f.root->LayoutRoot();
        QCOMPARE(f.root->Height(), grown);
        // The minimal-size command: the panel becomes tiny, the layout grows it back.
        f.panel->SetBounds(0, 0, 20, 20);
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
        const QPoint start = f.ViewPoint(handle, {2, 10});
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        QTest::mouseMove(vp, f.ViewPoint(f.root, {releaseX, 20}));
        QVERIFY(handle->Dragging);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.ViewPoint(f.root, {releaseX, 20}));
        QVERIFY(!handle->Dragging);
        QCOMPARE(f.root->FrameWidth, frameWidth);
        QCOMPARE(handle->Position, frameWidth);
        QVERIFY(!handle->Moved);
        FlushPostQueue();
        QCOMPARE(doc.Count(SGM_NOTIFYDOC, 1),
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
        Perform(f.root, SGM_ENDINSERT);
        QCOMPARE(f.root->InsertMode, quint8(0));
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
        QCOMPARE(s.Texts().size(), 1);
        QVERIFY(s.Texts().first().endsWith(QStringLiteral("Procedure")));

        DiagramSettings opaque;
        opaque.Transparent = false;
        f.root->ApplySettings(opaque);
        RecordingSurface s2;
        f.root->DrawTo(s2, QPoint(0, 0));
        const int t = f.root->Block->Top();
        QCOMPARE(s2.log.filter(QStringLiteral("fill")),
                 QStringList{QStringLiteral("fill 20,%1 179x%2").arg(t - 1).arg(79 - t + 1)});
    }

    void relayoutRequestsClimbToTheRoot() {
        DiagramFixture f;
        auto* e = new TestElement(f.root->Block, 20);
        Append(f.root->Block, e);
        f.root->LayoutRoot();
        e->SetMinHeight(300);
        Perform(e, SGM_RELAYOUT, RelayoutCode::Changed);
        FlushPostQueue();
        QVERIFY(f.root->Height() >= 300);
        QCOMPARE(e->Height(), f.root->Block->Height());
    }
};

QTEST_MAIN(TestDiagramRoot)
#include "tst_diagramroot.moc"
