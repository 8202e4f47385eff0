/*
 * Checks that element classes are found and created by their registered name without regard to
 * letter case. One test class is registered before the first row runs, and each row then asks both
 * the lookup and the factory about the same name, so the two have to agree on what exists.
 */
#include <QTest>

#include "elements/classregistry.h"
#include "support/testelements.h"
#include "support/testsupport.h"

using namespace kp;
using namespace kp::test;

class TestClassRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        RegisterElementClass(QByteArrayLiteral("OT_TESTELEM"),
                             [](ControlItem* o, int l, int t, int w, int h) {
                                 auto* e = new TestElement(o);
                                 e->SetBounds(l, t, w, h);
                                 return e;
                             });
    }

    void namesAreFoundWithoutRegardToCase_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("as registered") << QByteArrayLiteral("OT_TESTELEM") << true;
        QTest::newRow("lower case") << QByteArrayLiteral("ot_testelem") << true;
        QTest::newRow("mixed") << QByteArrayLiteral("Ot_TestElem") << true;
        QTest::newRow("unknown") << QByteArrayLiteral("OT_NOSUCHTHING") << false;
        // A registered name has to match as a whole, so the beginning of one counts as unknown.
        QTest::newRow("prefix only") << QByteArrayLiteral("OT_TEST") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void namesAreFoundWithoutRegardToCase() {
        QFETCH(QByteArray, name);
        QFETCH(bool, found);
        DiagramFixture f;
        QCOMPARE(IsElementClassRegistered(name), found);
        OT_STGRELEM* e = CreateElementByName(name, f.root->Block, 0, 0, 100, 20);
        QCOMPARE(e != nullptr, found);
        // A created element belongs to the block that was handed in, which is the first argument
        // the registered function gets.
        if (e) QCOMPARE(e->Owner(), static_cast<ControlItem*>(f.root->Block));
    }
};

QTEST_MAIN(TestClassRegistry)
#include "tst_classregistry.moc"
