/*
 * Checks with tables of rows how saved window bounds are fitted into an area and how that area is
 * picked from several. Screens are plain rectangles passed in as arguments, so the results do not
 * depend on the machine's monitors. No window is opened, and QTEST_GUILESS_MAIN's core application
 * is enough.
 */
#include <QTest>

#include "widgets/windowplacement.h"

using namespace kp;

// Lets QTest keep the type in a data column; it has to stand at global scope, ahead of the first
// use.
Q_DECLARE_METATYPE(SavedBounds)

class TestWindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever bounds were saved, the window lands inside the area with its title bar.
    void savedBoundsStayReachable_data() {
        QTest::addColumn<SavedBounds>("saved");
        QTest::addColumn<QRect>("placed");
        // The largest 32-bit signed value; 64 bits leave room to work out -huge - 1, the smallest.
        const qint64 huge = 2147483647;
        QTest::newRow("inside keeps its bounds")
            << SavedBounds{50, 60, 600, 400} << QRect(50, 60, 600, 400);
        QTest::newRow("touching the edges keeps its bounds")
            << SavedBounds{0, 0, 1280, 1000} << QRect(0, 0, 1280, 1000);
        // Pulled back until the right edges meet: 1280 - 600 = 680.
        QTest::newRow("off to the right")
            << SavedBounds{5000, 60, 600, 400} << QRect(680, 60, 600, 400);
        QTest::newRow("off below") << SavedBounds{50, 3000, 600, 400} << QRect(50, 600, 600, 400);
        QTest::newRow("title bar above the top")
            << SavedBounds{50, -30, 600, 400} << QRect(50, 0, 600, 400);
        QTest::newRow("off to the left")
            << SavedBounds{-700, 60, 600, 400} << QRect(0, 60, 600, 400);
        // The width is cut to 1280, which leaves 0 as the only left edge that fits.
        QTest::newRow("wider than the area")
            << SavedBounds{100, 100, 3000, 400} << QRect(0, 100, 1280, 400);
        QTest::newRow("huge size") << SavedBounds{50, 50, huge, huge} << QRect(0, 0, 1280, 1000);
        QTest::newRow("huge place")
            << SavedBounds{huge, -huge - 1, 600, 400} << QRect(680, 0, 600, 400);
        // A zero or negative size becomes 1 by 1, and the position stays.
        QTest::newRow("no size") << SavedBounds{50, 60, 0, -5} << QRect(50, 60, 1, 1);
    }
    void savedBoundsStayReachable() {
        QFETCH(SavedBounds, saved);
        QFETCH(QRect, placed);
        QCOMPARE(ReachableBounds(saved, QRect(0, 0, 1280, 1000)), placed);
        // The same in an area that does not start at the origin.
        const QPoint shift(100, 24);
        SavedBounds moved = saved;
        // Extreme coordinates stay unshifted, since 2147483647 + 100 would leave the 32-bit range.
        // An ordinary left of 50 becomes 150.
        moved.left += saved.left > 2000000000 || saved.left < -2000000000 ? 0 : shift.x();
        moved.top += saved.top > 2000000000 || saved.top < -2000000000 ? 0 : shift.y();
        const QRect inShifted = ReachableBounds(moved, QRect(shift, QSize(1280, 1000)));
        QVERIFY(QRect(shift, QSize(1280, 1000)).contains(inShifted));
        QCOMPARE(inShifted.size(), placed.size());
    }

    void areaIsTheScreenMostOverlapped_data() {
        QTest::addColumn<SavedBounds>("saved");
        QTest::addColumn<int>("area");
        QTest::newRow("on the first") << SavedBounds{100, 100, 400, 300} << 0;
        QTest::newRow("on the second") << SavedBounds{1400, 100, 400, 300} << 1;
        // Spans x 1200 to 1600: 80 columns on the first area, 320 on the second.
        QTest::newRow("mostly on the second") << SavedBounds{1200, 100, 400, 300} << 1;
        // With no overlap at all, the first area is expected.
        QTest::newRow("on none") << SavedBounds{9000, 9000, 400, 300} << 0;
    }
    void areaIsTheScreenMostOverlapped() {
        QFETCH(SavedBounds, saved);
        QFETCH(int, area);
        const QList<QRect> areas = {QRect(0, 0, 1280, 1000), QRect(1280, 0, 1920, 1080)};
        QCOMPARE(AreaOf(saved, areas), areas.at(area));
        // An empty list gives a null rectangle.
        QCOMPARE(AreaOf(saved, {}), QRect());
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
