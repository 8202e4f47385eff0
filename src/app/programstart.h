#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

namespace kp {

/// The default extension of diagram files, as the open dialog uses it.
inline constexpr const char* kDiagramExtension = "stg";

/// The name of the program's desktop entry (without ".desktop"), which is also the name of its
/// icon, its AppStream component and its file type's package.
inline constexpr const char* kDesktopId = "de.ovra.kastenplaner";

/// Whether the regular file `fileName` begins like a diagram file: with the format tag of the
/// tagged format ("VODO-V" and a number, as a string value) or with the old format's first
/// word 1010.
bool HoldsDiagram(const QString& fileName);

/// Opens every argument that contains ".STG" (in any letter case), and every other argument
/// that names a file holding a diagram (a diagram renamed without its extension, as the
/// desktop hands it over when it recognised the file by its content), first to last, each by
/// its absolute name (so the window, the recent files and the printed header never see a
/// name relative to the folder the program was started in); skips the others without a word.
void OpenCommandLineFiles(const QStringList& arguments,
                          const std::function<void(const QString&)>& openDocument);

/// Qt's own German texts for its standard dialogs (file, print, page, colour and font
/// dialogs, message box buttons), from Qt's translations folder; false when they are not
/// there, and the dialogs stay as they are.
bool InstallQtTranslations(QCoreApplication& app);

/// The program's name, window icon and desktop entry, for the application object.
void SetUpApplication();

/// The whole run of the program: registers the element classes, creates the main window,
/// opens the files named on the command line and runs until the main window closes.
int RunProgram(int argc, char* argv[]);

}  // namespace kp
