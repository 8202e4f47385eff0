// The golden files: every element kind in every tag the program writes, and in the old format,
// opened in a document window and saved again. A file of a tag the program writes comes back
// byte for byte; an old file is saved in the current format as its "-saved" twin holds it, and
// that twin comes back byte for byte too.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include "documents/documentcommands.h"
#include "documents/documentwindow.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"

using namespace kp;
using kp::test::ReadAll;

namespace {

QString GoldenFolder() {
    return QFileInfo(QFINDTESTDATA("../core/golden/anweisung-v01.stg")).absolutePath();
}

/// The file names of the golden inputs whose names end in `suffix` ("-v01.stg").
QStringList GoldenFiles(const QString& suffix) {
    QStringList out;
    const QStringList names =
        QDir(GoldenFolder()).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
    for (const QString& n : names) out << n;
    return out;
}

}  // namespace

class TestGoldenFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f_;

    /// Opens the golden file `name` (copied into the fixture's folder), saves it with "&Speichern"
    /// answering the format question with `answer`, and returns the bytes saved.
    QByteArray OpenAndSave(const QString& name, QMessageBox::StandardButton answer,
                           const QString& marker) {
        const QString path = f_->Path(name);
        [&] { QVERIFY(QFile::copy(QDir(GoldenFolder()).filePath(name), path)); }();
        TMDIChild* doc = f_->Main().OpenDocument(path);
        if (!doc) return {};
        [&] {
            QVERIFY2(f_->ask.MessageTexts().isEmpty(),
                     qPrintable(f_->ask.MessageTexts().join(QLatin1Char('|'))));
            QVERIFY(!doc->Modified());
            QCOMPARE(doc->MarkedTitle(), name + marker);
        }();
        f_->ask.buttons = {answer};
        doc->Commands().FileSaveItem()->trigger();
        return ReadAll(path);
    }

private Q_SLOTS:
    void init() { f_ = std::make_unique<test::MainWindowFixture>(); }
    void cleanup() { f_.reset(); }

    void filesOfTheWrittenTagsComeBackByteForByte_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("marker");
        const struct {
            const char* suffix;
            const char* marker;
        } tags[] = {{"-v00.stg", " [97.00]"},
                    {"-v01.stg", ""},
                    {"-v02.stg", " [????]"},
                    {"-alt-saved.stg", ""}};
        for (const auto& tag : tags) {
            const QStringList names = GoldenFiles(QString::fromLatin1(tag.suffix));
            QVERIFY(names.size() >= 7);
            for (const QString& n : names)
                QTest::newRow(qPrintable(n)) << n << QString::fromLatin1(tag.marker);
        }
    }

    void filesOfTheWrittenTagsComeBackByteForByte() {
        QFETCH(QString, name);
        QFETCH(QString, marker);
        const QByteArray golden = ReadAll(QDir(GoldenFolder()).filePath(name));
        // An earlier format is kept: "No" to the question whether to convert it.
        const QByteArray saved = OpenAndSave(name, QMessageBox::No, marker);
        QCOMPARE(saved.toHex(' '), golden.toHex(' '));
    }

    void oldFilesAreSavedInTheCurrentFormat_data() {
        QTest::addColumn<QString>("name");
        const QStringList names = GoldenFiles(QStringLiteral("-alt.stg"));
        QVERIFY(names.size() >= 7);
        for (const QString& n : names) QTest::newRow(qPrintable(n)) << n;
    }

    void oldFilesAreSavedInTheCurrentFormat() {
        QFETCH(QString, name);
        QString savedName = name;
        savedName.replace(QStringLiteral(".stg"), QStringLiteral("-saved.stg"));
        const QByteArray expected = ReadAll(QDir(GoldenFolder()).filePath(savedName));
        QVERIFY(!expected.isEmpty());
        const QByteArray saved = OpenAndSave(name, QMessageBox::Yes, QStringLiteral(" [old]"));
        QCOMPARE(saved.toHex(' '), expected.toHex(' '));
    }
};

QTEST_MAIN(TestGoldenFiles)
#include "tst_goldenfiles.moc"
