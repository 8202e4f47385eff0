// Replays every input that once made a fuzzer find a fault, through the fuzzer's own entry
// point: fuzz/regressions/<target>/ holds them, one folder per target.

#include <QDir>
#include <QFile>
#include <QTest>

#include "elements/classregistry.h"
#include "entries/entrypoints.h"

using namespace kp;

namespace {

using Entry = QString (*)(const QByteArray&);

// The name is both the folder to search and the first part of the row's name. An entry returns an
// empty string when the input passes and a description of the fault otherwise.
const std::pair<const char*, Entry> kTargets[] = {
    {"diagramfile", &fuzz::CheckDiagramFile},
    {"documentwindow", &fuzz::CheckDocumentWindow},
    {"clipboardrecord", &fuzz::CheckClipboardRecord},
    {"settingsfile", &fuzz::CheckSettingsFile},
    {"nsdfile", &fuzz::CheckNsdFile},
    {"codeimport", &fuzz::CheckCodeImport},
};

}  // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RegisterStandardElements(); }

    // Makes one row per file, sorted by name so that the order is stable. A target whose folder is
    // absent or empty simply adds no rows.
    void replay_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(KP_FUZZ_REGRESSIONS));
        int inputs = 0;
        for (int t = 0; t < int(std::size(kTargets)); ++t) {
            const QString name = QString::fromLatin1(kTargets[t].first);
            const QDir folder(root.filePath(name));
            for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
                QTest::addRow("%s/%s", kTargets[t].first, qPrintable(file))
                    << t << folder.filePath(file);
                ++inputs;
            }
        }
        // Without this row a wrong path would leave nothing to replay; target -1 turns that into a
        // failure in replay().
        if (inputs == 0) QTest::addRow("no inputs") << -1 << QString();
    }

    void replay() {
        QFETCH(int, target);
        QFETCH(QString, path);
        // Has to come before kTargets is indexed, since -1 lies outside the array.
        QVERIFY2(target >= 0, "the regression folder holds no inputs");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QString fault = kTargets[target].second(file.readAll());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
