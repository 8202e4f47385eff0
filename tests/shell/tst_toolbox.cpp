/*
 * Checks the tool box on its own: its layout, its hints, the numbers it sends and how it is moved,
 * closed and reset. Box ties a TToolForm to a small main window that records the tool messages and
 * status tips reaching it. A click runs from a button through the box to that window's WndProc, so
 * a test can compare both the pressed button and the recorded list. Setting a button from outside
 * takes the other way and must leave that list empty.
 */
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

#include "platform/messages.h"
#include "shell/toolbox.h"

using namespace kp;

namespace {

/// Stands in for the main window: the owner of the box and the receiver of its messages.
class FakeMainWindow : public QWidget, public MessageReceiver {
public:
    // Keeps only the number sent with SGM_TOOLSELECTED and drops other messages. The list holds
    // order and repeats, so comparing it also shows that nothing was sent twice.
    void WndProc(Message& m) override {
        if (m.msg == SGM_TOOLSELECTED) tools.append(m.wParam);
    }
    QObject* ReceiverObject() override { return this; }
    QList<int> tools;
    QStringList statusTips;

protected:
    // Notes the tip and still passes the event on, so the widget's usual handling stays in force.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::StatusTip)
            statusTips.append(static_cast<QStatusTipEvent*>(e)->tip());
        return QWidget::event(e);
    }
};

// The box is a child of main and is deleted with it, so nothing here deletes it. main must stay
// declared before box, whose initializer takes its address.
struct Box {
    FakeMainWindow main;
    TToolForm* box = new TToolForm(&main);
    // In the order of the grid: left to right, then top to bottom.
    QList<QToolButton*> All() const {
        return {box->SeqBtn, box->SubBtn,  box->WhileBtn,  box->RepeatBtn,
                box->IfBtn,  box->CaseBtn, box->SelectBtn, box->TagBtn};
    }
    // Gives both windows fixed places and waits until the box is on the screen, so that clicks and
    // drags start from a known position.
    void Show() {
        main.setGeometry(100, 100, 600, 400);
        main.show();
        box->move(400, 150);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
};

// Data rows are built before any Box exists, so they carry names that are turned into buttons
// here. An unknown name gives null.
QToolButton* ButtonNamed(const Box& b, const QString& name) {
    const QHash<QString, QToolButton*> byName{{QStringLiteral("SeqBtn"), b.box->SeqBtn},
                                              {QStringLiteral("SubBtn"), b.box->SubBtn},
                                              {QStringLiteral("WhileBtn"), b.box->WhileBtn},
                                              {QStringLiteral("RepeatBtn"), b.box->RepeatBtn},
                                              {QStringLiteral("IfBtn"), b.box->IfBtn},
                                              {QStringLiteral("CaseBtn"), b.box->CaseBtn},
                                              {QStringLiteral("SelectBtn"), b.box->SelectBtn},
                                              {QStringLiteral("TagBtn"), b.box->TagBtn}};
    return byName.value(name);
}

}  // namespace

