#include "app/programstart.h"

#include <QApplication>

#include "documents/internalclipboard.h"
#include "elements/classregistry.h"
#include "output/outputcommands.h"
#include "shell/mainwindow.h"
#include "shell/toolbox.h"
#include "widgets/diagramaccessible.h"

namespace kp {

void OpenCommandLineFiles(const QStringList& arguments,
                          const std::function<void(const QString&)>& openDocument) {
    const QString marker = (QLatin1Char('.') + QString::fromLatin1(kDiagramExtension)).toUpper();
    for (const QString& argument : arguments)
        if (argument.toUpper().contains(marker)) openDocument(argument);
}

int RunProgram(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ovra Kastenplaner"));
    QApplication::setApplicationDisplayName(QString());
    RegisterStandardElements();
    // Assistive technology reads the diagrams element by element.
    InstallDiagramAccessibility();
    // The clipboard comes before the main window and goes after it: the documents hand it
    // their cut elements until the end.
    TSTGRCLIPBOARD clipboard;

    TMainForm::SettingsDirectory = TMainForm::UserSettingsDirectory();
    TMainForm mainWindow;
    OutputCommands::AttachTo(mainWindow);
    mainWindow.show();
    mainWindow.UpdateMenuItems();
    mainWindow.FinishStart();
    OpenCommandLineFiles(QApplication::arguments().mid(1),
                         [&mainWindow](const QString& name) { mainWindow.OpenDocument(name); });
    return app.exec();
}

}  // namespace kp
