/*
 * Tests moving, copying and inserting elements, and finding the place for an insertion. The cases
 * start from the same SmallDiagram, whose parts are looked up by short names, and compare the
 * result with the texts of its chains. An InsertPlace is a container and a predecessor, where the
 * container itself as predecessor means the head. Refused operations must return false and leave
 * the diagram as it was. Notices to the document and other follow-up work are posted, so tests
 * that depend on them flush the queue first.
 */
#include <QTest>

#include "elements/elementmover.h"
#include "elements/elementtree.h"
#include "platform/postqueue.h"
#include "support/messagerecorder.h"
#include "support/smalldiagram.h"

using namespace kp;
using namespace kp::test;

namespace {

/// The diagram as its texts: the top block, the loop body and both sides.
QString Layout(const SmallDiagram& g) {
    // In the tables `a` is "n := 10", `w` the loop "solange i < n", `b` and `c` its two
    // statements, `f` the branch "x > 0" with `d` in its yes side, `m` the multi-way branch "k"
    // and `r` the loop "bis fertig". The contents of the case branches are not part of the string,
    // so a change there does not show.
    return QStringLiteral("top[%1] w[%2] yes[%3] no[%4] r[%5]")
        .arg(SmallDiagram::Texts(g.root->Block), SmallDiagram::Texts(g.w->Body),
             SmallDiagram::Texts(g.f->LeftBranch), SmallDiagram::Texts(g.f->RightBranch),
             SmallDiagram::Texts(g.r->Body));
}

// The layout of an untouched diagram, expected wherever a row is refused or moves an element to
// where it already stands.
const QString kStart = QStringLiteral(
    "top[n := 10|solange i < n|x > 0|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] no[] r[]");

}  // namespace