// Each test makes its own Box, so the pressed button and the recorded messages start afresh, also
// for each data row.
class TestToolBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isABorderlessBoxOwnedByTheMainWindow() {
        Box b;
        // Room for two columns and four rows of 29 pixel buttons under the title: 2 * 29 = 58 of
        // 63 across, 12 + 4 * 29 = 128 of 132 down.
        QCOMPARE(b.box->size(), QSize(63, 132));
        QVERIFY(b.box->windowFlags() & Qt::FramelessWindowHint);
        // The window types share bits, Qt::Tool containing that of Qt::Window, so the type is
        // compared as a whole; testing with & as for the frameless hint would accept other types
        // too.
        QCOMPARE(b.box->windowType(), Qt::Tool);
        QCOMPARE(b.box->parentWidget(), static_cast<QWidget*>(&b.main));
        QCOMPARE(b.box->TitelPanel->height(), 12);
        QCOMPARE(b.box->SpeedButton1->geometry(), QRect(0, 0, 12, 12));
        // The size is set in pixels, which keeps the letters within the 12 pixel title whatever
        // the screen's resolution.
        QCOMPARE(b.box->TitelPanel->font().pixelSize(), 9);
        QVERIFY(b.box->TitelPanel->font().bold());
        QCOMPARE(b.box->TitelPanel->font().family(), QStringLiteral("Arial"));
        // All buttons fit into the box below the title.
        for (QToolButton* btn : b.All()) {
            // A button's own geometry counts from its parent, so it is mapped to the box before it
            // is compared with the box and the title.
            const QRect inBox(btn->mapTo(b.box, QPoint(0, 0)), btn->size());
            QVERIFY(b.box->rect().contains(inBox));
            // QRect's bottom() is the last row inside the rectangle, so for a title 12 high
            // starting at 0 it is 11.
            QVERIFY(inBox.top() >= b.box->TitelPanel->geometry().bottom());
        }
    }

    // A hint may have two parts split by a bar: the first goes to the fly-over tip, the second to
    // the status line. Without a bar both show the whole text. The kinds do not follow the places:
    // While has 7 and Repeat, next to it, 6.
    void buttonsWithTheirPlacesHintsAndKinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("flyOver");
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<int>("kind");
        QTest::newRow("SeqBtn") << QStringLiteral("SeqBtn") << QPoint(0, 0)
                                << QStringLiteral("Insert Sequenz")
                                << QStringLiteral("Insert Sequenz")
                                << QStringLiteral("Insert Sequenz") << 1;
        QTest::newRow("SubBtn") << QStringLiteral("SubBtn") << QPoint(29, 0)
                                << QStringLiteral("Insert Subroutine")
                                << QStringLiteral("Insert Subroutine")
                                << QStringLiteral("Insert Subroutine") << 2;
        QTest::newRow("WhileBtn") << QStringLiteral("WhileBtn") << QPoint(0, 29)
                                  << QStringLiteral(
                                         "Insert While-Loop|Schlaufe mit Vorabfrage einfügen")
                                  << QStringLiteral("Insert While-Loop")
                                  << QStringLiteral("Schlaufe mit Vorabfrage einfügen") << 7;
        QTest::newRow("RepeatBtn")
            << QStringLiteral("RepeatBtn") << QPoint(29, 29)
            << QStringLiteral("Insert Repeat-Loop|Schlaufe mit Endabfrage einfügen")
            << QStringLiteral("Insert Repeat-Loop")
            << QStringLiteral("Schlaufe mit Endabfrage einfügen") << 6;
        QTest::newRow("IfBtn") << QStringLiteral("IfBtn") << QPoint(0, 58)
                               << QStringLiteral("Insert Einfachverzweigung")
                               << QStringLiteral("Insert Einfachverzweigung")
                               << QStringLiteral("Insert Einfachverzweigung") << 3;
        QTest::newRow("CaseBtn") << QStringLiteral("CaseBtn") << QPoint(29, 58)
                                 << QStringLiteral("Insert Mehrfachverzweigung")
                                 << QStringLiteral("Insert Mehrfachverzweigung")
                                 << QStringLiteral("Insert Mehrfachverzweigung") << 4;
        QTest::newRow("SelectBtn")
            << QStringLiteral("SelectBtn") << QPoint(0, 87) << QStringLiteral("Disable Insert")
            << QStringLiteral("Disable Insert") << QStringLiteral("Disable Insert") << 0;
        QTest::newRow("TagBtn") << QStringLiteral("TagBtn") << QPoint(29, 87)
                                << QStringLiteral(
                                       "Insert Case-Zweig|Zweig einer Mehrfachverzweigung einfügen")
                                << QStringLiteral("Insert Case-Zweig")
                                << QStringLiteral("Zweig einer Mehrfachverzweigung einfügen") << 5;
    }
    void buttonsWithTheirPlacesHintsAndKinds() {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QFETCH(QString, hint);
        QFETCH(QString, flyOver);
        QFETCH(QString, statusLine);
        QFETCH(int, kind);
        Box b;
        QToolButton* btn = ButtonNamed(b, name);
        QVERIFY(btn);
        // The places count from the button's parent, below the title, in steps of 29: the fourth
        // row starts at 3 * 29 = 87.
        QCOMPARE(btn->geometry(), QRect(place, QSize(29, 29)));
        // HintOf gives the full text including the bar, while toolTip and statusTip hold the split
        // parts.
        QCOMPARE(TToolForm::HintOf(btn), hint);
        QCOMPARE(btn->toolTip(), flyOver);
        QCOMPARE(btn->statusTip(), statusLine);
        QCOMPARE(b.box->KindOf(btn), kind);

        // A click sends the kind to the main window at once and leaves this button alone down.
        b.Show();
        QTest::mouseClick(btn, Qt::LeftButton);
        QCOMPARE(b.main.tools, QList<int>{kind});
        QCOMPARE(b.box->DownButton(), btn);
        for (QToolButton* other : b.All()) QCOMPARE(other->isChecked(), other == btn);
        // The same button again sends again.
        QTest::mouseClick(btn, Qt::LeftButton);
        // The button is already down, so its state does not change at the second click; sending
        // must depend on the click and not on the change. The extra parentheses keep the comma in
        // the list from splitting the macro's arguments.
        QCOMPARE(b.main.tools, (QList<int>{kind, kind}));
    }

    void selectButtonIsDownAtFirst() {
        Box b;
        QCOMPARE(b.box->DownButton(), b.box->SelectBtn);
    }

    // Modes are numbered differently from the kinds a click sends: While is mode 105 but kind 7,
    // the case branch mode 107 but kind 5. Only 0 and 101 to 107 have a button.
    void buttonForMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("down");
        QTest::newRow("0") << 0 << QStringLiteral("SelectBtn");
        QTest::newRow("101") << 101 << QStringLiteral("SeqBtn");
        QTest::newRow("102") << 102 << QStringLiteral("SubBtn");
        QTest::newRow("103") << 103 << QStringLiteral("IfBtn");
        QTest::newRow("104") << 104 << QStringLiteral("CaseBtn");
        QTest::newRow("105") << 105 << QStringLiteral("WhileBtn");
        QTest::newRow("106") << 106 << QStringLiteral("RepeatBtn");
        QTest::newRow("107") << 107 << QStringLiteral("TagBtn");
        // Numbers without a button of their own change nothing.
        QTest::newRow("100 keeps") << 100 << QStringLiteral("CaseBtn");
        QTest::newRow("5 keeps") << 5 << QStringLiteral("CaseBtn");
        QTest::newRow("999 keeps") << 999 << QStringLiteral("CaseBtn");
    }
    void buttonForMode() {
        QFETCH(int, mode);
        QFETCH(QString, down);
        Box b;
        // Starts from CaseBtn and not from the initial SelectBtn, so the rows that keep the button
        // can be told from a reset to the start.
        b.box->SetButtonForMode(104);
        b.box->SetButtonForMode(mode);
        QCOMPARE(b.box->DownButton(), ButtonNamed(b, down));
        QVERIFY(b.main.tools.isEmpty());  // pressing from outside sends nothing
    }

    void disabledElementButtonsLeaveDisableInsert() {
        Box b;
        b.box->EnableElementButtons(false);
        // Only the button that ends inserting stays usable, so a mode can still be left while the
        // others are off.
        for (QToolButton* btn : b.All()) QCOMPARE(btn->isEnabled(), btn == b.box->SelectBtn);
        b.Show();
        QTest::mouseClick(b.box->WhileBtn, Qt::LeftButton);
        // A click on a disabled button must send nothing; the 0 in the next check thus comes from
        // SelectBtn alone.
        QVERIFY(b.main.tools.isEmpty());
        QTest::mouseClick(b.box->SelectBtn, Qt::LeftButton);
        QCOMPARE(b.main.tools, QList<int>{0});
        b.box->EnableElementButtons(true);
        for (QToolButton* btn : b.All()) QVERIFY(btn->isEnabled());
    }

    void draggingTheTitleMovesTheBox() {
        Box b;
        b.Show();
        const QPoint start = b.box->pos();
        QTest::mouseMove(b.box->TitelPanel, QPoint(30, 5));
        QCOMPARE(b.box->pos(), start);  // no button held: nothing moves
        // Fixes the point at which the title is held. Moving to x = 40 then shifts the box by 10.
        QTest::mousePress(b.box->TitelPanel, Qt::LeftButton, {}, QPoint(30, 5));
        QTest::mouseMove(b.box->TitelPanel, QPoint(40, 5));
        QTRY_COMPARE(b.box->pos(), start + QPoint(10, 0));
        // Positions count from the title, which has moved along with the box. x = 30 is again the
        // held point, so nothing is added across, and y going from 5 to 12 adds 7 down.
        QTest::mouseMove(b.box->TitelPanel, QPoint(30, 12));
        QTRY_COMPARE(b.box->pos(), start + QPoint(10, 7));
        QTest::mouseRelease(b.box->TitelPanel, Qt::LeftButton, {}, QPoint(30, 12));
        QTest::mouseMove(b.box->TitelPanel, QPoint(50, 5));
        // After the release the box no longer follows the pointer.
        QCOMPARE(b.box->pos(), start + QPoint(10, 7));
        QCOMPARE(b.box->size(), QSize(63, 132));
    }

    void escapeEndsTheMode() {
        Box b;
        b.Show();
        // Puts WhileBtn down without sending anything, so the single 0 recorded below can only
        // come from the Escape key.
        b.box->SetButtonForMode(105);
        b.box->activateWindow();
        QTest::keyClick(b.box, Qt::Key_Escape);
        QCOMPARE(b.main.tools, QList<int>{0});
        QCOMPARE(b.box->DownButton(), b.box->SelectBtn);
    }

    void closeButtonHidesTheBox() {
        Box b;
        b.Show();
        QTest::mouseClick(b.box->SpeedButton1, Qt::LeftButton);
        // The box is only hidden, not deleted, and can be shown again. No message goes out, so
        // closing does not end the current mode.
        QVERIFY(b.box->isHidden());
        QVERIFY(b.main.tools.isEmpty());
    }

    void longHintsGoToTheMainWindow() {
        Box b;
        b.Show();
        // Qt passes a status tip up through the parents only as far as the nearest window. The box
        // is a window itself, so it has to hand the tip on for the main window to see it.
        QStatusTipEvent tip(b.box->WhileBtn->statusTip());
        QCoreApplication::sendEvent(b.box->WhileBtn, &tip);
        QCOMPARE(b.main.statusTips,
                 QStringList{QStringLiteral("Schlaufe mit Vorabfrage einfügen")});
    }

    void defaultPlaceIsTheTopRightOfTheArea() {
        Box b;
        b.box->MoveToDefaultPlace(QRect(50, 130, 600, 300));
        // The area runs from x = 50 for 600 pixels, so its right edge is at 650; less the box's
        // width of 63 this gives a left edge of 587. The top is that of the area.
        QCOMPARE(b.box->geometry(), QRect(650 - 63, 130, 63, 132));
    }
};

QTEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"
