/*
 * Starts the program in one of three ways, chosen from the raw arguments before any application
 * object exists: a run without a window system, the converter on a platform without a display, or
 * the editor. The editor's path sets up locale, translations and elements, then the main window
 * with its attached parts, then recovery and session end, and opens the named files last. Its
 * objects are locals of RunProgram, so they go in reverse order when the event loop ends.
 */
#include "app/programstart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTextStream>
#include <QTranslator>

#include "app/converter.h"
#include "app/germanlocale.h"
#include "app/runmode.h"
#include "app/sessionend.h"
#include "codeimport/nsdfile.h"
#include "core/documentfile.h"
#include "documents/internalclipboard.h"
#include "documents/widgets/diagramaccessible.h"
#include "documents/widgets/glyphs.h"
#include "elements/classregistry.h"
#include "language/routinelibrary.h"
#include "output/codeexportcommand.h"
#include "output/outputcommands.h"
#include "shell/codeviewdock.h"
#include "shell/mainwindow.h"
#include "shell/recoverykeeper.h"
#include "shell/rundebugger.h"
#include "shell/toolbox.h"

namespace kp {

// Looks at the content, for files whose name says nothing. After the tag comes one byte of length
// and then the text, so 2 + 255 bytes cover the longest case; with a length byte of 5, bytes 2 to
// 6 are checked. An empty or unreadable file is no diagram.
bool HoldsDiagram(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    constexpr char kStringTag = 0x06;
    const QByteArray head = file.read(2 + 255);
    // The length goes through `quint8` because a plain `char` may be signed: 200 would become -56,
    // and `mid` would then take everything to the end.
    if (head.size() >= 2 && head[0] == kStringTag)
        return ParseFormatTag(head.mid(2, quint8(head[1]))).valid;
    return head.startsWith(QByteArrayLiteral("\xF2\x03"));
}

// The name is tried first, so a file is opened for a look inside only when its name does not
// decide. A matching name is passed on even if there is no such file.
void OpenCommandLineFiles(const QStringList& arguments,
                          const std::function<void(const QString&)>& openDocument) {
    const QString marker = (QLatin1Char('.') + QString::fromLatin1(kDiagramExtension)).toUpper();
    for (const QString& argument : arguments)
        if (argument.toUpper().contains(marker) || NsdFile::HasNsdName(argument) ||
            HoldsDiagram(argument))
            openDocument(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
}

bool InstallQtTranslations(QCoreApplication& app) {
    // Owned by the application, which keeps it alive as long as its texts are needed; if loading
    // fails it is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Ovra Kastenplaner"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(ProgramWindowIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
}

int RunProgram(int argc, char* argv[]) {
    QStringList arguments;
    // Read by hand, since the kind of application object to make depends on them. Later calls use
    // Qt's own list, from which the options Qt has taken are gone.
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Must be asked before the converter, which claims any option with two dashes that is not
    // Qt's, `--run` included.
    if (RunMode::Wanted(arguments)) {
        // A run reads its files as data: no window, no display, no window system at all.
        QCoreApplication app(argc, argv);
        return RunMode::Main(QCoreApplication::arguments().mid(1));
    }
    if (Converter::Wanted(arguments)) {
        // The converter needs no display: without a platform named, it takes the one that has
        // none.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        // A pipeline hears only of what failed: Qt's own notes stay unsaid.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                QTextStream(stderr) << text << Qt::endl;
        });
        QApplication app(argc, argv);
        SetUpApplication();
        RegisterStandardElements();
        TSTGRCLIPBOARD clipboard;
        QTextStream out(stdout);
        QTextStream errors(stderr);
        return Converter::Main(QApplication::arguments().mid(1), out, errors);
    }
    UseGermanLocale();
    QApplication app(argc, argv);
    SetUpApplication();
    InstallQtTranslations(app);
    RegisterStandardElements();
    // Assistive technology reads the diagrams element by element.
    InstallDiagramAccessibility();
    // The clipboard comes before the main window and goes after it: the documents hand it
    // their cut elements until the end.
    TSTGRCLIPBOARD clipboard;

    // Set before the main window is constructed and read again below for the recovery folder.
    TMainForm::SettingsDirectory = TMainForm::UserSettingsDirectory();
    TMainForm mainWindow;
    OutputCommands::AttachTo(mainWindow);
    RunDebugger::AttachTo(mainWindow);
    CodeExportCommand::AttachTo(mainWindow, &lang::RoutineLibrary::ReadFile);
    CodeViewDock::AttachTo(mainWindow, &lang::RoutineLibrary::ReadFile);
    mainWindow.show();
    mainWindow.UpdateMenuItems();
    mainWindow.FinishStart();
    // Changes that a former run could not save are offered back; this run's are kept safe.
    RecoveryKeeper recovery(mainWindow, RecoveryKeeper::FolderIn(TMainForm::SettingsDirectory));
    recovery.OfferRestore();
    // Declared after the window and the recovery it refers to, and so destroyed before both.
    SessionEnd sessionEnd(mainWindow, recovery);
    sessionEnd.CatchSignals();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &sessionEnd,
                     [&sessionEnd](QSessionManager& manager) {
                         // If the session manager allows questions, it must be released afterwards
                         // so that other programs get their turn; `cancel` then stops the logout
                         // if the user wants to stay.
                         const bool mayAsk = manager.allowsInteraction();
                         const bool mayEnd = sessionEnd.CommitData(mayAsk);
                         if (mayAsk) manager.release();
                         if (!mayEnd) manager.cancel();
                     });
    OpenCommandLineFiles(QApplication::arguments().mid(1),
                         [&mainWindow](const QString& name) { mainWindow.OpenDocument(name); });
    return app.exec();
}

}  // namespace kp
