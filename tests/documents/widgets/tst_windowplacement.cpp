/*
 * Checks how saved window bounds are fitted into an area, as plain rectangle arithmetic with no
 * window opened. ReachableBounds and ReachableTitleBar get rows of saved and expected rectangles,
 * and AreaOf is asked which of several areas a saved window belongs to. A slot ending in _data
 * fills a table, and Qt Test then runs the slot of the same name once per row, which fetches its
 * columns by name. The rows share no state, so one can be added or dropped alone.
 */
#include <QTest>

#include "documents/widgets/windowplacement.h"

using namespace kp;

// Table columns and QFETCH carry their values by meta type, so the struct has to be known to Qt.
// The macro belongs outside any namespace.
Q_DECLARE_METATYPE(StoredBounds)

class TestWindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever bounds were saved, the window lands inside the area with its title bar.
    void savedBoundsStayReachable_data() {
        QTest::addColumn<StoredBounds>("saved");
        QTest::addColumn<QRect>("placed");
        const qint64 huge = 2147483647;
        QTest::newRow("inside keeps its bounds")
            << StoredBounds{50, 60, 600, 400} << QRect(50, 60, 600, 400);
        QTest::newRow("touching the edges keeps its bounds")
            << StoredBounds{0, 0, 1280, 1000} << QRect(0, 0, 1280, 1000);
        // Moved only as far as needed: 1280 - 600 = 680 is the rightmost left edge that still
        // shows the full width.
        QTest::newRow("off to the right")
            << StoredBounds{5000, 60, 600, 400} << QRect(680, 60, 600, 400);
        QTest::newRow("off below") << StoredBounds{50, 3000, 600, 400} << QRect(50, 600, 600, 400);
        QTest::newRow("title bar above the top")
            << StoredBounds{50, -30, 600, 400} << QRect(50, 0, 600, 400);
        QTest::newRow("off to the left")
            << StoredBounds{-700, 60, 600, 400} << QRect(0, 60, 600, 400);
        // The width is cut to that of the area, which leaves 0 as the only possible left edge; top
        // and height stay as saved.
        QTest::newRow("wider than the area")
            << StoredBounds{100, 100, 3000, 400} << QRect(0, 100, 1280, 400);
        QTest::newRow("huge size") << StoredBounds{50, 50, huge, huge} << QRect(0, 0, 1280, 1000);
        // Both ends of the 32-bit range have to be clamped without place plus size overflowing on
        // the way: the left edge ends at 1280 - 600 = 680, the top at 0.
        QTest::newRow("huge place")
            << StoredBounds{huge, -huge - 1, 600, 400} << QRect(680, 0, 600, 400);
        // A zero or negative size is raised to 1 in each direction, and the place stays.
        QTest::newRow("no size") << StoredBounds{50, 60, 0, -5} << QRect(50, 60, 1, 1);
    }
    void savedBoundsStayReachable() {
        QFETCH(StoredBounds, saved);
        QFETCH(QRect, placed);
        QCOMPARE(ReachableBounds(saved, QRect(0, 0, 1280, 1000)), placed);
        // The same in an area that does not start at the origin.
        const QPoint shift(100, 24);
        StoredBounds moved = saved;
        // The conditional covers the whole right side: a value near the ends of the 32-bit range
        // gets no shift, as 2147483647 + 100 would leave that range. It lies far outside the area
        // either way.
        moved.left += saved.left > 2000000000 || saved.left < -2000000000 ? 0 : shift.x();
        moved.top += saved.top > 2000000000 || saved.top < -2000000000 ? 0 : shift.y();
        const QRect inShifted = ReachableBounds(moved, QRect(shift, QSize(1280, 1000)));
        // The exact place was compared above. Here it is enough that the result is contained and
        // keeps its size: a window saved at 5100 must end left of x 1380.
        QVERIFY(QRect(shift, QSize(1280, 1000)).contains(inShifted));
        QCOMPARE(inShifted.size(), placed.size());
    }

    // A main window need only keep a grip of its title bar inside: it may stand out.
    void partOfTheWindowKeptInside_data() {
        QTest::addColumn<StoredBounds>("saved");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("standing out to the right stays")
            << StoredBounds{1000, 60, 600, 400} << QRect(1000, 60, 600, 400);
        QTest::newRow("standing out to the left stays")
            << StoredBounds{-400, 60, 600, 400} << QRect(-400, 60, 600, 400);
        QTest::newRow("standing out below stays")
            << StoredBounds{50, 900, 600, 400} << QRect(50, 900, 600, 400);
        // Exactly the width of the grip: 1280 - 1180 = 100 columns are inside, and the limit
        // itself still counts as enough.
        QTest::newRow("100 pixels inside at the right stays")
            << StoredBounds{1180, 60, 600, 400} << QRect(1180, 60, 600, 400);
        // Only 1280 - 1250 = 30 columns are left, fewer than 100. The window is then not nudged
        // until the grip shows but moved in entirely, to 1280 - 600 = 680.
        QTest::newRow("too far right comes back whole")
            << StoredBounds{1250, 60, 600, 400} << QRect(680, 60, 600, 400);
        QTest::newRow("too far left comes back whole")
            << StoredBounds{-590, 60, 600, 400} << QRect(0, 60, 600, 400);
        // 1000 - 990 = 10 rows are fewer than the 30 of the grip, so the top goes back to 1000 -
        // 400 = 600.
        QTest::newRow("too far down comes back whole")
            << StoredBounds{50, 990, 600, 400} << QRect(50, 600, 600, 400);
        QTest::newRow("title bar above the top")
            << StoredBounds{50, -5, 600, 400} << QRect(50, 0, 600, 400);
        QTest::newRow("huge") << StoredBounds{2147483647, 2147483647, 2147483647, 2147483647}
                              << QRect(0, 0, 1280, 1000);
    }
    void partOfTheWindowKeptInside() {
        QFETCH(StoredBounds, saved);
        QFETCH(QRect, placed);
        QCOMPARE(ReachableBounds(saved, QRect(0, 0, 1280, 1000), QSize(100, 30)), placed);
    }

    // A document window keeps its whole title bar in the area; its height may stand out.
    void titleBarKeptInside_data() {
        QTest::addColumn<StoredBounds>("saved");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("inside keeps its bounds")
            << StoredBounds{15, 25, 420, 330} << QRect(15, 25, 420, 330);
        QTest::newRow("taller than the area keeps its height")
            << StoredBounds{15, 25, 420, 900} << QRect(15, 25, 420, 900);
        // The width is cut to 800 so that both ends of the title bar are in reach, while the
        // height of 1100 is kept although the area has only 500.
        QTest::newRow("saved maximised in a wider area")
            << StoredBounds{0, 0, 1900, 1100} << QRect(0, 0, 800, 1100);
        QTest::newRow("close box beyond the right edge")
            << StoredBounds{700, 20, 300, 200} << QRect(500, 20, 300, 200);
        // Only the 20 rows of the bar have to fit, so the lowest top is 500 - 20 = 480, and 180 of
        // the 200 rows stand out.
        QTest::newRow("title bar below the area")
            << StoredBounds{20, 700, 300, 200} << QRect(20, 480, 300, 200);
        QTest::newRow("16-bit limits")
            << StoredBounds{-32768, -32768, 32767, 32767} << QRect(0, 0, 800, 32767);
    }
    void titleBarKeptInside() {
        QFETCH(StoredBounds, saved);
        QFETCH(QRect, placed);
        QCOMPARE(ReachableTitleBar(saved, QRect(0, 0, 800, 500), 20), placed);
    }

    void areaIsTheScreenMostOverlapped_data() {
        QTest::addColumn<StoredBounds>("saved");
        QTest::addColumn<int>("area");
        QTest::newRow("on the first") << StoredBounds{100, 100, 400, 300} << 0;
        QTest::newRow("on the second") << StoredBounds{1400, 100, 400, 300} << 1;
        // 1280 - 1200 = 80 columns lie on the first area and the other 320 on the second.
        QTest::newRow("mostly on the second") << StoredBounds{1200, 100, 400, 300} << 1;
        // Without any overlap the first area of the list is the fallback.
        QTest::newRow("on none") << StoredBounds{9000, 9000, 400, 300} << 0;
    }
    void areaIsTheScreenMostOverlapped() {
        QFETCH(StoredBounds, saved);
        QFETCH(int, area);
        const QList<QRect> areas = {QRect(0, 0, 1280, 1000), QRect(1280, 0, 1920, 1080)};
        QCOMPARE(AreaOf(saved, areas), areas.at(area));
        // With no areas there is no first one to fall back on, and the result is a null rectangle.
        QCOMPARE(AreaOf(saved, {}), QRect());
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