class TestElementMover : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Moves and insertions leave posted messages behind; they must not run in the next test, after
    // their diagram is gone.
    void cleanup() { FlushPostQueue(); }

    // The columns name the element, the container and the predecessor, then give the expected
    // return value and layout. In the first row `a` goes behind `b` in the body of `w`, so it
    // leaves the top block and stands between "i := i + 1" and "Tausche".
    void move_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("predecessor");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("layout");

        QTest::newRow("into a loop, behind its first element")
            << "a"
            << "wbody"
            << "b" << true
            << "top[solange i < n|x > 0|k|bis fertig] w[i := i + 1|n := 10|Tausche] yes[y := 1] "
               "no[] r[]";
        QTest::newRow("to the head of an empty side")
            << "b"
            << "no"
            << "no" << true
            << "top[n := 10|solange i < n|x > 0|k|bis fertig] w[Tausche] yes[y := 1] no[i := i + "
               "1] "
               "r[]";
        QTest::newRow("out of a loop to the end of the diagram")
            << "c"
            << "top"
            << "r" << true
            << "top[n := 10|solange i < n|x > 0|k|bis fertig|Tausche] w[i := i + 1] yes[y := 1] "
               "no[] r[]";
        QTest::newRow("a whole loop into another loop")
            << "w"
            << "rbody"
            << "rbody" << true
            << "top[n := 10|x > 0|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] no[] "
               "r[solange i < n]";
        QTest::newRow("down within its block")
            << "a"
            << "top"
            << "f" << true
            << "top[solange i < n|x > 0|n := 10|k|bis fertig] w[i := i + 1|Tausche] yes[y := 1] "
               "no[] r[]";
        // A place that changes nothing is still a valid place: the result is true, unlike in the
        // refused rows further down.
        QTest::newRow("behind itself: stays") << "a"
                                              << "top"
                                              << "a" << true << kStart;
        QTest::newRow("to the head, where it is: stays") << "a"
                                                         << "top"
                                                         << "top" << true << kStart;
        // The body of `w` lies inside `w`, so the move would cut the loop off from the diagram and
        // make it contain itself.
        QTest::newRow("never into itself") << "w"
                                           << "wbody"
                                           << "b" << false << kStart;
        QTest::newRow("a case branch stands in no block") << "m1"
                                                          << "top"
                                                          << "a" << false << kStart;
        QTest::newRow("a statement stands in no multi-way branch") << "a"
                                                                   << "m"
                                                                   << "m1" << false << kStart;
        // `d` stands in the yes side, so it cannot be a predecessor in the body of `w`. Container
        // and predecessor have to belong together.
        QTest::newRow("a predecessor from another chain") << "a"
                                                          << "wbody"
                                                          << "d" << false << kStart;
    }
    // Checks the layout for refused moves as well, since a false result must not leave an element
    // half moved.
    void move() {
        QFETCH(QString, element);
        QFETCH(QString, container);
        QFETCH(QString, predecessor);
        QFETCH(bool, moved);
        QFETCH(QString, layout);
        SmallDiagram g;
        auto* e = static_cast<OT_STGRELEM*>(g.ByName(element));
        const InsertPlace place{static_cast<OT_STGRELEM*>(g.ByName(container)),
                                static_cast<OT_STGRELEM*>(g.ByName(predecessor))};
        QCOMPARE(ElementMover::Move(e, place), moved);
        FlushPostQueue();
        QCOMPARE(Layout(g), layout);
        if (moved) {
            // Owned and shown where it stands, ready to be selected again.
            QCOMPARE(static_cast<QGraphicsItem*>(e->parentItem()),
                     static_cast<QGraphicsItem*>(place.container));
            // The root pointer has to agree with the diagram in which the element now stands, even
            // when the move stayed within one diagram.
            QCOMPARE(e->Root, g.root);
        }
    }

    // The first branch goes behind the third, giving the order 2, 3, 1; one step up then gives 2,
    // 1, 3.
    void caseBranchesMoveAmongThemselves() {
        SmallDiagram g;
        const QList<OT_STGRTAG*> tags = g.m->Branches();
        QVERIFY(ElementMover::Move(tags[0], InsertPlace{g.m, tags[2]}));
        QCOMPARE(g.m->Branches(), (QList<OT_STGRTAG*>{tags[1], tags[2], tags[0]}));
        QVERIFY(ElementMover::MoveWithinChain(tags[0], -1));
        QCOMPARE(g.m->Branches(), (QList<OT_STGRTAG*>{tags[1], tags[0], tags[2]}));
    }

    // A multi-way branch has to keep at least one case branch, so moving its sole remaining one
    // away is refused.
    void theLastCaseBranchStays() {
        SmallDiagram g;
        auto* second = static_cast<OT_STGRCASE*>(
            AddElement(g.root->Block, "OT_STGRCASE", QStringLiteral("z")));
        // The branch behind the first is moved until the first is alone. Two of the three leave,
        // so the other multi-way branch grows from three to five. A failing QVERIFY returns from
        // the test, so a refused move cannot make this loop endless.
        while (second->FirstBranch->Next)
            QVERIFY(ElementMover::Move(static_cast<OT_STGRELEM*>(second->FirstBranch->Next),
                                       InsertPlace{g.m, g.m}));
        QVERIFY(!ElementMover::Move(second->FirstBranch, InsertPlace{g.m, g.m}));
        QCOMPARE(second->Branches().size(), 1);
        QCOMPARE(g.m->Branches().size(), 5);
    }

    void eachChangeIsOneNoticeToTheDocument_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("move across blocks") << "move";
        QTest::newRow("move within the chain") << "within";
        QTest::newRow("copy") << "copy";
        QTest::newRow("insert") << "insert";
    }
    // A change may unlink, link and relayout in several steps, but the document must hear of it
    // once, or a single action would count as several modifications.
    void eachChangeIsOneNoticeToTheDocument() {
        QFETCH(QString, change);
        SmallDiagram g;
        MessageRecorder document;
        g.panel->SetOwnerWindow(&document);
        if (change == QLatin1String("move"))
            QVERIFY(ElementMover::Move(g.a, InsertPlace{g.w->Body, g.c}));
        else if (change == QLatin1String("within"))
            QVERIFY(ElementMover::MoveWithinChain(g.c, -1));
        else if (change == QLatin1String("copy"))
            QVERIFY(ElementMover::Copy(g.w, InsertPlace{g.f->RightBranch, g.f->RightBranch}));
        else
            QVERIFY(ElementMover::InsertAt(
                {ElementMover::CreateFor("OT_STGRSEQ", InsertPlace{g.root->Block, g.a})},
                InsertPlace{g.root->Block, g.a}));
        // The notice climbs from owner to owner by posted messages, so the document has received
        // it only after the flush.
        FlushPostQueue();
        QCOMPARE(document.Count(SGM_NOTIFYDOC, NotifyDoc::Modified), 1);
        // The changed element is remembered so that it can be selected again afterwards.
        QVERIFY(g.root->ReselectAfterChange);
    }

    // The element itself changes diagrams; it is not replaced by a copy, so `from.w` still points
    // to the moved loop. Both documents were changed, and each gets one notice.
    void moveToAnotherDiagram() {
        SmallDiagram from;
        SmallDiagram to;
        MessageRecorder fromDoc, toDoc;
        from.panel->SetOwnerWindow(&fromDoc);
        to.panel->SetOwnerWindow(&toDoc);
        QVERIFY(ElementMover::Move(from.w, InsertPlace{to.f->RightBranch, to.f->RightBranch}));
        FlushPostQueue();
        QCOMPARE(SmallDiagram::Texts(from.root->Block),
                 QStringLiteral("n := 10|x > 0|k|bis fertig"));
        QCOMPARE(SmallDiagram::Texts(to.f->RightBranch), QStringLiteral("solange i < n"));
        // The scene and the root pointer have to follow the element, also for what it contains:
        // `b` sits in the loop's body and must name the new root too.
        QCOMPARE(from.w->scene(), &to.scene);
        QCOMPARE(from.w->Root, to.root);
        QCOMPARE(from.b->Root, to.root);
        QCOMPARE(fromDoc.Count(SGM_NOTIFYDOC, NotifyDoc::Modified), 1);
        QCOMPARE(toDoc.Count(SGM_NOTIFYDOC, NotifyDoc::Modified), 1);
        QCOMPARE(to.root->ReselectAfterChange.data(), from.w);
    }

    void copyIsDeepAndLeavesTheOriginal() {
        SmallDiagram g;
        // A width set by hand shows that the copy takes over the element's own settings as well as
        // its texts.
        g.w->BarWidth = 33;
        OT_STGRELEM* copy = ElementMover::Copy(g.w, InsertPlace{g.r->Body, g.r->Body});
        QVERIFY(copy && copy != g.w);
        // The copy has to be of the same kind as the original, with a body of its own that holds
        // copies of both statements.
        auto* loop = qobject_cast<OT_STGRWHILE*>(copy);
        QVERIFY(loop);
        QCOMPARE(SmallDiagram::Texts(loop->Body), QStringLiteral("i := i + 1|Tausche"));
        QCOMPARE(loop->BarWidth, 33);
        QCOMPARE(SmallDiagram::Texts(g.w->Body), QStringLiteral("i := i + 1|Tausche"));
        QCOMPARE(SmallDiagram::Texts(g.root->Block),
                 QStringLiteral("n := 10|solange i < n|x > 0|k|bis fertig"));
        QCOMPARE(copy->State, ElementState::Normal);
        // A loop may be copied into itself: the copy is made first.
        QVERIFY(ElementMover::Copy(g.w, InsertPlace{g.w->Body, g.w->Body}));
        // The new first element is the copied loop, with the two original statements behind it.
        // Had the copy been made after linking, it would have found itself among the contents to
        // be copied.
        QCOMPARE(SmallDiagram::Texts(g.w->Body),
                 QStringLiteral("solange i < n|i := i + 1|Tausche"));
    }

    // A delta of -1 moves an element one place towards the head and 1 one place towards the end.
    // At either end of the chain the step is refused rather than wrapped around.
    void moveWithinChain_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("layout");
        QTest::newRow("up")
            << "w" << -1 << true
            << "top[solange i < n|n := 10|x > 0|k|bis fertig] w[i := i + 1|Tausche] "
               "yes[y := 1] no[] r[]";
        QTest::newRow("down")
            << "b" << 1 << true
            << "top[n := 10|solange i < n|x > 0|k|bis fertig] w[Tausche|i := i + 1] "
               "yes[y := 1] no[] r[]";
        QTest::newRow("not above the first") << "a" << -1 << false << kStart;
        QTest::newRow("not below the last") << "r" << 1 << false << kStart;
        QTest::newRow("alone in its block") << "d" << 1 << false << kStart;
        // A side belongs to its branch directly and has no neighbours in a chain, so there is
        // nothing to step past.
        QTest::newRow("a side is in no chain") << "yes" << 1 << false << kStart;
    }
    void moveWithinChain() {
        QFETCH(QString, element);
        QFETCH(int, delta);
        QFETCH(bool, moved);
        QFETCH(QString, layout);
        SmallDiagram g;
        // The layout is compared without a flush: the chain has its new order as soon as the call
        // returns.
        QCOMPARE(ElementMover::MoveWithinChain(static_cast<OT_STGRELEM*>(g.ByName(element)), delta),
                 moved);
        QCOMPARE(Layout(g), layout);
    }

    // State 2 is insert before, 3 insert after, 4 insert into, and 5 neutral, which marks no
    // place. Before `f` means behind `w`; before the first element `a` there is no predecessor, so
    // the container takes that role.
    void placeOfMarker_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("predecessor");
        QTest::newRow("before the first of a block") << "a" << 2 << "top"
                                                     << "top";
        QTest::newRow("before a later one") << "f" << 2 << "top"
                                            << "w";
        QTest::newRow("after") << "b" << 3 << "wbody"
                               << "b";
        QTest::newRow("into an empty block") << "no" << 4 << "no"
                                             << "no";
        QTest::newRow("before a case branch") << "m2" << 2 << "m"
                                              << "m1";
        QTest::newRow("before the first case branch") << "m1" << 2 << "m"
                                                      << "m";
        QTest::newRow("no marker") << "a" << 5 << "-"
                                   << "-";
    }
    // An empty result is written as "-" in both columns, so that a missing place can be compared
    // like any other.
    void placeOfMarker() {
        QFETCH(QString, element);
        QFETCH(int, state);
        QFETCH(QString, container);
        QFETCH(QString, predecessor);
        SmallDiagram g;
        OT_STGROBJ* e = g.ByName(element);
        e->SetState(quint8(state));
        const std::optional<InsertPlace> place = ElementMover::PlaceOfMarker(e);
        QCOMPARE(place ? g.NameOf(place->container) : QStringLiteral("-"), container);
        QCOMPARE(place ? g.NameOf(place->predecessor) : QStringLiteral("-"), predecessor);
    }

    // `branch` says whether a case branch is to be inserted. It changes the answer for the same
    // kind of selection: with `m1` selected, a statement goes to the head of that branch's block,
    // while a case branch goes behind the selected branch.
    void placeAfter_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("branch");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("predecessor");
        QTest::newRow("nothing: the end of the diagram") << "-" << false << "top"
                                                         << "r";
        QTest::newRow("the root: the end of the diagram") << "root" << false << "top"
                                                          << "r";
        QTest::newRow("an element: behind it") << "b" << false << "wbody"
                                               << "b";
        // A selected loop counts as an element of its chain, so the place is behind it and not
        // inside. Sides and bodies are containers, and selecting one leads into it.
        QTest::newRow("a compound element: behind it") << "w" << false << "top"
                                                       << "w";
        QTest::newRow("a side: at its head") << "no" << false << "no"
                                             << "no";
        QTest::newRow("an empty body: into it") << "rbody" << false << "rbody"
                                                << "rbody";
        QTest::newRow("a case branch: at the head of its block") << "m1" << false << "m1body"
                                                                 << "m1body";
        QTest::newRow("a case branch behind a case branch") << "m2" << true << "m"
                                                            << "m2";
        // With the multi-way branch itself selected, a case branch goes inside it, behind the last
        // one, since it could not stand beside it in the block.
        QTest::newRow("a case branch behind the last of a multi-way branch") << "m" << true << "m"
                                                                             << "m3";
        // No place is returned rather than a wrong one: `a` stands in a plain block, which cannot
        // take a case branch.
        QTest::newRow("a case branch fits nowhere else") << "a" << true << "-"
                                                         << "-";
    }
    void placeAfter() {
        QFETCH(QString, selected);
        QFETCH(bool, branch);
        QFETCH(QString, container);
        QFETCH(QString, predecessor);
        SmallDiagram g;
        const std::optional<InsertPlace> place =
            ElementMover::PlaceAfter(g.root, g.ByName(selected), branch);
        auto name = [&](OT_STGROBJ* e) {
            // The tables call the block of the first case branch "m1body"; that name is supplied
            // here, and other elements are named by the diagram.
            if (e && e == g.m->FirstBranch->Body) return QStringLiteral("m1body");
            return g.NameOf(e);
        };
        QCOMPARE(place ? name(place->container) : QStringLiteral("-"), container);
        QCOMPARE(place ? name(place->predecessor) : QStringLiteral("-"), predecessor);
    }
};

QTEST_MAIN(TestElementMover)
#include "tst_elementmover.moc"
