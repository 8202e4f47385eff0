// Window and panel records at the ends of the integers: the window stays reachable and the
// diagram's own values come back as they were.

#include <QFile>
#include <QTest>

#include "documents/documentwindow.h"
#include "documents/hostpanel.h"
#include "elements/block.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"

using namespace kp;
using kp::test::Hex;
using kp::test::ReadAll;
using kp::test::Str;
using kp::test::WriteAll;

namespace {

QByteArray Int(qint32 v) {
    QByteArray b;
    if (v >= -128 && v <= 127) return QByteArray(1, '\x02') + char(v);
    if (v >= -32768 && v <= 32767) {
        b = QByteArray(1, '\x03');
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
        return b;
    }
    b = QByteArray(1, '\x04');
    for (int i = 0; i < 4; ++i) b += char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

QByteArray Rect(qint32 v) {
    return Int(v) + Int(v) + Int(v) + Int(v);
}

const QByteArray kHalf = Hex("05 0000000000000080 FE3F");

/// The root record: a loop holding a two-way branch.
QByteArray Root() {
    return Str("Procedure") + Hex("0214") + Str("OT_STGRWHILE") + Str("solange") + Hex("0214") +
           Str("OT_STGRIF") + Str("x > 0") + kHalf + Str("OT_STGRSEQ") + Str("ja") + Str("GRPEND") +
           Str("GRPEND") + Str("GRPEND") + Str("GRPEND") +
           Hex("09 02F0 04FFFFFF00 0200 0400FFFF00 04FF00FF00");
}

QByteArray FileWith(const QByteArray& window, const QByteArray& panel) {
    return Str("VODO-V01") + window + Str("Arial") + Hex("02F3 0200 0200 0200") + panel + Root();
}

}  // namespace

class TestExtremeRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MainWindowFixture> f_;

private Q_SLOTS:
    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }
    void cleanup() { f_.reset(); }

    void extremeRecordsKeepTheDiagram_data() {
        QTest::addColumn<qint32>("window");
        QTest::addColumn<qint32>("panel");
        const qint32 largest = 2147483647;
        const qint32 smallest = -2147483647 - 1;
        QTest::newRow("both at the largest integer") << largest << largest;
        QTest::newRow("both at the smallest integer") << smallest << smallest;
        QTest::newRow("window at the largest") << largest << qint32(300);
        QTest::newRow("panel at the smallest") << qint32(300) << smallest;
        QTest::newRow("both -1") << qint32(-1) << qint32(-1);
        QTest::newRow("both 0") << qint32(0) << qint32(0);
    }
    // The window is placed where it can be seen and used, the diagram keeps its widths and
    // its split, and a save writes them as they were.
    void extremeRecordsKeepTheDiagram() {
        QFETCH(qint32, window);
        QFETCH(qint32, panel);
        const QString name = f_->Path("X.stg");
        QVERIFY(WriteAll(name, FileWith(Rect(window), Rect(panel))));
        TMDIChild* doc = f_->Main().OpenDocument(name);
        FlushPostQueue();
        QCoreApplication::processEvents();
        const QRect frame = doc->Frame()->geometry();
        QVERIFY(doc->Frame()->isVisible());
        QVERIFY2(frame.width() >= 100 && frame.height() >= 100,
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
        QVERIFY(f_->Main().Area()->rect().intersects(frame));
        QCOMPARE(doc->Root()->FrameWidth, 20);
        doc->SetModified(true);
        doc->FileSaveItemClick();
        QCOMPARE(f_->ask.MessageTexts(), QStringList());
        QVERIFY2(ReadAll(name).endsWith(Root()), ReadAll(name).toHex(' ').constData());
    }

    // A multi-way branch of thousands of columns is wider than 16 bits: the diagram is laid out
    // as wide as its columns need, and it opens and saves to the same bytes.
    void diagramWiderThanSixteenBits() {
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR
                                  "/fuzz/regressions/documentwindow/case-wider-than-16-bits.stg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString name = f_->Path("BREIT.stg");
        QVERIFY(WriteAll(name, file.readAll()));
        QByteArray previous;
        for (int round = 0; round < 3; ++round) {
            TMDIChild* doc = f_->Main().OpenDocument(name);
            FlushPostQueue();
            OT_STGRELEM* branch = doc->Root()->Block->First();
            QCOMPARE(branch->ChildElements().size(), 3000);
            QVERIFY(branch->MinWidth() > 65536);
            QVERIFY(branch->Width() >= branch->MinWidth());
            QVERIFY(doc->Root()->Width() > branch->Width());
            doc->SetModified(true);
            doc->FileSaveItemClick();
            const QByteArray saved = ReadAll(name);
            if (round > 0) QCOMPARE(saved, previous);
            previous = saved;
            QVERIFY(doc->Frame()->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(f_->ask.MessageTexts(), QStringList());
    }
};

QTEST_MAIN(TestExtremeRecords)
#include "tst_extremerecords.moc"
