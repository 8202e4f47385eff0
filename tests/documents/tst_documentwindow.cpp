#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "documents/diagramview.h"
#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "documents/widgets/savedialog.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/elementchain.h"
#include "platform/postqueue.h"
#include "support/messagerecorder.h"
#include "support/standinowner.h"
#include "support/testelements.h"
#include "texts/minieditdialog.h"
#include "texts/textwindow.h"

using namespace kp;

namespace {

// Holds one active document in a shown owner window. The destructor body runs before the members
// go, so the owner still exists while the document's frame is deleted.
struct DocumentFixture {
    // The element classes are registered first, because a new document already has a root element.
    // The closing flush runs what showing and activating the window posted, so a test starts with
    // an empty queue.
    DocumentFixture() {
        RegisterStandardElements();
        owner.show();
        doc = new TMDIChild(&owner, QString(), 1, owner.toolbarHost, DiagramSettings());
        owner.area->addSubWindow(doc->Frame());
        doc->Frame()->show();
        // A small, fixed client size gives the scroll and click tests the same starting point
        // whatever size the MDI area chose for the frame.
        doc->SetClientSize(200, 200);
        QApplication::setActiveWindow(&owner);
        owner.area->setActiveSubWindow(doc->Frame());
        FlushPostQueue();
    }
    // Needs a doc with a live frame. The first flush lets pending messages reach the document
    // while it exists; the second runs those that its destruction posts.
    ~DocumentFixture() {
        FlushPostQueue();
        delete doc->Frame();
        FlushPostQueue();
    }
    test::StandInOwner owner;
    TMDIChild* doc = nullptr;

    QWidget* Viewport() const { return doc->View()->viewport(); }
    // Turns a point in an item's own coordinates into viewport coordinates, going through the
    // scene. The scroll position is thereby taken into account, so the result holds only until the
    // view scrolls.
    QPoint ViewPoint(const QGraphicsItem* item, QPoint local) const {
        return doc->View()->mapFromScene(item->mapToScene(QPointF(local)));
    }
    /// A diagram far larger than the window, so both directions can scroll.
    void MakeLargePanel() {
        doc->Panel()->SetBounds(0, 0, 2000, 2000);
        // Setting the bounds is followed by this call so that the scroll range fits the new size.
        // A scroll bar limits its value to its range, and a start position set under the old range
        // would be cut down.
        doc->View()->SyncScrollArea();
    }
};

}  // namespace

class TestDocumentWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, when the fixture is already gone, so that nothing
    // left in the queue runs during the next one.
    void cleanup() { FlushPostQueue(); }

    // After an edit that moves the elements behind it, the window shows what painting the
    // whole view afresh shows: every place an element left is painted again.
    void anEditShowsAsAFreshPaintDoes_data() {
        QTest::addColumn<int>("edit");
        QTest::newRow("the first removed, the others move up") << 0;
        QTest::newRow("the first grows, the others move down") << 1;
        QTest::newRow("one put in at the top") << 2;
        QTest::newRow("the last shrinks") << 3;
    }
    void anEditShowsAsAFreshPaintDoes() {
        QFETCH(int, edit);
        DocumentFixture f;
        f.doc->SetClientSize(300, 300);
        OT_STGRGRP* top = f.doc->Root()->Block;
        QList<OT_STGRELEM*> statements;
        for (int i = 0; i < 6; ++i) {
            OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", top, 0, 0, 100, 20);
            e->TextWindow->SetText("s := " + QByteArray::number(i) + " und noch etwas Text");
            test::Append(top, e);
            statements << e;
        }
        // One flush is not enough: a message that is handled may post another, and painting waits
        // for the event loop. Three rounds of both let layout and repaint follow each other.
        auto settle = [&] {
            for (int i = 0; i < 3; ++i) {
                FlushPostQueue();
                QApplication::processEvents();
            }
        };
        settle();
        // The whole view is painted before the edit, so that anything stale found later comes from
        // the edit itself.
        f.Viewport()->repaint();
        settle();
        switch (edit) {
            case 0:
                // The element is taken out of the chain before it is deleted, so no neighbour is
                // left pointing at freed memory.
                ElementChain::Unlink(top, statements[0]);
                delete statements[0];
                break;
            case 1:
                statements[0]->TextWindow->SetText(
                    "s := 0 mit einem Text, der drei oder vier Zeilen braucht, so lang ist er");
                break;
            case 2: {
                OT_STGRELEM* e = CreateElementByName("OT_STGRSEQ", top, 0, 0, 100, 20);
                e->TextWindow->SetText("neu := 1");
                // Giving the group itself as the element to link behind puts the new one first,
                // ahead of all six statements. The message that follows tells it about its new
                // place.
                ElementChain::LinkBehind(top, top, e);
                Perform(e, SGM_REATTACH, 0, 0);
                break;
            }
            default:
                statements[5]->TextWindow->SetText("x");
                break;
        }
        settle();
        QScreen* screen = f.owner.screen();
        // The grab covers the whole owner window, so the viewport's rectangle is worked out in the
        // owner's coordinates and cut from the image.
        const QRect area(f.Viewport()->mapTo(&f.owner, QPoint(0, 0)), f.Viewport()->size());
        // The pixels are taken from the screen on purpose. QWidget::grab would paint the widget
        // anew, and leftovers of the old picture would never be seen.
        const QImage shown = screen->grabWindow(f.owner.winId()).toImage().copy(area);
        f.Viewport()->repaint();
        settle();
        const QImage fresh = screen->grabWindow(f.owner.winId()).toImage().copy(area);
        // If both grabs failed, the two null images would compare as equal, so a null one has to
        // fail first.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size(), f.Viewport()->size());
        QVERIFY(shown == fresh);
    }

    void newDocumentIsNumberedAndMarkedWhenChanged() {
        DocumentFixture f;
        QCOMPARE(f.doc->Frame()->windowTitle(), QStringLiteral("\"Struktogramm\"-1"));
        QVERIFY(!f.doc->Modified());
        QCOMPARE(f.doc->Root()->TextWindow->GetText(), QByteArrayLiteral("Procedure"));
        // The message is performed at once, not posted, so the mark and both titles can be checked
        // without a flush.
        Perform(f.doc, SGM_NOTIFYDOC, NotifyDoc::Modified);
        QVERIFY(f.doc->Modified());
        QCOMPARE(f.doc->Frame()->windowTitle(), QStringLiteral("* \"Struktogramm\"-1"));
        QCOMPARE(f.doc->windowTitle(), QStringLiteral("* \"Struktogramm\"-1"));
    }

    void captionMarkers_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("oldFormat");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("title");
        QTest::newRow("untitled") << QString() << false << false << 0
                                  << QStringLiteral("\"Struktogramm\"-1");
        // The version counts only for files in an old format: 32767, the largest qint16, leaves no
        // trace in the title as long as oldFormat is false.
        QTest::newRow("current format shows no version")
            << QStringLiteral("/home/u/a.stg") << false << false << 32767
            << QStringLiteral("a.stg");
        QTest::newRow("97.00") << QStringLiteral("/home/u/a.stg") << false << true << 0
                               << QStringLiteral("a.stg [97.00]");
        QTest::newRow("97.03") << QStringLiteral("/home/u/a.stg") << false << true << 1
                               << QStringLiteral("a.stg [97.03]");
        QTest::newRow("old format") << QStringLiteral("/home/u/a.stg") << false << true << -1
                                    << QStringLiteral("a.stg [old]");
        QTest::newRow("unknown version") << QStringLiteral("/home/u/a.stg") << false << true << 7
                                         << QStringLiteral("a.stg [????]");
        QTest::newRow("changed and old") << QStringLiteral("/home/u/a.stg") << true << true << 0
                                         << QStringLiteral("* a.stg [97.00]");
        // Folders are cut off at a backslash as well as at a slash, and the next row shows that a
        // drive colon ends the folder part too, on whichever platform the test runs.
        QTest::newRow("backslash path") << QStringLiteral("C:\\DIAGRAMS\\B.STG") << false << false
                                        << 0 << QStringLiteral("B.STG");
        QTest::newRow("drive without folder")
            << QStringLiteral("D:NAME.STG") << false << false << 0 << QStringLiteral("NAME.STG");
        // The path ends in a slash, so nothing is left to show as a name and the title falls back
        // on the numbered caption given at construction.
        QTest::newRow("no name part keeps the caption")
            << QStringLiteral("/home/u/") << false << false << 0
            << QStringLiteral("\"Struktogramm\"-1");
        // Qt treats [*] in a window title as the place for its own modified mark and would hide
        // it; doubling it makes it appear literally.
        QTest::newRow("placeholder characters shown as they are")
            << QStringLiteral("/x/odd[*].stg") << true << false << 0
            << QStringLiteral("* odd[*].stg");
    }
    void captionMarkers() {
        QFETCH(QString, fileName);
        QFETCH(bool, modified);
        QFETCH(bool, oldFormat);
        QFETCH(int, version);
        QFETCH(QString, title);
        DocumentFixture f;
        f.doc->SetFileFormat(oldFormat, qint16(version));
        f.doc->SetFileName(fileName);
        f.doc->SetModified(modified);
        QCOMPARE(f.doc->MarkedTitle(), title);
        // The frame keeps "[*]" doubled, which shows as itself.
        QCOMPARE(
            f.doc->Frame()->windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")),
            title);
    }

    void changeClearsTheSelection() {
        DocumentFixture f;
        f.doc->Root()->SetState(ElementState::Selected);
        QVERIFY(f.doc->Root()->HasSelection());
        // A change notice drops the selection as a side effect, so code that wants to keep working
        // on the selected elements must not rely on it afterwards.
        Perform(f.doc, SGM_NOTIFYDOC, NotifyDoc::Modified);
        QVERIFY(!f.doc->Root()->HasSelection());
        QCOMPARE(f.doc->Root()->State, ElementState::Normal);
    }

    void maximiseTwiceRestoresTheBounds_data() {
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("maximise command") << false;
        QTest::newRow("double click on the title bar") << true;
    }
    // The window has its own enlarged state in place of Qt's maximised one. The first command
    // fills the MDI viewport and remembers the old bounds, and the second puts them back, so the
    // frame never reports itself as maximised.
    void maximiseTwiceRestoresTheBounds() {
        QFETCH(bool, byTitleBar);
        DocumentFixture f;
        QMdiSubWindow* frame = f.doc->Frame();
        const QRect before(30, 40, 260, 230);
        frame->setGeometry(before);
        auto maximise = [&] {
            if (byTitleBar) {
                const int titleHeight =
                    frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
                // Half the width and half the title bar's height: for the 260 pixel wide frame x
                // is 130, well away from the icon on the left and the buttons on the right.
                const QPoint onTitle(frame->width() / 2, titleHeight / 2);
                // QMdiSubWindow works out from pointer moves whether the pointer is over its title
                // bar, so the move has to come before the double click.
                QTest::mouseMove(frame, onTitle);
                QTest::mouseDClick(frame, Qt::LeftButton, {}, onTitle);
            } else {
                frame->showMaximized();
            }
        };
        maximise();
        QVERIFY(f.doc->Enlarged());
        QVERIFY(!frame->isMaximized());
        QVERIFY(!(frame->windowState() & Qt::WindowMaximized));
        const QSize area = f.owner.area->viewport()->size();
        QCOMPARE(frame->geometry(), QRect(QPoint(0, 0), area));
        QCOMPARE(f.doc->SavedBounds(), before);
        maximise();
        QVERIFY(!f.doc->Enlarged());
        QVERIFY(!frame->isMaximized());
        QCOMPARE(frame->geometry(), before);
    }

    void minimiseKeepsTheBoundsUnlessEnlarged() {
        DocumentFixture f;
        QMdiSubWindow* frame = f.doc->Frame();
        const QRect before(20, 25, 240, 210);
        frame->setGeometry(before);
        frame->showMinimized();
        QVERIFY(frame->isMinimized());
        QCOMPARE(f.doc->SavedBounds(), before);
        // Maximising a minimised window fills the free area; the next maximise brings back
        // the bounds from before the minimise.
        frame->showMaximized();
        QVERIFY(!frame->isMinimized());
        QVERIFY(!frame->isMaximized());
        QVERIFY(f.doc->Enlarged());
        QCOMPARE(frame->geometry(), QRect(QPoint(0, 0), f.owner.area->viewport()->size()));
        // Being enlarged outlasts the minimise. The maximise that follows therefore counts as the
        // second of a pair and restores 240 by 210 at (20, 25) instead of filling the area again.
        frame->showMinimized();
        QCOMPARE(f.doc->SavedBounds(), before);  // enlarged: the earlier bounds stay
        frame->showMaximized();
        QCOMPARE(frame->geometry(), before);
    }

    void scrollKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        // Client area 401 x 301: half the height is 150, half the width 200.
        const int none = int(Qt::NoModifier);
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("Page Down: half the client height")
            << int(Qt::Key_PageDown) << none << QPoint(0, 0) << QPoint(0, 150);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << QPoint(0, 400) << QPoint(0, 250);
        // 100 - 150 would give -50, and the position stops at 0. The row above has room enough:
        // 400 - 150 = 250.
        QTest::newRow("Page Up stops at the top")
            << int(Qt::Key_PageUp) << none << QPoint(0, 100) << QPoint(0, 0);
        // Only the vertical position changes; the horizontal 70 has to survive.
        QTest::newRow("Home") << int(Qt::Key_Home) << none << QPoint(70, 400) << QPoint(70, 0);
        QTest::newRow("Down: one step")
            << int(Qt::Key_Down) << none << QPoint(0, 0) << QPoint(0, 20);
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << QPoint(0, 0) << QPoint(0, 150);
        QTest::newRow("Up") << int(Qt::Key_Up) << none << QPoint(0, 100) << QPoint(0, 80);
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << QPoint(0, 400) << QPoint(0, 250);
        QTest::newRow("Right") << int(Qt::Key_Right) << none << QPoint(0, 0) << QPoint(20, 0);
        QTest::newRow("Ctrl+Right: half the client width")
            << int(Qt::Key_Right) << ctrl << QPoint(0, 0) << QPoint(200, 0);
        QTest::newRow("Left") << int(Qt::Key_Left) << none << QPoint(100, 0) << QPoint(80, 0);
        QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl << QPoint(300, 0) << QPoint(100, 0);
    }
    void scrollKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        DocumentFixture f;
        f.MakeLargePanel();
        // The odd sizes show that halves are rounded down: 301 / 2 = 150 and 401 / 2 = 200.
        f.doc->SetClientSize(401, 301);
        QCOMPARE(f.doc->ClientHeight(), 301);
        QCOMPARE(f.doc->ClientWidth(), 401);
        // The start values must lie within the scroll range, or setValue would cut them. With a
        // 2000 pixel panel and a 301 pixel client height there is ample room for the largest, 400.
        f.doc->View()->horizontalScrollBar()->setValue(start.x());
        f.doc->View()->verticalScrollBar()->setValue(start.y());
        QTest::keyClick(f.doc->View(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.doc->ScrollPosition(), end);
    }

    void endGoesToTheBottom() {
        DocumentFixture f;
        f.MakeLargePanel();
        QTest::keyClick(f.doc->View(), Qt::Key_End);
        QScrollBar* v = f.doc->View()->verticalScrollBar();
        // Without this check a view that can't scroll at all would pass the next one, as 0 equals
        // 0.
        QVERIFY(v->maximum() > 0);
        QCOMPARE(v->value(), v->maximum());
    }

    void scrollableAreaReachesTwentyPixelsBeyondThePanel() {
        DocumentFixture f;
        f.doc->Panel()->SetBounds(50, 30, 400, 300);
        f.doc->View()->SyncScrollArea();
        // The area starts at the origin and not at the panel, so the panel's offset counts as
        // well: 50 + 400 + 20 = 470 across and 30 + 300 + 20 = 350 down.
        QCOMPARE(f.doc->View()->sceneRect(), QRectF(0, 0, 470, 350));
        f.doc->SetClientSize(200, 200);
        QCOMPARE(f.doc->ClientHeight(), 200);
        // A scroll bar's maximum is the area less the visible part: 350 - 200 = 150 here, and 470
        // - 200 = 270 for the horizontal one.
        QCOMPARE(f.doc->View()->verticalScrollBar()->maximum(), 350 - 200);
        QCOMPARE(f.doc->View()->horizontalScrollBar()->maximum(), 470 - 200);
    }

    void shiftCtrlHomePutsThePanelTopLeft() {
        DocumentFixture f;
        f.doc->Panel()->SetBounds(150, 90, 500, 400);
        f.doc->View()->SyncScrollArea();
        f.doc->View()->horizontalScrollBar()->setValue(120);
        f.doc->View()->verticalScrollBar()->setValue(80);
        // With both modifiers Home moves the panel itself, not only the view. Its size stays, and
        // the scene shrinks with the lost offset: 0 + 500 + 20 = 520 by 0 + 400 + 20 = 420.
        QTest::keyClick(f.doc->View(), Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(f.doc->Panel()->BoundsRect(), QRect(0, 0, 500, 400));
        QCOMPARE(f.doc->ScrollPosition(), QPoint(0, 0));
        QCOMPARE(f.doc->View()->sceneRect(), QRectF(0, 0, 520, 420));
    }

    void escapeAndBackgroundClickDeselect_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Esc") << false;
        QTest::newRow("click on the background") << true;
    }
    void escapeAndBackgroundClickDeselect() {
        QFETCH(bool, byClick);
        DocumentFixture f;
        OT_STGRBASE* root = f.doc->Root();
        // A click on the root's left bar selects the whole diagram.
        QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, f.ViewPoint(root, QPoint(8, 35)));
        FlushPostQueue();
        QVERIFY(root->HasSelection());
        if (byClick) {
            const QRect panel = f.doc->Panel()->BoundsRect();
            // Ten pixels to the right of the panel is still inside the 20 pixel margin of the
            // scene, so the click lands on the background and on no element.
            QTest::mouseClick(f.Viewport(), Qt::LeftButton, {},
                              f.doc->View()->mapFromScene(QPointF(panel.right() + 10, 5)));
        } else {
            QTest::keyClick(f.doc->View(), Qt::Key_Escape);
        }
        QVERIFY(!root->HasSelection());
        QCOMPARE(root->State, ElementState::Normal);
        // Selecting and deselecting are no edits and must not make the document ask to be saved.
        QVERIFY(!f.doc->Modified());
    }

    void typingOverATextEditsIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("overTitle");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("typed letter replaces the title")
            << int(Qt::Key_H) << int(Qt::NoModifier) << true << true << QByteArrayLiteral("h");
        QTest::newRow("Ctrl+E keeps the text to edit")
            << int(Qt::Key_E) << int(Qt::ControlModifier) << true << true
            << QByteArrayLiteral("Procedure");
        QTest::newRow("cancelled") << int(Qt::Key_H) << int(Qt::NoModifier) << true << false
                                   << QByteArrayLiteral("Procedure");
        // Typing acts on the text under the pointer, not on a selected element. With no text
        // there, no editor may open.
        QTest::newRow("pointer beside every text") << int(Qt::Key_H) << int(Qt::NoModifier) << false
                                                   << true << QByteArrayLiteral("Procedure");
    }
    void typingOverATextEditsIt() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, overTitle);
        QFETCH(bool, accept);
        QFETCH(QByteArray, text);
        DocumentFixture f;
        OT_TEXTWIND* title = f.doc->Root()->TextWindow;
        const QPoint pointer =
            overTitle
                ? f.ViewPoint(title, QPoint(10, title->Height() / 2))
                : f.doc->View()->mapFromScene(QPointF(f.doc->Panel()->BoundsRect().right() + 8, 8));
        // Two moves to different points make sure that the second is a real change of position,
        // wherever the pointer was before.
        QTest::mouseMove(f.Viewport(), pointer + QPoint(1, 1));
        QTest::mouseMove(f.Viewport(), pointer);
        bool editorShown = false;
        // The editor is modal: it is answered from inside its own loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TMiniEditDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            editorShown = true;
            (accept ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
        QTest::keyClick(f.doc->View(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        FlushPostQueue();
        QCOMPARE(editorShown, overTitle);
        QCOMPARE(title->GetText(), text);
        // Pressing OK is not enough to count as a change. In the Ctrl+E row the text is accepted
        // as it was, so the document stays unmodified.
        QCOMPARE(f.doc->Modified(), overTitle && accept && text != "Procedure");
    }

    void ctrlEscapeKeepsTheSelection() {
        DocumentFixture f;
        f.doc->Root()->SetState(ElementState::Selected);
        QTest::keyClick(f.doc->View(), Qt::Key_Escape, Qt::ControlModifier);
        QVERIFY(f.doc->Root()->HasSelection());
    }

    void fontListAppliesATypedName() {
        DocumentFixture f;
        QComboBox* list = f.doc->Commands().FontList();
        QCOMPARE(list->currentText(), QStringLiteral("Arial"));
        list->setEditText(QStringLiteral("Liberation Serif"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        // The typed name must reach the window, the panel and the title text alike, since each is
        // asked for its font separately.
        QCOMPARE(f.doc->WindowFont().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(f.doc->Panel()->Font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(f.doc->Root()->TextWindow->Font().family(), QStringLiteral("Liberation Serif"));
        QVERIFY(f.doc->Modified());
    }

    void onlyARealFontChangeModifies_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("color");
        QTest::addColumn<bool>("modified");
        // A new document stands at Arial, 13 pixels, black, so choosing exactly that must not mark
        // it as changed. The other rows differ from it in one property each.
        QTest::newRow("the same font") << QStringLiteral("Arial") << 13 << int(clBlack) << false;
        QTest::newRow("another size") << QStringLiteral("Arial") << 16 << int(clBlack) << true;
        QTest::newRow("only the colour")
            << QStringLiteral("Arial") << 13 << int(Rgb(128, 0, 0)) << true;
        QTest::newRow("another family")
            << QStringLiteral("Liberation Mono") << 13 << int(clBlack) << true;
    }
    void onlyARealFontChangeModifies() {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(int, color);
        QFETCH(bool, modified);
        DocumentFixture f;
        QFont font(family);
        font.setPixelSize(pixelSize);
        // The scripted answer holds font and colour as a pair and is taken when the menu item asks
        // for a font, so it is set before the trigger.
        f.owner.ask.fontChoice = {{font, ColorValue(color)}};
        f.doc->Commands().Schrift1()->trigger();
        QCOMPARE(f.doc->Modified(), modified);
        QCOMPARE(f.doc->WindowFontColor(), ColorValue(color));
        QCOMPARE(f.doc->Panel()->FontColor(), ColorValue(color));
        // The list in the button bar has to follow a font chosen in the dialog, even when the
        // family is the same as before.
        QCOMPARE(f.doc->Commands().FontList()->currentText(), family);
    }

    void fontDialogChangesOnlyTheColour_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("modified");
        QTest::newRow("red") << QStringLiteral("Rot") << int(Rgb(255, 0, 0)) << true;
        QTest::newRow("OK without a change") << QString() << int(clBlack) << false;
    }
    void fontDialogChangesOnlyTheColour() {
        QFETCH(QString, colour);
        QFETCH(int, expected);
        QFETCH(bool, modified);
        DocumentFixture f;
        // Here the owner shows the actual dialog in place of the scripted answer, so the timer
        // below has to be set before the button is clicked.
        f.owner.realDialogs = true;
        const QFont before = f.doc->WindowFont();
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            title = dialog->windowTitle();
            const QList<QComboBox*> lists = dialog->findChildren<QComboBox*>();
            for (QComboBox* list : lists) {
                const int chosen = list->findText(colour);
                // Every list is tried, and findText gives -1 in those that don't hold the colour's
                // name. An empty name means that the dialog is confirmed as it stands.
                if (!colour.isEmpty() && chosen >= 0) list->setCurrentIndex(chosen);
            }
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            for (QPushButton* b : buttons)
                if (b->text() == QStringLiteral("OK")) b->click();
        });
        f.doc->Commands().SpeedButton1()->click();
        // If no dialog came up, title is still empty and the test fails here.
        QCOMPARE(title, QStringLiteral("Schriftart"));
        QCOMPARE(f.doc->WindowFontColor(), ColorValue(expected));
        // Taking over a colour must leave the font exactly as it was, even though the dialog hands
        // back both.
        QCOMPARE(f.doc->WindowFont(), before);
        QCOMPARE(f.doc->Root()->TextWindow->FontColor(), ColorValue(expected));
        QCOMPARE(f.doc->Modified(), modified);
    }

    void newSettingsModifyTheDiagram_data() {
        QTest::addColumn<bool>("changeText");
        QTest::newRow("background only") << false;
        QTest::newRow("text colour") << true;
    }
    void newSettingsModifyTheDiagram() {
        QFETCH(bool, changeText);
        DocumentFixture f;
        f.doc->Root()->SetState(ElementState::Selected);
        DiagramSettings s;
        s.Transparent = false;
        s.Hintergrund = Rgb(255, 255, 200);
        if (changeText) s.Text = Rgb(0, 0, 160);
        Perform(f.doc, SGM_NOTIFYDOC, NotifyDoc::NewSettings, s);
        QCOMPARE(f.doc->Root()->Settings, s);
        // Holds for both rows: where the text colour isn't changed, s.Text is still the default
        // that the document was created with.
        QCOMPARE(f.doc->WindowFontColor(), s.Text);
        // Every colour is saved with the diagram, so each change is one to keep.
        QVERIFY(f.doc->Modified());
        QVERIFY(!f.doc->Root()->HasSelection());
    }

    void relayedNotificationIsPostedToTheMainWindow() {
        DocumentFixture f;
        f.owner.log.clear();
        Perform(f.doc, SGM_NOTIFYDOC, NotifyDoc::RelayToMain, WParam(NotifyMain::UpdateMenus));
        // The relay goes through the post queue, so the main window must not have seen the message
        // yet when Perform returns.
        QVERIFY(!f.owner.log.contains(QStringLiteral("800:2")));  // posted, not yet run
        FlushPostQueue();
        QVERIFY(f.owner.log.contains(QStringLiteral("800:2")));
    }

    void selectingThroughTheViewReachesTheMainWindow() {
        DocumentFixture f;
        // Creating and activating the window has already left entries in the log. They are cleared
        // so that the count of one below belongs to this click.
        f.owner.log.clear();
        QTest::mouseClick(f.Viewport(), Qt::LeftButton, {},
                          f.ViewPoint(f.doc->Root(), QPoint(8, 35)));
        FlushPostQueue();
        QCOMPARE(f.owner.log.count(QStringLiteral("800:2")), 1);
    }

    void minimalSizeShrinksThePanelToTheDiagram() {
        DocumentFixture f;
        f.doc->Panel()->SetBounds(40, 30, 600, 450);
        // The panel starts with an offset and more room than the diagram needs, so both its move
        // to the origin and its shrinking can be seen.
        f.doc->Commands().MinSize()->trigger();
        OT_STGRBASE* root = f.doc->Root();
        QCOMPARE(f.doc->Panel()->Left(), 0);
        QCOMPARE(f.doc->Panel()->Top(), 0);
        QCOMPARE(root->Width(), root->MinWidth());
        // The least height depends on the width, so it is asked for the width that the root ended
        // up with.
        QCOMPARE(root->Height(), root->MinHeight(root->Width()));
        QVERIFY(f.doc->Panel()->Width() < 600);
        // The panel's place and size are saved with the diagram.
        QVERIFY(f.doc->Modified());
    }

    void saveMessageRunsTheSaveCommand() {
        DocumentFixture f;
        // An untitled document asks for a name; the question is answered with "cancel".
        auto asked = [&] { return int(f.owner.ask.Asked(QStringLiteral("save")).size()); };
        // Codes 0 and 2 must be ignored. The count is taken before the third message, so a dialog
        // opened by one of these two can't be mistaken for the one that Save opens.
        Perform(f.doc, SGM_SAVE, 0, 0);
        Perform(f.doc, SGM_SAVE, 2, 0);
        const int before = asked();
        Perform(f.doc, SGM_SAVE, SaveCode::Save);
        QCOMPARE(before, 0);
        QCOMPARE(asked(), 1);
    }

    void insertModeMessagesReachTheRoot() {
        DocumentFixture f;
        // Send and not a posted message: the root's mode is read straight after, without a flush.
        Send(f.doc, SGM_STARTINSERT, 0, 0);
        QCOMPARE(f.doc->Root()->InsertMode, quint8(1));
        Send(f.doc, SGM_ENDINSERT, 0, 0);
        QCOMPARE(f.doc->Root()->InsertMode, quint8(0));
    }

    void buttonBarVisitsTheToolbarHostWhileActive() {
        DocumentFixture f;
        QCOMPARE(f.doc->Commands().SymbolLeiste()->parentWidget(), f.owner.toolbarHost);
        QVERIFY(f.doc->Commands().SymbolLeiste()->isVisible());
        QVERIFY(f.owner.log.contains(QStringLiteral("800:4")));

        auto* other = new TMDIChild(&f.owner, QString(), 2, f.owner.toolbarHost, DiagramSettings());
        f.owner.area->addSubWindow(other->Frame());
        other->Frame()->show();
        // Activating the second document swaps the bars: its own moves into the host, while the
        // first one's goes back to its document and is hidden. The host thus shows the bar of the
        // active document only.
        f.owner.area->setActiveSubWindow(other->Frame());
        QCOMPARE(other->Commands().SymbolLeiste()->parentWidget(), f.owner.toolbarHost);
        QCOMPARE(f.doc->Commands().SymbolLeiste()->parentWidget(), f.doc);
        QVERIFY(!f.doc->Commands().SymbolLeiste()->isVisible());
        QVERIFY(f.owner.log.contains(QStringLiteral("800:5")));
        // The fixture deletes only its own document, so the second one is removed here, while the
        // owner still exists.
        delete other->Frame();
        FlushPostQueue();
    }

    void fileItemsComeFromTheOwner() {
        // A document owner's items are shown; without one the window makes them itself, and
        // nobody is there to set up a printer.
        DocumentFixture f;
        const DocumentCommands& owned = f.doc->Commands();
        QCOMPARE(owned.FileNewItem(), f.owner.SharedFileItems().FileNewItem());
        QVERIFY(owned.PrintSetupItem()->isEnabled());

        QWidget plain;
        // A plain widget is no document owner and there is no toolbar host either, so the window
        // has to manage with items whose parent is itself.
        auto* doc = new TMDIChild(&plain, QString(), 1, nullptr, DiagramSettings());
        const DocumentCommands& own = doc->Commands();
        QCOMPARE(own.FileNewItem()->parent(), doc);
        QVERIFY(own.Datei1()->actions().contains(own.Beenden()));
        QVERIFY(!own.PrintSetupItem()->isEnabled());
        QVERIFY(own.FileOpenItem()->isEnabled());
        // This frame was never added to an MDI area, so the test deletes it itself. The reference
        // own must not be used after this.
        delete doc->Frame();
    }

    void closingTellsTheOwner() {
        DocumentFixture f;
        f.owner.log.clear();
        // QPointer turns null when the frame is destroyed, which lets the test wait for the
        // deletion without touching freed memory.
        QPointer<QMdiSubWindow> frame = f.doc->Frame();
        f.doc->Commands().FileCloseItem()->trigger();
        // This has to be asked before the event loop runs again. The close only begins here, and
        // the frame is destroyed later, while QTRY_VERIFY processes events.
        QVERIFY(f.doc->IsClosing());
        QVERIFY(f.owner.log.contains(QStringLiteral("600:0")));
        QTRY_VERIFY(!frame);
        // The fixture's destructor deletes doc->Frame() without asking, and the closed frame is
        // already gone. A fresh document gives it something valid to delete.
        f.doc =
            new TMDIChild(&f.owner, QString(), 1, nullptr, DiagramSettings());  // for the fixture
    }
};

// The moc file included below holds the meta-object code for a Q_OBJECT class defined in a source
// file. Without it the slots could not be found and the program would not link.
QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
