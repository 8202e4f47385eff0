/*
 * Tests how a diagram's rows are divided into pages. One table feeds hand-made heights, cut rows
 * and text spans to DiagramRows, compares the pages it returns and then checks rules that hold for
 * each case. The other test lays out a real nested diagram and checks the cuts and text spans that
 * DiagramRows::Of reads from it. Spans are half-open: the top row belongs to the span, the bottom
 * row does not.
 */
#include <QTest>

#include "elements/block.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "elements/loops.h"
#include "elements/statements.h"
#include "output/diagramrows.h"
#include "platform/postqueue.h"
#include "support/testelements.h"
#include "support/testsupport.h"
#include "texts/textwindow.h"

using namespace kp;

// Qt Test carries column values as QVariant, so addColumn and QFETCH need this list type in the
// metatype system.
Q_DECLARE_METATYPE(QList<kp::RowSpan>)

namespace {

QList<RowSpan> Spans(std::initializer_list<std::pair<int, int>> list) {
    QList<RowSpan> out;
    for (const auto& [top, bottom] : list) out.append(RowSpan{top, bottom});
    return out;
}

/// `count` text lines of `height` rows, one under the other from `top`.
QList<RowSpan> Lines(int top, int height, int count) {
    QList<RowSpan> out;
    for (int i = 0; i < count; ++i) out.append(RowSpan{top + i * height, top + (i + 1) * height});
    return out;
}

// Pages are compared as text so that a failing case prints them, for example "0-41 40-81".
QString Describe(const QList<RowSpan>& pages) {
    QStringList parts;
    for (const RowSpan& p : pages) parts << QStringLiteral("%1-%2").arg(p.top).arg(p.bottom);
    return parts.join(QLatin1Char(' '));
}

// The cast is unchecked, so the class name passed here must stay the one that creates an
// OT_STGRSEQ.
OT_STGRSEQ* Statement(OT_STGRGRP* block, const char* text) {
    auto* s = static_cast<OT_STGRSEQ*>(CreateElementByName("OT_STGRSEQ", block, 0, 0, 100, 20));
    s->TextWindow->SetText(QByteArray(text));
    test::Append(block, s);
    return s;
}

// Mapping the item's origin gives its row in the diagram at any nesting depth; rounding makes it
// comparable with the integer rows of a span.
int TopIn(const QGraphicsItem* item, const QGraphicsItem* diagram) {
    return qRound(item->mapToItem(diagram, QPointF(0, 0)).y());
}

}  // namespace

class TestDiagramRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesEndBetweenElementsAndNeverInAText_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<QList<int>>("cuts");
        QTest::addColumn<QList<RowSpan>>("texts");
        QTest::addColumn<QList<RowSpan>>("pages");
        // A cut at row 40 ends a page at 41 and starts the next at 40, so the line drawn on that
        // row appears on both pages.
        const QList<int> fiveStatements{20, 40, 60, 80, 100};
        const QList<RowSpan> fiveTexts = Spans({{3, 16}, {23, 36}, {43, 56}, {63, 76}, {83, 96}});
        QTest::newRow("fits on one page")
            << 101 << 200 << fiveStatements << fiveTexts << Spans({{0, 101}});
        QTest::newRow("exactly as tall as the page")
            << 200 << 200 << QList<int>{100} << QList<RowSpan>() << Spans({{0, 200}});
        QTest::newRow("one row more than the page")
            << 201 << 200 << QList<int>{100} << QList<RowSpan>() << Spans({{0, 101}, {100, 201}});
        QTest::newRow("five statements on pages of 50 rows")
            << 101 << 50 << fiveStatements << fiveTexts << Spans({{0, 41}, {40, 81}, {80, 101}});
        QTest::newRow("the line under an element is the page's last row")
            << 101 << 41 << fiveStatements << fiveTexts << Spans({{0, 41}, {40, 81}, {80, 101}});
        // The cut at 40 would fall inside the text 35-48, so the first page ends at cut 20
        // instead. From 20 the page reaches row 70, and cut 60 is the last one in it.
        QTest::newRow("a text beside the cut moves it up")
            << 101 << 50 << fiveStatements << (fiveTexts + Spans({{35, 48}}))
            << Spans({{0, 21}, {20, 61}, {60, 101}});
        // The cut at 199 is out of reach, so pages end at the bottom of a text line: the lines end
        // at 18, 33, 48, 63, and 48 is the last within 50 rows. The next page starts at 48 and
        // repeats no row.
        QTest::newRow("an element taller than the page ends between its lines")
            << 200 << 50 << QList<int>{199} << Lines(3, 15, 13)
            << Spans({{0, 48}, {48, 93}, {93, 138}, {138, 183}, {183, 200}});
        // The first page stops above the text at row 5, then the 90-row text is cut into pieces of
        // 30.
        QTest::newRow("a text line taller than the page is cut")
            << 100 << 30 << QList<int>() << Spans({{5, 95}})
            << Spans({{0, 5}, {5, 35}, {35, 65}, {65, 95}, {95, 100}});
        QTest::newRow("cuts in any order, some twice")
            << 101 << 50 << QList<int>{80, 20, 100, 40, 60, 40} << fiveTexts
            << Spans({{0, 41}, {40, 81}, {80, 101}});
        // A page repeats the cut row of the one before, so pages of one row would never advance.
        // Two rows are used, which is why the check below allows max(2, pageRows).
        QTest::newRow("a page of one row still goes on")
            << 5 << 1 << QList<int>{1, 2, 3} << QList<RowSpan>()
            << Spans({{0, 2}, {1, 3}, {2, 4}, {3, 5}});
    }
    void pagesEndBetweenElementsAndNeverInAText() {
        QFETCH(int, height);
        QFETCH(int, pageRows);
        QFETCH(QList<int>, cuts);
        QFETCH(QList<RowSpan>, texts);
        QFETCH(QList<RowSpan>, pages);
        const DiagramRows rows{height, cuts, texts};
        const QList<RowSpan> got = rows.Pages(pageRows);
        QCOMPARE(Describe(got), Describe(pages));

        // Whatever the case: the pages run from the top to the bottom without a gap, none
        // is taller than a page, and every text line shorter than a page is whole on one.
        QCOMPARE(got.first().top, 0);
        QCOMPARE(got.last().bottom, height);
        for (qsizetype i = 0; i < got.size(); ++i) {
            QVERIFY(got[i].Height() <= std::max(2, pageRows));
            // Tops must strictly grow, while a shared row may make two pages overlap.
            if (i > 0) QVERIFY(got[i].top <= got[i - 1].bottom && got[i].top > got[i - 1].top);
        }
        for (const RowSpan& t : texts) {
            // A line taller than the page, such as 5-95 on pages of 30, cannot be whole anywhere.
            if (t.Height() > pageRows) continue;
            const bool whole = std::any_of(got.begin(), got.end(), [&t](const RowSpan& p) {
                return p.top <= t.top && t.bottom <= p.bottom;
            });
            QVERIFY2(whole, qPrintable(QStringLiteral("text %1-%2").arg(t.top).arg(t.bottom)));
        }
    }

    void rowsOfADiagramAreItsElementsAndTheirTextLines() {
        test::DiagramFixture f;
        OT_STGRSEQ* first = Statement(f.root->Block, "erste Anweisung");
        auto* loop = static_cast<OT_STGRLOOP*>(
            CreateElementByName("OT_STGRWHILE", f.root->Block, 0, 0, 100, 20));
        test::Append(f.root->Block, loop);
        OT_STGRSEQ* inner = Statement(loop->Body, "im Rumpf");
        OT_STGRSEQ* innerSecond = Statement(loop->Body, "noch eine\r\nzweite Zeile");
        OT_STGRSEQ* last = Statement(f.root->Block, "letzte");
        // DiagramRows::Of reads positions and heights, so the layout must be finished and the post
        // queue empty first.
        Perform(f.root, SGM_REATTACH);
        f.root->LayoutRoot();
        FlushPostQueue();

        const DiagramRows rows = DiagramRows::Of(*f.root);
        QCOMPARE(rows.height, f.root->Height());
        // Below every element, at any depth, the diagram may be cut.
        for (OT_STGRELEM* e : QList<OT_STGRELEM*>{first, loop, inner, innerSecond, last})
            QVERIFY2(rows.cuts.contains(TopIn(e, f.root) + e->Height()),
                     e->TextWindow ? e->TextWindow->GetText().constData() : "loop");
        // Every text line lies inside the element that shows it; the two-line statement has
        // two of them, one under the other.
        auto linesIn = [&](OT_STGRELEM* e) {
            // Counts by rows alone, so for the loop it would include the lines of the statements
            // in its body; it is asked about plain statements.
            const int top = TopIn(e, f.root);
            int n = 0;
            for (const RowSpan& t : rows.texts)
                if (t.top >= top && t.bottom <= top + e->Height()) ++n;
            return n;
        };
        QCOMPARE(linesIn(first), 1);
        QCOMPARE(linesIn(inner), 1);
        QCOMPARE(linesIn(innerSecond), 2);
        QCOMPARE(linesIn(last), 1);
        // The title's line is there too, above the first element.
        QVERIFY(std::any_of(rows.texts.begin(), rows.texts.end(),
                            [&](const RowSpan& t) { return t.bottom <= TopIn(first, f.root); }));
        // No cut passes through a text line.
        for (int cut : rows.cuts)
            for (const RowSpan& t : rows.texts) QVERIFY(cut < t.top || cut >= t.bottom);
    }
};

QTEST_MAIN(TestDiagramRows)
#include "tst_diagramrows.moc"
