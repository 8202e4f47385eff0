/*
 * Tests what happens when the program starts: which command-line arguments are opened as diagrams,
 * how Qt's own dialogs come to speak and format German, and which icon the windows show.
 * OpenCommandLineFiles hands each accepted name to a callback, which either collects the names or
 * opens them in a main window. After opening documents the tests run FlushPostQueue before they
 * look at the result. The current folder, the environment, the default locale and the translators
 * belong to the whole process, so the tests that change them put them back for those that follow.
 */
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "app/germanlocale.h"
#include "app/programstart.h"
#include "documents/documentwindow.h"
#include "documents/widgets/glyphs.h"
#include "elements/classregistry.h"
#include "elements/diagramroot.h"
#include "platform/postqueue.h"
#include "shell/documentarea.h"
#include "shell/mainwindow.h"
#include "support/bytes.h"
#include "support/mainwindowfixture.h"
#include "texts/textwindow.h"

using namespace kp;

using test::Hex;
using test::ReadAll;
using test::Str;
using test::WriteAll;

namespace {

// Brings the icon into one fixed pixel format, because images in different formats can't be
// compared reliably pixel by pixel.
QImage Picture(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this once before the first test, so the element classes are registered before
    // any document is opened.
    void initTestCase() { RegisterStandardElements(); }
    // Runs after each test function and each data row, so work still queued by one doesn't run in
    // the middle of the next.
    void cleanup() { FlushPostQueue(); }

    void commandLineOpensRenamedDiagramsByTheirContent_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("opened");
        const QByteArray statement = ReadAll(QFINDTESTDATA("../core/golden/statement.stg"));
        // Guards the rows below: the golden file must really start with the tag. The second byte,
        // 8, is the length of "VODO-V01"; the row "tag cut short" keeps the 8 but has only four
        // characters after it.
        QVERIFY(statement.startsWith("\x06\x08VODO-V01"));
        QTest::newRow("current format") << statement << true;
        // The size is given explicitly because a QByteArray made from a plain literal would end at
        // the zero byte.
        QTest::newRow("earlier format") << Str("VODO-V00") + QByteArray("\x02\x00", 2) << true;
        QTest::newRow("old format") << Hex("F203 0000 0000 0000 00E9 03") << true;
        QTest::newRow("tag of another kind") << Str("VODO-X01") << false;
        QTest::newRow("tag without its number") << Str("VODO-V") << false;
        QTest::newRow("tag cut short") << QByteArray("\x06\x08VODO") << false;
        QTest::newRow("string tag alone") << QByteArray("\x06") << false;
        QTest::newRow("old marker reversed") << Hex("03F2 0000") << false;
        // The same characters without the two bytes in front are ordinary text and must not be
        // taken for a diagram.
        QTest::newRow("text naming the tag") << QByteArray("VODO-V01\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void commandLineOpensRenamedDiagramsByTheirContent() {
        QFETCH(QByteArray, content);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        // Without an extension the name gives no hint, so only the content can decide.
        const QString renamed = dir.filePath(QStringLiteral("Ablauf"));
        QVERIFY(WriteAll(renamed, content));
        QStringList names;
        // The names are compared right after the call, so the callback has to run before
        // OpenCommandLineFiles returns, not through the post queue.
        OpenCommandLineFiles({renamed}, [&](const QString& name) { names << name; });
        QCOMPARE(names, opened ? QStringList({renamed}) : QStringList());
    }

    void commandLineKeepsOrderAndSkipsWhatIsNoFile() {
        QTemporaryDir dir;
        const QString renamed = dir.filePath(QStringLiteral("Ablauf"));
        QVERIFY(QFile::copy(QFINDTESTDATA("../core/golden/while-loop.stg"), renamed));
        // A directory and a missing file are skipped like any other argument; a name with
        // ".STG" is opened whether or not the file is there, and reports its own error.
        const QString folder = dir.filePath(QStringLiteral("Ordner"));
        QVERIFY(QDir().mkdir(folder));
        const QString missing = dir.filePath(QStringLiteral("fehlt.stg"));
        QStringList names;
        // Three of the six arguments remain, in the order given: the missing .stg, the renamed
        // diagram and "b.STG", which is made absolute from the current folder. The folder, the
        // missing "weg" and "-x" call nothing.
        OpenCommandLineFiles({missing, folder, renamed, dir.filePath(QStringLiteral("weg")),
                              QStringLiteral("-x"), QStringLiteral("b.STG")},
                             [&](const QString& name) { names << name; });
        QCOMPARE(names, QStringList({missing, renamed,
                                     QDir::current().absoluteFilePath(QStringLiteral("b.STG"))}));
    }

    // Names relative to the folder the program starts in reach the window absolute and
    // cleaned, so the same file never stands twice in the recent files.
    void commandLineNamesBecomeAbsolute() {
        QTemporaryDir dir;
        // The folder must exist, since some systems can't resolve "sub/.." without it.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
        QVERIFY(QFile::copy(QFINDTESTDATA("../core/golden/statement.stg"),
                            dir.filePath(QStringLiteral("Plan.stg"))));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QStringList names;
        // Three spellings of one file give the same name three times: names are cleaned here, but
        // repeated ones are not dropped.
        OpenCommandLineFiles({QStringLiteral("Plan.stg"), QStringLiteral("./sub/../Plan.stg"),
                              dir.filePath(QStringLiteral("sub/../Plan.stg"))},
                             [&](const QString& name) { names << name; });
        const QString absolute = QDir(dir.path()).absoluteFilePath(QStringLiteral("Plan.stg"));
        QCOMPARE(names, QStringList({absolute, absolute, absolute}));

        // The same again with a real main window, to see that the document itself carries the
        // absolute name.
        TMainForm main;
        main.show();
        OpenCommandLineFiles({QStringLiteral("Plan.stg")},
                             [&](const QString& name) { main.OpenDocument(name); });
        // Queued work runs while the temporary folder is still the current one. Only then is the
        // old folder restored, before the checks that could leave the function and before the
        // temporary folder is deleted.
        FlushPostQueue();
        QVERIFY(QDir::setCurrent(before));
        TMDIChild* doc = main.ActiveDocument();
        QVERIFY(doc);
        QCOMPARE(doc->FileName(), absolute);
    }

    // Qt's standard dialogs speak German once its translations are installed; the program's
    // own texts stay as they are.
    void qtDialogsSpeakGerman() {
        // Comes before any dialog is built, because widgets take their texts when they are
        // created.
        QVERIFY(InstallQtTranslations(*QCoreApplication::instance()));
        QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Öffnen"));
        // The ampersand only marks the shortcut letter and is removed before comparing.
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Ja"));
        QFileDialog files;
        // The platform's own dialog would bring its own texts, so Qt's version is forced here and
        // for the colours.
        files.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(files.labelText(QFileDialog::Reject), QStringLiteral("Abbrechen"));
        QColorDialog colors;
        colors.setOption(QColorDialog::DontUseNativeDialog);
        const QList<QLabel*> labels = colors.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
            return l->text().remove(QLatin1Char('&')) == QStringLiteral("Farbton:");
        }));
        // The installed translators are found as children of the application. Removing them gives
        // later tests Qt's untranslated texts again; the loop runs over a copied list, so deleting
        // them meanwhile does no harm.
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

    // What the next test checks in a process of its own, which reads the environment afresh.
    void systemLocaleOfAChild() {
        // Only the child process gets this variable, so in an ordinary run the function skips
        // itself.
        if (qEnvironmentVariableIsEmpty("KP_LOCALE_CHILD"))
            QSKIP("runs in the process that the next test starts");
        const QLocale system = QLocale::system();
        QCOMPARE(system.decimalPoint(), QStringLiteral(","));
        QCOMPARE(system.toString(QDate(1998, 3, 5), QStringLiteral("d. MMMM yyyy")),
                 QStringLiteral("5. März 1998"));
        QCOMPARE(system.dateFormat(QLocale::ShortFormat), QStringLiteral("dd.MM.yy"));
        // 1536 bytes are 1.5 times 1024, shown with two decimals and a comma.
        QCOMPARE(system.formattedDataSize(1536), QStringLiteral("1,50 KiB"));
    }

    void qtDialogsFormatTheirDataInGerman() {
        // A user with an English locale.
        const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
        // LC_ALL takes precedence over the single categories, so UseGermanLocale has to get past
        // it for the German formats to take effect.
        qputenv("LC_ALL", "en_US.UTF-8");
        qputenv("LANG", "en_US.UTF-8");
        // Unset on purpose: when LC_CTYPE holds the English value below, UseGermanLocale must have
        // carried it over from the user's settings.
        qunsetenv("LC_CTYPE");
        UseGermanLocale();
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
        // The character set and the messages stay the user's.
        QCOMPARE(qgetenv("LC_CTYPE"), QByteArrayLiteral("en_US.UTF-8"));
        QCOMPARE(qgetenv("LC_MESSAGES"), QByteArrayLiteral("en_US.UTF-8"));
        QProcess child;
        // Read again after UseGermanLocale, so the child inherits the changed variables; the copy
        // in saved still holds the old ones.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KP_LOCALE_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Starts this test program again with the name of a single test function, so QTest runs
        // only that one, along with the set-up and clean-up.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("systemLocaleOfAChild")});
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
        // Back to the test's own environment.
        for (const char* name : {"LC_ALL", "LANG", "LC_CTYPE", "LC_COLLATE", "LC_MESSAGES",
                                 "LC_NUMERIC", "LC_TIME", "LC_MEASUREMENT", "LC_MONETARY"}) {
            const QString n = QString::fromLatin1(name);
            // A variable that wasn't set before is removed, because an empty one would not be the
            // same environment.
            if (saved.contains(n))
                qputenv(name, saved.value(n).toLocal8Bit());
            else
                qunsetenv(name);
        }
        QLocale::setDefault(QLocale::system());
        // The child's result is checked only after everything is restored, because a failing
        // QVERIFY2 leaves the function at once.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(said));
        // The exit code isn't enough: a skipped test also ends with 0, so the output must name the
        // function as passed.
        QVERIFY2(said.contains(QStringLiteral("PASS   : TestProgramStart::systemLocaleOfAChild")),
                 qPrintable(said));
    }

    void renamedDiagramOpensAsItsDocument() {
        test::MainWindowFixture f;
        const QString renamed = f.Path("Ablauf");
        QVERIFY(QFile::copy(QFINDTESTDATA("../core/golden/statement.stg"), renamed));
        OpenCommandLineFiles({renamed}, [&](const QString& name) { f.Main().OpenDocument(name); });
        FlushPostQueue();
        // Exactly one window: the diagram from the command line, with no second document beside
        // it.
        QCOMPARE(f.Main().Area()->subWindowList().size(), 1);
        TMDIChild* doc = f.Main().ActiveDocument();
        QVERIFY(doc);
        QCOMPARE(doc->FileName(), renamed);
        QVERIFY(!doc->OldFormat());
        QCOMPARE(doc->Root()->TextWindow->GetText(), QByteArray("Procedure"));
    }

    void programIconHoldsEverySize_data() {
        QTest::addColumn<int>("size");
        for (const int size : kProgramIconSizes)
            QTest::newRow(QByteArray::number(size).constData()) << size;
    }
    void programIconHoldsEverySize() {
        QFETCH(int, size);
        const QImage own(QStringLiteral(":/icons/%1x%1/de.ovra.kastenplaner.png").arg(size));
        // A missing resource would load as a null image of size 0 x 0 and fail here.
        QCOMPARE(own.size(), QSize(size, size));
        // QIcon can scale a larger picture down to the requested size, so the picture comparison
        // alone wouldn't show that this size is really included.
        QVERIFY(ProgramWindowIcon().availableSizes().contains(QSize(size, size)));
        const QImage shown = Picture(ProgramWindowIcon(), size);
        QCOMPARE(shown, own.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // A picture, not a blank square: the rounded corners are (mostly) clear, the middle drawn.
        QVERIFY(qAlpha(shown.pixel(0, 0)) < 128);
        QCOMPARE(qAlpha(shown.pixel(size / 2, size / 2)), 255);
    }

    void everyWindowShowsTheProgramWindowIcon() {
        SetUpApplication();
        QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(kDesktopId));
        // QIcon has no comparison operator, so icons are compared by their pixels at 32 x 32.
        const QImage icon = Picture(ProgramWindowIcon(), 32);
        QCOMPARE(Picture(QApplication::windowIcon(), 32), icon);
        test::MainWindowFixture f;
        TMDIChild* doc = f.Main().OpenDocument(QString());
        FlushPostQueue();
        // The main window and the document window are checked separately, since each could carry
        // an icon of its own.
        QCOMPARE(Picture(f.Main().windowIcon(), 32), icon);
        QCOMPARE(Picture(doc->windowIcon(), 32), icon);
    }
};

QTEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
