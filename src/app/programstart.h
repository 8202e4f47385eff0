#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kp {

/// The default extension of diagram files, as the open dialog uses it.
inline constexpr const char* kDiagramExtension = "stg";

/// Opens every argument that contains ".STG" (in any letter case), first to last, with the
/// argument unchanged; skips the others without a word.
void OpenCommandLineFiles(const QStringList& arguments,
                          const std::function<void(const QString&)>& openDocument);

/// The whole run of the program: registers the element classes, creates the main window,
/// opens the files named on the command line and runs until the main window closes.
int RunProgram(int argc, char* argv[]);

}  // namespace kp
